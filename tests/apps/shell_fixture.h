// A fresh simulated set and fresh shell flags for each test, with the
// shell's printed lines captured and a sink that records the events the GUI
// classes would be asked to create.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "apps/event_bridge.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "platform/control.h"
#include "tests/support/eventually.h"
#include "tests/support/set_root.h"

namespace shell_test {

inline std::mutex printed_mutex;
inline std::string printed;

inline void capture(const char* text, bool) {
  std::lock_guard<std::mutex> lock(printed_mutex);
  printed += text;
}

inline std::string output() {
  std::lock_guard<std::mutex> lock(printed_mutex);
  return printed;
}

struct SeenRecord {
  uint32_t kind;
  uint32_t cookie;
  std::vector<unsigned char> payload;
  int scan_count;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  bool power_on;
};

class RecordingSink : public shell::EventSink {
 public:
  void record_event(const shell::ValidRecord& record) override {
    std::lock_guard<std::mutex> lock(mutex);
    SeenRecord seen{record.kind(), record.cookie(), {}, 0, {}, shell::g_IsPowerOn.load() != 0};
    if (const unsigned char* data = shell::record_data(record.record()))
      seen.payload.assign(data, data + record.length());
    if (record.kind() == 8 || record.kind() == 12) {
      seen.scan_count = record.scan_count();
      for (int i = 0; i < seen.scan_count; ++i) seen.pairs.push_back(record.scan_pair(i));
    }
    records.push_back(std::move(seen));
  }
  void front_panel_message(const char* name) override {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back(std::string("message:") + name);
  }
  void key_event(const shell::KeyDispatch& key) override {
    std::lock_guard<std::mutex> lock(mutex);
    order.push_back("key:" + std::to_string(key.gui_code) + (key.front_panel ? ":panel" : ""));
  }
  std::vector<uint32_t> kinds() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<uint32_t> result;
    for (const auto& seen : records) result.push_back(seen.kind);
    return result;
  }
  std::mutex mutex;
  std::vector<SeenRecord> records;
  std::vector<std::string> order;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(set_.Make("tvshell"));
    set_.Export();
    root_ = set_.path();
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    shell::reset_flags();
    {
      std::lock_guard<std::mutex> lock(printed_mutex);
      printed.clear();
    }
    shell::set_print_sink(capture);
    shell::set_event_sink(&sink_);
  }
  void TearDown() override {
    shell::set_event_sink(nullptr);
    shell::install_event_buffer(nullptr);
    shell::set_print_sink(nullptr);
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    set_.Remove();
  }
  // Runs a record through the GUI side as the event pump does.
  void deliver(uint32_t cookie, uint32_t kind, const void* payload, uint32_t length) {
    shell::PostedRecord* record = shell::new_record(cookie, kind, payload, length);
    ASSERT_NE(record, nullptr);
    shell::ew_xpmEventCallback(*record);
    shell::free_record(record);
  }
  TestSupport::ScratchSetRoot set_;
  std::string root_;
  RecordingSink sink_;
};

// Moves the set's clock in steps of 100 ms until the condition holds; returns
// the time moved, or -1 when it never held. Before each step the set's tasks
// come to rest on the clock (every timed waiter has seen the latest step and
// no task it let go is still running), so what a step sets off has happened
// before the condition is judged and the next step is taken, however slowly
// the machine runs them. A task held outside the clock (a blocked file read)
// never comes to rest: after ten seconds of real time the step is taken anyway.
inline long advance_until(const std::function<bool()>& condition, long limit_ms = 120000) {
  for (long moved = 0; moved <= limit_ms; moved += 100) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      // Judged again once at rest: the last task may have changed it on its way.
      bool at_rest = TVCTL_ClockSettled(1) != 0;
      if (condition()) return moved;
      if (at_rest || std::chrono::steady_clock::now() > give_up) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    TVCTL_AdvanceClock(100);
  }
  return -1;
}

inline std::vector<unsigned char> words(std::initializer_list<int32_t> values) {
  std::vector<unsigned char> bytes(values.size() * 4);
  std::size_t offset = 0;
  for (int32_t value : values) {
    std::memcpy(bytes.data() + offset, &value, 4);
    offset += 4;
  }
  return bytes;
}

inline std::vector<TVCTL_AsyncEvent> async_events() {
  std::vector<TVCTL_AsyncEvent> result;
  for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
    TVCTL_AsyncEvent report;
    TVCTL_GetAsyncEvent(i, &report);
    result.push_back(report);
  }
  return result;
}

inline std::vector<int32_t> block_words(const TVCTL_AsyncEvent& report) {
  std::vector<int32_t> result(report.stored / 4);
  if (!result.empty()) std::memcpy(result.data(), report.block, result.size() * 4);
  return result;
}

}  // namespace shell_test
