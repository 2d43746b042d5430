// Single entry points of sibling platform libraries used by the shell.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Exclusive-resource manager: 0 when the lock was granted, 1 busy, any
// other value an error.
int B_NRM_LockExclusiveResource(int resource, int timeout_ms, int application);
int B_NRM_UnlockExclusiveResource(int resource);

int agent_standby_get_standby_mode(void);
int agent_standby_notify_tv101_state(int state);
int profile_agent_get_ext_source(void);
int profile_agent_get_multimedia_source(void);

// Saves the state of running recordings before a reset (async-signal-safe).
void Crash_Clean_for_recording(void);
int TimerWakeupRecord(void);
int main_http(void);
int flashlite_runner_init(void);

// System V notifications to the application player.
typedef struct ntfy_message ntfy_message;
int ntfy_get_mqid(void);
int ntfy_convert_strings_to_sysv_msg(int number, const char* first, const char* second, ntfy_message** result);
int ntfy_send_sysv_msg(int queue, const ntfy_message* message);
void ntfy_free_sysv_msg(ntfy_message* message);

#ifdef __cplusplus
}
#endif
