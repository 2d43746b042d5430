/*
 * Builds an on-screen bar that edits one colour through three number fields, each bound to its own
 * slider option. Opening the bar passes a hue option id down: the bar picks the title and swatch
 * from it and hands the id and its two successors to the fields, which read range, step and value
 * from their options. Up and Down are handled inside a field, which clamps the new value and
 * writes it straight to the option, while Left, Right and OK are handled by the bar. Both paths
 * end in the bar's ResetTimeout, so handled keys of either kind count as activity.
 */
#include "units/NonMenuSystem/BaseColorAdjustment.h"

#include <algorithm>
#include <cstdio>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/Device.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::BaseColorAdjustItem, SkinBin::Button)
EW_DEFINE_CLASS(NonMenuSystem::BaseColorAdjustmentBar, NonMenuSystem::BorderWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {


struct Swatch {
  int32_t hueId;
  XColor color;
};
// Keyed by the hue option id alone; saturation and brightness ids have no entry here.
constexpr Swatch kBaseColorAdjustmentSwatches[] = {
    {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE, {255, 0, 0, 255}},
    {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_GREEN_HUE, {0, 255, 0, 255}},
    {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_BLUE_HUE, {0, 0, 255, 255}},
    {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_YELLOW_HUE, {255, 255, 0, 255}},
    {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_MAGENTA_HUE, {255, 0, 255, 255}},
    {SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_CYAN_HUE, {0, 255, 255, 255}},
};

// The option's slider courier after reading it; null for other options.
::OptionDatabase::SliderCourier* ReadSlider(::OptionDatabase::OptionDataClass* option) {
  if (!option) return nullptr;
  // Data is looked at only after Initialize and GetData have run, so callers get the courier as it
  // stands after a fresh read.
  option->Initialize();
  option->GetData();
  return Ew::Cast<::OptionDatabase::SliderCourier>(option->Data.get());
}

void SetUpHeading(Views::Text& heading, XRect bounds, XString text) {
  heading.OnSetBounds(bounds);
  heading.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  heading.OnSetAlignH(1);
  heading.OnSetAlignV(1);
  heading.OnSetAutoSize(true);
  heading.OnSetColor(SkinBin::Art::HeadingTextColor);
  heading.OnSetString(text);
}

// How far the focused value's up arrow is raised above the item's top.
constexpr int32_t kUpArrowRaise = 6;

}  // namespace

// BaseColorAdjustItem

BaseColorAdjustItem::BaseColorAdjustItem(XObject* link, XHandle argument) : SkinBin::Button(link, argument) {
  // The arrow positions set here are provisional: Refresh centres both arrows from the item's real
  // size.
  UpArrow.OnSetBounds(MakeRect(40, 0, 50, 25));
  UpArrow.OnSetAutoSize(true);
  UpArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BaseColorAdjustUpArrow));
  UpArrow.OnSetVisible(false);
  DownArrow.OnSetBounds(MakeRect(57, 28, 63, 32));
  DownArrow.OnSetAutoSize(true);
  DownArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::BaseColorAdjustDownArrow));
  DownArrow.OnSetVisible(false);
  Add(&UpArrow, 0);
  Add(&DownArrow, 0);
  OnSetBounds(MakeRect(0, 0, 100, 37));
  OnSetActivateKey(0);
  // Placeholder caption, replaced by the first OnSetValue.
  OnSetText(EwNewStringAnsi("+1"));
}

void BaseColorAdjustItem::OnSetOptionType(int32_t id) {
  // The id is kept even when no slider is found; range, step and value then stay as they were.
  OptionType = id;
  ::OptionDatabase::SliderCourier* slider = ReadSlider(SkinBin::OptionOf(id));
  if (!slider) return;
  // The range must be copied before OnSetValue, which clamps against Max and Min.
  Max = slider->Max;
  Min = slider->Min;
  Step = slider->Step;
  OnSetValue(slider->Value);
}

void BaseColorAdjustItem::OnSetValue(int32_t value) {
  // Max first, so that a range given upside down still ends inside Min.
  Value = std::max(std::min(value, Max), Min);
  // The longest 32-bit value, "-2147483648", takes 11 characters plus the terminator, so 16 bytes
  // are enough.
  char text[16];
  std::snprintf(text, sizeof text, Value > 0 ? "+%d" : "%d", Value);
  OnSetText(EwNewStringAnsi(text));
}

void BaseColorAdjustItem::ChangeValue() {
  ::OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionType);
  // Without a bound reference the write is skipped, yet the option is still marked as changed
  // below.
  if (option && option->RefValue.Object) EwOnSetInt32(option->RefValue, Value);
  Device()->MarkOptionChange(OptionType);
}

XObject* BaseColorAdjustItem::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Up || key->KeyCode == Core::Down)) {
    // Stepping past an end stops on it: with Max 100 and Step 5, Up from 98 asks for 103 and gets
    // 100.
    OnSetValue(key->KeyCode == Core::Up ? Value + Step : Value - Step);
    // Written and marked even when the clamp kept the value.
    ChangeValue();
    EwSignal(OnResetTimeout, this);
    return this;
  }
  // This names KeyRoutingCtrl directly, so any key handling of SkinBin::Button is bypassed.
  return Primitives::KeyRoutingCtrl::HandleEvent(event);
}

void BaseColorAdjustItem::HandleFocus(bool focused) {
  SkinBin::Button::HandleFocus(focused);
  UpArrow.OnSetVisible(focused);
  DownArrow.OnSetVisible(focused);
}

void BaseColorAdjustItem::Refresh() {
  // The base runs first so that the bounds set below have the last word.
  SkinBin::Button::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Keeps each part's left and right edges but fixes it to y 6 to 31. In an item 37 high that
  // leaves 6 pixels above and 6 below for the arrows.
  auto band = [](auto& view) { view.OnSetBounds(MakeRect(view.Bounds.Point1.X, 6, view.Bounds.Point2.X, 31)); };
  band(BackgroundRect);
  band(BackgroundImage);
  band(BackgroundFrame);
  band(CaptionText);
  // Sizes come from the current bounds because auto-sizing may have changed them. A 6 by 4 down
  // arrow in a 100 by 37 item lands at x 47, y 33, touching the bottom edge.
  XPoint up = Core::RectSize(UpArrow.Bounds), down = Core::RectSize(DownArrow.Bounds);
  // The up arrow's bitmap carries a clear band above the arrow: raised by
  // it, the arrow sits on the value box's edge instead of on the value.
  UpArrow.OnSetBounds(Core::RectAt(UpArrow.Bounds, XPoint{(w - up.X) / 2, -kUpArrowRaise}));
  DownArrow.OnSetBounds(Core::RectAt(DownArrow.Bounds, XPoint{(w - down.X) / 2, h - down.Y}));
}

// BaseColorAdjustmentBar

BaseColorAdjustmentBar::BaseColorAdjustmentBar(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  TitleText.OnSetBounds(MakeRect(60, 44, 120, 66));
  TitleText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  TitleText.OnSetAlignH(0);
  TitleText.OnSetAlignV(1);
  TitleText.OnSetAutoSize(true);
  TitleText.OnSetColor(SkinBin::Art::StandardTextColor);
  TitleText.OnSetString(EwNewStringAnsi("Red"));
  ColorSwatch.OnSetBounds(MakeRect(20, 38, 50, 68));
  ColorSwatch.OnSetColor(XColor{255, 0, 0, 255});
  SwatchBorder.OnSetBounds(MakeRect(20, 38, 50, 68));
  SwatchBorder.OnSetWidth(1);
  SwatchBorder.OnSetColor(SkinBin::Art::StandardTextColor);
  // Each heading is centred over its field: the hue field spans 200 to 300, and its heading 236 to
  // 263 has its middle at about 250.
  SetUpHeading(HueHeading, MakeRect(236, 13, 263, 35), Strings::Text(Strings::SID_HUE));
  SetUpHeading(SaturationHeading, MakeRect(324, 13, 397, 35), Strings::Text(Strings::SID_SATURATION));
  SetUpHeading(BrightnessHeading, MakeRect(433, 13, 506, 35), Strings::Text(Strings::SID_BRIGHTNESS));
  HueItem.OnSetBounds(MakeRect(200, 35, 300, 72));
  SaturationItem.OnSetBounds(MakeRect(310, 35, 410, 72));
  BrightnessItem.OnSetBounds(MakeRect(420, 35, 520, 72));
  Add(&TitleText, 0);
  Add(&ColorSwatch, 0);
  Add(&SwatchBorder, 0);
  Add(&HueHeading, 0);
  Add(&SaturationHeading, 0);
  Add(&BrightnessHeading, 0);
  for (BaseColorAdjustItem* item : {&HueItem, &SaturationItem, &BrightnessItem}) {
    // Up and Down are consumed by the field and never reach the bar's own key switch, so the field
    // needs this slot to restart the timeout.
    item->OnSetOnResetTimeout(Ew::MakeSlot<&BaseColorAdjustmentBar::ResetTimeout>(this));
    Add(item, 0);
  }
  OnSetFocus(&HueItem);
  OnSetBounds(MakeRect(0, 0, 540, 80));
  WidgetOrigin = XPoint{5, 455};
  WinID = WinIDs::WIN_ID_BaseColorAdjustmentBar;
  Refresh();
}

void BaseColorAdjustmentBar::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  // With no parameter, or one holding another type, the bar keeps the red title and swatch from
  // the constructor and its fields stay unbound.
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr)
    OnSetOptionType(open->Value);
  if (OwnerSubSystem) {
    XString help = EwConcatString(EwConcatString(Strings::Text(Strings::SID_SELECT), EwNewStringAnsi(",")),
                                  Strings::Text(Strings::SID_ADJUST));
    OwnerSubSystem->UpdateHelp(HelpLR | HelpUD | HelpSmallMode, help);
  }
}

void BaseColorAdjustmentBar::OnSetOptionType(int32_t hueId) {
  OptionType = hueId;
  ::OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(hueId);
  // ReadSlider serves here as a test and also loads the option before its Name is used; otherwise
  // the old title remains.
  if (ReadSlider(option)) TitleText.OnSetString(option->Name);
  // An id missing from the table leaves the swatch colour unchanged.
  for (const Swatch& swatch : kBaseColorAdjustmentSwatches)
    if (swatch.hueId == hueId) ColorSwatch.OnSetColor(swatch.color);
  HueItem.OnSetOptionType(hueId);
  // Relies on the option ids being consecutive in the order hue, saturation, brightness;
  // renumbering them would bind these fields to the wrong options.
  SaturationItem.OnSetOptionType(hueId + 1);
  BrightnessItem.OnSetOptionType(hueId + 2);
}

XObject* BaseColorAdjustmentBar::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WidgetClass::HandleEvent(event);
  BaseColorAdjustItem* items[] = {&HueItem, &SaturationItem, &BrightnessItem};
  // If none of the three fields has focus, the hue field counts as the current one.
  int32_t at = 0;
  for (int32_t i = 0; i < 3; ++i)
    if (Focus.get() == items[i]) at = i;
  switch (key->KeyCode) {
    case Core::Left:
      // Adding 2 steps back by one without a negative remainder: from 0 it gives 2, wrapping from
      // hue to brightness.
      OnSetFocus(items[(at + 2) % 3]);
      break;
    case Core::Right:
      OnSetFocus(items[(at + 1) % 3]);
      break;
    // OK changes nothing but is still consumed, and it restarts the timeout.
    case Core::Ok:
      break;
    default:
      return WidgetClass::HandleEvent(event);
  }
  EwSignal(Ew::MakeSlot<&BaseColorAdjustmentBar::ResetTimeout>(this), this);
  return this;
}

}  // namespace NonMenuSystem
