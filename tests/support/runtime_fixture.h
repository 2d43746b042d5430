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

 private:
  Ew::PanicHook previousHook_ = nullptr;
};

}  // namespace TestSupport
