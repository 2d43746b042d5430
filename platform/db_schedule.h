// Recording database: the scheduled-show rows of the recording timers and
// the 32 timer ids they are kept under. Every call returns 0 for success, a
// non-zero status otherwise; each is counted and can be made to fail through
// DBSIM_CallCount and DBSIM_FailCall (db_records.h).
#pragma once

#include <stdint.h>

#include "platform/xpm_timer.h"

#ifdef __cplusplus
extern "C" {
#endif

#define DB_TIMER_ID_COUNT 32
#define DB_CHANNEL_NAME_SIZE 37
#define DB_SCHEDULE_TITLE_SIZE 256
#define DB_DESCRIPTION_SIZE 2048
#define DB_STATION_SIZE 64
#define DB_PROGRAM_TITLE_SIZE 128

// The row of a timer: the middleware's timer record and the texts of the
// recording lists, each zero-terminated within its buffer size above (a
// longer text is refused). A row for a timer id already present replaces it.
int DB_Insert_Scheduled_Data(int32_t timer_id, XPM_TimerRecord record, int32_t reserved1, int32_t reserved2,
                             const char* channel_name, const char* title, const char* description);
int DB_Update_Scheduled_Show_Dayofweek(int32_t timer_id, int32_t times_type);
int DB_Update_Scheduled_Show_Duration(int32_t timer_id, int32_t duration);
int DB_Update_Scheduled_Show_Starttime(int32_t timer_id, int64_t start_seconds);
int DB_Update_Scheduled_Show_TunerId(int32_t timer_id, int32_t tuner);
int DB_Update_Scheduled_Show_Channel(int32_t timer_id, int32_t major, int32_t minor);
int DB_Update_Scheduled_Show_Station(int32_t timer_id, const char* name);
int DB_Update_Scheduled_Show_Title(int32_t timer_id, const char* title);
int DB_Update_Scheduled_Show_Active(int32_t timer_id, int32_t active);
// Timer ids 0-31: checked out while a timer uses one, checked in when free.
int DB_CheckOut_Timer(int32_t timer_id);
int DB_CheckIn_Timer(int32_t timer_id);
// The schedule key of a timer's row.
int DB_Get_ScheduledID(int32_t timer_id, int32_t* schedule_id);

// Control of the simulated rows, for tests and benchmarks.
typedef struct {
  XPM_TimerRecord record;
  int32_t schedule_id;
  int32_t active;
  int32_t times_type;
  int32_t duration;
  int64_t start_seconds;
  int32_t tuner;
  int32_t major;
  int32_t minor;
  char channel_name[DB_STATION_SIZE];
  char title[DB_SCHEDULE_TITLE_SIZE];
  char description[DB_DESCRIPTION_SIZE];
} DBSIM_ScheduledRow;
// Drops every row and checks every timer id in.
void DBSIM_ResetSchedule(void);
int DBSIM_GetScheduledRow(int32_t timer_id, DBSIM_ScheduledRow* row);
int DBSIM_IsTimerCheckedOut(int32_t timer_id);

#ifdef __cplusplus
}
#endif
