// The set as a network renderer in the running application, driven from the
// console as at `make run` on a set built with the renderer: MENU, the media
// page's "Media Renderer Setup", the renderer switched on; then a controller
// of the network pushes a film, a picture and a stop, and pushes that the
// renderer refuses open nothing. The maximum volume set in its dialog holds
// a push below it; the console's "serversetup" registers a media server.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "held_read.h"
#include "menu_console_fixture.h"
#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/psl_renderer.h"
#include "platform/psl_worker.h"
#include "platform/set_root.h"
#include "platform/xpm_video_plane.h"
#include "platform/xpm_volume.h"
#include "tests/support/faulty_files.h"
#include "tests/support/set_root.h"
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
#include "units/RendererSetup/RendererDialogs.h"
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

// On the GUI thread: the focused page of the framed family and its focused
// row, as "<class> / <row>", or "no page".
std::string FramedPage() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data))
      if (auto* page = Ew::Cast<MenuSystem::ThirdMenu>(menus->Focus.get())) {
        auto* row = Ew::Cast<MenuSystem::SubMenuItem>(page->Focus.get());
        return std::string(EwClassOf(page)->Name) + " / " + (row ? A(row->Text) : std::string("-"));
      }
  return "no page";
}

std::string MainMenuShown();

// On the GUI thread: what a viewer sees in front at the middle of the
// pop-up subsystem's focused form: the class of the topmost visible form
// there, and whether the main menu shows ("menu shown" or "menu hidden").
std::string InFront() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  NonMenuSystem::NonMenuSystem* popups = nullptr;
  for (int32_t i = 1; i <= agent->Length() && !popups; ++i)
    popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data);
  Core::View* dialog = popups ? popups->Focus.get() : nullptr;
  Core::Group* app = popups ? popups->ParentGroup.get() : nullptr;
  if (!dialog || !app) return "no pop-up";
  const XRect area = dialog->GetExtent();
  const XPoint middle{(area.Point1.X + area.Point2.X) / 2, (area.Point1.Y + area.Point2.Y) / 2};
  std::string front = "nothing";
  // The subsystems draw in their order in the application, each form of
  // theirs in its own order: the last one covering the point is in front.
  for (Core::View* subsystem = app->LastView; subsystem && front == "nothing"; subsystem = subsystem->PrevView) {
    auto* group = Ew::Cast<Core::Group>(subsystem);
    if (!group || !subsystem->Visible) continue;
    for (Core::View* form = group->LastView; form; form = form->PrevView) {
      const XRect b = form->GetExtent();
      if (!form->Visible || !Ew::Cast<Primitives::KeyRoutingForm>(form) || middle.X < b.Point1.X || middle.X >= b.Point2.X ||
          middle.Y < b.Point1.Y || middle.Y >= b.Point2.Y)
        continue;
      front = EwClassOf(form)->Name;
      break;
    }
  }
  return front + ", menu " + MainMenuShown();
}

// On the GUI thread: whether the help bar is what a viewer sees at the foot
// of the screen, and whether the main menu panel's own row of keys shows.
std::string AtTheFoot() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  NonMenuSystem::NonMenuSystem* popups = nullptr;
  for (int32_t i = 1; i <= agent->Length() && !popups; ++i)
    popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data);
  Core::Group* app = popups ? popups->ParentGroup.get() : nullptr;
  if (!app) return "no application";
  const XPoint foot{480, 520};
  std::string front = "nothing";
  for (Core::View* subsystem = app->LastView; subsystem && front == "nothing"; subsystem = subsystem->PrevView) {
    auto* group = Ew::Cast<Core::Group>(subsystem);
    if (!group || !subsystem->Visible) continue;
    for (Core::View* form = group->LastView; form; form = form->PrevView) {
      const XRect b = form->GetExtent();
      if (!form->Visible || !Ew::Cast<Primitives::KeyRoutingForm>(form) || foot.X < b.Point1.X || foot.X >= b.Point2.X ||
          foot.Y < b.Point1.Y || foot.Y >= b.Point2.Y)
        continue;
      front = EwClassOf(form)->Name;
      break;
    }
  }
  front = front == "NonMenuSystem::HelpBar" ? "the help bar" : "no help bar";
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  if (main && main->Visible) front += main->HelpText.Visible ? ", the panel's keys shown" : ", the panel's keys hidden";
  return front;
}

// On the GUI thread: whether the main menu shows.
std::string MainMenuShown() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* main = widgets->FindForm(WinIDs::WIN_ID_MainMenu);
  return !main ? "closed" : main->Visible ? "shown" : "hidden";
}

// On the GUI thread: the device-name dialog's focused button.
std::string DeviceNameFocus() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data))
      if (auto* dialog = Ew::Cast<MediaPlayer::DeviceNameSetupDialog>(popups->Focus.get()))
        return dialog->Focus.get() == &dialog->ResetButton ? "Reset" : dialog->Focus.get() == &dialog->NameButton ? "name" : "other";
  return "no dialog";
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
    // The approvals and the access control live in the media library, which
    // outlives the set of one test.
    for (const char* mac : {"00:11:22:33:44:66", "00:11:22:33:44:77"}) PslMediaApproveController(globalPsl, mac, 0);
    PslMediaSetDmcAccessControl(globalPsl, 1);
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
  // Down on the focused framed page until `row` ("<class> / <row>") has the focus.
  static ::testing::AssertionResult MoveTo(const std::string& row) {
    for (int move = 0; move < 8; ++move) {
      std::string before = ask_gui(FramedPage);
      if (before == row) return ::testing::AssertionSuccess();
      type("d\n");
      if (!shell_test::eventually([&before] { return ask_gui(FramedPage) != before; })) break;
    }
    return ShowsOn(FramedPage, row);
  }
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
  // The renderer on, then access control off on the controllers' page; the
  // menus closed.
  void LetEveryControllerPush() {
    SwitchRendererOn();
    if (HasFatalFailure()) return;
    type("d\nd\n");
    ASSERT_TRUE(ShowsOn(RendererPage, "page at Media Controller Setup"));
    type("ok\nl\n");
    ASSERT_TRUE(shell_test::eventually([] {
      return ask_gui([] { return std::to_string(MainApp::DeviceInterface()->OnGetDMC_AccessControl()); }) == "0";
    }));
    type("exit\n");
    ASSERT_TRUE(ShowsOn(RendererPage, "no page"));
  }
  // On the GUI thread: the library's play state.
  static std::string NavStatus() {
    return std::to_string(MainApp::MediaServices()->GetPlaybackInfo(Ew::New<Overlay::PlaybackInfo>())->NavStatus);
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

// Reached from MENU's media page, the renderer's page stands beside the main
// menu; each pop-up it opens shows in front, the main menu stepping aside,
// and takes the keys; Back brings the page and the main menu again.
TEST_F(RendererConsoleTest, ThePagesPopUpsStandInFrontOfTheMainMenuAndTakeTheKeys) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  type_when_still("menu\nd\nd\nd\nd\nd\nok\n");
  ASSERT_TRUE(ShowsOn(MediaPageRow, "Recordings"));
  type_when_still("d\nd\nd\nd\n");
  ASSERT_TRUE(ShowsOn(MediaPageRow, "Media Renderer Setup"));
  type("ok\n");
  const std::string page = "MediaPlayer::MediaRenderSetupMenu / ";
  const std::string controllers = "MediaPlayer::MediaControllerSetupMenu / ";
  ASSERT_TRUE(ShowsOn(FramedPage, page + "Installation"));
  const std::string column = ask_gui(shell_test::MainMenuColumnEntry);
  struct Case {
    std::string row;     // the row of the page that opens the pop-up
    const char* dialog;  // the pop-up
    const char* key;     // a key the pop-up takes
    std::string (*taken)();
    const char* after;   // what the pop-up shows after the key, at its end
  } cases[] = {
      {page + "Device Name Setup", "MediaPlayer::DeviceNameSetupDialog", "r", DeviceNameFocus, "Reset"},
      {page + "Maximum Volume Setup", "MediaPlayer::MaximumVolumeSetupDialog", "l", FrontPopup, "maximum volume 49"},
      // The phone's row, ticked or not by the tests before: the focus on Done.
      {controllers + "Select Media Controller", "MediaPlayer::SelectMediaControllerDialog", "r", ControllerList,
       " on Done"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    if (c.row.rfind(controllers, 0) == 0) {
      ASSERT_TRUE(MoveTo(page + "Media Controller Setup"));
      type("ok\n");
      ASSERT_TRUE(ShowsOn(FramedPage, controllers + "Access Control"));
    }
    ASSERT_TRUE(MoveTo(c.row));
    type("ok\n");
    ASSERT_TRUE(ShowsOn(InFront, std::string(c.dialog) + ", menu hidden"));
    EXPECT_TRUE(screenshot_taken("renderer_popup_in_front"));
    type(std::string(c.key) + "\n");
    std::string shown;
    EXPECT_TRUE(shell_test::eventually([&] {
      shown = ask_gui(c.taken);
      return shown.size() >= std::strlen(c.after) && shown.ends_with(c.after);
    })) << shown;
    EXPECT_EQ(ask_gui(shell_test::MainMenuColumnEntry), column) << "the main menu took no key";
    type("return\n");
    const std::string back = c.row.substr(0, c.row.find(" / "));
    EXPECT_TRUE(shell_test::eventually([&back] { return ask_gui(FramedPage).rfind(back, 0) == 0; })) << ask_gui(FramedPage);
    EXPECT_TRUE(ShowsOn(MainMenuShown, "shown")) << "Back brings the main menu again";
  }
  type("exit\n");
  stop();
}

// The renderer's pages stand beside the main menu's panel, which reaches the
// foot of the screen: each page's help bar stands in front of the panel, the
// panel's own row of keys giving way; back on the panel's media page, its
// row tells the keys again.
TEST_F(RendererConsoleTest, ThePagesHelpBarStandsInFrontOfTheMainMenuPanel) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("menu\nd\nd\nd\nd\nd\nok\n");
  ASSERT_TRUE(ShowsOn(MediaPageRow, "Recordings"));
  EXPECT_TRUE(ShowsOn(AtTheFoot, "no help bar, the panel's keys shown"));
  type_when_still("d\nd\nd\nd\n");
  ASSERT_TRUE(ShowsOn(MediaPageRow, "Media Renderer Setup"));
  type("ok\n");
  const std::string page = "MediaPlayer::MediaRenderSetupMenu / ";
  ASSERT_TRUE(ShowsOn(FramedPage, page + "Installation"));
  EXPECT_TRUE(ShowsOn(AtTheFoot, "the help bar, the panel's keys hidden"));
  std::string line = shell::status_line();
  EXPECT_NE(line.find(" screens=0x1000001/MenuSystem::DornMainMenu,MediaPlayer::MediaRenderSetupMenu,"
                      "0x2000007/NonMenuSystem::HelpBar"),
            std::string::npos)
      << line;
  ASSERT_TRUE(MoveTo(page + "Media Controller Setup"));
  type("ok\n");
  ASSERT_TRUE(ShowsOn(FramedPage, "MediaPlayer::MediaControllerSetupMenu / Access Control"));
  EXPECT_TRUE(ShowsOn(AtTheFoot, "the help bar, the panel's keys hidden"));
  type("return\n");
  ASSERT_TRUE(ShowsOn(FramedPage, page + "Media Controller Setup"));
  EXPECT_TRUE(ShowsOn(AtTheFoot, "the help bar, the panel's keys hidden"));
  type("return\n");
  ASSERT_TRUE(ShowsOn(MediaPageRow, "Media Renderer Setup"));
  EXPECT_TRUE(ShowsOn(AtTheFoot, "no help bar, the panel's keys shown"));
  type("exit\n");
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

// A FIFO named like a picture on the disk: its push is refused, for its
// reader would wait for a writer for ever; a picture pushed next shows, and
// the set stops.
TEST_F(RendererConsoleTest, APushedFifoIsRefusedAndTheNextPictureShows) {
  std::filesystem::create_directories(platform::set_path("/mnt/removable/usbb/A"));
  ASSERT_EQ(mkfifo(platform::set_path("/mnt/removable/usbb/A/fifo.jpg").c_str(), 0600), 0);
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  LetEveryControllerPush();
  if (HasFatalFailure()) return;
  EXPECT_EQ(Reply("push picture \"Phone\" /mnt/removable/usbb/A/fifo.jpg"),
            "console: refused: \"Phone\" pushes no file the set plays: /mnt/removable/usbb/A/fifo.jpg");
  EXPECT_TRUE(Shows("none"));
  EXPECT_EQ(Reply("push picture \"Phone\" /mnt/removable/usbb/Photos/beach.jpg"),
            "console: Phone pushes /mnt/removable/usbb/Photos/beach.jpg");
  ASSERT_TRUE(Shows("photo shown"));
  console("terminate\n");
  application_.join();
  EXPECT_EQ(PSLSIM_ReadersLeftBehind(), 0);
}

// A media server whose folder is a link would share whatever it points at,
// and one on the set's root folder the set's own settings: the console
// refuses both, one that becomes a link later is never listed, and a push
// naming a file of any of them is refused.
TEST_F(RendererConsoleTest, AServersFolderThatIsALinkOrTheSetsOwnIsNeitherAddedNorListed) {
  TestSupport::ScratchSetRoot outside;
  ASSERT_TRUE(outside.Make("renderer_outside"));
  ASSERT_EQ(platform::media::WriteSampleJpeg(outside.path() + "/passwd", 64, 48, 1, false), "");
  std::filesystem::create_directories(platform::set_path("/mnt/removable/usbb/A"));
  std::filesystem::create_directory_symlink(outside.path(), platform::set_path("/mnt/removable/usbb/A/etclink"));
  std::filesystem::create_directories(platform::set_path("/srv"));
  start();
  ASSERT_TRUE(gui_up(1));
  ASSERT_EQ("", platform::media::EnsureSampleDisk());
  FinishSetup();
  EXPECT_EQ(Reply("server add \"Evil\" 192.168.1.41 00:11:22:33:44:78 /mnt/removable/usbb/A/etclink"),
            "console: a folder of the set, without links");
  EXPECT_EQ(Reply("server add \"Root\" 192.168.1.43 00:11:22:33:44:7a /"),
            "console: a folder of media, apart from the set's own folders");
  EXPECT_EQ(Reply("server add \"Later\" 192.168.1.42 00:11:22:33:44:79 /srv/later"), "console: Later is on the network");
  std::filesystem::create_directory_symlink(outside.path(), platform::set_path("/srv/later"));
  const std::string media = Reply("media");
  EXPECT_NE(media.find("usbb"), std::string::npos) << media;
  EXPECT_EQ(media.find("Evil"), std::string::npos) << media;
  EXPECT_EQ(media.find("Later"), std::string::npos) << media;
  EXPECT_EQ(media.find("Root"), std::string::npos) << media;

  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  LetEveryControllerPush();
  if (HasFatalFailure()) return;
  for (const char* uri : {"dlna://Evil/passwd", "dlna://Later/passwd", "dlna://Root/mnt/nvram/APP_NVRAM.dat"})
    EXPECT_EQ(Reply(std::string("push picture \"Phone\" ") + uri), std::string("console: refused: ") + uri + " is no media of the set");
  EXPECT_TRUE(Shows("none"));
  stop();
}

// The disk or the server of a film the renderer plays goes. The library
// stops the film, the video plane shows no more of it, and the renderer's
// player closes as the media player's does: its medium is the pushed file's.
TEST_F(RendererConsoleTest, TheMediumOfAPushedFilmGoingStopsItAndClosesThePlayer) {
  const std::string disk = platform::set_path("/mnt/removable/usba");
  ASSERT_EQ(platform::media::WriteSampleMedia(disk), "");
  ASSERT_EQ(platform::media::WriteSampleFilm(disk + "/Movies/long.mkv", 60), "");
  std::filesystem::create_directories(platform::set_path("/srv/nas/Films"));
  ASSERT_EQ(platform::media::WriteSampleFilm(platform::set_path("/srv/nas/Films/long.mkv"), 60), "");
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  EXPECT_EQ(Reply("server add NAS 192.168.1.20 00:11:22:33:44:55 /srv/nas"), "console: NAS is on the network");
  LetEveryControllerPush();
  if (HasFatalFailure()) return;
  struct Case {
    const char* film;
    const char* away;
    const char* reply;
  };
  for (const Case& c : {Case{"/mnt/removable/usba/Movies/long.mkv", "usb out", "console: the USB disk is out"},
                        Case{"dlna://NAS/Films/long.mkv", "server remove NAS", "console: NAS is gone"}}) {
    SCOPED_TRACE(c.away);
    EXPECT_EQ(Reply(std::string("push film \"Phone\" ") + c.film), std::string("console: Phone pushes ") + c.film);
    ASSERT_TRUE(Shows("movie"));
    ASSERT_TRUE(ShowsOn(NavStatus, "1")) << "the film plays";
    std::vector<std::uint32_t> plane(960 * 540);
    EXPECT_GE(XPMSIM_DrawVideoPlane(plane.data(), 960, 540, 960), 0) << "the film moves on the plane";
    EXPECT_EQ(Reply(c.away), c.reply);
    // At once, long before the minute's film could have ended by itself.
    EXPECT_EQ(ask_gui(NavStatus), "7") << "the library stops the film";
    EXPECT_TRUE(Shows("none")) << "the renderer's player closes";
    EXPECT_EQ(ask_gui(NavStatus), "7") << "and the film stays stopped";
  }
  stop();
}

// The disk of a pushed film stops answering while the film is read: the GUI
// reads none of it, the console and the GUI still answer, another film of
// the disk plays, and terminate ends the set, leaving the read behind.
TEST_F(RendererConsoleTest, APushedFilmOnADiskThatNeverAnswersHoldsNeitherTheGuiNorTheEnd) {
  const std::string disk_folder = platform::set_path("/mnt/removable/usba");
  ASSERT_EQ(platform::media::WriteSampleMedia(disk_folder), "");
  ASSERT_EQ(platform::media::WriteSampleFilm(disk_folder + "/Movies/long.mkv", 60), "");
  TestSupport::FaultyFilesInUse disk;
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  EXPECT_EQ(Reply("controller add \"Phone\" 192.168.1.30 00:11:22:33:44:66"), "console: Phone is on the network");
  LetEveryControllerPush();
  if (HasFatalFailure()) return;
  disk.files.Watch("long.mkv");
  disk.files.Stall("long.mkv");
  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usba/Movies/long.mkv"),
            "console: Phone pushes /mnt/removable/usba/Movies/long.mkv");
  ASSERT_TRUE(shell_test::eventually([&] { return disk.files.Held() == 1; })) << "the film is read";
  ASSERT_TRUE(Shows("movie starting"));
  std::thread::id gui;
  ASSERT_EQ(ask_gui([&] {
              gui = std::this_thread::get_id();
              return NavStatus();
            }),
            "7")
      << "the film does not play before it is read";
  EXPECT_FALSE(disk.files.ReadOn(gui)) << "the GUI's thread read the film";
  EXPECT_NE(Reply("status"), "");
  // The read held is the film's, on the film's own worker: the disk's reader
  // still answers, and another film of the disk plays.
  EXPECT_EQ(Reply("push film \"Phone\" /mnt/removable/usba/Movies/pattern.mkv"),
            "console: Phone pushes /mnt/removable/usba/Movies/pattern.mkv");
  EXPECT_TRUE(ShowsOn(NavStatus, "1")) << "the other film plays";
  ASSERT_NO_FATAL_FAILURE(
      shell_test::TerminateLeavingTheReadBehind([] { console("terminate\n"); }, application_, disk.files));
}

}  // namespace
