// The media player's entry pop-ups over the pop-up subsystem, the simulated
// set and the media library reading the sample disk usba: the device
// selection, its medium list, the USB media-player menu and the device
// information, with the browse screens they open.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/media_servers.h"
#include "platform/set_root.h"
#include "platform/xpm_playback.h"
#include "tests/units/MediaPlayers/player_fixture.h"
#include "units/MediaBrowser/BrowseScreens.h"
#include "units/MediaBrowser/EntryDialogs.h"
#include "units/MediaBrowser/PlayerRegistry.h"
#include "units/Record/DeviceSelectDialog.h"

namespace EntryTests {

using PlayerTests::PlayerTest;
using TestSupport::A;

class EntryTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    MediaPlayer::RegisterDeviceSelectClass(&MediaPlayer::MediaDeviceSelectDialog::EwClass);
  }
  void TearDown() override {
    for (const char* disk : {"usbb", "usbc", "usbd"}) XPMSIM_UnplugDisk(disk);
    platform::media::RemoveNetworkDevice("Den NAS");
    PlayerTest::TearDown();
  }
  // A disk with a folder of its own in, as the set reports it.
  void Plug(const char* disk) {
    const std::string pulled = platform::set_path(std::string("/mnt/removable/.unplugged-") + disk);
    if (!std::filesystem::exists(platform::set_path(std::string("/mnt/removable/") + disk)))
      std::filesystem::create_directories(pulled + "/Folder");
    ASSERT_EQ(0, XPMSIM_PlugDisk(disk));
    Play(20);
  }
  // A media server sharing a folder with a film.
  void AddServer() {
    std::filesystem::create_directories(platform::set_path("/srv/nas/Films"));
    ASSERT_EQ(platform::media::AddNetworkDevice({false, "Den NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}),
              "");
    Play(20);
  }
  // The device selection opened for a kind of media, as a page opens it.
  void OpenSelection(int32_t kind, XClass previous = nullptr, bool comingBack = false) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = kind;
    open->Flag = comingBack;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &MediaPlayer::MediaDeviceSelectDialog::EwClass;
    state->Parameter = open;
    state->PrevState = previous;
    popups->ChangeState(state);
    Play(20);
  }
  MediaPlayer::MediaDeviceSelectDialog* Selection() {
    return Open<MediaPlayer::MediaDeviceSelectDialog>(WinIDs::WIN_ID_MediaPlayer);
  }
  // The first open pop-up of the class.
  template <class T>
  T* Shown() {
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* form = Ew::Cast<T>(view)) return form;
    return nullptr;
  }
  // The rows the selection shows, top down; a greyed one in brackets.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    MediaPlayer::MediaDeviceSelectDialog* dialog = Selection();
    if (!dialog) return {"(no selection)"};
    for (Core::View* view = dialog->DeviceList.FirstView; view; view = view->NextView)
      if (auto* row = Ew::Cast<ListForm::MediumDeviceItem>(view); row && row->Visible)
        rows.push_back(row->IsDisabled ? "(" + A(row->Text) + ")" : A(row->Text));
    return rows;
  }
  // The browse screen of a kind on the only disk, inside one of its folders,
  // on its row `row`, once the row's metadata and preview had time to come.
  MediaPlayer::MediaListViewTemplate* OpenListIn(int32_t kind, int32_t winId, const std::string& folder,
                                                 int32_t row = 0, uint32_t rest = 1500) {
    OpenSelection(kind);
    auto* screen = Open<MediaPlayer::MediaListViewTemplate>(winId);
    if (!screen) return nullptr;
    Play(200);
    int32_t at = EntryTitled(folder);
    if (at < 0) return nullptr;
    for (int32_t i = 0; i < at; ++i) Key(Core::Down);
    Key(Core::Ok);
    Play(200);
    for (int32_t i = 0; i < row; ++i) Key(Core::Down);
    Play(rest);
    return screen;
  }
  std::string Browsed() {
    Media::MediumDevice* medium = bridge->GetCurMedium();
    return medium ? A(medium->Name) : "none";
  }
  // The help bar's icon mask and texts.
  std::string Help() {
    auto* bar = Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar);
    if (!bar || !bar->Visible) return "(none)";
    char mask[16];
    std::snprintf(mask, sizeof mask, "0x%X ", bar->HelpButtonMask);
    return mask + A(bar->HelpStringList);
  }
};

}  // namespace EntryTests
