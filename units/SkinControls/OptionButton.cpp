/*
 * Shows one option's current choice between two arrows and lets two keys step through the choices.
 * OnSetOptionType binds the row to an option and reads its choice count and current index;
 * ToggleOption moves the index and writes the new value back through the option's RefValue. Both
 * end in ShowChoiceText, which turns the choice into text. Refresh derives the place, font and
 * colour of that text from the hidden caption, and the two concrete classes differ only in size
 * and pictures.
 */
#include "units/SkinControls/OptionButton.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

EW_DEFINE_ABSTRACT_CLASS(SkinBin::OptionButtonClass, ::Button::IconButton)
EW_DEFINE_CLASS(SkinBin::OptionButton, SkinBin::OptionButtonClass)
EW_DEFINE_CLASS(SkinBin::STBOptionButton, SkinBin::OptionButtonClass)

namespace SkinBin {

using Core::MakeRect;

OptionButtonClass::OptionButtonClass(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  // Built once: the help stays in the language the row was made in.
  HelpString =
      EwConcatString(EwConcatStringChar(Strings::Text(Strings::SID_ENTER), ','), Strings::Text(Strings::SID_BACK));
  // A placeholder shown until OnSetOptionType supplies the text of a real choice.
  ValueString = EwNewStringAnsi("Value");
  IconImage.OnSetBitmap(nullptr);
  LeftArrow.OnSetVisible(false);
  LeftArrow.OnSetBounds(MakeRect(0, 10, 13, 20));
  LeftArrow.OnSetAutoSize(true);
  RightArrow.OnSetVisible(false);
  RightArrow.OnSetAlignH(2);
  RightArrow.OnSetAlignV(1);
  RightArrow.OnSetBounds(MakeRect(470, 10, 483, 20));
  RightArrow.OnSetAutoSize(true);
  ValueText.OnSetBounds(MakeRect(160, 0, 260, 20));
  ValueText.OnSetFont(Art::Font(Fonts::MediumFont));
  ValueText.OnSetString(ValueString);
  ValueText.OnSetAlignH(1);
  ValueText.OnSetAlignV(1);
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
  Add(&ValueText, 0);

  OnSetText(EwNewStringAnsi("SubMenuItem"));
  // The caption is hidden but still in use: Refresh copies its bounds, font and colour to
  // ValueText.
  CaptionText.OnSetVisible(false);
  Resources::Font* medium = Art::Font(Fonts::MediumFont);
  OnSetDisabled_TextColor(Art::DisableTextColor);
  OnSetDefault_TextColor(Art::DefaultTextColor);
  OnSetNonfocused_TextColor(Art::StandardTextColor);
  OnSetFocused_TextColor(Art::HighlightTextColor);
  for (auto set : {&ButtonClass::OnSetDisabled_TextFont, &ButtonClass::OnSetNonfocused_TextFont,
                   &ButtonClass::OnSetDefault_TextFont, &ButtonClass::OnSetFocused_TextFont})
    (this->*set)(medium);
}

::OptionDatabase::OptionDataClass* OptionButtonClass::BoundOption() {
  // Looks the option up again on each call and keeps no pointer; callers must handle null for an
  // id that has no option.
  return SkinBin::OptionOf(OptionType);
}

// Data is read only after GetData has run for the current choice. If it isn't an OptionCourier,
// both texts stay as they are. Toggling passes false because the option's name does not change
// with the choice.
void OptionButtonClass::ShowChoiceText(::OptionDatabase::OptionDataClass* option, bool withCaption) {
  option->GetData(this);
  auto* courier = Ew::Cast<::OptionDatabase::OptionCourier>(option->Data.get());
  if (!courier) return;
  if (withCaption) OnSetText(option->Name);
  OnSetValueString(courier->Text);
}

// Binds the row to an option. An id without an option is stored, and the row keeps what it showed.
void OptionButtonClass::OnSetOptionType(int32_t id) {
  OptionType = id;
  ::OptionDatabase::OptionDataClass* option = BoundOption();
  if (!option) return;
  option->Initialize(this);
  ChoiceCount = option->Num;
  // The order matters: the live setting is read into Value, Val2Id derives Id from it, and only
  // then is Id the index of the current choice. Without a RefValue, CurrentChoice keeps its
  // earlier value.
  if (option->RefValue.Object) {
    option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id(this);
    CurrentChoice = option->Id;
  }
  ShowChoiceText(option, true);
}

void OptionButtonClass::OnSetValueString(XString value) {
  ValueString = value;
  ValueText.OnSetString(value);
}

void OptionButtonClass::ToggleOption(bool increase) {
  // Without choices (an unknown option) the index has nowhere to go but 0.
  int32_t last = ChoiceCount > 0 ? ChoiceCount - 1 : 0;
  // Wraps at both ends: with 4 choices `last` is 3, so increasing from 3 gives 0 and decreasing
  // from 0 gives 3.
  if (increase)
    CurrentChoice = CurrentChoice >= last ? 0 : CurrentChoice + 1;
  else
    CurrentChoice = CurrentChoice <= 0 ? last : CurrentChoice - 1;
  if (::OptionDatabase::OptionDataClass* option = BoundOption()) {
    // The reverse of OnSetOptionType: Id must be set before Id2Value derives Value from it, and
    // Value must be ready before it is written to the setting.
    option->Id = CurrentChoice;
    option->Id2Value(this);
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
    ShowChoiceText(option, false);
  }
  // Sent after the setting is written, so receivers find the new value. It is also sent when no
  // option is bound.
  EwSignal(OnValueChanged, this);
}

XObject* OptionButtonClass::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return ::Button::IconButton::HandleEvent(event);
  // A key code of 0 means that no key is assigned, so it is never matched.
  if (ToggleDecreaseKey != 0 && key->KeyCode == ToggleDecreaseKey)
    ToggleOption(false);
  else if (ToggleIncreaseKey != 0 && key->KeyCode == ToggleIncreaseKey)
    ToggleOption(true);
  else
    return ::Button::IconButton::HandleEvent(event);
  // Reached only after a toggle; keys passed to the base class return before this.
  EwSignal(OnResetTimeout, this);
  return this;
}

void OptionButtonClass::HandleFocus(bool focused) {
  ::Button::IconButton::HandleFocus(focused);
  // Arrows appear only on the focused row, the one whose choice the keys can change.
  LeftArrow.OnSetVisible(focused);
  RightArrow.OnSetVisible(focused);
}

// The icon is drawn as the row's background; the separate IconImage was emptied in the
// constructor.
void OptionButtonClass::OnSetIcon(Resources::Bitmap* value) {
  Icon = value;
  OnSetBackgroundBitmap(value);
}

void OptionButtonClass::Refresh() {
  ::Button::IconButton::Refresh();
  // Read after the base class has refreshed, so that the value follows the caption's current
  // layout and state.
  XRect caption = CaptionText.Bounds;
  ValueText.OnSetBounds(caption);
  int32_t h = Core::RectHeight(Bounds);
  XPoint left = Core::RectSize(LeftArrow.Bounds);
  XPoint right = Core::RectSize(RightArrow.Bounds);
  // Arrows sit 7 pixels inside the caption's edges and are centred in the row's height. For a
  // caption ending at 490 and an arrow 13 wide, the right one starts at 490 - 7 - 13 = 470.
  int32_t leftX = caption.Point1.X + 7, leftY = (h - left.Y) / 2;
  int32_t rightX = caption.Point2.X - 7 - right.X, rightY = (h - right.Y) / 2;
  LeftArrow.OnSetBounds(MakeRect(leftX, leftY, leftX + left.X, leftY + left.Y));
  RightArrow.OnSetBounds(MakeRect(rightX, rightY, rightX + right.X, rightY + right.Y));
  // Font and colour are set only when they differ, so a refresh without a change of state leaves
  // them alone.
  if (ValueText.Font.get() != CaptionText.Font.get()) ValueText.OnSetFont(CaptionText.Font);
  if (!(ValueText.Color == CaptionText.Color)) ValueText.OnSetColor(CaptionText.Color);
}

OptionButton::OptionButton(XObject* link, XHandle argument) : OptionButtonClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 490, 25));
  LeftArrow.OnSetBitmap(Art::Bitmap(Bitmaps::OptionButtonLeftArrow));
  RightArrow.OnSetBitmap(Art::Bitmap(Bitmaps::OptionButtonRightArrow));
  OnSetNonfocused_Icon(Art::Bitmap(Bitmaps::SelectButtonNonFocused));
  OnSetFocused_Icon(Art::Bitmap(Bitmaps::SelectButtonFocused));
}

STBOptionButton::STBOptionButton(XObject* link, XHandle argument) : OptionButtonClass(link, argument) {
  // This row is only 150 pixels wide, so the base constructor's right arrow at x = 470 lies
  // outside it; Refresh places the arrow from the caption's edge instead.
  OnSetBounds(MakeRect(0, 0, 150, 27));
  LeftArrow.OnSetBitmap(Art::Bitmap(Bitmaps::ToggleButtonLeftArrow));
  RightArrow.OnSetBitmap(Art::Bitmap(Bitmaps::ToggleButtonRightArrow));
  OnSetNonfocused_Icon(Art::Bitmap(Bitmaps::NetworkButtonNonfocus));
  OnSetFocused_Icon(Art::Bitmap(Bitmaps::NetworkButtonFocus));
}

}  // namespace SkinBin
