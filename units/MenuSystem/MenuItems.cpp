/*
 * Lays out the rows of the option pages, answers their key presses and carries a changed setting
 * into its option record. A key press goes to the most derived HandleEvent first and falls back
 * class by class; a non-null result means the row took it. A select row that steps puts the new
 * position in the record's Id, has Id2Value work out Value, writes that through the property and
 * then signals its page. Drawing also builds on the base class: Refresh runs the base layout first
 * and then adjusts the rectangles it left. Set an adjust row's range before its value, because the
 * value is clamped when it is set.
 */
#include "units/MenuSystem/MenuItems.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(MenuSystem::SubMenuItem, Button::IconButton)
EW_DEFINE_CLASS(MenuSystem::SubMenuItemValue, MenuSystem::SubMenuItem)
EW_DEFINE_CLASS(MenuSystem::SubMenuItemValueSelect, MenuSystem::SubMenuItemValue)
EW_DEFINE_CLASS(MenuSystem::SubMenuItemAdjust, MenuSystem::SubMenuItem)
EW_DEFINE_CLASS(MenuSystem::AdjustItemArrow, MenuSystem::SubMenuItemAdjust)
EW_DEFINE_CLASS(MenuSystem::AdjustItemArrowSelect, MenuSystem::AdjustItemArrow)
EW_DEFINE_CLASS(MenuSystem::AdjustItemSlider, MenuSystem::SubMenuItemAdjust)
EW_DEFINE_CLASS(MenuSystem::AdjustItemSliderSelect, MenuSystem::AdjustItemSlider)

namespace MenuSystem {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr int32_t kValueHelpMask = 0x40004;  // Left/Right, Back
constexpr int32_t kEnterHelpMask = 0x40200;  // OK, Back

// Moves an image to (x, y), keeping its size.
void PlaceImage(Views::Image& image, int32_t x, int32_t y) {
  image.OnSetBounds(Core::RectAt(image.Bounds, XPoint{x, y}));
}

// The value text draws in the caption's font and colour.
void MatchCaption(Views::Text& value, const Views::Text& caption) {
  // Both callers run this at the end of their Refresh, so a font or colour that already matches is
  // not set again on each layout pass.
  if (value.Font.get() != caption.Font.get()) value.OnSetFont(caption.Font);
  if (!(value.Color == caption.Color)) value.OnSetColor(caption.Color);
}

// The arrow starts hidden; the focus and state handlers of the row decide when it shows.
void MakeArrow(Views::Image& arrow, const XVariant<XResourceData>& bitmap, XRect bounds) {
  arrow.OnSetBitmap(Art::Bitmap(bitmap));
  arrow.OnSetBounds(bounds);
  arrow.OnSetAutoSize(true);
  arrow.OnSetVisible(false);
}

// The option-button look of the value and adjust rows and the value text in
// the right half.
void MakeValueLook(SubMenuItem& row, Views::Text& value) {
  // Key 0 switches off the activation test in SubMenuItem::HandleEvent, so the keys of these rows
  // are decided in ValueRowKeys.
  row.OnSetActivateKey(0);
  // All four state backgrounds become transparent, replacing the solid colours set by the
  // SubMenuItem constructor, which would otherwise compete with the button bitmaps set below.
  for (auto set : {&::Button::ButtonClass::OnSetDisabled_BackgroundColor, &::Button::ButtonClass::OnSetDefault_BackgroundColor,
                   &::Button::ButtonClass::OnSetNonfocused_BackgroundColor,
                   &::Button::ButtonClass::OnSetFocused_BackgroundColor})
    (row.*set)(MenuColors::Transparent);
  // Disabled, default and unfocused rows share one bitmap, so their text colour is what tells them
  // apart.
  Resources::Bitmap* nonFocused = Art::Bitmap(Bitmaps::OptionButtonNonFocused);
  row.OnSetDisabled_Bitmap(nonFocused);
  row.OnSetDefault_Bitmap(nonFocused);
  row.OnSetNonfocused_Bitmap(nonFocused);
  row.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::OptionButtonFocused));
  row.HelpString = JoinHelpTexts({&Strings::SID_EDIT, &Strings::SID_BACK});
  row.HelpMask = kValueHelpMask;
  // A starting rectangle; the row's Refresh replaces it with one computed from the row's size.
  value.OnSetBounds(MakeRect(299, 0, 482, 25));
  value.OnSetAlignH(1);
  value.OnSetAlignV(1);
  value.OnSetEllipsis(true);
  row.Add(&value, 0);
}

// Left and Right fire OnActivate on an enabled row and are taken either way;
// OK is taken and does nothing.
XObject* ValueRowKeys(SubMenuItem& row, Core::KeyEvent* key) {
  // Null here covers key releases and events that are not keys, since callers pass the result of
  // PressedKey.
  if (!key) return nullptr;
  if (key->KeyCode == Core::Left || key->KeyCode == Core::Right) {
    // A disabled row stays silent but still takes the key, so Left and Right do not go on to the
    // page.
    if (!row.IsDisabled) EwSignal(row.OnActivate, &row);
    return &row;
  }
  if (key->KeyCode == Core::Ok) return &row;
  return nullptr;
}

}  // namespace

// Option helpers

OptionDatabase::OptionDataClass* RowOption(int32_t optionId) {
  return optionId != 0 ? SkinBin::OptionOf(optionId) : nullptr;
}

void WriteRowOption(OptionDatabase::OptionDataClass* option) {
  // Writes the Value already in the record, so after a new Id the caller must run Id2Value first.
  // A null option, or a property without an object or setter, makes this a no-op.
  if (option && option->RefValue.Object && option->RefValue.OnSet) EwOnSetInt32(option->RefValue, option->Value);
}

XString RowChoiceText(OptionDatabase::OptionDataClass* option) {
  if (!option) return nullptr;
  // GetData has to run before Data is read; a Data object that is not an OptionCourier gives a
  // null text.
  option->GetData();
  auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get());
  return courier ? courier->Text.get() : nullptr;
}

void MarkRowOption(int32_t optionId) { MainApp::DeviceInterface()->MarkOptionChange(optionId); }

// SubMenuItem

SubMenuItem::SubMenuItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MakeRect(0, 0, 490, 25));
  IconImage.OnSetBitmap(nullptr);
  OnSetTextAlignH(0);
  CaptionText.OnSetBounds(MakeRect(15, 0, 360, 25));
  OnSetText(EwNewStringAnsi("SubMenuItem"));
  // One font serves all four states, so a change of focus alters the colours but not the size of
  // the text.
  Resources::Font* medium = Art::Font(Fonts::MediumFont);
  for (auto set : {&ButtonClass::OnSetDisabled_TextFont, &ButtonClass::OnSetNonfocused_TextFont,
                   &ButtonClass::OnSetDefault_TextFont, &ButtonClass::OnSetFocused_TextFont})
    (this->*set)(medium);
  OnSetDisabled_BackgroundColor(MenuColors::DisableBgColor);
  OnSetDisabled_TextColor(MenuColors::DisableTextColor);
  OnSetDefault_BackgroundColor(MenuColors::DefaultBgColor);
  OnSetDefault_TextColor(MenuColors::DefaultTextColor);
  OnSetNonfocused_BackgroundColor(MenuColors::StandardBgColor);
  OnSetNonfocused_TextColor(MenuColors::StandardTextColor);
  OnSetFocused_BackgroundColor(MenuColors::HighlightBgColor);
  OnSetFocused_TextColor(MenuColors::HighlightTextColor);
  HelpString = JoinHelpTexts({&Strings::SID_ENTER, &Strings::SID_BACK});
  HelpMask = kEnterHelpMask;
}

XObject* SubMenuItem::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (!key || ActivateKey == 0 || key->KeyCode != ActivateKey) return nullptr;
  // Unlike the value rows, a disabled plain row, or one with no receiver, leaves its key untaken
  // and the page can still act on it.
  if (!OnActivate.Object || IsDisabled) return nullptr;
  EwSignal(OnActivate, this);
  return this;
}

XObject* SubMenuItem::GetData(XObject* data) {
  auto* courier = Ew::Cast<MenuItemCourier>(data);
  // Fills the courier passed in when it is one, otherwise a new one; use the returned object, as a
  // different kind of argument is left untouched.
  if (!courier) courier = Ew::New<MenuItemCourier>();
  courier->Text = Text;
  courier->HelpString = HelpString;
  courier->ItemTag = ItemTag;
  courier->ItemTag2 = ItemTag2;
  return courier;
}

XObject* SubMenuItem::SetData(XObject* data) {
  // Data of another class changes nothing in the row, yet is returned just the same.
  if (auto* courier = Ew::Cast<MenuItemCourier>(data)) {
    OnSetText(courier->Text);
    HelpString = courier->HelpString;
    ItemTag = courier->ItemTag;
    ItemTag2 = courier->ItemTag2;
  }
  return data;
}

void SubMenuItem::Refresh() {
  ::Button::IconButton::Refresh();
  XRect caption = CaptionText.Bounds;
  // Moves the top left corner alone; the right and bottom edges stay as the base layout left them.
  // With TextAlignH 0, a caption at (15, 0)-(360, 25) becomes (7, 3)-(360, 25).
  caption.Point1.Y = 3;
  if (TextAlignH == 0) caption.Point1.X = 7;
  CaptionText.OnSetBounds(caption);
}

void SubMenuItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  // Must follow the base call, which handles the state first. OnSetTextColor is virtual, so in the
  // value and adjust rows this colour reaches the value text as well.
  if (state == ::Button::Focused && IsDisabled) OnSetTextColor(MenuColors::FocusDisableTextColor);
}

// SubMenuItemValue

SubMenuItemValue::SubMenuItemValue(XObject* link, XHandle argument) : SubMenuItem(link, argument) {
  ValueString = EwNewStringAnsi("Value");
  MakeValueLook(*this, ValueText);
  ValueText.OnSetString(ValueString);
  MakeArrow(LeftArrow, Bitmaps::OptionButtonLeftArrow, MakeRect(300, 10, 313, 20));
  RightArrow.OnSetAlignH(2);
  RightArrow.OnSetAlignV(1);
  MakeArrow(RightArrow, Bitmaps::OptionButtonRightArrow, MakeRect(354, 5, 367, 15));
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
}

void SubMenuItemValue::OnSetValueString(XString value) {
  ValueString = value;
  ValueText.OnSetString(value);
}

XObject* SubMenuItemValue::HandleEvent(Core::Event* event) {
  if (XObject* taken = ValueRowKeys(*this, PressedKey(event))) return taken;
  return SubMenuItem::HandleEvent(event);
}

void SubMenuItemValue::HandleFocus(bool focused) {
  SubMenuItem::HandleFocus(focused);
  // Shows the arrows without looking at IsDisabled; RefreshCtrlState hides them for a disabled row
  // in the focused state.
  LeftArrow.OnSetVisible(focused);
  RightArrow.OnSetVisible(focused);
}

void SubMenuItemValue::OnSetTextColor(XColor value) {
  SubMenuItem::OnSetTextColor(value);
  // Keeps caption and value in one colour whenever a state change recolours the row.
  ValueText.OnSetColor(value);
}

void SubMenuItemValue::RefreshCtrlState(int32_t state) {
  SubMenuItem::RefreshCtrlState(state);
  // Other states leave the arrows as HandleFocus set them.
  if (state != ::Button::Focused) return;
  LeftArrow.OnSetVisible(!IsDisabled);
  RightArrow.OnSetVisible(!IsDisabled);
}

void SubMenuItemValue::Refresh() {
  SubMenuItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect caption = CaptionText.Bounds;
  // The row is split at its middle: at 490 x 25 the caption ends at 245 and the value box is (245,
  // 3)-(490, 25). A 13 x 10 arrow then sits at x = 252 on the left and x = 470 on the right, at y
  // = (25 - 10) / 2 = 7.
  caption.Point2.X = w / 2;
  CaptionText.OnSetBounds(caption);
  XRect value = Core::RectAt(ValueText.Bounds, XPoint{caption.Point2.X, ValueText.Bounds.Point1.Y});
  value.Point2.X = w;
  value.Point1.Y = caption.Point1.Y;
  ValueText.OnSetBounds(value);
  PlaceImage(LeftArrow, value.Point1.X + 7, (h - Core::RectHeight(LeftArrow.Bounds)) / 2);
  PlaceImage(RightArrow, w - Core::RectWidth(RightArrow.Bounds) - 7, (h - Core::RectHeight(RightArrow.Bounds)) / 2);
  MatchCaption(ValueText, CaptionText);
}

// SubMenuItemValueSelect

XObject* SubMenuItemValueSelect::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  bool decrease = key && ToggleDecreaseKey != 0 && key->KeyCode == ToggleDecreaseKey;
  // If both directions are given the same key, decrease wins.
  bool increase = !decrease && key && ToggleIncreaseKey != 0 && key->KeyCode == ToggleIncreaseKey;
  if (!decrease && !increase) return SubMenuItemValue::HandleEvent(event);
  if (!IsDisabled) ToggleOption(increase);
  // The time-out restarts for any toggle key press, even on a disabled row or when there is
  // nothing to step to.
  EwSignal(OnResetTimeout, this);
  return this;
}

void SubMenuItemValueSelect::ToggleOption(bool increase) {
  // Below two choices there is nowhere to step to, and an index of -1 must
  // never reach the option.
  if (ChoiceCount < 2) return;
  // With 4 choices last is 3: increase goes 1 to 2 and 3 to 0, decrease goes 2 to 1 and 0 to 3. An
  // index outside the range lands on the first choice when increasing and on the last when
  // decreasing, so the result is a valid index either way.
  int32_t last = ChoiceCount - 1;
  if (increase)
    ChoiceIndex = ChoiceIndex >= 0 && ChoiceIndex < last ? ChoiceIndex + 1 : 0;
  else
    ChoiceIndex = ChoiceIndex > 0 && ChoiceIndex <= last ? ChoiceIndex - 1 : last;
  OptionDatabase::OptionDataClass* option = RowOption(OptionType);
  // Without a record the row moves alone: nothing is written or reported.
  if (!option) return;
  // The order matters: Id2Value works from the new Id, the write uses the Value it leaves, and the
  // text is read from the updated record. OnValueChanged comes last, so its receiver finds the
  // option written and the row already showing the new choice.
  option->Id = ChoiceIndex;
  option->Id2Value(this);
  Value = option->Value;
  WriteRowOption(option);
  OnSetValueString(RowChoiceText(option));
  MarkRowOption(OptionType);
  EwSignal(OnValueChanged, this);
}

// SubMenuItemAdjust

SubMenuItemAdjust::SubMenuItemAdjust(XObject* link, XHandle argument) : SubMenuItem(link, argument) {
  ValueString = EwNewStringAnsi("Value");
  MakeValueLook(*this, ValueText);
}

void SubMenuItemAdjust::OnSetValueString(XString value) {
  ValueString = value;
  ValueText.OnSetString(value);
}

void SubMenuItemAdjust::OnSetValue(int32_t value) {
  // Clamps against the range as it stands now; with 0 to 100, 120 becomes 100 and -5 becomes 0.
  // OnSetMax and OnSetMin do not clamp again, so a later change of range leaves Value as it is.
  if (value > Max)
    value = Max;
  else if (value < Min)
    value = Min;
  Value = value;
  // Replaces any text given through OnSetValueString, so a custom text must be set after the
  // value.
  OnSetValueString(EwNewStringInt(value, 0));
}

XObject* SubMenuItemAdjust::HandleEvent(Core::Event* event) {
  if (XObject* taken = ValueRowKeys(*this, PressedKey(event))) return taken;
  return SubMenuItem::HandleEvent(event);
}

void SubMenuItemAdjust::OnSetTextColor(XColor value) {
  SubMenuItem::OnSetTextColor(value);
  ValueText.OnSetColor(value);
}

void SubMenuItemAdjust::Refresh() {
  SubMenuItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect caption = CaptionText.Bounds;
  caption.Point2.X = w / 2;
  CaptionText.OnSetBounds(caption);
  // Recomputed in full from the row's size, (245, 3)-(490, 25) for a 490 x 25 row; subclasses
  // place their arrows or slider relative to this box.
  ValueText.OnSetBounds(MakeRect(caption.Point2.X, caption.Point1.Y, w, h));
  MatchCaption(ValueText, CaptionText);
}

// AdjustItemArrow

AdjustItemArrow::AdjustItemArrow(XObject* link, XHandle argument) : SubMenuItemAdjust(link, argument) {
  MakeArrow(LeftArrow, Bitmaps::OptionButtonLeftArrow, MakeRect(300, 10, 313, 20));
  RightArrow.OnSetAlignH(2);
  RightArrow.OnSetAlignV(0);
  MakeArrow(RightArrow, Bitmaps::OptionButtonRightArrow, MakeRect(430, 0, 478, 48));
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
}

void AdjustItemArrow::RefreshArrow() {
  bool focused = OnFocusPath;
  // On a focused row with a range of 0 to 100, 0 shows the right arrow, 100 the left one and 50
  // both. Changing Max or Min does not come through here; the next value or focus change does.
  bool atMax = Value == Max;
  bool atMin = !atMax && Value == Min;
  LeftArrow.OnSetVisible(focused && !atMin);
  RightArrow.OnSetVisible(focused && !atMax);
}

void AdjustItemArrow::HandleFocus(bool focused) {
  SubMenuItemAdjust::HandleFocus(focused);
  RefreshArrow();
}

void AdjustItemArrow::OnSetValue(int32_t value) {
  SubMenuItemAdjust::OnSetValue(value);
  // Runs after the base has clamped, so the arrows are judged by the number really stored.
  RefreshArrow();
}

void AdjustItemArrow::Refresh() {
  SubMenuItemAdjust::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  XRect value = ValueText.Bounds;
  // Needs the value box from the base Refresh: each arrow keeps 7 pixels from its edge of the box
  // and is centred in the row's height.
  PlaceImage(LeftArrow, value.Point1.X + 7, (h - Core::RectHeight(LeftArrow.Bounds)) / 2);
  PlaceImage(RightArrow, value.Point2.X - 7 - Core::RectWidth(RightArrow.Bounds),
             (h - Core::RectHeight(RightArrow.Bounds)) / 2);
}

// AdjustItemArrowSelect

XObject* AdjustItemArrowSelect::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  // Left and Right are caught before the base class sees them, because there they would fire
  // OnActivate instead of stepping.
  if (!key || (key->KeyCode != Core::Left && key->KeyCode != Core::Right))
    return AdjustItemArrow::HandleEvent(event);
  if (!IsDisabled) {
    // OnSetValue clamps the step and updates number and arrows: from 98 with Step 5 and Max 100,
    // Right gives 100. Unlike the choice rows, this one stops at its limits and does not wrap.
    OnSetValue(key->KeyCode == Core::Right ? Value + Step : Value - Step);
    // Without a record the row keeps its new number alone.
    if (OptionDatabase::OptionDataClass* option = RowOption(OptionType)) {
      // Takes the clamped Value, not the raw sum, so the record cannot be sent past the row's
      // range.
      option->Id = Value;
      option->Id2Value(this);
      WriteRowOption(option);
      EwSignal(OnValueChanged, this);
    }
  }
  EwSignal(OnResetTimeout, this);
  return this;
}

// AdjustItemSlider

AdjustItemSlider::AdjustItemSlider(XObject* link, XHandle argument) : SubMenuItemAdjust(link, argument) {
  Slider.OnSetBounds(MakeRect(293, 3, 479, 23));
  Slider.OnSetBgImageBitmap(Art::Bitmap(Bitmaps::SliderBgFrame));
  Slider.OnSetIndicatorImageBitmap(Art::Bitmap(Bitmaps::SliderIndicator));
  Add(&Slider, 0);
  OnSetValueString(EwNewStringAnsi("0"));
}

void AdjustItemSlider::OnSetMax(int32_t value) {
  SubMenuItemAdjust::OnSetMax(value);
  // Row and slider hold separate copies of range, value and step, so these setters update both;
  // setting a field directly would let the bar and the number drift apart.
  Slider.OnSetMax(value);
}

void AdjustItemSlider::OnSetMin(int32_t value) {
  SubMenuItemAdjust::OnSetMin(value);
  Slider.OnSetMin(value);
}

void AdjustItemSlider::OnSetValue(int32_t value) {
  SubMenuItemAdjust::OnSetValue(value);
  Slider.OnSetValue(value);
}

void AdjustItemSlider::OnSetStep(int32_t value) {
  SubMenuItemAdjust::OnSetStep(value);
  Slider.OnSetStep(value);
}

void AdjustItemSlider::OnSetSliderMiddlePoint(bool value) {
  SliderMiddlePoint = value;
  // The flag takes effect in Refresh, which picks the bitmaps, so a new layout pass is requested;
  // the same goes for SliderVisible.
  PostRefresh();
}

void AdjustItemSlider::OnSetSliderVisible(bool value) {
  SliderVisible = value;
  PostRefresh();
}

void AdjustItemSlider::Refresh() {
  SubMenuItemAdjust::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect value = ValueText.Bounds;
  if (SliderVisible) {
    // The number gets a column of 43 pixels and the slider the rest. In a 490 x 25 row the number
    // spans 245 to 288, and a slider 20 high gets x from 293 to 479 and y from (25 - 20) / 2 + 1 =
    // 3 to 23, the same rectangle the constructor gives it.
    value.Point2.X = value.Point1.X + 43;
    ValueText.OnSetBounds(value);
    ValueText.OnSetAlignH(2);
    int32_t height = Core::RectHeight(Slider.Bounds);
    int32_t y = (h - height) / 2 + 1;
    Slider.OnSetBounds(MakeRect(value.Point2.X + 5, y, w - 11, y + height));
    Slider.OnSetVisible(true);
  } else {
    Slider.OnSetVisible(false);
    // Without the slider the number takes the whole right half; the alignment is set in both
    // branches because SliderVisible can change at run time.
    value.Point2.X = w;
    ValueText.OnSetBounds(value);
    ValueText.OnSetAlignH(1);
  }
  // Bitmaps are chosen anew on each pass: the background depends on both IsDisabled and
  // SliderMiddlePoint, the indicator on IsDisabled alone.
  if (IsDisabled) {
    Slider.OnSetBgImageBitmap(
        Art::Bitmap(SliderMiddlePoint ? Bitmaps::GraySliderBgFrame : Bitmaps::GraySliderBgFrameNoY));
    Slider.OnSetIndicatorImageBitmap(Art::Bitmap(Bitmaps::GraySliderIndicator));
  } else {
    Slider.OnSetBgImageBitmap(Art::Bitmap(SliderMiddlePoint ? Bitmaps::SliderBgFrame : Bitmaps::SliderBgFrameNoY));
    Slider.OnSetIndicatorImageBitmap(Art::Bitmap(Bitmaps::SliderIndicator));
  }
}

// AdjustItemSliderSelect

AdjustItemSliderSelect::AdjustItemSliderSelect(XObject* link, XHandle argument) : AdjustItemSlider(link, argument) {
  OnSetValueString(EwNewStringAnsi("0"));
  // The slider handles the keys while it has the focus, and this slot is how its moves get back to
  // the row and the option.
  Slider.OnSetOnValueChanged(Ew::MakeSlot<&AdjustItemSliderSelect::DoValueChanged>(this));
}

XObject* AdjustItemSliderSelect::DispatchEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Stops releases before they can be dispatched to the focused slider; events other than keys
  // pass through unchanged.
  if (key && !key->IsDown) return nullptr;
  return AdjustItemSlider::DispatchEvent(event);
}

void AdjustItemSliderSelect::HandleFocus(bool focused) {
  AdjustItemSlider::HandleFocus(focused);
  // On a disabled row the slider gets no focus, so Left and Right end in the row's own handler,
  // which takes them without effect. IsDisabled is read at the moment the focus arrives.
  if (focused) OnSetFocus(IsDisabled ? nullptr : &Slider);
}

void AdjustItemSliderSelect::DoValueChanged(XObject*) {
  OnSetValueString(EwNewStringInt(Slider.Value, 0));
  // Without a record the number moves alone: nothing is written or reported.
  OptionDatabase::OptionDataClass* option = RowOption(OptionType);
  if (option) {
    // The slider's position serves as the record's Id; Id2Value must run before the write, which
    // sends the Value.
    option->Id = Slider.Value;
    option->Id2Value(this);
    WriteRowOption(option);
    MarkRowOption(OptionType);
  }
  // The time-out restarts even without a record, since the user did move the slider;
  // OnValueChanged follows only when an option record was there to update.
  EwSignal(OnResetTimeout, this);
  if (option) EwSignal(OnValueChanged, this);
}

}  // namespace MenuSystem
