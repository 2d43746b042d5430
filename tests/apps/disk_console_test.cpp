// The USB disk screens and the time-shift bar in the running application,
// driven from the console as at `make run`: MENU, "Record", the disk's
// status, speed test and format with their results from the simulated set;
// then RED starts the time-shift, whose bar opens and takes the trick keys.
#include <filesystem>
#include <string>

#include "menu_console_fixture.h"
#include "platform/db_records.h"
#include "platform/xpm_tvstate.h"
#include "tests/support/xstring.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/TimeshiftStatusDialog.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

XObject* DiskConsoleForm(int32_t winId) {
  return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->FindForm(winId);
}

// What the screen shows: a disk screen by its class and its status line,
// the time-shift bar by its rate, else the focused record page's row.
std::string DiskScreenShown() {
  for (int32_t id : {WinIDs::WIN_ID_ConfirmOneOptionDialog, WinIDs::WIN_ID_ConfirmMultiOptionsDialog})
    if (XObject* form = DiskConsoleForm(id)) {
      std::string shown = EwClassOf(form)->Name;
      if (auto* format = Ew::Cast<Record::USBDiskFormatStatusDialog>(form))
        shown += ": " + TestSupport::A(format->StatusText.String);
      if (auto* test = Ew::Cast<Record::USBSpeedCheckStatusDialog>(form))
        shown += ": " + TestSupport::A(test->StatusText.String);
      return shown;
    }
  if (auto* bar = Ew::Cast<Record::TimeshiftStatusDialog>(DiskConsoleForm(WinIDs::WIN_ID_TimeshiftStatusDialog)))
    return "time-shift bar " + (bar->RateText.Visible ? TestSupport::A(bar->RateText.String) : std::string("x1"));
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  MenuSystem::MenuSystem* menus = nullptr;
  for (int32_t i = 1; i <= agent->Length() && !menus; ++i)
    menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data);
  if (!menus || !menus->MenuOpen()) return "television";
  auto* page = Ew::Cast<MenuSystem::DornSubMenu>(menus->Focus.get());
  auto* row = page ? Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get()) : nullptr;
  return row ? TestSupport::A(row->Text) : std::string("menus");
}

class DiskConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  static ::testing::AssertionResult Shows(const std::string& expected) {
    return ShowsOn(DiskScreenShown, expected);
  }
  bool Screenshot(const std::string& name) {
    std::string path = root_ + "/" + name + ".png";
    type("screenshot " + path + "\n");
    return eventually([&] { return std::filesystem::exists(path) && std::filesystem::file_size(path) > 0; });
  }
};

TEST_F(DiskConsoleTest, TheRecordPageReachesTheDiskScreensAndRedTheTimeshiftBar) {
  std::filesystem::create_directories(root_ + "/mnt/removable/usba/RECORD");
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  // The set's results reach the application on the middleware's thread.
  shell_test::forward_tuner_reports();
  type_when_still("menu\nd\nd\nd\nd\nd\nd\nok\n");
  ASSERT_TRUE(Shows("Program Guide"));
  type_when_still("d\nd\nd\nd\n");
  ASSERT_TRUE(Shows("USB Disk Status"));
  type("ok\n");
  EXPECT_TRUE(Shows("Record::USBDiskStatusDialog"));
  EXPECT_TRUE(Screenshot("usb_disk_status"));
  type("ok\n");
  EXPECT_TRUE(Shows("USB Disk Status"));

  type_when_still("d\nok\n");
  EXPECT_TRUE(Shows("Record::USBSpeedCheckDialog"));
  type("ok\n");
  EXPECT_TRUE(Shows("Record::USBSpeedCheckStatusDialog: Testing is finished."));
  type("ok\n");
  EXPECT_TRUE(Shows("USB Speed Check"));

  auto recorded_on_disk = [] {
    int32_t count = -1;
    XPM_Get_All_Recorded_Show_Counts_with_Path("/mnt/removable/usba", 0, &count, nullptr, 0);
    return count;
  };
  ASSERT_GT(recorded_on_disk(), 0) << "the sample recordings are on the disk";
  type_when_still("d\nok\n");
  EXPECT_TRUE(Shows("Record::USBDiskFormatDialog"));
  type("l\nok\n");
  EXPECT_TRUE(Shows("Record::USBDiskFormatStatusDialog: Format is successful!"));
  EXPECT_EQ(recorded_on_disk(), 0) << "the format took the disk's recordings out of the lists too";
  EXPECT_TRUE(Screenshot("usb_disk_formatted"));
  type("ok\n");
  EXPECT_TRUE(Shows("USB Disk Format"));
  type("exit\n");
  EXPECT_TRUE(Shows("television"));

  type("red\n");
  EXPECT_TRUE(Shows("NonMenuSystem::ConfirmMultiOptionDialog"));
  type("ok\n");
  EXPECT_TRUE(Shows("time-shift bar x1"));
  // At the live point with the bar closed the buffer still runs: the set
  // reports time-shift, and the trick keys open the bar again.
  type("exit\n");
  EXPECT_TRUE(Shows("television"));
  int32_t state = 0;
  EXPECT_TRUE(eventually([&] { return XPM_Get_TV_State(0, &state) == 0 && state == 2; })) << state;
  type("pause\n");
  EXPECT_TRUE(Shows("time-shift bar x1"));
  // Paused 5 s on the set's clock, which then stands: winding at four times
  // reaches live only when the test moves the clock on, however slowly the
  // screens answer.
  use_set_clock();
  advance(5000);
  type("ff\nff\n");
  EXPECT_TRUE(Shows("time-shift bar x4"));
  EXPECT_TRUE(Screenshot("timeshift_bar"));
  use_host_clock();
  type("exit\n");
  EXPECT_TRUE(Shows("television"));
  stop();
}

}  // namespace
