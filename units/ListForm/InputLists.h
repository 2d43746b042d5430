// The lists of the input pop-ups: the inputs to switch to, the HDMI-CEC
// devices behind one input, and the label and skip setting of each input.
#pragma once

#include "units/Core/Timer.h"
#include "units/Forms/Accessories.h"
#include "units/ListForm/ListClass.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace ListForm {

// The pop-up classes the input lists talk to. They belong to the pop-up
// unit above this one, which enters them here when it starts.
struct InputScreenClasses {
  XClass PopupSystem = nullptr;
  XClass ExternalInputDialog = nullptr;
  XClass CecInputDialog = nullptr;
};
const InputScreenClasses& GetInputScreenClasses();
void SetInputScreenClasses(const InputScreenClasses& classes);

class InputCourier : public ListCourier {
  EW_CLASS()
 public:
  InputCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t CecAddress = 0;
  uint8_t CecFlag = 0;
  int32_t SourceId = 0;
  Ew::String LabelText;
  Ew::Ref<Resources::Bitmap> IndexImage;
  int32_t SourceType = 0;
};

class InputItem : public ListItem {
  EW_CLASS()
 public:
  InputItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;
  // The caption's width decides where the label starts.
  void OnSetText(XString value) override;
  void RefreshCtrlState(int32_t state) override;

  void OnSetLabelText(XString value);
  XString OnGetLabelText() const { return LabelText; }
  void OnSetSourceType(int32_t value);
  int32_t OnGetSourceType() const { return SourceType; }
  void OnSetIndexImage(Resources::Bitmap* value) { IndexImage = value; }
  Resources::Bitmap* OnGetIndexImage() const { return IndexImage; }

  Ew::String LabelText;
  int32_t SourceType = 0;
  Ew::Ref<Resources::Bitmap> IndexImage;
  int32_t SourceId = 0;
  uint8_t CecAddress = 0;
  uint8_t CecFlag = 0;
  Views::Image CecImage{this, 0};
  Views::Image RightArrow{this, 0};
  Views::Image SourceTypeImage{this, 0};
  Views::Text Label{this, 0};
};

class ExternalInputList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowHeight = 28;

  ExternalInputList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void HandleMessage(Structures::Message*) override {}
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // OK on a row, or the input key's delay ran out.
  void TuneToSource(XObject* sender);
  void ProcessRightKey();
  // Moves to the next enabled input in the direction, round the ends,
  // scrolling the rows when it lies beyond the ten shown.
  void StepToEnabledInput(int32_t direction);
  bool IsInputDisabled(int32_t row);

  Core::Timer InputTimer{this, 0};
  bool CecListBuilt = false;
};

class CecInputCourier : public ListCourier {
  EW_CLASS()
 public:
  CecInputCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsCurrent = 0;
  uint8_t LogicalAddress = 0;
  int32_t SourceId = 0;
};

class CecInputItem : public ListItem {
  EW_CLASS()
 public:
  CecInputItem(XObject* link, XHandle argument);

  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void OnSetIsCurrent(bool value);
  bool OnGetIsCurrent() const { return IsCurrent; }

  bool IsCurrent = false;
  int32_t SourceId = 0;
  uint8_t LogicalAddress = 0;
  Views::Image Marker{this, 0};
};

class CecInputList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowHeight = 28;

  CecInputList(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // CEC rows are never disabled.
  void LockDisabledItems(bool) override {}
  int32_t GetFocusItemIndex() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  void TuneToSource(XObject* sender);

  Core::Timer InputTimer{this, 0};
};

class InputLabelingCourier : public ListCourier {
  EW_CLASS()
 public:
  InputLabelingCourier(XObject* link, XHandle argument) : ListCourier(link, argument) {}

  uint8_t IsSkip = 0;
  int32_t SourceId = 0;
  Ew::String LabelText;
  int32_t ChoiceCount = 9;
  Ew::String CustomLabel;
};

class InputLabelingItem : public ListItem {
  EW_CLASS()
 public:
  static constexpr int32_t PresetCount = 9;
  // The choice that stands for the typed label.
  static constexpr int32_t CustomChoice = 9;

  InputLabelingItem(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  XObject* SetData(XObject* data) override;
  XObject* GetData(XObject* data) override;
  void Refresh() override;

  void ChangeLabel(bool next);
  void SkipSource();
  // What the keyboard starts with: the typed label while it is the choice.
  XString KeyPadText() const;

  void OnSetIsSkip(bool value);
  bool OnGetIsSkip() const { return IsSkip; }
  void OnSetLabelText(XString value);
  XString OnGetLabelText() const { return LabelText; }
  void OnSetCustomLabel(XString value) { CustomLabel = value; }
  XString OnGetCustomLabel() const { return CustomLabel; }
  void OnSetLabelOptionIndex(int32_t value) { LabelOptionIndex = value; }
  int32_t OnGetLabelOptionIndex() const { return LabelOptionIndex; }
  void OnSetFocusMove(XSlot value) { FocusMove = value; }

  bool IsSkip = false;
  Ew::String LabelText;
  Ew::String CustomLabel;
  int32_t LabelOptionIndex = 0;
  XSlot FocusMove;
  int32_t SourceId = 0;
  int32_t ChoiceCount = PresetCount;
  Ew::String Presets[PresetCount];
  Views::Rectangle LeftDivider{this, 0};
  Views::Rectangle RightDivider{this, 0};
  Views::Image CheckBoxImage{this, 0};
  Views::Text Label{this, 0};
  Views::Image RightArrow{this, 0};
  Views::Image LeftArrow{this, 0};

 private:
  // Choices there are to step through: the typed one only while it exists.
  int32_t Choices() const;
};

class InputLabelingList : public ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t RowHeight = 26;

  InputLabelingList(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Refresh() override;
  void Close() override;
  // The keyboard's result for the focused row.
  void HandleMessage(Structures::Message* message) override;
  void InitializeItems() override;
  int32_t GetItemsNum(Primitives::KeyRoutingParameter* parameter) override;

  // The green key on a row: the owner opens the keyboard (OnChangeLabel).
  void DoChangeLabel(XObject* sender);
  void OnSetOnChangeLabel(XSlot value) { OnChangeLabel = value; }
  // The owner takes the focus back when the keyboard's result comes in.
  void OnSetOnLabelTyped(XSlot value) { OnLabelTyped = value; }
  // The store did not keep a label: the row shows the old one and the owner
  // tells the user (OnLabelRefused).
  void OnSetOnLabelRefused(XSlot value) { OnLabelRefused = value; }

  Forms::ImageIndicator UpIndicator{this, 0};
  Forms::ImageIndicator DownIndicator{this, 0};
  XSlot OnChangeLabel;
  XSlot OnLabelTyped;
  XSlot OnLabelRefused;
};

}  // namespace ListForm
