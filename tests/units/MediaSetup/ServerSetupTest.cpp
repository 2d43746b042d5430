// The media server set-up over the application group and the media library
// reading the set's description file: a row for each server found, OK on a
// row registering or unregistering that very server, a ninth registration
// refused and shown so, the keys of the dialog, its looks.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/media_servers.h"
#include "platform/sim_clock.h"
#include "platform/psl.h"
#include "platform/set_root.h"
#include "tests/support/screen_checks.h"
#include "tests/units/MediaPlayers/player_fixture.h"
#include "tests/units/MenuSystem/menu_fixture.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaSetup/Registration.h"
#include "units/MediaSetup/ServerSetupDialog.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace ServerSetupTests {
namespace {

using TestSupport::A;

class ServerSetupTest : public MenuTests::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    platform::clock::set_manual(true);
    PSLSIM_Reset();
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    Start();
    MediaPlayer::RegisterMediaSetup();
    bridge = Keep(Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper));
    // The library's reports reach the bridge first, as the set's root hands them.
    gate = Keep(Ew::New<PlayerTests::BridgeGate>());
    gate->Target = root;
    bridge->PslInitialize(true, false, false);
    bridge->Initialize(gate);
  }
  void TearDown() override {
    Stop();
    while (bridge->GetRegisteredServerCount() > 0) bridge->UnRegisterMediaServer(0);
    bridge->serverList = nullptr;
    bridge->Reset();
    bridge->PslDeinitialize();
    bridge->Root = nullptr;
    for (const std::string& name : added_) platform::media::RemoveNetworkDevice(name);
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    platform::clock::set_manual(false);
    MenuTest::TearDown();
  }
  // A server of the home network sharing a folder of its own.
  void AddServer(const std::string& name) {
    std::string folder = "/srv/" + std::to_string(added_.size());
    std::filesystem::create_directories(platform::set_path(folder));
    std::string octet = std::to_string(20 + added_.size());
    ASSERT_EQ(platform::media::AddNetworkDevice({false, name, "192.168.1." + octet, "00:11:22:33:44:" + octet, folder}),
              "");
    added_.push_back(name);
    Play(60);
  }
  // The set's clock and the library's reports, `ms` milliseconds of them.
  void Play(uint32_t ms) {
    for (uint32_t done = 0; done < ms; done += 10) {
      platform::clock::advance_us(10000u);
      Advance(10);
      PslMediaDispatch(globalPsl);
      Cycle();
    }
  }
  // The dialog as the console opens it, on the pop-up subsystem.
  MediaPlayer::MediaServerSetupDialog* OpenDialog() {
    // The keys go to the pop-ups, as on live television.
    app->OnSetFocus(popups);
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::MediaServerSetupDialog::EwClass;
    auto* dialog = Ew::Cast<MediaPlayer::MediaServerSetupDialog>(popups->ChangeState(state));
    Settle();
    return dialog;
  }
  // The shown rows top down: "[x] name | address | wake-on-LAN".
  static std::vector<std::string> Rows(MediaPlayer::MediaServerSetupDialog* dialog) {
    std::vector<std::string> rows;
    for (Core::View* view = dialog->ServerList.FirstView; view; view = view->NextView)
      if (auto* row = Ew::Cast<ListForm::MediaServerListItem>(view); row && row->Visible)
        rows.push_back(std::string(row->IsChecked ? "[x] " : "[ ] ") + A(row->Text) + " | " +
                       A(row->AddressText.String) + " | " + A(row->WakeOnLanText.String));
    return rows;
  }
  // The names of the registered servers, in the order they were registered.
  std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < bridge->GetRegisteredServerCount(); ++i)
      names.push_back(A(bridge->GetRegisteredMeidaServer(i)->Caption));
    return names;
  }
  // Registers the server of that name through the bridge's list.
  void RegisterShown(const std::string& name) {
    bridge->GetMediaServerList();
    for (int32_t i = 0; i < bridge->GetMediaServerCount(); ++i)
      if (TestSupport::Utf8(bridge->GetMediaServer(i)->Name) == name) {
        ASSERT_TRUE(bridge->RegisterMediaServer(i)) << name;
      }
  }
  // Down from the first row until the row of that name has the focus.
  static void FocusRow(MediaPlayer::MediaServerSetupDialog* dialog, const std::string& name,
                       const std::function<void()>& down) {
    for (int move = 0; move < 12; ++move) {
      auto* row = Ew::Cast<ListForm::MediaServerListItem>(dialog->ServerList.Focus.get());
      if (row && A(row->Text) == name) return;
      down();
    }
  }
  bool DialogOpen() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (Ew::Cast<MediaPlayer::MediaServerSetupDialog>(view)) return true;
    return false;
  }
  std::string Help() {
    auto* bar = Ew::Cast<NonMenuSystem::HelpBar>(widgets->FindForm(WinIDs::WIN_ID_HelpBar));
    if (!bar || !bar->Visible) return "(none)";
    char mask[16];
    std::snprintf(mask, sizeof mask, "0x%X ", bar->HelpButtonMask);
    return mask + A(bar->HelpStringList);
  }

  Media::MediaWrapper* bridge = nullptr;
  PlayerTests::BridgeGate* gate = nullptr;

 private:
  std::vector<std::string> added_;
};

// Each server shows its name, its hardware address as the library spells
// it and what it tells of wake-on-LAN; an empty network shows no row at all.
TEST_F(ServerSetupTest, EachServerFoundIsARowWithItsRegistration) {
  MediaPlayer::MediaServerSetupDialog* empty = OpenDialog();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(Rows(empty), std::vector<std::string>{});
  Press(Core::Exit);
  Settle();

  AddServer("Den NAS");
  AddServer("Attic PC");
  RegisterShown("Attic PC");
  MediaPlayer::MediaServerSetupDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "Media Server Setup");
  EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"[ ] Den NAS | 00-11-22-33-44-20 | Unknown",
                                                    "[x] Attic PC | 00-11-22-33-44-21 | Unknown"}));
  EXPECT_EQ(Help(), "0x41A00 Select/Deselect,Page,Update,Back");
}

// OK on a row acts on the server that row shows, whatever order the
// servers were registered in; a ninth registration is refused and its row
// stays unchecked.
TEST_F(ServerSetupTest, OkRegistersOrUnregistersTheServerOfItsRowAndShowsTheAnswer) {
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) AddServer(name);
  RegisterShown("Charlie");
  RegisterShown("Alpha");
  ASSERT_EQ(Registered(), (std::vector<std::string>{"Charlie", "Alpha"}));
  MediaPlayer::MediaServerSetupDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  auto down = [this] { Press(Core::Down); };

  struct Step {
    const char* row;
    std::vector<std::string> registered;
  } steps[] = {
      {"Alpha", {"Charlie"}},
      {"Bravo", {"Charlie", "Bravo"}},
      {"Charlie", {"Bravo"}},
      {"Alpha", {"Bravo", "Alpha"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.row);
    dialog->ServerList.OnSetCurrentItemIndex(1);
    Settle();
    FocusRow(dialog, step.row, down);
    Press(Core::Ok);
    Settle();
    EXPECT_EQ(Registered(), step.registered);
    bool registered = false;
    for (const std::string& name : step.registered) registered = registered || name == step.row;
    auto* row = Ew::Cast<ListForm::MediaServerListItem>(dialog->ServerList.Focus.get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->IsChecked, registered);
  }
  Press(Core::Exit);
  Settle();

  // Eight registered: the ninth is refused and shows so.
  for (const char* name : {"Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India"}) AddServer(name);
  for (const char* name : {"Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel"}) RegisterShown(name);
  ASSERT_EQ(bridge->GetRegisteredServerCount(), Media::MediaWrapper::MaxRegisteredServers);
  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  FocusRow(dialog, "India", down);
  auto* ninth = Ew::Cast<ListForm::MediaServerListItem>(dialog->ServerList.Focus.get());
  ASSERT_NE(ninth, nullptr);
  ASSERT_EQ(A(ninth->Text), "India");
  Press(Core::Ok);
  Settle();
  EXPECT_FALSE(ninth->IsChecked);
  EXPECT_EQ(bridge->GetRegisteredServerCount(), Media::MediaWrapper::MaxRegisteredServers);
  // Room again: the same row registers.
  bridge->UnRegisterMediaServer(0);
  Press(Core::Ok);
  Settle();
  EXPECT_TRUE(ninth->IsChecked);
  EXPECT_EQ(Registered().back(), "India");
}

// Left and Right move between the list and Done, red reads the network
// again, and Done goes to the media player's set-up page.
TEST_F(ServerSetupTest, TheKeysMoveTheFocusReloadAndLeaveForTheSetupPage) {
  AddServer("Den NAS");
  MediaPlayer::MediaServerSetupDialog* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Focus.get(), &dialog->ServerList);
  Press(Core::Right);
  EXPECT_EQ(dialog->Focus.get(), &dialog->DoneButton);
  Press(Core::Left);
  EXPECT_EQ(dialog->Focus.get(), &dialog->ServerList);

  AddServer("Attic PC");
  EXPECT_EQ(Rows(dialog).size(), 1u) << "the list is read when asked";
  Press(Core::Red);
  Settle();
  EXPECT_EQ(Rows(dialog).size(), 2u);

  Press(Core::Right);
  Press(Core::Ok);
  Settle();
  EXPECT_FALSE(DialogOpen()) << "Done closes the dialog";
  EXPECT_NE(Ew::Cast<MediaPlayer::MediaPlayerSetupMenu>(menus->Focus.get()), nullptr);
}

class ServerSetupLookTest : public ServerSetupTest {
 protected:
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"media_server_setup", [this] { return OpenDialog(); }}};
  }
  TestSupport::ScreenTour Tour() {
    TestSupport::ScreenTour tour;
    tour.settle = [this] { Settle(); };
    tour.close = [this](Core::Group*) {
      Press(Core::Exit);
      Settle();
    };
    return tour;
  }
  void AddNetwork() {
    // A name beyond ASCII shows as the network gives it.
    for (const char* name : {"Den NAS", "Serveur Média", "Attic PC"}) AddServer(name);
    RegisterShown("Serveur Média");
  }
};

TEST_F(ServerSetupLookTest, LooksAsItsReference) {
  AddNetwork();
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(ServerSetupLookTest, EveryTextFitsInEachLanguage) {
  AddNetwork();
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace ServerSetupTests
