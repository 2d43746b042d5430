#include "platform/xpm_timer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/db_internal.h"
#include "platform/xpm_settings_state.h"

namespace {

bool ValidId(int id) { return id >= 0 && id < XPM_TIMER_COUNT; }

// The record's 25 words, for the call log.
std::string Words(const uint8_t* bytes) {
  std::string text;
  for (int i = 0; i < XPM_TIMER_RECORD_SIZE; i += 4) {
    uint32_t word = static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
                    static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24;
    // Appended piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal plus a temporary string.
    if (i) text += ' ';
    text += std::to_string(static_cast<int32_t>(word));
  }
  return text;
}

}  // namespace

extern "C" {

int XPM_GetTimer(int id, XPM_TimerRecord* record) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetTimer", "%d", id);
  if (call.Injected()) return call.Done(call.Injected());
  if (!record || !ValidId(id)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const auto& stored = settings::State().timers[id];
  if (!stored) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::memcpy(record->bytes, stored->data(), XPM_TIMER_RECORD_SIZE);
  call.Out("{%s}", Words(record->bytes).c_str());
  return call.Done(0);
}

int XPM_SetTimer(int id, XPM_TimerRecord record) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetTimer", "%d, {%s}", id, Words(record.bytes).c_str());
  if (call.Injected()) return call.Done(call.Injected());
  if (!ValidId(id)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto& stored = settings::State().timers[id];
  stored.emplace();
  std::memcpy(stored->data(), record.bytes, XPM_TIMER_RECORD_SIZE);
  return call.Done(0);
}

int DB_Get_TimerId(int* id) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("DB_Get_TimerId");
  if (call.Injected()) return call.Done(call.Injected());
  if (!id) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Timer 0 is the on-timer; recordings take the others.
  for (int n = 1; n < XPM_TIMER_COUNT; ++n)
    if (!settings::State().timers[n] && !dbsim::IsTimerCheckedOut(n)) {
      *id = n;
      call.Out("%d", n);
      return call.Done(0);
    }
  return call.Done(XPM_ERR_BUSY);
}

}  // extern "C"
