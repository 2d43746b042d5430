// The 3D start sequence: an invisible pop-up that every step reopens with
// itself as previous screen and that picks the next step from it and from
// the set's 3D settings; and the 3D important-information step.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ThreeD {

class Start3DWizard : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  Start3DWizard(XObject* link, XHandle argument);

  // Decides the next step at once.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Closes, then opens the step decided, without a previous screen.
  void EnterNextState(XObject* sender) override;

  // Sets NextState and NextParam from the screen that opened the wizard,
  // and posts EnterNextState.
  void CheckNextState();
  // Applies the 3D state, then decides again as after the format choice.
  void PostCheckState(XObject* sender);

  int32_t NextParam = 0;
  // The screen the decision starts from: the previous state, or the format
  // choice once the state has been applied.
  XClass CheckFrom = nullptr;
};

// The 3D safety information, from the start sequence or the 3D menu.
class ImportantInfoDialog : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  ImportantInfoDialog(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The help bar for the control that has the focus.
  void UpdateHelp();
  // OK on the option: on with the start sequence, or back to the 3D menu.
  void Continue(XObject* sender);

  Views::Rectangle Panel{this, 0};
  SkinBin::TextForm InfoText{this, 0};
  SkinBin::ScrollBar InfoScrollBar{this, 0};
  SkinBin::OptionButton EveryTimeButton{this, 0};
  Views::Text EveryTimeLabel{this, 0};
};

// The text of the information: the series-2 variant or the other one.
XString ImportantInfoText(bool seriesTwo);

}  // namespace ThreeD
