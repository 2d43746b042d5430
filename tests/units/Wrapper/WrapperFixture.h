// A device interface over the default line-up, with a root that records the
// events dispatched into it and access to the middleware's call log.
#pragma once

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xpm_channels.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "tests/support/runtime_fixture.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Wrapper/Wrapper.h"

namespace WrapperTests {

// A getter and the value it gives when its middleware call fails.
struct Fallback {
  const char* function;
  std::function<int32_t(Wrapper::Wrapper*)> get;
  int32_t expected;
};

// The object belongs to the runtime's collector and is not locked here, so a test that keeps it
// across further allocations must hold it in some other way.
inline Structures::VirtualChannel* Channel(int32_t major, int32_t minor) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = major;
  channel->Minor = minor;
  return channel;
}

// Holds a copy of the event's values, so the list stays readable after the event object is gone.
struct Acquired {
  int32_t window, major, minor, reason;
  bool operator==(const Acquired&) const = default;
};

class RecordingRoot : public Core::Group {
  EW_CLASS()
 public:
  RecordingRoot(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  // A cast to the wrong event type gives null, so events of other types leave no trace. Returning
  // without calling the base keeps an event from travelling further into the group.
  XObject* DispatchEvent(Core::Event* event) override {
    if (auto* acquired = Ew::Cast<Events::XPM_EVENT_CHANNEL_ACQUIRED>(event))
      events.push_back({acquired->Window, acquired->Channel.Major, acquired->Channel.Minor, acquired->Reason});
    if (auto* standby = Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) standbys.push_back(standby->Reason);
    return this;
  }
  std::vector<Acquired> events;
  std::vector<int32_t> standbys;  // reasons of the standby events
};

class WrapperTest : public TestSupport::RuntimeTest {
 protected:
  // The order matters: the line-up and settings must be in place before the wrapper initializes,
  // and the root must be attached by then to receive events. Each object is locked before the next
  // is created, because collector stress is already on. Clearing the log comes last, so tests do
  // not see the calls made during set-up.
  void SetUp() override {
    RuntimeTest::SetUp();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_ResetSettings();
    EwSetCollectorStress(1);
    root = Ew::New<RecordingRoot>();
    EwLockObject(root);
    wrapper = Ew::New<Wrapper::Wrapper>();
    EwLockObject(wrapper);
    wrapper->OnSetRoot(root);
    wrapper->Initialize();
    XPMSIM_ClearCalls();
  }
  // The locks are released while the runtime still exists; the base tears it down afterwards.
  void TearDown() override {
    EwUnlockObject(wrapper);
    EwUnlockObject(root);
    RuntimeTest::TearDown();
  }
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    char line[512];
    // Reads entries by index until the log reports that there are no more.
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) calls.push_back(line);
    return calls;
  }
  // Calls of one middleware function, without their results.
  static std::vector<std::string> CallsOf(const std::string& function) {
    std::vector<std::string> found;
    for (const std::string& call : Calls())
      if (call.compare(0, function.size() + 1, function + "(") == 0) found.push_back(call.substr(0, call.find(" = ")));
    return found;
  }
  static XPM_VirtualChannel Tuned(int window = 0) {
    // If the call fails without writing, -9, -9 remains, which matches no channel the tests
    // expect.
    XPM_VirtualChannel channel{-9, -9};
    XPM_GetCurrentChannel(window, &channel);
    return channel;
  }
  // Makes a channel comparable and printable as a pair. The pointer must not be null.
  static std::pair<int32_t, int32_t> Of(const Structures::VirtualChannel* channel) {
    return {channel->Major, channel->Minor};
  }
  // Compares a log with the reviewed one in golden/<name>.txt;
  // TV_UPDATE_GOLDEN=1 rewrites it instead.
  static void ExpectGolden(const std::string& name, const std::vector<std::string>& lines) {
    std::string actual;
    for (const std::string& line : lines) actual += line + "\n";
    const std::string path = std::string(TV_WRAPPER_GOLDEN) + "/" + name + ".txt";
    // The variable may be unset, so the pointer is tested before it becomes a string. Values other
    // than 1 leave the stored log alone.
    if (const char* update = std::getenv("TV_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      std::ofstream(path) << actual;
      return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    // Written to the working directory before the check below, so the two logs can be compared
    // after a failure.
    if (expected.str() != actual) std::ofstream(name + ".actual.txt") << actual;
    EXPECT_EQ(expected.str(), actual) << "actual log written to " << name << ".actual.txt";
  }
  // Tunes through the wrapper with the last channel recorded.
  void TuneTo(int32_t major, int32_t minor) { ASSERT_EQ(0, wrapper->SetChannel(major, minor, false, true)); }

  // Plain pointers do not keep the objects alive; the locks taken in the set-up do.
  RecordingRoot* root = nullptr;
  Wrapper::Wrapper* wrapper = nullptr;
};

}  // namespace WrapperTests
