/*
 * Implements the rows and the common behaviour of the settings-style panels. A page turns a
 * RowSpec table into rows, whose kind decides what they show and what activating them does.
 * Initialize then arranges the rows through the Ring functions, registers for messages, loads
 * option values and restores the focus. Focusing a choice row queues its option menu beside the
 * page, activating a row moves on to the next state, and a moved slider writes straight to its
 * option. Close saves the focused row's index and undoes the registration, so the two must stay
 * paired.
 */
#include "units/MenuSystem/DornSubMenu.h"

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/SliderValueText.h"
#include "units/Resources/Resources.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServices/AutoObjects.h"

EW_DEFINE_CLASS(MenuSystem::DornSubMenuItem, Button::IconButton)
EW_DEFINE_CLASS(MenuSystem::DornSubMenu, SubSystem::MenuClass)

namespace MenuSystem {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr XColor kTitleText{229, 208, 23, 255};
// The column where values and swatches normally begin; Refresh moves a value further right when
// the caption needs the room.
constexpr int32_t kValueLeft = 300;
// The least blank between a caption and its value.
constexpr int32_t kValueGap = 16;
// The focused value's arrow: its place, and its least distance from the value.
constexpr int32_t kArrowLeft = 506, kArrowGap = 8;
constexpr int32_t kSliderWidth = 180;

// The first three slots are 70 apart, the height a row is built with; from the third on the step
// is 45.
constexpr XPoint kRowSlots[Ring::SlotCount] = {{20, 30},  {20, 100}, {20, 170}, {20, 215},
                                            {20, 260}, {20, 305}, {20, 350}, {20, 395}};

// The rectangle of the given height centred vertically in a row of height h.
XRect CentredRow(XRect bounds, int32_t h) {
  // Only the vertical place changes. The slider, built 12 high, lands at (70 - 12) / 2 = 29 in a
  // row of height 70, so it spans 29 to 41.
  int32_t height = Core::RectHeight(bounds);
  int32_t top = (h - height) / 2;
  return MakeRect(bounds.Point1.X, top, bounds.Point2.X, top + height);
}

void SendToMainMenu(int32_t id, int32_t parameter, XObject* object = nullptr) {
  SendMenuMessage(id, parameter, &DornMainMenu::EwClass, object);
}

}  // namespace

// DornSubMenuItem

DornSubMenuItem::DornSubMenuItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MakeRect(0, 0, 540, 70));
  Resources::Font* rowFont = Art::Font(Fonts::SubMenuItem);
  OnSetNonfocused_TextColor(Art::WhiteColor);
  OnSetFocused_TextColor(Art::FocusedTextColor);
  OnSetNonfocused_TextFont(rowFont);
  OnSetFocused_TextFont(Art::Font(Fonts::FocusedButton));
  // A row disabled as a control stays legible, in the grey of the rows switched off.
  OnSetDisabled_TextColor(Art::DisableTextColor);
  OnSetDisabled_TextFont(rowFont);
  OnSetTextAlignH(0);
  RestackBack(&IconImage);
  RestackBack(&BackgroundRect);
  IconImage.OnSetVisible(false);
  IconImage.OnSetBounds(MakeRect(260, 19, 292, 51));
  BackgroundImage.OnSetVisible(true);
  BackgroundImage.OnSetMode(1);
  BackgroundImage.OnSetAnimated(false);
  BackgroundImage.OnSetEndless(true);
  BackgroundImage.OnSetOpacity(255);
  BackgroundImage.OnSetAlignH(1);
  BackgroundImage.OnSetAlignV(2);
  BackgroundImage.OnSetBounds(MakeRect(0, 0, 400, 70));
  BackgroundImage.OnSetAutoSize(true);

  // Value text, slider, arrow and swatch exist in every row but start hidden. Refresh shows the
  // parts the row's flags ask for, and HandleFocus shows the arrow.
  ValueString = EwNewStringAnsi("0");
  ValueText.OnSetVisible(false);
  ValueText.OnSetBounds(MakeRect(439, 25, 539, 45));
  ValueText.OnSetFont(Art::Font(Resources::DefaultFont));
  ValueText.OnSetString(ValueString);
  ValueText.OnSetAutoSize(false);
  ValueText.OnSetAlignV(1);
  Add(&ValueText, 0);

  Slider.OnSetVisible(false);
  Slider.OnSetBounds(MakeRect(246, 25, 426, 37));
  Slider.OnSetValue(10);
  SetSliderBitmaps();
  Slider.OnSetPositionMode(1);
  // Connected after the starting value is set, so that value cannot reach DoValueChanged and be
  // written to an option.
  Slider.OnSetOnValueChanged(Ew::MakeSlot<&DornSubMenuItem::DoValueChanged>(this));
  Add(&Slider, 0);

  RightArrow.OnSetBitmap(Art::Bitmap(Bitmaps::SubMenuRightArrow));
  RightArrow.OnSetVisible(false);
  RightArrow.OnSetBounds(MakeRect(kArrowLeft, 24, kArrowLeft + 18, 45));
  RightArrow.OnSetAutoSize(true);
  Add(&RightArrow, 0);

  ColorSwatch.OnSetVisible(false);
  ColorSwatch.OnSetBounds(MakeRect(310, 10, 370, 40));
  ColorSwatch.OnSetColor(Color);
  Add(&ColorSwatch, 0);
}

// Kept apart from the constructor so that EwReInit can fetch the bitmaps again.
void DornSubMenuItem::SetSliderBitmaps() {
  Slider.OnSetBgFrameBitmap(Art::Bitmap(Bitmaps::SliderGroove));
  Slider.OnSetIndicatorFrameBitmap(Art::Bitmap(Bitmaps::SliderIndicatorRed));
}

void DornSubMenuItem::EwReInit() {
  ::Button::IconButton::EwReInit();
  SetSliderBitmaps();
}

// Asks for a later Refresh instead of laying out at once; the setters that affect the layout go
// through here.
void DornSubMenuItem::PostLayout() { PostRefresh(); }

// A separate switch from IsDisabled: it greys the row, and DoActivate ignores the row while it is
// off.
void DornSubMenuItem::OnSetIsEnabled(bool value) {
  if (value == IsEnabled) return;
  IsEnabled = value;
  Refresh();
}

void DornSubMenuItem::OnSetIsItemValue(bool value) {
  IsItemValue = value;
  PostLayout();
}

// The left/right help applies only to a slider that can be adjusted, which takes both IsSlider and
// IsSelect. Either setter may be the second to run, so both make the check.
void DornSubMenuItem::OnSetIsSlider(bool value) {
  IsSlider = value;
  if (value && IsSelect) HelpType = HelpTypeLeftRight;
  PostLayout();
}

void DornSubMenuItem::OnSetIsSelect(bool value) {
  IsSelect = value;
  if (value && IsSlider) HelpType = HelpTypeLeftRight;
}

void DornSubMenuItem::OnSetIsColor(bool value) {
  IsColor = value;
  PostLayout();
}

void DornSubMenuItem::OnSetColor(XColor value) {
  Color = value;
  ColorSwatch.OnSetColor(value);
}

void DornSubMenuItem::OnSetCaptionGap(int32_t value) {
  CaptionGap = value;
  PostLayout();
}

// The text is derived from OptionType as well as the number, so the option type has to be set
// first. For option sliders the number is the choice index, as LoadSettings passes it.
void DornSubMenuItem::OnSetValue(int32_t value) {
  Value = value;
  Slider.OnSetValue(value);
  CurrentValue = value;
  OnSetValueString(SliderValueText(OptionType, value));
}

void DornSubMenuItem::OnSetValueString(XString value) {
  ValueString = value;
  ValueText.OnSetString(value);
  // A longer value moves the focused value's arrow.
  if (IsItemValue) PostLayout();
}

void DornSubMenuItem::OnSetMin(int32_t value) {
  Min = value;
  Slider.OnSetMin(value);
}

void DornSubMenuItem::OnSetMax(int32_t value) {
  Max = value;
  Slider.OnSetMax(value);
}

// Right on a choice row counts as activation, so it leads to DoActivate just as OK does. A row
// without a connected OnActivate leaves the key to the base class.
XObject* DornSubMenuItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == Core::Right && IsItemValue && OnActivate.Object) {
    EwSignal(OnActivate, this);
    return this;
  }
  return ::Button::IconButton::HandleEvent(event);
}

void DornSubMenuItem::HandleFocus(bool focused) {
  ::Button::IconButton::HandleFocus(focused);
  // The slider inside the row takes the focus so that it receives the keys; on a disabled row
  // nothing inside is focused, and the value cannot be moved.
  if (focused && IsSlider && IsSelect) OnSetFocus(IsDisabled ? nullptr : &Slider);
  RightArrow.OnSetVisible(focused && IsItemValue);
}

// The overrides come after the base call so that their colour is the last one set. A row that is
// switched off is grey at rest, and a focused row gets its own disabled colour whether it is
// disabled as a control or switched off.
void DornSubMenuItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  if (state <= ::Button::Default && !IsEnabled) OnSetTextColor(Art::DisableTextColor);
  if (state == ::Button::Focused && (IsDisabled || !IsEnabled)) OnSetTextColor(MenuColors::FocusDisableTextColor);
}

void DornSubMenuItem::OnSetText(XString value) {
  ::Button::IconButton::OnSetText(value);
  PostLayout();
}

void DornSubMenuItem::OnSetTextFont(Resources::Font* value) {
  ::Button::IconButton::OnSetTextFont(value);
  // A refresh under way lays the row out after this; a post of it from
  // within its own delivery would only be refused (with a line printed).
  if (!refreshing_) PostLayout();
}

// Lets the base class refresh first, then places the row's extra parts around the resulting
// caption. The caption must be final by then, because its font, text and colour decide where the
// value goes and how it looks.
void DornSubMenuItem::Refresh() {
  refreshing_ = true;
  ::Button::IconButton::Refresh();
  refreshing_ = false;
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect caption = CaptionText.Bounds;
  caption.Point1.X = CaptionGap;
  CaptionText.OnSetBounds(caption);
  auto matchCaption = [this] {
    if (!(ValueText.Color == CaptionText.Color)) ValueText.OnSetColor(CaptionText.Color);
    if (ValueText.Font.get() != CaptionText.Font.get()) ValueText.OnSetFont(CaptionText.Font);
  };
  // The value takes the caption's font, so it gets the row's height to be centred in.
  if (IsItemValue) {
    // A long caption (in French or Spanish) pushes its value to the right
    // rather than running into it.
    int32_t left = kValueLeft;
    Resources::Font* font = CaptionText.Font;
    XString text = CaptionText.String;
    // A caption starting at 20 and 310 wide gives 20 + 310 + 16 = 346, so the value starts there;
    // one 200 wide gives 236, and the value stays at 300.
    if (font && text && EwGetStringLength(text) > 0)
      left = std::max(left, caption.Point1.X + font->GetTextWidth(text, 0, EwGetStringLength(text)) + kValueGap);
    // Should the caption reach past the row's right edge, the rectangle shrinks to zero width
    // instead of turning inside out.
    ValueText.OnSetBounds(MakeRect(left, 0, std::max(w, left), h));
    ValueText.OnSetVisible(true);
    matchCaption();
    // The arrow of a focused value stays clear of a long value.
    XString value = ValueText.String;
    if (Resources::Font* valueFont = ValueText.Font; valueFont && value && EwGetStringLength(value) > 0) {
      // With the value at 300 and 190 wide, the end is 498 and the arrow stays at 506; at 210 wide
      // it moves to 518. Measuring against the constant, not the arrow's present place, brings it
      // back when the value gets shorter.
      int32_t end = left + valueFont->GetTextWidth(value, 0, EwGetStringLength(value)) + kArrowGap;
      XRect arrow = RightArrow.Bounds;
      RightArrow.OnSetBounds(Core::RectAt(arrow, XPoint{std::max(kArrowLeft, end), arrow.Point1.Y}));
    }
  }
  if (IsSlider) {
    // A slider's value text keeps its own column and takes only the row's height, so that it lines
    // up with the caption.
    ValueText.OnSetBounds(MakeRect(ValueText.Bounds.Point1.X, 0, ValueText.Bounds.Point2.X, h));
    ValueText.OnSetVisible(true);
    XRect slider = CentredRow(Slider.Bounds, h);
    // The width is set from the constant on each pass: from a left edge of 246 the slider ends at
    // 426, short of the value text at 439.
    Slider.OnSetBounds(MakeRect(slider.Point1.X, slider.Point1.Y, slider.Point1.X + kSliderWidth, slider.Point2.Y));
    Slider.OnSetVisible(true);
    matchCaption();
  }
  if (IsColor) {
    XRect swatch = CentredRow(ColorSwatch.Bounds, h);
    int32_t width = Core::RectWidth(swatch);
    ColorSwatch.OnSetBounds(MakeRect(kValueLeft, swatch.Point1.Y, kValueLeft + width, swatch.Point2.Y));
    ColorSwatch.OnSetVisible(true);
  }
  if (!IsItemValue && !IsSlider) ValueText.OnSetVisible(false);
}

// Runs when the slider moves. The slider holds a choice index, so it goes into Id, Id2Value turns
// it into the stored value, and that is written through RefValue if one is attached. This is the
// reverse of the Val2Id step in LoadSettings. Without an option for the row, the text still
// changes and the signals still go out.
void DornSubMenuItem::DoValueChanged(XObject*) {
  OnSetValueString(SliderValueText(OptionType, Slider.Value));
  if (OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionType)) {
    option->Id = Slider.Value;
    option->Id2Value(this);
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
  }
  // MakeRow connects this slot only for TimedSlider rows; for other kinds it is empty and the
  // signal does nothing.
  EwSignal(OnResetTimeout, this);
  EwSignal(OnValueChanged, this);
}

// DornSubMenu

DornSubMenu::DornSubMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 550, 540));
  Layer = 4;
  SubSystemClass = &MenuSystem::EwClass;
  ArrangeMode = 2;
  // Defaults for a page directly beside the main menu; deeper pages raise MenuLevel in their
  // constructors. CurrentItemIndex counts from 1, and BuildRows replaces the ItemsNum set here.
  MenuLevel = 2;
  FocusOnOpen = false;
  CurrentItemIndex = 1;
  ItemsNum = 9;
  Labelstring = EwNewStringAnsi("text");
  for (int32_t slot = 0; slot < Ring::SlotCount; ++slot) SlotPositions[slot] = kRowSlots[slot];

  // A spare row, hidden at first, which CopyIntoWrapItem dresses up as one of the real rows.
  auto* wrap = Ew::New<DornSubMenuItem>();
  WrapItem = wrap;
  wrap->OnSetVisible(false);
  wrap->OnSetMode(1);
  Add(wrap, 0);
  Title.OnSetBounds(MakeRect(5, 40, 46, 70));
  Title.OnSetFont(Art::Font(Fonts::FocusedButton));
  Title.OnSetColor(kTitleText);
  Title.OnSetAlignV(1);
  Title.OnSetAutoSize(true);
  Title.OnSetString(EwNewStringAnsi("Text"));
  Add(&Title, 0);
}

// Connects the row to the page but leaves ItemsNum alone, so a caller that adds rows on its own
// has to keep the count.
DornSubMenuItem* DornSubMenu::AddRow(XString caption) {
  auto* row = Ew::New<DornSubMenuItem>();
  Add(row, 0);
  row->OnSetOnActivate(Ew::MakeSlot<&DornSubMenu::DoActivate>(this));
  row->OnSetOnFocus(Ew::MakeSlot<&DornSubMenu::DoFocus>(this));
  row->OnSetText(caption);
  return row;
}

// The parent test lets a page drop the same row again without lowering ItemsNum twice. The row
// stays in TableRows, which keeps the table indices of the others valid.
void DornSubMenu::DropRow(DornSubMenuItem* row) {
  if (!row || row->ParentGroup.get() != this) return;
  Remove(row);
  --ItemsNum;
}

// Keeps the table pointer for EwReInit, so the table must live as long as the page. Clearing
// TableRows only forgets earlier rows and does not take them off the page, so this is meant to run
// once, from the constructor.
void DornSubMenu::BuildRows(const RowSpec* table, int32_t count) {
  RowTable = table;
  TableRows.clear();
  for (int32_t i = 0; i < count; ++i) {
    const RowSpec& spec = table[i];
    DornSubMenuItem* row = AddRow(EwGetVariantOfString(spec.Caption));
    MakeRow(row, spec.Kind, spec.Next, spec.OptionType);
    TableRows.push_back(row);
  }
  ItemsNum = count;
}

// Translates a kind into the row's flags. Each flag is set to true or false, so a row can be given
// another kind later without keeping old flags. A Bar looks like a slider but cannot be adjusted,
// and opens its next class instead.
void DornSubMenu::MakeRow(DornSubMenuItem* row, RowKind kind, XClass next, int32_t optionType) {
  if (!row) return;
  row->OnSetIsItemValue(kind == RowKind::Choice);
  row->OnSetIsSlider(kind == RowKind::Bar || kind == RowKind::Slider || kind == RowKind::TimedSlider);
  row->OnSetIsSelect(kind == RowKind::Slider || kind == RowKind::TimedSlider);
  row->OnSetIsColor(kind == RowKind::Colour);
  row->OnSetNeedHideMenu(kind == RowKind::Bar || kind == RowKind::Dialog || kind == RowKind::Colour);
  row->OnSetOnResetTimeout(kind == RowKind::TimedSlider ? Ew::MakeSlot<&DornSubMenu::ResetTimeout>(this) : XSlot{});
  bool opens = kind != RowKind::Slider && kind != RowKind::TimedSlider && kind != RowKind::Inert;
  // A Choice gets the option menu whatever the table names. Sliders and Inert rows get null, which
  // makes DoActivate return early.
  row->OnSetNextState(kind == RowKind::Choice ? &DornOptionMenu::EwClass : opens ? next : nullptr);
  row->OnSetOptionType(optionType);
}

// Looks up by table position, not by place on screen, and also finds rows that have been dropped.
// An index outside the table gives null.
DornSubMenuItem* DornSubMenu::TableRow(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= TableRows.size()) return nullptr;
  return TableRows[static_cast<size_t>(index)];
}

// Keeps the two string variants, not just the joined text, so that EwReInit can build the title
// again. With a detail the title reads "text - detail"; a null text leaves the present title
// standing.
void DornSubMenu::SetTitle(const XVariant<XStringConst>* text, const XVariant<XStringConst>* detail) {
  TitleText = text;
  TitleDetail = detail;
  if (!text) return;
  XString title = EwGetVariantOfString(text);
  if (detail)
    title = EwConcatString(EwConcatString(title, EwNewStringAnsi(" - ")), EwGetVariantOfString(detail));
  OnSetLabelstring(title);
}

// Reads the title and captions again from their variants, since the text they yield can depend on
// the current language.
void DornSubMenu::EwReInit() {
  SubSystem::MenuClass::EwReInit();
  if (TitleText) SetTitle(TitleText, TitleDetail);
  // The table's captions again: a row a page re-labelled takes its table caption back.
  if (!RowTable) return;
  for (size_t i = 0; i < TableRows.size(); ++i) TableRows[i]->OnSetText(EwGetVariantOfString(RowTable[i].Caption));
}

void DornSubMenu::OnSetLabelstring(XString value) {
  Labelstring = value;
  Title.OnSetString(value);
}

// The order matters: the saved index is read first, the rows are laid out around it, their values
// are loaded, and the focus is set last because it sets off DoFocus. With
// NeedAdjustCurrentItemIndex set, the index already in the page is kept and no row is focused
// here.
void DornSubMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuClass::Initialize(parameter);
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (!NeedAdjustCurrentItemIndex && menus) CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  Ring::LayOut(*this);
  MainApp::Messages()->Register(this);
  // The panel's own page: its help row tells the keys, the help bar of a
  // page that stood beside the panel is gone with that page.
  if (auto* controller = Ew::Cast<::MenuSystem::MenuSystem>(menus)) controller->ClearHelpBar();
  LoadSettings();
  if (!NeedAdjustCurrentItemIndex) EwSignal(Ew::MakeSlot<&DornSubMenu::ApplyCurrentItemIndex>(this), this);
}

// Runs at opening and again on MSG_OPTION_CHANGE. Rows without an option type, or whose number
// belongs to no option, keep what they show.
void DornSubMenu::LoadSettings() {
  for (int32_t i = 0; i < ItemsNum; ++i) {
    auto* row = Ew::Cast<DornSubMenuItem>(GetCtrlAt(i));
    if (!row || row->OptionType == 0) continue;
    OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(row->OptionType);
    if (!option) continue;
    option->Initialize(this);
    if (row->IsItemValue) {
      // The stored value is read first, converted to a choice index, and only then is the data
      // fetched, so that the text belongs to the current value.
      if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
      option->Val2Id(this);
      option->GetData(this);
      if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get()))
        row->OnSetValueString(courier->Text);
    }
    if (row->IsSlider) {
      option->GetData(this);
      if (auto* slider = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get())) {
        row->OnSetMax(slider->Max);
        row->OnSetMin(slider->Min);
        row->OnSetStep(slider->Step);
        // The courier's value becomes the option's value and is converted to an index, which is
        // the form that DoValueChanged later reads back from the slider.
        option->Value = slider->Value;
        option->Val2Id(this);
        // The slider shows the choice index, not the stored value.
        row->OnSetValue(option->Id);
      }
    }
  }
}

// Saves the focused row under this page's level, where the next Initialize at that level finds it,
// then ends the message registration and any move still running.
void DornSubMenu::Close() {
  SubSystem::MenuClass::Close();
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    menus->SetMenuIndex(MenuLevel, CurrentItemIndex);
  MainApp::Messages()->UnRegister(this);
  Ring::StopMove(*this);
}

// The index counts from 1 while ItemAt counts from 0; anything below 1 means there is no row to
// focus.
void DornSubMenu::ApplyCurrentItemIndex(XObject*) {
  if (CurrentItemIndex < 1) return;
  if (Forms::Ctrl* row = Ring::ItemAt(*this, CurrentItemIndex - 1)) OnSetFocus(row);
}

void DornSubMenu::DoTimeout(XObject*) { TearDownFrom(this); }

// HandleEvent clears the focus and sets MovingUp before calling this; the two slots below pass the
// later stages of the move to Ring.
void DornSubMenu::StartMove() { Ring::StartMove(*this); }

void DornSubMenu::MoveTriggerSlot(XObject*) { Ring::MoveTrigger(*this); }

void DornSubMenu::MoveEndSlot(XObject*) { Ring::MoveEnd(*this); }

void DornSubMenu::CopyIntoWrapItem(Forms::Ctrl* row) {
  auto* from = Ew::Cast<DornSubMenuItem>(row);
  DornSubMenuItem* wrap = WrapItem;
  if (!from || !wrap) return;
  wrap->OnSetNonfocused_TextColor(from->Nonfocused_TextColor);
  wrap->OnSetNonfocused_TextFont(from->Nonfocused_TextFont);
  wrap->OnSetTextFont(from->TextFont);
  wrap->OnSetTextColor(from->TextColor);
  wrap->OnSetText(from->Text);
  wrap->OnSetIsItemValue(from->IsItemValue);
  wrap->OnSetIsSlider(from->IsSlider);
  wrap->OnSetIsSelect(from->IsSelect);
  // OnSetValue writes a text of its own from the wrap row's option type, which is not copied here.
  // The source row's text therefore has to follow it.
  wrap->OnSetValue(from->Value);
  wrap->OnSetValueString(from->ValueString);
}

// A choice row gets its option menu beside the page, while any other row closes the one still
// open. The help text in the main menu follows the row in both cases.
void DornSubMenu::DoFocus(XObject* sender) {
  auto* row = Ew::Cast<DornSubMenuItem>(sender);
  if (!row || !MenuSystem) return;
  // A cycle later, so that the focus change and the closing of the last pop-up are complete.
  if (row->NextState == &DornOptionMenu::EwClass)
    EwIdleSignal(Ew::MakeSlot<&DornSubMenu::LaunchOptionMenu>(this));
  else
    EwSignal(Ew::MakeSlot<&DornSubMenu::CloseOptionMenu>(this), this);
  SendToMainMenu(Constants::MSG_UPDATE_MAIN_MENU_HELP, row->HelpType);
}

void DornSubMenu::LaunchOptionMenu(XObject*) {
  auto* row = Ew::Cast<DornSubMenuItem>(Ring::ItemAt(*this, CurrentItemIndex - 1));
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(MenuSystem.get());
  if (!row || row->NextState != &DornOptionMenu::EwClass || !menus) return;
  // The launch was queued: the page may have closed, lost the focus or moved on since.
  if (ParentGroup.get() != menus || menus->Focus.get() != this || Focus.get() != row || Animating) return;
  // The focus came back from the row's own choices, which are still shown.
  DornOptionMenu* shown = OpenOptionMenu;
  if (shown && shown->ParentGroup.get() == menus && shown->OptionType == row->OptionType) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &DornOptionMenu::EwClass;
  // The page's actual class is recorded, so that the derived page is named as the previous state
  // and not this base class.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = row->OptionType;
  state->Parameter = open;
  // The focus stays on the page, and the choices are merely shown; DoActivate moves the focus into
  // them.
  OpenOptionMenu = Ew::Cast<DornOptionMenu>(menus->ChangeState(state));
}

// The pointer is cleared along with closing, because DoActivate takes a set pointer to mean that
// there is a menu to focus.
void DornSubMenu::CloseOptionMenu(XObject*) {
  if (DornOptionMenu* open = OpenOptionMenu) {
    open->Close();
    OpenOptionMenu = nullptr;
  }
}

// Has three outcomes: a choice row moves the focus into its option menu, a row with NeedHideMenu
// hides the page and opens on top, and the rest close the page before the next one opens. A
// disabled row, a switched-off row or one without a next state does nothing.
void DornSubMenu::DoActivate(XObject* sender) {
  auto* row = Ew::Cast<DornSubMenuItem>(sender);
  auto* menus = Ew::Cast<SubSystem::SubSystemClass>(MenuSystem.get());
  if (!row || row->IsDisabled || !row->IsEnabled || !row->NextState || !menus) return;
  if (row->IsItemValue) {
    // OK before the queued launch came: the choices open now, beside the page.
    if (!OpenOptionMenu && row->NextState == &DornOptionMenu::EwClass && Focus.get() == row)
      LaunchOptionMenu(this);
    if (DornOptionMenu* open = OpenOptionMenu) {
      menus->OnSetFocus(open);
      return;
    }
  }
  // A hidden page is not closed: it stays registered and can be shown again by an AppearanceShow
  // message. Closing instead saves the index, so coming back lands on the same row.
  if (row->NeedHideMenu) {
    SendToMainMenu(Constants::MSG_CHANGE_APPEARANCE, AppearanceHide);
    OnSetVisible(false);
  } else {
    Close();
  }
  auto* state = Ew::New<SubSystem::State>();
  state->Class = row->NextState;
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->Value = row->OptionType;
  open->OpenMode = Constants::MSG_FROM_MENUSYSTEM;
  state->Parameter = open;
  // Only another DornSubMenu page is focused from here; for dialogs the cast gives null and the
  // focus is not touched.
  if (auto* page = Ew::Cast<DornSubMenu>(menus->ChangeState(state))) menus->OnSetFocus(page);
}

// Returning null reports the key as not handled; returning the page consumes it. Keys that break
// out of the switch also restart the timeout.
XObject* DornSubMenu::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  switch (key->KeyCode) {
    case Core::Up:
    case Core::Down:
      if (ItemsNum < 2) break;
      // Swallowed during a move, which the key does not prolong.
      if (Animating) return this;
      // With no row focused, an option menu launch still queued for the old row is refused by
      // LaunchOptionMenu.
      OnSetFocus(nullptr);
      MovingUp = key->KeyCode == Core::Up;
      StartMove();
      break;
    case Core::Left:
    case Core::Return: {
      EwSignal(Ew::MakeSlot<&DornSubMenu::CloseOptionMenu>(this), this);
      auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
      if (MenuLevel == 2) {
        // The main menu takes the focus and keeps this page beside it.
        SendToMainMenu(Constants::MSG_CHANGE_APPEARANCE, AppearanceFocus, this);
      } else if (menus) {
        // This path returns before the common call at the end, so it restarts the timeout itself.
        ResetTimeout(this);
        Close();
        // Must follow Close, which has just saved the current row. Resetting level 3 to 1 makes
        // the next page opened there start at its first row, while level 2 keeps the row it was
        // left on.
        menus->SetMenuIndex(MenuLevel, 1);
        auto* state = Ew::New<SubSystem::State>();
        state->Class = PrevState;
        auto* page = Ew::Cast<DornSubMenu>(menus->ChangeState(state));
        menus->OnSetFocus(page);
        return this;
      }
      break;
    }
    default:
      if (!Ring::HoldKey(*this, key->KeyCode)) return nullptr;
      break;
  }
  ResetTimeout(this);
  return this;
}

// Receives messages between Initialize and Close, while the page is registered. An option change
// reloads the values shown; the appearance messages show, hide or focus the page, and focusing
// needs a parent group.
void DornSubMenu::HandleMessage(Structures::Message* message) {
  if (!message) return;
  if (message->Id == Constants::MSG_OPTION_CHANGE) {
    LoadSettings();
    return;
  }
  if (message->Id != Constants::MSG_CHANGE_APPEARANCE) return;
  if (message->Parameter == AppearanceShow)
    OnSetVisible(true);
  else if (message->Parameter == AppearanceHide)
    OnSetVisible(false);
  else if (message->Parameter == AppearanceFocus && ParentGroup)
    ParentGroup->OnSetFocus(this);
}

}  // namespace MenuSystem
