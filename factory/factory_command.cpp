/*
 * Takes the bytes of one factory command, has its operation run and fills a result record for the
 * caller. FactoryCommandProcess is the way in: it parses the bytes, updates the white-balance
 * selection, lets Dispatch run the code with the present mode as permission, and then remembers
 * the code as the previous one. The SetResult writers each lay out one mode of the record.
 * Entering and leaving factory mode switch the serial pin, bInFactoryMode and a stored property
 * together. What lasts from one command to the next sits in the object behind state().
 */
#include "factory/factory_command.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "factory/factory_operations.h"
#include "factory/lumivo.h"
#include "platform/bkni.h"
#include "platform/factory_board.h"
#include "platform/mplcore.h"
#include "platform/oam.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_status.h"

extern "C" {
std::int32_t bInFactoryMode = 0;
}

namespace factory {
namespace {

constexpr std::uint32_t kCaptionColours[] = {0xFF000000u, 0x000000u, 0xABABABu, 0x00AB00u, 0x0000ABu,
                                             0xAB0000u,   0x00ABABu, 0xABAB00u, 0xAB00ABu};
constexpr int kPropertyRedDrive = 57, kPropertyBlueDrive = 59, kPropertyFactoryMode = 26;
constexpr int kGpioSerial = 75;
constexpr int kModelKindWithoutConsole = 3;

std::atomic<bool> service_mode{false};

void put_word(FactoryResult* result, std::size_t offset, std::int32_t value) {
  std::memcpy(result->bytes + offset, &value, sizeof value);
}

// Copies a text into a field of the record, always terminated inside it.
void put_text(FactoryResult* result, std::size_t offset, std::size_t size, const char* text) {
  // An overlong text is cut to size - 1 bytes: 40 characters for the 32-byte name field at byte 4
  // become 31, with the terminator at byte 35, just short of the value word at 36.
  std::size_t length = std::strlen(text);
  if (length >= size) length = size - 1;
  std::memcpy(result->bytes + offset, text, length);
  result->bytes[offset + length] = 0;
}

}  // namespace

State& state() {
  static State s;
  return s;
}

void Log(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
  std::fflush(stdout);
}

bool Check(const char* function, int status) {
  if (status != 0) Log("%s Error 0x%x\n", function, static_cast<unsigned>(status));
  return status == 0;
}

void SetResultDisplayMenu(std::int32_t form, std::int32_t index, FactoryResult* result) {
  put_word(result, 0, kResultMenu);
  put_word(result, 4, form);
  put_word(result, 8, index);
}

int SetResultDisplayValue(const char* name, std::int32_t value, FactoryResult* result) {
  put_word(result, 0, kResultValue);
  put_text(result, kValueTextOffset, kValueTextSize, name);
  put_word(result, kValueWordOffset, value);
  return 1;
}

int SetResultRawCommand(std::uint32_t code, FactoryResult* result) {
  put_word(result, 0, kResultCommand);
  put_word(result, 4, static_cast<std::int32_t>(code));
  return 1;
}

int SetResultDisplayMessage(std::int32_t form, const char* text, std::int32_t value, FactoryResult* result) {
  put_word(result, 0, kResultMessage);
  put_word(result, 4, form);
  put_text(result, kMessageTextOffset, kMessageTextSize, text);
  put_word(result, kMessageWordOffset, value);
  return 1;
}

// The interpreter writes each report with the port open just for it.
void UartReport(const char* line) {
  XPM_OpenUART();
  XPM_PrintStringUART(line);
  XPM_CloseUART();
}

void FollowUp(std::uint32_t code) { Check("OAM_CustomDispatchFactoryCommand", OAM_CustomDispatchFactoryCommand(&code)); }

// True means the codes that change the set may run: FactoryCommandProcess hands this to Dispatch
// as `allowed`. Either mode is enough.
bool Gated() { return bInFactoryMode != 0 || service_mode.load(); }

bool InFactoryMode() { return bInFactoryMode != 0; }
void SetServiceMode(bool on) { service_mode.store(on); }

int CaptionColourCount() { return static_cast<int>(sizeof kCaptionColours / sizeof kCaptionColours[0]); }
std::uint32_t CaptionColour(int index) {
  return index >= 0 && index < CaptionColourCount() ? kCaptionColours[index] : 0;
}
int CaptionColourIndex(std::uint32_t value) {
  for (int i = 0; i < CaptionColourCount(); ++i)
    if (kCaptionColours[i] == value) return i;
  return 0;
}

bool ValidMacText(const unsigned char* text, std::size_t size, char address[18]) {
  if (text == nullptr) return false;
  // The search stops at `size`, so a text without a terminator is refused and not read past its
  // end.
  const void* end = std::memchr(text, 0, size);
  if (end == nullptr) return false;
  std::size_t length = static_cast<std::size_t>(static_cast<const unsigned char*>(end) - text);
  if (length != 17) return false;
  unsigned octets[6];
  for (std::size_t i = 0; i < length; ++i) {
    // Colons belong at 2, 5, 8, 11 and 14; the other positions must be hex digits, which leaves
    // strtoul below nothing to reject.
    bool colon = i % 3 == 2;
    if (colon ? text[i] != ':' : !std::isxdigit(text[i])) return false;
  }
  bool broadcast = true;
  for (int i = 0; i < 6; ++i) {
    char pair[3] = {static_cast<char>(text[i * 3]), static_cast<char>(text[i * 3 + 1]), 0};
    octets[i] = static_cast<unsigned>(std::strtoul(pair, nullptr, 16));
    broadcast = broadcast && octets[i] == 0xFF;
  }
  // Broadcast is a multicast address too.
  if (broadcast || (octets[0] & 1u) != 0) return false;
  // The 18 bytes take the terminator along. A first octet of 0x01 was refused above, 0x02 passes;
  // on refusal `address` is left untouched.
  std::memcpy(address, text, 18);
  return true;
}

// Entering native factory mode: the serial port becomes the test line.
int EnterFactoryMode(std::uint32_t code, FactoryResult* result) {
  OAM_ModelInfo info{};
  if (OAM_GetModelInfo(&info) == 0 && info.kind != kModelKindWithoutConsole) BCM_ControlPrintf(0, 1);
  // The pin is switched and given time to settle before the greeting goes out on the line. A
  // failure is logged, and the mode is entered all the same.
  Check("MPLCore_GpioSetPin", MPLCore_GpioSetPin(kGpioSerial, 1));
  BKNI_Sleep(100);
  UartReport("Hello! Serial is now active\r\n");
  bInFactoryMode = 1;
  int mirrored = 0;
  // The property is written only when it reads 0, which spares a write that changes nothing; after
  // a failed read it is left alone.
  if (Check("OAM_GetCustomizedProperty", OAM_GetCustomizedProperty(kPropertyFactoryMode, &mirrored)) && mirrored == 0)
    Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(kPropertyFactoryMode, 1));
  return SetResultRawCommand(code, result);
}

// Undoes EnterFactoryMode without asking whether the mode was on. Service mode is not touched, so
// Gated() can still be true afterwards.
void ModeCancelInternal() {
  OAM_ModelInfo info{};
  if (OAM_GetModelInfo(&info) == 0 && info.kind != kModelKindWithoutConsole) BCM_ControlPrintf(1, 1);
  Check("OAM_Led_SetState", OAM_Led_SetState(1));
  Check("MPLCore_GpioSetPin", MPLCore_GpioSetPin(kGpioSerial, 0));
  BKNI_Sleep(50);
  bInFactoryMode = 0;
  int mirrored = 0;
  if (OAM_GetCustomizedProperty(kPropertyFactoryMode, &mirrored) == 0 && mirrored != 0)
    Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(kPropertyFactoryMode, 0));
}

int FactoryCommandExitMMode() {
  ModeCancelInternal();
  return 1;
}

void InstallHooks() {
  XPM_SetFactoryExitHook([] { ModeCancelInternal(); });
  XPM_SetModelSelectHook([](int index) { SelectModel(index); });
  XPM_SetLumivoForceApplyHook([] { lumivo::ForceApply(); });
}

int SelectModel(int index) {
  SetModelInformation(index);
  return 1;
}

void ResetState() {
  bInFactoryMode = 0;
  service_mode.store(false);
  state() = State{};
}

// The gain the last red or blue drive code selected, stepped.
int StepDriveGain(int step, FactoryResult* result) {
  int property = state().wb_status == 1 ? kPropertyRedDrive : kPropertyBlueDrive;
  const char* name = state().wb_status == 1 ? "RDRV" : "BDRV";
  if (state().wb_status == 0) return 1;
  int value = 0;
  if (!Check("OAM_GetCustomizedProperty", OAM_GetCustomizedProperty(property, &value))) value = 0;
  // From 254 a step of 1 stores and shows 255; the next one gives 256 and changes nothing. A
  // failed read counts as 0.
  value += step;
  // Out of range stays as it is, without a display.
  if (value > 255 || value < 0) return 1;
  Check("OAM_SetCustomizedProperty", OAM_SetCustomizedProperty(property, value));
  return SetResultDisplayValue(name, value, result);
}

// The white-balance selection comes before everything else: the gain steps
// act on what the last drive code selected, anything else drops it.
void SelectWhiteBalance(std::uint32_t code) {
  // 0x40E23380 selects red and 0x40E23480 blue; the five codes in the last test leave the
  // selection as it is.
  if (code == 0x40E333CCu || (code >= 0x40E23300u && code <= 0x40E233FFu))
    state().wb_status = 1;
  else if (code == 0x40E334CBu || (code >= 0x40E23400u && code <= 0x40E234FFu))
    state().wb_status = 2;
  else if (code != 0xCFA90FFFu && code != 0x40EE1CE3u && code != 0x40EE1DE2u && code != 0x40EE1EE1u &&
           code != 0x40EE1FE0u)
    state().wb_status = 0;
}

int FactoryCommandProcess(const unsigned char* command, std::size_t length, FactoryResult* result) {
  if (result == nullptr) return 0;
  // Cleared before the checks on the command, so a refused one leaves kResultNone and not an older
  // result.
  std::memset(result->bytes, 0, sizeof result->bytes);
  if (command == nullptr || length < 4) return 0;
  Command record{};
  std::memcpy(&record.code, command, sizeof record.code);
  // A 10-byte command gives 6 text bytes and text_size 6; one of 26 bytes gives the full 20 but
  // flag 0, since the flag needs all 28.
  std::size_t text = std::min(length - 4, kCommandTextSize);
  std::memcpy(record.text, command + kCommandTextOffset, text);
  record.text_size = text;
  if (length >= kCommandSize) std::memcpy(&record.flag, command + kCommandFlagOffset, sizeof record.flag);

  // Runs before the permission is looked at, so a code that Dispatch refuses still changes or
  // drops the selection.
  SelectWhiteBalance(record.code);
  Outcome outcome = Dispatch(record, Gated(), result);
  // Set after Dispatch, so an operation still finds the code before its own in state().previous. A
  // failed code is remembered too, unless keep_previous is set.
  if (outcome.keep_previous == false) state().previous = record.code;
  return outcome.value;
}

}  // namespace factory
