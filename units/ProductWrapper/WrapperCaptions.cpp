// Caption choices over the render state and the caption services, and the
// audio-track key with the name it shows.
#include "platform/xpm_caption.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/Constants/SourceTypes.h"

namespace SkinBin {

namespace {

// Turns the caption keys' choice numbers into a render state plus a caption service, and steps
// through the sound choices of a tuner channel. A key setter picks the service first and then
// turns rendering on; the matching getter works back from state and service to the same number.
// The service setters do nothing under the OSD lock and make their change between BackupCCState
// and RecoverCCState. The audio-track key checks source type and channel first, then works on
// either the digital tracks or the three analogue modes.
constexpr int32_t RenderOn = 1, RenderOnWhenMute = 2;
constexpr int32_t BasicService = 0, AdvancedService = 1;
// Digital choices 1 to 4 are basic services and 5 upwards advanced ones, so index 0 is choice 1 or
// choice 5.
constexpr int32_t FirstAdvancedChoice = 5;
constexpr int32_t Mono = 0, Stereo = 1, SecondAudio = 2, AnalogModes = 3;

void CaptionTrace(const char* text, int32_t value) { EwTrace("%s%i", EwNewStringAnsi(text), value); }

}  // namespace

void Wrapper::SetCaptionService(ClosedCaptionService* service) {
  if (GetOSDLock() || !service) return;
  // Changing the service must not switch captions on or off by itself.
  BackupCCState();
  XPM_SetCaptionService(XPM_WINDOW(Window), service->ServiceType, service->ServiceIndex + 1);
  RecoverCCState();
}

// The middleware numbers services from 1 and the code here from 0: number 4 comes back as 3. A
// failed read gives index 2.
int32_t Wrapper::GetBasicCaptionService() {
  int number = 0;
  return XPM_GetPreferredBasicCaptionService(&number) == 0 ? number - 1 : 2;
}

void Wrapper::SetBasicCaptionService(int32_t index) {
  if (GetOSDLock()) return;
  CaptionTrace("Set basic cc num ", index);
  BackupCCState();
  XPM_SetPreferredBasicCaptionService(index + 1);
  RecoverCCState();
}

int32_t Wrapper::GetAdvanceCaptionService() {
  int number = 0;
  return XPM_GetPreferredAdvancedCaptionService(&number) == 0 ? number - 1 : 0;
}

void Wrapper::SetAdvanceCaptionService(int32_t index) {
  if (GetOSDLock()) return;
  CaptionTrace("Set advanced cc num ", index);
  BackupCCState();
  XPM_SetPreferredAdvancedCaptionService(index + 1);
  RecoverCCState();
}

int32_t Wrapper::OnGetCCKey() {
  // Every state other than RenderOnWhenMute reports the preferred service's number.
  CCKey = GetCCState() == RenderOnWhenMute ? 0 : GetBasicCaptionService() + 1;
  return CCKey;
}

void Wrapper::OnSetCCKey(int32_t choice) {
  CCKey = choice;
  if (choice == 0) {
    SetCCState(RenderOnWhenMute);
  } else if (choice > 0) {
    SetBasicCaptionService(choice - 1);
    // The state is written only when it differs, once the service is chosen. A negative choice
    // never gets here and is merely stored.
    if (GetCCState() != RenderOn) SetCCState(RenderOn);
  }
}

int32_t Wrapper::OnGetCCKeyDigital() {
  if (GetCCState() == RenderOnWhenMute) {
    CCKeyDigital = 0;
    return CCKeyDigital;
  }
  ClosedCaptionService* service = GetCaptionService();
  // A service of neither type leaves the last CCKeyDigital in place.
  if (service->ServiceType == BasicService) CCKeyDigital = service->ServiceIndex + 1;
  else if (service->ServiceType == AdvancedService) CCKeyDigital = service->ServiceIndex + FirstAdvancedChoice;
  return CCKeyDigital;
}

void Wrapper::OnSetCCKeyDigital(int32_t choice) {
  CCKeyDigital = choice;
  if (choice < 0) return;
  if (choice == 0) {
    SetCCState(RenderOnWhenMute);
    return;
  }
  auto* service = Ew::New<ClosedCaptionService>();
  bool advanced = choice >= FirstAdvancedChoice;
  service->ServiceType = advanced ? AdvancedService : BasicService;
  // Choice 7 becomes advanced index 2, which SetCaptionService passes on as number 3; choice 4
  // becomes basic index 3.
  service->ServiceIndex = advanced ? choice - FirstAdvancedChoice : choice - 1;
  SetCaptionService(service);
  if (GetCCState() != RenderOn) SetCCState(RenderOn);
}

int32_t Wrapper::OnGetMTSKey() { return GetAudioDecodeMode(); }

void Wrapper::OnSetMTSKey(int32_t mode) {
  MTSKey = mode;
  SetAudioDecodeMode(mode);
}

int32_t Wrapper::OnGetMTSKeyDigital() { return GetCurrentAudioIndex(); }

void Wrapper::OnSetMTSKeyDigital(int32_t index) {
  MTSKeyDigital = index;
  SetAudioService(index);
}

XString Wrapper::GetCurrentAudioService() {
  XString name = LanguageFromXPM(GetAudioServiceLang(GetCurrentAudioIndex()));
  // A track whose language gives no name is shown with the general audio text.
  return name ? name : Strings::Text(Strings::SID_AUDIO);
}

void Wrapper::AutoAudioSwitch() {
  if (GetOSDLock()) return;
  int32_t type = GetSourceType(GetCurrentSource(0));
  if (type != Constants::SOURCE_TYPE_TUNER && type != Constants::SOURCE_TYPE_DIGITAL_TUNER) return;
  Structures::VirtualChannel* channel = GetCurrentChannel();
  // Without a current channel the code below treats the tuner as analogue.
  if (channel && IsDigitalChannel(channel->Major, channel->Minor)) {
    int32_t count = HasAlternateAudio();
    // With fewer than two tracks there is nothing to step to, and the test also keeps a count of 0
    // out of the modulo. With three tracks, index 2 wraps to 0.
    if (count >= 2) SetAudioService((GetCurrentAudioIndex() + 1) % count);
    return;
  }
  // Steps mono, stereo, second audio and back to mono.
  SetPreferAudioDecodeMode((GetPreferAudioDecodeMode() + 1) % AnalogModes);
}

// Takes the same branches as AutoAudioSwitch, so the name belongs to the setting that the key
// changes. The result is null under the OSD lock.
XString Wrapper::GetAutoAudioName() {
  if (GetOSDLock()) return nullptr;
  int32_t type = GetSourceType(GetCurrentSource(0));
  if (type != Constants::SOURCE_TYPE_TUNER && type != Constants::SOURCE_TYPE_DIGITAL_TUNER) return Strings::Text(Strings::SID_NOT_AVAILABLE);
  Structures::VirtualChannel* channel = GetCurrentChannel();
  if (channel && IsDigitalChannel(channel->Major, channel->Minor)) return GetCurrentAudioService();
  switch (GetPreferAudioDecodeMode()) {
    case Mono: return Strings::Text(Strings::SID_AUDIO_MONO);
    case Stereo: return Strings::Text(Strings::SID_AUDIO_STEREO);
    case SecondAudio: return Strings::Text(Strings::SID_AUDIO_SAP);
    default: return Strings::Text(Strings::SID_NOT_AVAILABLE);
  }
}

}  // namespace SkinBin
