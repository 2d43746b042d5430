// The pages of the menu tree below the main menu: a yellow title and a
// column of rows that rolls like the main menu's icons, the focused row
// always on top. A row opens another page or a pop-up, shows an option's
// current choice (its choice pop-up opens beside it while it has the focus),
// or holds a slider bound to an option.
#pragma once

#include "units/Button/Button.h"
#include "units/MenuSystem/DornRing.h"
#include "units/SkinControls/SkinControls.h"
#include "units/SubSystem/Menu.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace MenuSystem {

class DornOptionMenu;

// What a row of a leaf menu is: the flags it takes and what it opens.
//   Page        opens another menu page (Next)
//   Choice      shows its option's choice and opens the choice pop-up
//   Bar         shows its option as a bar; OK hides the menus and opens Next
//   Slider      its option changes in the row with Left and Right
//   TimedSlider a slider whose every step restarts the page's time-out
//   Dialog      OK hides the menus and opens Next, a screen of another subsystem
//   Colour      shows a colour swatch; OK hides the menus and opens Next
//   Inert       nothing until the page gives it a kind (or drops it)
enum class RowKind : uint8_t { Page, Choice, Bar, Slider, TimedSlider, Dialog, Colour, Inert };

// One row of a leaf menu's table: caption, kind, the form it opens (a choice
// row always opens the choice pop-up) and its option id or open value.
struct RowSpec {
  const XVariant<XStringConst>* Caption;
  RowKind Kind;
  XClass Next;
  int32_t OptionType;
};

class DornSubMenuItem : public Button::IconButton {
  EW_CLASS()
 public:
  DornSubMenuItem(XObject* link, XHandle argument);
  void EwReInit() override;

  // Right on a choice row activates it like OK.
  XObject* HandleEvent(Core::Event* event) override;
  void HandleFocus(bool focused) override;
  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;
  // The value's place follows the caption's width.
  void OnSetText(XString value) override;
  void OnSetTextFont(Resources::Font* value) override;

  // The slider moved: the option is written at once.
  void DoValueChanged(XObject* sender = nullptr);

  void OnSetOptionType(int32_t value) { OptionType = value; }
  int32_t OnGetOptionType() const { return OptionType; }
  void OnSetIsEnabled(bool value);
  bool OnGetIsEnabled() const { return IsEnabled; }
  void OnSetIsItemValue(bool value);
  bool OnGetIsItemValue() const { return IsItemValue; }
  void OnSetIsSlider(bool value);
  bool OnGetIsSlider() const { return IsSlider; }
  void OnSetIsSelect(bool value);
  bool OnGetIsSelect() const { return IsSelect; }
  void OnSetIsColor(bool value);
  bool OnGetIsColor() const { return IsColor; }
  void OnSetColor(XColor value);
  XColor OnGetColor() const { return Color; }
  void OnSetNeedHideMenu(bool value) { NeedHideMenu = value; }
  bool OnGetNeedHideMenu() const { return NeedHideMenu; }
  void OnSetHelpType(int32_t value) { HelpType = value; }
  int32_t OnGetHelpType() const { return HelpType; }
  void OnSetCaptionGap(int32_t value);
  int32_t OnGetCaptionGap() const { return CaptionGap; }
  void OnSetValue(int32_t value);
  int32_t OnGetValue() const { return Value; }
  void OnSetValueString(XString value);
  XString OnGetValueString() const { return ValueString; }
  void OnSetMin(int32_t value);
  int32_t OnGetMin() const { return Min; }
  void OnSetMax(int32_t value);
  int32_t OnGetMax() const { return Max; }
  void OnSetStep(int32_t value) { Step = value; }
  int32_t OnGetStep() const { return Step; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }

  int32_t OptionType = 0;
  bool IsEnabled = true;
  bool IsItemValue = false;
  bool IsSlider = false;
  bool IsSelect = false;
  bool IsColor = false;
  XColor Color{0, 0, 255, 255};
  bool NeedHideMenu = false;
  int32_t HelpType = 1;
  int32_t CaptionGap = 5;
  int32_t Value = 0;
  Ew::String ValueString;
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Step = 0;
  int32_t CurrentValue = 0;
  XSlot OnValueChanged;
  XSlot OnResetTimeout;

  Views::Text ValueText{this, 0};
  SkinBin::ProgressWyr Slider{this, 0};
  Views::Image RightArrow{this, 0};
  Views::Rectangle ColorSwatch{this, 0};

 private:
  void PostLayout();
  void SetSliderBitmaps();
  // Refresh sets the state's font and then lays the row out itself.
  bool refreshing_ = false;
};

class DornSubMenu : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  static constexpr XRect ItemBounds{{0, 0}, {530, 70}};
  // The focused row rests at the top position.
  static constexpr int32_t PositionShift = 0;

  DornSubMenu(XObject* link, XHandle argument);
  // The title and the table rows take the new language's captions.
  void EwReInit() override;

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void Close() override;
  void HandleMessage(Structures::Message* message) override;
  void DoActivate(XObject* sender) override;
  void DoFocus(XObject* sender) override;
  // A plain store and read: the page moves the focus itself.
  void OnSetCurrentItemIndex(int32_t index) override { CurrentItemIndex = index; }
  int32_t OnGetCurrentItemIndex() override { return CurrentItemIndex; }
  void DoTimeout(XObject* sender) override;
  // Fills the rows from the option database.
  virtual void LoadSettings();

  void Init() {}
  void FakeInit() {}
  void LaunchOptionMenu(XObject* sender = nullptr);
  void CloseOptionMenu(XObject* sender = nullptr);
  void ApplyCurrentItemIndex(XObject* sender = nullptr);
  void StartMove();
  int32_t PositionIndexToItemIndex(int32_t position) { return Ring::PositionToItem(*this, position); }
  void MoveTriggerSlot(XObject* sender);
  void MoveEndSlot(XObject* sender);
  void OnSetLabelstring(XString value);
  XString OnGetLabelstring() const { return Labelstring; }
  void OnSetNeedAdjustCurrentItemIndex(bool value) { NeedAdjustCurrentItemIndex = value; }
  bool OnGetNeedAdjustCurrentItemIndex() const { return NeedAdjustCurrentItemIndex; }
  void OnSetAnimating(bool value) { Ring::SetAnimating(*this, value); }
  bool OnGetAnimating() const { return Animating; }

  // What the rolling column needs of its page.
  void CloseBeside() { CloseOptionMenu(this); }
  void CopyIntoWrapItem(Forms::Ctrl* row);

  // Adds a row behind the rows added so far; leaf menus build their rows with it.
  DornSubMenuItem* AddRow(XString caption);
  // Takes a row out of the rolling column for good.
  void DropRow(DornSubMenuItem* row);

  // A leaf menu's rows from its table, in table order; ItemsNum becomes the
  // row count. The table must outlive the page (a constant of the menu's file).
  void BuildRows(const RowSpec* table, int32_t count);
  // The title: one text, or the two joined by " - ", in the current language.
  void SetTitle(const XVariant<XStringConst>* text, const XVariant<XStringConst>* detail = nullptr);
  // The row built for a 0-based table index, dropped or not; null outside the table.
  DornSubMenuItem* TableRow(int32_t index) const;
  void DropTableRow(int32_t index) { DropRow(TableRow(index)); }
  // Gives a row a kind of the table: its flags, what it opens and its value.
  void MakeRow(DornSubMenuItem* row, RowKind kind, XClass next, int32_t optionType);

  bool NeedAdjustCurrentItemIndex = false;
  bool Animating = false;
  bool MovingUp = false;
  // OK or Right pressed during a move, for the row that gets the focus.
  uint16_t HeldKey = 0;
  int32_t VisibleCount = 6;
  int32_t StartPosition = 0;
  Ew::Ref<DornOptionMenu> OpenOptionMenu;
  int32_t MoveFrame = 0;
  Ew::Ref<SkinBin::MenuEffect> MoveEffects[Ring::EffectCount];
  XPoint SlotPositions[Ring::SlotCount];
  Ew::String Labelstring;

  Ew::Ref<DornSubMenuItem> WrapItem;
  Views::Text Title{this, 0};

  // The rows BuildRows made, in table order; dropped rows stay here.
  Ew::RefList<DornSubMenuItem> TableRows;
  const RowSpec* RowTable = nullptr;
  const XVariant<XStringConst>* TitleText = nullptr;
  const XVariant<XStringConst>* TitleDetail = nullptr;
};

}  // namespace MenuSystem
