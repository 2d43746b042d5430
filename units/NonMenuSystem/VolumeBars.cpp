/*
 * Draws the short-lived bars that answer the volume and mute keys and, for the television's own
 * sound, writes the new setting through its option. Initialize calls the virtual OnSetOptionType,
 * so a bar loads its option afresh when it opens. Key presses then arrive in HandleEvent: a bar
 * works the key it was made for, passes the other sound key to the controller through
 * HandToController, and leaves the rest to VolumeMuteBar. A key the bar works itself restarts the
 * time-out, which closes the bar when it runs out. The amplifier bars change what they show and
 * write nothing through RefValue.
 */
#include "units/NonMenuSystem/VolumeBars.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::VolumeMuteBar, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::CommonVolumeBar, NonMenuSystem::VolumeMuteBar)
EW_DEFINE_CLASS(NonMenuSystem::CommonMuteBar, NonMenuSystem::VolumeMuteBar)
EW_DEFINE_CLASS(NonMenuSystem::AmplifierVolumeBar, NonMenuSystem::VolumeMuteBar)
EW_DEFINE_CLASS(NonMenuSystem::AmplifierMuteBar, NonMenuSystem::VolumeMuteBar)

namespace NonMenuSystem {

using Core::MakeRect;
using OptionDatabase::OptionDataClass;

namespace {

// Replaces the 15000 that WyrWidgetClass sets, so a bar left alone goes away much sooner.
constexpr int32_t kBarTimeOut = 2000;
constexpr int32_t kBarLayer = 0x100;

// Gives null for a key release as well as for an event that is no key, so one press counts once
// and callers can hand everything else to their base class.
Core::KeyEvent* KeyDown(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

// GetData has to run first, because it brings Data up to date for the option's present choice. The
// result is null when Data is not an OptionCourier, and callers then keep the caption they have.
XString CourierText(OptionDataClass* option) {
  option->GetData(option);
  auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get());
  return courier ? static_cast<XString>(courier->Text) : nullptr;
}

// Reads the option's current choice into index and count; the caption text
// of that choice, or null without an option.
XString LoadMuteChoice(OptionDataClass* option, int32_t& index, int32_t& count) {
  // The option must not be null; both callers test it first. The order matters: the value is
  // fetched through RefValue, Val2Id turns it into Id, and only then do index and caption belong
  // to the current setting. Without a RefValue object the Value already held is used.
  option->Initialize(option);
  count = option->Num;
  if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id(option);
  index = option->Id;
  return CourierText(option);
}

// Steps round the choices: with a count of 3 the index goes 0, 1, 2 and back to 0. A count of 0,
// before an option was loaded, gives 0 as well.
int32_t NextMuteIndex(int32_t index, int32_t count) { return index >= count - 1 ? 0 : index + 1; }

// The bounds moved to x and centred vertically in a bar of the height.
XRect CentredAt(XRect bounds, int32_t x, int32_t height) {
  // The size is kept and only the place changes. A 32 by 32 icon put at x 12 in a bar 54 high gets
  // y = (54 - 32) / 2 = 11, so it covers 12, 11 to 44, 43.
  XPoint size = Core::RectSize(bounds);
  int32_t y = (height - size.Y) / 2;
  return MakeRect(x, y, x + size.X, y + size.Y);
}

}  // namespace

// VolumeMuteBar

VolumeMuteBar::VolumeMuteBar(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 387, 54));
  // WidgetClass sets ClearAll here, which goes to the controller; Exit closes just this bar.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  OnSetTimeOutValue(kBarTimeOut);
  Layer = kBarLayer;
  WinID = WinIDs::WIN_ID_VolumeBar;
  // The frame has its bitmap but stays hidden. The two Common bars turn it on in their
  // constructors, and the amplifier bars leave it off.
  BackgroundFrame.OnSetVisible(false);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::VolumeBarBackground));
}

OptionDataClass* VolumeMuteBar::Option() const {
  return SkinBin::OptionOf(OptionType);
}

void VolumeMuteBar::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  // Passing the bar's own OptionType looks redundant, but the call is virtual: the overrides read
  // the option and set caption, value or icon from it.
  OnSetOptionType(OptionType);
}

XObject* VolumeMuteBar::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  // These keys must be caught before WidgetClass sees them, since it would answer Exit and Clear
  // with ClearAll and Return with the previous state.
  if (key && (key->KeyCode == Core::Exit || key->KeyCode == Core::Return || key->KeyCode == Core::Clear)) {
    EwSignal(Ew::MakeSlot<&WidgetClass::Exit>(this), this);
    return this;
  }
  return WidgetClass::HandleEvent(event);
}

// Without a controller the key is still consumed and merely keeps the bar open for another
// time-out. The bars ignore the result and report the key as handled either way.
XObject* VolumeMuteBar::HandToController(Core::Event* event) {
  if (NonMenuSystem* controller = OwnerSubSystem) return controller->HandleEvent(event);
  ResetTimeout(this);
  return this;
}

// CommonVolumeBar

CommonVolumeBar::CommonVolumeBar(XObject* link, XHandle argument) : VolumeMuteBar(link, argument) {
  OptionType = OptionDatabase::OPTION_TYPE_VOLUME;
  OnSetBounds(MakeRect(0, 0, 430, 54));
  WidgetOrigin = XPoint{265, 460};
  BackgroundFrame.OnSetVisible(true);
  Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::VolumeBarImage));
  Icon.OnSetBounds(MakeRect(10, 10, 42, 42));
  CaptionText.OnSetFont(SkinBin::Art::Font(Fonts::FocusedButton));
  CaptionText.OnSetColor(SkinBin::Art::FocusedTextColor);
  ValueText.OnSetFont(SkinBin::Art::Font(Fonts::LargeFont));
  ValueText.OnSetColor(SkinBin::Art::FocusedTextColor);
  ValueText.OnSetAlignH(2);
  ValueText.OnSetAlignV(1);
  ValueText.OnSetString(EwNewStringAnsi("0"));
  Slider.OnSetBounds(MakeRect(206, 21, 406, 33));
  Slider.OnSetIncreaseKey(Core::VolumeUp);
  Slider.OnSetDecreaseKey(Core::VolumeDown);
  Slider.OnSetValue(0);
  Slider.OnSetOnValueChanged(Ew::MakeSlot<&CommonVolumeBar::DoVolumeChanged>(this));
  Add(&Icon, 0);
  Add(&ValueText, 0);
  Add(&Slider, 0);
  OnSetFocus(&Slider);
  // The sizes above must be set before this call, because Refresh takes the icon's width and
  // height from its present bounds. Called from a constructor, it runs this class's version.
  Refresh();
}

void CommonVolumeBar::OnSetOptionType(int32_t id) {
  OptionType = id;
  OptionDataClass* option = Option();
  if (!option) return;
  option->Initialize(this);
  option->GetData(this);
  auto* courier = Ew::Cast<OptionDatabase::SliderCourier>(option->Data.get());
  if (!courier) return;
  OnSetCaption(option->Name);
  // The range and step go in before the value, so the value is set against this option's limits
  // and not those left from before.
  Slider.OnSetMax(courier->Max);
  Slider.OnSetMin(courier->Min);
  Slider.OnSetStep(courier->Step);
  Slider.OnSetValue(courier->Value);
  ValueText.OnSetString(EwNewStringInt(courier->Value, 0));
}

XObject* CommonVolumeBar::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  // The keys the bar works itself are tested further down; releases, other events and codes below
  // VolumeUp go straight to the base, which looks for the closing keys.
  if (!key || key->KeyCode < Core::VolumeUp) return VolumeMuteBar::HandleEvent(event);
  if (key->KeyCode == Core::VolumeUp || key->KeyCode == Core::VolumeDown) {
    // The slider changes its own value and reports it through DoVolumeChanged. The time-out is
    // restarted here too, so that a press keeps the bar open even if the value does not move, as
    // at the end of the range.
    Slider.HandleEvent(key);
    ResetTimeout(this);
    return this;
  }
  if (key->KeyCode == Core::Mute) {
    HandToController(event);
    return this;
  }
  return VolumeMuteBar::HandleEvent(event);
}

void CommonVolumeBar::DoVolumeChanged(XObject*) {
  ResetTimeout(this);
  ValueText.OnSetString(EwNewStringInt(Slider.Value, 0));
  OptionDataClass* option = Option();
  // Writing through RefValue is what changes the volume. If the option has no object behind it,
  // the slider and number still move but nothing is written.
  if (option && option->RefValue.Object) EwOnSetInt32(option->RefValue, Slider.Value);
}

void CommonVolumeBar::Refresh() {
  // The base must go first: it places the caption and divider for an ordinary widget, and the
  // lines below override that.
  VolumeMuteBar::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Icon.OnSetBounds(CentredAt(Icon.Bounds, 12, h));
  // Everything runs left to right from the icon's edge. In the 430 by 54 bar a 32 wide icon ends
  // at 44, the caption takes 52 to 146, the number 148 to 196 and the slider 208 to 406. A text
  // 116 wide makes the caption 120, and the slider then starts at 234.
  int32_t x = Icon.Bounds.Point2.X + 8;
  // The caption grows with a longer name; the slider gives way.
  int32_t captionWidth =
      CaptionText.Font ? std::max(94, CaptionText.Font->GetTextWidth(CaptionText.String, 0, EwGetStringLength(CaptionText.String)) + 4) : 94;
  CaptionText.OnSetBounds(MakeRect(x, 0, x + captionWidth, h));
  x += captionWidth + 2;
  ValueText.OnSetBounds(MakeRect(x, 0, x + 48, h));
  x += 48 + 12;
  Slider.OnSetBounds(MakeRect(x, (h - 12) / 2, w - 24, (h - 12) / 2 + 12));
  Divider.OnSetBounds(MakeRect(39, 151, 348, 153));
}

// CommonMuteBar

CommonMuteBar::CommonMuteBar(XObject* link, XHandle argument) : VolumeMuteBar(link, argument) {
  OptionType = OptionDatabase::OPTION_TYPE_MUTE;
  WinID = WinIDs::WIN_ID_MuteBar;
  OnSetBounds(MakeRect(0, 0, 160, 54));
  WidgetOrigin = XPoint{400, 460};
  BackgroundFrame.OnSetVisible(true);
  // Entry 0 stays empty, since index 0 means the sound is on and has no icon.
  MuteIcons[1] = SkinBin::Art::Bitmap(Bitmaps::HalfMuteImage);
  MuteIcons[2] = SkinBin::Art::Bitmap(Bitmaps::FullMuteImage);
  CaptionText.OnSetFont(SkinBin::Art::Font(Fonts::ExtraLargeFont));
  CaptionText.OnSetColor(SkinBin::Art::FocusedTextColor);
  OnSetCaption(Strings::Text(Strings::SID_MUTE_FULL));
  Icon.OnSetBitmap(MuteIcons[2]);
  Icon.OnSetBounds(MakeRect(7, 0, 53, 43));
  Add(&Icon, 0);
  Refresh();
}

void CommonMuteBar::OnSetOptionType(int32_t id) {
  OptionType = id;
  OptionDataClass* option = Option();
  if (!option) return;
  XString text = LoadMuteChoice(option, MuteIndex, MuteCount);
  if (text) OnSetCaption(text);
  // The test keeps the index inside MuteIcons and off the empty entry 0; for another index the
  // icon stays as it was.
  if (MuteIndex > 0 && MuteIndex < 3) Icon.OnSetBitmap(MuteIcons[MuteIndex]);
}

void CommonMuteBar::ToggleMute() {
  MuteIndex = NextMuteIndex(MuteIndex, MuteCount);
  if (OptionDataClass* option = Option()) {
    option->Id = MuteIndex;
    // Id2Value turns the new Id into the Value that is written on the next line; without it the
    // previous setting would be written back. The caption is read last so that it names the new
    // choice.
    option->Id2Value(this);
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
    if (XString text = CourierText(option)) OnSetCaption(text);
  }
  Icon.OnSetBitmap(MuteIcons[2]);
  // Sound back on: nothing more to show.
  if (MuteIndex == 0) Close();
}

XObject* CommonMuteBar::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  if (!key || key->KeyCode < Core::VolumeUp) return VolumeMuteBar::HandleEvent(event);
  if (key->KeyCode == Core::VolumeUp || key->KeyCode == Core::VolumeDown) {
    HandToController(event);
    return this;
  }
  if (key->KeyCode == Core::Mute) {
    ToggleMute();
    ResetTimeout(this);
    return this;
  }
  return VolumeMuteBar::HandleEvent(event);
}

void CommonMuteBar::Refresh() {
  VolumeMuteBar::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // A 46 by 43 icon in the 160 by 54 bar lands at y 5 and ends at x 46, which leaves 56 to 160 for
  // the caption.
  Icon.OnSetBounds(CentredAt(Icon.Bounds, 0, h));
  int32_t x = Icon.Bounds.Point2.X + 10;
  CaptionText.OnSetBounds(MakeRect(x, 0, w, h));
  Divider.OnSetBounds(MakeRect(39, 101, 111, 103));
}

// AmplifierVolumeBar

AmplifierVolumeBar::AmplifierVolumeBar(XObject* link, XHandle argument) : VolumeMuteBar(link, argument) {
  OptionType = SkinBin::OPTION_TYPE_AMPLIFIER_VOLUME;
  OnSetBounds(MakeRect(0, 0, 260, 40));
  WidgetOrigin = XPoint{672, 498};
  OnSetCaption(Strings::Text(Strings::SID_AMPLIFIER_VOLUME));
  Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::VolumeBarImage));
  Icon.OnSetBounds(MakeRect(7, 0, 53, 43));
  Direction.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::AmplifierVolumePlus));
  Direction.OnSetBounds(MakeRect(180, 0, 210, 20));
  Add(&Icon, 0);
  Add(&Direction, 0);
  Refresh();
}

XObject* AmplifierVolumeBar::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  if (!key) return VolumeMuteBar::HandleEvent(event);
  if (key->KeyCode == Core::VolumeUp || key->KeyCode == Core::VolumeDown) {
    // Only the plus or minus picture follows the key. No level is kept or shown, and no option is
    // touched.
    Direction.OnSetBitmap(SkinBin::Art::Bitmap(
        key->KeyCode == Core::VolumeDown ? Bitmaps::AmplifierVolumeMinus : Bitmaps::AmplifierVolumePlus));
    ResetTimeout(this);
    return this;
  }
  // With no controller to swap the bars, the mute key takes the base class's route.
  if (key->KeyCode == Core::Mute && OwnerSubSystem) {
    HandToController(event);
    return this;
  }
  return VolumeMuteBar::HandleEvent(event);
}

void AmplifierVolumeBar::Refresh() {
  VolumeMuteBar::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // The 43 high icon is taller than the 40 high bar: (40 - 43) / 2 is cut to -1, so it overhangs
  // slightly. It ends at x 53, the 30 wide direction picture starts at 230, and the caption fills
  // 65 to 230.
  Icon.OnSetBounds(CentredAt(Icon.Bounds, 7, h));
  XPoint direction = Core::RectSize(Direction.Bounds);
  Direction.OnSetBounds(CentredAt(Direction.Bounds, w - direction.X, h));
  int32_t x = Icon.Bounds.Point2.X + 12;
  CaptionText.OnSetBounds(MakeRect(x, 0, Direction.Bounds.Point1.X, h));
  Divider.OnSetVisible(false);
}

// AmplifierMuteBar

AmplifierMuteBar::AmplifierMuteBar(XObject* link, XHandle argument) : VolumeMuteBar(link, argument) {
  OptionType = SkinBin::OPTION_TYPE_AMPLIFIER_MUTE;
  WinID = WinIDs::WIN_ID_MuteBar;
  OnSetBounds(MakeRect(0, 0, 228, 40));
  WidgetOrigin = XPoint{704, 498};
  OnSetCaption(Strings::Text(Strings::SID_AMPLIFIER_MUTE));
  Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::FullMuteImage));
  Icon.OnSetBounds(MakeRect(7, 0, 53, 43));
  Add(&Icon, 0);
  Refresh();
}

void AmplifierMuteBar::OnSetOptionType(int32_t id) {
  OptionType = id;
  if (OptionDataClass* option = Option())
    if (XString text = LoadMuteChoice(option, MuteIndex, MuteCount)) OnSetCaption(text);
}

void AmplifierMuteBar::ToggleMute() {
  MuteIndex = NextMuteIndex(MuteIndex, MuteCount);
  if (OptionDataClass* option = Option()) {
    // Id is set just to fetch the caption of the new step. Unlike CommonMuteBar, nothing goes
    // through Id2Value or RefValue.
    option->Id = MuteIndex;
    if (XString text = CourierText(option)) OnSetCaption(text);
  }
  if (MuteIndex == 1) Icon.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::FullMuteImage));
  if (MuteIndex == 0) Close();
}

XObject* AmplifierMuteBar::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  if (!key || key->KeyCode < Core::VolumeUp) return VolumeMuteBar::HandleEvent(event);
  if (key->KeyCode == Core::VolumeUp || key->KeyCode == Core::VolumeDown) {
    HandToController(event);
    return this;
  }
  if (key->KeyCode == Core::Mute) {
    ToggleMute();
    ResetTimeout(this);
    return this;
  }
  return VolumeMuteBar::HandleEvent(event);
}

void AmplifierMuteBar::Refresh() {
  VolumeMuteBar::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Icon.OnSetBounds(CentredAt(Icon.Bounds, 7, h));
  // The caption starts at 65 and runs to the right edge, as this bar has no direction picture.
  int32_t x = Icon.Bounds.Point2.X + 12;
  CaptionText.OnSetBounds(MakeRect(x, 0, w, h));
  Divider.OnSetVisible(false);
}

}  // namespace NonMenuSystem
