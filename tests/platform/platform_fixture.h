// A fresh simulated set for each test: its own root directory, default
// state, empty request log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/control.h"
#include "tests/support/set_root.h"

class SimulatedSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(set_.Make("tvset"));
    set_.Export();
    root_ = set_.path();
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
  }
  void TearDown() override {
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    set_.Remove();
  }
  TestSupport::ScratchSetRoot set_;
  std::string root_;
};
