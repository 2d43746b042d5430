// Which set this is (series, model, identifiers) and the factory and service
// values the middleware keeps as numbered OEM properties.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_sources.h"
#include "units/Constants/Messages.h"
#include "units/Core/KeyCodes.h"
#include "units/Events/PowerEvents.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

namespace SkinBin {

namespace {

// Reads and writes factory and service values through numbered middleware properties, and reports
// what identifies the set. Property getters ask the middleware afresh, and many also copy the
// answer into a field that the matching setter fills too. Some setters do more: switching the
// shared PC connector can move the current source and the automatic-input choices, and setting the
// HDMI output sends a message about the preview window. The rest formats version and self-test
// texts, writes lines to the UART and asks for a restart through a standby event.
constexpr int OemAdcCalibration = 12, OemModelId = 18, OemSharedPCInput = 35, OemTvmVersion = 95,
              OemHDMIOutput = 107, OemFirstSelfTest = 67, OemLastSelfTest = 75;
constexpr int FrcLocalDimmingOn = 9, FrcLocalDimmingOff = 10;
constexpr int32_t PCSource = 21, SharedComponentSource = 13;
constexpr int32_t RebootStandbyCode = 7;
// Room for the text, carriage return, line feed and terminator.
constexpr size_t UartBufferSize = 256;

int ReadServiceOem(int property) {
  // Zero is the answer when the middleware writes nothing, because its status is not looked at;
  // callers cannot tell that from a stored 0.
  int value = 0;
  XPM_GetExtOemProperty(property, &value);
  return value;
}

}  // namespace

XString Wrapper::GetModelName() {
  switch (OnGetSeriesType()) {
    case 0: return Strings::Text(Strings::SID_SERIES_RK744);
    case 1: return Strings::Text(Strings::SID_SERIES_RK825);
    case 2: return Strings::Text(Strings::SID_SERIES_RK733);
    case 3: return Strings::Text(Strings::SID_SERIES_RK722);
    default: return nullptr;
  }
}

int32_t Wrapper::GetTVModelID() { return ReadServiceOem(OemModelId); }

int32_t Wrapper::OnGetTVModelId() { return TVModelId = GetTVModelID(); }

void Wrapper::SetTVModelID(int32_t character) {
  static constexpr struct {
    char character;
    int index;
  } Models[] = {{'!', 0}, {'"', 1}, {'#', 2}, {'1', 3}, {'2', 4},  {'3', 5},
                {'A', 7}, {'B', 8}, {'C', 9}, {'Q', 10}, {'R', 11}, {'S', 12}};
  // Index 6 has no character of its own in the table and serves every character not listed: 'B'
  // selects 8, 'Z' selects 6.
  int index = 6;
  for (const auto& model : Models)
    if (model.character == character) index = model.index;
  ServiceSelectModel(index);
}

void Wrapper::OnSetTVModelId(int32_t character) {
  TVModelId = character;
  SetTVModelID(character);
}

// Only the low byte counts: a property of 0x1234 gives 0x34.
int32_t Wrapper::GetTvmVersion() { return ReadServiceOem(OemTvmVersion) & 0xFF; }

XString Wrapper::Get3DE2PROMVersion() {
  unsigned char info[OAM_FRC_INFO_SIZE] = {};
  if (OAM_frc_get_firmware_versionRC(info, 0) != 0) {
    EwPrint("Error OAM_frc_get_firmware_versionRC\n");
    return nullptr;
  }
  EwPrint("=============\n");
  EwPrint("version: %d, model Id:  %d, panel Size %d\n", info[0], info[1], info[2]);
  EwPrint("=============\n");
  // Three byte values need at most 11 characters, as in 255 255 255, so the text fits with its
  // terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%d %d %d", info[0], info[1], info[2]);
  return EwNewStringAnsi(text);
}

XString Wrapper::GetWidevineDeviceId() {
  // 16 characters and a terminator the middleware does not write.
  char id[XPM_WIDEVINE_ID_LENGTH + 1] = {};
  if (XPM_GetWidevineDeviceId(id) != 0) {
    EwPrint("XPM_GetWidevineDeviceId return error\n");
    return nullptr;
  }
  id[XPM_WIDEVINE_ID_LENGTH] = '\0';
  // The id identifies the set: it is handed to the screen, never printed.
  EwPrint("Widevine id read\n");
  return EwNewStringAnsi(id);
}

// Name is both the field and the ending of the two methods, so a new line in the list needs a
// member field and two declarations to match. The getter overwrites the field with the property's
// present value.
#define TV_OEM_PROPERTY(Name, Number)         \
  int32_t Wrapper::OnGet##Name() {            \
    Name = ReadServiceOem(Number);                   \
    return Name;                              \
  }                                           \
  void Wrapper::OnSet##Name(int32_t value) {  \
    Name = value;                             \
    XPM_SetExtOemProperty(Number, value);     \
  }

TV_OEM_PROPERTY(RearSharedAudio, 36)
TV_OEM_PROPERTY(SideSharedAudio, 37)
TV_OEM_PROPERTY(SRV_Red_Gain, 57)
TV_OEM_PROPERTY(SRV_Green_Gain, 58)
TV_OEM_PROPERTY(SRV_Blue_Gain, 59)
TV_OEM_PROPERTY(SRV_Red_Offset, 60)
TV_OEM_PROPERTY(SRV_Green_Offset, 61)
TV_OEM_PROPERTY(SRV_Blue_Offset, 62)
TV_OEM_PROPERTY(BrightnessCenter, 63)
TV_OEM_PROPERTY(ColorCenter, 64)
TV_OEM_PROPERTY(BasebandTint, 65)
TV_OEM_PROPERTY(ContrastMax, 66)
TV_OEM_PROPERTY(PowerLed, 96)
TV_OEM_PROPERTY(HDMI_InputMode, 98)
TV_OEM_PROPERTY(HDMI_Quillet, 99)
TV_OEM_PROPERTY(TVPowerOnControl, 105)
TV_OEM_PROPERTY(WindowHPos, 108)
TV_OEM_PROPERTY(WindowVPos, 109)
TV_OEM_PROPERTY(WindowHSize, 110)
TV_OEM_PROPERTY(WindowVSize, 111)
TV_OEM_PROPERTY(DisplayLED, 112)

#undef TV_OEM_PROPERTY

int32_t Wrapper::OnGetSharedPCInput() { return SharedPCInput = ReadServiceOem(OemSharedPCInput); }

void Wrapper::OnSetSharedPCInput(int32_t value) {
  SharedPCInput = value;
  int32_t current = GetCurrentSource(0);
  XPM_SetExtOemProperty(OemSharedPCInput, value);
  // The PC input and the second component input share one connector.
  int32_t from = value != 0 ? PCSource : SharedComponentSource;
  // With value 1, source 21 gives way to 13; with 0 it goes the other way. Automatic-input choices
  // that named the input given up follow it, but only when that input was the current source.
  int32_t to = value != 0 ? SharedComponentSource : PCSource;
  if (current != from) return;
  XPM_SetSource(XPM_WINDOW(0), to);
  if (OnGetAutoInputTV() == from) OnSetAutoInputTV(to);
  if (OnGetAutoInputCableSat() == from) OnSetAutoInputCableSat(to);
  if (OnGetAutoInputBDDVD() == from) OnSetAutoInputBDDVD(to);
  if (OnGetAutoInputAUX() == from) OnSetAutoInputAUX(to);
}

int32_t Wrapper::OnGetIRControl() {
  int32_t value = ReadServiceOem(103);
  EwPrint("IR control %d\n", value);
  return value;
}

void Wrapper::OnSetIRControl(int32_t value) {
  XPM_SetExtOemProperty(103, value);
  EwPrint("IR control %d\n", value);
  IRControl = value;
}

int32_t Wrapper::OnGetHDMIOutput() { return HDMIOutput = ReadServiceOem(OemHDMIOutput); }

void Wrapper::DispatchPreviewWindow() {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_SET_VIDEO_PREVIEW_WINDOW;
  if (EventAgent && EventAgent->MessageAgent) EventAgent->MessageAgent->Dispatch(message, nullptr);
}

void Wrapper::OnSetHDMIOutput(int32_t value) {
  HDMIOutput = value;
  // An unchanged value is not written again, yet the preview window message still goes out.
  if (ReadServiceOem(OemHDMIOutput) != value) XPM_SetExtOemProperty(OemHDMIOutput, value);
  DispatchPreviewWindow();
}

void Wrapper::SwitchOutputMode() {
  int32_t mode = ReadServiceOem(OemHDMIOutput) + 1;
  // Alternates between 1 and 2: 1 becomes 2, 2 becomes 3 and wraps to 1, and a stored 0 or an
  // out-of-range value also ends at 1.
  if (mode > 2 || mode < 1) mode = 1;
  XPM_SetExtOemProperty(OemHDMIOutput, mode);
  DispatchPreviewWindow();
}

void Wrapper::OnSetFactoryLocalDimming(int32_t value) {
  FactoryLocalDimming = value;
  OAM_frc_IOControl(value != 0 ? FrcLocalDimmingOn : FrcLocalDimmingOff, 0);
}

int32_t Wrapper::GetADCCalibResult(int32_t value) {
  // Seeded with the argument, which therefore comes back unchanged if the middleware writes
  // nothing.
  int result = value;
  XPM_GetExtOemProperty(OemAdcCalibration, &result);
  return result;
}

bool Wrapper::GetKeyHeld(int32_t key) {
  // Property 0 marks a key that has no held state here, and gives false without a read.
  int property = key == Core::Mute   ? 51
                 : key == Core::Ok   ? 52
                 : key == Core::Info ? 53
                 : key == Core::Menu ? 119  // the front panel's MENU, for the hidden sound page
                                     : 0;
  return property != 0 && ReadServiceOem(property) == 1;
}

XString Wrapper::GetFactoryTestStatus() {
  // The nine results are added modulo 65536, so 0xFFFF plus 2 becomes 1; a sum of 26 is shown as
  // 0x001aH.
  uint16_t sum = 0;
  for (int property = OemFirstSelfTest; property <= OemLastSelfTest; ++property)
    sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(ReadServiceOem(property)));
  char text[16];
  std::snprintf(text, sizeof text, "0x%04xH", sum);
  return EwNewStringAnsi(text);
}

void Wrapper::OpenUART(bool open) {
  if (open) XPM_OpenUART();
  else XPM_CloseUART();
}

void Wrapper::PrintEwString(XString text) {
  if (!text) return;
  char line[UartBufferSize] = {};
  // A longer text is cut so that the line ending still fits.
  EwStringToAnsi(text, line, static_cast<int32_t>(UartBufferSize - 2), '?');
  // At most 253 characters are kept, which puts the carriage return at index 253 at the latest,
  // the line feed at 254 and the terminator at 255, the buffer's last byte.
  size_t length = strnlen(line, UartBufferSize - 3);
  line[length] = '\r';
  line[length + 1] = '\n';
  line[length + 2] = '\0';
  XPM_PrintStringUART(line);
}

bool Wrapper::IsUSBUpdate() {
  return Store() && EwGetStringLength(Store()->GetString(EwNewStringAnsi("USBUpdate"))) > 0;
}

// Without a root object the result is the standby code 7 itself; otherwise it is 1 if
// DispatchEvent returned an object and 0 if it returned null.
int32_t Wrapper::UpdateReboot() {
  if (!Root) return RebootStandbyCode;
  auto* standby = Ew::New<Events::XPM_EVENT_STANDBY>();
  standby->Reason = RebootStandbyCode;
  return Root->DispatchEvent(standby) != nullptr ? 1 : 0;
}

}  // namespace SkinBin
