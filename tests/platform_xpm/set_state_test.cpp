// What the simulated set keeps across starts: the viewer's settings come
// back, changes are written gathered and by atomic replacement, and a file
// that is damaged, planted or unreadable leaves the factory state without a
// crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/memory_medium.h"
#include "platform/paths.h"
#include "platform/recording_internal.h"
#include "platform/safe_file.h"
#include "platform/state_text.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_caption.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product.h"
#include "platform/xpm_rating.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_network.h"
#include "platform/xpm_power.h"
#include "platform/xpm_product.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_volume.h"
#include "tests/support/eventually.h"
#include "tests/support/set_root.h"

namespace {

constexpr int32_t kWholeRating = 0x1111111;

std::atomic<int> replacements{0};
void CountRenames(const char* call) {
  if (std::string(call) == "rename") ++replacements;
}

class SetStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.Make("tvset-state"));
    root_.Use();
    TVCTL_ResetPlatform();
  }
  void TearDown() override {
    TVCTL_ResetPlatform();
    SafeFile::SetSystemCallObserver(nullptr);
    SafeFile::UseMedium(nullptr);
    root_.Remove();
  }
  std::string HostFile() const { return root_.path() + XPMSIM_StateFile(); }
  // Where the set keeps a state file it refused whole.
  std::string RefusedFile(int n = 1) const {
    return root_.path() + "/mnt/nvram/middleware_state.refused" + (n > 1 ? "." + std::to_string(n) : "") + ".txt";
  }
  // What a new start of the application does with the set: every family
  // back at its data files and factory values, then the kept state loaded.
  int Restart() {
    TVCTL_ResetPlatform();
    return XPMSIM_KeepState(1);
  }
  static int Volume() {
    int volume = -1;
    XPM_GetVolume(&volume);
    return volume;
  }
  static std::string Channel() {
    XPM_VirtualChannel tuned{};
    if (XPM_GetCurrentChannel(0, &tuned) != 0) return "none";
    return std::to_string(tuned.major) + "-" + std::to_string(tuned.minor);
  }
  void Write(const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(HostFile()).parent_path());
    std::ofstream(HostFile(), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& file = "") const {
    std::ifstream in(file.empty() ? HostFile() : file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TestSupport::ScratchSetRoot root_;
};

TEST_F(SetStateTest, WhatTheViewerSetComesBackAtTheNextStart) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set has no state file";
  const int factory_volume = Volume();
  ASSERT_EQ(0, XPM_SetVolume(44));
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 2));
  ASSERT_EQ(0, XPM_SetCaptionRenderState(XPM_WINDOW(0), 1));
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 3));
  ASSERT_EQ(0, XPM_SetTimeZone(4, 1));
  ASSERT_EQ(0, XPM_SetBass(62));
  ASSERT_EQ(0, XPM_SetUsAgeRating(4, kWholeRating, 1, 1));
  ASSERT_EQ(0, XPM_SetChannelName(13, 1, "MY CHANNEL "));
  ASSERT_EQ(0, XPM_SetChannelLock(4, 1, 1));
  ASSERT_EQ(0, XPM_SetCM3DVantrel(1, 0x102030));
  ASSERT_EQ(0, XPM_Set_Forward_Skip_Time(60));
  XPM_TimerRecord timer{};
  timer.bytes[4] = 1;
  timer.bytes[52] = 30;
  ASSERT_EQ(0, XPM_SetTimer(6, timer));
  ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, 0, 10, 5, 4, 120, 0, 0, 0}));  // 2020-05-05 10:00
  ASSERT_EQ(0, XPMSIM_SaveState());

  ASSERT_EQ(Restart(), 0);
  EXPECT_NE(Volume(), factory_volume);
  EXPECT_EQ(Volume(), 44);
  EXPECT_EQ(Channel(), "7-2");
  int value = -1, zone = -1, dst = -1;
  ASSERT_EQ(0, XPM_GetCaptionRenderState(XPM_WINDOW(0), &value));
  EXPECT_EQ(value, 1);
  ASSERT_EQ(0, XPM_GetVideoPreset(XPM_WINDOW(0), &value));
  EXPECT_EQ(value, 3);
  ASSERT_EQ(0, XPM_GetTimeZone(&zone, &dst));
  EXPECT_EQ(zone, 4);
  EXPECT_EQ(dst, 1);
  ASSERT_EQ(0, XPM_GetBass(&value));
  EXPECT_EQ(value, 62);
  ASSERT_EQ(0, XPM_GetUsAgeRating(5, 0x100, &value));
  EXPECT_EQ(value, 1) << "TV-MA L, blocked with TV-14";
  XPM_ChannelInfo info{};
  ASSERT_EQ(0, XPM_GetChannelInfo(13, 1, &info));
  EXPECT_STREQ(info.name, "MY CHANNEL ");
  ASSERT_EQ(0, XPM_GetChannelLock(4, 1, &value));
  EXPECT_EQ(value, 1);
  int32_t word = 0;
  ASSERT_EQ(0, XPM_GetCM3DVantrel(1, &word));
  EXPECT_EQ(word, 0x102030);
  int32_t seconds = 0;
  ASSERT_EQ(0, XPM_Get_Forward_Skip_Time(&seconds));
  EXPECT_EQ(seconds, 60);
  XPM_TimerRecord read{};
  ASSERT_EQ(0, XPM_GetTimer(6, &read));
  EXPECT_EQ(read.bytes[52], 30);
  XPM_LocalTime now{};
  ASSERT_EQ(0, XPM_GetLocalTime(&now));
  EXPECT_EQ(now.year, 120) << "the clock set goes on";
  EXPECT_EQ(now.month, 4);
  EXPECT_EQ(now.day, 5);
}

// Earlier sets kept their local time; the instant they meant is taken from
// their zone, so that the clock shows what it showed.
TEST_F(SetStateTest, AClockKeptAsLocalTimeByAnEarlierSetShowsTheSameTime) {
  state_text::Writer earlier;
  earlier.Int("clock.set_to", 1588672800);  // 2020-05-05 10:00 local
  earlier.Int("clock.set_on_host", static_cast<int64_t>(std::time(nullptr)));
  const int settings[] = {1, 1, 2, 1};  // daylight time, broadcast, Pacific, observed
  earlier.Ints("clock.settings", settings, 4);
  Write(earlier.Finish());
  ASSERT_EQ(XPMSIM_KeepState(1), 0);
  XPM_LocalTime now{};
  ASSERT_EQ(0, XPM_GetLocalTime(&now));
  EXPECT_EQ((std::vector<int>{120, 4, 5, 10, 0, 1}),
            (std::vector<int>{now.year, now.month, now.day, now.hour, now.minute, now.daylight_saving}));
  // Kept as an instant from then on: a zone change shows it elsewhere.
  ASSERT_EQ(0, XPMSIM_SaveState());
  ASSERT_EQ(Restart(), 0);
  ASSERT_EQ(0, XPM_SetTimeZone(5, 1));
  ASSERT_EQ(0, XPM_GetLocalTime(&now));
  EXPECT_EQ(13, now.hour);
}

TEST_F(SetStateTest, ALiftOfTheLocksDoesNotOutlastTheRun) {
  struct Case {
    int kept, started;
  };
  // State 1 lifts the locks for the programme then watched only.
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  for (Case c : {Case{1, 2}, Case{0, 0}, Case{2, 2}}) {
    ASSERT_EQ(0, XPM_SetParentalLocksState(c.kept));
    ASSERT_EQ(0, XPMSIM_SaveState());
    ASSERT_EQ(Restart(), 0) << c.kept;
    int state = -1;
    ASSERT_EQ(0, XPM_GetParentalLocksState(&state));
    EXPECT_EQ(state, c.started) << c.kept;
  }
}

TEST_F(SetStateTest, AKeyHeldWhenTheSetStopsIsNotHeldAtTheNextStart) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_SetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, 1));
  ASSERT_EQ(0, XPM_SetExtOemProperty(XPM_OEM_PROPERTY_INFO_HELD, 1));
  ASSERT_EQ(0, TVCTL_HoldPanelKey(260, 1));
  ASSERT_EQ(0, XPMSIM_SaveState());

  ASSERT_EQ(Restart(), 0);
  int value = -1;
  ASSERT_EQ(0, XPM_GetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, &value));
  EXPECT_EQ(value, 1) << "a board setting is kept";
  for (int held : {XPM_OEM_PROPERTY_INFO_HELD, XPM_OEM_PROPERTY_PANEL_MENU_HELD}) {
    ASSERT_EQ(0, XPM_GetExtOemProperty(held, &value));
    EXPECT_EQ(value, 0) << "property " << held;
  }
}

TEST_F(SetStateTest, ChangesAreWrittenGatheredAndOnlyWhenTheyChangeSomething) {
  SafeFile::SetSystemCallObserver(&CountRenames);
  replacements = 0;
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  for (int volume = 10; volume < 60; ++volume) ASSERT_EQ(0, XPM_SetVolume(volume));
  int read = 0;
  for (int i = 0; i < 20; ++i) XPM_GetVolume(&read);
  XPMSIM_Pump(999);
  EXPECT_FALSE(std::filesystem::exists(HostFile())) << "gathered for a second";
  XPMSIM_Pump(1);
  EXPECT_TRUE(TestSupport::eventually([&] { return replacements.load() == 1; }));
  EXPECT_NE(Read().find("\ntuner.settings = 59 "), std::string::npos) << Read();

  for (int i = 0; i < 20; ++i) XPM_GetVolume(&read);
  ASSERT_EQ(0, XPM_SetVolume(59));
  XPMSIM_Pump(2000);
  ASSERT_EQ(0, XPMSIM_SaveState());
  EXPECT_EQ(replacements.load(), 1) << "reads and a setting written with its own value change nothing";
}

// A link, FIFO or folder in the file's place is refused and kept beside the
// file the set writes from then on.
TEST_F(SetStateTest, APlantedLinkFifoOrFolderIsRefusedAndReplaced) {
  const std::string outside = root_.path() + "/outside.txt";
  std::ofstream(outside) << "not the set's";
  struct Case {
    const char* what;
    void (*plant)(const std::string& file, const std::string& outside);
    std::filesystem::file_type kept;
  } const cases[] = {
      {"link", [](const std::string& file, const std::string& target) { ASSERT_EQ(0, symlink(target.c_str(), file.c_str())); },
       std::filesystem::file_type::symlink},
      {"FIFO", [](const std::string& file, const std::string&) { ASSERT_EQ(0, mkfifo(file.c_str(), 0600)); },
       std::filesystem::file_type::fifo},
      {"folder", [](const std::string& file, const std::string&) { std::filesystem::create_directories(file); },
       std::filesystem::file_type::directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVCTL_ResetPlatform();
    std::filesystem::remove_all(HostFile());
    std::filesystem::remove_all(RefusedFile());
    std::filesystem::create_directories(std::filesystem::path(HostFile()).parent_path());
    c.plant(HostFile(), outside);
    const int factory_volume = Volume();
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is not a regular file, refused"), std::string::npos) << said;
    EXPECT_NE(said.find("keeps it as /mnt/nvram/middleware_state.refused.txt"), std::string::npos) << said;
    EXPECT_EQ(Volume(), factory_volume);
    ASSERT_EQ(0, XPM_SetVolume(factory_volume + 1));
    EXPECT_EQ(XPMSIM_SaveState(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(HostFile())));
    EXPECT_EQ(std::filesystem::symlink_status(RefusedFile()).type(), c.kept);
  }
  std::ifstream in(outside);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not the set's") << "the link's target is untouched";
}

// The network as it was left: the device switched on, its addressing, and
// the wireless network, joined again at the start while it is on the air
// with the key it had. The key itself is never written.
TEST_F(SetStateTest, TheNetworkComesBackAsItWasLeft) {
  auto joined = [] {
    char ssid[40] = "";
    return std::string(XPMSIM_JoinedNetwork(ssid, sizeof ssid) ? ssid : "none");
  };
  auto join = [](const char* ssid, const char* key) {
    unsigned char request[XPM_WLAN_JOIN_REQUEST_SIZE] = {};
    std::memcpy(request, ssid, std::strlen(ssid));
    std::memcpy(request + 33, key, std::strlen(key));
    request[99] = 255;
    return XPM_WLAN_QuitNetwork() == 0 && XPM_WLAN_JoinNetwork(request) == 0;
  };
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_Eth_Enable(0));
  ASSERT_EQ(0, XPM_WLAN_Enable(1));
  ASSERT_TRUE(join("HomeNet", "tulip-garden-42"));
  XPMSIM_Pump(2000);
  ASSERT_EQ(joined(), "HomeNet");
  XPM_IFConfig manual{0, {10, 0, 0, 5}, {255, 255, 255, 0}, {10, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 0, 0}};
  ASSERT_EQ(0, XPM_LAN_SetIFConfig(1, &manual));
  ASSERT_EQ(0, XPMSIM_SaveState());
  EXPECT_EQ(Read().find("tulip-garden-42"), std::string::npos) << "no key in the file";

  ASSERT_EQ(Restart(), 0);
  int8_t on = -1;
  ASSERT_EQ(0, XPM_LAN_GetDeviceState(0, &on));
  EXPECT_EQ(on, 0) << "the wired port stays off";
  ASSERT_EQ(0, XPM_LAN_GetDeviceState(1, &on));
  EXPECT_EQ(on, 1);
  EXPECT_EQ(joined(), "HomeNet") << "joined again at the start";
  XPM_IFConfig state{};
  ASSERT_EQ(0, XPM_LAN_GetIFState(1, &state));
  EXPECT_EQ(state.mode, 0);
  EXPECT_EQ(state.address[3], 5);

  // Switched off and on again, the radio goes back to the network it knows,
  // unless the network changed its key meanwhile.
  struct Case {
    const char* key;
    const char* after;
  };
  for (Case c : {Case{"new-key-for-all", "none"}, Case{"tulip-garden-42", "HomeNet"}}) {
    SCOPED_TRACE(c.key);
    ASSERT_EQ(0, XPM_WLAN_Enable(0));
    ASSERT_EQ(0, XPMSIM_RemoveAccessPoint("HomeNet"));
    char error[128] = "";
    std::string line = std::string("HomeNet 00:24:a5:11:20:01 6 82 3 1 1 ") + c.key;
    ASSERT_EQ(0, XPMSIM_AddAccessPointLine(line.c_str(), error, sizeof error)) << error;
    ASSERT_EQ(0, XPM_WLAN_Enable(1));
    EXPECT_EQ(joined(), c.after);
  }

  // A factory reset forgets the network and the addresses.
  ASSERT_EQ(0, XPM_Reset(0));
  ASSERT_EQ(0, XPM_LAN_GetDeviceState(1, &on));
  EXPECT_EQ(on, 0);
  ASSERT_EQ(0, XPM_WLAN_Enable(1));
  EXPECT_EQ(joined(), "none");
  ASSERT_EQ(0, XPM_LAN_GetIFState(1, &state));
  EXPECT_EQ(state.mode, 1);
}

// A set left in the media player, whose source is the player's own, comes
// back on the source that was watched before it.
TEST_F(SetStateTest, TheSetComesBackOnTheSourceWatchedBeforeTheMediaPlayer) {
  constexpr int kTuner2 = 29, kHdmi = 15, kMediaPlayer = 22, kUsb = 23, kApplication = 40;
  struct Case {
    std::vector<int> shown;
    int after;
  };
  const Case cases[] = {
      {{kTuner2, kMediaPlayer}, kTuner2},
      {{kHdmi, kUsb}, kHdmi},
      {{kTuner2, kApplication}, kTuner2},
      {{kMediaPlayer, kHdmi}, kHdmi},
  };
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    for (int source : c.shown) ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), source));
    ASSERT_EQ(0, XPMSIM_SaveState());
    ASSERT_EQ(Restart(), 0);
    int source = -1;
    ASSERT_EQ(0, XPM_GetCurrentSource(XPM_WINDOW(0), &source));
    EXPECT_EQ(source, c.after);
  }
}

// A file refused whole leaves the factory state and is kept, as it was,
// beside the file the set writes from then on; with every name for a refused
// file taken the set writes over none.
TEST_F(SetStateTest, ADamagedFileLeavesTheFactoryStateAndIsKeptBeside) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_SetVolume(71));
  ASSERT_EQ(0, XPMSIM_SaveState());
  const std::string good = Read();
  TVCTL_ResetPlatform();
  const int factory_volume = Volume();
  ASSERT_NE(factory_volume, 71);

  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x04;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 12)},
      {"a changed byte", flipped},
      {"another version", "tv-set-state 9" + good.substr(good.find('\n'))},
      {"empty", ""},
      {"binary", std::string("\x7F" "ELF\0\0\x01\xFF", 8)},
  };
  int refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++refused;
    TVCTL_ResetPlatform();
    Write(c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    const std::string kept = RefusedFile(refused).substr(root_.path().size());
    EXPECT_NE(said.find("keeps it as " + kept), std::string::npos) << said;
    EXPECT_EQ(Volume(), factory_volume);
    int preset_now = -1;
    ASSERT_EQ(0, XPM_GetVideoPreset(XPM_WINDOW(0), &preset_now));
    EXPECT_EQ(preset_now, 0);
    ASSERT_EQ(0, XPM_SetVolume(factory_volume + 1));
    ASSERT_EQ(0, XPMSIM_SaveState());
    EXPECT_EQ(Read(RefusedFile(refused)), c.bytes) << "kept as it was";
    EXPECT_EQ(Restart(), 0) << "the new file is read";
    EXPECT_EQ(Volume(), factory_volume + 1);
  }
  // The tenth and the eleventh refused file, with every name beside taken:
  // each newest replaces the last kept, and the set keeps its state all the
  // same.
  for (int n = refused + 1; n <= 9; ++n) std::ofstream(RefusedFile(n)) << "refused before " << n;
  for (const char* bytes : {"the tenth", "the eleventh"}) {
    SCOPED_TRACE(bytes);
    TVCTL_ResetPlatform();
    Write(bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("keeps it as /mnt/nvram/middleware_state.refused.9.txt"), std::string::npos) << said;
    EXPECT_EQ(Read(RefusedFile(9)), bytes);
    EXPECT_EQ(Read(RefusedFile(8)), "refused before 8");
    EXPECT_EQ(Read(RefusedFile(1)), cases[0].bytes);
    ASSERT_EQ(0, XPM_SetVolume(factory_volume + 2));
    EXPECT_EQ(XPMSIM_SaveState(), 0);
    EXPECT_EQ(Restart(), 0) << "the new file is read";
    EXPECT_EQ(Volume(), factory_volume + 2);
  }

  TVCTL_ResetPlatform();
  Write(good);
  EXPECT_EQ(XPMSIM_KeepState(1), 0);
  EXPECT_EQ(Volume(), 71);
}

TEST_F(SetStateTest, ACutAtAnyCallOfAWriteLosesNothingWrittenBefore) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_SetVolume(20));
  ASSERT_EQ(0, XPMSIM_SaveState());
  const std::string saved = Read();
  int cuts = 0, kept_new = 0;
  for (uint64_t call = 1;; ++call) {
    ASSERT_LT(call, 100u) << "the write never completed";
    auto device = std::make_unique<SafeFile::MemoryMedium>();
    device->Plant(HostFile(), saved);
    SafeFile::UseMedium(device.get());
    ASSERT_EQ(Restart(), 0);
    ASSERT_EQ(Volume(), 20);
    ASSERT_EQ(0, XPM_SetVolume(35));
    device->CutAtCall(device->Calls() + call);
    XPMSIM_SaveState();
    bool failed = device->PowerFailed();
    device->PowerCut();
    SCOPED_TRACE("cut at call " + std::to_string(call));
    EXPECT_EQ(Restart(), 0) << "never damaged";
    EXPECT_TRUE(Volume() == 20 || Volume() == 35) << Volume();
    SafeFile::UseMedium(nullptr);
    if (!failed) {
      EXPECT_EQ(Volume(), 35);
      break;
    }
    ++cuts;
    kept_new += Volume() == 35;
  }
  // Opening, writing, forcing, closing, renaming and forcing the folder.
  EXPECT_GE(cuts, 5);
  EXPECT_LT(kept_new, cuts);
}

TEST_F(SetStateTest, AFileThatCannotBeReadNowIsNotWrittenOver) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_SetVolume(23));
  ASSERT_EQ(0, XPMSIM_SaveState());
  const std::string saved = Read();
  auto device = std::make_unique<SafeFile::MemoryMedium>();
  device->Plant(HostFile(), saved);
  SafeFile::UseMedium(device.get());
  device->FailCalls("read", "middleware_state.txt", EIO, 100);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Restart(), -1);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(0, XPM_SetVolume(48));
  EXPECT_EQ(XPMSIM_SaveState(), 0);
  std::string content;
  ASSERT_TRUE(device->Content(HostFile(), content));
  EXPECT_EQ(content, saved);
}

// A timer record as the application writes it: enabled, once, on a channel
// of a tuner, `day` days after the factory clock's day at 20:00 plus
// `minute` minutes, for `minutes` minutes.
XPM_TimerRecord TimerAt(int day, int minute, int minutes, int tuner, int major) {
  XPM_TimerRecord record{};
  auto put = [&](int offset, int32_t value) { std::memcpy(record.bytes + offset, &value, sizeof value); };
  put(4, 1);
  put(12, minute);
  put(16, 20);
  put(20, 2 + day);
  put(24, 0);
  put(28, 112);
  put(52, minutes * 60);
  put(60, tuner);
  put(64, major);
  put(68, 1);
  put(76, 4);
  return record;
}

int32_t RecordWordAt(const XPM_TimerRecord& record, int offset) {
  int32_t value = 0;
  std::memcpy(&value, record.bytes + offset, sizeof value);
  return value;
}

// Every timer and its row agree: a row stands for a timer that records,
// with the timer's times and channel, and an enabled timer has its row.
::testing::AssertionResult TimersAndRowsAgree() {
  // A stored schedule of the records file is the row of the timer it is
  // kept under, until a timer is written there.
  std::vector<int32_t> listed;
  DB_ScheduledShow show{};
  for (int status = DB_Get_First_Scheduled_Show(0, &show); status == 0 && listed.size() < 64;
       status = DB_Get_Scheduled_Show_Next(show.start_seconds, show.schedule_key, &show))
    listed.push_back(show.info1);
  for (int id = 1; id < XPM_TIMER_COUNT; ++id) {
    XPM_TimerRecord record{};
    bool timer = XPM_GetTimer(id, &record) == 0 && RecordWordAt(record, 76) >= 1 && RecordWordAt(record, 76) <= 5 &&
                 RecordWordAt(record, 52) > 0;
    DBSIM_ScheduledRow row{};
    bool has_row = DBSIM_GetScheduledRow(id, &row) == 0;
    if (!has_row && std::find(listed.begin(), listed.end(), id) != listed.end()) continue;
    if (has_row && !timer) return ::testing::AssertionFailure() << "row of timer " << id << " without its timer";
    if (timer && RecordWordAt(record, 4) != 0 && !has_row)
      return ::testing::AssertionFailure() << "timer " << id << " without its row";
    if (!has_row) continue;
    std::tm start{};
    start.tm_min = RecordWordAt(record, 12);
    start.tm_hour = RecordWordAt(record, 16);
    start.tm_mday = RecordWordAt(record, 20);
    start.tm_mon = RecordWordAt(record, 24);
    start.tm_year = RecordWordAt(record, 28);
    if (row.start_seconds != static_cast<int64_t>(timegm(&start)) || row.duration != RecordWordAt(record, 52) ||
        row.tuner != RecordWordAt(record, 60) || row.major != RecordWordAt(record, 64) ||
        row.active != (RecordWordAt(record, 4) != 0))
      return ::testing::AssertionFailure() << "row of timer " << id << " differs from its timer";
  }
  return ::testing::AssertionSuccess();
}

// What a viewer sees of the state, field by field.
std::map<std::string, std::string> Seen() {
  std::map<std::string, std::string> seen;
  int value = -1;
  seen["volume"] = XPM_GetVolume(&value) == 0 ? std::to_string(value) : "none";
  seen["preset"] = XPM_GetVideoPreset(XPM_WINDOW(0), &value) == 0 ? std::to_string(value) : "none";
  XPM_LocalTime now{};
  char clock[32] = "none";
  if (XPM_GetLocalTime(&now) == 0)
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02d %02d", now.year + 1900, now.month + 1, now.day, now.hour);
  seen["clock"] = clock;
  for (int device : {0, 1}) {
    char mac[XPM_MAC_TEXT_SIZE] = "none";
    XPM_LAN_GetMacAddr(device, mac);
    seen[device ? "wireless mac" : "wired mac"] = mac;
  }
  XPM_IFConfig wired{};
  seen["wired addressing"] = XPM_LAN_GetIFConfig(0, &wired) == 0 ? std::to_string(wired.mode) : "none";
  std::string addresses;
  for (const uint8_t* part : {wired.address, wired.subnet_mask, wired.gateway, wired.dns1, wired.dns2})
    for (int i = 0; i < 4; ++i) addresses += std::to_string(part[i]) + (i < 3 ? "." : " ");
  seen["wired addresses"] = addresses;
  int position = -1, size = -1;
  seen["pip"] = XPM_GetPipPosition(&position) == 0 && XPM_GetPipSize(&size) == 0
                    ? std::to_string(position) + " " + std::to_string(size)
                    : "none";
  seen["backlight"] = XPM_GetBacklight(&value) == 0 ? std::to_string(value) : "none";
  seen["color temperature"] = XPM_GetColorTemperature(&value) == 0 ? std::to_string(value) : "none";
  for (int minor : {1, 2}) {
    XPM_ChannelInfo info{};
    seen["channel 4-" + std::to_string(minor)] = XPM_GetChannelInfo(4, minor, &info) == 0 ? info.name : "none";
  }
  std::string timers;
  for (int id = 0; id < XPM_TIMER_COUNT; ++id) {
    XPM_TimerRecord record{};
    if (XPM_GetTimer(id, &record) == 0) timers += std::to_string(id) + " ";
  }
  seen["timers"] = timers;
  DBSIM_ScheduledRow row{};
  seen["row of timer 6"] = DBSIM_GetScheduledRow(6, &row) == 0 ? row.title : "none";
  return seen;
}

// One value the set cannot take, alone in a good file, costs that value (or
// the smallest family it belongs to) and nothing else; the message names it
// and never says a hardware address, and the next write keeps the rest.
TEST_F(SetStateTest, OneValueTheSetCannotTakeLosesThatValueAlone) {
  const std::map<std::string, std::string> factory = Seen();
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_SetVolume(44));
  ASSERT_EQ(0, XPM_SetVideoPreset(XPM_WINDOW(0), 3));
  ASSERT_EQ(0, XPM_SetLocalTime(XPM_LocalTime{0, 0, 10, 3, 0, 112, 0, 0, 0}));  // 2012-01-03 10:00
  ASSERT_EQ(0, XPM_LAN_SetMacAddr(0, "00:1a:7d:21:0c:99"));
  ASSERT_EQ(0, XPM_LAN_SetMacAddr(1, "00:1a:7d:21:0c:98"));
  XPM_IFConfig manual{0, {10, 0, 0, 5}, {255, 255, 255, 0}, {10, 0, 0, 1}, {10, 0, 0, 1}, {0, 0, 0, 0}};
  ASSERT_EQ(0, XPM_LAN_SetIFConfig(0, &manual));
  ASSERT_EQ(0, XPM_SetTimer(6, TimerAt(5, 0, 30, 0, 4)));
  ASSERT_EQ(0, DB_Insert_Scheduled_Data(6, TimerAt(5, 0, 30, 0, 4), 0, 0, "WNBC-HD", "Evening Show", ""));
  ASSERT_EQ(0, XPMSIM_SaveState());
  const std::string good = Read();
  const std::map<std::string, std::string> kept = Seen();
  for (const char* field : {"volume", "preset", "clock", "wired mac", "wireless mac", "wired addressing"})
    ASSERT_NE(kept.at(field), factory.at(field)) << field;

  const std::string long_name(64, 'N');
  // The wired addresses as the file keeps them: the mode, then the address,
  // mask, gateway and two name servers octet by octet.
  auto addresses = [](const char* mode, std::string text) {
    for (char& c : text) c = c == '.' ? ' ' : c;
    return mode + std::string(" ") + text;
  };
  const char* const kept_addresses = "10.0.0.5 255.255.255.0 10.0.0.1 10.0.0.1 0.0.0.0";
  ASSERT_EQ(kept.at("wired addresses"), std::string(kept_addresses) + " ");
  // A recording timer of ten seconds, which the set does not store.
  XPM_TimerRecord short_timer = TimerAt(5, 0, 30, 0, 4);
  const int32_t ten = 10;
  std::memcpy(short_timer.bytes + 52, &ten, sizeof ten);
  std::string ten_seconds;
  for (uint8_t byte : short_timer.bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    ten_seconds += hex;
  }
  struct Case {
    const char* key;
    std::string value;
    std::string named;                        // in the message
    std::map<std::string, std::string> lost;  // fields back at their factory value, or as given
  };
  const Case cases[] = {
      {"clock.instant", "abc", "clock.instant", {{"clock", ""}}},
      {"clock.instant", "12345678901234567890", "clock.instant", {{"clock", ""}}},
      {"clock.instant", "-62135596800", "clock.instant", {{"clock", ""}}},
      {"clock.instant", "9223372036854775807", "clock.instant", {{"clock", ""}}},
      {"clock.instant", "2147483648", "clock.instant", {{"clock", ""}}},
      {"clock.set_on_host", "-1", "clock.instant (clock.set_on_host)", {{"clock", ""}}},
      {"network.wired.mac", "zz:zz:zz:zz:zz:zz", "network.wired.mac", {{"wired mac", ""}}},
      {"network.wired.mac", "ff:ff:ff:ff:ff:ff", "network.wired.mac", {{"wired mac", ""}}},
      {"network.wired.mac", "00:00:00:00:00:00", "network.wired.mac", {{"wired mac", ""}}},
      {"network.wireless.mac", "01:00:5e:00:00:01", "network.wireless.mac", {{"wireless mac", ""}}},
      {"network.wireless.mac", std::string(3000, 'a'), "network.wireless.mac", {{"wireless mac", ""}}},
      {"recorder.under_way.0.channel", long_name, "recorder.under_way.0 (", {}},
      {"tuner.medium", "7", "tuner.medium", {}},
      // A number of a line whose numbers stand on their own costs that
      // number alone.
      {"tuner.settings", "101 0 0 0 0", "tuner.settings (value 1)", {{"volume", ""}}},
      {"tuner.settings", "-5 0 2 1 7", "tuner.settings (value 1)", {{"volume", ""}, {"pip", "2 1"}}},
      {"tuner.settings", "44 0 9 x 7", "tuner.settings (value 3), tuner.settings (value 4)", {{"pip", ""}}},
      {"picture.settings", "999 7 5 0 0 0 0 50 15 0 50", "picture.settings (value 1)",
       {{"backlight", ""}, {"color temperature", "7"}}},
      {"tuner.settings", "44 0 2 1", "tuner.settings", {{"volume", ""}}},
      {"picture.0.preset", "42", "picture.0.preset", {{"preset", ""}}},
      // A key the file holds twice, and a NUL in a value, are values the set
      // cannot take.
      {"picture.0.preset", "3\npicture.0.preset = 5", "picture.0.preset", {{"preset", ""}}},
      {"picture.0.preset", std::string("3\0junk", 6), "picture.0.preset", {{"preset", ""}}},
      {"channels.0.4.name", std::string("CO\0ZI", 5), "channels.0.4 (channels.0.4.name)", {{"channel 4-2", "none"}}},
      {"channels.0.4.name", "CO%00ZI", "channels.0.4 (channels.0.4.name)", {{"channel 4-2", "none"}}},
      // An address is judged as a typed one: one that cannot stand beside
      // those it depends on is dropped alone.
      {"network.wired.addresses", addresses("2", kept_addresses), "network.wired.addresses (mode)",
       {{"wired addressing", ""}}},
      {"network.wired.addresses", addresses("0", "127.0.0.1 255.255.255.0 10.0.0.1 10.0.0.1 0.0.0.0"),
       "network.wired.addresses (address)", {{"wired addresses", "0.0.0.0 255.255.255.0 10.0.0.1 10.0.0.1 0.0.0.0 "}}},
      {"network.wired.addresses", addresses("0", "10.0.0.0 255.255.255.0 10.0.0.1 10.0.0.1 0.0.0.0"),
       "network.wired.addresses (address)", {{"wired addresses", "0.0.0.0 255.255.255.0 10.0.0.1 10.0.0.1 0.0.0.0 "}}},
      {"network.wired.addresses", addresses("0", "10.0.0.5 255.0.255.0 10.0.0.1 10.0.0.1 0.0.0.0"),
       "network.wired.addresses (mask)", {{"wired addresses", "10.0.0.5 0.0.0.0 10.0.0.1 10.0.0.1 0.0.0.0 "}}},
      {"network.wired.addresses", addresses("0", "10.0.0.5 255.255.255.0 255.255.255.255 224.0.0.1 0.0.0.0"),
       "network.wired.addresses (gateway), network.wired.addresses (dns1)",
       {{"wired addresses", "10.0.0.5 255.255.255.0 0.0.0.0 0.0.0.0 0.0.0.0 "}}},
      {"network.wired.addresses", addresses("0", "10.0.0.5 255.255.255.0 192.168.1.1 10.0.0.1 0.0.0.0"),
       "network.wired.addresses (gateway)", {{"wired addresses", "10.0.0.5 255.255.255.0 0.0.0.0 10.0.0.1 0.0.0.0 "}}},
      {"network.wired.addresses", addresses("0", "10.0.0.5 255.255.255.0 10.0.0.5 10.0.0.1 10.0.0.5"),
       "network.wired.addresses (gateway), network.wired.addresses (dns2)",
       {{"wired addresses", "10.0.0.5 255.255.255.0 0.0.0.0 10.0.0.1 0.0.0.0 "}}},
      {"network.wired.addresses", addresses("0", "10.0.0.5 255.255.255.0 10.0.0.1 10.0.0.256 0.0.0.0"),
       "network.wired.addresses (dns1)", {{"wired addresses", "10.0.0.5 255.255.255.0 10.0.0.1 0.0.0.0 0.0.0.0 "}}},
      {"network.wireless.ssid", "HomeNet", "network.wireless (", {}},
      {"channels.0.count", "99", "channels.0.count", {}},
      {"channels.0.4", "28 4 2 1 101 0 0 1 0", "channels.0.4", {{"channel 4-2", "none"}}},
      {"channels.0.4.name", long_name, "channels.0.4 (channels.0.4.name)", {{"channel 4-2", "none"}}},
      {"timer.6", ten_seconds, "timer.6", {{"timers", factory.at("timers")}, {"row of timer 6", "none"}}},
      // A timer and its row stand or fall together: Upcoming never shows a
      // timer without its programme's title.
      {"schedule.6.title", std::string(300, 'T'), "schedule.6 (schedule.6.title), timer.6",
       {{"timers", factory.at("timers")}, {"row of timer 6", "none"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 40));
    TVCTL_ResetPlatform();
    Write(TestSupport::StateWithValue(good, c.key, c.value));
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("values the set cannot take were dropped, the rest is kept: " + c.named), std::string::npos)
        << said;
    if (std::string(c.key).find(".mac") != std::string::npos) {
      EXPECT_EQ(said.find(c.value.substr(0, 17)), std::string::npos) << "no hardware address in the message";
    }
    std::map<std::string, std::string> expected = kept;
    for (const auto& [field, value] : c.lost) expected[field] = value.empty() ? factory.at(field) : value;
    const std::map<std::string, std::string> loaded = Seen();
    EXPECT_EQ(loaded, expected);
    // Written again without it: the next start takes the rest, silently.
    ASSERT_EQ(0, XPMSIM_SaveState());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Restart(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("dropped"), std::string::npos);
    EXPECT_EQ(Seen(), loaded);
  }
}

// The line of a text that holds `part`; empty when none does.
std::string LineOf(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(part) != std::string::npos) return line;
  return "";
}

// A kept recording under way goes on only as the recording its row names,
// a row that never ended (or none yet, with a file that holds nothing), and
// as its timer's: a file of a finished recording, another start, channel,
// tuner or timer, or a place that is no recorder's file is dropped, named,
// and what it names stays as it was.
TEST_F(SetStateTest, AKeptRecordingUnderWayGoesOnOnlyUnderItsOwnRowAndTimer) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  char disk[4096];
  ASSERT_EQ(0, TV_PrepareSetPath("/mnt/removable/usba/.keep", disk, sizeof disk));
  const std::string host = std::filesystem::path(disk).parent_path().string();
  ASSERT_EQ(0, XPM_SetTimer(5, TimerAt(5, 0, 30, 0, 4)));
  // A recording of seven seconds that ended, and one a kill cuts seven
  // seconds in, whose file holds its first five.
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5));
  XPMSIM_Pump(7000);
  ASSERT_EQ(0, XPM_RECORDING_STOP(0));
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 7, 1, 0, 5));
  XPMSIM_Pump(7000);
  ASSERT_EQ(0, XPMSIM_SaveState());
  const std::string good = Read(), finished = "/mnt/removable/usba/rec0_1.ts", cut = "/mnt/removable/usba/rec0_2.ts";
  const std::string database = Read(host + "/.recordings.txt");
  ASSERT_NE(good.find("recorder.under_way.0.file = " + cut + "\n"), std::string::npos) << good;
  ASSERT_EQ(std::filesystem::file_size(host + "/rec0_1.ts"), 7000u);
  ASSERT_NE(LineOf(database, "rec0_1.ts"), "");
  ASSERT_EQ(std::filesystem::file_size(host + "/rec0_2.ts"), 5000u);
  const int64_t start = std::stoll(good.substr(good.find("recorder.under_way.0.start = ") + 29));

  struct Case {
    const char* what;
    const char* key;  // null: as kept
    std::string value;
    std::string goes_on_in;  // the file it goes on in, "" when dropped
    std::string said;
  };
  const Case cases[] = {
      {"as kept", nullptr, "", cut, ""},
      {"a finished recording's file", "recorder.under_way.0.file", finished, "",
       "recorder.under_way.0 dropped: " + finished + " is not its recording under way"},
      {"another start", "recorder.under_way.0.start", std::to_string(start - 3600), "",
       "recorder.under_way.0 dropped: " + cut + " is not its recording under way"},
      {"another channel", "recorder.under_way.0", "-1 2 1", "",
       "recorder.under_way.0 dropped: " + cut + " is not its recording under way"},
      {"another timer's", "recorder.under_way.0", "5 7 1", "",
       "recorder.under_way.0 dropped: " + cut + " is not its timer's recording"},
      {"another tuner's file", "recorder.under_way.0.file", "/mnt/removable/usba/rec1_2.ts", "",
       "recorder.under_way.0 (recorder.under_way.0.file)"},
      {"a file in a folder of the disk", "recorder.under_way.0.file", "/mnt/removable/usba/x/rec0_2.ts", "",
       "recorder.under_way.0 (recorder.under_way.0.file)"},
      {"a start the set cannot show", "recorder.under_way.0.start", "-5", "",
       "recorder.under_way.0 (recorder.under_way.0.start)"},
      {"a file no row names yet", "recorder.under_way.0.file", "/mnt/removable/usba/rec0_7.ts",
       "/mnt/removable/usba/rec0_7.ts", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVCTL_ResetPlatform();
    std::ofstream(host + "/.recordings.txt") << database;
    std::filesystem::resize_file(host + "/rec0_2.ts", 5000);
    std::filesystem::remove(host + "/rec0_7.ts");
    Write(c.key ? TestSupport::StateWithValue(good, c.key, c.value) : good);
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    if (!c.said.empty()) {
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    EXPECT_EQ(XPMSIM_GetRecorder().recording[0], c.goes_on_in.empty() ? 0 : 1);
    XPMSIM_Pump(5000);
    EXPECT_EQ(std::filesystem::file_size(host + "/rec0_1.ts"), 7000u) << "the finished recording stays";
    EXPECT_EQ(LineOf(Read(host + "/.recordings.txt"), "rec0_1.ts"), LineOf(database, "rec0_1.ts"));
    if (c.goes_on_in == cut) {
      EXPECT_EQ(std::filesystem::file_size(host + "/rec0_2.ts"), 10000u) << "on after it";
    } else {
      EXPECT_EQ(std::filesystem::file_size(host + "/rec0_2.ts"), 5000u) << "as far as it came";
    }
    if (c.goes_on_in == "/mnt/removable/usba/rec0_7.ts") {
      EXPECT_EQ(std::filesystem::file_size(host + "/rec0_7.ts"), 5000u);
    }
    XPMSIM_KeepState(0);
  }
}

// The set stopped at random moments while timers are added, changed and
// deleted, each step as the application takes it (the timer, then its row):
// after every start the timers and their rows agree.
TEST_F(SetStateTest, CutsWhileTimersChangeLeaveTimersAndTheirRowsAgreeing) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPMSIM_SaveState());
  auto device = std::make_unique<SafeFile::MemoryMedium>();
  device->Plant(HostFile(), Read());
  SafeFile::UseMedium(device.get());
  std::mt19937 random(66);
  auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  int rows_seen = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Restart(), 0) << "never damaged";
    ASSERT_TRUE(TimersAndRowsAgree());
    XPMSIM_CheckTimers(0);
    device->CutAtCall(device->Calls() + 1 + static_cast<uint64_t>(pick(40)));
    // A save may come between any two steps, as the gathered write does.
    auto maybe_save = [&] {
      if (pick(2)) XPMSIM_SaveState();
    };
    for (int step = 0; step < 6 && !device->PowerFailed(); ++step) {
      std::vector<int> stored;
      for (int id = 1; id < XPM_TIMER_COUNT; ++id) {
        DBSIM_ScheduledRow row{};
        if (DBSIM_GetScheduledRow(id, &row) == 0) stored.push_back(id);
      }
      rows_seen = std::max(rows_seen, static_cast<int>(stored.size()));
      XPM_TimerRecord record = TimerAt(pick(5), pick(50), 30 + pick(60), pick(2), 2 + pick(10));
      int choice = stored.empty() ? 0 : pick(3);
      if (choice == 0) {
        int id = 0;
        if (DB_Get_TimerId(&id) != 0) continue;
        ASSERT_EQ(XPM_SetTimer(id, record), 0);
        maybe_save();
        ASSERT_EQ(DB_Insert_Scheduled_Data(id, record, 0, 0, "WCBS-HD", "Show", "A show."), 0);
      } else if (choice == 1) {
        int id = stored[static_cast<size_t>(pick(static_cast<int>(stored.size())))];
        ASSERT_EQ(XPM_SetTimer(id, record), 0);
        maybe_save();
        std::tm start = {0, RecordWordAt(record, 12), 20, RecordWordAt(record, 20), 0, 112, 0, 0, -1, 0, nullptr};
        ASSERT_EQ(DB_Update_Scheduled_Show_Starttime(id, static_cast<int64_t>(timegm(&start))), 0);
        maybe_save();
        ASSERT_EQ(DB_Update_Scheduled_Show_Duration(id, RecordWordAt(record, 52)), 0);
        ASSERT_EQ(DB_Update_Scheduled_Show_TunerId(id, RecordWordAt(record, 60)), 0);
        ASSERT_EQ(DB_Update_Scheduled_Show_Channel(id, RecordWordAt(record, 64), 1), 0);
      } else {
        int id = stored[static_cast<size_t>(pick(static_cast<int>(stored.size())))];
        int32_t key = 0;
        ASSERT_EQ(DB_Get_ScheduledID(id, &key), 0);
        ASSERT_EQ(XPM_Delete_Scheduled_Show(key), 0);
        maybe_save();
        ASSERT_EQ(XPM_SetTimer(id, XPM_TimerRecord{}), 0);
      }
      maybe_save();
    }
    XPMSIM_CheckTimers(1);
    device->CutAtCall(0);
    if (!device->PowerFailed()) XPMSIM_SaveState();
    device->PowerCut();
  }
  EXPECT_GT(rows_seen, 2) << "timers were kept across the cuts";
  SafeFile::UseMedium(nullptr);
}

}  // namespace
