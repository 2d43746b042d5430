/*
 * Exercises file sizes, deletion, recording, playback, timeshift and the USB disk through the
 * wrapper, against a simulated set. Paths of the set are mapped to host files, so a test mounts
 * the disk by creating its folder and can check real files afterwards. Time is simulated:
 * XPMSIM_Pump moves the clock, and positions, buffers and running jobs are read after it. Most
 * operations need the disk first, and the tests often try them without it before calling
 * MountDisk. Recorded calls show what reached the middleware, and XPMSIM_FailCall supplies its
 * errors.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/db_records.h"
#include "platform/media_disks.h"
#include "platform/media_servers.h"
#include "platform/xpm_disk_tools.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_status.h"
#include "platform/xpm_tvstate.h"

namespace {

using namespace SkinBinTests;

class RecordingUsbTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetStatus();
    XPMSIM_ResetRecording();
    XPMSIM_ResetTVState();
    XPMSIM_SetCallRecording(1);
    wrapper = NewWrapper(false);
    // Drops whatever building the wrapper has logged, so a test starts with an empty log.
    XPMSIM_ClearCalls();
  }
  void TearDown() override {
    // Turned off first, so that the cleanup below is not recorded.
    XPMSIM_SetCallRecording(0);
    XPMSIM_ResetRecording();
    XPMSIM_ResetTVState();
    SkinBinTest::TearDown();
  }
  // The host file of a set path, with its folders made.
  static std::string Host(const std::string& setPath) {
    char host[4096];
    EXPECT_EQ(0, TV_PrepareSetPath(setPath.c_str(), host, sizeof host));
    return host;
  }
  static std::string MakeFile(const std::string& setPath, uint64_t size) {
    std::string host = Host(setPath);
    std::ofstream(host).put('x');
    // Stretches the one-byte file to its size without writing the data, so a file of 5 GiB takes
    // hardly any space where the file system supports sparse files. A size of 0 cuts the byte off
    // again.
    EXPECT_EQ(0, truncate(host.c_str(), static_cast<off_t>(size)));
    return host;
  }
  // The disk counts as mounted as soon as its folder exists. This makes /mnt/removable/usba with a
  // folder .keep inside it.
  static void MountDisk() { std::filesystem::create_directories(Host("/mnt/removable/usba/.keep")); }
  SkinBin::Wrapper* wrapper = nullptr;
};

TEST_F(RecordingUsbTest, FileSizeUnitsOfSparseFiles) {
  constexpr uint64_t MiB = 1u << 20, GiB = uint64_t{1} << 30;
  struct Case {
    uint64_t size;
    uint32_t unit, amount;
  };
  // The top two bits hold the unit (0 bytes, 1 KiB, 2 MiB) and the low 30 bits the amount. 5 GiB
  // is unit 2 with 5 * 1024 = 5120. One byte less than 1 GiB is still unit 1 and rounds down to
  // 1048575. The cases sit on both sides of each change of unit, since an amount of 2^30 would no
  // longer fit into 30 bits.
  const Case cases[] = {{0, 0, 0},          {1048575, 0, 1048575},     {MiB, 1, 1024},
                        {GiB - 1, 1, 1048575}, {GiB, 2, 1024},         {5 * GiB, 2, 5120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    MakeFile("/mnt/removable/usba/file.bin", c.size);
    // Unit 2 sets the sign bit of the int32_t result, so it is made unsigned before the shift;
    // otherwise the unit would come out negative.
    auto packed = static_cast<uint32_t>(wrapper->GetFileSize(S("file:///mnt/removable/usba/file.bin")));
    EXPECT_EQ(c.unit, packed >> 30);
    EXPECT_EQ(c.amount, packed & 0x3FFFFFFFu);
  }
  EXPECT_EQ(0, wrapper->GetFileSize(S("")));
  EXPECT_EQ(0, wrapper->GetFileSize(nullptr));
  // A failure must not read as a size: -1 has unit 3, which no size has.
  EXPECT_EQ(-1, wrapper->GetFileSize(S("/mnt/removable/usba/missing.bin")));
  // This file exists, so the -1 comes from the failed query and not from a missing file.
  XPMSIM_FailCall("XPM_Get_File_Size", 1);
  EXPECT_EQ(-1, wrapper->GetFileSize(S("/mnt/removable/usba/file.bin")));
}

// A medium's file is sized where the medium's media are: a host folder put
// in for the disk, a server's shared folder; a path of any length.
TEST_F(RecordingUsbTest, FileSizesComeFromTheMediumsOwnFilesWhateverThePathsLength) {
  const std::string plugged = Host("/host/my-media/x");
  std::filesystem::remove(plugged);
  // Cuts off the two characters "/x". Host() was given a name inside the folder so that it would
  // create the folder itself.
  const std::string folder = plugged.substr(0, plugged.size() - 2);
  // Each name has 120 letters and so fits a single file name, but together with the mount point
  // and "/far.flac" the path has 20 + 241 + 9 = 270 characters.
  const std::string deep = std::string(120, 'd') + "/" + std::string(120, 'e');
  std::filesystem::create_directories(folder + "/" + deep);
  std::ofstream(folder + "/song.mp3") << std::string(1234, 'a');
  std::ofstream(folder + "/" + deep + "/far.flac") << std::string(4321, 'b');
  MountDisk();
  // Plugged folders and network devices outlive the test, so a destructor removes them. It also
  // runs when an ASSERT leaves the test early, which is why it is declared before the first of
  // them is added.
  struct Unplug {
    ~Unplug() {
      platform::media::PlugHostFolder("usba", "");
      platform::media::RemoveNetworkDevice("Den NAS");
    }
  } unplug;
  ASSERT_TRUE(platform::media::PlugHostFolder("usba", folder));
  std::filesystem::create_directories(Host("/srv/nas/Films"));
  std::ofstream(Host("/srv/nas/Films/clip.avi")) << std::string(999, 'c');
  ASSERT_EQ(platform::media::AddNetworkDevice({false, "Den NAS", "192.168.1.20", "00:11:22:33:44:55", "/srv/nas"}), "");
  // The sizes are below 1 MiB, so the packed value is the plain byte count. They differ from each
  // other, so a match also shows that the right file was measured. In a dlna path the device's
  // name stands for its shared folder.
  struct Case {
    std::string path;
    int32_t packed;
  } cases[] = {
      {"/mnt/removable/usba/song.mp3", 1234},
      {"/mnt/removable/usba/" + deep + "/far.flac", 4321},
      {"dlna://Den NAS/Films/clip.avi", 999},
      {"dlna://Den NAS/Films/none.avi", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(wrapper->GetFileSize(EwNewStringAnsi(c.path.c_str())), c.packed);
  }
  // Guards the test's own premise: with shorter folder names the long path would no longer prove
  // anything.
  EXPECT_GT(cases[1].path.size(), 255u);
}

TEST_F(RecordingUsbTest, DeleteRemovesOnlyFilesOfTheMountedDisk) {
  EXPECT_EQ(-1, wrapper->DeleteFile(S("/mnt/removable/usba/a.ts"))) << "no disk";
  std::string inside = MakeFile("/mnt/removable/usba/movies/a.ts", 10);
  std::string nvram = MakeFile("/mnt/nvram/APP_NVRAM.dat", 10);
  std::string other = MakeFile("/mnt/removable/usba/b.ts", 10);
  // Puts a link into the disk's folder that leads to the NVRAM folder, so a path can begin on the
  // disk and still end outside it.
  std::filesystem::create_directory_symlink(std::filesystem::path(nvram).parent_path(),
                                            std::filesystem::path(other).parent_path() / "escape");
  XPMSIM_ClearCalls();
  // A comparison of the path's beginning is not enough here: usba/../../nvram climbs back to
  // /mnt/nvram, "escape" leaves through a link, and usbaX shares the letters of the mount point
  // without being it. The mount point itself is no file to delete either.
  const char* refused[] = {
      "",
      "/mnt/nvram/APP_NVRAM.dat",
      "/mnt/removable/usba/../../nvram/APP_NVRAM.dat",
      "/mnt/removable/usba/movies/../../../nvram/APP_NVRAM.dat",
      "/mnt/nvram/file:///mnt/removable/usba/b.ts",  // "file://" only leads a path
      "/mnt/removable/usba/escape/APP_NVRAM.dat",    // a link out of the disk
      "/mnt/removable/usba",
      "/mnt/removable/usbaX/b.ts",
  };
  for (const char* path : refused) {
    SCOPED_TRACE(path);
    EXPECT_EQ(-1, wrapper->DeleteFile(S(path)));
  }
  EXPECT_TRUE(CallsOf("XPM_Delete_File").empty()) << "refused before the middleware";
  EXPECT_TRUE(std::filesystem::exists(nvram));
  EXPECT_TRUE(std::filesystem::exists(other));

  EXPECT_EQ(0, wrapper->DeleteFile(S("file:///mnt/removable/usba/movies/a.ts")));
  EXPECT_FALSE(std::filesystem::exists(inside));
  EXPECT_EQ((std::vector<std::string>{"XPM_Delete_File(\"/mnt/removable/usba/movies/a.ts\")"}),
            CallsOf("XPM_Delete_File"));
  EXPECT_NE(0, wrapper->DeleteFile(S("/mnt/removable/usba/movies/a.ts"))) << "already gone";
}

TEST_F(RecordingUsbTest, SkipKindsAndChoicesMapToSeconds) {
  struct Case {
    int32_t kind, seconds;
  };
  // Kinds 0 to 3 mean 20, 30, 60 and 120 seconds; the values on either side, -1 and 4, fall back
  // to 20.
  for (Case c : {Case{0, 20}, Case{1, 30}, Case{2, 60}, Case{3, 120}, Case{4, 20}, Case{-1, 20}}) {
    SCOPED_TRACE(c.kind);
    XPMSIM_ClearCalls();
    wrapper->RecordPlaybackSkipForward(c.kind);
    wrapper->RecordPlaybackSkipBackward(c.kind);
    wrapper->OnSetForwardSkipTime(c.kind);
    std::string arg = "(" + std::to_string(c.seconds) + ")";
    EXPECT_EQ(std::vector<std::string>{"XPM_Record_Playback_Skip_Forward" + arg},
              CallsOf("XPM_Record_Playback_Skip_Forward"));
    EXPECT_EQ(std::vector<std::string>{"XPM_Record_Playback_Skip_Backward" + arg},
              CallsOf("XPM_Record_Playback_Skip_Backward"));
    EXPECT_EQ(std::vector<std::string>{"XPM_Set_Forward_Skip_Time" + arg}, CallsOf("XPM_Set_Forward_Skip_Time"));
  }
  struct Read {
    int32_t seconds, choice;
  };
  // The way back from seconds to a choice: 45 matches no choice and reads as 0, the same as 20.
  for (Read r : {Read{60, 2}, Read{120, 3}, Read{30, 1}, Read{45, 0}, Read{20, 0}}) {
    SCOPED_TRACE(r.seconds);
    ASSERT_EQ(0, XPM_Set_Forward_Skip_Time(r.seconds));
    ASSERT_EQ(0, XPM_Set_Backward_Skip_Time(r.seconds));
    EXPECT_EQ(r.choice, wrapper->OnGetForwardSkipTime());
    EXPECT_EQ(r.choice, wrapper->OnGetBackwardSkipTime());
  }
  XPMSIM_FailCall("XPM_Get_Forward_Skip_Time", 2);
  EXPECT_EQ(0, wrapper->OnGetForwardSkipTime());
}

TEST_F(RecordingUsbTest, TimeshiftActionsPassTheirKeyCodes) {
  // The index is the action, so action 2 sends 0x6E. The loop runs from -1 to 9 to cover both
  // sides of the table, where the key code is 0.
  const int32_t codes[] = {0x66, 0x68, 0x6E, 0x6D, 0x6C, 0x6B, 0x72, 0x73};
  for (int32_t action = -1; action <= 9; ++action) {
    SCOPED_TRACE(action);
    XPMSIM_ClearCalls();
    wrapper->TimeshiftKeyProc(action);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Timeshift_KeyProc(0x%x)",
                  action >= 0 && action < 8 ? static_cast<unsigned>(codes[action]) : 0u);
    EXPECT_EQ(std::vector<std::string>{expected}, CallsOf("Timeshift_KeyProc"));
  }
}

TEST_F(RecordingUsbTest, PlaybackPositionFollowsTheSetsClock) {
  MountDisk();
  DBSIM_GenerateRecordings(2, "/mnt/removable/usba");
  // The length is derived from the file's size, so 120 seconds' worth of bytes gives the Length of
  // 120 checked below.
  MakeFile("/mnt/removable/usba/rec1.ts", 120 * XPM_RECORDING_BYTES_PER_SECOND);
  // Row 2 exists in the database but has no file, while row 7 does not exist at all; both give the
  // same error.
  EXPECT_EQ(XPM_ERR_NO_SUCH_FILE, wrapper->RecordPlaybackPlay(S("/mnt/removable/usba"), 2, 0, 0)) << "no file";
  EXPECT_EQ(XPM_ERR_NO_SUCH_FILE, wrapper->RecordPlaybackPlay(S("/mnt/removable/usba"), 7, 0, 0)) << "no row";
  EXPECT_EQ(XPM_ERR_NOT_RUNNING, wrapper->RecordPlaybackPause());
  // Starts 5000 ms into the recording, which is why the first step finds the position at 15 after
  // 10 seconds.
  ASSERT_EQ(0, wrapper->RecordPlaybackPlay(S("/mnt/removable/usba"), 1, 0, 5000));
  struct Step {
    std::function<int32_t()> action;
    uint32_t advance_ms;
    int32_t position, state, rate;
  };
  // Each step acts, lets time pass and then checks. Rate 2 covers two seconds per second: 15 + 10
  // * 2 = 35. Rate 3 covers four: 35 + 5 * 4 = 55. Fast backward begins again at rate 2: 55 - 20 =
  // 35. A skip of kind 2 adds 60 without changing state or rate. Skipping back 120 from 95 stops
  // at 0, and the last wind would pass 120 but stops there; both return to state 2 at rate 1.
  const std::vector<Step> steps = {
      {nullptr, 10000, 15, 2, 1},
      {[&] { return wrapper->RecordPlaybackPause(); }, 5000, 15, 1, 1},
      {[&] { return wrapper->RecordPlaybackPause(); }, 0, 15, 2, 1},
      {[&] { return wrapper->RecordPlaybackFastForward(); }, 10000, 35, 3, 2},
      {[&] { return wrapper->RecordPlaybackFastForward(); }, 5000, 55, 3, 3},
      {[&] { return wrapper->RecordPlaybackFastBackward(); }, 10000, 35, 5, 2},
      {[&] { return wrapper->RecordPlaybackSkipForward(2); }, 0, 95, 5, 2},
      // Winding back onto the start plays on at normal speed.
      {[&] { return wrapper->RecordPlaybackSkipBackward(3); }, 0, 0, 2, 1},
      // The play head rests at the end.
      {[&] { return wrapper->RecordPlaybackFastForward(); }, 100000, 120, 2, 1},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    // The first step has no action and just lets playback run; calling an empty std::function
    // would throw.
    if (steps[i].action) {
      EXPECT_EQ(0, steps[i].action());
    }
    XPMSIM_Pump(steps[i].advance_ms);
    auto* status = wrapper->GetRecordPlaybackStatus();
    EXPECT_EQ(1, status->Flag);
    EXPECT_EQ(120, status->Length);
    EXPECT_EQ(steps[i].position, status->Position);
    EXPECT_EQ(steps[i].state, status->PlayState);
    EXPECT_EQ(steps[i].rate, status->PlayRate);
  }
  EXPECT_EQ(0, wrapper->RecordPlaybackStop(false));
  EXPECT_EQ(0, wrapper->GetRecordPlaybackStatus()->Flag);
  EXPECT_EQ(XPM_ERR_NOT_RUNNING, wrapper->RecordPlaybackStop(false));
}

TEST_F(RecordingUsbTest, RecordingWritesItsFileOntoTheDisk) {
  auto* channel = Ew::New<Structures::VirtualChannel>();
  channel->Major = 4;
  channel->Minor = 1;
  // The channel is valid here, so the error can come from the absent disk alone.
  EXPECT_EQ(XPM_ERR_NO_MEDIA, wrapper->StartRecord(0, channel));
  MountDisk();
  EXPECT_EQ(1, wrapper->StartRecord(0, nullptr));
  channel->Major = 99;
  EXPECT_EQ(XPM_ERR_NO_SUCH_CHANNEL, wrapper->StartRecord(0, channel));
  channel->Major = 4;
  ASSERT_EQ(0, wrapper->StartRecord(0, channel));
  // The first recording is still running on this tuner, so a second start is turned away.
  EXPECT_EQ(XPM_ERR_BUSY, wrapper->StartRecord(0, channel));
  EXPECT_EQ(3, wrapper->GetLiveTVState(0));
  XPMSIM_Pump(60000);
  XPMSIM_ClearCalls();
  wrapper->StopRecord(0);
  std::vector<std::string> order;
  char line[256];
  // Keeps the part before the bracket, as the order of the calls matters here and not their
  // arguments.
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) order.push_back(std::string(line).substr(0, std::string(line).find('(')));
  EXPECT_EQ((std::vector<std::string>{"XPM_Update_Scheduled_Show_Status", "XPM_CheckIn_TimerId", "XPM_RECORDING_STOP"}),
            order);
  EXPECT_EQ(3, XPMSIM_GetRecorder().record_status[0]);
  EXPECT_EQ(1, wrapper->GetLiveTVState(0));
  // The simulated recorder writes 1000 bytes per second, so 60 seconds give 60000. That is below 1
  // MiB, so the packed size is the byte count itself.
  EXPECT_EQ(60000, wrapper->GetFileSize(S("/mnt/removable/usba/rec0_1.ts"))) << "a minute of the show";

  auto* list = Ew::New<SkinBin::DB_RecordPlaybackInfo>();
  list->Path = S("/mnt/removable/usba");
  list->SortType = 1;  // oldest first
  list->GetEventInfoByCount();
  // Has to stop the test when the list is empty, because the next line indexes the last entry.
  // With the oldest first, that entry is the recording just made.
  ASSERT_GE(list->GetNumEvents(), 1);
  EXPECT_EQ("WNBC-HD", A(list->Events[list->GetNumEvents() - 1]->ChannelName));
}

TEST_F(RecordingUsbTest, TimeshiftBuffersBehindLiveOnTheClock) {
  EXPECT_EQ(XPM_ERR_NO_MEDIA, wrapper->StartTimeshift());
  MountDisk();
  ASSERT_EQ(0, wrapper->StartTimeshift());
  XPMSIM_Pump(60000);
  auto* status = wrapper->GetTimeshiftStatus();
  EXPECT_EQ(1, status->Flag2);
  EXPECT_EQ(60, status->Buffered);
  EXPECT_EQ(60, status->Position) << "live";
  ASSERT_EQ(0, wrapper->TimeshiftKeyProc(1));  // pause
  // While paused, the buffer goes on growing with the broadcast, from 60 to 90, and the position
  // stays at 60.
  XPMSIM_Pump(30000);
  status = wrapper->GetTimeshiftStatus();
  EXPECT_EQ(1, status->Flag1);
  EXPECT_EQ(90, status->Buffered);
  EXPECT_EQ(60, status->Position);
  EXPECT_EQ(2, wrapper->GetLiveTVState(0));
  ASSERT_EQ(0, wrapper->TimeshiftKeyProc(2));  // fast forward catches up with live
  // The buffer grows to 90 + 40 = 130. The 30 seconds of delay are made up within that time, after
  // which the position stays with live and the rate drops back to 1.
  XPMSIM_Pump(40000);
  status = wrapper->GetTimeshiftStatus();
  EXPECT_EQ(130, status->Position);
  EXPECT_EQ(1, status->PlayRate);
  ASSERT_EQ(0, wrapper->TimeshiftKeyProc(5));  // 30 s back
  // No time passes between the key and the query, so the result is exactly 130 - 30.
  EXPECT_EQ(100, wrapper->GetTimeshiftStatus()->Position);
  ASSERT_EQ(0, wrapper->TimeshiftKeyProc(6));  // live
  EXPECT_EQ(130, wrapper->GetTimeshiftStatus()->Position);
  EXPECT_EQ(0, wrapper->StopTimeshift());
  EXPECT_EQ(0, wrapper->GetTimeshiftStatus()->Flag2);
  EXPECT_NE(0, wrapper->StopTimeshift());

  // 0x1FF is 511; its low 8 bits are 0xFF, or 255.
  wrapper->OnSetTimeshiftDuration(0x1FF);
  EXPECT_EQ(255, wrapper->OnGetTimeshiftDuration()) << "the low 8 bits";
}

TEST_F(RecordingUsbTest, UsbDiskIsTheSetsFolder) {
  EXPECT_FALSE(wrapper->IsUSBDiskMounted());
  EXPECT_EQ(0, wrapper->GetUSBDiskStatus()->Mounted);
  EXPECT_EQ("---", A(wrapper->GetUSBDiskStatus()->MountPoint));
  EXPECT_EQ(XPM_ERR_NO_MEDIA, wrapper->USBDiskFormat());
  MountDisk();
  // Gives the format something to remove; the listing below must no longer show the RECORD folder.
  MakeFile("/mnt/removable/usba/RECORD/x.ts", 100);
  EXPECT_TRUE(wrapper->IsUSBDiskMounted());
  auto* status = wrapper->GetUSBDiskStatus();
  EXPECT_EQ(1, status->Mounted);
  EXPECT_EQ("/mnt/removable/usba", A(status->MountPoint));
  EXPECT_GT(status->Total, 0);
  ASSERT_EQ(0, wrapper->USBDiskFormat());
  // Formatting runs on the simulated clock, so its outcome can be checked only after this much
  // time has passed.
  XPMSIM_Pump(XPMSIM_DISK_FORMAT_MS);
  // The disk keeps only its recordings' database, emptied.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Host("/mnt/removable/usba/")))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{".recordings.txt"}, left);
  EXPECT_EQ(1, XPMSIM_GetRecorder().formats);

  EXPECT_EQ(XPM_ERR_NOT_RUNNING, wrapper->AbortUSBSpeedCheck());
  ASSERT_EQ(0, wrapper->USBSpeedCheck());
  EXPECT_EQ(XPM_ERR_BUSY, wrapper->USBSpeedCheck());
  // The speed test takes 5000 ms: one millisecond before that it still reports 1, and the next one
  // turns it to 2.
  XPMSIM_Pump(4999);
  EXPECT_EQ(1, XPMSIM_GetRecorder().usb_test);
  XPMSIM_Pump(1);
  EXPECT_EQ(2, XPMSIM_GetRecorder().usb_test);
  ASSERT_EQ(0, wrapper->USBSpeedCheck());
  EXPECT_EQ(0, wrapper->AbortUSBSpeedCheck());
  // Waits out the full length of a test, so that an abort that merely delayed the result would be
  // noticed.
  XPMSIM_Pump(5000);
  EXPECT_EQ(0, XPMSIM_GetRecorder().usb_test) << "an aborted test does not finish";
}

TEST_F(RecordingUsbTest, PassThroughCallsReturnTheMiddlewaresStatus) {
  struct Case {
    const char* function;
    std::function<int32_t()> call;
  };
  // Pairs a middleware function with the wrapper call that ends in it. An entry with the wrong
  // name would not receive the injected error and would fail the check.
  const std::vector<Case> cases = {
      {"XPM_CancelTimerRecord", [&] { return wrapper->CancelTimerRecord(3); }},
      {"XPM_Set_Timer_Record_Valid", [&] { return wrapper->SetTimerRecordValid(1, true, 3, 60); }},
      {"XPM_SetActiveTimer", [&] { return wrapper->SetActiveTimer(1, 7); }},
      {"XPM_SetWakeState", [&] { return wrapper->SetWakeState(7, true); }},
      {"XPM_EnablePowerOff", [&] { return wrapper->EnablePowerOffInRecording(); }},
      {"xpm_setsource_record", [&] { return wrapper->SetSourceRecord(2); }},
      {"XPM_PowerKeyCtrl", [&] { return wrapper->PowerKeyControl(false); }},
      {"XPM_Delete_Scheduled_Show", [&] { return wrapper->DB_DeleteScheduledRecord(101); }},
      {"XPM_Delete_Recorded_Show", [&] { return wrapper->DB_DeleteRecordedShow(2); }},
      {"XPM_Delete_Recorded_Show_with_Path", [&] { return wrapper->DB_DeleteRecordPlayback(S("/mnt/removable/usba"), 1); }},
      {"XPM_Record_Playback_Update_TitleName",
       [&] { return wrapper->ChangeProgramTitle(S("/mnt/removable/usba"), 3, S("Renamed")); }},
      {"XPM_TIMESHIFT_START_USER", [&] { return wrapper->StartTimeshift(); }},
      {"XPM_USB_Test", [&] { return wrapper->USBSpeedCheck(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    // 9 is an arbitrary status that must come back unchanged. It is lifted again after the call,
    // so that one case does not disturb the next.
    XPMSIM_FailCall(c.function, 9);
    EXPECT_EQ(9, c.call());
    XPMSIM_FailCall(c.function, 0);
  }
  EXPECT_EQ(0, wrapper->SetActiveTimer(1, 7));
  EXPECT_EQ(7, wrapper->GetActiveTimer(1));
  // The getter has no way to report an error, so a failed query gives 0 instead of the 7 stored
  // above.
  XPMSIM_FailCall("XPM_GetActiveTimer", 2);
  EXPECT_EQ(0, wrapper->GetActiveTimer(1));
  XPMSIM_FailCall("XPM_GetActiveTimer", 0);
  EXPECT_EQ(0, wrapper->PowerKeyControl(false));
  EXPECT_EQ(0, XPMSIM_GetRecorder().power_key_enabled);
  EXPECT_EQ(0, wrapper->DB_DeleteScheduledRecord(101));
  EXPECT_NE(0, wrapper->DB_DeleteScheduledRecord(101)) << "already gone";
  wrapper->OnSetTuner2RecordAll(true);
  EXPECT_TRUE(wrapper->OnGetTuner2RecordAll());
  // The two tuners keep separate settings, so switching on tuner 2 must leave tuner 1 off.
  EXPECT_FALSE(wrapper->OnGetTuner1RecordAll());
  XPMSIM_FailCall("XPM_Get_Record_All", 2);
  EXPECT_FALSE(wrapper->OnGetTuner2RecordAll());
  XPMSIM_FailCall("XPM_Get_Record_All", 0);
  EXPECT_EQ(1, wrapper->GetLiveTVState(1));
  XPMSIM_FailCall("XPM_Get_TV_State", 2);
  EXPECT_EQ(1, wrapper->GetLiveTVState(1)) << "live viewing when the middleware cannot say";
  XPMSIM_FailCall("XPM_Get_TV_State", 0);
}

}  // namespace
