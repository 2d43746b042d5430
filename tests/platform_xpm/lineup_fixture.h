// Loads the default line-up and collects the middleware's reports.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/control.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"

namespace XpmTest {

struct Delivered {
  uint32_t kind;
  std::vector<int32_t> words;
  std::vector<unsigned char> bytes;
  std::thread::id thread;
};

class LineupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole set at its factory state first: a timer or a tune that a
    // test before left behind would report inside this test's pumps.
    TVCTL_ResetPlatform();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(nullptr, error, sizeof error)) << error;
    XPMSIM_SetReportSink(&Collect, this);
  }
  void TearDown() override {
    XPMSIM_StopThread();
    XPMSIM_SetReportSink(nullptr, nullptr);
  }
  static void Collect(void* context, uint32_t kind, const void* data, uint32_t length) {
    // The rating region the first digital programme brings is a test of its own.
    if (kind == XPM_REPORT_RATING_REGION_UPDATED) return;
    Delivered report{kind, {}, {}, std::this_thread::get_id()};
    if (data) {
      const auto* bytes = static_cast<const unsigned char*>(data);
      report.bytes.assign(bytes, bytes + length);
      report.words.resize(length / 4);
      std::memcpy(report.words.data(), data, report.words.size() * 4);
    }
    static_cast<LineupTest*>(context)->reports.push_back(std::move(report));
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    char line[512];
    for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) calls.push_back(line);
    return calls;
  }
  std::vector<Delivered> reports;
};

}  // namespace XpmTest
