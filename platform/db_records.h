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
// The same for the recordings of one folder, ordered by `sort_type`: 0 start
// time newest first, 1 oldest first, 2 title descending, 3 ascending, 4
// channel descending, 5 ascending; other values keep the id order.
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

// The schedule of one guide programme (its start, an instant in seconds
// since 1970, and its channel): a timer or a stored schedule that records
// it. Answers 1 to 6 are named, 7 to 13 are the database's own.
typedef struct {
  int32_t info2;         // 1: low byte used
  int32_t schedule_key;  // 2
  int32_t info5;         // 3
  int32_t info7;         // 4
  int32_t info6;         // 5: non-zero while a recording is scheduled
  int32_t info1;         // 6
  int32_t answers[7];    // 7-13
} DB_ScheduleFreq;
int DB_Get_Scheduled_Show_Freq(int64_t start_seconds, int32_t major, int32_t minor, int32_t tuner_id,
                               DB_ScheduleFreq* freq);

// The programme title of a recording timer, in a buffer of
// DB_TITLE_SIZE bytes, and a further value.
#define DB_TITLE_SIZE 256
int DB_Get_Title_By_TimerID(int32_t timer_id, char* title, int32_t* other);

// A programme of the guide; the comments give the answer number.
typedef struct {
  int32_t number1;        // 1
  int32_t number2;        // 2
  int32_t duration;       // 3: minutes
  int32_t value4;         // 4
  int32_t flag2;          // 5
  int32_t value6;         // 6
  int64_t start_seconds;  // 7
  char title[128];        // 8
  char description[512];  // 9
  int32_t value10;        // 10
} DB_ProgramInfo;
// The programme of a channel on at `seconds` (else the first one starting
// after it), and the one after the programme that starts at `start_seconds`.
// The guide's times (its queries and its programmes' starts) are network
// seconds: instants, which the set shows in its zone.
int DB_Get_Program_Info(int32_t major, int32_t minor, int64_t seconds, int32_t tuner_id, int32_t medium,
                        DB_ProgramInfo* info);
int DB_Get_Program_Info_Next(int32_t major, int32_t minor, int64_t start_seconds, int32_t tuner_id, int32_t medium,
                             DB_ProgramInfo* info);

// A programme of a theme.
typedef struct {
  int64_t start_seconds;
  int32_t flag1;
  int32_t flag2;
  int32_t duration;  // minutes
  char title[128];
  char description[512];
  int32_t rating_word1;
  int32_t rating_word2;
  int32_t major;
  int32_t minor;
  char genre[32];
  char subtitle[128];
  char extra[64];
  int32_t info1;
  int32_t info2;
} DB_ThemeProgram;
#define DB_THEME_SIZE 32
// Number of programmes of a theme not over by `from_seconds` (all of them,
// whatever the capacity) and the ids of the first `capacity`, in start order.
int DB_Get_All_Theme_Counts(const char* theme, int32_t theme_value, int32_t reserved, int64_t from_seconds,
                            int32_t* count, int32_t* ids, int32_t capacity);
int DB_Get_Theme_Program_Info(int32_t program_id, const char* theme, DB_ThemeProgram* program);

// Control of the simulated database, for tests and benchmarks.
const char* DBSIM_DefaultRecordsPath(void);
// Replaces the recordings and schedules by the file's (null: the default);
// drops the call log and injected failures. 0 on success; on a parse error
// the old state stays and `error` says why.
int DBSIM_LoadRecords(const char* path, char* error, size_t error_size);
// Replaces the recordings by `count` generated ones in `folder`.
void DBSIM_GenerateRecordings(int32_t count, const char* folder);
int32_t DBSIM_ScheduledCount(void);
// The scheduled shows the upcoming list gives (the file's and the timers'),
// and the recorded shows of every disk in `recorded`. Not counted as calls.
int32_t DBSIM_ShowCounts(int32_t* recorded);
// Replaces the guide of a channel by `count` programmes of `minutes` each
// from `from_seconds` (network seconds) on, all of the theme; the ids start
// at 1000.
void DBSIM_GenerateGuide(int32_t major, int32_t minor, int64_t from_seconds, int32_t count, int32_t minutes,
                         const char* theme);
// Sets (null: removes) the programme title of a recording timer.
void DBSIM_SetTimerTitle(int32_t timer_id, const char* title);

// Makes every later call of the named function (or of one record id, -1 for
// all) return `status`; status 0 lifts it.
void DBSIM_FailCall(const char* function, int32_t record_id, int status);
// Calls of the named function since the records were last loaded.
int DBSIM_CallCount(const char* function);
// Call log of the database and its schedule: one line per call with its
// arguments and result ("DB_Get_Program_Info(7, 1, 1325404800, 0, 0) = 0"),
// oldest first. Off unless asked; the newest 10000 lines are kept; loading
// the records empties it.
void DBSIM_SetCallRecording(int on);
int DBSIM_CallLogLength(void);
// Copies line `index` (terminated, cut to size); 0 when there is none.
int DBSIM_GetCall(int index, char* line, size_t size);
void DBSIM_ClearCalls(void);

#ifdef __cplusplus
}
#endif
