// The input pop-ups: the inputs to switch to, the HDMI-CEC devices behind one
// input, and the input labels. The lists inside do the work; the pop-ups give
// them a frame, a caption, a height that fits the rows and the close rules.
#pragma once

#include "units/ListForm/InputLists.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace NonMenuSystem {

class ExternalInputDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  ExternalInputDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void Close() override;
  // A cached event (an Up or Down the device list passed on) goes to the list.
  void HandleMessage(Structures::Message* message) override;

  ListForm::ExternalInputList List{this, 0};
};

class CecInputDialog : public WidgetClass {
  EW_CLASS()
 public:
  CecInputDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;

  Views::Image BottomFrame{this, 0};
  Views::Image TopFrame{this, 0};
  ListForm::CecInputList List{this, 0};
};

class InputLabelingDialog : public WyrWidgetClass {
  EW_CLASS()
 public:
  InputLabelingDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void Close() override;

  // The green key on a row: the keyboard opens with the row's typed label.
  void OpenKeyPad(XObject* sender);
  void TakeFocus(XObject* sender);
  // The store kept no label: "NOT AVAILABLE" over the unchanged row.
  void LabelRefused(XObject* sender);

  ListForm::InputLabelingList List{this, 0};
  Views::Text InputHeading{this, 0};
  Views::Text LabelHeading{this, 0};
  Views::Text SkipHeading{this, 0};
};

}  // namespace NonMenuSystem
