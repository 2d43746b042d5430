// The quick menu over the recording playback screens, driven from the
// console: the list of the disk's recordings and its full-screen playback
// each offer their own items.
#include <memory>
#include <string>
#include <vector>

#include "menu_console_fixture.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_recording.h"
#include "tests/support/xstring.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/QuickMenu.h"
#include "units/MenuSystem/QuickMenuItems.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

// The open quick menu's type and items, as "<type>: item, item ...", or "none".
std::string QuickMenuShown() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* menu = Ew::Cast<QuickMenu::QuickMenu>(widgets->FindForm(WinIDs::WIN_ID_QuickMenu));
  if (!menu) return "none";
  std::string shown = std::to_string(menu->QuickType) + ":";
  for (int32_t i = 0; menu->GetCtrlAt(i); ++i)
    if (auto* item = Ew::Cast<QuickMenu::QuickMenuItem>(menu->GetCtrlAt(i))) shown += " " + TestSupport::A(item->Text) + ",";
  return shown;
}

std::string PlaybackShown() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog)) return "full screen";
  return widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackDialog) ? "recordings" : "other";
}

class QuickPlaybackConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  // The disk's media are read as at `make run`.
  shell_test::MediaAsAtRun media_;
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(QuickMenuShown, expected); }
};

TEST_F(QuickPlaybackConsoleTest, ThePlaybackListAndFullScreenOfferTheirItems) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  ASSERT_EQ(4, XPMSIM_FillDisk("usba"));
  // MENU, down to the media player's entry, "Recordings"; the only disk
  // needs no choice.
  type_when_still("menu\nd\nd\nd\nd\nd\nok\nok\n");
  ASSERT_TRUE(ShowsOn(PlaybackShown, "recordings"));
  type("quick\n");
  EXPECT_TRUE(Shows("13: Sort, Forward Skip Time, Backward Skip Time, Scale Window, USB Disk Status, Output Resolution,"));
  type("exit\n");
  EXPECT_TRUE(Shows("none"));
  // OK plays the focused recording on the whole screen (after the resume question, if any).
  type("ok\n");
  bool full = false;
  for (int tries = 0; tries < 3 && !full; ++tries) {
    full = ShowsOn(PlaybackShown, "full screen");
    if (!full) type("ok\n");
  }
  ASSERT_TRUE(full);
  type("quick\n");
  EXPECT_TRUE(Shows("14: PICTURE, SOUND, Repeat, Forward Skip Time, Backward Skip Time, Scale Window, USB Disk Status, "
                    "Output Resolution,"));
  stop();
}

}  // namespace
