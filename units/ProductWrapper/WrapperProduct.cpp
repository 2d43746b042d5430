// Product helpers of the device interface: the on-timer volume and timer
// defaults, the aging mode, options applied without a screen, audio-service
// and power-on queries, channel logos, favourite source rings and the
// picture-in-picture settings.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "storage/SimpleFileReader.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Wrapper/Trace.h"

namespace SkinBin {

namespace {

constexpr int32_t SourceAcquired = 16;
constexpr int32_t ChannelAcquired = 0;
constexpr int32_t OnTimer = 0;
constexpr int32_t LowSignal = 20;

// Logo index n holds this resource.
const XVariant<XResourceData>* const LogoResources[Wrapper::ChannelLogoCount] = {
    &Bitmaps::ChannelLogoBig_72, &Bitmaps::ChannelLogoBig_74, &Bitmaps::ChannelLogoBig_17, &Bitmaps::ChannelLogoBig_69,
    &Bitmaps::ChannelLogoBig_02, &Bitmaps::ChannelLogoBig_37, &Bitmaps::ChannelLogoBig_68, &Bitmaps::ChannelLogoBig_44,
    &Bitmaps::ChannelLogoBig_39, &Bitmaps::ChannelLogoBig_35, &Bitmaps::ChannelLogoBig_49, &Bitmaps::ChannelLogoBig_38,
    &Bitmaps::ChannelLogoBig_36, &Bitmaps::ChannelLogoBig_64, &Bitmaps::ChannelLogoBig_55, &Bitmaps::ChannelLogoBig_18,
    &Bitmaps::ChannelLogoBig_63, &Bitmaps::ChannelLogoBig_71, &Bitmaps::ChannelLogoBig_70, &Bitmaps::ChannelLogoBig_57,
    &Bitmaps::ChannelLogoBig_04, &Bitmaps::ChannelLogoBig_75, &Bitmaps::ChannelLogoBig_51, &Bitmaps::ChannelLogoBig_50,
    &Bitmaps::ChannelLogoBig_23, &Bitmaps::ChannelLogoBig_22, &Bitmaps::ChannelLogoBig_58, &Bitmaps::ChannelLogoBig_27,
    &Bitmaps::ChannelLogoBig_13, &Bitmaps::ChannelLogoBig_47, &Bitmaps::ChannelLogoBig_61, &Bitmaps::ChannelLogoBig_24,
    &Bitmaps::ChannelLogoBig_07, &Bitmaps::ChannelLogoBig_20, &Bitmaps::ChannelLogoBig_48, &Bitmaps::ChannelLogoBig_62,
    &Bitmaps::ChannelLogoBig_19, &Bitmaps::ChannelLogoBig_59, &Bitmaps::ChannelLogoBig_01, &Bitmaps::ChannelLogoBig_34,
    &Bitmaps::ChannelLogoBig_52, &Bitmaps::ChannelLogoBig_33, &Bitmaps::ChannelLogoBig_25, &Bitmaps::ChannelLogoBig_73,
    &Bitmaps::ChannelLogoBig_60, &Bitmaps::ChannelLogoBig_56, &Bitmaps::ChannelLogoBig_53, &Bitmaps::ChannelLogoBig_76,
    &Bitmaps::ChannelLogoBig_65, &Bitmaps::ChannelLogoBig_54, &Bitmaps::ChannelLogoBig_29, &Bitmaps::ChannelLogoBig_43,
    &Bitmaps::ChannelLogoBig_66, &Bitmaps::ChannelLogoBig_11, &Bitmaps::ChannelLogoBig_06, &Bitmaps::ChannelLogoBig_30,
    &Bitmaps::ChannelLogoBig_15, &Bitmaps::ChannelLogoBig_67};

// A text field of the middleware that need not be terminated.
}  // namespace

void Wrapper::LoadChannelLogos() {
  // The table and ChannelLogos share ChannelLogoCount, so one index serves both. The order of the
  // table gives a logo index its meaning, and SetChannelLogoIndex hands such indexes to the
  // middleware: moving a resource would change the logo of channels already set.
  for (int32_t i = 0; i < ChannelLogoCount; ++i)
    ChannelLogos[i] = static_cast<Resources::Bitmap*>(EwLoadResource(LogoResources[i], &Resources::Bitmap::EwClass));
}

Resources::Bitmap* Wrapper::GetBigChannelLogo(int32_t index) const {
  // The cast lets one comparison refuse both ends: -1 becomes 4294967295, far above the count, and
  // gives null.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(ChannelLogoCount)) return nullptr;
  return ChannelLogos[index];
}

int32_t Wrapper::SetChannelLogoIndex(int32_t major, int32_t minor, int32_t index) {
  return XPM_SetChannelLogoIndex(major, minor, index);
}

int32_t Wrapper::GetChannelLogoIndex(int32_t major, int32_t minor) {
  int index = 0;
  XPM_GetChannelLogoIndex(major, minor, &index);
  return index;
}

int32_t Wrapper::OnGetCurrentPhysicalChannel() { return CurrentPhysicalChannel = GetCurrentPhysicalChannel(); }

int32_t Wrapper::OnGetOnTimerVolume() {
  // While a timer is being edited the volume is that of the edited record, otherwise that of the
  // stored on-timer; OnSetOnTimerVolume makes the same choice. Without a record the last known
  // value stands.
  Structures::TimerData* timer = TimerEditing && EditedTimer ? EditedTimer.get() : GetTimer(OnTimer);
  if (timer) OnTimerVolume = timer->Aux1;
  return OnTimerVolume;
}

void Wrapper::OnSetOnTimerVolume(int32_t volume) {
  OnTimerVolume = volume;
  // The dialog that edits the record stores it when the user confirms.
  if (TimerEditing && EditedTimer) {
    EditedTimer->Aux1 = volume;
    return;
  }
  if (Structures::TimerData* timer = GetTimer(OnTimer)) {
    timer->Aux1 = volume;
    SetTimer(timer);
  }
}

int32_t Wrapper::GetDefaultStartEarly() {
  constexpr int32_t startEarly = 0;
  std::printf("******  XPM_DEFAULT_TIMER_STARTEARLY: %d  *****\n", startEarly);
  // Flushed so that the line comes out at once even when stdout is buffered.
  std::fflush(stdout);
  return startEarly;
}

int32_t Wrapper::GetDefaultEndDelay() {
  constexpr int32_t endDelay = 0;
  std::printf("******  XPM_DEFAULT_TIMER_ENDDELAY: %d  *****\n", endDelay);
  std::fflush(stdout);
  return endDelay;
}

// The record GetTimer gives is changed in place and stored with one SetTimer call at the end, so
// fields not named here keep what they held. An id without a record changes nothing.
void Wrapper::ResetTimer(int32_t id) {
  Structures::TimerData* timer = GetTimer(id);
  if (!timer) return;
  timer->Enable = false;
  timer->DaysOfWeek = 0;
  timer->Duration = 3600;
  timer->Source = -1;
  // The pair -2 and -2 is also what GetTempCurrentChannel starts from; it stands for no channel.
  timer->Major = -2;
  timer->Minor = -2;
  // For the on-timer this is the volume, so after a reset OnGetOnTimerVolume gives 30.
  timer->Aux1 = 30;
  timer->MapId = 2;
  timer->StartEarly = GetDefaultStartEarly();
  timer->EndDelay = GetDefaultEndDelay();
  SetTimer(timer);
}

Structures::VirtualChannel* Wrapper::GetTempCurrentChannel(bool secondTuner, bool cable) {
  // Preset to no channel, so that a query which writes nothing fails the caller's test for a major
  // above 0.
  XPM_VirtualChannel channel{-2, -2};
  XPM_GetTempCurrentChannel(secondTuner ? 1 : 0, cable ? 1 : 0, &channel);
  auto* result = Ew::New<Structures::VirtualChannel>();
  result->Major = channel.major;
  result->Minor = channel.minor;
  return result;
}

// This getter can also write. A timer without a channel is given the current one of its own source
// and map, where a source other than 0 means the second tuner and a map id other than 0 means
// cable. An answer of 7-1 is packed and stored through the base setter; a major of -2 stores
// nothing.
int32_t Wrapper::OnGetTimerChannel() {
  int32_t packed = ::Wrapper::Wrapper::OnGetTimerChannel();
  if (SplitChannelNum(packed, true) > 0) return TimerChannel;
  bool secondTuner = OnGetTimerSource() != 0;
  bool cable = OnGetTimerMapId() != 0;
  Structures::VirtualChannel* channel = GetTempCurrentChannel(secondTuner, cable);
  // Without a channel to start from the timer keeps what it has.
  if (channel->Major > 0) ::Wrapper::Wrapper::OnSetTimerChannel(UniteChannelNum(channel->Major, channel->Minor));
  return TimerChannel;
}

// The mode that first comes without a signal is held until a signal is acquired. From TVAgingMode
// 0, mode 2 with status 5 sets 2; mode 3 with status 5 then leaves 2; status 16 or 0 clears it. A
// mode of 0 changes nothing, so it cannot be used to clear.
void Wrapper::ProcessAgingMode(int32_t mode, int32_t status) {
  if (mode == 0) return;
  bool acquired = status == SourceAcquired || status == ChannelAcquired;
  if (TVAgingMode != 0) {
    if (acquired) TVAgingMode = 0;
  } else if (!acquired) {
    TVAgingMode = mode;
  }
}

void Wrapper::SetRefValueFromIndex(int32_t optionId, int32_t choice) {
  if (!OptionDB) return;
  ::OptionDatabase::OptionDataClass* option = OptionDB->GetOptionData(optionId);
  if (!option) return;
  option->Initialize();
  // The choice has to be in Id before Id2Value works out Value from it. The value then goes
  // through the option's own reference, so the property's setter applies it; an option without a
  // setter is passed over.
  option->Id = choice;
  option->Id2Value();
  if (option->RefValue.Object && option->RefValue.OnSet) EwOnSetInt32(option->RefValue, option->Value);
}

CurrentAudioServiceInfo* Wrapper::GetCurrentAudioServiceInfo(int32_t window) {
  auto* info = Ew::New<CurrentAudioServiceInfo>();
  // A negative window or a failed query is answered with this fresh record and not with null.
  if (window < 0) return info;
  XPM_CurrentAudioServiceInfo answer;
  std::memset(&answer, 0, sizeof answer);
  if (XPM_GetCurrentAudioServiceInfo(window, &answer) != 0) return info;
  // The size keeps the read inside the array when the text fills it without a terminator.
  info->Name = BoundedText(answer.name, sizeof answer.name);
  info->Language = BoundedText(answer.language, sizeof answer.language);
  info->AudioFormat = answer.format;
  info->Value1 = answer.value1;
  info->Value2 = answer.value2;
  return info;
}

XString Wrapper::ReadFromFile(XString path) {
  int32_t length = EwGetStringLength(path);
  if (length <= 0) return EwNewStringAnsi("");
  std::string text(static_cast<size_t>(length) + 1, '\0');
  EwStringToAnsi(path, text.data(), length + 1, '?');
  XString content = LoadStringFromFile(text.c_str());
  // Null content becomes an empty string, as for an empty path, so callers need no test for null.
  return content ? content : EwNewStringAnsi("");
}

int32_t Wrapper::GetPowerOnTime() {
  int hours = 0;
  XPM_GetPowerOnTime(&hours);
  ::Wrapper::TraceLine::Value("*******  Power On Time is %d hours!", hours);
  return hours;
}

int32_t Wrapper::AddSourceToRing(int32_t ring, int32_t source, bool cable, Structures::VirtualChannel* channel) {
  // A null channel becomes 0-0 here and in RemoveSourceFromRing, so a source without a channel is
  // named alike in both.
  int32_t major = channel ? channel->Major : 0;
  int32_t minor = channel ? channel->Minor : 0;
  EwTrace("%s%i%s%i%s%i%s", EwNewStringAnsi("Add source "), source, EwNewStringAnsi(" "), major, EwNewStringAnsi("-"),
          minor, EwNewStringAnsi(" to fav ring"));
  return XPM_AddSourceToRing(ring, source, static_cast<int8_t>(cable ? 1 : 0), major, minor);
}

int32_t Wrapper::RemoveSourceFromRing(int32_t ring, int32_t source, bool cable, Structures::VirtualChannel* channel) {
  int32_t major = channel ? channel->Major : 0;
  int32_t minor = channel ? channel->Minor : 0;
  EwTrace("%s%i%s%i%s%i%s", EwNewStringAnsi("Remove source "), source, EwNewStringAnsi(" "), major,
          EwNewStringAnsi("-"), minor, EwNewStringAnsi(" from fav ring"));
  return XPM_RemoveSourceFromRing(ring, source, static_cast<int8_t>(cable ? 1 : 0), major, minor);
}

int32_t Wrapper::GetCurrentTunerId() {
  int id = 0;
  // A failure gives 2, which is neither 0 nor 1, the indexes the record-all properties use for the
  // two tuners.
  if (XPM_GetCurrent_TunerId(&id) != 0) return 2;
  return id;
}

// The limit itself is not low: 19 gives true, 20 gives false.
bool Wrapper::IsCHLowSignal() { return GetSignalStrength() < LowSignal; }

int32_t Wrapper::OnGetPipMode() { return PipMode = GetPIPState(); }

void Wrapper::OnSetPipMode(int32_t value) {
  PipMode = value;
  SetPIP(value);
}

int32_t Wrapper::OnGetPipSize() {
  int size = 0;
  XPM_GetPipSize(&size);
  return PipSize = size;
}

void Wrapper::OnSetPipSize(int32_t value) {
  PipSize = value;
  XPM_SetPipSize(value);
}

int32_t Wrapper::OnGetPipSource() {
  int source = 0;
  // Window 1 is the small picture; the pip source is read and set there, apart from window 0.
  XPM_GetCurrentSource(XPM_WINDOW(1), &source);
  return PipSource = source;
}

void Wrapper::OnSetPipSource(int32_t value) {
  PipSource = value;
  XPM_SetSource(XPM_WINDOW(1), value);
}

int32_t Wrapper::OnGetPipAudio() { return PipAudio = GetPipAudio() ? 1 : 0; }

void Wrapper::OnSetPipAudio(int32_t value) {
  // The field keeps the value as given. With 5 the sound is switched on and the field holds 5
  // until the next get makes it 1.
  PipAudio = value;
  SetPipAudio(value != 0);
}

}  // namespace SkinBin
