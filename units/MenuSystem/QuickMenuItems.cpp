/*
 * Turns key presses on the quick menu's rows into signals and option changes, and lays each row
 * out. A press meets the row's own keys first and then the base row's ActivateKey check; a handler
 * returns the item when it takes the press and null when it does not. The two selecting rows write
 * a new value through the option's record and fire OnValueChanged last, so receivers can rely on
 * the written setting. Button state decides the caption's colour and font, and the value text
 * copies them afterwards. Each derived Refresh runs the base layout first and then narrows it.
 */
#include "units/MenuSystem/QuickMenuItems.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MenuSystem/MenuItemKeys.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/SliderValueText.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(QuickMenu::QuickMenuItem, Button::IconButton)
EW_DEFINE_CLASS(QuickMenu::QuickOptionItem, QuickMenu::QuickMenuItem)
EW_DEFINE_CLASS(QuickMenu::QuickOptionItemSelect, QuickMenu::QuickOptionItem)
EW_DEFINE_CLASS(QuickMenu::QuickSliderItem, QuickMenu::QuickMenuItem)
EW_DEFINE_CLASS(QuickMenu::QuickSliderItemSelect, QuickMenu::QuickSliderItem)

namespace QuickMenu {

using Core::MakeRect;
using MenuSystem::PressedKey;
namespace Art = SkinBin::Art;

namespace {

constexpr XColor kCaptionColor{0xC8, 0xC8, 0xC8, 0xFF};
constexpr XColor kFocusedCaptionColor{0xF9, 0xBC, 0x28, 0xFF};
constexpr XColor kDisabledCaptionColor{0x78, 0x78, 0x78, 0xFF};
constexpr XColor kClear{0, 0, 0, 0};
// The caption of the option and slider items ends here; their value follows.
constexpr int32_t kCaptionEnd = 170;

bool SameColor(XColor a, XColor b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha; }

void MoveImage(Views::Image& image, int32_t x, int32_t y) {
  image.OnSetBounds(Core::RectAt(image.Bounds, XPoint{x, y}));
}

// The value text draws in the caption's current font and colour.
void FollowCaption(Views::Text& value, const Views::Text& caption) {
  // The setters run only on a difference, so calling this from both Refresh and RefreshCtrlState
  // makes no setter calls when nothing has changed.
  if (value.Font.get() != caption.Font.get()) value.OnSetFont(caption.Font);
  if (!SameColor(value.Color, caption.Color)) value.OnSetColor(caption.Color);
}

// Left and Right fire OnActivate on an enabled item and are taken either way;
// OK is taken and does nothing.
XObject* ValueItemKeys(QuickMenuItem& item, Core::KeyEvent* key) {
  // Callers pass PressedKey's result on unchecked, so null has to come out as not taken.
  if (!key) return nullptr;
  if (key->KeyCode == Core::Left || key->KeyCode == Core::Right) {
    if (!item.IsDisabled) EwSignal(item.OnActivate, &item);
    return &item;
  }
  return key->KeyCode == Core::Ok ? &item : nullptr;
}

}  // namespace

// QuickMenuItem

QuickMenuItem::QuickMenuItem(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MakeRect(0, 0, Width, Height));
  // No icon: the items are text rows whose focus shows as a frame.
  OnSetIcon(nullptr);
  // Provisional bounds: Refresh spreads this image over the whole row, which is also why it has to
  // lie beneath the caption.
  IconImage.OnSetBounds(MakeRect(11, 0, 90, 30));
  IconImage.OnSetAutoSize(false);
  RestackBack(&IconImage);
  OnSetText(EwNewStringAnsi("Text"));
  for (auto set : {&ButtonClass::OnSetDisabled_BackgroundColor, &ButtonClass::OnSetDefault_BackgroundColor,
                   &ButtonClass::OnSetNonfocused_BackgroundColor, &ButtonClass::OnSetFocused_BackgroundColor})
    (this->*set)(kClear);
  OnSetNonfocused_TextColor(kCaptionColor);
  OnSetDefault_TextColor(kCaptionColor);
  OnSetFocused_TextColor(kFocusedCaptionColor);
  OnSetDisabled_TextColor(kDisabledCaptionColor);
  Resources::Font* list = Art::Font(Fonts::EPGListFont0);
  OnSetNonfocused_TextFont(list);
  OnSetDefault_TextFont(list);
  OnSetFocused_TextFont(list);
  // A disabled row changes its font as well as its colour, so FollowCaption has to copy both to
  // the value text.
  OnSetDisabled_TextFont(Art::Font(Fonts::MediumFont));
  OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::EPG_ChanButtonFocus));
  OnSetTextAlignH(0);
  CaptionText.OnSetBounds(MakeRect(0, 0, 180, 30));
  CaptionText.OnSetAutoSize(false);
}

XObject* QuickMenuItem::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  // An ActivateKey of 0 means no key at all, so even an event with key code 0 is not taken.
  if (!key || key->KeyCode != ActivateKey || ActivateKey == 0) return nullptr;
  // With no receiver connected, or on a disabled row, the press counts as not taken. ValueItemKeys
  // differs: it keeps Left and Right even when the row is disabled.
  if (!OnActivate.Object || IsDisabled) return nullptr;
  EwSignal(OnActivate, this);
  return this;
}

void QuickMenuItem::Refresh() {
  ::Button::IconButton::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  IconImage.OnSetBounds(MakeRect(0, 0, w, h));
  // MakeRect takes two corners, not a size: a 336 x 26 row gives a caption from (15, 3) to (336,
  // 26), so 321 wide and 23 high.
  CaptionText.OnSetBounds(MakeRect(15, 3, w, h));
}

void QuickMenuItem::RefreshCtrlState(int32_t state) {
  ::Button::IconButton::RefreshCtrlState(state);
  // A disabled row can still hold the focus, and grey must then win over the focus colour. The
  // base call comes first so that this colour is the last one set.
  if (state == ::Button::Focused && IsDisabled) OnSetTextColor(kDisabledCaptionColor);
}

// QuickOptionItem

QuickOptionItem::QuickOptionItem(XObject* link, XHandle argument) : QuickMenuItem(link, argument) {
  // 0 switches off the base row's key check, so OK cannot fire OnActivate; only Left and Right do,
  // in ValueItemKeys.
  OnSetActivateKey(0);
  ValueString = EwNewStringAnsi("Value");
  ValueText.OnSetBounds(MakeRect(180, 0, 355, 25));
  ValueText.OnSetAlignH(1);
  ValueText.OnSetAlignV(1);
  ValueText.OnSetEllipsis(true);
  ValueText.OnSetString(ValueString);
  Add(&ValueText, 0);
  struct Arrow {
    Views::Image* image;
    const XVariant<XResourceData>* bitmap;
    XRect bounds;
  } arrows[] = {{&LeftArrow, &Bitmaps::ToggleButtonLeftArrow, MakeRect(300, 10, 313, 20)},
                {&RightArrow, &Bitmaps::ToggleButtonRightArrow, MakeRect(318, 9, 326, 17)}};
  for (const Arrow& arrow : arrows) {
    arrow.image->OnSetBitmap(Art::Bitmap(*arrow.bitmap));
    arrow.image->OnSetBounds(arrow.bounds);
    arrow.image->OnSetAutoSize(true);
    // The arrows start hidden; HandleFocus and RefreshCtrlState show them while an enabled row has
    // the focus.
    arrow.image->OnSetVisible(false);
    Add(arrow.image, 0);
  }
}

void QuickOptionItem::OnSetValueString(XString value) {
  // Changes the shown text only. Value and ChoiceIndex keep their numbers, so a caller that
  // changes the choice sets those itself.
  ValueString = value;
  ValueText.OnSetString(value);
}

XObject* QuickOptionItem::HandleEvent(Core::Event* event) {
  if (XObject* taken = ValueItemKeys(*this, PressedKey(event))) return taken;
  return QuickMenuItem::HandleEvent(event);
}

void QuickOptionItem::HandleFocus(bool focused) {
  QuickMenuItem::HandleFocus(focused);
  bool shown = focused && !IsDisabled;
  LeftArrow.OnSetVisible(shown);
  RightArrow.OnSetVisible(shown);
}

void QuickOptionItem::Refresh() {
  // The base layout gives the caption the full row width, so it has to run before the caption is
  // cut at kCaptionEnd.
  QuickMenuItem::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect caption = CaptionText.Bounds;
  caption.Point2.X = kCaptionEnd;
  CaptionText.OnSetBounds(caption);
  ValueText.OnSetBounds(MakeRect(kCaptionEnd, 0, w, h));
  XRect value = ValueText.Bounds;
  // For a 336 x 26 row the value box runs from x = 170 to 336. The left arrow then starts at 175,
  // the right one ends at 328, and an arrow 10 high sits at y = 8.
  MoveImage(LeftArrow, value.Point1.X + 5, (h - Core::RectHeight(LeftArrow.Bounds)) / 2);
  MoveImage(RightArrow, value.Point2.X - 8 - Core::RectWidth(RightArrow.Bounds),
            (h - Core::RectHeight(RightArrow.Bounds)) / 2);
  FollowCaption(ValueText, CaptionText);
}

void QuickOptionItem::RefreshCtrlState(int32_t state) {
  QuickMenuItem::RefreshCtrlState(state);
  // Only the focused state touches the arrows here; hiding them when the focus leaves is
  // HandleFocus's work.
  if (state == ::Button::Focused) {
    LeftArrow.OnSetVisible(!IsDisabled);
    RightArrow.OnSetVisible(!IsDisabled);
  }
  // Comes last because the calls above may have changed the caption's colour or font.
  FollowCaption(ValueText, CaptionText);
}

// QuickOptionItemSelect

XObject* QuickOptionItemSelect::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKey(event);
  if (!key) return QuickOptionItem::HandleEvent(event);
  // If both directions are set to the same key, decrease wins. A direction set to 0 is not
  // stepped, and its arrow key falls through to QuickOptionItem, where it fires OnActivate.
  bool decrease = ToggleDecreaseKey != 0 && key->KeyCode == ToggleDecreaseKey;
  bool increase = !decrease && ToggleIncreaseKey != 0 && key->KeyCode == ToggleIncreaseKey;
  if (!decrease && !increase) return QuickOptionItem::HandleEvent(event);
  if (!IsDisabled) ToggleOption(increase);
  // Fires for a disabled row too: the key is taken and the timeout reset although the option stays
  // as it is.
  EwSignal(OnResetTimeout, this);
  return this;
}

void QuickOptionItemSelect::ToggleOption(bool increase) {
  // An option without choices has no index to step to: -1 never reaches it.
  int32_t last = ChoiceCount - 1;
  if (last >= 0) {
    // With three choices, last is 2: increasing from 2 gives 0 and decreasing from 0 gives 2. An
    // index outside the range, say 5, restarts at 0 when increasing and at 2 when decreasing.
    if (increase)
      ChoiceIndex = ChoiceIndex >= 0 && ChoiceIndex < last ? ChoiceIndex + 1 : 0;
    else
      ChoiceIndex = ChoiceIndex > 0 && ChoiceIndex <= last ? ChoiceIndex - 1 : last;
  }
  OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(OptionType);
  if (option && last >= 0) {
    // The order matters: Id2Value works on the new Id, and Value is copied from the record after
    // that and before the write. If RowChoiceText gives no text, the old one stays on screen.
    option->Id = ChoiceIndex;
    option->Id2Value(this);
    Value = option->Value;
    MenuSystem::WriteRowOption(option);
    if (XString text = MenuSystem::RowChoiceText(option)) OnSetValueString(text);
  }
  EwSignal(OnValueChanged, this);
}

// QuickSliderItem

QuickSliderItem::QuickSliderItem(XObject* link, XHandle argument) : QuickMenuItem(link, argument) {
  OnSetActivateKey(0);
  ValueString = EwNewStringAnsi("Value");
  ValueText.OnSetBounds(MakeRect(164, 2, 194, 26));
  ValueText.OnSetAlignH(2);
  ValueText.OnSetAutoSize(true);
  ValueText.OnSetEllipsis(true);
  ValueText.OnSetString(EwNewStringAnsi("0"));
  Add(&ValueText, 0);
  Slider.OnSetBounds(MakeRect(200, 7, 322, 19));
  // The slider starts with the row's defaults, 0 to 100 in steps of 1 at value 0. Row and slider
  // each hold a copy, and the setters below keep the two in step.
  Slider.OnSetMax(Max);
  Slider.OnSetMin(Min);
  Slider.OnSetStep(Step);
  Slider.OnSetValue(Value);
  Add(&Slider, 0);
}

XObject* QuickSliderItem::HandleEvent(Core::Event* event) {
  if (XObject* taken = ValueItemKeys(*this, PressedKey(event))) return taken;
  return QuickMenuItem::HandleEvent(event);
}

void QuickSliderItem::HandleFocus(bool focused) { QuickMenuItem::HandleFocus(focused); }

void QuickSliderItem::OnSetMax(int32_t value) {
  // Changing the range does not clamp Value again, so Min and Max have to be set before
  // OnSetValue.
  Max = value;
  Slider.OnSetMax(value);
}

void QuickSliderItem::OnSetMin(int32_t value) {
  Min = value;
  Slider.OnSetMin(value);
}

void QuickSliderItem::OnSetStep(int32_t value) {
  Step = value;
  Slider.OnSetStep(value);
}

void QuickSliderItem::OnSetValue(int32_t value) {
  // With the default range, 130 becomes 100 and -5 becomes 0. The text is formed for OptionType,
  // which therefore has to be set before the value.
  Value = value > Max ? Max : value < Min ? Min : value;
  OnSetValueString(MenuSystem::SliderValueText(OptionType, Value));
  Slider.OnSetValue(Value);
}

void QuickSliderItem::OnSetValueString(XString value) {
  ValueString = value;
  ValueText.OnSetString(value);
}

void QuickSliderItem::OnSetSliderVisible(bool value) {
  SliderVisible = value;
  // The flag takes effect in Refresh, which sets the slider's visibility.
  PostRefresh();
}

void QuickSliderItem::OnSetSliderMiddlePoint(bool value) {
  SliderMiddlePoint = value;
  PostRefresh();
}

void QuickSliderItem::Refresh() {
  QuickMenuItem::Refresh();
  int32_t h = Core::RectHeight(Bounds);
  XRect caption = CaptionText.Bounds;
  caption.Point2.X = kCaptionEnd;
  CaptionText.OnSetBounds(caption);
  XRect value = ValueText.Bounds;
  // Keeps the value's left and right edges but takes the caption's top, so both texts share a
  // line: 164 to 194 across becomes (164, 3) to (194, 26) in a 26-high row.
  ValueText.OnSetBounds(MakeRect(value.Point1.X, caption.Point1.Y, value.Point2.X, h));
  FollowCaption(ValueText, CaptionText);
  Slider.OnSetVisible(SliderVisible);
}

// QuickSliderItemSelect

QuickSliderItemSelect::QuickSliderItemSelect(XObject* link, XHandle argument) : QuickSliderItem(link, argument) {
  Slider.OnSetOnValueChanged(Ew::MakeSlot<&QuickSliderItemSelect::DoValueChanged>(this));
  // The first item of a pop-up has the focus before the pop-up takes it.
  OnSetFocus(&Slider);
}

XObject* QuickSliderItemSelect::DispatchEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Releases are stopped at dispatch because the focused slider gets its events before the row's
  // HandleEvent would.
  if (key && !key->IsDown) return nullptr;
  return QuickSliderItem::DispatchEvent(event);
}

void QuickSliderItemSelect::HandleFocus(bool focused) {
  QuickSliderItem::HandleFocus(focused);
  // A disabled row withholds the focus from its slider, so Left and Right reach ValueItemKeys,
  // which takes them without effect.
  if (focused) OnSetFocus(IsDisabled ? nullptr : &Slider);
}

void QuickSliderItemSelect::DoValueChanged(XObject*) {
  // The slider already holds the new number, so Value and the text are set directly; OnSetValue
  // would write the number back into the slider.
  Value = Slider.Value;
  OnSetValueString(MenuSystem::SliderValueText(OptionType, Slider.Value));
  if (OptionDatabase::OptionDataClass* option = MenuSystem::RowOption(OptionType)) {
    option->Id = Slider.Value;
    option->Id2Value(this);
    MenuSystem::WriteRowOption(option);
  }
  // Marks the option even when it has no record, as the two signals after it fire in that case
  // too.
  MenuSystem::MarkRowOption(OptionType);
  EwSignal(OnResetTimeout, this);
  EwSignal(OnValueChanged, this);
}

}  // namespace QuickMenu
