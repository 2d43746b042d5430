// The platform reset brings every family back: the line-up and its report
// thread, the settings and timers, the recorder, the guide service and the
// database, with their call logs off.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_recording.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_timer.h"
#include "platform/xpm_volume.h"
#include "platform_fixture.h"

namespace {

// Adds nothing to the shared fixture; the derived name gives these tests a suite of their own.
class ResetTest : public SimulatedSet {};

TEST_F(ResetTest, EveryFamilyComesBackToItsStartingState) {
  std::filesystem::create_directories(root_ + "/mnt/removable/usba");
  XPM_VirtualChannel start{};
  // The starting channel, volume and bass are read from the set and not written here as numbers,
  // so the test holds whatever the defaults are.
  ASSERT_EQ(0, XPM_GetCurrentChannel(0, &start));
  int volume = 0, bass = 0;
  ASSERT_EQ(0, XPM_GetVolume(&volume));
  ASSERT_EQ(0, XPM_GetBass(&bass));

  XPMSIM_SetCallRecording(1);
  DBSIM_SetCallRecording(1);
  ASSERT_EQ(0, XPMSIM_StartThread());
  // The new levels are offsets from the values just read, so they differ from the start. Each
  // change is asserted, because a change that never took would let the checks after the reset pass
  // without proving anything.
  ASSERT_EQ(0, XPM_SetVolume(volume + 7));
  ASSERT_EQ(0, XPM_SetBass(bass + 9));
  ASSERT_EQ(0, XPM_SetChannel(0, 7, 2));
  ASSERT_EQ(0, XPMSIM_SetChannelSignal(7, 2, 0));
  XPM_TimerRecord timer{};
  timer.bytes[4] = 1;
  ASSERT_EQ(0, XPM_SetTimer(9, timer));
  ASSERT_EQ(0, DB_CheckOut_Timer(9));
  ASSERT_EQ(0, XPM_RECORDING_START_WITH_TRY(0, 7, 2, 0, 5));
  // Both failures are still pending when the reset runs. If they outlived it, the volume and
  // programme reads below would not return 0.
  DBSIM_FailCall("DB_Get_Program_Info", -1, 7);
  XPMSIM_FailCall("XPM_GetVolume", 5);

  TVCTL_ResetPlatform();

  // Taken straight after the reset and compared at the very end, with all the other calls in
  // between.
  int passes = XPMSIM_ThreadPasses();
  XPM_VirtualChannel now{};
  ASSERT_EQ(0, XPM_GetCurrentChannel(0, &now));
  EXPECT_EQ(now.major, start.major);
  EXPECT_EQ(now.minor, start.minor);
  int value = -1;
  EXPECT_EQ(0, XPM_GetVolume(&value)) << "injected failures are lifted";
  EXPECT_EQ(value, volume);
  ASSERT_EQ(0, XPM_GetBass(&value));
  EXPECT_EQ(value, bass);
  XPM_ChannelInfo info{};
  // The signal of 7-2 was set to 0 above, so a value over 0 shows that the override is gone.
  ASSERT_EQ(0, XPM_GetChannelInfo(7, 2, &info));
  EXPECT_GT(info.signal, 0) << "the line-up as its file gives it";
  EXPECT_NE(0, XPM_GetTimer(9, &timer)) << "only the factory on-timer is left";
  EXPECT_EQ(0, XPM_GetTimer(0, &timer));
  EXPECT_EQ(DBSIM_IsTimerCheckedOut(9), 0);
  EXPECT_EQ(XPMSIM_GetRecorder().recording[0], 0);
  DB_ProgramInfo program{};
  EXPECT_EQ(0, DB_Get_Program_Info(2, 1, 0, 0, 0, &program));
  EXPECT_EQ(XPMSIM_CallCount(), 0) << "the call logs are off and empty";
  EXPECT_EQ(DBSIM_CallLogLength(), 0);
  EXPECT_EQ(XPMSIM_ThreadPasses(), passes) << "the report thread is stopped";
}

}  // namespace
