// The set as a network renderer in the running application, driven from the
// console as at `make run` on a set built with the renderer: MENU, the media
// page's "Media Renderer Setup", the renderer switched on; then a controller
// of the network pushes a film, a picture and a stop, and pushes that the
// renderer refuses open nothing. The maximum volume set in its dialog holds
// a push below it; the console's "serversetup" registers a media server.
#include <cstdio>
#include <filesystem>
#include <string>

#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/psl_renderer.h"
#include "platform/set_root.h"
#include "platform/xpm_volume.h"
#include "tests/support/xstring.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaPlayers/MoviePlayers.h"
#include "units/MediaPlayers/PhotoViewer.h"
#include "units/MediaSetup/ServerSetupDialog.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/RendererSetup/ControllerDialogs.h"
#include "units/RendererSetup/MaximumVolume.h"
#include "units/RendererSetup/RendererSetupMenu.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using TestSupport::A;

// On the GUI thread: the renderer page's focused row, or "no page".
std::string RendererPage() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data))
      if (auto* page = Ew::Cast<MediaPlayer::MediaRenderSetupMenu>(menus->Focus.get())) {
        auto* row = Ew::Cast<MenuSystem::SubMenuItem>(page->Focus.get());
        return "page at " + (row ? A(row->Text) : std::string("-"));
      }
  return "no page";
}

// On the GUI thread: the focused row of the main menu's open page.
std::string MediaPageRow() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  MenuSystem::DornSubMenu* page = main ? main->OpenSubMenu.get() : nullptr;
  auto* row = page ? Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get()) : nullptr;
  return row ? A(row->Text) : std::string("no row");
}

// On the GUI thread: the controller list's rows ("[x]" ticked) and whether
// Done has the focus, or "no list".
std::string ControllerList() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data))
      if (auto* dialog = Ew::Cast<MediaPlayer::SelectMediaControllerDialog>(popups->Focus.get())) {
        std::string rows;
        ListForm::MediaControllerList& list = dialog->ControllerList;
        for (int32_t k = 0; k < list.ItemNum; ++k)
          if (auto* row = Ew::Cast<ListForm::MediaControllerListItem>(list.GetCtrlAt(k)))
            rows += (rows.empty() ? "" : ", ") + A(row->Text) + (row->IsChecked ? " [x]" : "");
        return rows + (dialog->Focus.get() == &dialog->DoneButton ? " on Done" : "");
      }
  return "no list";
}

// On the GUI thread: the renderer player open and what it shows.
std::string RendererPlayer() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (auto* movie = Ew::Cast<MediaPlayer::MovieFullScreenPlayDMR>(widgets->FindForm(WinIDs::WIN_ID_MoviePlayerDMR)))
    return movie->DmrStartMsg ? "movie starting" : "movie";
  if (auto* photo = Ew::Cast<MediaPlayer::PhotoSingleViewDMR>(widgets->FindForm(WinIDs::WIN_ID_PhotoSingleViewDMR)))
    return photo->PictureShown ? "photo shown" : "photo";
  return "none";
}

// On the GUI thread: the front pop-up's class and what it shows of the
// maximum volume or the servers; "none" without a pop-up.
std::string FrontPopup() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data)) {
      if (auto* volume = Ew::Cast<MediaPlayer::MaximumVolumeSetupDialog>(popups->Focus.get()))
        return "maximum volume " + std::to_string(volume->VolumeButton.Value);
      if (auto* servers = Ew::Cast<MediaPlayer::MediaServerSetupDialog>(popups->Focus.get())) {
        std::string rows;
        for (Core::View* view = servers->ServerList.FirstView; view; view = view->NextView)
          if (auto* row = Ew::Cast<ListForm::MediaServerListItem>(view); row && row->Visible)
            rows += std::string(row->IsChecked ? " [x] " : " [ ] ") + A(row->Text);
        return "servers" + rows;
      }
      return popups->Focus ? EwClassOf(popups->Focus.get())->Name : "none";
    }
  return "no pop-ups";
}

// On the GUI thread: the menus show the media player's set-up page.
std::string MediaSetupPage() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data))
      return Ew::Cast<MediaPlayer::MediaPlayerSetupMenu>(menus->Focus.get()) ? "set-up page" : "no page";
  return "no page";
}

class RendererConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    // The renderer's approvals and access control of an earlier test are
    // not this set's.
    PSLSIM_Reset();
    PSLSIM_SetRendererConfigured(1);
    MenuConsoleFixture::SetUp();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
  }
  void TearDown() override {
    MenuConsoleFixture::TearDown();
    platform::media::set_source(nullptr);
    PSLSIM_SetRendererConfigured(-1);
    PSLSIM_Reset();
  }
  // The console's reply to a line, as at `make run`.
  static std::string Reply(const std::string& line) {
    std::string text = line + "\n";
    std::FILE* input = fmemopen(text.data(), text.size(), "r");
    char buffer[1024] = {};
    std::FILE* out = fmemopen(buffer, sizeof buffer - 1, "w");
    shell::run_console(input, out);
    std::fclose(input);
    std::fclose(out);
    std::string reply = buffer;
    while (!reply.empty() && reply.back() == '\n') reply.pop_back();
    return reply;
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(RendererPlayer, expected); }
  // MENU, the media page, its last entry: the renderer's page; On. The page
  // stays open on its renderer row.
  void SwitchRendererOn() {
    type_when_still("menu\nd\nd\nd\nd\nd\nok\n");
    ASSERT_TRUE(ShowsOn(MediaPageRow, "Recordings"));
    type_when_still("d\nd\nd\nd\n");
    ASSERT_TRUE(ShowsOn(MediaPageRow, "Media Renderer Setup"));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(RendererPage, "page at Installation"));
    EXPECT_TRUE(screenshot_taken("renderer_walk_page"));
    type("d\n");
    ASSERT_TRUE(ShowsOn(RendererPage, "page at Media Renderer"));
    type("r\n");
    ASSERT_TRUE(shell_test::eventually(
        [] { return ask_gui([] { return std::string(MainApp::MediaServices()->dmrEnabled ? "on" : "off"); }) == "on"; }));
  }
};

TEST_F(RendererConsoleTest, TheRendererSwitchedOnInTheMenusPlaysWhatAControllerPushes) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usbb/Movies/pattern.mkv"),
            "console: refused: \"Phone\": the renderer is off");

  SwitchRendererOn();
  if (HasFatalFailure()) return;
  // Access control is on and the phone is not approved.
  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usbb/Movies/pattern.mkv"),
            "console: refused: \"Phone\" (00:11:22:33:44:66) is not approved");
  // The controllers' page below the renderer's: access control off.
  type("d\nd\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "page at Media Controller Setup"));
  type("ok\nl\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetDMC_AccessControl()); }) == "0";
  }));
  EXPECT_TRUE(screenshot_taken("renderer_walk_controllers"));
  type("exit\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "no page"));

  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usbb/Movies/pattern.mkv"),
            "console: Phone pushes /mnt/removable/usbb/Movies/pattern.mkv");
  ASSERT_TRUE(Shows("movie"));
  EXPECT_TRUE(screenshot_taken("renderer_walk_film"));
  EXPECT_EQ(Reply("push picture \"Phone\" file:///mnt/removable/usbb/Photos/beach.jpg"),
            "console: Phone pushes file:///mnt/removable/usbb/Photos/beach.jpg");
  ASSERT_TRUE(Shows("photo shown")) << "the picture replaces the film";
  EXPECT_TRUE(screenshot_taken("renderer_walk_picture"));
  EXPECT_EQ(Reply("push picture \"Phone\" file:///etc/passwd"),
            "console: refused: file:///etc/passwd is no media of the set");
  // A file in a folder with blanks: its URI in quotes; unquoted, the console
  // says why it took nothing.
  std::error_code error;
  std::filesystem::create_directories(platform::set_path("/mnt/removable/usbb/My Films"), error);
  std::filesystem::copy_file(platform::set_path("/mnt/removable/usbb/Movies/pattern.mkv"),
                             platform::set_path("/mnt/removable/usbb/My Films/a b.mkv"), error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usbb/My Films/a b.mkv").rfind("console: push: \"Films/a b.mkv\" after", 0),
            0u);
  EXPECT_TRUE(Shows("photo shown")) << "nothing pushed";
  EXPECT_EQ(Reply("push film \"Phone\" \"/mnt/removable/usbb/My Films/a b.mkv\""),
            "console: Phone pushes /mnt/removable/usbb/My Films/a b.mkv");
  ASSERT_TRUE(Shows("movie"));
  EXPECT_EQ(Reply("push picture \"Phone\" file:///mnt/removable/usbb/Photos/beach.jpg"),
            "console: Phone pushes file:///mnt/removable/usbb/Photos/beach.jpg");
  ASSERT_TRUE(Shows("photo shown"));
  EXPECT_EQ(Reply("push stop \"Phone\""), "console: Phone stops");
  ASSERT_TRUE(Shows("none")) << "the viewer closes after the stop";
  stop();
}

// Access control on: the phone is approved in the controller list, the
// tablet is not; the phone's push plays and the tablet's is refused.
TEST_F(RendererConsoleTest, OnlyTheControllerApprovedInTheListMayPush) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  EXPECT_EQ(Reply("controller add \"Tablet\" 192.168.1.31 00:11:22:33:44:77"), "console: Tablet is on the network");

  SwitchRendererOn();
  if (HasFatalFailure()) return;
  type("d\nd\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "page at Media Controller Setup"));
  // The controllers' page: access control off, then on again; its list.
  type("ok\nl\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetDMC_AccessControl()); }) == "0";
  }));
  type("r\n");
  ASSERT_TRUE(shell_test::eventually([] {
    return ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetDMC_AccessControl()); }) == "1";
  }));
  type("d\nok\n");
  ASSERT_TRUE(ShowsOn(ControllerList, "Phone, Tablet"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(ControllerList, "Phone [x], Tablet"));
  EXPECT_TRUE(screenshot_taken("renderer_walk_controller_list"));
  type("r\n");
  ASSERT_TRUE(ShowsOn(ControllerList, "Phone [x], Tablet on Done"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(ControllerList, "no list"));
  type("exit\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "no page"));

  EXPECT_EQ(Reply("push film \"Tablet\" /mnt/removable/usbb/Movies/pattern.mkv"),
            "console: refused: \"Tablet\" (00:11:22:33:44:77) is not approved");
  EXPECT_TRUE(Shows("none"));
  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usbb/Movies/pattern.mkv"),
            "console: Phone pushes /mnt/removable/usbb/Movies/pattern.mkv");
  ASSERT_TRUE(Shows("movie"));
  EXPECT_EQ(Reply("push stop \"Phone\""), "console: Phone stops");
  ASSERT_TRUE(Shows("none"));
  stop();
}

// The renderer page's last row opens the maximum volume's dialog; Left
// lowers it, OK keeps it, and a controller's push asking for more plays at it.
TEST_F(RendererConsoleTest, TheMaximumVolumeSetInItsDialogHoldsAPushBelowIt) {
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");

  SwitchRendererOn();
  if (HasFatalFailure()) return;
  // Access control off.
  type("d\nd\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "page at Media Controller Setup"));
  type("ok\nl\nreturn\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "page at Media Controller Setup"));
  type("d\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "page at Maximum Volume Setup"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FrontPopup, "maximum volume 50"));
  type("l\nl\nl\nl\nl\n");
  ASSERT_TRUE(ShowsOn(FrontPopup, "maximum volume 45"));
  EXPECT_TRUE(screenshot_taken("renderer_walk_maximum_volume"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "page at Maximum Volume Setup"));
  type("exit\n");
  ASSERT_TRUE(ShowsOn(RendererPage, "no page"));

  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usbb/Movies/pattern.mkv 90"),
            "console: Phone pushes /mnt/removable/usbb/Movies/pattern.mkv");
  int volume = -1;
  ASSERT_EQ(XPM_GetVolume(&volume), 0);
  EXPECT_EQ(volume, 45);
  ASSERT_TRUE(Shows("movie"));
  EXPECT_EQ(Reply("push stop \"Phone\""), "console: Phone stops");
  ASSERT_TRUE(Shows("none"));
  stop();
}

// No menu entry opens the server set-up: the console does. OK registers
// the focused server, and Done goes to the media player's set-up page.
TEST_F(RendererConsoleTest, TheConsoleOpensTheServerSetupWhereOkRegistersAServer) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  std::filesystem::create_directories(platform::set_path("/srv/nas/Films"));
  EXPECT_EQ(Reply("server add \"Den NAS\" 192.168.1.20 00:11:22:33:44:55 /srv/nas"),
            "console: Den NAS is on the network");
  // Over the menus too, the keys go to the dialog.
  type_when_still("menu\n");
  ASSERT_TRUE(ShowsOn(shell_test::FocusedMenuPage, "column"));
  EXPECT_EQ(Reply("serversetup"), "");
  ASSERT_TRUE(ShowsOn(FrontPopup, "servers [ ] Den NAS"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FrontPopup, "servers [x] Den NAS"));
  EXPECT_EQ(ask_gui([] { return std::to_string(MainApp::MediaServices()->GetRegisteredServerCount()); }), "1");
  EXPECT_TRUE(screenshot_taken("media_server_setup_walk"));
  type("r\nok\n");
  ASSERT_TRUE(ShowsOn(MediaSetupPage, "set-up page"));
  type("exit\n");
  EXPECT_EQ(Reply("server remove Den NAS"), "console: Den NAS is gone");
  stop();
}

}  // namespace
