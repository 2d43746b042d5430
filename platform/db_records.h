// Recording database of the simulated set: the shows recorded on the USB disk
// and the scheduled recordings. Every call returns 0 for success, a non-zero
// status otherwise. Texts are zero-terminated and cut to their buffers.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DB_ERR_INVALID_ARGUMENT 1
#define DB_ERR_NOT_FOUND 2

// A recorded show; the comments give the answer number of each value.
typedef struct {
  int32_t tuner_id;          // 1
  int32_t ant_cable;         // 2: 1 cable
  int32_t answer3;           // 3
  int32_t major;             // 4
  int32_t minor;             // 5
  char channel_name[64];     // 6
  int64_t start_seconds;     // 7
  int32_t answer8;           // 8
  int32_t duration;          // 9: minutes
  int32_t answer10;          // 10
  char title[128];           // 11
  char description[512];     // 12
  int32_t rating;            // 13: US rating word
  int32_t status_icon;       // 14
  int32_t answer15;          // 15
  char info3[64];            // 16
  int32_t answer17;          // 17
  int32_t info1;             // 18
  int64_t record_start;      // 19
  int32_t answer20;          // 20
  int32_t record_duration;   // 21: minutes
  int32_t info2;             // 22
  int32_t info4;             // 23 (the call with a path only)
} XPM_RecordedShow;

// A scheduled recording; the comments give the answer number of each value.
typedef struct {
  int32_t major;             // 1
  int32_t minor;             // 2
  int32_t tuner_id;          // 3
  int32_t ant_cable;         // 4
  int32_t schedule_key;      // 5
  int32_t answer6;           // 6
  int64_t start_seconds;     // 7
  int32_t duration;          // 8: minutes
  int32_t answer9;           // 9
  char title[128];           // 10
  char description[512];     // 11
  int32_t rating;            // 12
  int32_t status_icon;       // 13
  int32_t answer14;          // 14
  int32_t info6;             // 15
  int32_t info1;             // 16
  int32_t info5;             // 17
  int32_t info2;             // 18
  int32_t info7;             // 19
  char channel_name[64];     // 20
} DB_ScheduledShow;

// Number of recordings (all of them, whatever the capacity) and the ids of
// the first `capacity` of them, oldest first.
int XPM_Get_All_Recorded_Show_Counts(int32_t* count, int32_t* ids, int32_t capacity);
int XPM_Get_Recorded_Show(int32_t record_id, XPM_RecordedShow* show);
// The same for the recordings of one folder, ordered by `sort_type`: 0 id,
// 1 title, 2 start time (newest first).
int XPM_Get_All_Recorded_Show_Counts_with_Path(const char* path, int32_t sort_type, int32_t* count, int32_t* ids,
                                               int32_t capacity);
int XPM_Get_Recorded_Show_with_Path(const char* path, int32_t record_id, XPM_RecordedShow* show);

// The first scheduled recording starting at or after `from_seconds`, and the
// one after a given show (its start seconds and key), in start order.
int DB_Get_First_Scheduled_Show(int64_t from_seconds, DB_ScheduledShow* show);
int DB_Get_Scheduled_Show_Next(int64_t start_seconds, int32_t schedule_key, DB_ScheduledShow* show);
// Drops the scheduled recordings that started before `seconds` and are over
// by then; a recording still running at that time stays.
int DB_Delete_Scheduled_Event_Via_Starttime(int64_t seconds);
// Lets the middleware bring its schedule up to date with the database.
int XPM_Check_Update_Scheduled_Data_Status(void);

// Control of the simulated database, for tests and benchmarks.
const char* DBSIM_DefaultRecordsPath(void);
// Replaces the recordings and schedules by the file's (null: the default);
// drops the call log and injected failures. 0 on success; on a parse error
// the old state stays and `error` says why.
int DBSIM_LoadRecords(const char* path, char* error, size_t error_size);
// Replaces the recordings by `count` generated ones in `folder`.
void DBSIM_GenerateRecordings(int32_t count, const char* folder);
int32_t DBSIM_ScheduledCount(void);
// Makes every later call of the named function (or of one record id, -1 for
// all) return `status`; status 0 lifts it.
void DBSIM_FailCall(const char* function, int32_t record_id, int status);
int DBSIM_CallCount(const char* function);

#ifdef __cplusplus
}
#endif
