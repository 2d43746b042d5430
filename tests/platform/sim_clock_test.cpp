#include "platform/sim_clock.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

namespace clk = platform::clock;

class SimClock : public ::testing::Test {
 protected:
  void SetUp() override { clk::set_manual(true); }
  void TearDown() override { clk::set_manual(false); }
};

// A test steps the clock only while every timed waiter waits on. A waiter
// whose look finds its deadline reached is on its way out: the clock must not
// move again before it has run, or its sleep lasts a step longer than asked.
TEST_F(SimClock, AWaiterThatReachedItsDeadlineNoLongerHoldsTheClockSettled) {
  std::promise<void> looked_early, stepped, looked_due, finish;
  std::thread sleeper([&] {
    clk::Wait wait(true);
    std::uint64_t deadline = wait.look() + 50'000;
    looked_early.set_value();
    stepped.get_future().wait();
    EXPECT_GE(wait.look_until(deadline), deadline);
    looked_due.set_value();
    finish.get_future().wait();
  });
  looked_early.get_future().wait();
  EXPECT_TRUE(clk::settled(1)) << "a waiter that looked and waits on";
  clk::advance_us(50'000);
  EXPECT_FALSE(clk::settled(1)) << "the waiter has not seen the step yet";
  stepped.set_value();
  looked_due.get_future().wait();
  EXPECT_FALSE(clk::settled(1)) << "the waiter is due and must run before the next step";
  EXPECT_EQ(clk::timed_waiters(), 0);
  finish.set_value();
  sleeper.join();
}

// Steps taken only while settled add up to exactly the sleeps asked for.
TEST_F(SimClock, SleepsDriveTheClockByExactlyTheirLength) {
  std::atomic<bool> done{false};
  std::uint64_t start = clk::now_us();
  std::thread sleeper([&] {
    for (int i = 0; i < 20; ++i) clk::sleep_us(400'000);
    done = true;
  });
  while (!done) {
    if (clk::settled(1)) clk::advance_us(50'000);
    else std::this_thread::yield();
  }
  sleeper.join();
  EXPECT_EQ(clk::now_us() - start, 20u * 400'000u);
}

}  // namespace
