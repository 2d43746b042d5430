/*
 * Holds the settings model of the simulated set, with its factory values, its clock and the
 * helpers that read and write single fields. State() is the usual way in: it brings up the line-up
 * first and then the model, which Reset() fills on first use. The clock is kept as an instant plus
 * the moment it was set, and local time is derived from it through the zone and daylight settings.
 * The field helpers and the XPMSIM_ calls take the line-up lock themselves; the model and clock
 * functions do not, so their callers must hold it.
 */
#include "platform/xpm_settings_state.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/clock_rules.h"
#include "platform/timer_internal.h"
#include "platform/tracks_internal.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product_state.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_video_plane.h"

namespace settings {

namespace {

// Source type of the PC (VGA) input.
constexpr int PCSourceType = 6;

// 2012-01-01 08:00:00 local, the clock of a set that never received the time.
constexpr int64_t FactoryClock = 1325404800;

Model& Raw() {
  static Model model;
  static bool initialised = false;
  if (!initialised) {
    // Set before the reset because Reset() calls Raw() again; in the other order the two would
    // call each other without end.
    initialised = true;
    Reset(false);
  }
  return model;
}

}  // namespace

// The preset indexes the table unchecked, so callers must pass 0 to XPM_PICTURE_PRESET_COUNT - 1.
std::array<int, ControlCount> PresetDefaults(int preset) {
  // Vivid presets start brighter and sharper than the calm ones.
  static const std::array<int, ControlCount> table[XPM_PICTURE_PRESET_COUNT] = {
      {{50, 50, 50, 0, 40}}, {{56, 52, 55, 0, 45}}, {{44, 48, 45, 0, 30}},
      {{50, 54, 50, 0, 50}}, {{70, 60, 65, 0, 60}}, {{48, 50, 52, 0, 35}},
      {{40, 45, 40, 0, 20}}, {{62, 58, 58, 0, 55}}, {{50, 50, 50, 0, 50}}};
  return table[preset];
}

Range ControlRange(Control control) { return control == Hue ? Range{-50, 50} : Range{0, 100}; }

// Looks at the source of window 0; a source that is not found counts as video.
Geometry GeometryOfMainSource() {
  const lineup::Model& line = lineup::State();
  const lineup::Source* source = line.FindSource(line.windows[0].source);
  return source && source->type == PCSourceType ? PCGeometry : VideoGeometry;
}

Range VerticalPositionRange(Geometry geometry) { return geometry == PCGeometry ? Range{40, 60} : Range{11, 26}; }

// The size in the parameter is not enforced by the language: the caller must supply room for 12
// words.
void DefaultVideo(int32_t words[12]) {
  const int32_t video[12] = {1920, 1080, 2, 0, 3, 0, 4, 0, 0, 0, 2, 4};
  std::memcpy(words, video, sizeof video);
}

// The on-timer (timer 0) of a new set: off, once at 08:00 on the factory
// date, on the tuner with its first channel chosen later, at volume 30.
std::array<uint8_t, XPM_TIMER_RECORD_SIZE> FactoryOnTimer() {
  // The date follows the struct tm convention, with months from 0 and years from 1900, so 0 and
  // 112 mean January 2012. The copy below takes the words as they lie, so their order is the
  // record's layout.
  const int32_t words[XPM_TIMER_RECORD_SIZE / 4] = {
      0,  // further value B
      0,  // off
      0, 0, 8, 1, 0, 112, 0, 0, 0,  // 2012-01-01 08:00:00
      0, 0, 0,  // unused, duration
      0,  // no week days
      0, -1, -1,  // tuner source, no channel yet
      30, 4,  // volume, once
      0, 1, 0, 0, 0};  // further value A, source type, antenna, start early, end delay
  std::array<uint8_t, XPM_TIMER_RECORD_SIZE> record{};
  std::memcpy(record.data(), words, sizeof words);
  return record;
}

Model& State() {
  lineup::State();  // the set's line-up comes up with it
  return Raw();
}

int64_t InstantSeconds() {
  const Model& m = State();
  // lineup::Now() counts milliseconds and part seconds are dropped. A clock set to 1000 when Now()
  // was 5000 reads 1002 at 7900. Both values are unsigned, so Now() must not fall below the moment
  // of setting.
  return m.clock_seconds + static_cast<int64_t>((lineup::Now() - m.clock_set_at) / 1000);
}

int64_t LocalOf(int64_t instant) {
  const Model& m = State();
  return clockrules::LocalOf(instant, m.time_zone, m.daylight_saving != 0);
}

int64_t InstantOf(int64_t local, bool prefer_daylight) {
  const Model& m = State();
  return clockrules::InstantOf(local, m.time_zone, m.daylight_saving != 0, prefer_daylight);
}

int64_t ClockSeconds() { return LocalOf(InstantSeconds()); }

XPM_LocalTime LocalTimeAt(int64_t instant) {
  const Model& m = State();
  const time_t seconds = static_cast<time_t>(LocalOf(instant));
  std::tm broken{};
  // The seconds are already local, so the UTC conversion only splits them into fields and the
  // host's own time zone plays no part. On failure all fields are zero.
  if (!gmtime_r(&seconds, &broken)) return XPM_LocalTime{};
  return XPM_LocalTime{broken.tm_sec,  broken.tm_min,  broken.tm_hour, broken.tm_mday, broken.tm_mon,
                       broken.tm_year, broken.tm_wday, broken.tm_yday,
                       clockrules::DaylightAt(instant, m.time_zone, m.daylight_saving != 0) ? 1 : 0};
}

int64_t InstantOfLocalTime(const XPM_LocalTime& time) {
  std::tm broken{};
  broken.tm_sec = time.second;
  broken.tm_min = time.minute;
  broken.tm_hour = time.hour;
  broken.tm_mday = time.day;
  broken.tm_mon = time.month;
  broken.tm_year = time.year;
  // timegm reads the fields as UTC, which keeps the host's zone out, and carries excess over: 32
  // January becomes 1 February. Week day and day of the year are ignored. The daylight field is
  // passed on as the preference when the local time is turned into an instant.
  return InstantOf(static_cast<int64_t>(timegm(&broken)), time.daylight_saving != 0);
}

bool DaylightNow() {
  const Model& m = State();
  return clockrules::DaylightAt(InstantSeconds(), m.time_zone, m.daylight_saving != 0);
}

// The instant and the moment of setting belong together: changing one alone would make
// InstantSeconds() jump.
void SetInstant(int64_t instant) {
  Model& m = State();
  m.clock_seconds = instant;
  m.clock_set_at = lineup::Now();
  m.clock_set_host = static_cast<int64_t>(std::time(nullptr));
}

// Works on Raw() because it also runs inside the model's first initialisation. The clock fields
// are saved up front, since assigning a new Model wipes them, and are put back only with
// keep_clock.
void Reset(bool keep_clock) {
  Model& m = Raw();
  int64_t seconds = m.clock_seconds;
  uint64_t set_at = m.clock_set_at;
  int64_t set_host = m.clock_set_host;
  int dst = m.clock_dst;
  m = Model();
  m.timers[0] = FactoryOnTimer();
  picture_product::Reset();
  for (WindowPicture& w : m.picture) {
    for (int p = 0; p < XPM_PICTURE_PRESET_COUNT; ++p) w.controls[p] = PresetDefaults(p);
    DefaultVideo(w.video);
  }
  m.advanced_property[0] = 4;
  // The cast keeps the 32-bit pattern, which an int shows as a negative number.
  m.advanced_property[1] = m.advanced_property[5] = m.advanced_property[7] = m.advanced_property[9] =
      static_cast<int>(0xFF000000u);
  m.advanced_property[2] = m.advanced_property[8] = m.advanced_property[10] = 4;
  m.advanced_property[3] = 3;
  m.advanced_property[4] = 7;
  m.advanced_property[6] = 6;
  if (keep_clock) {
    m.clock_seconds = seconds;
    m.clock_set_at = set_at;
    m.clock_set_host = set_host;
    m.clock_dst = dst;
  } else {
    // Must follow the assignment of the new Model, so that the factory time is converted with the
    // default zone and daylight setting, not the previous ones.
    m.clock_seconds = clockrules::InstantOf(FactoryClock, m.time_zone, m.daylight_saving != 0, false);
    m.clock_set_at = lineup::Now();
  }
}

bool ValidWindow(int window) { return window == 0 || window == 1; }

// Needs exactly three characters: "eng" passes, "en" and "engl" do not. At most four bytes are
// read, so a long or unterminated text is not run through.
bool ValidLanguage(const char* language) { return language && strnlen(language, 4) == 3; }

// The pointer to member selects which int of the model is read, so one body serves many getters.
// An injected status returns before out is written.
int GetField(const char* function, int* out, int Model::*field) {
  Guard guard(lineup::Lock());
  lineup::Call call(function);
  if (call.Injected()) return call.Done(call.Injected());
  if (!out) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *out = State().*field;
  call.Out("%d", *out);
  return call.Done(0);
}

int SetField(const char* function, int value, int Model::*field, int low, int high) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", value);
  if (call.Injected()) return call.Done(call.Injected());
  // Both limits are allowed values; anything outside is refused, not clamped, and the old value
  // stays.
  if (value < low || value > high) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  State().*field = value;
  return call.Done(0);
}

int SetFlag(const char* function, int value, int Model::*field) {
  Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", value);
  if (call.Injected()) return call.Done(call.Injected());
  // Any non-zero value is stored as 1.
  State().*field = value != 0;
  return call.Done(0);
}

int GetWindowField(const char* function, void* window, int* out, int WindowPicture::*field) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call(function, "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  // The window must be checked before it indexes picture below; out is left alone on failure.
  if (!out || !ValidWindow(w)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *out = State().picture[w].*field;
  call.Out("%d", *out);
  return call.Done(0);
}

}  // namespace settings

extern "C" {

void XPMSIM_ResetSettings(void) {
  settings::Guard guard(lineup::Lock());
  // Brings up the line-up and the model before the reset, which itself uses Raw() only.
  settings::State();
  settings::Reset(false);
  // Comes last, when the model already holds the factory on-timer.
  timers::Rearm();
}

int XPMSIM_SetAudioServices(int window, const char* languages) {
  settings::Guard guard(lineup::Lock());
  if (!settings::ValidWindow(window) || !languages) return XPM_ERR_INVALID_ARGUMENT;
  std::vector<std::string> services;
  std::string text(languages);
  // Splits at commas and keeps empty parts: "eng,spa" gives two services, and "eng," gives "eng"
  // and an empty one. The test for empty text is needed because the loop would otherwise add one
  // empty service.
  for (size_t start = 0; !text.empty() && start <= text.size();) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    services.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  settings::WindowSound& sound = settings::State().sound[window];
  sound.services = services;
  sound.current_service = 0;
  // Called once the new list is in place and the first service is current.
  tracks::KeepSound(window);
  return 0;
}

int XPMSIM_SetAudioReception(int stereo, int second_programme) {
  settings::Guard guard(lineup::Lock());
  settings::State().stereo = stereo != 0;
  settings::State().second_programme = second_programme != 0;
  return 0;
}

int XPMSIM_SetVideoContent(int window, const int32_t words[12]) {
  settings::Guard guard(lineup::Lock());
  if (!settings::ValidWindow(window) || !words) return XPM_ERR_INVALID_ARGUMENT;
  std::memcpy(settings::State().picture[window].video, words, sizeof settings::State().picture[window].video);
  return 0;
}

// Each output is optional and skipped when null; the text is cut to fit size, terminator included.
int XPMSIM_GetSampleCaption(int* shown, char* text, size_t size, int* x, int* y) {
  settings::Guard guard(lineup::Lock());
  const settings::Model& m = settings::State();
  if (shown) *shown = m.sample_shown;
  if (text && size) std::snprintf(text, size, "%s", m.sample_text.c_str());
  if (x) *x = m.sample_x;
  if (y) *y = m.sample_y;
  return 0;
}

int XPMSIM_GetRatingLanguages(char* list, size_t size) {
  settings::Guard guard(lineup::Lock());
  std::string joined;
  for (const std::string& code : settings::State().rating_languages) joined += (joined.empty() ? "" : ",") + code;
  if (list && size) std::snprintf(list, size, "%s", joined.c_str());
  // The full number of languages, even when the list was cut short or not asked for.
  return static_cast<int>(settings::State().rating_languages.size());
}

int XPMSIM_GetPowerState(int* mode, int* reason) {
  settings::Guard guard(lineup::Lock());
  if (mode) *mode = settings::State().standby_mode;
  if (reason) *reason = settings::State().standby_reason;
  return settings::State().power_on;
}

void XPMSIM_PowerOn(void) {
  settings::Guard guard(lineup::Lock());
  // A set already on is left untouched, so wake_up_reported is cleared only by a real change from
  // off to on.
  if (settings::State().power_on) return;
  settings::State().power_on = 1;
  settings::State().wake_up_reported = false;
  platform::video_plane_changed();
}

int XPMSIM_ResetCount(void) {
  settings::Guard guard(lineup::Lock());
  return settings::State().resets;
}

int XPMSIM_GetPictureNewPresetCount(void) {
  settings::Guard guard(lineup::Lock());
  return settings::State().new_picture_preset;
}

}  // extern "C"
