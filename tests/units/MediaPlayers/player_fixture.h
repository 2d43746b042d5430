// The full-screen players over the pop-up subsystem, the simulated set and
// the media library reading the project's sample disk: the library's reports
// reach the players through the media bridge as in the running set, and time
// passes on the set's clock and the GUI's together.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media_disks.h"
#include "platform/media_samples.h"
#include "platform/media_source.h"
#include "platform/psl.h"
#include "platform/psl_files.h"
#include "platform/set_root.h"
#include "platform/xpm_playback.h"
#include "platform/sim_clock.h"
#include "platform/xpm_3d.h"
#include "tests/support/call_log.h"
#include "tests/support/set_root.h"
#include "tests/units/NonMenuSystem/adjust/adjust_fixture.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaBrowser/SelectedParam.h"
#include "units/MediaPlayers/MoviePlayers.h"

namespace PlayerTests {

namespace fs = std::filesystem;
using PopupTests::S;
using TestSupport::A;

// Stands for the application root before the view tree: the media bridge
// sees every event of the library first, as the root offers them to it.
class BridgeGate : public Core::Group {
  EW_CLASS()
 public:
  BridgeGate(XObject* link, XHandle argument) : Core::Group(link, argument) {}
  XObject* Broadcast(Core::Event* event) override {
    if (XObject* taken = MainApp::MediaServices()->HandleEvent(event)) return taken;
    return Target ? Target->Broadcast(event) : nullptr;
  }
  XObject* DispatchEvent(Core::Event* event) override { return Target ? Target->DispatchEvent(event) : nullptr; }
  Ew::Ref<Core::Group> Target;
};

// The browse screen a player returns to: it keeps the item it is asked to
// focus.
class ListProbe : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t WindowId = 0x12000070;
  ListProbe(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    WinID = WindowId;
    OnSetTimeOutValue(0);
  }
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
    FocusedItem = open ? open->Value : -100;
  }
  int32_t FocusedItem = -100;
};

// The screen before the browse screen, which the return hands on.
class DeviceProbe : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  DeviceProbe(XObject* link, XHandle argument) : WidgetClass(link, argument) {}
};

class PlayerTest : public AdjustTests::AdjustTest {
 protected:
  static void SetUpTestSuite() {
    samples_ = new TestSupport::ScratchSetRoot;
    ASSERT_TRUE(samples_->Make("player_samples"));
    ASSERT_EQ(platform::media::WriteSampleMedia(samples_->path() + "/disk"), "");
    ASSERT_EQ(platform::media::WriteDamagedMedia(samples_->path() + "/damaged"), "");
  }
  static void TearDownTestSuite() {
    delete samples_;
    samples_ = nullptr;
  }

  void SetUp() override {
    AdjustTest::SetUp();
    platform::clock::set_manual(true);
    PSLSIM_Reset();
    XPMSIM_Reset3D();
    const std::string disk = platform::set_path("/mnt/removable/usba");
    fs::create_directories(disk);
    fs::copy(samples_->path() + "/disk", disk, fs::copy_options::recursive);
    // A folder whose first film cannot be played.
    fs::create_directories(disk + "/Mixed");
    fs::copy_file(samples_->path() + "/damaged/garbage.mkv", disk + "/Mixed/a_broken.mkv");
    fs::copy_file(samples_->path() + "/disk/Movies/pattern.mkv", disk + "/Mixed/b_pattern.mkv");
    // Songs long enough to seek in.
    fs::create_directories(disk + "/Long");
    WriteSilence(disk + "/Long/first.wav", 40);
    WriteSilence(disk + "/Long/second.wav", 40);
    platform::media::set_source(std::make_shared<platform::media::FileSource>());
    bridge = MainApp::MediaServices();
    EwLockObject(bridge);
    gate = Ew::New<BridgeGate>();
    EwLockObject(gate);
    gate->Target = root;
    bridge->PslInitialize(true, false);
    ASSERT_TRUE(bridge->pslInitialized);
    bridge->Initialize(gate);
  }
  void TearDown() override {
    bridge->Reset();
    bridge->Root = nullptr;
    EwUnlockObject(gate);
    EwUnlockObject(bridge);
    AdjustTest::TearDown();
    PslMediaSetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
    PslMediaSetListCallback(nullptr, nullptr);
    platform::media::set_source(nullptr);
    PSLSIM_Reset();
    XPMSIM_Reset3D();
    platform::clock::set_manual(false);
  }

  // An untagged PCM song of silence: 8 kHz, mono, 8 bits.
  static void WriteSilence(const std::string& path, uint32_t seconds) {
    constexpr uint32_t kRate = 8000;
    const uint32_t data = kRate * seconds;
    std::string bytes = "RIFF";
    auto word = [&bytes](uint32_t value, int size) {
      for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    word(36 + data, 4);
    bytes += "WAVEfmt ";
    word(16, 4);
    word(1, 2);
    word(1, 2);
    word(kRate, 4);
    word(kRate, 4);
    word(1, 2);
    word(8, 2);
    bytes += "data";
    word(data, 4);
    bytes.append(data, static_cast<char>(0x80));
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Lets `ms` pass on the set's clock and the GUI's, in 10 ms steps: the
  // library's reports due by then reach the screens, the GUI's timers run.
  void Play(uint32_t ms) {
    for (uint32_t done = 0; done < ms;) {
      uint32_t step = ms - done < 10 ? ms - done : 10;
      platform::clock::advance_us(uint64_t{step} * 1000u);
      Advance(step);
      PslMediaDispatch(globalPsl);
      Cycle();
      done += step;
    }
  }
  // Browses the disk and its folder for the media kind; the index of the
  // entry titled `title` there, -1 when there is none.
  int32_t Browse(const std::string& folder, uint16_t kind, const std::string& title) {
    int32_t disk = -1;
    for (int32_t i = 0; i < bridge->GetMediumCount(); ++i)
      if (A(bridge->GetMedium(i)->Name) == "usba") disk = i;
    if (disk < 0) return -1;
    bridge->RequestBrowseMedium(disk, kind);
    Play(100);
    int32_t found = EntryTitled(folder);
    if (found < 0) return -1;
    bridge->RequestBrowseFolder(bridge->GetMediaItem(found)->Uri, kind);
    Play(100);
    return EntryTitled(title);
  }
  int32_t EntryTitled(const std::string& title) {
    std::string listed;
    for (int32_t i = 0; i < bridge->GetMediaItemCount(); ++i) {
      Media::MediaItem* item = bridge->GetMediaItem(i);
      if (item && TestSupport::Utf8(item->Title) == title) return i;
      listed += " \"" + (item ? TestSupport::Utf8(item->Title) : std::string("-")) + "\"";
    }
    ADD_FAILURE() << "no entry \"" << title << "\" among" << listed;
    return -1;
  }
  // Opens the player as a browse screen hands an item over.
  template <class T>
  T* OpenPlayer(int32_t item) {
    auto* selected = Ew::New<MediaPlayer::SelectedParam>();
    selected->ItemIndex = item;
    selected->ReturnClass = &DeviceProbe::EwClass;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &T::EwClass;
    state->Parameter = selected;
    state->PrevState = &ListProbe::EwClass;
    auto* player = Ew::Cast<T>(popups->ChangeState(state));
    // Back returns to the probe instead of the player's own list.
    if (player) player->PrevState = &ListProbe::EwClass;
    Cycle();
    return player;
  }
  // The film "pattern.mkv" (2 s, two audio tracks, one subtitle) playing.
  MediaPlayer::MovieFullScreenPlay* PlayFilm(const std::string& folder = "Movies",
                                             const std::string& title = "pattern.mkv") {
    int32_t item = Browse(folder, MediaPlayer::MOVIE, title);
    if (item < 0) return nullptr;
    auto* player = OpenPlayer<MediaPlayer::MovieFullScreenPlay>(item);
    Play(20);
    return player;
  }
  MediaPlayer::MovieFullScreenPlay* Movie() {
    return Open<MediaPlayer::MovieFullScreenPlay>(WinIDs::WIN_ID_MoviePlayer);
  }
  MediaPlayer::MusicFullScreenPlay* Music() {
    return Open<MediaPlayer::MusicFullScreenPlay>(WinIDs::WIN_ID_MusicPlayer);
  }
  ListProbe* List() { return Open<ListProbe>(ListProbe::WindowId); }
  // The library's navigation commands since the log was cleared.
  static std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    for (const std::string& line : TestSupport::MediaLibraryCalls("PslExternalSendNavCommand("))
      commands.push_back(line.substr(0, line.find(" = ")));
    return commands;
  }
  static std::string Shown(Views::Text& text) { return text.Visible ? A(text.String) : "(hidden)"; }

  Media::MediaWrapper* bridge = nullptr;
  BridgeGate* gate = nullptr;

 private:
  static inline TestSupport::ScratchSetRoot* samples_ = nullptr;
};

}  // namespace PlayerTests
