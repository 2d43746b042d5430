// Control of the simulated line-up, for tests, benchmarks and the running
// process: load a line-up, run the middleware's report thread by hand or on
// its own, read back the calls the system made, make a call fail.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The line-up file the set starts from.
const char* XPMSIM_DefaultLineupPath(void);
// Replaces the whole state by the file's (null: the default line-up) and
// drops pending reports, the call log and injected failures. 0 on success;
// on a parse error the old state stays and `error` (when given) says why.
int XPMSIM_LoadLineup(const char* path, char* error, size_t error_size);

// Call log: one line per call, "XPM_SetChannel(0, 4, 1) = 0", oldest first.
void XPMSIM_SetCallRecording(int on);
int XPMSIM_CallCount(void);
// Copies line `index` (terminated, cut to size); 0 when there is none.
int XPMSIM_GetCall(int index, char* line, size_t size);
void XPMSIM_ClearCalls(void);

// Makes every later call of the named function return `status` without
// effect; status 0 lifts it.
void XPMSIM_FailCall(const char* function, int status);

// Reports are handed to the sink on the middleware's report thread: the
// caller's thread inside XPMSIM_Pump, or the thread XPMSIM_StartThread runs.
typedef void (*XPMSIM_ReportSink)(void* context, uint32_t kind, const void* data, uint32_t length);
void XPMSIM_SetReportSink(XPMSIM_ReportSink sink, void* context);
// Moves the middleware's time on and delivers every report due by then, in
// order. Returns the number delivered.
int XPMSIM_Pump(uint32_t milliseconds);
int XPMSIM_PendingReports(void);
// Runs the report thread on the platform clock until XPMSIM_StopThread. It
// sleeps until the next report is due or a new one is scheduled.
int XPMSIM_StartThread(void);
void XPMSIM_StopThread(void);
// Times the report thread has woken to look at its timeline since the
// process started.
int XPMSIM_ThreadPasses(void);
// 1 while the report thread runs; 1 while a report sink is set.
int XPMSIM_ThreadRunning(void);
int XPMSIM_HasReportSink(void);

// State the tests read back or change behind the system's back.
// Last front-display record shown (mode 0 before any).
void XPMSIM_GetFrontDisplay(int32_t* mode, int32_t* major, int32_t* minor);
// 0 idle, 1 full scan, 2 single-channel discovery, 3 guide scan.
int XPMSIM_ScanState(void);
// Signal quality of a stored channel of the current medium (0: no lock).
int XPMSIM_SetChannelSignal(int major, int minor, int signal);
// Whether a device is connected to an input source.
int XPMSIM_SetSourceSignal(int source, int present);
// Whether the antenna (medium 0) or cable (1) input is plugged in; scans of
// an unplugged medium go through its channels and find nothing.
int XPMSIM_SetMediumPlugged(int medium, int plugged);

// Settings of the picture, sound, captions, ratings, clock, timer table and
// power back to their factory values (XPMSIM_LoadLineup keeps them); the
// clock restarts at 2012-01-01 08:00:00.
void XPMSIM_ResetSettings(void);
// Languages of the audio services of the programme a window shows, comma
// separated ("eng,spa"; "" for none).
int XPMSIM_SetAudioServices(int window, const char* languages);
int XPMSIM_SetAudioReception(int stereo, int second_programme);
// The twelve words of a window's video description.
int XPMSIM_SetVideoContent(int window, const int32_t words[12]);
// The sample caption as last shown or hidden.
int XPMSIM_GetSampleCaption(int* shown, char* text, size_t size, int* x, int* y);
// Preferred rating languages, comma separated; returns their number.
int XPMSIM_GetRatingLanguages(char* list, size_t size);
// 1 while the set is on, 0 after a standby request, whose two values are
// handed back; XPMSIM_PowerOn wakes the set.
int XPMSIM_GetPowerState(int* mode, int* reason);
void XPMSIM_PowerOn(void);
// The name of an input source as the line-up gives it; -1 for an unknown one.
int XPMSIM_GetSourceName(int source, char* name, size_t size);
// Factory resets done, and picture-preset announcements received.
int XPMSIM_ResetCount(void);
int XPMSIM_GetPictureNewPresetCount(void);

// What the viewer set (picture, sound, captions, ratings, clock and time
// zone, timers, channel map, inputs, tuned channel, volume ...) the set keeps
// in its state file XPMSIM_StateFile() under the set root, as a text of
// "key = value" lines with a version line and a checksum. XPMSIM_KeepState(1)
// loads it and from then on writes the changes, gathered for a second, by
// atomic replacement. A value the set cannot take is dropped alone (or with
// the smallest family it belongs to: a channel, a timer's row, a recording
// under way) and named on standard error; the rest is taken. A file that is
// damaged, or a link, FIFO or folder in its place, is refused: the set starts
// from its factory state and keeps it beside as
// "middleware_state.refused.txt" (".refused.2.txt" ... up to nine), or, with
// all of those taken, does not write over it. Returns 0 when the file was
// loaded, 1 when there was none, -1 when it was refused.
// XPMSIM_KeepState(0) stops keeping it; changes still being gathered are lost.
int XPMSIM_KeepState(int on);
// Writes the state now when it changed; 0 on success, the errno otherwise,
// -1 while the state is not kept.
int XPMSIM_SaveState(void);
const char* XPMSIM_StateFile(void);

#ifdef __cplusplus
}
#endif
