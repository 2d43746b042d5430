// Recording and guide database: the calls of the start-up and crash paths.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Power-down status: 1 normal power off (stored by the platform), 2 stored at
// each wake-up, 3 crash. Kept in the set's non-volatile memory.
int DB_Get_PowerDown_Status(int* status);
int DB_Update_PowerDown_Status(int status);
int DB_Update_System_Log(int entry);
int DB_update_record_log_starttime(int record_id, const char* start_time);
int DB_update_record_log_from_standby(int record_id);

#ifdef __cplusplus
}
#endif
