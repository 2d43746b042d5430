// What the files of the factory-command interpreter share: its state, the
// command as read, the result writers and the operations of the table.
#pragma once

#include <cstdint>

#include "factory/factory_command.h"

namespace factory {

inline void* const kMainWindow = nullptr;
// Message value words: shown for 3 or 10 seconds.
constexpr int kMessageThreeSeconds = 0x30;
constexpr int kMessageTenSeconds = 0xA0;

struct State {
  std::uint32_t previous = 0;          // the last code handled
  std::uint64_t previous_seconds = 0;  // set clock, seconds, of the last discovery run
  int wb_status = 0;                   // 0 none, 1 red drive, 2 blue drive
  bool wlan_test = false;              // a Wi-Fi test waits for its connection result
  char wlan_report[512] = {};
  std::int16_t rssi_main_threshold = 0, rssi_sub_threshold = 0;
  std::uint32_t saved_source = 0;
  bool source_saved = false;
  int led_cycle = 0;
  bool three_d = false;
};
State& state();

struct Command {
  std::uint32_t code = 0;
  unsigned char text[kCommandTextSize] = {};
  std::size_t text_size = 0;  // bytes of the text the record carried
  std::int32_t flag = 0;
};

struct Outcome {
  int value = 1;
  // The code does not become the previous code.
  bool keep_previous = false;
};

// Runs the table entry of the code; `allowed` when the set is in factory or
// service mode.
Outcome Dispatch(const Command& command, bool allowed, FactoryResult* result);

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Logs "<function> Error 0x<status>" for a failing status; true on success.
bool Check(const char* function, int status);
void UartReport(const char* line);
// Asks the OEM layer to deliver the code as a new command later.
void FollowUp(std::uint32_t code);

void SetResultDisplayMenu(std::int32_t form, std::int32_t index, FactoryResult* result);
int SetResultDisplayValue(const char* name, std::int32_t value, FactoryResult* result);
int SetResultRawCommand(std::uint32_t code, FactoryResult* result);
int SetResultDisplayMessage(std::int32_t form, const char* text, std::int32_t value, FactoryResult* result);

int EnterFactoryMode(std::uint32_t code, FactoryResult* result);
int StepDriveGain(int step, FactoryResult* result);
void SelectWhiteBalance(std::uint32_t code);

// The long operations.
int WlanTestStart(FactoryResult* result);
int WlanTestCheck(FactoryResult* result);
int WlanTestConnected(FactoryResult* result);
int WlanTestConnectFailed(FactoryResult* result);
int SpeedTest(FactoryResult* result);
int AdcCalibration(FactoryResult* result);
void AudioStatusDump();
void SetMacAddress(const Command& command);
int DefaultNetworkAddress(FactoryResult* result);
int DiscoverAndSetChannelAnalog(int major, int minor);
int DiscoverAndSetChannel(int major, int minor);

}  // namespace factory
