// A test fixture that intercepts runtime panics and leaves no object, signal or
// timer behind for the next test.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/ewrt.h"

namespace TestSupport {

struct Panic : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void ThrowPanic(const std::string& message) { throw Panic(message); }

// The panic text of `body`, or "" when it did not panic.
template <class F>
std::string PanicText(F&& body) {
  try {
    body();
  } catch (const Panic& panic) {
    return panic.what();
  }
  return "";
}

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHook_ = Ew::SetPanicHook(&ThrowPanic);
    EwSetTickSource(&Ew::ManualClock::Ticks);
    Ew::ManualClock::Now = 0;
    EwSetTickSource(&Ew::ManualClock::Ticks);
  }
  void TearDown() override {
    // An empty root set makes the collection drop every object and signal.
    EwReclaimMemory();
    EwSetLanguage(0);
    EwSetStyles(0);
    EwSetCollectorStress(0);
    EwSetTickSource(nullptr);
    Ew::SetPanicHook(previousHook_);
  }
  static void Advance(uint32_t ms) { Ew::ManualClock::Now += ms; }
  // One GUI cycle: the expired timers, then the posted signals, a collection
  // after each when the collector is under stress.
  static void Cycle() {
    EwProcessTimers();
    EwStressPoint();
    EwProcessSignals();
    EwStressPoint();
  }
  // Lets `ms` pass at once, then runs one GUI cycle.
  static void Wait(uint32_t ms) {
    Advance(ms);
    Cycle();
  }
  // Lets `ms` pass on the manual clock in steps of `step` ms (the last one
  // shorter when it must be), one GUI cycle after each.
  static void Run(uint32_t ms, uint32_t step = 10) {
    for (uint32_t done = 0; done < ms;) {
      uint32_t now = ms - done < step ? ms - done : step;
      Advance(now);
      done += now;
      Cycle();
    }
  }

 private:
  Ew::PanicHook previousHook_ = nullptr;
};

}  // namespace TestSupport
