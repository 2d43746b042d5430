// The programme guides in the running application, driven from the console
// as at `make run`: GUIDE opens the full guide over the shrunken picture,
// its channel column tunes, and INFO steps the mini guide.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/control.h"
#include "platform/guide_listing.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_video_plane.h"
#include "platform/xpm_time.h"
#include "units/Channels/GuideDialog.h"
#include "units/ListForm/GuideLists.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

class GuideConsoleTest : public shell_test::ConsoleAppTest {
 protected:
  void SetUp() override {
    ConsoleAppTest::SetUp();
    // The guide the running set reads at its start.
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(nullptr, error, sizeof error)) << error;
  }
  // A listing of the channel 2.1 alone, read as the set's guide.
  void UseListing(const std::string& name, const std::string& programmes) {
    const std::string listing = root_ + "/" + name;
    std::ofstream(listing) << "<tv>\n  <channel id=\"c\"><display-name>2.1</display-name></channel>\n"
                           << programmes << "</tv>";
    char error[256] = "";
    ASSERT_EQ(0, DBSIM_LoadGuide(listing.c_str(), error, sizeof error)) << error;
  }
  static std::string channel() {
    XPM_VirtualChannel tuned{};
    if (XPM_GetCurrentChannel(0, &tuned) != 0) return "none";
    return std::to_string(tuned.major) + "-" + std::to_string(tuned.minor);
  }
};

TEST_F(GuideConsoleTest, GuideAndInfoKeysOpenTheGuidesOverTelevision) {
  start();
  ASSERT_TRUE(gui_up(1));
  // Without the scan: the guide's listing follows the line-up's channels.
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false))
      << "the set-up has finished";
  ASSERT_EQ(channel(), "2-1");

  console("guide\n");
  ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_FullEPGDialog) == "Channels::FullEPGDialog"; }));
  Gen::Image guide = screenshot("guide");
  ASSERT_EQ(guide.Pixels.size(), 960u * 540u);
  // The picture shows through the guide's window at the lower left, and the
  // guide covers it everywhere else.
  std::vector<std::uint32_t> plane(960 * 540);
  XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960);
  int inside = 0, outside = 0;
  for (int y = 340; y < 510; ++y)
    for (int x = 30; x < 350; ++x) inside += guide.Pixels[y * 960 + x] == plane[y * 960 + x];
  for (int y = 100; y < 300; ++y)
    for (int x = 400; x < 900; ++x) outside += guide.Pixels[y * 960 + x] != plane[y * 960 + x];
  EXPECT_GT(inside, 170 * 320 * 9 / 10);
  EXPECT_GT(outside, 200 * 500 * 9 / 10);

  // The channel column tunes the channel it rests on.
  console("d\n");
  EXPECT_TRUE(eventually([] { return channel() == "2-2"; })) << channel();
  console("guide\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_FullEPGDialog) == "none"; }));

  console("info\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "Channels::MiniGuideDialog"; }));
  screenshot("mini_guide");
  console("info\n");
  screenshot("mini_guide_description");
  EXPECT_EQ(open_screen(WinIDs::WIN_ID_InfoBanner), "Channels::MiniGuideDialog");
  console("info\n");
  EXPECT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "none"; }));
  stop();
}

// The programme the mini guide lists first (the one on air) and the one the
// time-shift banner shows, each as "title HH:MM" in the set's local time.
std::string ShownProgrammes() {
  return shell::ask_gui([] {
    auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
    auto shown = [](Structures::EventInfo* event) {
      if (!event || !event->StartTime) return std::string("none");
      char time[16];
      std::snprintf(time, sizeof time, " %02d:%02d", event->StartTime->Hour, event->StartTime->Minute);
      return shell_test::text_of(event->Title) + time;
    };
    SkinBin::EPGEventsInfo_DB* list = device->EPGProgramList;
    std::string mini = list && list->NumEvents > 0 ? shown(list->Events[0]) : "none";
    return "mini guide: " + mini + ", banner: " + shown(device->DB_GetCurrentProgramInfo());
  }, TestSupport::kPatienceMs);
}

// The listing gives the programmes' instants ("Football Preview" from 08:00
// Eastern standard time, 13:00 UTC); the guides show them in the set's zone,
// and a change of zone in the settings moves them with the clock.
TEST_F(GuideConsoleTest, TheGuidesShowTheListingInTheSetsZoneAndFollowAChange) {
  // Eastern, without daylight saving, at 08:30.
  ASSERT_EQ(0, XPM_SetTimeZone(5, 0));
  ASSERT_TRUE(clock_at(8, 30));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false));
  ASSERT_EQ(channel(), "2-1");
  struct Step {
    const char* name;
    int32_t zone, daylight;
    const char* shown;
    const char* clock;
  };
  const Step steps[] = {
      {"Eastern", 5, 0, "mini guide: Football Preview 08:00, banner: Football Preview 08:00", "T08:3"},
      {"Pacific", 2, 0, "mini guide: Football Preview 05:00, banner: Football Preview 05:00", "T05:3"},
      {"Pacific, daylight saving observed: none in January", 2, 1,
       "mini guide: Football Preview 05:00, banner: Football Preview 05:00", "T05:3"},
      {"Alaska", 0, 1, "mini guide: Football Preview 04:00, banner: Football Preview 04:00", "T04:3"},
      {"Newfoundland", 7, 0, "mini guide: Football Preview 09:30, banner: Football Preview 09:30", "T10:0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(on_gui([&] {
      auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
      device->OnSetTimeZone(step.zone);
      device->OnSetDaylightSavingTime(step.daylight);
    }));
    console("info\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "Channels::MiniGuideDialog"; }));
    EXPECT_EQ(step.shown, ShownProgrammes());
    EXPECT_NE(std::string::npos, shell::status_line().find(std::string("clock=2012-01-01") + step.clock))
        << shell::status_line();
    console("info\ninfo\n");
    ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "none"; }));
  }
  stop();
}

// A programme across a daylight-saving change: its span is real time,
// shown in local time; it stays on the air, first in the mini guide and
// focused in the guide, from its start to its end, whatever the local clock
// does in between.
TEST_F(GuideConsoleTest, AProgrammeAcrossADaylightSavingChangeIsOnTheAirForItsWholeSpan) {
  ASSERT_NO_FATAL_FAILURE(UseListing("night_listing.xml", R"(
  <programme start="20120311000000 -0500" stop="20120311010000 -0500" channel="c"><title>Late Movie</title></programme>
  <programme start="20120311010000 -0500" stop="20120311030000 -0500" channel="c"><title>Overnight News</title></programme>
  <programme start="20120311030000 -0500" stop="20120311050000 -0500" channel="c"><title>Paid Programming</title></programme>
  <programme start="20121103233000 -0700" stop="20121104003000 -0700" channel="c"><title>Late Show</title></programme>
  <programme start="20121104003000 -0700" stop="20121104023000 -0800" channel="c"><title>Night Owls</title></programme>
  <programme start="20121104023000 -0800" stop="20121104040000 -0800" channel="c"><title>Farm Report</title></programme>
)"));
  struct Moment {
    int hour, minute, daylight;  // the set's clock, with whether daylight time is in effect
    const char* on_air;
  };
  struct Night {
    const char* name;
    int32_t zone;
    int month, day;
    const char* across;  // the programme across the change, and its span as shown
    const char* range;
    std::vector<Moment> moments;
  };
  const Night nights[] = {
      {"spring, Eastern: 01:00 standard to 04:00 daylight time, two hours", 5, 3, 11, "Overnight News",
       "01:00AM - 04:00AM",
       {{1, 0, 0, "Overnight News"},
        {1, 58, 0, "Overnight News"},
        {3, 0, 1, "Overnight News"},
        {3, 59, 1, "Overnight News"},
        {4, 0, 1, "Paid Programming"}}},
      {"autumn, Pacific: 00:30 daylight to 02:30 standard time, three hours", 2, 11, 4, "Night Owls",
       "12:30AM - 02:30AM",
       {{0, 30, 1, "Night Owls"},
        {1, 59, 1, "Night Owls"},
        {1, 0, 0, "Night Owls"},
        {2, 29, 0, "Night Owls"},
        {2, 30, 0, "Farm Report"}}},
  };
  ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
  ASSERT_TRUE(clock_at(8, 30));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false));
  ASSERT_EQ(channel(), "2-1");
  for (const Night& night : nights) {
    SCOPED_TRACE(night.name);
    ASSERT_EQ(0, XPM_SetTimeZone(night.zone, 1));
    for (const Moment& m : night.moments) {
      SCOPED_TRACE(testing::Message() << m.hour << ":" << m.minute << (m.daylight ? " daylight" : " standard"));
      ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, m.minute, m.hour, night.day, night.month - 1, 112, 0, 0,
                                                  m.daylight}));
      console("info\n");
      ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "Channels::MiniGuideDialog"; }));
      EXPECT_EQ(ask_gui([] {
                  SkinBin::EPGEventsInfo_DB* list = MainApp::DeviceInterface()->EPGProgramList;
                  return list && list->NumEvents > 0 ? shell_test::text_of(list->Events[0]->Title) : "none";
                }),
                m.on_air)
          << "first in the mini guide";
      console("info\ninfo\n");
      ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_InfoBanner) == "none"; }));

      console("guide\n");
      auto focused = [] {
        return ask_gui([] {
          auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
          auto* guide = Ew::Cast<Channels::FullEPGDialog>(widgets ? widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog)
                                                                  : nullptr);
          if (!guide) return std::string("none");
          return shell_test::text_of(guide->InfoForm.Title) + " " +
                 shell_test::text_of(guide->InfoForm.TimeRangeText.String);
        });
      };
      const std::string across = night.across;
      const std::string expected = m.on_air + (m.on_air == across ? " " + std::string(night.range) : "");
      std::string seen;
      ASSERT_TRUE(eventually([&] {
        seen = focused();
        return seen.rfind(expected, 0) == 0;
      })) << seen;
      console("guide\n");
      ASSERT_TRUE(eventually([] { return open_screen(WinIDs::WIN_ID_FullEPGDialog) == "none"; }));
    }
  }
  stop();
}

// In the hour autumn's change repeats (Eastern, 2012-11-04, at 01:40
// daylight time) the guide's RECORD on "Overnight News" (01:00 standard
// time) marks that programme alone: "Late Movie", from 01:00 daylight time,
// is not recorded and not marked.
TEST_F(GuideConsoleTest, InTheRepeatedHourOnlyTheProgrammeATimerRecordsIsMarked) {
  ASSERT_NO_FATAL_FAILURE(UseListing("autumn_listing.xml", R"(
  <programme start="20121104000000 -0400" stop="20121104010000 -0400" channel="c"><title>Midnight News</title></programme>
  <programme start="20121104010000 -0400" stop="20121104010000 -0500" channel="c"><title>Late Movie</title></programme>
  <programme start="20121104010000 -0500" stop="20121104030000 -0500" channel="c"><title>Overnight News</title></programme>
  <programme start="20121104030000 -0500" stop="20121104040000 -0500" channel="c"><title>Farm Report</title></programme>
)"));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_TRUE(shell_test::walk_setup(console, [] { return setup_finished() == 1; }, false));
  ASSERT_EQ(channel(), "2-1");
  // The set-up chooses the zone: Eastern, observing daylight saving, after it.
  ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
  ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, 40, 1, 4, 10, 112, 0, 0, 1}));
  // The programme column's rows as shown, each "title time" with its mark.
  auto rows = [] {
    return ask_gui([] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      auto* guide = Ew::Cast<Channels::FullEPGDialog>(widgets ? widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog)
                                                              : nullptr);
      std::string shown;
      for (int32_t k = 0; Forms::Ctrl* ctrl = guide ? guide->ChannelForm.ProgramList.GetCtrlAt(k) : nullptr; ++k)
        if (auto* row = Ew::Cast<ListForm::EPGProgramListItem>(ctrl); row && row->Visible)
          shown += shell_test::text_of(row->Text) + " " + shell_test::text_of(row->TimeText.String) +
                   (row->RecordType != 0 ? " marked" : "") + "; ";
      return shown;
    });
  };
  console("guide\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_FullEPGDialog); }));
  console("r\nd\nrec\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  console("d\nd\nd\nok\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_EPGRecordTimerDialog); }));
  // Each row as the guide builds it when it opens again.
  console("guide\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_FullEPGDialog); }));
  console("guide\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_FullEPGDialog); }));
  const std::string expected = "Late Movie 01:00AM; Overnight News 01:00AM marked; Farm Report 03:00AM; ";
  std::string seen;
  EXPECT_TRUE(eventually([&] { return (seen = rows()).find(expected) != std::string::npos; })) << seen;
  console("guide\n");
  ASSERT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_FullEPGDialog); }));
  stop();
}

}  // namespace
