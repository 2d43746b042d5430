// How the time-shift bar and the USB disk screens look: reference pictures
// (the six disk screens on one sheet) and every text fitting its view in
// English, French and Spanish.
#include <functional>

#include "disk_fixture.h"
#include "tests/support/text_fit.h"

// Opens the disk screens and the time-shift bar from one table of openers, and checks that their
// texts fit in three languages and that their pictures match the references. The fixture fixes the
// disk capacity and the time-shift answers beforehand, so the pictures come out the same on each
// run. The bar must stay last in the table: one test takes it with back(), another drops it with
// pop_back().
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace RecordTests {
namespace {

class DiskLookTest : public DiskTest {
 protected:
  void SetUp() override {
    DiskTest::SetUp();
    XPMSIM_SetDiskCapacity(8u * 1024 * 1024);
    device->OnSetTimeshiftDuration(30);
    // Winding forward at four times, 600 s buffered, 300 s in.
    const int32_t answers[9] = {1, 300, 600, 300, 0, 30, 0, Record::XPM_TIMESHIFT_PLAY_STATE_FAST_FORWARD, 3};
    XPMSIM_SetTimeshiftAnswers(answers);
  }
  // The opener runs only when it is called, so building the table opens nothing. It returns null
  // when its screen did not appear, which the tests assert on.
  struct Screen {
    const char* name;
    std::function<Core::Group*()> open;
  };
  // The openers capture the fixture, so the table may be used only while the running test's
  // fixture exists.
  std::vector<Screen> Screens() {
    return {
        {"USB disk status", [this] { return OpenFromMenu<Record::USBDiskStatusDialog>(); }},
        {"format question", [this] { return OpenFromMenu<Record::USBDiskFormatDialog>(); }},
        {"formatting", [this] { return OpenFromMenu<Record::USBDiskFormatStatusDialog>(); }},
        {"format failed",
         [this] {
           auto* format = OpenFromMenu<Record::USBDiskFormatStatusDialog>();
           // Calling the time-out slot directly brings up the failure text without waiting for the
           // time to pass. The cycle after it lets the change take effect before the screen is
           // looked at.
           if (format) format->FormatTimeOutSlot(nullptr);
           Cycle();
           return format;
         }},
        {"speed question", [this] { return OpenFromMenu<Record::USBSpeedCheckDialog>(); }},
        {"speed test result",
         [this] {
           auto* test = OpenFromMenu<Record::USBSpeedCheckStatusDialog>();
           DeliverSpeed(23);
           return test;
         }},
        {"speed test failed",
         [this] {
           auto* test = OpenFromMenu<Record::USBSpeedCheckStatusDialog>();
           auto* failed = Ew::New<Events::PVRPerfStatusEvent>();
           failed->Status = XPM_ERR_NO_MEDIA;
           Deliver(failed);
           return test;
         }},
        {"disk error", [this] { return OpenFromMenu<Record::USBDiskErrorDialog>(); }},
        {"time-shift bar",
         [this] {
           // The bar does not come from the menu: its own opener puts it up, and after a cycle it
           // is looked up by its window ID.
           Record::OpenTimeshiftStatus(popups, Constants::MSG_FROM_NONMENUSYSTEM, nullptr);
           Cycle();
           return Open<Record::TimeshiftStatusDialog>(WinIDs::WIN_ID_TimeshiftStatusDialog);
         }},
    };
  }
};

TEST_F(DiskLookTest, EveryTextFitsInEachLanguage) {
  for (XLangId language : {0, 1, 2}) {
    EwSetLanguage(language);
    for (const Screen& screen : Screens()) {
      SCOPED_TRACE(std::string(screen.name) + " in language " + std::to_string(language));
      Core::Group* shown = screen.open();
      ASSERT_NE(shown, nullptr);
      // A cycle first, so that the texts are measured as they finally stand in their views.
      Cycle();
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(shown), std::vector<std::string>{});
      // The screen is removed and the recorder reset before the next one opens, so a running
      // format or speed test does not carry over.
      popups->ClearAll(nullptr);
      Cycle();
      XPMSIM_ResetRecording();
    }
  }
}

TEST_F(DiskLookTest, TheTimeshiftBarMatchesItsReference) {
  std::vector<Screen> screens = Screens();
  ASSERT_NE(screens.back().open(), nullptr);
  Cycle();
  // Brings the root's canvas up to date, since the comparison reads the canvas and not the views.
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "timeshift_status_bar"));
}

TEST_F(DiskLookTest, TheDiskScreensMatchTheirContactSheet) {
  std::vector<std::pair<std::string, Core::Group*>> cells;
  std::vector<Screen> screens = Screens();
  // The bar has a reference picture of its own, so it is dropped here, which leaves eight cells
  // for the sheet.
  screens.pop_back();
  for (const Screen& screen : screens) {
    Core::Group* shown = screen.open();
    ASSERT_NE(shown, nullptr) << screen.name;
    // Out of the pop-up layer, so that the next one does not close it.
    popups->Remove(shown);
    // Once removed from the pop-up layer, the screen is no longer held by it. The lock keeps the
    // garbage collector from freeing it before the sheet is drawn, and the loop at the end
    // releases each one again.
    EwLockObject(shown);
    cells.push_back({screen.name, shown});
  }
  EXPECT_TRUE(MatchesContactSheet(cells, 3, 560, "usb_disk_screens"));
  for (auto& cell : cells) EwUnlockObject(cell.second);
}

}  // namespace
}  // namespace RecordTests
