// The recording timers in the running application: Blue on television
// opens the manual timer, the Record key the record options, whose first
// entry records the channel onto the set's USB disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console_fixture.h"
#include "platform/paths.h"
#include "platform/xpm_recording.h"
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

}  // namespace
