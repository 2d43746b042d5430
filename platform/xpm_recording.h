// Television middleware: playback of recorded shows, recording on the two
// tuners, the time-shift buffer, the USB disk's files, the skip times and
// the recording switches. Positions advance on the middleware's clock. A
// recording file holds XPM_RECORDING_BYTES_PER_SECOND bytes per second of
// the show. Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define XPM_RECORDING_BYTES_PER_SECOND 1000
#define XPM_ERR_NO_MEDIA 21      // no USB disk mounted
#define XPM_ERR_NO_SUCH_FILE 22  // or a path outside the disk
#define XPM_ERR_NOT_RUNNING 23
#define XPM_ERR_NO_SPACE 24  // the disk cannot hold the recording
#define XPM_ERR_DISK 25      // the disk refused the recording's file (read-only, faulty)

// Playback of recording `record_id` of the disk folder `path` from
// `resume_ms` (xpm_playback.cpp); `value2` is kept. Pause toggles; each fast
// forward or backward in the same direction takes the next rate step (2 to
// 9, twice as fast each), step 9 is followed by normal play; skips move the
// position. The status gives state 0 stopped, 1 paused, 2 playing, 3 fast
// forward, 5 fast backward, and the rate step (1 normal). Reaching the end
// reports XPM_KIND_RECORD_PLAYBACK_STATUS with status 5, winding back to the
// start status 6 (play resumes at normal speed). Stop with `keep_position`
// remembers where the recording stopped (its database value).
int XPM_Record_Playback_Play(const char* path, int32_t record_id, int32_t value2, int32_t resume_ms);
int XPM_Record_Playback_Pause(void);
int XPM_Record_Playback_Fast_Forward(void);
int XPM_Record_Playback_Fast_Backward(void);
int XPM_Record_Playback_Stop(int8_t keep_position);
int XPM_Record_Playback_Skip_Forward(int32_t seconds);
int XPM_Record_Playback_Skip_Backward(int32_t seconds);
// Renames recording `record_id` of the folder `path` (title at most 63 characters).
int XPM_Record_Playback_Update_TitleName(const char* path, int32_t record_id, const char* title);
int XPM_Delete_Recorded_Show_with_Path(const char* path, int32_t record_id);
int XPM_Delete_Recorded_Show(int32_t record_id);
int XPM_Delete_Scheduled_Show(int32_t schedule_key);
int XPM_Set_Forward_Skip_Time(int32_t seconds);
int XPM_Get_Forward_Skip_Time(int32_t* seconds);
int XPM_Set_Backward_Skip_Time(int32_t seconds);
int XPM_Get_Backward_Skip_Time(int32_t* seconds);

// Recording: a tuner (0 or 1) records a stored channel onto the mounted disk
// ("<disk>/rec<tuner>_<n>.ts"); stopping adds the show to the recorded list.
// A file the disk refuses to make or to write answers XPM_ERR_NO_SPACE when
// the disk is full, else XPM_ERR_DISK, and nothing is listed. A recording
// under way that the disk stops keeps what its file holds and reports the
// recording status 5 (disk full) or 12 (failed); one that holds nothing is
// not kept.
int XPM_RECORDING_START_WITH_TRY(int32_t tuner, int32_t major, int32_t minor, int32_t reserved, int32_t tries);
int XPM_RECORDING_STOP(int32_t tuner);
int XPM_Update_Scheduled_Show_Status(int32_t tuner, int32_t status);
// Checks the timer id of the tuner's timer recording back into the database.
int XPM_CheckIn_TimerId(int32_t tuner);
int xpm_setsource_record(int32_t reserved, int32_t value);
int XPM_CancelTimerRecord(int32_t timer_id);
// Arms a recording timer for the next recording on the tuner; `once` tells
// whether the timer records once.
int XPM_Set_Timer_Record_Valid(int32_t once, int32_t tuner, int32_t timer_id, int32_t start_early);
int XPM_GetActiveTimer(int32_t index, int32_t* timer_id);
int XPM_SetActiveTimer(int32_t index, int32_t timer_id);
int XPM_SetWakeState(int32_t timer_id, int8_t wake);
int XPM_EnablePowerOff(void);
int XPM_Get_Record_All(int32_t tuner, uint8_t* on);
int XPM_Set_Record_All(int32_t tuner, int32_t on);

// Time-shift of the tuner in use, on the mounted disk, at most the interval
// (minutes, 1-255) behind live. Starting and stopping report the recording
// statuses 13 and 14 (XPM_KIND_RECORD_STATUS: tuner, 0, status).
int XPM_TIMESHIFT_START_USER(void);
int XPM_TIMESHIFT_STOP_USER(void);
int XPM_Get_Timeshift_Interval(uint8_t* minutes);
int XPM_Set_Timeshift_Interval(uint8_t minutes);
// Key codes of the time-shift library: 0x66 play, 0x68 pause, 0x6E fast
// forward, 0x6D rewind, 0x6C skip 30 s forward, 0x6B skip 30 s back, 0x72
// back to live, 0x73 stop. Another code is refused. Each fast forward or
// rewind doubles the speed from 2 up to 256 times, the next press plays at
// normal speed again; the status reports the speed as a rate step (1 normal
// or paused, k + 1 for 2^k times).
int Timeshift_KeyProc(int32_t code);

// USB disk: a folder "/mnt/removable/usb*" of the set. The mount point is
// written into a buffer of XPM_USB_TEXT_SIZE bytes (xpm_status.h).
int XPM_Get_USB_MountPoint(uint8_t* mounted, char* mount_point);
// Formatting empties the disk and the speed test measures it; each reports
// its result later (xpm_disk_tools.h).
int XPM_USB_Format_Start(void);
int XPM_USB_Test(void);
int XPM_USB_Test_Abort(void);
// 1 once the start-up enabled the USB messages (XPM_EnableUSBPopupMsg).
int XPM_GetUSBPopupMsgEnabled(void);
// Deletes a file of the mounted disk; any other path is refused.
int XPM_Delete_File(const char* path);
int XPM_Get_File_Size(const char* path, uint64_t* size);
int XPM_PowerKeyCtrl(int8_t enabled);

// Control of the simulated recorder, for tests.
void XPMSIM_ResetRecording(void);
// Ends the recordings under way as their stop does, as the set does when it
// is switched off in order.
void XPMSIM_FinishRecordings(void);
typedef struct {
  int recording[2];
  int playing;
  int timeshift;
  int usb_test;  // 0 idle, 1 running, 2 done
  int formats;
  int power_key_enabled;
  int power_off_enabled;
  int source_record;
  int record_status[2];
} XPMSIM_RecorderState;
XPMSIM_RecorderState XPMSIM_GetRecorder(void);

#ifdef __cplusplus
}
#endif
