/*
 * Checks the data records for their default values, for keeping the records they refer to alive,
 * and for how TimerData decides that two timers differ. The tests run with collector stress on and
 * lock just the outermost records, so anything deeper survives only through references. The timer
 * tests extend the base fixture with two separately built but equal timers, then change one side
 * and compare.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/ewrt.h"
#include "units/Structures/Records.h"
#include "units/Structures/Time.h"

namespace {

using Structures::LocalTime;
using Structures::TimerData;

class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { EwSetCollectorStress(1); }
  void TearDown() override {
    EwSetCollectorStress(0);
    EwReclaimMemory();
  }
};

// Parameter and SourceType start at -1 and 1; the other fields checked here start at zero, false
// or null.
TEST_F(RecordsTest, DefaultsThatAreNotZero) {
  auto* message = Ew::New<Structures::Message>();
  EXPECT_EQ(message->Parameter, -1);
  EXPECT_EQ(message->Id, 0);
  EXPECT_EQ(message->Object.get(), nullptr);
  EXPECT_EQ(message->TargetClass, nullptr);

  auto* timer = Ew::New<TimerData>();
  EXPECT_EQ(timer->SourceType, 1);
  EXPECT_EQ(timer->StartTime.get(), nullptr);
  EXPECT_FALSE(timer->Enable);
}

// Records reached only through another record survive a collection.
TEST_F(RecordsTest, ReferencedRecordsStayAlive) {
  auto* all = Ew::New<Structures::AllActiveAppStatus>();
  // Only the container is locked; the entries must be reached through its array.
  EwLockObject(all);
  for (int i = 0; i < Structures::AllActiveAppStatus::Capacity; ++i) {
    all->Apps[i] = Ew::New<Structures::ActiveAppStatus>();
    // A different value per slot reveals entries that were lost or swapped by the collection.
    all->Apps[i]->AppType = i;
    all->Apps[i]->Name = EwNewStringAnsi("app");
  }
  auto* history = Ew::New<Structures::HistoryInfo>();
  EwLockObject(history);
  history->Channel = Ew::New<Structures::HistoryChannelInfo>();
  history->Channel->Channel = Ew::New<Structures::VirtualChannel>();
  // Sits two references below the locked record, so the collector has to follow the whole chain.
  history->Channel->Channel->Major = 7;
  history->Cec = Ew::New<Structures::HistoryCECInfo>();

  EwReclaimMemory();
  for (int i = 0; i < Structures::AllActiveAppStatus::Capacity; ++i) {
    EXPECT_EQ(all->Apps[i]->AppType, i);
    EXPECT_EQ(EwCompString(all->Apps[i]->Name, u"app"), 0);
  }
  EXPECT_EQ(history->Channel->Channel->Major, 7);
  EXPECT_NE(history->Cec.get(), nullptr);
  EwUnlockObject(history);
  EwUnlockObject(all);
}

class TimerDifferenceTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    a = Make();
    b = Make();
    EwLockObject(a);
    EwLockObject(b);
  }
  void TearDown() override {
    // Both locks are released before the base TearDown reclaims memory.
    EwUnlockObject(a);
    EwUnlockObject(b);
    RecordsTest::TearDown();
  }
  // Each call builds its own StartTime, so changing the start of one timer leaves the others
  // alone, and equal starts must be matched by value.
  static TimerData* Make() {
    auto* t = Ew::New<TimerData>();
    t->Enable = true;
    t->TimerId = 3;
    t->DaysOfWeek = 0x3E;
    t->Duration = 1800;
    t->Source = 29;
    t->Major = 7;
    t->Minor = 1;
    t->TimesType = 2;
    t->MapId = 1;
    t->StartTime = Ew::New<LocalTime>();
    t->StartTime->Year = 140;  // 2040, past the 32-bit range
    t->StartTime->Month = 4;
    t->StartTime->Day = 12;
    t->StartTime->Hour = 20;
    return t;
  }
  TimerData* a = nullptr;
  TimerData* b = nullptr;
};

// The equal pair must report no difference first; otherwise the single changes below would prove
// nothing.
TEST_F(TimerDifferenceTest, EachComparedFieldCounts) {
  EXPECT_FALSE(a->Difference(b));
  const std::pair<const char*, std::function<void(TimerData*)>> changes[] = {
      {"DaysOfWeek", [](TimerData* t) { t->DaysOfWeek = 1; }},
      {"Duration", [](TimerData* t) { t->Duration++; }},
      {"Source", [](TimerData* t) { t->Source = 0; }},
      {"Major", [](TimerData* t) { t->Major++; }},
      {"Minor", [](TimerData* t) { t->Minor++; }},
      {"Aux1", [](TimerData* t) { t->Aux1 = 20; }},
      {"Enable", [](TimerData* t) { t->Enable = false; }},
      {"TimesType", [](TimerData* t) { t->TimesType = 4; }},
      {"Aux2", [](TimerData* t) { t->Aux2 = 1; }},
      {"Aux3", [](TimerData* t) { t->Aux3 = 1; }},
      {"SourceType", [](TimerData* t) { t->SourceType = 2; }},
      {"MapId", [](TimerData* t) { t->MapId = 0; }},
      {"later start", [](TimerData* t) { t->StartTime->Minute = 1; }},
      {"earlier start", [](TimerData* t) { t->StartTime->Hour = 19; }},
      {"start a year earlier", [](TimerData* t) { t->StartTime->Year--; }},
      {"start without a time", [](TimerData* t) { t->StartTime = nullptr; }},
  };
  for (const auto& [name, change] : changes) {
    // A fresh timer each round keeps the changes from adding up, so each result depends on one
    // field.
    TimerData* other = Make();
    change(other);
    EXPECT_TRUE(a->Difference(other)) << name;
  }
}

// TimerId, StartEarly and EndDelay do not count as changes, and neither does a null argument.
TEST_F(TimerDifferenceTest, IgnoredFieldsAndMissingValues) {
  b->TimerId = 9;
  b->StartEarly = 60;
  b->EndDelay = 120;
  EXPECT_FALSE(a->Difference(b));
  EXPECT_FALSE(a->Difference(nullptr));
  // The direction matters. Without its own start time b reports no change, although its Duration
  // is 1 against 1800, whereas a timer with a start time does report one that lacks it.
  b->StartTime = nullptr;
  b->Duration = 1;
  EXPECT_FALSE(b->Difference(a)) << "a timer without a start time reports no change";
}

}  // namespace
