// A simulated set for the factory commands: its own root, the manual clock
// moved on only while the command under test sleeps on it, the call log on.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "factory/factory_command.h"
#include "platform/control.h"
#include "platform/factory_board.h"
#include "platform/mplcore.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_sim.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/factory/uart_reader.h"

namespace FactoryTesting {

struct Result {
  int returned = -1;
  std::int32_t kind = -1;
  std::int32_t form = 0;   // menu or message
  std::int32_t value = 0;  // item index, value, raw code or message word
  std::string text;
};

inline std::int32_t WordAt(const factory::FactoryResult& r, std::size_t offset) {
  std::int32_t value;
  std::memcpy(&value, r.bytes + offset, sizeof value);
  return value;
}

// A command record as the OEM layer fills it: code, text, flag word.
inline std::vector<unsigned char> Record(std::uint32_t code, const std::string& text = "", std::int32_t flag = 0) {
  std::vector<unsigned char> record(factory::kCommandSize, 0);
  std::memcpy(record.data(), &code, sizeof code);
  std::memcpy(record.data() + factory::kCommandTextOffset, text.data(),
              std::min(text.size(), factory::kCommandTextSize));
  std::memcpy(record.data() + factory::kCommandFlagOffset, &flag, sizeof flag);
  return record;
}

inline Result Send(const std::vector<unsigned char>& record) {
  factory::FactoryResult r;
  std::memset(r.bytes, 0xEE, sizeof r.bytes);
  Result out;
  out.returned = factory::FactoryCommandProcess(record.data(), record.size(), &r);
  out.kind = WordAt(r, 0);
  switch (out.kind) {
    case factory::kResultMenu:
      out.form = WordAt(r, 4);
      out.value = WordAt(r, 8);
      break;
    case factory::kResultValue:
      out.text = reinterpret_cast<const char*>(r.bytes + factory::kValueTextOffset);
      out.value = WordAt(r, factory::kValueWordOffset);
      break;
    case factory::kResultCommand:
      out.value = WordAt(r, 4);
      break;
    case factory::kResultMessage:
      out.form = WordAt(r, 4);
      out.text = reinterpret_cast<const char*>(r.bytes + factory::kMessageTextOffset);
      out.value = WordAt(r, factory::kMessageWordOffset);
      break;
    default:
      break;
  }
  return out;
}

inline Result Send(std::uint32_t code, const std::string& text = "", std::int32_t flag = 0) {
  return Send(Record(code, text, flag));
}

class FactorySet : public ::testing::Test {
 protected:
  // Every sleep of the factory code is a multiple of this.
  static constexpr std::uint32_t kClockStepMs = 50;

  void SetUp() override {
    ASSERT_TRUE(root_.Make("factory"));
    root_.Use();
    TVCTL_UseManualClock(1);
    TVCTL_ResetPlatform();
    factory::ResetState();
    XPMSIM_SetCallRecording(1);
    // Moves the set's clock only while a command sleeps on it and nothing
    // else is under way, so a sleep lasts its set time and no real time.
    driver_ = std::thread([this] {
      while (!stop_.load()) {
        if (TVCTL_ClockSettled(1)) {
          // The middleware's timeline first, so that what is due by the
          // time the sleeper wakes has happened.
          XPMSIM_Pump(kClockStepMs);
          TVCTL_AdvanceClock(kClockStepMs);
        } else {
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      }
    });
  }
  void TearDown() override {
    stop_.store(true);
    driver_.join();
    XPM_SetFactoryExitHook(nullptr);
    XPM_SetModelSelectHook(nullptr);
    factory::ResetState();
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    root_.Remove();
  }
  void EnterFactoryMode() {
    Result entered = Send(factory::kCodeFactoryMode);
    ASSERT_EQ(entered.kind, factory::kResultCommand);
    ASSERT_TRUE(factory::InFactoryMode());
    XPMSIM_ClearCalls();
  }
  static std::uint64_t NowMs() { return MPLCore_MonotonicMicros() / 1000u; }

  TestSupport::ScratchSetRoot root_;
  // A technician's terminal on the service UART through every test.
  UartTerminal uart_;
  std::atomic<bool> stop_{false};
  std::thread driver_;
};

}  // namespace FactoryTesting
