// Internal state of the simulated set's settings: picture per window and per
// preset, sound, captions, ratings, clock, timer table and power, shared by
// the middleware families that serve them. Guarded by lineup::Lock().
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xpm_lineup.h"
#include "platform/xpm_time.h"
#include "platform/xpm_timer.h"

namespace settings {

enum Control { Contrast, Brightness, Saturation, Hue, Sharpness, ControlCount };

// The values a setting takes, both ends included.
struct Range {
  int low, high;
  bool Holds(int value) const { return value >= low && value <= high; }
};

// The hue is kept about its neutral 0; the other controls run from 0 to 100.
Range ControlRange(Control control);

// The PC input keeps its own picture geometry; every other input shares one.
enum Geometry { VideoGeometry, PCGeometry };
Geometry GeometryOfMainSource();
// On a PC signal 50 is the centre; video is shifted from 16, 5 lines up to
// 10 down.
Range VerticalPositionRange(Geometry geometry);

struct WindowPicture {
  int preset = 0;
  std::array<std::array<int, ControlCount>, 9> controls{};
  int view_mode = 1;
  int preferred_view_mode = 1;
  int super_resolution = 0;
  int32_t video[12] = {};
};

struct WindowSound {
  int decode_mode = 1;
  int current_service = 0;
  std::vector<std::string> services{"eng", "spa"};
};

struct CaptionService {
  std::string language;
  uint8_t easy_reader = 0;
  uint8_t wide = 0;
};

struct Model {
  // Picture.
  WindowPicture picture[2];
  int backlight = 80;
  int offset[3] = {};
  int gain[3] = {128, 128, 128};
  // Factory values that every option showing them offers: colour temperature
  // and dynamic contrast in the middle of the automatic mode's sliders.
  int color_temperature = 5;
  int noise_reduction[2] = {1, 1};  // analog (4 automatic), digital
  int dynamic_contrast = 5;
  uint8_t cinema_mode = 0;
  int cm3d = 0;
  int game_mode = 0;
  int vdec_sensitivity = 0;
  int vertical_position[2] = {16, 50};  // by Geometry
  int horizontal_position = 50, phase = 15, hline = 0, vline = 50;
  int frozen = 0;
  int new_picture_preset = 0;  // times the presets were announced anew
  // Sound.
  int muted = 0;
  int balance = 0, bass = 50, treble = 50, speaker = 1;
  int spdif = 0, hdmi_audio = 0, ext_output_muted = 0;
  int preferred_decode_mode = 1;
  WindowSound sound[2];
  int stereo = 1, second_programme = 0;
  std::string audio_language = "eng";
  int tru_surround = 0, tru_volume = 0, ss_tru_surround = 0, ss_tru_volume = 0, aeq = 0;
  int dynamic_volume = 0, volume_levelling = 0, equalizer = 0, audio_delay = 0;
  // Captions.
  int caption_render[2] = {0, 0};
  int caption_decode_mode = 1;
  int basic_service = 1, advanced_service = 1;
  int advanced_property[11] = {};
  int basic_property[4] = {};
  int sample_shown = 0, sample_x = 0, sample_y = 0;
  std::string sample_text;
  // Ratings.
  std::map<std::pair<int, int>, int> us_child, us_age;
  std::map<int, int> movie;
  int canada[2][7] = {};
  int unrated = 0, parental_state = 2, front_panel = 0;
  uint8_t parental_mask = 0;
  std::map<int, int> source_locks;
  std::vector<std::string> rating_languages{"eng"};
  // Clock: the instant set (seconds since 1970, UTC), and the middleware's
  // time when it was set. The local time follows from the zone and whether
  // the viewer observes daylight saving time.
  int64_t clock_seconds = 0;
  uint64_t clock_set_at = 0;
  int64_t clock_set_host = 0;  // the host's time then (0: never set), to carry it across starts
  int clock_dst = 0;           // daylight time was in effect when the clock was last set
  int auto_time = 1;
  int time_zone = 0, daylight_saving = 0;
  // Timers: an id that was never written has no record.
  std::optional<std::array<uint8_t, XPM_TIMER_RECORD_SIZE>> timers[XPM_TIMER_COUNT];
  // Power and system.
  int power_on = 1, standby_mode = 0, standby_reason = 0;
  // The wake-up of this power-on has been reported to the application.
  bool wake_up_reported = false;
  // A POWER press that woke the set: its release is not a key either.
  int swallowed_release = -1;
  int resets = 0;
  std::string firmware = "T1.2.3-ul";
};

// Factory values of a picture preset.
std::array<int, ControlCount> PresetDefaults(int preset);
// Default description of the video a window shows (1080-line progressive).
void DefaultVideo(int32_t words[12]);

Model& State();
// The set's instant, in seconds since 1970 (UTC).
int64_t InstantSeconds();
// The set's local clock, in seconds counted as if local time were UTC.
int64_t ClockSeconds();
// The local time of an instant, and the instant of a local time, in the
// set's zone.
int64_t LocalOf(int64_t instant);
int64_t InstantOf(int64_t local, bool prefer_daylight);
// The local time of an instant in the set's zone, broken down, with whether
// daylight time is in effect then.
XPM_LocalTime LocalTimeAt(int64_t instant);
// The instant of a broken-down local time in the set's zone: its daylight
// word picks the daylight one of the hour that autumn's change repeats; a
// time of the hour spring's change skips is the daylight time an hour on.
// Fields out of their range carry over, as the C library's mktime does.
int64_t InstantOfLocalTime(const XPM_LocalTime& time);
// Whether daylight time is in effect now.
bool DaylightNow();
// The clock runs on from `instant`.
void SetInstant(int64_t instant);
// Settings back to factory values; `keep_clock` leaves the clock running.
void Reset(bool keep_clock);

bool ValidWindow(int window);
inline int WindowNumber(void* window) { return static_cast<int>(reinterpret_cast<intptr_t>(window)); }
// A three-letter code, read at most 4 bytes.
bool ValidLanguage(const char* language);

}  // namespace settings

namespace settings {

typedef std::lock_guard<std::recursive_mutex> Guard;

// One value of the model read or written by a middleware call, with its log
// line. Setters take values within [low, high] only.
int GetField(const char* function, int* out, int Model::*field);
int SetField(const char* function, int value, int Model::*field, int low, int high);
// The same for flags, stored as 0 or 1.
int SetFlag(const char* function, int value, int Model::*field);
int GetWindowField(const char* function, void* window, int* out, int WindowPicture::*field);

}  // namespace settings
