// Caption rendering, decode mode, preferred services, the display properties
// of digital captions, the sample caption, service descriptions and reset.
#include <cstdio>
#include <cstring>

#include "platform/xpm_caption.h"
#include "platform/xpm_sources.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Alpha 255 with red, green and blue at 0. The literal is unsigned because the value is too large
// for a positive int32_t.
constexpr int32_t OpaqueBlack = static_cast<int32_t>(0xFF000000u);

void* CaptionWindow(int32_t window) { return XPM_WINDOW(window); }

// The fallback is returned whenever the status is not 0, so a caller cannot tell a failed read
// from a setting equal to the fallback.
template <class Call>
int32_t ReadCaption(int32_t fallback, Call call) {
  int value = fallback;
  return call(&value) == 0 ? value : fallback;
}

void ReportCaptionFailure(int status, const char* text) {
  if (status != 0) std::puts(text);
}

}  // namespace

// Splits a number laid out as alpha, red, green and blue from the top byte down. 0x80FF4020 gives
// alpha 128, red 255, green 64 and blue 32, and ArgbOf puts the same number together again.
XColor Wrapper::ColorOf(int32_t argb) {
  auto bits = static_cast<uint32_t>(argb);
  return XColor{static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits),
                static_cast<uint8_t>(bits >> 24)};
}

int32_t Wrapper::ArgbOf(XColor color) {
  // Alpha and red are widened to unsigned before the shift. As a plain int, an alpha of 128 or
  // more shifted by 24 would run into the sign bit.
  return static_cast<int32_t>(static_cast<uint32_t>(color.Alpha) << 24 | static_cast<uint32_t>(color.Red) << 16 |
                              static_cast<uint32_t>(color.Green) << 8 | color.Blue);
}

// Render state: no OSD-lock test, the caption key must always work.

int32_t Wrapper::SetCCState(int32_t state) {
  TraceLine::Value("Set Closed Caption render state", state);
  return XPM_SetCaptionRenderState(CaptionWindow(Window), state);
}
int32_t Wrapper::GetCCState() {
  return ReadCaption(0, [this](int* v) { return XPM_GetCaptionRenderState(CaptionWindow(Window), v); });
}
void Wrapper::OnSetClosedCaptionState(int32_t state) {
  ClosedCaptionState = state;
  SetCCState(state);
}

// Saves the render state and switches captions off. There is a single slot, so each call needs its
// RecoverCCState before the next one: a second backup would save the 0 just set and lose the real
// state. If the state cannot be read, 0 is saved and captions stay off after the recovery.
// ClosedCaptionState is not touched.
void Wrapper::BackupCCState() {
  SavedCCState = ReadCaption(0, [this](int* v) { return XPM_GetCaptionRenderState(CaptionWindow(Window), v); });
  XPM_SetCaptionRenderState(CaptionWindow(Window), 0);
}

// Writes to the window selected now, so Window must not change between the backup and this call.
void Wrapper::RecoverCCState() { XPM_SetCaptionRenderState(CaptionWindow(Window), SavedCCState); }

int32_t Wrapper::SetCaptionDecodeMode(int32_t mode) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set Closed Captions decode mode", mode);
  return XPM_SetCaptionDecodeMode(mode);
}
// An unreadable mode counts as 1.
int32_t Wrapper::GetCaptionDecodeMode() { return ReadCaption(1, [](int* v) { return XPM_GetCaptionDecodeMode(v); }); }
int32_t Wrapper::OnGetCCPreference() { return CCPreference = GetCaptionDecodeMode(); }
void Wrapper::OnSetCCPreference(int32_t mode) {
  CCPreference = mode;
  SetCaptionDecodeMode(mode);
}

// Services: the user interface counts from 0, the middleware from 1. The
// render state is switched off around the change so no caption of the old
// service stays on screen.

int32_t Wrapper::SetPreferBasicCaptionService(int32_t service) {
  // Tested before the backup, so a refused call does not switch the captions off and on.
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set basic cc num", service);
  BackupCCState();
  // Service 0 of the user interface is sent as 1. The status is kept aside so that the render
  // state is restored after a failure too.
  int32_t status = XPM_SetPreferredBasicCaptionService(service + 1);
  RecoverCCState();
  return status;
}
int32_t Wrapper::GetPreferBasicCaptionService() {
  int service = 0;
  // This fallback is already in the user interface's count, so nothing is subtracted: 2 is also
  // what a stored service 3 would give.
  if (XPM_GetPreferredBasicCaptionService(&service) != 0) return 2;
  return service - 1;
}
int32_t Wrapper::OnGetBasicCCMode() { return BasicCCMode = GetPreferBasicCaptionService(); }
void Wrapper::OnSetBasicCCMode(int32_t service) {
  BasicCCMode = service;
  SetPreferBasicCaptionService(service);
}

int32_t Wrapper::SetPreferAdvanceCaptionService(int32_t service) {
  if (GetOSDLock()) return Refused;
  TraceLine::Value("Set advanced cc num", service);
  BackupCCState();
  int32_t status = XPM_SetPreferredAdvancedCaptionService(service + 1);
  RecoverCCState();
  return status;
}
int32_t Wrapper::GetPreferAdvanceCaptionService() {
  int service = 0;
  // Falls back to the first service, 0, where the basic getter falls back to 2.
  if (XPM_GetPreferredAdvancedCaptionService(&service) != 0) return 0;
  return service - 1;
}
int32_t Wrapper::OnGetAdvancedCCMode() { return AdvancedCCMode = GetPreferAdvanceCaptionService(); }
void Wrapper::OnSetAdvancedCCMode(int32_t service) {
  AdvancedCCMode = service;
  SetPreferAdvanceCaptionService(service);
}

// Digital caption properties.

int32_t Wrapper::SetAdvanceCaptionProperty(int32_t property, int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Pair("Set Advance Captions Propety", property, " ", value);
  return XPM_SetAdvancedCaptionProperty(property, value);
}
int32_t Wrapper::GetAdvanceCaptionProperty(int32_t property) {
  // An unreadable digital property counts as 1; for the basic captions the fallback is 0.
  return ReadCaption(1, [property](int* v) { return XPM_GetAdvancedCaptionProperty(property, v); });
}
int32_t Wrapper::SetBasicCaptionProperty(int32_t property, int32_t value) {
  if (GetOSDLock()) return Refused;
  TraceLine::Pair("Set Basic Captions Propety", property, " ", value);
  return XPM_SetBasicCaptionProperty(property, value);
}
int32_t Wrapper::GetBasicCaptionProperty(int32_t property) {
  return ReadCaption(0, [property](int* v) { return XPM_GetBasicCaptionProperty(property, v); });
}

// The digital caption setters from here on store the property and then send it under a fixed
// number, 0 for this one up to 10 for the background opacity. The numbers are the middleware's
// property keys, so they must not be renumbered when setters are moved or added.
void Wrapper::OnSetCC708_WinJustification(int32_t value) {
  CC708_WinJustification = value;
  SetAdvanceCaptionProperty(0, value);
}
void Wrapper::OnSetCC708_WinColor(XColor value) {
  CC708_WinColor = value;
  // Colours are sent as one packed number, so the alpha of the XColor goes along with it. Opacity
  // is a separate property with its own number.
  SetAdvanceCaptionProperty(1, ArgbOf(value));
}
void Wrapper::OnSetCC708_WinOpacity(int32_t value) {
  CC708_WinOpacity = value;
  SetAdvanceCaptionProperty(2, value);
}
void Wrapper::OnSetCC708_FontSize(int32_t value) {
  CC708_FontSize = value;
  SetAdvanceCaptionProperty(3, value);
}
void Wrapper::OnSetCC708_FontStyle(int32_t value) {
  CC708_FontStyle = value;
  SetAdvanceCaptionProperty(4, value);
}
void Wrapper::OnSetCC708_EdgeColor(XColor value) {
  CC708_EdgeColor = value;
  SetAdvanceCaptionProperty(5, ArgbOf(value));
}
void Wrapper::OnSetCC708_EdgeType(int32_t value) {
  CC708_EdgeType = value;
  SetAdvanceCaptionProperty(6, value);
}
void Wrapper::OnSetCC708_FontColor(XColor value) {
  CC708_FontColor = value;
  SetAdvanceCaptionProperty(7, ArgbOf(value));
}
void Wrapper::OnSetCC708_FontOpacity(int32_t value) {
  CC708_FontOpacity = value;
  SetAdvanceCaptionProperty(8, value);
}
void Wrapper::OnSetCC708_BgColor(XColor value) {
  CC708_BgColor = value;
  SetAdvanceCaptionProperty(9, ArgbOf(value));
}
void Wrapper::OnSetCC708_BgOpacity(int32_t value) {
  CC708_BgOpacity = value;
  SetAdvanceCaptionProperty(10, value);
}

int32_t Wrapper::ResetAdvanceCaptionProperty() {
  // The test is needed here as well as in the setters called below: they store their property
  // before the device refuses, so without it a locked reset would change the properties but not
  // the display.
  if (GetOSDLock()) return Refused;
  TraceLine::Text("Reset Advance Captions Propety");
  XColor black = ColorOf(OpaqueBlack);
  OnSetCC708_FontColor(black);
  OnSetCC708_FontOpacity(4);
  OnSetCC708_BgColor(black);
  OnSetCC708_BgOpacity(4);
  OnSetCC708_FontSize(3);
  OnSetCC708_FontStyle(7);
  OnSetCC708_EdgeColor(black);
  OnSetCC708_EdgeType(6);
  OnSetCC708_WinColor(black);
  OnSetCC708_WinOpacity(4);
  OnSetCC708_WinJustification(4);
  // Reports success once the lock test has passed; the statuses of the single settings are dropped
  // by the OnSet methods.
  return 0;
}

void Wrapper::ResetClosedCaption() {
  TraceLine::Text("The CC settings are reset");
  // With the OSD lock on, this step does nothing, while the direct middleware calls below still
  // take effect.
  ResetAdvanceCaptionProperty();
  // Resets window 0, whichever window is selected.
  ReportCaptionFailure(XPM_SetCaptionRenderState(CaptionWindow(0), 2), "Failed to reset RenderState to default");
  // The middleware counts from 1, so this is service 0 in the user interface.
  ReportCaptionFailure(XPM_SetPreferredBasicCaptionService(1), "Failed to reset PreferredBasic to default");
  ReportCaptionFailure(XPM_SetPreferredAdvancedCaptionService(1), "Failed to reset PreferredAdvanced to default");
  XPM_SetCaptionDecodeMode(2);
}

Structures::CaptionServiceInfo* Wrapper::GetCaptionServiceInfo(bool advanced, int32_t service) {
  // The request takes the service in the middleware's count: service 0 is asked for as 1.
  XPM_CaptionServiceRequest request{advanced ? 1 : 0, service + 1};
  XPM_CaptionServiceInfo answer{};
  Structures::CaptionServiceInfo* info = nullptr;
  // The result stays null when the query fails, so callers must test it before reading the fields.
  if (XPM_GetCaptionServiceInfo(CaptionWindow(Window), request, &answer) == 0) {
    info = Ew::New<Structures::CaptionServiceInfo>();
    // The language is read no further than its four bytes.
    char language[sizeof answer.language + 1] = {};
    std::memcpy(language, answer.language, strnlen(answer.language, sizeof answer.language));
    info->Language = EwNewStringAnsi(language);
    info->ServiceFlag1 = answer.flag16;
    info->ServiceFlag2 = answer.flag12;
  }
  // The last number traced is 1 if a description was found and 0 if not.
  EwTrace("%s%i%s%i%s%i", EwNewStringAnsi("Get captions service info"), advanced ? 1 : 0, EwNewStringAnsi(" "),
          service, EwNewStringAnsi(" "), info ? 1 : 0);
  return info;
}

int32_t Wrapper::ShowSampleCCText(bool show, XString text, int32_t x, int32_t y) {
  if (GetOSDLock()) return Refused;
  TraceLine::Text("Show CC Sample Text");
  // Room for 16 characters and the terminator.
  char sample[XPM_SAMPLE_CAPTION_MAX + 1] = {};
  EwStringToAnsi(text, sample, static_cast<int32_t>(sizeof sample), '?');
  // Measured after the conversion, so the length matches the text actually sent and is at most 16
  // even for a longer input.
  int32_t length = static_cast<int32_t>(std::strlen(sample));
  return XPM_ShowAdvancedSampleCaptionText(show ? 1 : 0, sample, length, x, y);
}

}  // namespace Wrapper
