// Control of the simulated set, for tests and for the running process:
// inject middleware reports, keys and service-manager commands, move the
// clock, and read back what the system asked of the platform.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Exit status of the process when the simulated hardware watchdog runs out.
#define TVCTL_WATCHDOG_EXIT_STATUS 86

// Stops the middleware, line-up report and watchdog threads and returns
// every family to its default state: the line-up and the records as their
// data files give them, the settings, timers, recorder, guide, ratings, the media library and
// the other families at their factory values. The request log is emptied and
// the call logs are off and empty. No application task may still be running.
void TVCTL_ResetPlatform(void);

// Clock.
void TVCTL_UseManualClock(int on);
void TVCTL_AdvanceClock(uint32_t milliseconds);
// Waits (real time) until at least `count` timed waits or sleeps are in
// progress on the set's clock. 1 on success.
int TVCTL_WaitForTimedWaiters(int count, int timeout_ms);
// 1 while the manual clock holds at least `min_waiters` timed waits, each of
// which has looked at the clock since it last moved, and no task other than
// the caller that a timed wait let go is still on its way to its next wait:
// until the clock moves, no task does anything more on its account.
int TVCTL_ClockSettled(int min_waiters);
// What a test took of the process and has not given back: the clock held
// by hand, the line-up's report thread or sink, the media library's source
// ("" when nothing). Written into `text` (at most `size` bytes, ended with
// a zero); returns 1 when something is left.
int TVCTL_StateLeftBehind(char* text, size_t size);

// Middleware reports, delivered on the middleware's thread once XPM_Init ran.
void TVCTL_InjectEvent(uint32_t cookie, uint32_t kind, const void* data, uint32_t length);
// 1 once every queued report has been handed to the subscribers.
int TVCTL_WaitEventsDelivered(int timeout_ms);
int TVCTL_EventSubscriberCount(void);
int TVCTL_MiddlewareRunning(void);
// While busy, XPM_CheckAliveStatus reports the middleware as not alive.
void TVCTL_SetMiddlewareBusy(int busy);
void TVCTL_SetFactoryMode(int on);
void TVCTL_SetRecordLogStatus(int status, int record_id, const char* start_time);

typedef struct {
  int armed;
  int timeout_s;
  int refreshes;
  // Set's-clock milliseconds since the last refresh (or arming).
  uint32_t since_refresh_ms;
} TVCTL_WatchdogState;
TVCTL_WatchdogState TVCTL_GetWatchdog(void);
// Wakes the watchdog thread for one look at the set's clock and waits, up to
// timeout_ms of real time, until that look is done: 1 when it was, 0 when
// no watchdog thread runs or the time ran out.
int TVCTL_WaitForWatchdogCheck(int timeout_ms);

typedef struct {
  int osd_state;
  int osd_writes;
  int caption_render;
  int caption_render_calls;
  int render_clear_calls;
  int render_update_calls;
  int current_source;
  int back_to_tv_source;
} TVCTL_ScreenState;
TVCTL_ScreenState TVCTL_GetScreen(void);

// Keys: a remote or front-panel key pressed `age_us` microseconds ago.
void TVCTL_PressKey(int raw_code, int pressed, int64_t age_us);
// Holds a front-panel key down (held 1) or lets it go (0) without a press:
// the key-state the panel reports for a key combination. Only MENU (260)
// has one; -1 for any other code.
int TVCTL_HoldPanelKey(int raw_code, int held);
// The same for every key whose held state the board reports: the front
// panel's MENU (260) and the remote's OK (20), INFO (24) and MUTE (36); -1
// for any other code.
int TVCTL_HoldKey(int raw_code, int held);
// The key names of the host-link key parser, by index from 0; null past the last.
const char* TVCTL_KeyName(int index);
// Marks a raw code as relayed to HDMI-CEC, with the key type OAM reports.
void TVCTL_SetCecRelay(int raw_code, int relayed, int key_type);

// Service manager.
void TVCTL_ServiceManagerRun(void);
// Sends the terminate command and releases TVSM_WaitForStandby.
void TVCTL_ServiceManagerStop(void);
// As stop, and TVSM_Standby then answers 0 so that the process ends.
void TVCTL_ServiceManagerShutdown(void);
int TVCTL_ServiceManagerRounds(void);
// Waits until `round` start sequences began and the service manager is in
// (in_round 1) or out of (0) a round. 1 on success.
int TVCTL_WaitForRound(int round, int in_round, int timeout_ms);
// Calls the registered callbacks on the caller's thread; 0 when none is.
int TVCTL_SendCommand(uint32_t command, const void* data, uint32_t length);
int TVCTL_SendServiceManagerKey(uint32_t key);
int TVCTL_SendOsdState(uint32_t state);
void TVCTL_SetLaunchedAppId(int id);
void TVCTL_FailAsyncReports(int fail);
int TVCTL_SetRegister(const char* key, const char* value);

typedef struct {
  int application;
  int event;
  uint32_t length;
  uint32_t stored;  // bytes kept in block
  unsigned char block[1024];
} TVCTL_AsyncEvent;
int TVCTL_AsyncEventCount(void);
int TVCTL_GetAsyncEvent(int index, TVCTL_AsyncEvent* report);

// Power cycle. The set starts on; its wake-up (reason 1, power) is reported
// when the application subscribes to the middleware's reports, once per
// power-on. While the set is off, POWER (remote or front panel) switches it
// on and reports a wake-up instead of reaching the application.
// Switches the set on when it is off and reports a wake-up with the reason
// (1 power, 2 timer, 3 forced on, 4 device, 5 ageing mode ...).
void TVCTL_ReportWakeUp(int reason);
// 1 while the set is on, 0 after the application put it into standby.
int TVCTL_IsSetOn(void);

// Network applications the service manager reports as running, in order;
// a name longer than the answer's field is cut there.
void TVCTL_ClearActiveApps(void);
void TVCTL_AddActiveApp(int type, const char* name, int status);

// Sibling libraries.
void TVCTL_SetResourceLockResult(int result);
void TVCTL_SetStandbyMode(int mode);
int TVCTL_Tv101State(void);
void TVCTL_SetMountFails(int fails);
int TVCTL_RunStatus(void);
int TVCTL_LiveThreadCount(void);

// Request log: one line per request ("XPM_SetSource 24"), oldest first.
int TVCTL_RequestCount(void);
// Copies line `index` (terminated, cut to size); 0 when there is none.
int TVCTL_GetRequest(int index, char* line, size_t size);
// 1 when some logged line starts with `prefix`.
int TVCTL_HasRequest(const char* prefix);
void TVCTL_ClearRequests(void);

#ifdef __cplusplus
}
#endif
