// Screens of the running application that the set itself opens, reached as
// at `make run`: a USB medium with an update carries the set from the
// question through the update to the reboot on the set's timeline; a
// device's HDMI-CEC request passes the gate or changes nothing; the screen
// saver comes when there is nothing to watch; a plugged disk that cannot
// record is offered for formatting. The console answers with the remote's keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "platform/xpm_cec.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_power.h"
#include "platform/sim_internal.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_status.h"
#include "platform/xpm_update.h"
#include "platform/xpm_usb.h"
#include "runtime/ewtimer.h"
#include "tests/support/watchdog_pace.h"
#include "tests/units/NonMenuSystem/update/update_image.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::ConsoleAppTest;
using shell_test::eventually;

class ReachableScreensTest : public ConsoleAppTest {
 protected:
  // The set's timeline is moved by the test itself, in step with the clock,
  // so that nothing it reports waits for a thread to be scheduled.
  void SetUp() override {
    ConsoleAppTest::SetUp();
    XPMSIM_SetReportSink(&forward_report, nullptr);
  }
  void TearDown() override {
    ConsoleAppTest::TearDown();
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_TrustUpdateKey(nullptr);
    EwSetTickSource(nullptr);
  }
  void SetUpTelevision() {
    start();
    ASSERT_TRUE(gui_up(1));
    ASSERT_TRUE(finish_setup());
    // Its last screen closes with it: an open screen holds back the notices.
    EXPECT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_OutOfBox); }));
  }
  // The type of the open Yes/No question, -1 with none.
  static int32_t QuestionShown() {
    int32_t type = -1;
    on_gui([&] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      if (auto* dialog = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
              widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog)))
        type = dialog->ConfirmType;
    });
    return type;
  }
  static int32_t MessageShown() {
    int32_t type = -1;
    on_gui([&] {
      auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
      if (auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar)))
        type = bar->MessageType;
    });
    return type;
  }
  static bool InCriticalSection() {
    bool inside = false;
    on_gui([&] { inside = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)->InCriticalSection; });
    return inside;
  }
  static bool ScreenSaverShown() {
    bool shown = false;
    on_gui([&] {
      if (NonMenuSystem::NonMenuSystem* found = popups()) shown = found->ScreenSaver.get() != nullptr;
    });
    return shown;
  }
  static int MainSource() {
    int source = -1;
    XPM_GetCurrentSource(XPM_WINDOW(0), &source);
    return source;
  }
  static std::string Firmware() {
    char version[XPM_FIRMWARE_VERSION_SIZE] = "";
    XPM_GetFirmwareVersion(version);
    return version;
  }
  // The end of what the shell printed, for a failure's message.
  static std::string Log() {
    std::string printed = shell_test::output();
    std::string log = printed.size() > 3000 ? printed.substr(printed.size() - 3000) : printed;
    for (const std::string& event : shell_test::take_dispatched()) log += "\ndispatched " + event;
    return log;
  }
  static bool Shows(const Gen::Image& now, const Gen::Image& before, int x, int y) {
    return !now.Pixels.empty() && now.Pixels.size() == before.Pixels.size() && now.At(x, y) != before.At(x, y);
  }
};

TEST_F(ReachableScreensTest, AnUpdateFromAUsbMediumRunsToTheRebootOnTheSetsTimeline) {
  SetUpTelevision();
  const std::string version = "T1.2.4-ul";
  ASSERT_NE(Firmware(), version);
  UpdateTests::TrustTestKey();
  ASSERT_TRUE(UpdateTests::WriteSetFile("/mnt/removable/usba/update.tvu",
                                        UpdateTests::UpdateFile(version, std::string(4000, 'u'))));
  Gen::Image television = screenshot("television");
  use_set_clock();

  // The medium is plugged in: the last question before the update.
  ASSERT_EQ(XPMSIM_InsertUSBMedium("usba"), 0);
  deliver();
  ASSERT_TRUE(eventually([] { return QuestionShown() == NonMenuSystem::ConfirmTypeUSBUpgrade; })) << Log();
  EXPECT_TRUE(Shows(screenshot("update_question"), television, 480, 270));
  console("exit\nreturn\n");
  EXPECT_EQ(QuestionShown(), NonMenuSystem::ConfirmTypeUSBUpgrade) << "left only through its buttons";

  // Yes: the update runs behind its dialog, the set in its critical section.
  console("l\nok\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_UBN_Updating); }));
  EXPECT_TRUE(InCriticalSection());
  EXPECT_EQ(XPMSIM_GetRecorder().power_key_enabled, 0) << "the power key is off";
  console("power\nexit\n");
  EXPECT_TRUE(open(WinIDs::WIN_ID_UBN_Updating)) << "no key ends the update";
  EXPECT_EQ(TVCTL_IsSetOn(), 1);
  advance(5000);
  EXPECT_TRUE(Shows(screenshot("updating"), television, 480, 270));
  advance(5500);

  // The image is written: the notice, then the reboot into the new software.
  ASSERT_TRUE(eventually([] { return MessageShown() == NonMenuSystem::DirectMsgTypeUSBUpdateDone; }));
  EXPECT_FALSE(open(WinIDs::WIN_ID_UBN_Updating));
  EXPECT_FALSE(InCriticalSection());
  char staged[32] = "";
  EXPECT_EQ(XPMSIM_UpdateStaged(staged, sizeof staged), 1);
  EXPECT_EQ(std::string(staged), version);
  advance(8500);
  ASSERT_TRUE(eventually([&] { return TVCTL_IsSetOn() == 0 || Firmware() == version; }));
  advance(3500);
  EXPECT_TRUE(eventually([] { return TVCTL_IsSetOn() == 1; }));
  EXPECT_EQ(Firmware(), version);
  EXPECT_EQ(XPMSIM_UpdateStaged(nullptr, 0), 0);
  stop();
}

TEST_F(ReachableScreensTest, TheUpdateReminderLeadsToTheCheckForTheUpdate) {
  SetUpTelevision();
  Gen::Image television = screenshot("television");
  const unsigned char none[4] = {};
  TVCTL_InjectEvent(0, XPM_KIND_UBN_UPDATE_REMIND, none, sizeof none);
  ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
  ASSERT_TRUE(eventually([] { return QuestionShown() == NonMenuSystem::ConfirmTypeUpgradeReminder; })) << Log();
  EXPECT_TRUE(Shows(screenshot("reminder"), television, 480, 270));
  // Yes: the set asks the update service.
  console("l\nok\n");
  ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_UBN_Message); })) << Log();
  EXPECT_EQ(QuestionShown(), -1);
  stop();
}

TEST_F(ReachableScreensTest, ADevicesSourceRequestPassesOnlyTheGate) {
  SetUpTelevision();
  ASSERT_EQ(MainSource(), 0);
  struct Case {
    const char* name;
    bool control;
    int32_t source;
    bool switches;
  } cases[] = {
      {"HDMI with control off", false, 15, false}, {"composite", true, 5, false}, {"component", true, 12, false},
      {"VGA", true, 21, false},                    {"HDMI 3", true, 17, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, XPM_SetHdmiCec(c.control ? 1 : 0));
    console("volup\n");
    ASSERT_TRUE(eventually([] { return open(WinIDs::WIN_ID_VolumeBar); }));
    unsigned char payload[8] = {};
    std::memcpy(payload, &c.source, sizeof c.source);
    payload[4] = 4;
    TVCTL_InjectEvent(0, XPM_KIND_SOURCE_SIGNAL_DETECTED, payload, sizeof payload);
    ASSERT_TRUE(TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs));
    for (int pass = 0; pass < 3; ++pass) shell::wait_for_gui(TestSupport::kPatienceMs);
    if (c.switches) {
      EXPECT_TRUE(eventually([&] { return MainSource() == c.source; })) << MainSource();
      EXPECT_TRUE(eventually([] { return !open(WinIDs::WIN_ID_VolumeBar); })) << "the pop-ups close";
    } else {
      EXPECT_EQ(MainSource(), 0);
      EXPECT_TRUE(open(WinIDs::WIN_ID_VolumeBar)) << "nothing closes";
    }
  }
  stop();
}

TEST_F(ReachableScreensTest, TheScreenSaverComesWhenNothingCanBeWatched) {
  SetUpTelevision();
  use_set_clock();
  // 8-0 is an analog station off the air.
  console("7\ndot\n2\nok\n");
  advance(3000);
  console("exit\nchup\n");
  // The failure counts from its second report, the agent's retry.
  advance(8000);
  EXPECT_FALSE(ScreenSaverShown());
  int32_t minutes = 0;
  on_gui([&] { minutes = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper)->GetApplicationTimer(6); });
  EXPECT_GT(minutes, 0) << "the count-down runs";
  advance(30 * 60000, 10000);
  ASSERT_TRUE(eventually([] { return ScreenSaverShown(); })) << Log();
  Gen::Image saver = screenshot("screen_saver");
  // A key ends it; a picture keeps it away.
  console("chdown\n");
  EXPECT_TRUE(eventually([] { return !ScreenSaverShown(); }));
  console("chdown\n");
  advance(4000);
  advance(31 * 60000, 10000);
  EXPECT_FALSE(ScreenSaverShown());
  EXPECT_FALSE(saver.Pixels.empty());
  stop();
}

TEST_F(ReachableScreensTest, APluggedDiskThatCannotRecordIsOfferedForFormatting) {
  SetUpTelevision();
  XPMSIM_SetUSBDisk(1, "/mnt/removable/usba", "vfat", 8u * 1024 * 1024, 4u * 1024 * 1024);
  // The media services tell the root of the attached medium.
  ASSERT_TRUE(on_gui([] {
    auto* status = Ew::New<Events::StatusEvent>()->Initialize(18, 4, 0, 1, 0);
    CoreGroup__Broadcast(shell::root_object(), status);
  }));
  ASSERT_TRUE(eventually([] { return QuestionShown() == NonMenuSystem::ConfirmTypeUSBDiskFAT32; }));
  EXPECT_FALSE(screenshot("format_question").Pixels.empty());
  console("exit\n");
  EXPECT_TRUE(eventually([] { return QuestionShown() == -1; }));
  stop();
}

}  // namespace
