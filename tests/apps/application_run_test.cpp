// The application itself on the simulated set: the first start with an
// empty store runs the first-time set-up, finishing it stores the step and
// one backup, and the next start goes straight to television.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "apps/console.h"
#include "apps/root_binding.h"
#include "app_fixture.h"
#include "platform/control.h"
#include "platform/paths.h"
#include "units/PersistentData/PersistentData.h"

namespace {

using shell_test::AppTest;
using shell_test::eventually;

class ApplicationRunTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    shell::use_demo_root(false);
  }
  static std::string store_path() {
    char path[4096];
    EXPECT_EQ(TV_MapSetPath("/mnt/nvram/APP_NVRAM.dat", path, sizeof path), 0);
    return path;
  }
  // Set-up reports to the service manager: event 1 with 1 (will run) or 0
  // (will not), event 10 at its end.
  static int reports(int event, int value) {
    int count = 0;
    for (const auto& report : shell_test::async_events()) {
      if (report.event != event) continue;
      if (value < 0) {
        ++count;
      } else if (report.stored >= 4 && shell_test::block_words(report)[0] == value) {
        ++count;
      }
    }
    return count;
  }
  static void console(const std::string& script) {
    std::string text = script;
    std::FILE* input = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(input, nullptr);
    std::FILE* out = std::fopen("/dev/null", "w");
    shell::run_console(input, out);
    std::fclose(input);
    std::fclose(out);
  }
};

TEST_F(ApplicationRunTest, FirstStartRunsTheSetupAndTheNextGoesToTelevision) {
  const std::string store = store_path();
  ASSERT_FALSE(std::filesystem::exists(store));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(eventually([] { return reports(1, 1) == 1; })) << "the set-up will run";
  EXPECT_TRUE(std::filesystem::exists(store)) << "the defaults were written";
  EXPECT_FALSE(std::filesystem::exists(store + ".bakup"));

  // OK on every step takes its first choice and goes on.
  for (int step = 0; step < 12 && reports(10, -1) == 0; ++step) console("ok\n");
  ASSERT_EQ(reports(10, -1), 1) << "the set-up has finished";
  EXPECT_TRUE(std::filesystem::exists(store + ".bakup"));
  auto backup_written = std::filesystem::last_write_time(store + ".bakup");

  TVCTL_ServiceManagerStop();
  ASSERT_TRUE(TVCTL_WaitForRound(1, 0, 10000));
  TVCTL_ServiceManagerRun();
  ASSERT_TRUE(gui_up(2));
  // The set stayed on while the application restarted; it reports the
  // wake-up of the next power-on.
  TVCTL_ReportWakeUp(1);
  ASSERT_TRUE(eventually([] { return reports(1, 0) == 1; })) << "the second start runs no set-up";
  EXPECT_EQ(reports(1, 1), 1);
  stop();
  EXPECT_EQ(std::filesystem::last_write_time(store + ".bakup"), backup_written) << "one backup";

  auto* data = Ew::New<PersistentData::PersistentData>();
  EwLockObject(data);
  data->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
  EXPECT_EQ(data->GetInteger(EwNewStringAnsi("SetupStep")), 9);
  EXPECT_EQ(data->GetInteger(EwNewStringAnsi("CBListMask")), 111);
  EwUnlockObject(data);
}

}  // namespace
