// The factory-command interpreter: turns one factory remote-control command
// into the set's operation and a result record that the event bridge makes a
// factory-command event of.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace factory {

// Result modes of the record's word 0.
enum : std::int32_t {
  kResultNone = 0,
  kResultMenu = 1,     // word 1 form class, word 2 item
  kResultValue = 2,    // text at byte 4, value word at byte 36
  kResultCommand = 3,  // word 1 discrete command
  kResultMessage = 4,  // word 1 form class, text at byte 8, value word at byte 264
};

// The result record as the interpreter fills it, byte for byte.
struct FactoryResult {
  unsigned char bytes[268];
};
constexpr std::size_t kValueTextOffset = 4;
constexpr std::size_t kValueTextSize = 32;
constexpr std::size_t kValueWordOffset = 36;
constexpr std::size_t kMessageTextOffset = 8;
constexpr std::size_t kMessageTextSize = 256;
constexpr std::size_t kMessageWordOffset = 264;

// The command record: code, a 20-byte text, a flag word.
constexpr std::size_t kCommandTextOffset = 4;
constexpr std::size_t kCommandTextSize = 20;
constexpr std::size_t kCommandFlagOffset = 24;
constexpr std::size_t kCommandSize = 28;

// Form classes named by a result (word 1): numbers here, since the record
// has 32-bit words; the bridge maps them onto classes.
enum : std::int32_t {
  kFormNone = 0,
  kFormSmallMessage = 1,
  kFormLargeMessage = 2,
  kFormDigitalCCMenu = 3,
  kFormPictureMenu = 4,
  kFormCommonVolumeBar = 5,
  kFormSoundMenu = 6,
  kFormExternalInputDialog = 7,
  kFormPreferencesMenu = 8,
  kFormAdvancedPictureMenu = 9,
  kFormAdvancedSoundSettingsMenu = 10,
  kFormAVConnectionMenu = 11,
};

// Factory codes of the access-point connection test.
constexpr std::uint32_t kCodeWlanConnected = 0x86BE58ACu;
constexpr std::uint32_t kCodeWlanFailed = 0x11CE33AFu;

// The code that enters factory mode: a setting of the build.
#ifndef TV_FACTORY_MODE_COMMAND
#define TV_FACTORY_MODE_COMMAND 0x40EE01FEu
#endif
constexpr std::uint32_t kCodeFactoryMode = TV_FACTORY_MODE_COMMAND;

// Message value: bits 16-19 = 1 show the message only in factory mode.
constexpr std::int32_t kFactoryModeOnly = 0x10000;

// Interprets `length` command bytes (the record above; a shorter one has an
// empty text and flag 0) and fills `result`, which starts zeroed. 1 when the
// code was taken (also for codes that do nothing), 0 when its operation failed
// or it was refused.
int FactoryCommandProcess(const unsigned char* command, std::size_t length, FactoryResult* result);

// Leaves native factory mode; the GUI leaving its factory mode calls it
// through the platform's exit hook (InstallHooks).
void ModeCancelInternal();
int FactoryCommandExitMMode();
void InstallHooks();

// The set's model from the factory model table (index 0-12).
void SetModelInformation(int index);
int SelectModel(int index);

// Whether native factory mode is on; service mode is the GUI's and is
// reported here by it. Codes that change the set act only in one of them.
bool InFactoryMode();
void SetServiceMode(bool on);

// Caption colours of the colour-cycling codes.
int CaptionColourCount();
std::uint32_t CaptionColour(int index);
int CaptionColourIndex(std::uint32_t value);

// A hardware address text of a command record: at most `size` bytes with its
// terminator among them, "xx:xx:xx:xx:xx:xx" in hex, neither broadcast nor
// multicast. Copies it into `address` (18 bytes) when it is one.
bool ValidMacText(const unsigned char* text, std::size_t size, char address[18]);

// The Wi-Fi test file: four "key value" lines (ssid, key, ant_a, ant_b) in
// any order. On a format error, the number of the line at fault.
struct WlanTestFile {
  char ssid[33];
  char key[65];
  std::int16_t main_threshold;
  std::int16_t sub_threshold;
};
bool ReadWlanTestFile(std::FILE* stream, WlanTestFile* file, int* bad_line);

// Back to the state of a freshly started set (tests).
void ResetState();

}  // namespace factory

// 1 while native factory mode is on; platform libraries may read it.
extern "C" std::int32_t bInFactoryMode;
