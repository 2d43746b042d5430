/*
 * Answers the shell's calls into other platform libraries from a few atomics, the defaults table
 * and the lineup device state, and notes many of the calls in the request log. The TVCTL_
 * functions at the end choose what later calls answer and read back what the shell reported. The
 * atomics let control and shell run on different threads without a lock, while the numbered OEM
 * properties are read and written under lineup::Lock().
 */
#include "platform/siblings.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/control.h"
#include "platform/oam.h"
#include "platform/safe_file.h"
#include "platform/set_root.h"
#include "platform/sim_state.h"
#include "platform/xpm.h"
#include "platform/xpm_lineup.h"

struct ntfy_message {
  int number;
};

namespace platform {
namespace {

// -1000 marks a value the control side has not set, so configured() turns to the defaults. It can
// therefore not be set as an answer of its own: storing it brings the default back.
std::atomic<int> lock_result{-1000};
std::atomic<int> standby_mode{-1000};
std::atomic<int> tv101_state{-1};
std::atomic<int> resource_held{0};

// The default is not stored back, so the value stays at -1000 and a later control call still wins.
// With "nrm.lock_result = 1" in the defaults file the lock answers 1 until
// TVCTL_SetResourceLockResult(0) makes it 0.
int configured(std::atomic<int>& value, const char* key, int fallback) {
  int current = value.load();
  if (current == -1000) current = static_cast<int>(default_int(key, fallback));
  return current;
}

// Relayed keys as a bit set of raw codes 0..511.
std::atomic<std::uint64_t> relayed[8];
// One key type serves all relayed codes: the latest accepted TVCTL_SetCecRelay call decides it,
// whichever raw code it named.
std::atomic<int> cec_key_type{2};
std::atomic<int> customized_107{0};

}  // namespace

// Appends one line to a log file of the simulated set, which keeps its
// latest lines within a bound; usable from the crash reporter.
void append_set_log(const char* file, const char* line) {
  constexpr std::size_t kSetLogLimit = 64 * 1024;
  std::string path = std::string("/var/sim/") + file;
  int error = SafeFile::AppendSetFile(path.c_str(), line, std::strlen(line), kSetLogLimit);
  // The caller gets no result, so a failed write shows on stderr alone.
  if (error != 0) std::fprintf(stderr, "platform: %s not written: %s\n", path.c_str(), std::strerror(error));
}

}  // namespace platform

extern "C" {

int B_NRM_LockExclusiveResource(int resource, int timeout_ms, int application) {
  int result = platform::configured(platform::lock_result, "nrm.lock_result", 0);
  platform::record_request("B_NRM_LockExclusiveResource %d %d %d -> %d", resource, timeout_ms, application, result);
  // A busy or error result leaves the flag as it was.
  if (result == 0) platform::resource_held.store(1);
  return result;
}

int B_NRM_UnlockExclusiveResource(int resource) {
  platform::resource_held.store(0);
  platform::record_request("B_NRM_UnlockExclusiveResource %d", resource);
  return 0;
}

int agent_standby_get_standby_mode(void) { return platform::configured(platform::standby_mode, "agent.standby_mode", 0); }

int agent_standby_notify_tv101_state(int state) {
  platform::tv101_state.store(state);
  platform::record_request("agent_standby_notify_tv101_state %d", state);
  return 0;
}

int profile_agent_get_ext_source(void) { return static_cast<int>(platform::default_int("agent.ext_source", 24)); }
int profile_agent_get_multimedia_source(void) { return static_cast<int>(platform::default_int("agent.multimedia_source", 40)); }

void Crash_Clean_for_recording(void) { platform::append_set_log("recording_clean", "Crash_Clean_for_recording\n"); }

int TimerWakeupRecord(void) {
  platform::record_request("TimerWakeupRecord");
  return 0;
}

int main_http(void) {
  platform::record_request("main_http");
  return 0;
}

int flashlite_runner_init(void) {
  platform::record_request("flashlite_runner_init");
  return 0;
}

// Has to stay above 0, since ntfy_send_sysv_msg refuses a queue of 0 or less.
int ntfy_get_mqid(void) { return 1; }

// Only the number goes into the message; the two texts are ignored. On success the caller owns the
// message and gives it back through ntfy_free_sysv_msg. When memory runs out, *result is null and
// the answer is -1.
int ntfy_convert_strings_to_sysv_msg(int number, const char*, const char*, ntfy_message** result) {
  if (result == nullptr) return -1;
  *result = new (std::nothrow) ntfy_message{number};
  return *result != nullptr ? 0 : -1;
}

// Sending does not take the message over: the caller still has to free it, also after a refusal.
int ntfy_send_sysv_msg(int queue, const ntfy_message* message) {
  if (message == nullptr || queue <= 0) return -1;
  platform::record_request("ntfy_send_sysv_msg %d", message->number);
  return 0;
}

void ntfy_free_sysv_msg(ntfy_message* message) { delete message; }

// The upper part of the code picks the word and the rest the bit: code 130 is bit 2 of relayed[2].
// The range check keeps the index within the eight words.
int xpm_relayhdmicecrcu(void*, int raw_key) {
  if (raw_key < 0 || raw_key >= 512) return 0;
  return (platform::relayed[raw_key / 64].load() >> (raw_key % 64)) & 1u ? 1 : 0;
}

int OAM_Feature_Config_Init(void) {
  platform::record_request("OAM_Feature_Config_Init");
  return 0;
}

int OAM_Monitor(void*, int osd_state, int caption_state) {
  platform::record_request("OAM_Monitor %d %d", osd_state, caption_state);
  return 0;
}

int OAM_CEC_GetKeyType(int) { return platform::cec_key_type.load(); }

// Property 107 is the shell's own switch; the others are the board's
// numbered properties, the same the middleware reads as OEM properties.
int OAM_GetCustomizedProperty(int property, int* value) {
  if (value == nullptr) return -1;
  if (property == 107) {
    *value = platform::customized_107.load();
    return 0;
  }
  // Taken before the call record is made and held to the return, so the record is also closed and
  // destroyed under the lock.
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("OAM_GetCustomizedProperty", "%d", property);
  // A non-zero injected result ends the call here, with *value left untouched.
  if (call.Injected()) return call.Done(call.Injected());
  auto& oem = lineup::State().device.oem;
  // A property that was never set reads as 0 with success, and find() adds no entry for it.
  // Numbers outside 0..255 end here too, as the setter stores none of them.
  auto found = oem.find(property);
  *value = found == oem.end() ? 0 : found->second;
  call.Out("%d", *value);
  return call.Done(0);
}

int OAM_SetCustomizedProperty(int property, int value) {
  if (property == 107) {
    platform::customized_107.store(value);
    platform::record_request("OAM_SetCustomizedProperty %d %d", property, value);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Call call("OAM_SetCustomizedProperty", "%d, %d", property, value);
  if (call.Injected()) return call.Done(call.Injected());
  // Checked after the injected result, so an injected one wins even for a number out of range.
  if (property < 0 || property > 255) return call.Done(-1);
  lineup::State().device.oem[property] = value;
  return call.Done(0);
}

// ---- control side ----

void TVCTL_SetResourceLockResult(int result) { platform::lock_result.store(result); }
void TVCTL_SetStandbyMode(int mode) { platform::standby_mode.store(mode); }
int TVCTL_Tv101State(void) { return platform::tv101_state.load(); }

void TVCTL_SetCecRelay(int raw_code, int relayed_key, int key_type) {
  // A code out of range changes nothing at all, the key type included.
  if (raw_code < 0 || raw_code >= 512) return;
  // The one must be 64 bits wide, as the shift goes up to 63. The atomic or and and-not below
  // change this bit alone, so calls for other codes of the same word do not undo each other.
  std::uint64_t bit = std::uint64_t{1} << (raw_code % 64);
  if (relayed_key)
    platform::relayed[raw_code / 64].fetch_or(bit);
  else
    platform::relayed[raw_code / 64].fetch_and(~bit);
  platform::cec_key_type.store(key_type);
}

}  // extern "C"
