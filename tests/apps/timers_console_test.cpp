// The recording timers and their schedules in the running application, from
// the console: a new timer never takes over a stored schedule, and timers,
// their schedule rows and the set's clock come back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "menu_console_fixture.h"
#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/guide_listing.h"
#include "platform/xpm_disk_tools.h"
#include "platform/xpm_guide.h"
#include "platform/paths.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_time.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_video_plane.h"
#include "tests/support/faulty_files.h"
#include "tests/support/reference_image.h"
#include "tests/support/set_root.h"
#include "tests/support/watchdog_pace.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideDialog.h"
#include "units/Channels/MiniGuide.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/ApplicationPages.h"
#include "units/ProductWrapper/ListRecords.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/PlaybackDialog.h"
#include "units/Record/ScheduleList.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/UpcomingDialog.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

// Every scheduled show the upcoming list is made from, one line each.
std::vector<std::string> ScheduleRows() {
  std::vector<std::string> rows;
  DB_ScheduledShow show{};
  for (int status = DB_Get_First_Scheduled_Show(0, &show); status == 0;
       status = DB_Get_Scheduled_Show_Next(show.start_seconds, show.schedule_key, &show)) {
    rows.push_back("key " + std::to_string(show.schedule_key) + " timer " + std::to_string(show.info1) + " " +
                   std::to_string(show.major) + "-" + std::to_string(show.minor) + " tuner " +
                   std::to_string(show.tuner_id) + " at " + std::to_string(show.start_seconds) + " for " +
                   std::to_string(show.duration) + " active " + std::to_string(show.info2) + " " +
                   show.channel_name + " | " + show.title);
    if (rows.size() > 64) break;
  }
  return rows;
}

// The rows of `after` that `before` has not.
std::vector<std::string> Added(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> added;
  for (const std::string& row : after)
    if (std::find(before.begin(), before.end(), row) == before.end()) added.push_back(row);
  return added;
}

// The stored recording timers, by id, with their record's words.
std::vector<std::string> StoredTimers() {
  std::vector<std::string> timers;
  for (int id = 1; id < XPM_TIMER_COUNT; ++id) {
    XPM_TimerRecord record{};
    if (XPM_GetTimer(id, &record) != 0) continue;
    std::string words = std::to_string(id) + ":";
    for (int at = 0; at < XPM_TIMER_RECORD_SIZE; ++at) words += " " + std::to_string(record.bytes[at]);
    timers.push_back(words);
  }
  return timers;
}

// The timers that will record, as StoredTimers gives them: a timer taken
// back stays written, switched off (its enable byte 0).
std::vector<std::string> ActiveTimers() {
  std::vector<std::string> active;
  for (const std::string& timer : StoredTimers()) {
    XPM_TimerRecord record{};
    if (XPM_GetTimer(std::stoi(timer), &record) == 0 && record.bytes[4] != 0) active.push_back(timer);
  }
  return active;
}

// The timers the set holds, as StoredTimers gives them: a timer given back
// is reset to no day to record on, switched off or not.
std::vector<std::string> HeldTimers() {
  std::vector<std::string> held;
  for (const std::string& timer : StoredTimers()) {
    XPM_TimerRecord record{};
    int32_t days = 0;
    if (XPM_GetTimer(std::stoi(timer), &record) == 0) std::memcpy(&days, record.bytes + 56, sizeof days);
    if (days != 0) held.push_back(timer);
  }
  return held;
}

int64_t ClockNow() {
  XPM_LocalTime now{};
  if (XPM_GetLocalTime(&now) != 0) return -1;
  std::tm broken{};
  broken.tm_sec = now.second, broken.tm_min = now.minute, broken.tm_hour = now.hour;
  broken.tm_mday = now.day, broken.tm_mon = now.month, broken.tm_year = now.year;
  return static_cast<int64_t>(timegm(&broken));
}

class TimersConsoleTest : public ConsoleAppTest {
 protected:
  // The set's clock on by `ms` at most, in steps the watchdog keeps up
  // with, until `until`.
  static void RunClock(uint32_t ms, uint32_t step, const std::function<bool()>& until) {
    for (uint32_t done = 0; done < ms && !until(); done += step) {
      ASSERT_TRUE(TestSupport::watchdog_fed_for(step)) << TestSupport::watchdog_report();
      TVCTL_AdvanceClock(step);
      deliver(step);
    }
  }
  void UsbIn() {
    char disk[4096];
    ASSERT_EQ(0, TV_PrepareSetPath("/mnt/removable/usba/.keep", disk, sizeof disk));
    console("usb in\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  }
  // The message on screen: its type, or "none".
  static std::string MessageShown() {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(
          widgets ? widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar) : nullptr);
      return bar ? std::to_string(bar->MessageType) : std::string("none");
    });
  }
  // The question on screen: its confirmation type, or "-1".
  static std::string ConfirmShown() {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* confirm = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
          widgets ? widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog) : nullptr);
      return std::to_string(confirm ? confirm->ConfirmType : -1);
    });
  }
  // The keys that store a timer first (each adds one), then the keys that
  // open the screen `opened`; either may be "".
  static void PrepareAndOpen(const char* prepare, const char* opener, int32_t opened) {
    if (*prepare) {
      const size_t timers = StoredTimers().size();
      console(prepare);
      ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
      ASSERT_TRUE(eventually([&] { return StoredTimers().size() == timers + 1; })) << prepare;
    }
    if (*opener) {
      console(opener);
      ASSERT_TRUE(eventually([&] { return open(opened); })) << opener;
    }
  }
  // Down the upcoming list to the schedule stored switched off; false when
  // no such row comes.
  static bool FocusSwitchedOffSchedule() {
    auto focused = [] {
      return ask_gui([] {
        auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
        auto* list = Ew::Cast<Record::ScheduledRecordDialog>(
            widgets ? widgets->FindForm(WinIDs::WIN_ID_ScheduledRecordDialog) : nullptr);
        ListForm::ScheduledRecordListItem* row = list ? list->List.FocusedSchedule() : nullptr;
        return std::string(!row ? "none" : row->Active ? "on" : "off");
      });
    };
    for (int rows = 0; rows < 8; ++rows) {
      if (focused() == "off") return true;
      console("d\n");
      if (!shell::wait_for_gui(TestSupport::kPatienceMs)) return false;
    }
    return focused() == "off";
  }
  // A file as large as the disk, sparse on the host: the disk holds no
  // recording more.
  static void FillDisk() {
    char filler[4096];
    ASSERT_EQ(0, TV_PrepareSetPath("/mnt/removable/usba/filler.bin", filler, sizeof filler));
    { std::ofstream made(filler); }
    std::filesystem::resize_file(filler, 600ull << 30);
  }
  // The set up, its disk in, and "Record now (30 minutes)" recording.
  void RecordingNow() {
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup(false));
    UsbIn();
    console("rec\nok\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    ASSERT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; })) << "it records";
  }
  // A new set that keeps its state, set up, with or without its disk, and a
  // timer made with Blue and Done.
  void NewSetWithATimer(bool usb) {
    ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
    ASSERT_TRUE(clock_at(9, 0));
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup(false));
    if (usb) UsbIn();
    console("blue\nd\nok\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    // The sample schedules' timers and the new one.
    ASSERT_TRUE(eventually([] { return StoredTimers().size() == 5; })) << "a timer was stored";
  }
  // The set's reports reach the application; waits for the channel's
  // acquisition among them.
  static void ChannelAcquired() {
    shell_test::take_dispatched();
    shell_test::forward_tuner_reports();
    ASSERT_NO_FATAL_FAILURE(channel_acquired());
  }
  // Blue, the time typed as its pop-up gives it (hour 1-12, "AM" or "PM"),
  // with a repeat type and a length in minutes as their pop-ups give them
  // (0: as the dialog opens), and Done: one timer more, whose id it gives.
  // `summary` takes the first line Done's help shows.
  static int BlueTimerAt(int hour, int minute, const char* ampm, int32_t times_type = 0, int minutes = 0,
                         std::string* summary = nullptr) {
    console("blue\n");
    EXPECT_TRUE(eventually([] { return open(WinIDs::WIN_ID_RecordTimerDialog); }));
    EXPECT_TRUE(on_gui([&] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* dialog = Ew::Cast<Record::RecordTimerDialog>(widgets->FindForm(WinIDs::WIN_ID_RecordTimerDialog));
      if (!dialog) return;
      dialog->UpdateTimeSettings(hour, minute, EwNewStringAnsi(ampm));
      if (minutes) dialog->UpdateDurationSettings(minutes / 60, minutes % 60);
      if (times_type) {
        MainApp::DeviceInterface()->OnSetTimerTimesType(times_type);
        dialog->LoadOptionItem(dialog->TypeButton);
        dialog->RefreshGrayout();
      }
    }));
    const std::vector<std::string> before = StoredTimers();
    console("d\n");
    EXPECT_TRUE(shell::wait_for_gui(5000));
    if (summary) {
      *summary = ask_gui([] {
        auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
        auto* dialog = Ew::Cast<Record::RecordTimerDialog>(widgets->FindForm(WinIDs::WIN_ID_RecordTimerDialog));
        const std::string help = dialog ? shell_test::text_of(dialog->HelpText.String) : std::string();
        return help.substr(0, help.find('\n'));
      });
    }
    console("ok\n");
    std::vector<std::string> after;
    EXPECT_TRUE(eventually([&] { return (after = StoredTimers()).size() == before.size() + 1; }))
        << "the typed timer is stored";
    for (const std::string& timer : after) {
      const int id = std::stoi(timer);
      if (std::none_of(before.begin(), before.end(), [id](const std::string& t) { return std::stoi(t) == id; }))
        return id;
    }
    return -1;
  }
  // The upcoming list as GREEN opens it: the timer of each row, in order.
  static std::string UpcomingTimers() {
    console("green\n");
    if (!eventually([] { return open(WinIDs::WIN_ID_ScheduledRecordDialog); })) return "not open";
    const std::string timers = ask_gui([] {
      SkinBin::DB_ScheduledInfo* table = MainApp::DeviceInterface()->ScheduledRecordList;
      std::string ids;
      for (int32_t i = 0; table && i < std::min(table->NumEvents, SkinBin::DB_ScheduledInfo::Capacity); ++i)
        if (table->Events[i]) ids += (ids.empty() ? "" : " ") + std::to_string(table->Events[i]->Info1);
      return ids;
    });
    console("exit\n");
    EXPECT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_ScheduledRecordDialog); }));
    return timers;
  }
  // Set up with its disk, a timer made with Blue and Done, from now: the set
  // asks before it records. Its time-out waits on the set's clock.
  void TimerAsks() {
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup(false));
    // The channel's acquisition first, so that it closes no question.
    ASSERT_NO_FATAL_FAILURE(ChannelAcquired());
    UsbIn();
    use_set_clock();
    console("blue\nd\nok\n");
    ASSERT_TRUE(eventually([] { return ConfirmShown() == "64"; })) << "the timer's warning";
  }
  // Stops the application and starts it again on the same set root, as a
  // new process does: the set's families from their factory state, then
  // what the state file kept. Killed, the set writes nothing more first;
  // `meanwhile` runs while no process runs.
  void Restart(bool killed = false, const std::function<void()>& meanwhile = nullptr) {
    if (!killed) {
      ASSERT_EQ(XPMSIM_SaveState(), 0);
    }
    stop();
    // A new process runs on the real clock again.
    TVCTL_UseManualClock(0);
    TVCTL_ResetPlatform();
    if (meanwhile) meanwhile();
    ASSERT_EQ(XPMSIM_KeepState(1), 0) << "the kept state is read";
    // The set's reports flow from the start, as in the application's main.
    shell_test::forward_tuner_reports();
    start();
    ASSERT_TRUE(gui_up(1));
  }
};

// Each way of making a timer from television at a time of the factory day,
// and whether it meets a stored schedule on its tuner. Parade records on
// tuner 1 from 07:30 to 09:00, Midday Report from 12:00, Drama Night on
// tuner 2 from 20:00: a timer of tuner 1 made at 08:00 overlaps Parade, one
// made at 09:00 follows it, one made at 20:00 runs beside Drama Night. The
// guide's timers are its programmes on 2-1: Football Preview from 08:00 over
// Parade, Late Morning News up to Midday Report, and, in the guide the set
// reads at its start, Harbor Precinct at 20:00. An update switches on a
// schedule stored switched off: from 08:00 over Parade, from 06:30 up to it,
// from 20:00 beside Drama Night.
struct Way {
  const char* name;
  const char* opener;  // keys that open a screen to wait for, or ""
  int32_t opened;      // that screen's window id
  const char* keys;
  int hour, minute;
  bool conflict;
  int minutes;  // of the new timer
  bool listing = false;       // the guide of the running set, not the records' few programmes
  const char* prepare = "";   // keys before the opener
  bool update = false;        // the keys update the schedule stored switched off
  const char* title = nullptr;  // of the new row, when the guide names it
};

constexpr const char* kBlue = "blue\nd\nok\n";
constexpr const char* kRecordNow = "rec\nok\n";
// The record options' last entry, "Create a manual recording", and Done.
constexpr const char* kRecordPage = "rec\nu\nok\nd\nok\n";
// From the programme column: a later programme, its timer dialog and Done.
constexpr const char* kGuideNext = "r\nd\nrec\nd\nd\nd\nok\n";
constexpr const char* kGuideThird = "r\nd\nd\nrec\nd\nd\nd\nok\n";
// Blue's timer with Active cleared, and Done: stored switched off.
constexpr const char* kSwitchedOff = "blue\nok\nd\nok\n";
// OK on the focused schedule, Active set, and Update.
constexpr const char* kUpdate = "ok\nok\nd\nok\n";

class NewTimerTest : public TimersConsoleTest, public ::testing::WithParamInterface<Way> {
 protected:
  // The conflict list as the dialog loaded it: title, start and length of
  // each timer.
  static std::string ConflictsListed() {
    return ask_gui([] {
      SkinBin::ConflictTimerInfo* info = MainApp::DeviceInterface()->ConflictTimerList;
      std::string listed;
      for (int32_t i = 0; info && i < info->NumEvents && i < SkinBin::ConflictTimerInfo::Capacity; ++i) {
        SkinBin::ConflictTimerData* entry = info->Events[i];
        if (!entry || !entry->Timer || !entry->Timer->StartTime) continue;
        char line[160];
        std::snprintf(line, sizeof line, "%s %02d:%02d %d;", shell_test::text_of(entry->Title).c_str(),
                      entry->Timer->StartTime->Hour, entry->Timer->StartTime->Minute, entry->Timer->Duration);
        listed += line;
      }
      return listed;
    });
  }
};

TEST_P(NewTimerTest, KeepsEveryStoredScheduleAndMeetsAnOverlapWithTheConflictDialog) {
  const Way& way = GetParam();
  // The listing's stations keep Eastern time; the set is there too.
  if (way.listing) {
    ASSERT_EQ(0, XPM_SetTimeZone(5, 0));
  }
  ASSERT_TRUE(clock_at(way.hour, way.minute));
  if (way.listing) {
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  }
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  UsbIn();
  // An update keeps the start of the schedule it changes: the set's clock
  // holds still, so that the start does not fall behind it on the way.
  if (way.update) TVCTL_UseManualClock(1);
  ASSERT_NO_FATAL_FAILURE(PrepareAndOpen(way.prepare, way.opener, way.opened));
  // Taken once the screen is open: the upcoming list drops the schedules
  // that are over when it opens.
  const std::vector<std::string> before = ScheduleRows();
  const size_t timers_before = StoredTimers().size();
  ASSERT_FALSE(before.empty()) << "the sample schedules";
  if (way.update) {
    ASSERT_TRUE(FocusSwitchedOffSchedule()) << testing::PrintToString(before);
  }
  console(way.keys);
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  if (way.conflict) {
    // Parade as stored, and nothing written while the viewer decides.
    ASSERT_TRUE(eventually([] { return !ConflictsListed().empty(); })) << "the conflict dialog";
    EXPECT_EQ(ConflictsListed(), "Parade 07:30 5400;");
    EXPECT_NE(shell::status_line().find("Record::ConflictTimerDialog"), std::string::npos)
        << "the status names the dialog: " << shell::status_line();
    EXPECT_EQ(ScheduleRows(), before);
    console("ok\n");  // Modify
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  }
  // Modify switches Parade off and leaves the rest of it as it was.
  auto switched = [](std::string row, const char* from, const char* to) {
    return row.replace(row.find(from), std::strlen(from), to);
  };
  if (way.update) {
    // The same rows: the one switched off is on, and, after Modify, Parade off.
    std::vector<std::string> expected = before;
    for (std::string& row : expected) {
      bool parade = row.find("| Parade") != std::string::npos;
      if (way.conflict && parade) row = switched(row, " active 1 ", " active 0 ");
      if (!parade && row.find(" active 0 ") != std::string::npos) row = switched(row, " active 0 ", " active 1 ");
    }
    std::vector<std::string> after;
    EXPECT_TRUE(eventually([&] { return (after = ScheduleRows()) == expected; }))
        << "expected " << testing::PrintToString(expected) << "\nstored " << testing::PrintToString(after);
    EXPECT_EQ(StoredTimers().size(), timers_before) << "an update writes no new timer";
    TVCTL_UseManualClock(0);
    stop();
    return;
  }
  ASSERT_TRUE(eventually([&] { return StoredTimers().size() == timers_before + 1; })) << "a timer was stored";
  std::vector<std::string> after;
  ASSERT_TRUE(eventually([&] { return (after = ScheduleRows()).size() == before.size() + 1; }))
      << "one new row: " << testing::PrintToString(after);
  std::vector<std::string> added = Added(before, after);
  for (const std::string& row : before) {
    bool parade = row.find("| Parade") != std::string::npos;
    if (way.conflict && parade) {
      std::string off = switched(row, " active 1 ", " active 0 ");
      EXPECT_NE(std::find(after.begin(), after.end(), off), after.end()) << "inactive: " << row;
      added.erase(std::remove(added.begin(), added.end(), off), added.end());
    } else {
      EXPECT_NE(std::find(after.begin(), after.end(), row), after.end()) << "kept as it was: " << row;
    }
  }
  ASSERT_EQ(added.size(), 1u) << testing::PrintToString(after);
  EXPECT_NE(added[0].find(" active 1 "), std::string::npos) << added[0];
  EXPECT_NE(added[0].find(" for " + std::to_string(way.minutes) + " "), std::string::npos) << added[0];
  // A timer belongs to one schedule: the new one took no stored schedule's.
  std::vector<int> timer_ids;
  for (const std::string& row : after) {
    int id = std::stoi(row.substr(row.find(" timer ") + 7));
    if (id < 0) continue;
    EXPECT_EQ(std::count(timer_ids.begin(), timer_ids.end(), id), 0) << "timer " << id << " twice: " << row;
    timer_ids.push_back(id);
  }
  // At 08:00 the guide's "Football Preview" starts on the channel.
  if (way.conflict) {
    EXPECT_NE(added[0].find("| Football Preview"), std::string::npos) << added[0];
  }
  if (way.title) {
    EXPECT_NE(added[0].find(std::string("| ") + way.title), std::string::npos) << added[0];
  }
  // "Record now" records at once, after Modify over a conflict too.
  if (way.keys == kRecordNow) {
    EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; })) << "it records";
  }
  stop();
}

constexpr int32_t kGuide = WinIDs::WIN_ID_FullEPGDialog;
constexpr int32_t kUpcoming = WinIDs::WIN_ID_ScheduledRecordDialog;

INSTANTIATE_TEST_SUITE_P(
    Ways, NewTimerTest,
    ::testing::Values(Way{"BlueOverlapping", "", 0, kBlue, 8, 0, true, 60},
                      Way{"BlueAdjacent", "", 0, kBlue, 9, 0, false, 60},
                      Way{"BlueOtherTuner", "", 0, kBlue, 20, 0, false, 60},
                      Way{"RecordNowOverlapping", "", 0, kRecordNow, 8, 0, true, 30},
                      Way{"RecordNowAdjacent", "", 0, kRecordNow, 9, 0, false, 30},
                      Way{"RecordNowOtherTuner", "", 0, kRecordNow, 20, 0, false, 30},
                      Way{"RecordPageOverlapping", "", 0, kRecordPage, 8, 0, true, 60},
                      Way{"RecordPageAdjacent", "", 0, kRecordPage, 9, 0, false, 60},
                      Way{"RecordPageOtherTuner", "", 0, kRecordPage, 20, 0, false, 60},
                      Way{"GuideOverlapping", "guide\n", kGuide, kGuideNext, 7, 50, true, 120},
                      Way{"GuideAdjacent", "guide\n", kGuide, kGuideThird, 9, 0, false, 60},
                      Way{"GuideOtherTuner", "guide\n", kGuide, kGuideNext, 19, 50, false, 60, true, "", false,
                          "Harbor Precinct"},
                      Way{"UpdateOverlapping", "green\n", kUpcoming, kUpdate, 8, 0, true, 60, false, kSwitchedOff, true},
                      Way{"UpdateAdjacent", "green\n", kUpcoming, kUpdate, 6, 30, false, 60, false, kSwitchedOff, true},
                      Way{"UpdateOtherTuner", "green\n", kUpcoming, kUpdate, 20, 0, false, 60, false, kSwitchedOff,
                          true}),
    [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

// With the disk and without it: a timer made is kept either way, with its row.
class RestartTest : public TimersConsoleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RestartTest, TimersTheirSchedulesAndTheClockComeBackAfterARestart) {
  ASSERT_NO_FATAL_FAILURE(NewSetWithATimer(GetParam()));
  // The set runs on for ten minutes before it is stopped.
  TVCTL_UseManualClock(1);
  TVCTL_AdvanceClock(600000);
  const std::vector<std::string> rows = ScheduleRows();
  const std::vector<std::string> timers = StoredTimers();
  const int64_t stopped_at = ClockNow();
  ASSERT_GT(stopped_at, 0);

  Restart();
  EXPECT_EQ(StoredTimers(), timers);
  EXPECT_EQ(ScheduleRows(), rows) << "the rows came back with their timers";
  EXPECT_GE(ClockNow(), stopped_at) << "the clock ran on from where it stopped";
  EXPECT_LT(ClockNow(), stopped_at + 3600);
  XPMSIM_KeepState(0);
  stop();
}

INSTANTIATE_TEST_SUITE_P(Disk, RestartTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WithTheDisk" : "WithoutTheDisk");
                         });

// A state file written by a set stopped between a timer and its row: the
// start makes them agree, whichever of the two was written.
TEST_F(TimersConsoleTest, AtStartARowWithoutItsTimerIsDroppedAndATimerWithoutItsRowGetsOne) {
  ASSERT_NO_FATAL_FAILURE(NewSetWithATimer(true));
  const std::vector<std::string> timers = StoredTimers();
  // The new timer: the one with a row of its own beside the sample schedules.
  int id = -1;
  DBSIM_ScheduledRow kept{};
  for (const std::string& timer : timers)
    if (DBSIM_GetScheduledRow(std::stoi(timer), &kept) == 0) id = std::stoi(timer);
  ASSERT_GT(id, 0);
  ASSERT_EQ(DBSIM_GetScheduledRow(id, &kept), 0);
  // Its row gone: the timer was written, the row not yet.
  ASSERT_EQ(XPM_Delete_Scheduled_Show(kept.schedule_id), 0);
  Restart();
  DBSIM_ScheduledRow row{};
  ASSERT_EQ(DBSIM_GetScheduledRow(id, &row), 0) << "the timer got its row again";
  EXPECT_EQ(row.start_seconds, kept.start_seconds);
  EXPECT_EQ(row.duration, kept.duration);
  EXPECT_EQ(row.major * 1000 + row.minor, kept.major * 1000 + kept.minor);
  EXPECT_EQ(row.active, 1);

  // Its timer gone: the row was written, the timer not.
  XPM_TimerRecord blank{};
  XPMSIM_CheckTimers(0);
  ASSERT_EQ(XPM_SetTimer(id, blank), 0);
  XPMSIM_CheckTimers(1);
  Restart();
  EXPECT_NE(DBSIM_GetScheduledRow(id, &row), 0) << "no row for a timer that is not there";
  XPMSIM_KeepState(0);
  stop();
}

// "Record now" onto a disk that cannot hold the recording: the set says so
// and nothing records, is listed or stays stored; over a stored schedule,
// Modify in the conflict dialog leaves that schedule as it was too.
struct FullDiskWay {
  const char* name;
  int hour;
  bool conflict;  // the new timer overlaps Parade: the conflict dialog, then Modify
};

class FullDiskTest : public TimersConsoleTest, public ::testing::WithParamInterface<FullDiskWay> {};

TEST_P(FullDiskTest, RecordNowIsRefusedWithItsMessageAndChangesNoTimerNorSchedule) {
  const FullDiskWay& way = GetParam();
  ASSERT_TRUE(clock_at(way.hour, 0));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  UsbIn();
  ASSERT_NO_FATAL_FAILURE(FillDisk());
  const std::vector<std::string> rows = ScheduleRows();
  const std::vector<std::string> timers = ActiveTimers();
  console("rec\nok\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  if (way.conflict) {
    ASSERT_TRUE(eventually([] { return ask_gui([] {
                                  SkinBin::ConflictTimerInfo* info = MainApp::DeviceInterface()->ConflictTimerList;
                                  return std::string(info && info->NumEvents > 0 ? "conflict" : "none");
                                }) == "conflict"; }))
        << "the conflict dialog";
    console("ok\n");  // Modify
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  }
  EXPECT_TRUE(eventually([] {
    return MessageShown() == std::to_string(NonMenuSystem::DirectMsgTypeRecordUSBNoEnoughSpace);
  })) << MessageShown();
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
  std::vector<std::string> after;
  EXPECT_TRUE(eventually([&] { return (after = ScheduleRows()) == rows; }))
      << "before " << testing::PrintToString(rows) << "\nafter " << testing::PrintToString(after);
  EXPECT_EQ(ActiveTimers(), timers) << "no timer stored, none switched off";
  stop();
}

INSTANTIATE_TEST_SUITE_P(Ways, FullDiskTest,
                         ::testing::Values(FullDiskWay{"Alone", 9, false}, FullDiskWay{"OverAStoredSchedule", 8, true}),
                         [](const ::testing::TestParamInfo<FullDiskWay>& info) { return std::string(info.param.name); });

// A schedule whose time has come records at once when Done stores it: the
// manual timer from Blue, the guide's programme on air, and an update that
// switches a schedule on inside its time. On a disk that cannot hold the
// recording the set says so, and what Done stored or changed is taken back.
struct AtOnceWay {
  const char* name;
  int hour, minute;
  const char* prepare;  // keys before the opener
  const char* opener;   // keys that open a screen to wait for, or ""
  int32_t opened;       // that screen's window id
  const char* keys;
  bool update;  // the keys update the schedule stored switched off
};

void PrintTo(const AtOnceWay& way, std::ostream* out) { *out << way.name; }

class RecordAtOnceTest : public TimersConsoleTest, public ::testing::WithParamInterface<AtOnceWay> {};

TEST_P(RecordAtOnceTest, OnAFullDiskSaysWhyAndChangesNoTimerNorSchedule) {
  const AtOnceWay& way = GetParam();
  ASSERT_TRUE(clock_at(way.hour, way.minute));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  UsbIn();
  // The set's clock holds still: the schedule's start is now all the way to Done.
  TVCTL_UseManualClock(1);
  ASSERT_NO_FATAL_FAILURE(PrepareAndOpen(way.prepare, way.opener, way.opened));
  if (way.update) {
    ASSERT_TRUE(FocusSwitchedOffSchedule()) << testing::PrintToString(ScheduleRows());
  }
  ASSERT_NO_FATAL_FAILURE(FillDisk());
  const std::vector<std::string> rows = ScheduleRows();
  const std::vector<std::string> timers = HeldTimers();
  console(way.keys);
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_TRUE(eventually([] {
    return MessageShown() == std::to_string(NonMenuSystem::DirectMsgTypeRecordUSBNoEnoughSpace);
  })) << MessageShown();
  // The message came with the schedule taken back.
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
  EXPECT_EQ(ScheduleRows(), rows);
  EXPECT_EQ(HeldTimers(), timers) << "no timer stored, none changed";
  // Stopped on the held clock: the clock runs on only once nothing watches it.
  stop();
}

// Late Morning News is on air on 2-1 from 11:00 to Midday Report.
INSTANTIATE_TEST_SUITE_P(
    Ways, RecordAtOnceTest,
    ::testing::Values(AtOnceWay{"Blue", 9, 0, "", "", 0, kBlue, false},
                      AtOnceWay{"GuideOnAir", 11, 0, "", "guide\n", kGuide, "r\nrec\nd\nd\nd\nok\n", false},
                      AtOnceWay{"Update", 6, 30, kSwitchedOff, "green\n", kUpcoming, kUpdate, true}),
    [](const ::testing::TestParamInfo<AtOnceWay>& info) { return std::string(info.param.name); });

// "Record now" whose schedule row the database refuses: the set says so,
// and nothing records or stays stored, switched off or not.
TEST_F(TimersConsoleTest, RecordNowWhoseRowIsRefusedLeavesNoTimer) {
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  UsbIn();
  const std::vector<std::string> rows = ScheduleRows();
  const std::vector<std::string> timers = HeldTimers();
  {
    struct RowsRefused {
      RowsRefused() { DBSIM_FailCall("DB_Insert_Scheduled_Data", -1, DB_ERR_INVALID_ARGUMENT); }
      ~RowsRefused() { DBSIM_FailCall("DB_Insert_Scheduled_Data", -1, 0); }
    } refused;
    console(kRecordNow);
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    EXPECT_TRUE(eventually([] {
      return MessageShown() == std::to_string(NonMenuSystem::DirectMsgTypeRecordFailed);
    })) << MessageShown();
    EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
    EXPECT_EQ(ScheduleRows(), rows);
    EXPECT_EQ(HeldTimers(), timers) << "no timer stored, switched off or not";
  }
  // With the database well again the same keys record, with their row.
  console("exit\n");
  ASSERT_TRUE(eventually([] { return MessageShown() == "none"; })) << MessageShown();
  console(kRecordNow);
  EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; }));
  EXPECT_TRUE(eventually([&] { return ScheduleRows().size() == rows.size() + 1; }));
  stop();
}

// The warning before a timer records, answered Yes or left to its time-out,
// on a disk that cannot hold the recording: the set says why, and the timer
// and its schedule stay as they are.
class TimerWarningTest : public TimersConsoleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TimerWarningTest, OnAFullDiskTheRecordingSaysWhyAndTheTimerStays) {
  const bool yes = GetParam();
  ASSERT_TRUE(clock_at(9, 50));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  // The set's reports reach the application, its timer's warning among
  // them; the channel's acquisition comes first, so that it closes no
  // screen of what follows.
  ASSERT_NO_FATAL_FAILURE(ChannelAcquired());
  UsbIn();
  // Matinee, the programme after the one on air on 2-1, from 10:00.
  console("guide\n");
  ASSERT_TRUE(eventually([] { return open(kGuide); }));
  console(kGuideNext);
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  console("guide\n");
  ASSERT_TRUE(eventually([] { return !open(kGuide); }));
  const std::vector<std::string> rows = ScheduleRows();
  const std::vector<std::string> timers = HeldTimers();
  ASSERT_TRUE(std::any_of(rows.begin(), rows.end(),
                          [](const std::string& row) { return row.find("| Matinee") != std::string::npos; }))
      << testing::PrintToString(rows);
  ASSERT_NO_FATAL_FAILURE(FillDisk());
  // The pop-ups' time-outs run on the set's clock too.
  use_set_clock();
  ASSERT_NO_FATAL_FAILURE(RunClock(15 * 60 * 1000, 5000, [] { return ConfirmShown() == "64"; }));
  ASSERT_EQ(ConfirmShown(), "64") << "the timer's warning";
  if (yes) {
    console("ok\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  } else {
    ASSERT_NO_FATAL_FAILURE(RunClock(20000, 500, [] { return ConfirmShown() != "64"; }));
  }
  EXPECT_EQ(ConfirmShown(), "-1");
  EXPECT_TRUE(eventually([] {
    return MessageShown() == std::to_string(NonMenuSystem::DirectMsgTypeRecordUSBNoEnoughSpace);
  })) << MessageShown();
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
  EXPECT_EQ(ScheduleRows(), rows);
  EXPECT_EQ(HeldTimers(), timers);
  stop();
}

INSTANTIATE_TEST_SUITE_P(Answers, TimerWarningTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Yes" : "NoAnswer");
                         });

// "Record now" shows that it records: the channel's banner comes up with its
// recording mark. The keys that cannot act while the tuner records say why,
// and STOP asks to end the recording.
TEST_F(TimersConsoleTest, RecordNowShowsTheRecordingMarkAndRefusedKeysSayWhy) {
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_NO_FATAL_FAILURE(RecordingNow());
  EXPECT_TRUE(eventually([] {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* guide = Ew::Cast<Channels::MiniGuideDialog>(widgets ? widgets->FindForm(WinIDs::WIN_ID_InfoBanner) : nullptr);
      Channels::ProgramForm* banner = guide ? guide->Banner.get() : nullptr;
      bool marked = banner && banner->LiveStateIcon.OnGetVisible() &&
                    banner->LiveStateIcon.Bitmap.get() == SkinBin::Art::Bitmap(Bitmaps::BannerRecord);
      return std::string(marked ? "marked" : "unmarked");
    }) == "marked";
  })) << "the banner with its recording mark";

  const struct {
    const char* keys;
    int message;
  } refused[] = {{"red\n", NonMenuSystem::DirectMsgTypeRecordTunerInUse},
                 {"rec\n", NonMenuSystem::DirectMsgTypeRecordTunerInUse}};
  for (const auto& row : refused) {
    SCOPED_TRACE(row.keys);
    console(row.keys);
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    EXPECT_TRUE(eventually([&] { return MessageShown() == std::to_string(row.message); })) << MessageShown();
  }
  console("stop\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  EXPECT_TRUE(eventually([] {
    return ConfirmShown() == "56";  // stop the recording
  })) << "STOP asks to end the recording";
  EXPECT_NE(XPMSIM_GetRecorder().recording[0], 0) << "still recording until the viewer answers";
  stop();
}

// A timer whose time still runs when the set starts again records the rest
// of it: the recording the stop cut goes on at once, without the warning a
// timer that had not begun to record gives (TimersTest in the platform's
// tests).
TEST_F(TimersConsoleTest, ATimerWhoseTimeStillRunsAtARestartRecordsOn) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_NO_FATAL_FAILURE(RecordingNow());
  // Ten minutes of the half hour go by, then the set stops.
  TVCTL_UseManualClock(1);
  TVCTL_AdvanceClock(600000);
  Restart();
  ASSERT_NO_FATAL_FAILURE(UsbIn());
  EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; })) << "it records on";
  EXPECT_EQ(ConfirmShown(), "-1") << "without asking";
  XPMSIM_KeepState(0);
  stop();
}

// A recording under way when the set is killed goes on at once at the next
// start, in its file after what the file held and under its row, without the
// question a timer asks before it records, and holds only what was recorded
// while the set was up. The set's state names it before its first second:
// "Record now" at 08:00, over the stored Parade, confirmed with Modify (which
// stores its timer switched off until the recording runs) and killed right
// after the state's write during the recording's start (the 100 ms a viewer
// sees after the confirming OK), right after its row's write (300 ms), or
// 800 ms in with nothing written since; "Record now" at 09:00 four seconds
// in; a timer's recording, whose file holds its first five seconds, seven
// seconds in.
enum class KillPoint { AfterTheRun, RightAfterTheStateWrite, RightAfterTheRowWrite };

enum class Recorded { NowOverParade, Now, ByTimer };

struct CutCase {
  const char* name;
  Recorded how;
  KillPoint kill;
  uint32_t ms;      // recorded before the kill
  uint64_t kept;    // bytes its file holds then
};

// A recording under way, the disk's and the set's files of it, and a kill.
class KeptRecordingTest : public TimersConsoleTest {
 protected:
  static std::string DiskHost() {
    char host[4096];
    return TV_MapSetPath("/mnt/removable/usba", host, sizeof host) == 0 ? std::string(host) : std::string();
  }
  // The recorder's lines of the disk's own database, listed or under way:
  // id, file and start.
  static std::vector<std::string> DiskLines() {
    std::ifstream in(DiskHost() + "/.recordings.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string kind, id, place, tuner, medium, channel, start;
      words >> kind >> id >> place >> tuner >> medium >> channel >> start;
      if (kind == "recorded" && place.find("/rec") != std::string::npos) lines.push_back(id + " " + place + " " + start);
    }
    return lines;
  }
  // A value of the set's state file as the set last wrote it; empty when absent.
  static std::string KeptValue(const std::string& key) {
    char host[4096];
    if (TV_MapSetPath(XPMSIM_StateFile(), host, sizeof host) != 0) return "";
    std::ifstream in(host);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key + " = ", 0) == 0) return line.substr(key.size() + 3);
    return "";
  }
  // The recorder's recordings the recordings list shows: file, start and minutes.
  static std::vector<std::string> ListedOwn() {
    std::vector<std::string> listed;
    int32_t ids[256];
    int32_t count = 0;
    if (XPM_Get_All_Recorded_Show_Counts_with_Path("/mnt/removable/usba", 1, &count, ids, 256) != 0) return {"none"};
    for (int32_t i = 0; i < std::min<int32_t>(count, 256); ++i) {
      XPM_RecordedShow show{};
      if (XPM_Get_Recorded_Show_with_Path("/mnt/removable/usba", ids[i], &show) != 0) continue;
      std::string place = show.info3;
      if (place.find("/rec") == std::string::npos) continue;
      listed.push_back(place + " at " + std::to_string(show.start_seconds) + " for " + std::to_string(show.duration));
    }
    return listed;
  }
  static int64_t FileBytes(const std::string& set_path) {
    char host[4096];
    std::error_code error;
    if (TV_MapSetPath(set_path.c_str(), host, sizeof host) != 0) return -1;
    auto bytes = std::filesystem::file_size(host, error);
    return error ? -1 : static_cast<int64_t>(bytes);
  }
  static bool Recording() { return XPMSIM_GetRecorder().recording[0] != 0; }
  // A timer made with Blue and Done records once the viewer agrees.
  void TimerRecording() {
    ASSERT_NO_FATAL_FAILURE(TimerAsks());
    console("ok\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    ASSERT_TRUE(eventually(Recording)) << "it records";
  }
  // What the next start says on its standard error, from the restart of a
  // killed set until its disk is in.
  std::string RestartKilledSaying(const std::function<void()>& meanwhile = nullptr) {
    faulty_.files.Forget();
    testing::internal::CaptureStderr();
    Restart(true, meanwhile);
    UsbIn();
    return testing::internal::GetCapturedStderr();
  }

  TestSupport::FaultyFilesInUse faulty_;
};

class CutRecordingTest : public KeptRecordingTest, public ::testing::WithParamInterface<CutCase> {
 protected:
  // "Record now" over Parade, confirmed with Modify, with the set killed
  // right after the replacement of a file during the recording's start
  // (nothing of the process reaches a disk after it), or left recording.
  void RecordNowOverParade(KillPoint kill) {
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup(false));
    UsbIn();
    console("rec\nok\n");
    ASSERT_TRUE(eventually([] { return shell::status_line().find("Record::ConflictTimerDialog") != std::string::npos; }))
        << "the conflict with Parade";
    // What the set changed so far is written first; the clock held by hand
    // writes nothing more by itself.
    ASSERT_EQ(XPMSIM_SaveState(), 0);
    TVCTL_UseManualClock(1);
    if (kill != KillPoint::AfterTheRun)
      faulty_.files.KillAfter("rename",
                              kill == KillPoint::RightAfterTheStateWrite ? XPMSIM_StateFile() : "usba/.recordings.txt", 1);
    console("ok\n");  // Modify
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    if (kill == KillPoint::AfterTheRun) {
      ASSERT_TRUE(eventually(Recording)) << "it records";
    } else {
      ASSERT_TRUE(eventually([&] { return faulty_.files.Killed(); })) << "the start wrote the file";
    }
  }
};

TEST_P(CutRecordingTest, GoesOnAtOnceInItsFileUnderItsRow) {
  const CutCase& c = GetParam();
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  ASSERT_TRUE(clock_at(c.how == Recorded::NowOverParade ? 8 : 9, 0));
  start();
  if (c.how == Recorded::NowOverParade) {
    ASSERT_NO_FATAL_FAILURE(RecordNowOverParade(c.kill));
  } else if (c.how == Recorded::Now) {
    ASSERT_NO_FATAL_FAILURE(RecordingNow());
  } else {
    ASSERT_NO_FATAL_FAILURE(TimerRecording());
  }
  TVCTL_UseManualClock(1);
  ASSERT_NO_FATAL_FAILURE(RunClock(c.ms, 1000, [] { return false; }));
  // What the set keeps, written as it is a second after any change.
  if (c.ms >= 1000) {
    ASSERT_EQ(XPMSIM_SaveState(), 0);
  }
  const std::string file = KeptValue("recorder.under_way.0.file");
  ASSERT_NE(file, "") << "the set's state names the recording under way";
  ASSERT_EQ(FileBytes(file), static_cast<int64_t>(c.kept));
  // Its start, as the disk keeps it (to the minute).
  char start_text[32] = "";
  const std::time_t started = static_cast<std::time_t>(std::stoll(KeptValue("recorder.under_way.0.start")));
  std::tm broken{};
  ASSERT_TRUE(gmtime_r(&started, &broken));
  std::strftime(start_text, sizeof start_text, "%Y-%m-%dT%H:%M", &broken);
  // The row, when the kill let its write through.
  const std::vector<std::string> row = DiskLines();
  ASSERT_EQ(row.size(), c.kill == KillPoint::RightAfterTheStateWrite ? 0u : 1u) << testing::PrintToString(row);
  const std::string timer = KeptValue("recorder.under_way.0").substr(0, KeptValue("recorder.under_way.0").find(' '));
  const std::vector<std::string> listed = ListedOwn();

  // Killed: nothing more is written, the recorder ends nothing. A new process.
  const std::string said = RestartKilledSaying();
  EXPECT_TRUE(eventually(Recording)) << "it records on at once";
  EXPECT_EQ(said.find(file.substr(file.rfind('/') + 1) + " held nothing"), std::string::npos) << said;
  EXPECT_EQ(said.find(file.substr(file.rfind('/') + 1) + " was named by no recording"), std::string::npos) << said;
  const std::vector<std::string> going_on = DiskLines();
  ASSERT_EQ(going_on.size(), 1u) << "one row";
  EXPECT_EQ(going_on[0].substr(going_on[0].find(' ') + 1), file + " " + start_text) << "its file and its start";
  // Its row, empty or not, with its id; one the kill kept from the disk is
  // written at the start.
  if (!row.empty()) {
    EXPECT_EQ(going_on, row);
  }
  EXPECT_EQ(FileBytes(file), static_cast<int64_t>(c.kept)) << "the file keeps what it held";
  EXPECT_EQ(ListedOwn(), listed) << "under way, not listed yet";
  int32_t active = -1;
  ASSERT_EQ(0, XPM_GetActiveTimer(0, &active));
  EXPECT_EQ(std::to_string(active), timer) << "its timer's recording";
  const std::vector<std::string> schedules = ScheduleRows();
  TVCTL_UseManualClock(1);
  // It goes on without asking, after what the file held, with what the set
  // records while it is up and nothing for the time it was down.
  ASSERT_NO_FATAL_FAILURE(RunClock(20000, 1000, [] { return ConfirmShown() == "64"; }));
  EXPECT_EQ(ConfirmShown(), "-1") << "no question";
  EXPECT_TRUE(Recording());
  EXPECT_EQ(FileBytes(file), static_cast<int64_t>(c.kept + 20000)) << "twenty seconds more";
  EXPECT_EQ(ScheduleRows(), schedules);
  // Upcoming lists it with every schedule not over, so that it can be seen
  // and stopped.
  const std::string listed_timers = UpcomingTimers();
  const std::vector<std::string> not_over = ScheduleRows();
  EXPECT_NE((" " + listed_timers + " ").find(" " + timer + " "), std::string::npos)
      << "timer " << timer << " among " << listed_timers;
  EXPECT_EQ(std::count(listed_timers.begin(), listed_timers.end(), ' ') + 1, static_cast<long>(not_over.size()))
      << listed_timers << " / " << testing::PrintToString(not_over);

  // Stopped in order: listed once, from its first start, both parts in its file.
  stop();
  XPMSIM_FinishRecordings();
  const std::vector<std::string> after = ListedOwn();
  ASSERT_EQ(after.size(), listed.size() + 1) << testing::PrintToString(after);
  const std::string& kept = after.back();
  EXPECT_EQ(kept.substr(0, kept.find(" at ")), file) << kept;
  broken.tm_sec = 0;
  EXPECT_NE(kept.find(" at " + std::to_string(static_cast<int64_t>(timegm(&broken))) + " "), std::string::npos)
      << kept << " starts " << start_text;
  // The stop runs on the real clock again.
  EXPECT_GE(FileBytes(file), static_cast<int64_t>(c.kept + 20000));
  XPMSIM_KeepState(0);
}

INSTANTIATE_TEST_SUITE_P(
    Kills, CutRecordingTest,
    ::testing::Values(
        CutCase{"RecordNow100msInRightAfterTheStateWrite", Recorded::NowOverParade, KillPoint::RightAfterTheStateWrite, 0, 0},
        CutCase{"RecordNow300msInRightAfterTheRowWrite", Recorded::NowOverParade, KillPoint::RightAfterTheRowWrite, 0, 0},
        CutCase{"RecordNow800msIn", Recorded::NowOverParade, KillPoint::AfterTheRun, 800, 0},
        CutCase{"RecordNowFourSecondsIn", Recorded::Now, KillPoint::AfterTheRun, 4000, 0},
        CutCase{"TimerRecordingSevenSecondsIn", Recorded::ByTimer, KillPoint::AfterTheRun, 7000, 5000}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A daily and a weekly timer typed for 14:01 on Sunday 2012-01-01 for five
// minutes: the recording its question starts ends at 14:06, in one run and
// when the set is killed during it (right after the state's write as it
// starts, seven seconds in, three minutes in). A next start inside its time
// goes on with it to 14:06, and says nothing of removing its file; one an
// hour after 14:06 finds it over and leaves it as far as it came (one that
// held nothing goes). Either way the timer and its row stay for the next
// occurrence.
struct RepeatCut {
  const char* name;
  int32_t times_type;
  bool killed;
  uint32_t ms;   // recorded before the kill; 0: killed right after the state's write as it starts
  int64_t down;  // seconds the set stays off after the kill
};

void PrintTo(const RepeatCut& c, std::ostream* out) { *out << c.name; }

class RepeatingTimerTest : public KeptRecordingTest, public ::testing::WithParamInterface<RepeatCut> {
 protected:
  static int64_t Now() { return XPM_GetCurrentNetworkTime(); }
  static int64_t InstantAt(int hour, int minute) {
    uint32_t seconds = 0;
    EXPECT_EQ(0, XPM_LocalTime2NetworkSeconds(XPM_LocalTime{0, minute, hour, 1, 0, 112, 0, 0, 0}, &seconds));
    return seconds;
  }
  // The set's state file with its clock at `instant`, as a set off until then finds it.
  static void StateClockAt(int64_t instant) {
    char host[4096];
    ASSERT_EQ(0, TV_MapSetPath(XPMSIM_StateFile(), host, sizeof host));
    std::stringstream text;
    text << std::ifstream(host).rdbuf();
    std::ofstream(host) << TestSupport::StateWithValue(text.str(), "clock.instant", std::to_string(instant));
  }
};

TEST_P(RepeatingTimerTest, ItsRecordingEndsAtItsEnd) {
  const RepeatCut& c = GetParam();
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  ASSERT_TRUE(clock_at(13, 55));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  ASSERT_NO_FATAL_FAILURE(ChannelAcquired());
  UsbIn();
  use_set_clock();
  const int timer = BlueTimerAt(2, 1, "PM", c.times_type, 5);
  ASSERT_GT(timer, 0);
  const int64_t ends = InstantAt(14, 6);
  ASSERT_NO_FATAL_FAILURE(RunClock(10 * 60 * 1000, 5000, [] { return ConfirmShown() == "64"; }));
  ASSERT_EQ(ConfirmShown(), "64") << "the timer's warning";
  const std::vector<std::string> listed = ListedOwn();
  const bool as_it_starts = c.killed && c.ms == 0;
  if (as_it_starts) {
    ASSERT_EQ(XPMSIM_SaveState(), 0);
    faulty_.files.KillAfter("rename", XPMSIM_StateFile(), 1);
  }
  console("ok\n");
  if (as_it_starts) {
    ASSERT_TRUE(eventually([&] { return faulty_.files.Killed(); })) << "the start wrote the set's state";
  } else {
    ASSERT_TRUE(eventually(Recording)) << "it records";
  }
  int32_t active = -1;
  std::string file;
  bool goes_on = true;
  if (c.killed) {
    ASSERT_NO_FATAL_FAILURE(RunClock(c.ms, 1000, [] { return false; }));
    if (c.ms >= 1000) {
      ASSERT_EQ(XPMSIM_SaveState(), 0);
    }
    file = KeptValue("recorder.under_way.0.file");
    ASSERT_NE(file, "");
    EXPECT_EQ(KeptValue("recorder.under_way.0").rfind(std::to_string(timer) + " ", 0), 0u)
        << "the set keeps it as its timer's recording: " << KeptValue("recorder.under_way.0");
    const int64_t held = FileBytes(file), back_at = Now() + c.down;
    goes_on = back_at < ends;
    const std::string said = RestartKilledSaying([&] {
      if (c.down) StateClockAt(back_at);
    });
    use_set_clock();
    const std::string name = file.substr(file.rfind('/') + 1);
    if (goes_on) {
      EXPECT_TRUE(eventually(Recording)) << "it records on";
      EXPECT_EQ(said.find(name + " held nothing"), std::string::npos) << said;
      EXPECT_EQ(said.find(name + " was named by no recording"), std::string::npos) << said;
    } else {
      ASSERT_NO_FATAL_FAILURE(RunClock(5000, 1000, Recording));
      EXPECT_FALSE(Recording()) << "over an hour ago";
      EXPECT_EQ(FileBytes(file), held > 0 ? held : -1) << "as far as it came; one that held nothing goes";
    }
  }
  if (goes_on) {
    ASSERT_EQ(0, XPM_GetActiveTimer(0, &active));
    EXPECT_EQ(active, timer) << "the timer's recording";
    ASSERT_NO_FATAL_FAILURE(RunClock(10 * 60 * 1000, 1000, [] { return !Recording(); }));
    EXPECT_FALSE(Recording()) << "it ended";
    EXPECT_GE(Now(), ends);
    EXPECT_LT(Now(), ends + 2) << "at the end of its occurrence";
  }
  // Listed once, unless it held nothing.
  const std::vector<std::string> after = ListedOwn();
  if (goes_on || FileBytes(file) > 0) {
    ASSERT_EQ(after.size(), listed.size() + 1) << testing::PrintToString(after);
    if (!file.empty()) {
      EXPECT_EQ(after.back().rfind(file + " ", 0), 0u) << after.back();
    }
  } else {
    EXPECT_EQ(after, listed);
  }
  // The timer and its row stay for the next occurrence.
  const std::vector<std::string> timers = ActiveTimers();
  EXPECT_TRUE(std::any_of(timers.begin(), timers.end(),
                          [&](const std::string& t) { return std::stoi(t) == timer; }));
  const std::vector<std::string> rows = ScheduleRows();
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
    return row.find(" timer " + std::to_string(timer) + " ") != std::string::npos;
  })) << testing::PrintToString(rows);
  use_host_clock();
  XPMSIM_KeepState(0);
  stop();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, RepeatingTimerTest,
    ::testing::Values(RepeatCut{"DailyInOneRun", 1, false, 0, 0}, RepeatCut{"WeeklyInOneRun", 5, false, 0, 0},
                      RepeatCut{"DailyKilledAsItStarts", 1, true, 0, 0},
                      RepeatCut{"WeeklyKilledSevenSecondsIn", 5, true, 7000, 0},
                      RepeatCut{"DailyKilledThreeMinutesInBackAMinuteLater", 1, true, 180000, 60},
                      RepeatCut{"WeeklyKilledThreeMinutesInBackAnHourAfterItsEnd", 5, true, 180000, 3 * 3600},
                      RepeatCut{"DailyKilledAsItStartsBackAnHourAfterItsEnd", 1, true, 0, 2 * 3600}),
    [](const ::testing::TestParamInfo<RepeatCut>& info) { return std::string(info.param.name); });

// The set's state file with one hostile value, each alone in the file of a
// set that records: the set starts with everything else it kept (its clock,
// its timers and their rows, its channel and volume, the recording going on)
// and says which key it dropped, never a hardware address.
TEST_F(TimersConsoleTest, OneHostileValueInTheStateFileCostsThatValueAlone) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_NO_FATAL_FAILURE(RecordingNow());
  ASSERT_EQ(XPMSIM_SaveState(), 0);
  char host[4096];
  ASSERT_EQ(0, TV_MapSetPath(XPMSIM_StateFile(), host, sizeof host));
  std::stringstream text;
  text << std::ifstream(host).rdbuf();
  const std::string good = text.str(), state_file = host;
  // What the console's status says, the clock to the hour, and whether the
  // set records.
  auto seen = [] {
    std::map<std::string, std::string> fields;
    std::istringstream words(shell::status_line());
    for (std::string word; words >> word;) {
      const size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      if (name == "clock" || name == "scheduled" || name == "recorded" || name == "channel" || name == "volume")
        fields[name] = word.substr(equals + 1, name == "clock" ? 13 : std::string::npos);
    }
    fields["recording"] = XPMSIM_GetRecorder().recording[0] ? "on" : "off";
    return fields;
  };
  const std::map<std::string, std::string> kept = seen();
  ASSERT_EQ(kept.at("clock"), "2012-01-01T09");
  ASSERT_EQ(kept.at("recording"), "on");

  struct Case {
    const char* key;
    std::string value;
    std::string named;
    std::map<std::string, std::string> lost;
  };
  const Case cases[] = {
      {"clock.instant", "abc", "clock.instant", {{"clock", "2012-01-01T08"}}},
      {"clock.instant", "12345678901234567890", "clock.instant", {{"clock", "2012-01-01T08"}}},
      {"clock.instant", "-62135596800", "clock.instant", {{"clock", "2012-01-01T08"}}},
      {"clock.instant", "9223372036854775807", "clock.instant", {{"clock", "2012-01-01T08"}}},
      {"network.wired.mac", "zz:zz:zz:zz:zz:zz", "network.wired.mac", {}},
      {"network.wired.mac", "ff:ff:ff:ff:ff:ff", "network.wired.mac", {}},
      {"network.wireless.mac", std::string(3000, 'a'), "network.wireless.mac", {}},
      {"recorder.under_way.0.channel", std::string(64, 'N'), "recorder.under_way.0 (recorder.under_way.0.channel)",
       {{"recording", "off"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 20));
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(
        Restart(true, [&] { std::ofstream(state_file) << TestSupport::StateWithValue(good, c.key, c.value); }));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("values the set cannot take were dropped, the rest is kept: " + c.named), std::string::npos)
        << said;
    EXPECT_EQ(said.find(c.value.substr(0, 17)), std::string::npos) << "the value is not said";
    std::map<std::string, std::string> expected = kept;
    for (const auto& [field, value] : c.lost) expected[field] = value;
    EXPECT_EQ(seen(), expected);
  }
  XPMSIM_KeepState(0);
  stop();
}

// The On Timer, set as a viewer does on the Timer page of the animated main
// menu (Channel 4-1, Volume 50, "Time until Power On" 00:10, Done),
// switches the set on from standby when its time comes on the set's clock,
// on the page's input, channel and volume whatever was watched last, also
// when the program was started again in between; left alone, the set warns
// a minute before the hour is up and switches itself off again.
class OnTimerTest : public TimersConsoleTest, public ::testing::WithParamInterface<bool> {
 protected:
  static bool MenusStill() {
    return ask_gui([] { return std::string(shell_test::MenusMoving() ? "moving" : "still"); }) == "still";
  }
  // Each key once the menus stand still: they swallow arrows while they move.
  static void KeysWhenStill(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      ASSERT_TRUE(eventually(MenusStill)) << "the menus stop moving before " << key;
      console(std::string(key) + "\n");
      ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
    }
  }
  // The on-timer page's focused row, -1 without the page.
  static int OnTimerRow() {
    return std::stoi(ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* page = Ew::Cast<MenuSystem::OnTimerMenu>(widgets ? widgets->FindForm(WinIDs::WIN_ID_OnTimerMenu) : nullptr);
      if (!page) return std::string("-1");
      for (int row = 0; row < MenuSystem::OnTimerMenu::RowCount; ++row)
        if (page->Focus.get() == page->Rows[row].get()) return std::to_string(row);
      return std::string("-2");
    }));
  }
  // Timer, its arc's On Timer, "Enable On Timer" on; with `channel_and_volume`
  // the first tuner's channel 4-1 and volume 50 typed in; down to Done.
  static void EnableOnTimerDownToDone(bool channel_and_volume = false) {
    ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"mainmenu", "l", "u", "ok"}));
    ASSERT_TRUE(eventually([] { return OnTimerRow() == MenuSystem::OnTimerMenu::EnableOnTimer; })) << OnTimerRow();
    ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"r"}));
    if (channel_and_volume) {
      ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"d", "d"}));
      ASSERT_EQ(OnTimerRow(), MenuSystem::OnTimerMenu::Channel);
      ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"4", "dot", "1", "ok", "d"}));
      ASSERT_EQ(OnTimerRow(), MenuSystem::OnTimerMenu::Volume);
      ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"5", "0", "ok"}));
    }
    for (int i = 0; i < 8 && OnTimerRow() != MenuSystem::OnTimerMenu::Done; ++i)
      ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"d"}));
    ASSERT_EQ(OnTimerRow(), MenuSystem::OnTimerMenu::Done);
  }
  // The on-timer's record: whether it is on, its times type and its start.
  static std::string OnTimerRecord() {
    XPM_TimerRecord record{};
    if (XPM_GetTimer(0, &record) != 0) return "none";
    int32_t words[XPM_TIMER_RECORD_SIZE / 4];
    std::memcpy(words, record.bytes, sizeof words);
    std::tm start{};
    start.tm_sec = words[2], start.tm_min = words[3], start.tm_hour = words[4];
    start.tm_mday = words[5], start.tm_mon = words[6], start.tm_year = words[7];
    return std::string(words[1] ? "on" : "off") + " times " + std::to_string(words[19]) + " at " +
           std::to_string(static_cast<int64_t>(timegm(&start)));
  }
  // What the set shows: its source, channel and volume as the status says.
  static std::string Watching() {
    const std::string line = shell::status_line();
    const size_t from = line.find(" source="), to = line.find(" mute=");
    return from == std::string::npos || to == std::string::npos ? line : line.substr(from + 1, to - from - 1);
  }
};

TEST_P(OnTimerTest, SwitchesTheSetOnFromStandbyAndOffAgainAnHourLater) {
  const bool restart = GetParam();
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  ASSERT_TRUE(clock_at(9, 0));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  shell_test::forward_tuner_reports();
  const std::vector<std::string> recording_timers = StoredTimers();

  ASSERT_NO_FATAL_FAILURE(EnableOnTimerDownToDone(true));
  const int64_t before = ClockNow();
  ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"ok"}));
  ASSERT_TRUE(eventually([] { return OnTimerRow() == -1; })) << "Done leaves the page";
  const int64_t after = ClockNow();
  // Ten minutes from Done, once.
  const std::string record = OnTimerRecord();
  const int64_t due = std::stoll(record.substr(record.rfind(' ') + 1));
  EXPECT_EQ(record.substr(0, record.find(" at ")), "on times 4") << record;
  EXPECT_GE(due, before + 600) << record;
  EXPECT_LE(due, after + 600) << record;
  XPM_TimerRecord written{};
  ASSERT_EQ(XPM_GetTimer(0, &written), 0);
  int32_t words[XPM_TIMER_RECORD_SIZE / 4];
  std::memcpy(words, written.bytes, sizeof words);
  EXPECT_EQ(words[15], 0) << "the first tuner";
  EXPECT_EQ(words[16], 4);
  EXPECT_EQ(words[17], 1);
  EXPECT_EQ(words[18], 50) << "the volume";
  // Timer 0 alone changed.
  std::vector<std::string> kept = StoredTimers();
  EXPECT_EQ(kept, recording_timers) << "the recording timers are as they were";
  console("exit\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  // The second tuner watched last, at another volume.
  console("tv\nvoldown\n");
  ASSERT_TRUE(eventually([] { return Watching() == "source=tuner-2 channel=2.1 volume=29"; })) << Watching();

  if (restart) {
    ASSERT_NO_FATAL_FAILURE(Restart());
  }
  console("power\n");
  ASSERT_TRUE(eventually([] { return TVCTL_IsSetOn() == 0; })) << "standby";
  use_set_clock();
  ASSERT_LT(ClockNow(), due) << "in standby before the on-timer's time";
  ASSERT_NO_FATAL_FAILURE(RunClock(15 * 60 * 1000, 5000, [] { return TVCTL_IsSetOn() != 0; }));
  ASSERT_EQ(TVCTL_IsSetOn(), 1) << "the on-timer switched the set on";
  const int64_t woken = ClockNow();
  EXPECT_GE(woken, due);
  EXPECT_LT(woken, due + 10);
  EXPECT_EQ(Watching(), "source=tuner-1 channel=4.1 volume=50") << "what the On Timer's page chose";

  // Left alone for an hour: the warning in its last minute, then standby.
  bool warned = false;
  ASSERT_NO_FATAL_FAILURE(RunClock(70 * 60 * 1000, 10000, [&warned] {
    warned = warned || MessageShown() == std::to_string(NonMenuSystem::DirectMsgTypeOnTimerShutdown);
    return TVCTL_IsSetOn() == 0;
  }));
  EXPECT_TRUE(warned) << "the warning before the set switches itself off";
  EXPECT_EQ(TVCTL_IsSetOn(), 0) << "switched off an hour after the on-timer";
  EXPECT_GE(ClockNow(), woken + 59 * 60);
  EXPECT_LE(ClockNow(), woken + 62 * 60);
  use_host_clock();
  XPMSIM_KeepState(0);
  stop();
}

INSTANTIATE_TEST_SUITE_P(Runs, OnTimerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AcrossARestart" : "InOneRun");
                         });

// The On Timer counts its minutes in real time: on the nights the clock
// changes (Pacific, 2012), Done at 01:55 with "Time until Power On" 00:10
// wakes the set ten minutes later, at 03:05 daylight time in spring and at
// the second 01:05 in autumn, and the page still says ten minutes.
class OnTimerNightTest : public OnTimerTest {
 protected:
  struct Night {
    XPM_LocalTime done;  // the set's clock shortly before Done
    int hour, daylight;  // of the on-timer's start
  };
  static constexpr Night kNights[2] = {{{0, 55, 1, 11, 2, 112, 0, 0, 0}, 3, 1}, {{0, 55, 1, 4, 10, 112, 0, 0, 1}, 1, 0}};
};

TEST_P(OnTimerNightTest, WakesTheSetTheMinutesAfterDoneInRealTime) {
  const Night& night = kNights[GetParam() ? 1 : 0];
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  shell_test::forward_tuner_reports();
  // The set-up chooses daylight saving: the zone and clock after it.
  ASSERT_EQ(0, XPM_SetTimeZone(2, 1));
  ASSERT_EQ(0, XPM_SetLocalTime(night.done));
  ASSERT_NO_FATAL_FAILURE(EnableOnTimerDownToDone());
  const int64_t before = XPM_GetCurrentNetworkTime();
  ASSERT_NO_FATAL_FAILURE(KeysWhenStill({"ok"}));
  ASSERT_TRUE(eventually([] { return OnTimerRow() == -1; })) << "Done leaves the page";
  const int64_t after = XPM_GetCurrentNetworkTime();

  XPM_TimerRecord record{};
  ASSERT_EQ(0, XPM_GetTimer(0, &record));
  int32_t words[XPM_TIMER_RECORD_SIZE / 4];
  std::memcpy(words, record.bytes, sizeof words);
  EXPECT_EQ(words[4], night.hour) << "the hour of the start, as the clock then shows it";
  EXPECT_EQ(words[10], night.daylight);
  const XPM_LocalTime start{words[2], words[3], words[4], words[5], words[6], words[7], words[8], words[9], words[10]};
  uint32_t due = 0;
  ASSERT_EQ(0, XPM_LocalTime2NetworkSeconds(start, &due));
  EXPECT_GE(due, before + 600);
  EXPECT_LE(due, after + 600);
  EXPECT_EQ(ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetOnTimerTime()); }), "10")
      << "Time until Power On";
  console("exit\n");
  ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));

  console("power\n");
  ASSERT_TRUE(eventually([] { return TVCTL_IsSetOn() == 0; })) << "standby";
  use_set_clock();
  ASSERT_NO_FATAL_FAILURE(RunClock(15 * 60 * 1000, 5000, [] { return TVCTL_IsSetOn() != 0; }));
  ASSERT_EQ(TVCTL_IsSetOn(), 1) << "the on-timer switched the set on";
  const int64_t woken = XPM_GetCurrentNetworkTime();
  EXPECT_GE(woken, due);
  // Within the clock's 5 s step, wherever the whole seconds fell in it.
  EXPECT_LE(woken, due + 5);
  use_host_clock();
  stop();
}

INSTANTIATE_TEST_SUITE_P(Pacific2012, OnTimerNightTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "AutumnNight" : "SpringNight");
                         });

// A recording timer typed by hand for a time of the hour a daylight-saving
// change skips or repeats (Eastern, 2012): it records once, from the time a
// viewer means (02:30 in spring is 03:30 daylight time; 01:30 in autumn typed
// before the change is the first one), for its hour of real time.
struct TypedTimer {
  const char* name;
  XPM_LocalTime clock;  // when Blue opens the manual timer
  int hour, minute;     // typed, AM
  int64_t start;        // the instant it records from
};

class TypedTimerNightTest : public TimersConsoleTest, public ::testing::WithParamInterface<TypedTimer> {
 protected:
  static int64_t Now() { return XPM_GetCurrentNetworkTime(); }
};

TEST_P(TypedTimerNightTest, RecordsOnceFromTheTimeMeantForItsLength) {
  const TypedTimer& typed = GetParam();
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  ASSERT_NO_FATAL_FAILURE(ChannelAcquired());
  UsbIn();
  // The set-up chooses daylight saving: the zone and clock after it.
  ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
  ASSERT_EQ(0, XPM_SetLocalTime(typed.clock));
  use_set_clock();
  ASSERT_NO_FATAL_FAILURE(BlueTimerAt(typed.hour, typed.minute, "AM"));

  // The set asks 15 seconds before the start; OK records.
  constexpr uint32_t kStep = 10000;
  ASSERT_NO_FATAL_FAILURE(RunClock(3 * 3600 * 1000, kStep, [] { return ConfirmShown() == "64"; }));
  ASSERT_EQ(ConfirmShown(), "64") << "the timer's warning";
  EXPECT_GE(Now(), typed.start - 15);
  EXPECT_LT(Now(), typed.start - 15 + kStep / 1000);
  console("ok\n");
  ASSERT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; })) << "it records";
  ASSERT_NO_FATAL_FAILURE(RunClock(2 * 3600 * 1000, kStep, [] { return XPMSIM_GetRecorder().recording[0] == 0; }));
  ASSERT_EQ(XPMSIM_GetRecorder().recording[0], 0) << "the recording ended";
  EXPECT_GE(Now(), typed.start + 3600) << "an hour of real time";
  EXPECT_LT(Now(), typed.start + 3600 + kStep / 1000);
  // Once: no second warning in the hour after.
  ASSERT_NO_FATAL_FAILURE(RunClock(3600 * 1000, kStep, [] { return ConfirmShown() == "64"; }));
  EXPECT_NE(ConfirmShown(), "64") << "asked again";
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0) << "recording again";
  use_host_clock();
  stop();
}

INSTANTIATE_TEST_SUITE_P(
    Eastern2012, TypedTimerNightTest,
    ::testing::Values(TypedTimer{"SpringTheSkippedHour", {0, 50, 1, 11, 2, 112, 0, 0, 0}, 2, 30, 1331451000},
                      TypedTimer{"AutumnTheRepeatedHour", {0, 15, 1, 4, 10, 112, 0, 0, 1}, 1, 30, 1352007000}),
    [](const ::testing::TestParamInfo<TypedTimer>& info) { return std::string(info.param.name); });

// What Upcoming says of a timer typed by hand (Eastern, daylight saving
// observed, 2012): the time its row's occurrence records, and in the
// schedule's detail the range it records, a once-timer's own (out of the
// hour spring skips, its end in real time), a repeating timer's usual one.
// The timer dialog's summary on Done says the same. In, across and away from
// the spring and autumn changes.
struct ShownTimer {
  const char* name;
  XPM_LocalTime clock;  // when Blue opens the dialog: the timer's date
  int hour, minute;
  const char* ampm;
  int32_t times_type;
  int minutes;
  const char* row;     // the row's date and time
  const char* detail;  // "The Schedule Time"
};

void PrintTo(const ShownTimer& t, std::ostream* out) { *out << t.name; }

class UpcomingTextTest : public TimersConsoleTest, public ::testing::WithParamInterface<ShownTimer> {
 protected:
  // The row of a timer in the upcoming list GREEN opens, and the detail shown
  // with it focused.
  static std::string UpcomingShows(int timer) {
    console("green\n");
    if (!eventually([] { return open(WinIDs::WIN_ID_ScheduledRecordDialog); })) return "not open";
    auto focused = [timer] {
      return ask_gui([timer] {
        auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
        auto* list = Ew::Cast<Record::ScheduledRecordDialog>(widgets->FindForm(WinIDs::WIN_ID_ScheduledRecordDialog));
        ListForm::ScheduledRecordListItem* row = list ? list->List.FocusedSchedule() : nullptr;
        if (!row || row->TimerId != timer) return std::string();
        return shell_test::text_of(row->DateText.String) + " " + shell_test::text_of(row->TimeText.String) + " | " +
               shell_test::text_of(list->TimeValue.String);
      });
    };
    std::string shown;
    for (int rows = 0; rows < 8 && (shown = focused()).empty(); ++rows) {
      console("d\n");
      EXPECT_TRUE(shell::wait_for_gui(5000));
    }
    console("exit\n");
    EXPECT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_ScheduledRecordDialog); }));
    return shown;
  }
};

TEST_P(UpcomingTextTest, SaysTheTimesTheTimerRecords) {
  const ShownTimer& t = GetParam();
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
  ASSERT_EQ(0, XPM_SetLocalTime(t.clock));
  use_set_clock();
  std::string summary;
  const int timer = BlueTimerAt(t.hour, t.minute, t.ampm, t.times_type, t.minutes, &summary);
  ASSERT_GT(timer, 0);
  // Its date as the date button writes it ("Nov 4, 2012"), the same range.
  const std::string detail = t.detail, range = detail.substr(detail.find(" at "));
  EXPECT_EQ(summary.rfind("The new schedule time:   ", 0), 0u) << summary;
  EXPECT_EQ(summary.substr(summary.find(" at ")), range) << summary;
  EXPECT_EQ(UpcomingShows(timer), std::string(t.row) + " | " + t.detail);
  use_host_clock();
  stop();
}

constexpr int32_t kDaily = 1, kOnceOnly = 4, kWeekly = 5;
constexpr XPM_LocalTime kSpringNight{0, 50, 1, 11, 2, 112, 0, 0, 0};   // 01:50 standard time, 2012-03-11
constexpr XPM_LocalTime kSpringEarly{0, 0, 1, 11, 2, 112, 0, 0, 0};    // 01:00 standard time
constexpr XPM_LocalTime kAutumnNight{0, 30, 0, 4, 10, 112, 0, 0, 1};   // 00:30 daylight time, 2012-11-04
constexpr XPM_LocalTime kAutumnEarly{0, 10, 0, 4, 10, 112, 0, 0, 1};   // 00:10 daylight time
constexpr XPM_LocalTime kJanuary{0, 55, 13, 1, 0, 112, 0, 0, 0};       // 13:55, 2012-01-01

INSTANTIATE_TEST_SUITE_P(
    Eastern2012, UpcomingTextTest,
    ::testing::Values(
        ShownTimer{"SpringOnceInTheSkippedHour", kSpringNight, 2, 30, "AM", kOnceOnly, 60, "Sun, Mar 11 03:30AM",
                   "Sunday Mar 11, 2012 at 03:30AM - 04:30AM"},
        ShownTimer{"SpringDailyInTheSkippedHour", kSpringNight, 2, 30, "AM", kDaily, 60, "Sun, Mar 11 03:30AM",
                   "Every day at 02:30AM - 03:30AM"},
        ShownTimer{"SpringOnceAcrossTheChange", kSpringEarly, 1, 30, "AM", kOnceOnly, 120, "Sun, Mar 11 01:30AM",
                   "Sunday Mar 11, 2012 at 01:30AM - 04:30AM"},
        ShownTimer{"SpringWeeklyAcrossTheChange", kSpringEarly, 1, 30, "AM", kWeekly, 120, "Sun, Mar 11 01:30AM",
                   "Every Sunday at 01:30AM - 03:30AM"},
        ShownTimer{"AutumnOnceInTheRepeatedHour", kAutumnNight, 1, 30, "AM", kOnceOnly, 60, "Sun, Nov 04 01:30AM",
                   "Sunday Nov 04, 2012 at 01:30AM - 01:30AM"},
        ShownTimer{"AutumnDailyInTheRepeatedHour", kAutumnNight, 1, 30, "AM", kDaily, 60, "Sun, Nov 04 01:30AM",
                   "Every day at 01:30AM - 02:30AM"},
        ShownTimer{"AutumnOnceAcrossTheChange", kAutumnEarly, 12, 30, "AM", kOnceOnly, 120, "Sun, Nov 04 12:30AM",
                   "Sunday Nov 04, 2012 at 12:30AM - 01:30AM"},
        ShownTimer{"AutumnWeeklyAcrossTheChange", kAutumnEarly, 12, 30, "AM", kWeekly, 120, "Sun, Nov 04 12:30AM",
                   "Every Sunday at 12:30AM - 02:30AM"},
        ShownTimer{"JanuaryOnce", kJanuary, 2, 0, "PM", kOnceOnly, 60, "Sun, Jan 01 02:00PM",
                   "Sunday Jan 01, 2012 at 02:00PM - 03:00PM"},
        ShownTimer{"JanuaryDailyPastMidnight", kJanuary, 11, 30, "PM", kDaily, 90, "Sun, Jan 01 11:30PM",
                   "Every day at 11:30PM - 01:00AM"},
        ShownTimer{"JanuaryWeekly", kJanuary, 2, 0, "PM", kWeekly, 60, "Sun, Jan 01 02:00PM",
                   "Every Sunday at 02:00PM - 03:00PM"}),
    [](const ::testing::TestParamInfo<ShownTimer>& info) { return std::string(info.param.name); });

// After a change of zone from Eastern to Pacific, a timer made from a guide
// programme records that programme: it moves with it (Afternoon Talk from
// 14:00 Eastern to 11:00 Pacific), as the stored schedule of Midday Report
// does, and the guide marks those programmes, not Word Wheel, which comes to
// noon; a timer typed by hand for 16:00 keeps its 16:00, and its title
// follows the programme it records then: Court of Appeals, then Trivia Night.
TEST_F(TimersConsoleTest, AfterAZoneChangeAGuideTimerFollowsItsProgrammeAndAHandTypedOneKeepsItsTime) {
  ASSERT_EQ(0, XPM_SetTimeZone(5, 0));
  ASSERT_TRUE(clock_at(8, 30));
  char error[256] = "";
  ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  UsbIn();

  // The guide: five programmes after the one on air on 2-1, RECORD, Done.
  console("guide\nr\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_FullEPGDialog); }));
  auto focused = [] {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* guide = Ew::Cast<Channels::FullEPGDialog>(widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog));
      return guide ? shell_test::text_of(guide->GetFocusedProgramTitle()) : std::string();
    });
  };
  for (int i = 0; i < 8 && focused() != "Afternoon Talk"; ++i) {
    console("d\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  }
  ASSERT_EQ(focused(), "Afternoon Talk");
  const size_t timers = StoredTimers().size();
  console("rec\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  console("d\nd\nd\nok\n");
  ASSERT_TRUE(eventually([&] { return StoredTimers().size() == timers + 1; })) << "the guide's timer";
  console("guide\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_FullEPGDialog); }));

  ASSERT_NO_FATAL_FAILURE(BlueTimerAt(4, 0, "PM"));

  // The upcoming list's rows at their local times (hours of the day), and
  // the programmes of 2-1 the guide marks as scheduled.
  auto scheduled = [] {
    std::string rows;
    for (const std::string& row : ScheduleRows()) {
      if (row.find(" 2-1 ") == std::string::npos) continue;
      const size_t at = row.find(" at ") + 4;
      const int64_t start = std::stoll(row.substr(at, row.find(' ', at) - at));
      if (start / 86400 != 15340) continue;  // 2012-01-01
      rows += std::to_string(start % 86400 / 3600) + ":00 " + row.substr(row.find("| ") + 2) + "; ";
    }
    return rows;
  };
  auto marked = [] {
    std::vector<std::pair<int64_t, std::string>> programmes;
    DB_ProgramInfo info{};
    for (int status = DB_Get_Program_Info(2, 1, XPM_GetCurrentNetworkTime(), 0, 0, &info); status == 0;
         status = DB_Get_Program_Info_Next(2, 1, info.start_seconds, 0, 0, &info)) {
      programmes.emplace_back(info.start_seconds, info.title);
      if (programmes.size() > 16) break;
    }
    return ask_gui([programmes] {
      SkinBin::Wrapper* device = MainApp::DeviceInterface();
      std::string titles;
      for (const auto& [start, title] : programmes) {
        Structures::LocalTime* local = SkinBin::Wrapper::LocalTimeOfNetworkSeconds(start);
        if (device->GetEPGProgramStatus(0, 0, 2, 1, local)->ScheduleKey != 0)
          titles += title + " " + std::to_string(local->Hour) + ":" + std::to_string(local->Minute) + "; ";
      }
      return titles;
    });
  };
  EXPECT_EQ(scheduled(), "12:00 Midday Report; 14:00 Afternoon Talk; 16:00 Court of Appeals; ");
  EXPECT_EQ(marked(), "Midday Report 12:0; Afternoon Talk 14:0; Court of Appeals 16:0; ");

  ASSERT_TRUE(on_gui([] { MainApp::DeviceInterface()->OnSetTimeZone(2); }));
  EXPECT_EQ(scheduled(), "9:00 Midday Report; 11:00 Afternoon Talk; 16:00 Trivia Night; ");
  EXPECT_EQ(marked(), "Midday Report 9:0; Afternoon Talk 11:0; Trivia Night 16:0; ")
      << "Word Wheel, at noon now, is not marked";
  stop();
}

}  // namespace

namespace {

// The console screenshot under the test's working folder, its moving video
// element blanked (its place follows the clock), against the reference.
::testing::AssertionResult WalkShotMatches(const std::string& path, const std::string& name) {
  Gen::Image shot;
  std::string error;
  if (!Gen::ReadPng(path, &shot, &error)) return ::testing::AssertionFailure() << path << ": " << error;
  int32_t track[4];
  XPMSIM_VideoPlaneMovingArea(shot.Width, shot.Height, track);
  for (int y = std::max(0, track[1]); y < std::min<int>(shot.Height, track[1] + track[3]); ++y)
    for (int x = std::max(0, track[0]); x < std::min<int>(shot.Width, track[0] + track[2]); ++x)
      shot.Pixels[y * shot.Width + x] = 0xFF404040u;
  return TestSupport::MatchesReference(shot, TV_APPS_REFERENCE_DIR, name, 2);
}

class NewUserWalkTest : public TimersConsoleTest {
 protected:
  // The disk's media are read as at `make run`.
  shell_test::MediaAsAtRun media_;
  // The console's screenshot into the test's output folder.
  std::string Shot(const std::string& name) {
    std::filesystem::create_directories(folder_);
    std::string path = (folder_ / (name + ".png")).string();
    std::filesystem::remove(path);
    console("screenshot " + path + "\n");
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(path) && std::filesystem::file_size(path) > 0; }))
        << path;
    return path;
  }
  const std::filesystem::path folder_ = std::filesystem::current_path() / "new_user_walk";
};

// As a new user at `make run`: a programme of the guide set to record,
// the set switched off and on, the timer in the upcoming list, its
// recording made at its time, then in the history and played.
TEST_F(NewUserWalkTest, ATimerSetFromTheGuideRecordsAfterARestartAndPlays) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  ASSERT_TRUE(clock_at(9, 50));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(finish_setup(false));
  UsbIn();
  int32_t recorded = 0;
  ASSERT_EQ(DBSIM_ShowCounts(&recorded) >= 0, true);
  const int32_t recorded_before = recorded;

  // The guide, the programme after the one on air (Matinee, 10:00 on 2-1),
  // RECORD, and Done on its timer.
  console("guide\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_FullEPGDialog); }));
  console("r\nd\nrec\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  // The guide's small picture moves with the clock: kept, not compared.
  Shot("1_guide_timer");
  console("d\nd\nd\nok\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  console("guide\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_FullEPGDialog); }));
  auto matinee = [] {
    for (const std::string& row : ScheduleRows())
      if (row.find("| Matinee") != std::string::npos) return row;
    return std::string();
  };
  const std::string row = matinee();
  ASSERT_FALSE(row.empty()) << testing::PrintToString(ScheduleRows());

  // Off and on: the timer is still listed, as it was.
  Restart();
  UsbIn();
  EXPECT_EQ(matinee(), row);
  console("green\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_ScheduledRecordDialog); }));
  EXPECT_TRUE(WalkShotMatches(Shot("2_upcoming_after_restart"), "walk_upcoming"));
  console("exit\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_ScheduledRecordDialog); }));

  // Its time comes: the set asks, the viewer agrees, it records to its end.
  TVCTL_UseManualClock(1);
  RunClock(20 * 60 * 1000, 5000, [] { return ConfirmShown() == "64"; });
  ASSERT_EQ(ConfirmShown(), "64") << "the timer's warning";
  console("ok\n");
  ASSERT_TRUE(eventually([] { return XPMSIM_GetRecorder().recording[0] != 0; })) << "it records";
  Shot("3_recording");
  RunClock(70 * 60 * 1000, 5000, [] { return XPMSIM_GetRecorder().recording[0] == 0; });
  ASSERT_EQ(XPMSIM_GetRecorder().recording[0], 0) << "the recording ended with the programme";
  // The menus below animate on the host's clock.
  use_host_clock();
  ASSERT_TRUE(eventually([&] { return DBSIM_ShowCounts(&recorded) >= 0 && recorded == recorded_before + 1; }));

  // The history: the upcoming list's BLUE shows the last recordings.
  console("green\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_ScheduledRecordDialog); }));
  console("blue\n");
  EXPECT_TRUE(WalkShotMatches(Shot("4_history"), "walk_history"));
  console("exit\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_ScheduledRecordDialog); }));

  // Played from the media page's "Recordings": the main menu's sixth entry.
  // Each key once the menus stand still: the column swallows Down while it moves.
  for (const char* key : {"menu", "d", "d", "d", "d", "d", "ok"}) {
    ASSERT_TRUE(eventually([] { return ask_gui([] { return std::string(shell_test::MenusMoving() ? "moving" : "still"); }) == "still"; }))
        << "the menus stop moving before " << key;
    console(std::string(key) + "\n");
  }
  ASSERT_TRUE(eventually([] { return ask_gui(shell_test::FocusedMenuPage) == "Media Player / Recordings"; }));
  // The only disk needs no choice: its recordings open at once.
  console("ok\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_RecordPlaybackDialog); }));
  // Down to the recording the set made (the samples are ".trp" files).
  auto focused_file = [] {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* list = Ew::Cast<Record::RecordPlaybackDialog>(widgets ? widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackDialog)
                                                                 : nullptr);
      return list ? shell_test::text_of(list->FileNameView.String) : std::string();
    });
  };
  auto made_here = [&] {
    std::string file = focused_file();
    return file.size() > 3 && file.compare(file.size() - 3, 3, ".ts") == 0;
  };
  for (int i = 0; i < 8 && !made_here(); ++i) {
    console("d\n");
    ASSERT_TRUE(shell::wait_for_gui(TestSupport::kPatienceMs));
  }
  ASSERT_TRUE(made_here()) << focused_file();
  console("ok\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog); }));
  EXPECT_TRUE(eventually([] { return XPMSIM_GetRecorder().playing == 1; })) << "it plays";
  Shot("5_playing");
  XPMSIM_KeepState(0);
  stop();
}

}  // namespace
