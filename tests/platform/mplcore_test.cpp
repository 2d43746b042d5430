#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/bkni.h"
#include "platform/mplcore.h"
#include "platform/os_sem.h"
#include "platform_fixture.h"
#include "tests/support/eventually.h"

namespace {

using CoreTest = SimulatedSet;

struct NameProbe {
  char name[32];
};

void read_own_name(void* argument) {
  auto* probe = static_cast<NameProbe*>(argument);
  pthread_getname_np(pthread_self(), probe->name, sizeof probe->name);
}

TEST_F(CoreTest, NamedThreadRunsUnderItsNameAndIsJoined) {
  NameProbe probe{};
  MPLCore_ThreadHandle thread = MPLCore_ThreadCreateNamed("command_task", 40, read_own_name, &probe);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(MPLCore_ThreadJoin(thread), 0);
  EXPECT_STREQ(probe.name, "command_task");
  EXPECT_TRUE(TVCTL_HasRequest("MPLCore_ThreadCreateNamed command_task 40"));
}

TEST_F(CoreTest, QueueKeepsOrderAndRefusesWhenFull) {
  MPLCore_QueueId queue = MPLCore_QueueCreate("q", 2, 1);
  ASSERT_NE(queue, 0u);
  int a = 1, b = 2, c = 3;
  EXPECT_EQ(MPLCore_QueuePost(queue, &a), MPLCORE_QUEUE_OK);
  EXPECT_EQ(MPLCore_QueuePost(queue, &b), MPLCORE_QUEUE_OK);
  EXPECT_EQ(MPLCore_QueuePost(queue, &c), MPLCORE_QUEUE_FULL);
  void* message = nullptr;
  ASSERT_EQ(MPLCore_QueueWait(queue, &message, 0), MPLCORE_QUEUE_OK);
  EXPECT_EQ(message, &a);
  ASSERT_EQ(MPLCore_QueueWait(queue, &message, 0), MPLCORE_QUEUE_OK);
  EXPECT_EQ(message, &b);
  EXPECT_EQ(MPLCore_QueueWait(queue, &message, 0), MPLCORE_QUEUE_TIMEOUT);
  MPLCore_QueueDestroy(queue, nullptr);
}

TEST_F(CoreTest, DestroyedQueueDrainsAndEndsWaiters) {
  // The set's clock stands still, so the waiter's hour never runs out: it
  // blocks until the queue goes away.
  TVCTL_UseManualClock(1);
  MPLCore_QueueId queue = MPLCore_QueueCreate("q", 4, 1);
  std::atomic<uint32_t> waiter_result{0};
  std::thread waiter([&] {
    void* message = nullptr;
    waiter_result = MPLCore_QueueWait(queue, &message, 3600 * 1000);
  });
  EXPECT_TRUE(TVCTL_WaitForTimedWaiters(1, TestSupport::kPatienceMs)) << "the waiter blocks";
  static std::vector<int> drained;
  drained.clear();
  MPLCore_QueueDestroy(queue, [](void* m) { drained.push_back(*static_cast<int*>(m)); });
  waiter.join();
  EXPECT_EQ(waiter_result.load(), MPLCORE_QUEUE_INVALID);
  int late = 7;
  EXPECT_EQ(MPLCore_QueuePost(queue, &late), MPLCORE_QUEUE_INVALID) << "posting to a destroyed queue is refused";

  MPLCore_QueueId second = MPLCore_QueueCreate("q2", 4, 1);
  int left = 5;
  MPLCore_QueuePost(second, &left);
  MPLCore_QueueDestroy(second, [](void* m) { drained.push_back(*static_cast<int*>(m)); });
  EXPECT_EQ(drained, std::vector<int>{5});
}

TEST_F(CoreTest, EventWaitTimesOutOnTheSetsClock) {
  TVCTL_UseManualClock(1);
  BKNI_EventHandle event = nullptr;
  ASSERT_EQ(BKNI_CreateEvent(&event), BERR_SUCCESS);
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = BKNI_WaitForEvent(event, 12000); });
  ASSERT_TRUE(TVCTL_WaitForTimedWaiters(1, TestSupport::kPatienceMs));
  TVCTL_AdvanceClock(11999);
  // 1 ms before the time-out the wait can only end by the event.
  BKNI_SetEvent(event);
  waiter.join();
  EXPECT_EQ(result.load(), BERR_SUCCESS) << "still waiting 1 ms before the time-out";

  std::thread late([&] { result = BKNI_WaitForEvent(event, 12000); });
  ASSERT_TRUE(TVCTL_WaitForTimedWaiters(1, TestSupport::kPatienceMs));
  TVCTL_AdvanceClock(11999);
  TVCTL_AdvanceClock(1);
  late.join();
  EXPECT_EQ(result.load(), BERR_TIMEOUT);

  std::thread second([&] { result = BKNI_WaitForEvent(event, 12000); });
  BKNI_SetEvent(event);
  second.join();
  EXPECT_EQ(result.load(), BERR_SUCCESS);
  BKNI_DestroyEvent(event);
}

TEST_F(CoreTest, SemaphoreExcludesAndTimesOut) {
  OS_SemHandle lock = OS_SemCreate("gui", 1);
  ASSERT_EQ(OS_SemTakeTrack(lock, -1, __FILE__, __LINE__), 0);
  EXPECT_NE(OS_SemTakeTrack(lock, 0, __FILE__, __LINE__), 0);
  EXPECT_EQ(OS_SemGive(lock), 0);
  EXPECT_EQ(OS_SemTakeTrack(lock, 0, __FILE__, __LINE__), 0);
  OS_SemGive(lock);
  OS_SemDelete(lock);
}

}  // namespace
