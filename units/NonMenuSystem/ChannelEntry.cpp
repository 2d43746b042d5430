/*
 * Shows a small box in which a channel number is typed or surfed to, and tunes to it. Typed digits
 * go through the number editor, and OK or the time-out leads to TuneChannel, which tunes a known
 * channel or searches for an unknown one. The channel keys take another path: the first press
 * tunes at once, and after a delay further presses just change the number shown until the user
 * pauses. One timer serves the surfing steps, with SurfPending and InSurfMode telling which step
 * is due. NumberTyped and NeedClearNumber decide whether a digit continues a number or starts a
 * new one.
 */
#include "units/NonMenuSystem/ChannelEntry.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/Events/ScanEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/Device.h"
#include "units/SkinControls/SourceIcons.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::ChannelNumberEdit, ::Button::TextEdit)
EW_DEFINE_CLASS(NonMenuSystem::ChannelEntry, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

// Half of the six digits, three, is the limit for the part before the dash and for the part after
// it.
constexpr int32_t kMaxDigits = 6;
constexpr int32_t kHalf = kMaxDigits / 2;
constexpr XColor kSourceColor{195, 217, 238, 255};
constexpr int32_t kAntenna = 0, kCable = 1;
// Physical channels a single search accepts, per medium.
constexpr int32_t kCableFirst = 1, kCableLast = 135, kAntennaFirst = 2, kAntennaLast = 69;
// The middleware's placeholder minor number of a channel without one.
constexpr int32_t kNoMinor = -2;

// Can be null; callers test it before use.
OptionDatabase::OptionDataClass* GuideChannelOption() {
  return SkinBin::OptionOf(SkinBin::OPTION_TYPE_GUIDE_CHANNEL);
}

XString Separator() { return EwNewStringAnsi("-"); }

// Drops leading zeros.
XString StripZeros(XString text) {
  // "007" becomes "7" and "000" becomes empty, so callers have to supply a zero of their own.
  int32_t n = EwGetStringLength(text), i = 0;
  while (i < n && text[i] == '0') ++i;
  return EwStringRight(text, n - i);
}

// Relies on the codes of the digit keys being consecutive, as does the conversion to a character
// in ChannelEntry::HandleEvent.
bool IsDigit(uint16_t code) { return code >= Core::Key0 && code <= Core::Key9; }

}  // namespace

// True while the entry box is open and its number has not been tuned. A box that merely stays on
// screen after tuning does not count, nor does a null or different manager.
bool IsChannelEntryTyping(XObject* widgetManager) {
  auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(widgetManager);
  auto* entry = widgets ? Ew::Cast<ChannelEntry>(widgets->FindForm(WinIDs::WIN_ID_ChannelEntry)) : nullptr;
  return entry && !entry->ChannelTuned;
}

// ChannelNumberEdit

ChannelNumberEdit::ChannelNumberEdit(XObject* link, XHandle argument) : ::Button::TextEdit(link, argument) {
  MaxLength = kMaxDigits;
  SupportDot = true;
  // The separator is a dash, and HandleNumber looks for this same string to split major from
  // minor.
  DotString = Separator();
  CursorString = nullptr;
  EnableEraseKey = false;
  EditModeEnabled = true;
  auto* font = SkinBin::Art::Font(Fonts::BannerChannelNumber);
  // Font and colour are the same in each button state, so the number does not change its look when
  // TuneChannelAndExit takes the focus away.
  for (auto set : {&::Button::ButtonClass::OnSetDisabled_TextFont, &::Button::ButtonClass::OnSetNonfocused_TextFont,
                   &::Button::ButtonClass::OnSetDefault_TextFont, &::Button::ButtonClass::OnSetFocused_TextFont})
    (this->*set)(font);
  for (auto set : {&::Button::ButtonClass::OnSetDisabled_TextColor, &::Button::ButtonClass::OnSetNonfocused_TextColor,
                   &::Button::ButtonClass::OnSetDefault_TextColor, &::Button::ButtonClass::OnSetFocused_TextColor})
    (this->*set)(SkinBin::Art::WhiteColor);
  OnSetTextAlignH(0);
  OnSetTextGap(4);
  OnSetBounds(MakeRect(0, 0, 210, 50));
}

XObject* ChannelNumberEdit::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    if (key->KeyCode == Core::Ok && OnActivate.Object) {
      // The order matters: OnTextChanged marks the number as typed and ends surfing before the
      // activation tunes. OK on a surfed number is therefore treated like a typed one.
      EwSignal(TextChanged, this);
      EwSignal(OnActivate, this);
      return this;
    }
    // This digit starts a new number after a tune or a surf step. The lock gets the first chance
    // at it; if it declines, the old text is cleared and the base class below enters the digit.
    if (IsDigit(key->KeyCode) && NeedClearNumber) {
      auto* entry = Ew::Cast<ChannelEntry>(ParentGroup.get());
      if (entry && entry->TakeDigitForLock(key)) return this;
      OnSetTextString(nullptr);
      // A leading 0 shows, but the next digit still starts afresh.
      if (key->KeyCode != Core::Key0) NeedClearNumber = false;
      EwSignal(TextChanged, this);
    }
  }
  return ::Button::TextEdit::HandleEvent(event);
}

// Normalises the text after an edit. Each part keeps its last three digits without leading zeros:
// "1234" becomes "234", "05" becomes "5" and "5-0123" becomes "5-123".
XString ChannelNumberEdit::HandleNumber(XString text) {
  int32_t n = EwGetStringLength(text);
  int32_t at = EwStringFind(text, DotString, 0);
  if (at >= 0) {
    XString minor = EwStringRight(text, n - at - 1);
    // "5-" is left as it is, since the minor part is still to be typed.
    if (EwGetStringLength(minor) == 0) return text;
    if (EwGetStringLength(minor) > kHalf) minor = EwStringRight(minor, kHalf);
    minor = StripZeros(minor);
    // A minor of zeros alone is kept as a single 0: "5-00" becomes "5-0".
    if (EwGetStringLength(minor) == 0) minor = EwNewStringAnsi("0");
    return EwConcatString(EwStringLeft(text, at + 1), minor);
  }
  XString major = n > kHalf ? EwStringRight(text, kHalf) : text;
  major = StripZeros(major);
  // For "1000" the last three digits are all zeros, so the text goes back to its first three,
  // "100". A short text such as "00" becomes "0".
  if (EwGetStringLength(major) > 0) return major;
  // A digit that would leave only zeros is ignored.
  return n > kHalf ? EwStringLeft(text, kHalf) : EwNewStringAnsi("0");
}

// ChannelEntry

ChannelEntry::ChannelEntry(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_ChannelEntry;
  // Until a number has been typed and tuned, running out of time tunes whatever the box shows.
  OnTimeOut = Ew::MakeSlot<&ChannelEntry::TuneChannelAndExit>(this);
  WidgetOrigin = XPoint{40, 40};
  Background.OnSetVisible(false);
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::MiniGuideBackground));
  SourceIcon.OnSetAutoSize(true);
  SourceText.OnSetFont(SkinBin::Art::Font(Fonts::BannerBasicInfo));
  SourceText.OnSetColor(kSourceColor);
  SourceText.OnSetAlignH(0);
  SourceText.OnSetAlignV(1);
  ChannelNumber.OnSetOnActivate(Ew::MakeSlot<&ChannelEntry::TuneChannelAndExit>(this));
  ChannelNumber.OnSetTextChanged(Ew::MakeSlot<&ChannelEntry::OnTextChanged>(this));
  SurfTimer.OnSetBegin(SurfDelay);
  // A period of 0 makes the timer fire once for each start.
  SurfTimer.OnSetPeriod(0);
  Add(&SourceIcon, 0);
  Add(&SourceText, 0);
  Add(&ChannelNumber, 0);
  OnSetFocus(&ChannelNumber);
  OnSetBounds(MakeRect(0, 0, 219, 97));
  Refresh();
}

void ChannelEntry::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  int32_t source = device->GetCurrentSource(0);
  int32_t type = device->GetSourceType(source);
  UpdateSourceImage(type);
  XString name = device->GetSourceLabel(source);
  // The input's label is preferred, with its plain name as the fallback when the label is empty.
  if (EwGetStringLength(name) == 0) name = device->GetSourceName(source);
  if (Constants::IsTunerSourceType(type)) {
    XString medium = Strings::Text(device->OnGetAntCableIn() == kCable ? Strings::SID_CABLE : Strings::SID_ANT);
    name = EwConcatString(EwConcatString(name, EwNewStringAnsi(" - ")), medium);
  }
  SourceText.OnSetString(name);
  if (OptionDatabase::OptionDataClass* option = GuideChannelOption()) {
    // SurfIndex starts at the current channel's position in the guide list, so the first channel
    // key steps from there.
    option->Initialize(this);
    SurfCount = option->Num;
    if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id(this);
    SurfIndex = option->Id;
  }
  // The layout measures the icon and the text, so it is done again now that both are set.
  Refresh();
}

void ChannelEntry::UpdateSourceImage(int32_t sourceType) {
  SourceIcon.OnSetBitmap(SkinBin::SourceIcon(sourceType));
  // Without a bitmap the icon shrinks to nothing at 6,6, and Refresh then starts the text at 6 + 4
  // = 10.
  if (!SourceIcon.Bitmap) SourceIcon.OnSetBounds(MakeRect(6, 6, 6, 6));
}

void ChannelEntry::Refresh() {
  WidgetClass::Refresh();
  XPoint icon = Core::RectSize(SourceIcon.Bounds);
  SourceIcon.OnSetBounds(MakeRect(6, 6, 6 + icon.X, 6 + icon.Y));
  int32_t textLeft = SourceIcon.Bounds.Point2.X + 4;
  XPoint text = Core::RectSize(SourceText.Bounds);
  // Auto-size changes the text's bounds, so the size is read again afterwards. The text is then
  // centred on the icon: with an icon 23 high and a text 17 high its top is 6 + 3 = 9.
  SourceText.OnSetAutoSize(true);
  text = Core::RectSize(SourceText.Bounds);
  int32_t top = 6 + (icon.Y - text.Y) / 2;
  SourceText.OnSetBounds(MakeRect(textLeft, top, textLeft + text.X, top + text.Y));
  int32_t numberTop = SourceIcon.Bounds.Point2.Y;
  ChannelNumber.OnSetBounds(MakeRect(12, numberTop, 12 + 210, numberTop + 50));
}

XObject* ChannelEntry::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key) {
    if (!Ew::Cast<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS>(event)) return WidgetClass::HandleEvent(event);
    SkinBin::Wrapper* device = Device();
    // Scan progress is used up here; while the channel map is still empty, the device is asked to
    // show its no-channel notice.
    if (device->IsChannelRingEmpty(0, false)) device->DisplayNoChannel();
    return this;
  }
  if (!key->IsDown) return WidgetClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (IsDigit(code) && TakeDigitForLock(key)) return this;
  if (IsDigit(code)) {
    // A digit handled here replaces the whole text. Clearing NeedClearNumber then lets the next
    // digit be appended by the editor instead of starting over.
    ChannelNumber.OnSetTextString(EwNewStringChar(static_cast<XChar>('0' + (code - Core::Key0)), 1));
    NumberTyped = true;
    ChannelTuned = false;
    OnSetFocus(&ChannelNumber);
    // After a tuned number the time-out just closes the box, so a new number has to set it back to
    // tuning.
    OnTimeOut = Ew::MakeSlot<&ChannelEntry::TuneChannelAndExit>(this);
    ChannelNumber.NeedClearNumber = false;
  } else if (code == Core::ChannelUp || code == Core::ChannelDown) {
    if (!ChannelTuned) ChannelChange(code == Core::ChannelUp);
  } else if (code == Core::Dot) {
    ChannelNumber.OnSetTextString(Separator());
  } else {
    // Keys passed on here do not restart the time-out in this method.
    return WidgetClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

bool ChannelEntry::TakeDigitForLock(Core::KeyEvent* key) {
  // Just the first digit of a number is offered to the lock. Once typing is under way the call is
  // skipped, so later digits stay with the number.
  bool startsNumber = ChannelNumber.NeedClearNumber || !NumberTyped;
  return startsNumber && OwnerSubSystem && OwnerSubSystem->TakeDigitForLock(key);
}

void ChannelEntry::RestartSurfTimer(XSlot action) {
  SurfTimer.OnSetOnTrigger(action);
  // Switching the timer off and on again makes it count the full delay from now. It has one action
  // at a time, so a new step replaces the one that was waiting.
  SurfTimer.OnSetEnabled(false);
  SurfTimer.OnSetEnabled(true);
}

// A press does one of three things. The first tunes at once and starts the delay, presses during
// that delay are dropped, and in surf mode a press changes the number shown and postpones the
// tuning.
void ChannelEntry::ChannelChange(bool up) {
  SkinBin::Wrapper* device = Device();
  // An empty map: the device interface reports it when the change is asked.
  if (device->IsChannelRingEmpty(0, false)) Close();
  ChannelTuned = false;
  bool followTuned = false;
  if (!SurfPending && !InSurfMode) {
    SkinBin::CurrentChannelInfo* details = device->GetCurrentChannelDetailInfo();
    followTuned = details && details->Flags[0] == 0;
    device->ChannelChange(up, true, true);
    SurfPending = true;
    RestartSurfTimer(Ew::MakeSlot<&ChannelEntry::EnterSurfMode>(this));
    ChannelNumber.NeedClearNumber = true;
  } else if (!InSurfMode) {
    // A burst's first 1500 ms: the first press has tuned already.
    return;
  } else {
    // Each press in surf mode restarts the delay, so tuning happens after the last press of a run.
    RestartSurfTimer(Ew::MakeSlot<&ChannelEntry::SurfTuneChannel>(this));
  }
  if (SurfCount > 0) {
    // Wraps at both ends: with 40 channels, up from 39 gives 0 and down from 0 gives 39.
    if (up) SurfIndex = SurfIndex + 1 >= SurfCount ? 0 : SurfIndex + 1;
    else SurfIndex = SurfIndex - 1 < 0 ? SurfCount - 1 : SurfIndex - 1;
  }
  OptionDatabase::OptionDataClass* option = GuideChannelOption();
  if (!option) return;
  // Here the channel just tuned decides the position: it is read back from the option and replaces
  // the step made above.
  if (followTuned) {
    if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
    option->Val2Id(this);
    SurfIndex = option->Id;
  } else {
    option->Id = SurfIndex;
  }
  option->GetData(this);
  auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get());
  if (!courier) return;
  // An entry whose text equals this placeholder number is shown as an empty box.
  XString none = SkinBin::Wrapper::GetChannelNumberStr(false, kNoMinor, 0);
  ChannelNumber.OnSetTextString(EwCompString(courier->Text, none) == 0 ? nullptr : static_cast<XString>(courier->Text));
}

// Runs when the delay after the first press ends. If no other channel key follows within one more
// delay, the box closes.
void ChannelEntry::EnterSurfMode(XObject*) {
  InSurfMode = true;
  SurfPending = false;
  RestartSurfTimer(Ew::MakeSlot<&ChannelEntry::ExitSurfModeAndExit>(this));
}

void ChannelEntry::SurfTuneChannel(XObject*) {
  // Tuning comes before leaving surf mode, because TuneChannel tests InSurfMode.
  TuneChannel();
  ExitSurfMode(this);
}

void ChannelEntry::ExitSurfMode(XObject*) {
  InSurfMode = false;
  SurfPending = false;
  SurfTimer.OnSetEnabled(false);
}

void ChannelEntry::ExitSurfModeAndExit(XObject*) {
  ExitSurfMode(this);
  Close();
}

// Typing ends surfing and stops its timer, which could otherwise tune or close the box in the
// middle of a number.
void ChannelEntry::OnTextChanged(XObject*) {
  ResetTimeout(this);
  ChannelTuned = false;
  NumberTyped = true;
  ExitSurfMode(this);
}

void ChannelEntry::TuneChannelAndExit(XObject*) {
  // Read first, because TuneChannel resets NumberTyped.
  bool typed = NumberTyped;
  // Without focus on the editor, the next digit is handled by ChannelEntry::HandleEvent, which
  // starts a new number and gives the focus back.
  OnSetFocus(nullptr);
  TuneChannel();
  if (!typed) {
    Close();
    return;
  }
  // The tuned number stays on screen for one more time-out.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  ResetTimeout(this);
}

void ChannelEntry::TuneChannel() {
  SkinBin::Wrapper* device = Device();
  ChannelNumber.NeedClearNumber = true;
  ResetTimeout(this);
  Structures::VirtualChannel* typed = device->GetVirtualChannelByString(ChannelNumber.TextString, Separator());
  int32_t major = typed->Major, minor = typed->Minor;
  // On antenna, a typed major without a minor can stand for its first subchannel. Typing 7
  // searches from 7 and -1; if 7-1 is found, minor becomes 1. A result with another major is not
  // accepted. When nothing is found, mode 2 closes the box and mode 1 goes on with minor 0.
  if (NumberTyped && !InSurfMode && minor == 0 && device->OnGetAntCableIn() == kAntenna) {
    int32_t mode = device->OnGetChannelTuningMode();
    if (mode == 1 || mode == 2) {
      Structures::VirtualChannel* next = device->GetNextChannelWithProp(0, major, -1, true, false);
      bool found = next && next->Major == major && next->Minor != -1;
      if (found) {
        minor = next->Minor;
      } else if (mode == 2) {
        Close();
        return;
      }
    }
  }
  // Reset after the subchannel search above, which depends on it.
  NumberTyped = false;
  auto tune = [&](int32_t tuneMinor) {
    auto* channel = Ew::New<Structures::VirtualChannel>();
    channel->Major = major;
    channel->Minor = tuneMinor;
    // The channel already on screen is not tuned again.
    if (device->IsSameChannelWithCurrent(channel)) return;
    if (device->SetChannel(major, tuneMinor, true, true) == 0) ChannelTuned = true;
  };
  if (Structures::ChannelData* info = device->GetChannelInfo(major, minor)) {
    // A channel the middleware marks to skip is not tuned by number.
    if (info->Info3 != 0) return;
    tune(minor);
    return;
  }
  // A number with a minor that is not in the map is not searched for. With an empty map a channel
  // change is requested instead.
  if (minor != 0) {
    if (device->IsChannelRingEmpty(0, false)) device->ChannelChange(true, true, true);
    return;
  }
  // A major stored without a minor is kept under the placeholder, so 5 is tuned as 5 and -2.
  if (device->IsChannelExist(major, kNoMinor)) {
    tune(kNoMinor);
    return;
  }
  // Nothing in the map matches, so the number is taken as a physical channel and searched for.
  FindChannel(major);
}

void ChannelEntry::FindChannel(int32_t physicalChannel) {
  SkinBin::Wrapper* device = Device();
  int32_t medium = device->GetMedium();
  // Numbers outside the medium's range end here without a search: 70 is refused on antenna but
  // accepted on cable.
  if (medium == kCable && (physicalChannel < kCableFirst || physicalChannel > kCableLast)) return;
  if (medium == kAntenna && (physicalChannel < kAntennaFirst || physicalChannel > kAntennaLast)) return;
  bool analog = false, digital = true;
  // On a digital tuner source the search is digital alone; on other sources the two settings
  // choose what is looked for.
  if (device->GetSourceType(device->GetCurrentSource(0)) != Constants::SOURCE_TYPE_DIGITAL_TUNER) {
    analog = device->OnGetAddAnalog() != 0;
    digital = device->OnGetAddDigital() != 0;
  }
  // A result of 0 means the search has started, and the number then counts as tuned, so
  // IsChannelEntryTyping returns false.
  if (device->StartSingleChannelScan(physicalChannel, analog, digital, true, false, false) == 0) ChannelTuned = true;
  else device->AbortSingleChannelScan();
}

}  // namespace NonMenuSystem
