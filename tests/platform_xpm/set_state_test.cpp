// What the simulated set keeps across starts: the viewer's settings come
// back, changes are written gathered and by atomic replacement, and a file
// that is damaged, planted or unreadable leaves the factory state without a
// crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/control.h"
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
  std::string Read() const {
    std::ifstream in(HostFile(), std::ios::binary);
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

TEST_F(SetStateTest, APlantedLinkFifoOrFolderIsRefusedAndReplaced) {
  const std::string outside = root_.path() + "/outside.txt";
  std::ofstream(outside) << "not the set's";
  struct Case {
    const char* what;
    void (*plant)(const std::string& file, const std::string& outside);
  } const cases[] = {
      {"link", [](const std::string& file, const std::string& target) { ASSERT_EQ(0, symlink(target.c_str(), file.c_str())); }},
      {"FIFO", [](const std::string& file, const std::string&) { ASSERT_EQ(0, mkfifo(file.c_str(), 0600)); }},
      {"folder", [](const std::string& file, const std::string&) { std::filesystem::create_directories(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVCTL_ResetPlatform();
    std::filesystem::remove_all(HostFile());
    std::filesystem::create_directories(std::filesystem::path(HostFile()).parent_path());
    c.plant(HostFile(), outside);
    const int factory_volume = Volume();
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is not a regular file, refused"), std::string::npos) << said;
    EXPECT_EQ(Volume(), factory_volume);
    ASSERT_EQ(0, XPM_SetVolume(factory_volume + 1));
    int written = XPMSIM_SaveState();
    if (std::string(c.what) == "folder") {
      EXPECT_NE(written, 0) << "a folder is not written over";
    } else {
      EXPECT_EQ(written, 0);
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(HostFile())));
    }
  }
  std::ifstream in(outside);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not the set's") << "the link's target is untouched";
}

TEST_F(SetStateTest, ADamagedFileLeavesTheFactoryState) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  ASSERT_EQ(0, XPM_SetVolume(71));
  ASSERT_EQ(0, XPMSIM_SaveState());
  const std::string good = Read();
  TVCTL_ResetPlatform();
  const int factory_volume = Volume();
  ASSERT_NE(factory_volume, 71);

  state_text::Writer out_of_range;
  out_of_range.Int("tuner.medium", 7);
  state_text::Writer preset;
  preset.Int("picture.0.preset", 42);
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
      {"a medium the set does not have", out_of_range.Finish()},
      {"a picture mode the set does not have", preset.Finish()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVCTL_ResetPlatform();
    Write(c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(XPMSIM_KeepState(1), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    EXPECT_EQ(Volume(), factory_volume);
    int preset_now = -1;
    ASSERT_EQ(0, XPM_GetVideoPreset(XPM_WINDOW(0), &preset_now));
    EXPECT_EQ(preset_now, 0);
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

}  // namespace
