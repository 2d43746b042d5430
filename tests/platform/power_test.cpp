/*
 * Checks how the set goes into standby and wakes: which event reports a subscriber gets, which
 * keys reach the key listener, and whether the set counts as on. Two callbacks append to global
 * vectors under one mutex, and the fixture's Delivered and Keys take out and empty what has
 * gathered. Each check therefore sees only what arrived since the last one, and a report left
 * undrained would show up in the next comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/control.h"
#include "platform/remote.h"
#include "platform/xpm.h"
#include "platform/xpm_power.h"
#include "platform_fixture.h"
#include "tests/support/eventually.h"

namespace {

struct PowerReport {
  uint32_t kind;
  int32_t word;
  bool operator==(const PowerReport&) const = default;
};

std::mutex power_mutex;
std::vector<PowerReport> power_reports;
std::vector<int> power_keys;

// Keeps the kind and the first word of the payload. Without data, or with fewer than four bytes,
// the word stays -1, so such a report cannot be taken for a wake-up with reason 1.
void note_power_report(uint32_t, uint32_t kind, const void* data, uint32_t length) {
  int32_t word = -1;
  if (data != nullptr && length >= sizeof word) std::memcpy(&word, data, sizeof word);
  std::lock_guard<std::mutex> lock(power_mutex);
  power_reports.push_back({kind, word});
}

void note_power_key(void*, int raw, int pressed, uint64_t) {
  std::lock_guard<std::mutex> lock(power_mutex);
  // A press is kept as the positive code and a release as the negative: key 2 pressed and released
  // gives 2, -2.
  power_keys.push_back(pressed ? raw : -raw);
}

class PowerCycleTest : public SimulatedSet {
 protected:
  void SetUp() override {
    SimulatedSet::SetUp();
    power_reports.clear();
    power_keys.clear();
    REMOTE_SetKeyListener(note_power_key, nullptr);
  }
  // The callbacks are detached before the base resets the platform, so nothing from that reset is
  // recorded. A test may have unsubscribed already.
  void TearDown() override {
    REMOTE_SetKeyListener(nullptr, nullptr);
    XPM_UnsubscribeEventClient(note_power_report, 0);
    XPM_Term();
    SimulatedSet::TearDown();
  }
  // Subscribes, starts delivery and returns what arrived so far.
  std::vector<PowerReport> Subscribe() {
    XPM_SubscribeEventClient(note_power_report, 0);
    XPM_Init();
    return Delivered();
  }
  // Waits for delivery before taking the mutex; waiting with it held would block the callback that
  // has to add the report.
  std::vector<PowerReport> Delivered() {
    EXPECT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
    std::lock_guard<std::mutex> lock(power_mutex);
    std::vector<PowerReport> seen = power_reports;
    power_reports.clear();
    return seen;
  }
  // Does not wait as Delivered does, so the tests count on the listener having run by the time
  // TVCTL_PressKey returns.
  std::vector<int> Keys() {
    std::lock_guard<std::mutex> lock(power_mutex);
    std::vector<int> seen = power_keys;
    power_keys.clear();
    return seen;
  }
};

const PowerReport PowerWakeUp{3, 1};

TEST_F(PowerCycleTest, BootedSetReportsItsWakeUpOnceWhenTheApplicationSubscribes) {
  EXPECT_EQ(TVCTL_IsSetOn(), 1);
  EXPECT_EQ(Subscribe(), std::vector<PowerReport>{PowerWakeUp});
  // The application subscribing again within the same power-on hears nothing new.
  XPM_UnsubscribeEventClient(note_power_report, 0);
  EXPECT_EQ(Subscribe(), std::vector<PowerReport>{});
}

TEST_F(PowerCycleTest, PowerKeyInStandbyWakesTheSetInsteadOfReachingTheApplication) {
  struct Case {
    const char* what;
    int raw;
  };
  for (const Case& c : {Case{"remote", 2}, Case{"front panel", 255}}) {
    SCOPED_TRACE(c.what);
    // The returned reports are dropped on purpose: this drains any wake-up still due from the
    // power-on, which would otherwise be counted with the one the key causes.
    Subscribe();
    ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
    EXPECT_EQ(TVCTL_IsSetOn(), 0);

    TVCTL_PressKey(c.raw, 1, 0);
    TVCTL_PressKey(c.raw, 0, 0);
    EXPECT_EQ(Delivered(), std::vector<PowerReport>{PowerWakeUp});
    EXPECT_EQ(TVCTL_IsSetOn(), 1);
    EXPECT_EQ(Keys(), std::vector<int>{}) << "neither the press nor its release is a key";

    // Now on: POWER is an ordinary key again, and no wake-up is reported.
    TVCTL_PressKey(c.raw, 1, 0);
    TVCTL_PressKey(c.raw, 0, 0);
    EXPECT_EQ(Keys(), (std::vector<int>{c.raw, -c.raw}));
    EXPECT_EQ(Delivered(), std::vector<PowerReport>{});
    XPM_UnsubscribeEventClient(note_power_report, 0);
  }
}

TEST_F(PowerCycleTest, OtherKeysInStandbyNeitherWakeTheSetNorAreSwallowed) {
  Subscribe();
  ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
  TVCTL_PressKey(20, 1, 0);  // OK
  EXPECT_EQ(Keys(), std::vector<int>{20});
  EXPECT_EQ(Delivered(), std::vector<PowerReport>{});
  EXPECT_EQ(TVCTL_IsSetOn(), 0);
}

TEST_F(PowerCycleTest, ControlReportsAWakeUpWithAnyReasonAndSwitchesTheSetOn) {
  Subscribe();
  for (int reason = 1; reason <= 6; ++reason) {
    SCOPED_TRACE(reason);
    // Even reasons start from standby and odd ones from a set that is already on; both must give
    // one report carrying the reason.
    bool standby = reason % 2 == 0;
    if (standby) {
      ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
    }
    TVCTL_ReportWakeUp(reason);
    EXPECT_EQ(Delivered(), (std::vector<PowerReport>{{3, reason}}));
    EXPECT_EQ(TVCTL_IsSetOn(), 1);
  }
}

TEST_F(PowerCycleTest, StandbyAfterAFactoryResetLeavesTheSetOffUntilPower) {
  Subscribe();
  ASSERT_EQ(XPM_Reset(0), 0);
  EXPECT_EQ(TVCTL_IsSetOn(), 1) << "the reset itself does not switch the set";
  ASSERT_EQ(XPM_StandbyMode(0, 0), 0);
  EXPECT_EQ(TVCTL_IsSetOn(), 0);
  EXPECT_NE(XPM_StandbyMode(0, 0), 0) << "already off";

  // An application that subscribes while the set is off is not woken.
  XPM_UnsubscribeEventClient(note_power_report, 0);
  // Contrast with the first test, where subscribing to a set that is on brings the wake-up at
  // once. Here it comes only with the POWER press below, and just once.
  EXPECT_EQ(Subscribe(), std::vector<PowerReport>{});
  TVCTL_PressKey(2, 1, 0);
  EXPECT_EQ(Delivered(), std::vector<PowerReport>{PowerWakeUp});
  EXPECT_EQ(TVCTL_IsSetOn(), 1);
}

}  // namespace
