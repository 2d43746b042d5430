// The recording playback in the running application, driven from the
// console as at `make run`: MENU, the media page's "Recordings", the disk in
// the device list, the list of its recordings with the preview, trick play,
// full-screen playback and pulling the disk out.
#include <filesystem>
#include <string>
#include <vector>

#include "menu_console_fixture.h"
#include "platform/psl_files.h"
#include "plane_reference.h"
#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "tests/support/set_root.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_recording.h"
#include "tests/support/xstring.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Constants/Messages.h"
#include "units/ListForm/RecordPlaybackList.h"
#include "units/Record/PlaybackDialog.h"
#include "units/Structures/Records.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

// What has the focus: the playback screens by name, else the menu page as
// "<title> / <focused row>", "column" or "closed".
std::string PlaybackScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackFullscreenDialog)) return "full screen";
  if (auto* list = Ew::Cast<Record::RecordPlaybackDialog>(widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackDialog)))
    return list->RateText.Visible ? "recordings " + TestSupport::A(list->RateText.String) : "recordings";
  if (widgets->FindForm(WinIDs::WIN_ID_MediaPlayer)) return "devices";
  if (auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar)))
    return "message " + std::to_string(bar->MessageType);
  return shell_test::FocusedMenuPage();
}

class RecordingPlaybackConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  // The disk's media are read as at `make run`.
  shell_test::MediaAsAtRun media_;
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(PlaybackScreen, expected); }
  // From a new set to the list of the disk's recordings, as a user goes.
  void OpenTheDisksRecordings() {
    start();
    ASSERT_TRUE(gui_up(1));
    FinishSetup();
    // The set's reports reach the application, as at `make run`.
    shell_test::forward_tuner_reports();
    // The disk goes in with its recordings' files, as a user does at `make
    // run`; Exit closes the question it brings once it has come.
    type("usb in\nwait screen ConfirmMultiOptionDialog\nexit\n");
    // The main menu's column, down to the media player's entry, the sixth.
    type_when_still("menu\nd\nd\nd\nd\nd\nok\n");
    ASSERT_TRUE(Shows("Media Player / Recordings"));
    // The only disk needs no choice: its recordings open at once.
    type("ok\n");
    ASSERT_TRUE(Shows("recordings"));
  }
};

TEST_F(RecordingPlaybackConsoleTest, TheMediaPagePlaysTheDisksRecordings) {
  ASSERT_NO_FATAL_FAILURE(OpenTheDisksRecordings());
  EXPECT_TRUE(shell_test::eventually([] { return XPMSIM_GetRecorder().playing == 1; })) << "the preview plays";
  EXPECT_TRUE(screenshot_taken("recording_playback_list"));
  type("ff\n");
  EXPECT_TRUE(Shows("recordings x2"));
  type("ff\n");
  EXPECT_TRUE(Shows("recordings x4"));
  type("ok\n");
  ASSERT_TRUE(Shows("full screen"));
  EXPECT_TRUE(screenshot_taken("recording_full_screen"));
  EXPECT_TRUE(shell_test::eventually([] { return XPMSIM_GetRecorder().playing == 1; })) << "the player plays";
  type("usb out\n");
  EXPECT_TRUE(Shows("message " + std::to_string(NonMenuSystem::DirectMsgTypeDeviceRemoved)));
  EXPECT_EQ(0, XPMSIM_GetRecorder().playing);
  EXPECT_EQ(-1, XPMSIM_UnplugDisk("usba")) << "the disk is out";
  // Back in, it holds its recordings again.
  type("usb in\n");
  char disk[4096];
  ASSERT_EQ(0, TV_MapSetPath("/mnt/removable/usba", disk, sizeof disk));
  EXPECT_TRUE(shell_test::eventually([&] {
    std::error_code error;
    return std::filesystem::is_directory(disk, error) && !std::filesystem::is_empty(disk, error);
  }));
  stop();
}

// TV in the list of recordings, its preview playing, and in the full-screen
// playback goes back to television: the playback stops, nothing of the media
// player stays open and the tuner watched before it shows again.
TEST_F(RecordingPlaybackConsoleTest, TheTvKeyStopsThePlaybackForTelevision) {
  auto source = [] {
    std::string line = shell::status_line();
    size_t at = line.find(" source=") + 8;
    return line.substr(at, line.find(' ', at) - at);
  };
  ASSERT_NO_FATAL_FAILURE(OpenTheDisksRecordings());
  for (bool full_screen : {false, true}) {
    SCOPED_TRACE(full_screen ? "full screen" : "the list");
    if (full_screen) {
      ASSERT_NO_FATAL_FAILURE(OpenMainMenuEntry(6));
      ASSERT_TRUE(Shows("Media Player / Recordings"));
      type("ok\n");
      ASSERT_TRUE(Shows("recordings"));
    }
    EXPECT_TRUE(shell_test::eventually([] { return XPMSIM_GetRecorder().playing == 1; })) << "the preview plays";
    if (full_screen) {
      type("ok\n");
      ASSERT_TRUE(Shows("full screen"));
    }
    type("tv\n");
    EXPECT_TRUE(Shows("closed"));
    EXPECT_TRUE(shell_test::eventually([] { return XPMSIM_GetRecorder().playing == 0; })) << "the playback stops";
    EXPECT_TRUE(shell_test::eventually([&] { return source() == "tuner-1"; })) << shell::status_line();
    std::string line = shell::status_line();
    EXPECT_NE(line.find(" screens=none"), std::string::npos) << line;
  }
  stop();
}

// The media input shows the recording that plays: its title and the time
// code of its position, on the set's clock.
TEST(RecordingVideoCard, ShowsTheTitleAndTheTimeCode) {
  TestSupport::ScratchSetRoot root;
  ASSERT_TRUE(root.Make("tvset-playback-card"));
  root.Use();
  // A film that an earlier test of the program played (a renderer's push)
  // may still hold the main window: the media library outlives a set.
  PslMediaStop(globalPsl, PSL_TYPE_VIDEO);
  char error[200] = "";
  ASSERT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
  XPMSIM_ResetSettings();
  TVCTL_UseManualClock(1);
  ASSERT_EQ(4, XPMSIM_FillDisk("usba"));
  ASSERT_EQ(XPM_SetSource(nullptr, 22), 0);
  ASSERT_EQ(0, XPM_Record_Playback_Play("/mnt/removable/usba", 3, 0, 3723000));
  XPMSIM_Pump(2000);
  EXPECT_TRUE(shell_test::plane_matches_reference("video_card_recording")) << "Late Movie at 01:02:05";
  ASSERT_EQ(0, XPM_Record_Playback_Stop(0));
  TVCTL_UseManualClock(0);
  TVCTL_ResetPlatform();
}

// A rename typed on the keyboard is shown as the recording's database kept
// it: a character it cannot hold shows as it holds it, not as typed.
TEST_F(RecordingPlaybackConsoleTest, ARenamedRecordingShowsTheTitleTheDatabaseKept) {
  ASSERT_NO_FATAL_FAILURE(OpenTheDisksRecordings());
  struct Seen {
    std::vector<XChar> shown;
    std::string stored;
  };
  Seen seen;
  std::string asked = ask_gui([&] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* dialog = Ew::Cast<Record::RecordPlaybackDialog>(widgets->FindForm(WinIDs::WIN_ID_RecordPlaybackDialog));
    if (!dialog || !dialog->List.FocusedItem()) return std::string("no list");
    // What the on-screen keyboard hands back: a snowman the database cannot hold.
    static const XChar typed[] = {'C', 'a', 'f', 0xE9, ' ', 0x2603, 0};
    auto* text = Ew::New<Structures::RefString>();
    text->Value = EwNewString(typed);
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_LABEL_CHANGE;
    message->Object = text;
    dialog->HandleMessage(message);
    ListForm::RecordPlaybackListItem* item = dialog->List.FocusedItem();
    for (int32_t i = 0; i < EwGetStringLength(item->Text); ++i) seen.shown.push_back(EwGetStringChar(item->Text, i));
    XPM_RecordedShow show{};
    if (XPM_Get_Recorded_Show_with_Path("/mnt/removable/usba", item->ShowId, &show) == 0) seen.stored = show.title;
    return std::string("asked");
  });
  ASSERT_EQ(asked, "asked");
  EXPECT_EQ(seen.stored, "Caf\xE9 ?");
  EXPECT_EQ(seen.shown, (std::vector<XChar>{'C', 'a', 'f', 0xE9, ' ', '?'})) << "shown as stored";
  stop();
}

}  // namespace
