// The recording timers in the running application: Blue on television
// opens the manual timer, the Record key the record options, whose first
// entry records the channel onto the set's USB disk. A disk that refuses
// the recording, stops it, or a set killed or stopped in its first moments
// leaves no recording listed that holds nothing.
#include <gtest/gtest.h>

#include <errno.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_timer.h"
#include "tests/support/faulty_files.h"
#include "tests/support/watchdog_pace.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Channels/GuideDialog.h"
#include "units/Record/TimerDialogs.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

class RecordConsoleTest : public ConsoleAppTest {};

TEST_F(RecordConsoleTest, BlueAndRecordOpenTheTimerScreensAndRecordNowRecords) {
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  char disk[4096];
  ASSERT_EQ(0, TV_PrepareSetPath("/mnt/removable/usba/.keep", disk, sizeof disk));

  console("blue\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_TRUE(open(WinIDs::WIN_ID_RecordTimerDialog));
  console("exit\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_FALSE(open(WinIDs::WIN_ID_RecordTimerDialog));

  console("rec\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_TRUE(open(WinIDs::WIN_ID_RecordOptionsDialog));
  console("ok\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; }));
  EXPECT_FALSE(open(WinIDs::WIN_ID_RecordOptionsDialog));
  bool file = false;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::filesystem::path(disk).parent_path(), error))
    file = file || entry.path().extension() == ".ts";
  EXPECT_TRUE(file) << "the recording is a file on the disk";
  stop();
}

TEST_F(RecordConsoleTest, RecordOnALaterProgrammeOfTheGuideOpensItsTimer) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  console("guide\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_FullEPGDialog); }));
  console("r\nd\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  console("rec\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  std::string caption, title;
  ASSERT_TRUE(on_gui([&] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* guide = Ew::Cast<Channels::FullEPGDialog>(widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog));
    auto* dialog = Ew::Cast<Record::EPGRecordTimerDialog>(widgets->FindForm(WinIDs::WIN_ID_EPGRecordTimerDialog));
    if (guide) title = shell_test::text_of(guide->GetFocusedProgramTitle());
    if (dialog) caption = shell_test::text_of(dialog->Caption);
  }));
  EXPECT_FALSE(title.empty());
  EXPECT_EQ(caption, title);
  // The guide's programme titles would show through the dialog's translucent
  // frame: the guide hides while the dialog covers it, and shows again after.
  auto guide_visible = [] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    Core::View* guide = widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog);
    return guide != nullptr && guide->Visible;
  };
  bool visible = true;
  ASSERT_TRUE(on_gui([&] { visible = guide_visible(); }));
  EXPECT_FALSE(visible);
  console("return\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  ASSERT_TRUE(on_gui([&] { visible = guide_visible(); }));
  EXPECT_TRUE(visible);
  stop();
}

// ---- What the disk does to a recording.

constexpr const char* kDisk = "/mnt/removable/usba";

class RecordingDiskTest : public ConsoleAppTest {
 protected:
  TestSupport::FaultyFiles& files() { return faulty_.files; }
  static std::string DiskHost() {
    char host[4096];
    return TV_PrepareSetPath((std::string(kDisk) + "/.keep").c_str(), host, sizeof host) == 0
               ? std::filesystem::path(host).parent_path().string()
               : std::string();
  }
  static void UsbIn() {
    ASSERT_FALSE(DiskHost().empty());
    console("usb in\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  }
  // A new set at 09:00 (no stored schedule overlaps a recording then), set
  // up, its disk in; with `reports` the set's reports reach the application
  // (a channel's acquisition among them closes the pop-ups).
  void NewSet(bool reports) {
    ASSERT_TRUE(clock_at(9, 0));
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup(false));
    if (reports) {
      shell_test::take_dispatched();
      shell_test::forward_tuner_reports();
      ASSERT_NO_FATAL_FAILURE(channel_acquired());
    }
    ASSERT_NO_FATAL_FAILURE(UsbIn());
  }
  // The process ends as a kill ends it: nothing more reaches the disk, and
  // the recorder finishes nothing. With `in_order` it is stopped as the
  // service manager's terminate stops it, which finishes the recordings.
  void EndProcess(bool in_order) {
    stop();
    if (in_order) XPMSIM_FinishRecordings();
  }
  // A new process on the same set root: the middleware from its factory
  // state, the application from what its files kept.
  void NextStart(bool reports) {
    files().Forget();
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    ASSERT_TRUE(clock_at(9, 0));
    shell_test::take_dispatched();
    if (reports) shell_test::forward_tuner_reports();
    start();
    ASSERT_TRUE(gui_up(1));
    if (reports) {
      ASSERT_NO_FATAL_FAILURE(channel_acquired());
    }
    ASSERT_NO_FATAL_FAILURE(UsbIn());
  }
  // The set's clock on by `ms`, in steps the watchdog keeps up with.
  static void RunClock(uint32_t ms) {
    constexpr uint32_t kStep = 1000;
    for (uint32_t done = 0; done < ms;) {
      uint32_t step = std::min(kStep, ms - done);
      ASSERT_TRUE(TestSupport::watchdog_fed_for(step)) << TestSupport::watchdog_report();
      TVCTL_AdvanceClock(step);
      deliver(step);
      done += step;
    }
  }
  static std::string MessageShown() {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(
          widgets ? widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar) : nullptr);
      return bar ? std::to_string(bar->MessageType) : std::string("none");
    });
  }
  // The timers that will record, by id and record; a timer taken back
  // stays written, switched off (its enable byte 0).
  static std::vector<std::string> ActiveTimers() {
    std::vector<std::string> timers;
    for (int id = 1; id < XPM_TIMER_COUNT; ++id) {
      XPM_TimerRecord record{};
      if (XPM_GetTimer(id, &record) != 0 || record.bytes[4] == 0) continue;
      std::string words = std::to_string(id) + ":";
      for (int at = 0; at < XPM_TIMER_RECORD_SIZE; ++at) words += " " + std::to_string(record.bytes[at]);
      timers.push_back(words);
    }
    return timers;
  }
  // The recordings of the disk as its recordings list gets them: file,
  // minutes, and the bytes the file holds ("none" without a file).
  static std::vector<std::string> Listed() {
    std::vector<std::string> listed;
    int32_t ids[256];
    int32_t count = 0;
    if (XPM_Get_All_Recorded_Show_Counts_with_Path(kDisk, 1, &count, ids, 256) != 0) return {"cannot list"};
    for (int32_t i = 0; i < std::min<int32_t>(count, 256); ++i) {
      XPM_RecordedShow show{};
      if (XPM_Get_Recorded_Show_with_Path(kDisk, ids[i], &show) != 0) continue;
      std::string place = show.info3;
      std::string file = place.substr(place.rfind('/') + 1);
      char host[4096];
      std::error_code error;
      std::string bytes = "none";
      if (TV_MapSetPath(place.c_str(), host, sizeof host) == 0 && std::filesystem::is_regular_file(host, error))
        bytes = std::to_string(std::filesystem::file_size(host, error));
      listed.push_back(file + " " + std::to_string(show.duration) + " min " + bytes + " bytes");
    }
    return listed;
  }
  // The recorder's own recordings among them.
  static std::vector<std::string> Recorded() {
    std::vector<std::string> own;
    for (const std::string& line : Listed())
      if (line.rfind("rec0_", 0) == 0 || line.rfind("rec1_", 0) == 0) own.push_back(line);
    return own;
  }
  static std::vector<std::string> DiskFiles() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DiskHost(), error))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // What a start must not find on the disk: a temporary file, a recorder's
  // file that no recording names, a recording that holds nothing.
  static std::string Leftovers() {
    std::string found;
    std::vector<std::string> listed = Listed();
    for (const std::string& name : DiskFiles()) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) found += "temporary " + name + "; ";
      bool own = name.rfind("rec0_", 0) == 0 || name.rfind("rec1_", 0) == 0;
      bool named = std::any_of(listed.begin(), listed.end(),
                               [&](const std::string& line) { return line.rfind(name + " ", 0) == 0; });
      if (own && !named) found += "unlisted " + name + "; ";
    }
    for (const std::string& line : Recorded())
      if (line.find(" 0 min ") != std::string::npos || line.find(" 0 bytes") != std::string::npos ||
          line.find(" none bytes") != std::string::npos)
        found += "empty " + line + "; ";
    return found;
  }
  TestSupport::FaultyFilesInUse faulty_;
};

// The disk refuses the recording's file or its database's line: the viewer
// sees why, and nothing records, is listed, stays on the disk or stays
// stored as a timer.
TEST_F(RecordingDiskTest, ARecordingTheDiskRefusesIsNotListedAndTheViewerSeesWhy) {
  ASSERT_NO_FATAL_FAILURE(NewSet(false));
  struct Case {
    const char* name;
    const char* operation;
    const char* path;
    int error;
    int32_t message;
  };
  const Case cases[] = {
      {"full disk", "open", "/rec0_", ENOSPC, NonMenuSystem::DirectMsgTypeRecordUSBNoEnoughSpace},
      {"read-only disk", "open", "/rec0_", EROFS, NonMenuSystem::DirectMsgTypeRecordFailed},
      {"faulty disk, made but not sized", "truncate", "/rec0_", EIO, NonMenuSystem::DirectMsgTypeRecordFailed},
      {"database full", "open", "/.recordings.txt", ENOSPC, NonMenuSystem::DirectMsgTypeRecordUSBNoEnoughSpace},
      {"database cannot be replaced", "rename", "/.recordings.txt", EIO, NonMenuSystem::DirectMsgTypeRecordFailed},
  };
  const std::vector<std::string> listed = Listed();
  const std::vector<std::string> on_disk = DiskFiles();
  const std::vector<std::string> timers = ActiveTimers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files().Fail(c.operation, c.path, c.error);
    console("rec\nok\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    EXPECT_TRUE(eventually([&] { return MessageShown() == std::to_string(c.message); })) << MessageShown();
    EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
    EXPECT_EQ(Listed(), listed);
    EXPECT_EQ(DiskFiles(), on_disk);
    EXPECT_EQ(ActiveTimers(), timers) << "the record-now timer was taken back";
    files().Forget();
    console("exit\n");
    ASSERT_TRUE(eventually([] { return MessageShown() == "none"; })) << MessageShown();
  }
  // With the disk well again the same keys record.
  console("rec\nok\n");
  EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; }));
  stop();
}

// The disk stops a recording under way, while it grows or at its end: the
// recording keeps what was written, lists that length, and the viewer sees
// why.
TEST_F(RecordingDiskTest, ARecordingTheDiskStopsKeepsWhatWasWrittenAndTheViewerSeesWhy) {
  ASSERT_NO_FATAL_FAILURE(NewSet(true));
  TVCTL_UseManualClock(1);
  struct Case {
    const char* name;
    int error;
    bool stopped_by_viewer;  // else the disk stops it while it grows
    int32_t message;
  };
  const Case cases[] = {
      {"full while it grows", ENOSPC, false, NonMenuSystem::DirectMsgTypeRecordUSBNoEnoughSpace},
      {"faulty at its end", EIO, true, NonMenuSystem::DirectMsgTypeRecordFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Recorded();
    console("rec\nok\n");
    ASSERT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; }));
    // Five seconds are written; what comes after, the disk refuses.
    ASSERT_NO_FATAL_FAILURE(RunClock(7000));
    files().Fail("truncate", "/rec0_", c.error);
    if (c.stopped_by_viewer) {
      console("stop\n");
      ASSERT_TRUE(eventually([] {
        return ask_gui([] {
          auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
          return std::string(widgets && widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog) ? "asked" : "");
        }) == "asked";
      })) << "STOP asks to end the recording";
      console("ok\n");
    } else {
      ASSERT_NO_FATAL_FAILURE(RunClock(5000));
    }
    EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] == 0; })) << "it stopped";
    EXPECT_TRUE(eventually([&] { return MessageShown() == std::to_string(c.message); })) << MessageShown();
    std::vector<std::string> added;
    for (const std::string& line : Recorded())
      if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
    ASSERT_EQ(added.size(), 1u) << testing::PrintToString(Recorded());
    EXPECT_NE(added[0].find(" 1 min 5000 bytes"), std::string::npos) << added[0];
    // The next case on a new set: this one keeps its record-now timer.
    EndProcess(true);
    ASSERT_NO_FATAL_FAILURE(NextStart(true));
    TVCTL_UseManualClock(1);
  }
  TVCTL_UseManualClock(0);
  stop();
}

// A set killed or stopped in order while a recording is under way. In its
// first second the recording holds nothing and the next start removes it;
// later it keeps what its file holds.
TEST_F(RecordingDiskTest, ARecordingCutShortByTheEndOfTheProcessKeepsWhatItsFileHolds) {
  ASSERT_NO_FATAL_FAILURE(NewSet(false));
  struct Case {
    const char* name;
    bool in_order;
    uint32_t ms;           // recorded before the end
    const char* kept;      // the listed recording's length and bytes, "" for none
  };
  const Case cases[] = {
      {"killed in its first second", false, 500, ""},
      {"terminated in its first second", true, 500, ""},
      {"killed after six seconds", false, 6000, " 1 min 5000 bytes"},
      {"terminated after six seconds", true, 6000, " 1 min 6000 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = Recorded();
    TVCTL_UseManualClock(1);
    console("rec\nok\n");
    ASSERT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; }));
    ASSERT_NO_FATAL_FAILURE(RunClock(c.ms));
    EndProcess(c.in_order);
    ASSERT_NO_FATAL_FAILURE(NextStart(false));
    std::vector<std::string> added;
    for (const std::string& line : Recorded())
      if (std::find(before.begin(), before.end(), line) == before.end()) added.push_back(line);
    if (*c.kept) {
      ASSERT_EQ(added.size(), 1u) << testing::PrintToString(Recorded());
      EXPECT_NE(added[0].find(c.kept), std::string::npos) << added[0];
    } else {
      EXPECT_TRUE(added.empty()) << testing::PrintToString(added);
    }
    EXPECT_EQ(Leftovers(), "");
  }
  stop();
}

// The set killed after each file call of a recording's start in turn, and
// at its first save of the set's state: whatever the start had written, the
// next start finds no temporary file, no file that no recording names and
// no recording that holds nothing.
TEST_F(RecordingDiskTest, AKillAtAnyCallOfARecordingsStartLeavesNothingBehindAfterTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(NewSet(false));
  TVCTL_UseManualClock(1);
  const std::string disk = DiskHost() + "/";
  int points = 0;
  for (int nth = 1;; ++nth) {
    SCOPED_TRACE("killed after call " + std::to_string(nth) + " on the disk");
    files().KillAfter(disk, nth);
    console("rec\nok\n");
    ASSERT_TRUE(eventually([&] { return files().Killed() || XPMSIM_GetRecorder().recording[0] != 0; }));
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    const bool killed = files().Killed();
    const std::vector<std::string> calls = files().Calls();
    EndProcess(false);
    ASSERT_NO_FATAL_FAILURE(NextStart(false));
    TVCTL_UseManualClock(1);
    EXPECT_EQ(Leftovers(), "") << testing::PrintToString(calls);
    if (!killed) break;  // the start made fewer calls: every point is done
    ++points;
    ASSERT_LT(nth, 100) << "a start that never ends its calls";
  }
  EXPECT_GE(points, 8) << "a file and its database line make at least that many calls";

  // The set's state is kept; its save at the recording's start is cut.
  stop();
  TVCTL_UseManualClock(0);
  TVCTL_ResetPlatform();
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a set that keeps its state";
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_NO_FATAL_FAILURE(UsbIn());
  TVCTL_UseManualClock(1);
  ASSERT_EQ(XPMSIM_SaveState(), 0);
  files().KillAfter(XPMSIM_StateFile(), 1);
  console("rec\nok\n");
  ASSERT_TRUE(eventually([&] { return files().Killed(); })) << "the state was saved";
  EndProcess(false);
  ASSERT_NO_FATAL_FAILURE(NextStart(false));
  EXPECT_EQ(Leftovers(), "");
  stop();
}

}  // namespace
