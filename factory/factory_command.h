// The factory-command interpreter: turns one factory remote-control command
// into a result record that the event bridge makes a factory-command event of.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Form classes named by a result (word 1): numbers here, since the record
// has 32-bit words; the bridge maps them onto classes.
enum : std::int32_t {
  kFormNone = 0,
  kFormSmallMessage = 1,
};

// Factory codes of the access-point connection test.
constexpr std::uint32_t kCodeWlanConnected = 0x86BE58ACu;
constexpr std::uint32_t kCodeWlanFailed = 0x11CE33AFu;

// Message value: bits 16-19 = 1 show the message only in factory mode.
constexpr std::int32_t kFactoryModeOnly = 0x10000;

// Interprets `length` command bytes (a 32-bit factory code first) and fills
// `result`, which starts zeroed; unknown or short commands leave mode 0.
// The return value carries nothing.
int FactoryCommandProcess(const unsigned char* command, std::size_t length, FactoryResult* result);

}  // namespace factory
