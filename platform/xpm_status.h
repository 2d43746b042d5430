// Television middleware: status queries of the playback of recordings, the
// time-shift buffer, the USB disk, the board's model record, the caption
// service on screen, the alternate ratings of the current channel, the
// guide-data account and the conflicting recording timers.
// Every call returns 0 for success, a non-zero status otherwise.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
  uint8_t flag;
  int32_t length_ms;
  int32_t position_ms;
  int32_t play_rate;
  int32_t play_state;
} XPM_RecordPlaybackStatus;
int XPM_Record_Playback_GetStatus(XPM_RecordPlaybackStatus* status);

// Nine answers of the tuner's time-shift buffer, in order.
int XPM_TimeShifting_Status_Check(int tuner_id, uint8_t* answer1, int32_t* answer2, int32_t* answer3,
                                  int32_t* answer4, uint8_t* answer5, int32_t* answer6, int32_t* answer7,
                                  int32_t* answer8, int32_t* answer9);

#define XPM_USB_TEXT_SIZE 64
// Whether a disk is mounted, its set path and its file-system name, each
// text in a buffer of XPM_USB_TEXT_SIZE bytes.
int XPM_Get_USB_MountPoint_File(uint8_t* mounted, char* mount_point, char* file_system);
// Total and free space of a mounted disk, in KB.
int XPM_CheckUSB_Space(const char* mount_point, uint32_t* total_kb, uint32_t* free_kb);

// The board's model record: 112 bytes, model name at 0 (16 bytes), version
// at 16, kind at 20, texts at 28 (32 bytes) and 60 (52 bytes).
#define OAM_MODEL_INFO_SIZE 112
typedef struct {
  char model_name[16];
  int32_t version;
  int32_t kind;
  int32_t reserved;
  char text1[32];
  char text2[52];
} OAM_ModelInfo;
int OAM_GetModelInfo(OAM_ModelInfo* info);

// The caption service a window shows: its type and its number (from 1).
int XPM_GetCurrentCaptionService(void* window, int32_t* service_type, int32_t* service_number);
// Chooses the caption service of a window: type 0 basic (numbers 1-8) or 1
// advanced (1-63); one the channel does not carry is refused.
int XPM_SetCaptionService(void* window, int32_t service_type, int32_t service_number);

// One alternate-rating dimension of the current programme.
typedef struct {
  int32_t dimension;
  int32_t level;
  char dimension_name[32];
  char level_text1[16];
  char level_text2[64];
} XPM_RatingDimension;
// The programme's two rating words and its alternate-rating dimensions. The
// entries are the middleware's memory: the caller releases them with
// BKNI_Free (null when there are none).
typedef struct {
  int32_t rating_word1;
  int32_t rating_word2;
  int32_t count;
  XPM_RatingDimension* entries;
} XPM_ChannelRatingInfo;
int XPM_GetCurrentChannelRatingInfo(int window, XPM_ChannelRatingInfo* info);

// The guide-data service account of a kind (1: the set's own account); each
// text in a buffer of XPM_TMS_TEXT_SIZE bytes.
#define XPM_TMS_TEXT_SIZE 64
int XPM_Get_TMS_Password(int kind, char* user_name, char* password);

// The timers whose recordings overlap: the number of them and the ids of
// the first XPM_CONFLICT_TIMER_MAX.
#define XPM_CONFLICT_TIMER_MAX 32
int XPM_GetConflictTimers(int32_t* count, int32_t* ids);

// Control of the simulated state, for tests. XPMSIM_ResetStatus brings it
// back to: the recorder's own playback and time-shift answers (nothing
// injected), the disk of the set's USB folder, the product's model record,
// caption service 1 of type 0, no alternate ratings, no account and the
// schedule's own conflicts.
void XPMSIM_ResetStatus(void);
void XPMSIM_SetRecordPlaybackStatus(XPM_RecordPlaybackStatus status);
void XPMSIM_SetTimeshiftAnswers(const int32_t answers[9]);
// Until this is called the disk is the set's first "/mnt/removable/usb*"
// folder, with the simulated disk's size (xpm_disk_tools.h).
void XPMSIM_SetUSBDisk(int mounted, const char* mount_point, const char* file_system, uint32_t total_kb,
                       uint32_t free_kb);
// The model record (null: the default one). Its version is the board's model
// id, OEM property 18, which the service menu sets: the record's version is
// written there and always read from there.
void XPMSIM_SetModelInfo(const OAM_ModelInfo* info);
void XPMSIM_SetCaptionService(int window, int32_t service_type, int32_t service_number);
// Rating words and `count` dimensions (copied).
void XPMSIM_SetChannelRating(int32_t word1, int32_t word2, const XPM_RatingDimension* entries, int32_t count);
void XPMSIM_SetTMSAccount(const char* user_name, const char* password);
// Any number of ids; the call hands back at most XPM_CONFLICT_TIMER_MAX.
// Until this is called the conflicts are those of the schedule rows
// (db_schedule.h): the active timers under way while more than the two
// tuners would record.
void XPMSIM_SetConflictTimers(const int32_t* ids, int32_t count);

#ifdef __cplusplus
}
#endif
