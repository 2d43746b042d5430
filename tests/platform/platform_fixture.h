// A fresh simulated set for each test: its own root directory, default
// state, empty request log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/control.h"

class SimulatedSet : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tvset_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    setenv("TV_SET_ROOT", root_.c_str(), 1);
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
  }
  void TearDown() override {
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string root_;
};
