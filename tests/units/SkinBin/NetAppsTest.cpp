/*
 * Tests how the wrapper deals with network applications: it copies the list of active ones,
 * decides which is in front, and sends launch, terminate and display events to the service
 * manager. The simulator supplies the application list and stores the events, which the helpers
 * turn into short text lines for comparison. Tests note the event count before acting and read
 * from there, because the event log keeps growing. The last fixture adds a widget manager and
 * checks which display reports follow from opening and closing forms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"
#include "platform/tvsm_apps.h"
#include "platform/xpm_identity.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using namespace SkinBinTests;

// One row of the simulated active application list, in the order in which TVCTL_AddActiveApp takes
// its arguments.
struct App {
  int type;
  std::string name;
  int status;
};

class NetAppsTest : public SkinBinTest {
 protected:
  // The list belongs to the simulator and outlives the wrapper, so it is emptied for the next
  // test.
  void TearDown() override {
    TVCTL_ClearActiveApps();
    SkinBinTest::TearDown();
  }
  // Replaces the whole simulated list and makes the wrapper load it once. The pointer returned is
  // the same wrapper each time, so a second call also tests reloading over older entries.
  SkinBin::Wrapper* Refreshed(const std::vector<App>& apps) {
    TVCTL_ClearActiveApps();
    for (const App& app : apps) TVCTL_AddActiveApp(app.type, app.name.c_str(), app.status);
    wrapper_->RefreshActiveAppStatus();
    return wrapper_;
  }
  void SetUp() override {
    SkinBinTest::SetUp();
    wrapper_ = NewWrapper(false);
  }
  SkinBin::Wrapper* wrapper_ = nullptr;
};

TEST_F(NetAppsTest, FrontApplicationDecidesWidgetAndDock) {
  // An entry with bit 0x20 in its status is passed over, whatever its other bits: 0x21 is skipped
  // while 0x01 is in front. Type 1, the television itself, does not count as a network application
  // even with status 0. Type 2 in front means widgets and type 6 means the dock.
  struct Case {
    std::vector<App> apps;
    int frontType;  // 0: none
    bool yahoo, dock;
  } cases[] = {
      {{}, 0, false, false},
      {{{1, "tv", 0}}, 0, false, false},
      {{{1, "tv", 0}, {2, "widgets", 0}}, 2, true, false},
      {{{2, "widgets", 0x20}, {6, "dock", 0}}, 6, false, true},
      {{{6, "dock", 0x21}, {2, "widgets", 0x01}}, 2, true, false},
      {{{2, "widgets", 0x20}, {6, "dock", 0x20}, {1, "tv", 0}}, 0, false, false},
  };
  for (const Case& c : cases) {
    SkinBin::Wrapper* wrapper = Refreshed(c.apps);
    // Collecting garbage before the entries are read would expose any that the wrapper failed to
    // keep referenced.
    EwReclaimMemory();  // entries are held by the device interface
    Structures::ActiveAppStatus* front = wrapper->GetActiveNetAppStatus();
    EXPECT_EQ(c.frontType, front ? front->AppType : 0) << c.apps.size();
    EXPECT_EQ(c.yahoo, wrapper->IsYahoo());
    EXPECT_EQ(c.dock, wrapper->IsVuduDock());
  }
}

TEST_F(NetAppsTest, AtMostEightEntriesAreKeptAndLaterOnesIgnored) {
  std::vector<App> apps;
  // Types run from 10 to 20, so the eighth entry is type 17 with the name app7, and type 18 is the
  // first one dropped.
  for (int i = 0; i < 11; ++i) apps.push_back({10 + i, "app" + std::to_string(i), 0x20});
  SkinBin::Wrapper* wrapper = Refreshed(apps);
  EXPECT_EQ(8, wrapper->ActiveApps.Count);
  ASSERT_NE(nullptr, wrapper->GetNetAppStatusById(17));
  EXPECT_EQ("app7", A(wrapper->GetNetAppStatusById(17)->Name));
  EXPECT_EQ(nullptr, wrapper->GetNetAppStatusById(18)) << "the ninth entry";

  // A shorter list clears the slots after its last entry.
  wrapper = Refreshed({{12, "again", 3}});
  EXPECT_EQ(1, wrapper->ActiveApps.Count);
  ASSERT_NE(nullptr, wrapper->ActiveApps.Apps[0].get());
  EXPECT_EQ(3, wrapper->ActiveApps.Apps[0]->Status);
  // Old entries must be released and not just hidden by the smaller count, or a lookup by id could
  // still find them.
  for (int i = 1; i < 8; ++i) EXPECT_EQ(nullptr, wrapper->ActiveApps.Apps[i].get()) << i;
  EXPECT_EQ(nullptr, wrapper->GetNetAppStatusById(11));

  wrapper = Refreshed({});
  EXPECT_EQ(0, wrapper->ActiveApps.Count);
  EXPECT_EQ(nullptr, wrapper->ActiveApps.Apps[0].get());
}

TEST_F(NetAppsTest, NamesAreCutAtTheFieldSize) {
  // The lengths sit around the limit of 512: names of 511 and 512 characters come back whole, and
  // the one of 700 is cut to its first 512.
  const std::string exact(511, 'a');
  const std::string full(512, 'b');
  const std::string longer(700, 'c');
  SkinBin::Wrapper* wrapper = Refreshed({{3, exact, 0}, {4, full, 0}, {5, longer, 0}, {6, "", 0}});
  ASSERT_EQ(4, wrapper->ActiveApps.Count);
  EXPECT_EQ(exact, A(wrapper->GetNetAppStatusById(3)->Name));
  EXPECT_EQ(full, A(wrapper->GetNetAppStatusById(4)->Name));
  EXPECT_EQ(std::string(512, 'c'), A(wrapper->GetNetAppStatusById(5)->Name));
  EXPECT_EQ("", A(wrapper->GetNetAppStatusById(6)->Name));
}

TEST_F(NetAppsTest, FirstEntryOfAnIdWins) {
  // With two entries of the same id the lookup returns the earlier one, so list order matters.
  SkinBin::Wrapper* wrapper = Refreshed({{9, "first", 0}, {9, "second", 0}});
  EXPECT_EQ("first", A(wrapper->GetNetAppStatusById(9)->Name));
  EXPECT_EQ(nullptr, wrapper->GetNetAppStatusById(1));
  EXPECT_EQ("", A(wrapper->GetYahooWidgetName()));
}

// Service-manager events sent since `first`: "21 kind name mode" for a launch,
// "event word word ..." for the others.
std::vector<std::string> EventsSince(int first) {
  std::vector<std::string> sent;
  TVCTL_AsyncEvent report;
  for (int i = first; TVCTL_GetAsyncEvent(i, &report); ++i) {
    EXPECT_EQ(report.application, 1);
    std::string line = std::to_string(report.event);
    if (report.event == 21) {
      EXPECT_EQ(report.length, 520u);
      int32_t kind = 0, mode = 0;
      // A launch block is 520 bytes: the kind at 0, a zero-terminated name in the 512 bytes from
      // 4, and the mode at 516. Copying with memcpy avoids reading integers through a byte
      // pointer.
      std::memcpy(&kind, report.block, 4);
      std::memcpy(&mode, report.block + 516, 4);
      line += " " + std::to_string(kind) + " \"" + std::string(reinterpret_cast<const char*>(report.block) + 4) + "\" " +
              std::to_string(mode);
    } else {
      // Other payloads are read as whole 32-bit words, up to the bytes actually stored. An event
      // without payload becomes just its number, such as "28".
      for (uint32_t at = 0; at + 4 <= report.stored; at += 4) {
        int32_t word = 0;
        std::memcpy(&word, report.block + at, 4);
        line += " " + std::to_string(word);
      }
    }
    sent.push_back(line);
  }
  return sent;
}

// The rows of a payload that hold a non-zero byte, as "offset: bytes".
std::string Dump(const unsigned char* bytes, size_t size) {
  std::string dump;
  for (size_t row = 0; row < size; row += 16) {
    // The last row may be short: 520 bytes end with a row of 8 at offset 0x200.
    size_t end = std::min(size, row + 16);
    bool zero = true;
    for (size_t i = row; i < end; ++i) zero = zero && bytes[i] == 0;
    // Leaving out zero rows keeps the expected text short and loses nothing, since a stray
    // non-zero byte would add a row and break the comparison.
    if (zero) continue;
    char text[24];
    std::snprintf(text, sizeof text, "%04zx:", row);
    dump += text;
    for (size_t i = row; i < end; ++i) {
      std::snprintf(text, sizeof text, " %02x", bytes[i]);
      dump += text;
    }
    dump += "\n";
  }
  return dump;
}

TEST_F(NetAppsTest, LaunchRequestOfAStreamingApplicationMatchesItsDump) {
  int first = TVCTL_AsyncEventCount();
  // The expected bytes are little-endian: kind 2 at offset 0, the name from offset 4, and mode 2
  // at 0x204, which is 516. The rows between must be zero, so the unused part of the name field
  // has to be cleared before sending.
  wrapper_->LaunchFlashApp(1, false);
  TVCTL_AsyncEvent report;
  ASSERT_TRUE(TVCTL_GetAsyncEvent(first, &report));
  ASSERT_EQ(report.event, 21);
  ASSERT_EQ(report.stored, 520u);
  EXPECT_EQ(Dump(report.block, report.stored),
            "0000: 02 00 00 00 6e 65 74 66 6c 69 78 00 00 00 00 00\n"
            "0200: 00 00 00 00 02 00 00 00\n");
}

TEST_F(NetAppsTest, EachOperationSendsItsEventAndPayload) {
  const std::string demo = "/ZELK/RK722_fr.swf --bgalpha 0 --contentdims 960,540 --name demo --compliance 1";
  struct Case {
    const char* what;
    std::function<void(SkinBin::Wrapper*)> call;
    std::vector<std::string> sent;
    int running;  // NetAppRunning afterwards; -1 unchanged from true
  };
  // For launches, a true second argument is sent as mode 1 and false as mode 2. Unknown ids, demo
  // languages and widget kinds send nothing and leave the running flag alone. Ending all
  // applications sends the widget, dock and flash events in that order.
  const Case cases[] = {
      {"flash with mode", [](auto* w) { w->LaunchFlashApp(1, true); }, {"21 2 \"netflix\" 1"}, 1},
      {"retail demo 131", [](auto* w) { w->LaunchFlashApp(131, false); }, {"21 2 \"" + demo + "\" 2"}, 1},
      {"second id of cinemanow", [](auto* w) { w->LaunchFlashApp(7, false); }, {"21 2 \"cinemanow\" 2"}, 1},
      {"unknown flash id", [](auto* w) { w->LaunchFlashApp(99, false); }, {}, -1},
      {"unknown demo language", [](auto* w) { w->LaunchFlashApp(103, false); }, {}, -1},
      {"widgets", [](auto* w) { w->LaunchYahooApp(0, true); }, {"21 6 \"\" 1"}, -1},
      {"widget menu", [](auto* w) { w->LaunchYahooApp(1, false); }, {"21 6 \"kestrinmenu\" 2"}, -1},
      {"unknown widget kind", [](auto* w) { w->LaunchYahooApp(2, false); }, {}, -1},
      {"dock on", [](auto* w) { w->LaunchVuduDock(true, false); }, {"21 4 \"vudu\" 2"}, 1},
      {"dock off", [](auto* w) { w->LaunchVuduDock(false, false); }, {"28"}, 0},
      {"terminate flash", [](auto* w) { w->TerminateFlashApp(); }, {"25"}, 0},
      {"terminate widgets", [](auto* w) { w->TerminateYahooApp(); }, {"31"}, -1},
      {"terminate all", [](auto* w) { w->TerminateAllcApps(); }, {"31", "28", "25"}, 0},
      {"resources", [](auto* w) { w->RequestTVResources(); }, {"20"}, -1},
      {"sidebar up", [](auto* w) { w->ReportGraphicsStatus(true, true); }, {"6 1"}, -1},
      {"graphics down", [](auto* w) { w->ReportGraphicsStatus(false, false); }, {"7 0"}, -1},
      {"menu shown", [](auto* w) { w->ReportInputOSDStatus(2, true); }, {"8 1 9"}, -1},
      {"channel entry hidden", [](auto* w) { w->ReportInputOSDStatus(3, false); }, {"8 0 10"}, -1},
      {"other pop-up shown", [](auto* w) { w->ReportInputOSDStatus(7, true); }, {"8 1 1"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag starts as true for each row, so the comparison below expects false just for rows
    // marked 0; 1 and -1 both expect it to be still true.
    wrapper_->NetAppRunning = true;
    int first = TVCTL_AsyncEventCount();
    c.call(wrapper_);
    EXPECT_EQ(EventsSince(first), c.sent);
    EXPECT_EQ(wrapper_->NetAppRunning, c.running != 0);
  }
  // Deactivation shows up in a reset counter of the simulator and not as an event, so it is
  // checked as a difference from the earlier count.
  int before = TVCTL_ConnectedAppsResets(3);
  wrapper_->DeactivateNetworkApp(3);
  EXPECT_EQ(TVCTL_ConnectedAppsResets(3), before + 1);
}

TEST_F(NetAppsTest, ReportsTheServiceManagerRefusesArePrintedAndNotRetried) {
  struct Case {
    std::function<void(SkinBin::Wrapper*)> call;
    const char* printed;
  };
  const Case cases[] = {
      {[](auto* w) { w->ReportGraphicsStatus(true, true); }, "Error in sending sidebar status to TVSM!\n"},
      {[](auto* w) { w->ReportGraphicsStatus(false, true); }, "Error in sending floating graphics status to TVSM!\n"},
      {[](auto* w) { w->ReportInputOSDStatus(1, true); }, "Error sending input osd status to TVSM!\n"},
      {[](auto* w) { w->TerminateYahooApp(); }, ""},
  };
  // From here the simulator refuses reports and does not log them, so an unchanged event count is
  // what each call should leave. Display reports print a message on refusal, while ending the
  // widgets stays silent.
  TVCTL_FailAsyncReports(1);
  for (const Case& c : cases) {
    int first = TVCTL_AsyncEventCount();
    testing::internal::CaptureStdout();
    c.call(wrapper_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(TVCTL_AsyncEventCount(), first) << "nothing is sent again";
  }
  // The refusal is simulator state that the fixture's TearDown does not reset, so it has to be
  // lifted here for later tests.
  TVCTL_FailAsyncReports(0);
}

TEST_F(NetAppsTest, TheStreamingSerialIsReturnedButNeverPrinted) {
  testing::internal::CaptureStdout();
  XString esn = wrapper_->GetNetflixESN();
  std::string printed = testing::internal::GetCapturedStdout();
  // An empty serial must stop the test, because an empty string is found in any output and the
  // next check would say nothing useful.
  ASSERT_FALSE(A(esn).empty());
  EXPECT_EQ(printed.find(A(esn)), std::string::npos) << printed;

  // On failure the caller gets null and the log a fixed message, again without a serial.
  XPMSIM_FailCall("XPM_NetFlixGetESN", 5);
  testing::internal::CaptureStdout();
  EXPECT_EQ(wrapper_->GetNetflixESN(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "XPM_NetFlixGetESN return error\n");
  XPMSIM_FailCall("XPM_NetFlixGetESN", 0);
}

// The on-screen-display reports the widget manager makes one GUI cycle after
// its forms change.
class UIStatusTest : public NetAppsTest {
 protected:
  // The wrapper is the shared automatic object, kept so that the same one lasts through the test.
  // The event position is taken last, so anything sent while these objects are created is left out
  // of the first cycle's result.
  void SetUp() override {
    NetAppsTest::SetUp();
    manager_ = Keep(Ew::New<SkinBin::WidgetManager>());
    Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
    first_ = TVCTL_AsyncEventCount();
  }
  // Each form gets a higher layer than the one before, so forms created later lie on top.
  Primitives::KeyRoutingForm* Form(int32_t id) {
    auto* form = Keep(Ew::New<Primitives::KeyRoutingForm>());
    form->OnSetWinID(id);
    form->OnSetLayer(++layer_);
    return form;
  }
  // Runs the GUI cycle and returns the reports it made: "osd <code> <shown>"
  // and "graphics <up>".
  std::vector<std::string> Cycle() {
    // The manager defers its report to signal processing, so inserting or deleting forms sends
    // nothing until this runs.
    EwProcessSignals();
    std::vector<std::string> reports;
    for (const std::string& line : EventsSince(first_)) {
      int event = 0, a = 0, b = 0;
      std::sscanf(line.c_str(), "%d %d %d", &event, &a, &b);
      // Event 8 carries the shown flag before the code, and the text swaps them: "8 1 9" becomes
      // "osd 9 1".
      if (event == 8) reports.push_back("osd " + std::to_string(b) + " " + std::to_string(a));
      else if (event == 7) reports.push_back("graphics " + std::to_string(a));
      else reports.push_back(line);
    }
    // Moving the start position on means that the next call returns just newer reports, and an
    // empty result means nothing was sent.
    first_ = TVCTL_AsyncEventCount();
    return reports;
  }
  using Reports = std::vector<std::string>;
  SkinBin::WidgetManager* manager_ = nullptr;
  int first_ = 0;
  int32_t layer_ = 0;
};

TEST_F(UIStatusTest, ABurstOfChangesInOneCycleIsReportedOnce) {
  auto* volume = Form(WinIDs::WIN_ID_VolumeBar);
  auto* entry = Form(WinIDs::WIN_ID_ChannelEntry);
  manager_->InsertForm(volume);
  manager_->InsertForm(entry);
  manager_->DeleteForm(volume);
  // Four changes happen before the cycle, yet one pair of reports describes the final state: the
  // channel entry is still open, so code 10 is shown, and the volume bar's brief appearance leaves
  // no trace.
  manager_->InsertForm(Form(WinIDs::WIN_ID_MuteBar));
  EXPECT_EQ(Cycle(), (Reports{"osd 10 1", "graphics 1"}));
  EXPECT_EQ(Cycle(), Reports{}) << "nothing changed since";
}

TEST_F(UIStatusTest, PopupsChannelEntryAndMenusAreReportedInTurn) {
  auto* volume = Form(WinIDs::WIN_ID_VolumeBar);
  manager_->InsertForm(volume);
  // The volume bar turns the graphics report on, but the display report with code 1 says not
  // shown.
  EXPECT_EQ(Cycle(), (Reports{"osd 1 0", "graphics 1"})) << "the volume bar is no on-screen display";
  manager_->DeleteForm(volume);
  EXPECT_EQ(Cycle(), (Reports{"osd 1 0", "graphics 0"}));

  auto* entry = Form(WinIDs::WIN_ID_ChannelEntry);
  manager_->InsertForm(entry);
  EXPECT_EQ(Cycle(), (Reports{"osd 10 1", "graphics 1"}));
  manager_->DeleteForm(entry);
  EXPECT_EQ(Cycle(), (Reports{"osd 10 0", "graphics 0"}));

  auto* banner = Form(WinIDs::WIN_ID_InfoBanner);
  manager_->InsertForm(banner);
  EXPECT_EQ(Cycle(), (Reports{"osd 1 1", "graphics 1"}));
  auto* menu = Form(0x1000005);
  manager_->InsertForm(menu);
  // Opening a menu over the banner withdraws code 1 before code 9 is announced, so the two are not
  // reported as shown together.
  EXPECT_EQ(Cycle(), (Reports{"osd 1 0", "graphics 1", "osd 9 1"})) << "the pop-up report is withdrawn first";
  auto* pin = Form(WinIDs::WIN_ID_PinEntry);
  manager_->InsertForm(pin);
  EXPECT_EQ(Cycle(), Reports{}) << "a menu already reported";
  manager_->DeleteForm(pin);
  manager_->DeleteForm(menu);
  // The banner stayed open beneath the menu. Once the menu closes, code 9 is withdrawn and the
  // banner is announced again, though its own form did not change.
  EXPECT_EQ(Cycle(), (Reports{"osd 9 0", "osd 1 1", "graphics 1"}));
  manager_->DeleteForm(banner);
  EXPECT_EQ(Cycle(), (Reports{"osd 1 0", "graphics 0"}));
}

}  // namespace
