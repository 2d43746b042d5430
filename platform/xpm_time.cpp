#include "platform/xpm_time.h"

#include "platform/clock_rules.h"
#include "platform/timer_internal.h"
#include "platform/xpm_settings_state.h"

extern "C" {

int XPM_GetLocalTime(XPM_LocalTime* time) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetLocalTime");
  if (call.Injected()) return call.Done(call.Injected());
  if (!time) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *time = settings::LocalTimeAt(settings::InstantSeconds());
  call.Out("%04d-%02d-%02d %02d:%02d:%02d", time->year + 1900, time->month + 1, time->day, time->hour, time->minute,
           time->second);
  return call.Done(0);
}

int XPM_SetLocalTime(XPM_LocalTime time) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetLocalTime", "%04d-%02d-%02d %02d:%02d:%02d, %d", time.year + 1900, time.month + 1,
                    time.day, time.hour, time.minute, time.second, time.daylight_saving);
  if (call.Injected()) return call.Done(call.Injected());
  if (time.second < 0 || time.second > 59 || time.minute < 0 || time.minute > 59 || time.hour < 0 ||
      time.hour > 23 || time.day < 1 || time.day > 31 || time.month < 0 || time.month > 11)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The time is the viewer's local time; in the hour that autumn's change
  // repeats, the daylight flag says which of the two is meant.
  const int64_t instant = settings::InstantOfLocalTime(time);
  // The set shows its own years; 31 February and the like do not exist (they
  // carry over into another day).
  if (!clockrules::Shown(settings::LocalOf(instant)) || settings::LocalTimeAt(instant).day != time.day)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::SetInstant(instant);
  settings::State().clock_dst = settings::DaylightNow() ? 1 : 0;
  // Timers are planned anew from the new time; one whose time was jumped over does not fire.
  timers::Rearm();
  return call.Done(0);
}

int XPM_GetAutoTimeUpdate(int* on) { return settings::GetField("XPM_GetAutoTimeUpdate", on, &settings::Model::auto_time); }
int XPM_SetAutoTimeUpdate(int on) { return settings::SetField("XPM_SetAutoTimeUpdate", on, &settings::Model::auto_time, 0, 3); }

int XPM_GetTimeZone(int* zone, int* daylight_saving) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetTimeZone");
  if (call.Injected()) return call.Done(call.Injected());
  if (!zone || !daylight_saving) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *zone = settings::State().time_zone;
  *daylight_saving = settings::State().daylight_saving;
  call.Out("%d, %d", *zone, *daylight_saving);
  return call.Done(0);
}

int XPM_SetTimeZone(int zone, int daylight_saving) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetTimeZone", "%d, %d", zone, daylight_saving);
  if (call.Injected()) return call.Done(call.Injected());
  if (zone < 0 || zone >= clockrules::ZoneCount) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::Model& m = settings::State();
  // A clock that follows the broadcast or a time server keeps its instant
  // and shows it in the new zone; one the viewer set by hand keeps the
  // time the viewer typed.
  const bool by_hand = m.auto_time == 0;
  const int64_t local = settings::ClockSeconds();
  const bool was_daylight = settings::DaylightNow();
  const std::vector<timers::Followed> followed = timers::FollowedTimers();
  m.time_zone = zone;
  m.daylight_saving = daylight_saving != 0;
  if (by_hand) settings::SetInstant(settings::InstantOf(local, was_daylight));
  timers::Follow(followed);
  // The local clock moved: timers are planned anew from it.
  timers::Rearm();
  return call.Done(0);
}

int XPM_GetGMTOffset(int zone, int8_t daylight_saving, float* hours) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetGMTOffset", "%d, %d", zone, daylight_saving);
  if (call.Injected()) return call.Done(call.Injected());
  if (!hours || zone < 0 || zone >= clockrules::ZoneCount) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *hours = static_cast<float>(clockrules::StandardOffsetMinutes(zone)) / 60.0f + (daylight_saving ? 1.0f : 0.0f);
  call.Out("%.1f", static_cast<double>(*hours));
  return call.Done(0);
}

}  // extern "C"
