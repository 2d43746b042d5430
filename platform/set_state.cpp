#include "platform/set_state.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock_rules.h"
#include "platform/db_internal.h"
#include "platform/paths.h"
#include "platform/recording_internal.h"
#include "platform/safe_file.h"
#include "platform/state_text.h"
#include "platform/timer_internal.h"
#include "platform/guide_internal.h"
#include "platform/network_state.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_picture_product_state.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_video_plane.h"

namespace {

constexpr char kStateFile[] = "/mnt/nvram/middleware_state.txt";
constexpr size_t kLongestStateFile = 1 << 20;
// Changes of the next moment are written together: a key held down writes
// the file once, not once per step.
constexpr uint32_t kGatherMs = 1000;
// Files refused whole kept beside the state file; with all of them taken the
// newest refused replaces the last, and the set goes on keeping its state.
constexpr int kRefusedKept = 9;

using state_text::Reader;
using state_text::Writer;

// A key held down when the set stops is not held at its next start.
bool IsMomentaryOem(int property) {
  return property == XPM_OEM_PROPERTY_MUTE_HELD || property == XPM_OEM_PROPERTY_OK_HELD ||
         property == XPM_OEM_PROPERTY_INFO_HELD || property == XPM_OEM_PROPERTY_PANEL_MENU_HELD;
}

std::string Key(const char* family, int index, const char* field) {
  return std::string(family) + "." + std::to_string(index) + "." + field;
}

// ---- What the settings of picture, sound, captions, ratings, clock and
// timers keep.

// The clock as the file keeps it: its time, and the host's time then. It is
// written again only when it no longer tells the time within a few seconds,
// so that a running clock alone rewrites nothing.
struct KeptClock {
  int64_t to = 0, host = 0;
};
KeptClock& FileClock() {
  static KeptClock clock;
  return clock;
}
constexpr int64_t kClockDriftSeconds = 30;

void SaveSettings(Writer& out) {
  const settings::Model& m = settings::State();
  for (int w = 0; w < 2; ++w) {
    const settings::WindowPicture& p = m.picture[w];
    out.Int(Key("picture", w, "preset"), p.preset);
    for (int preset = 0; preset < XPM_PICTURE_PRESET_COUNT; ++preset)
      out.Ints(Key("picture", w, "controls.") + std::to_string(preset), p.controls[preset].data(), settings::ControlCount);
    out.Int(Key("picture", w, "view_mode"), p.view_mode);
    out.Int(Key("picture", w, "preferred_view_mode"), p.preferred_view_mode);
    out.Int(Key("picture", w, "super_resolution"), p.super_resolution);
    out.Int(Key("sound", w, "decode_mode"), m.sound[w].decode_mode);
  }
  const int picture[] = {m.backlight, m.color_temperature, m.dynamic_contrast, m.cinema_mode,
                         m.cm3d,      m.game_mode,         m.vdec_sensitivity, m.horizontal_position,
                         m.phase,     m.hline,             m.vline};
  out.Ints("picture.settings", picture, std::size(picture));
  out.Ints("picture.offset", m.offset, 3);
  out.Ints("picture.gain", m.gain, 3);
  out.Ints("picture.noise_reduction", m.noise_reduction, 2);
  out.Ints("picture.vertical_position", m.vertical_position, 2);
  const int sound[] = {m.muted,          m.balance,     m.bass,         m.treble,          m.speaker,
                       m.spdif,          m.hdmi_audio,  m.ext_output_muted, m.preferred_decode_mode,
                       m.tru_surround,   m.tru_volume,  m.ss_tru_surround,  m.ss_tru_volume,
                       m.aeq,            m.dynamic_volume, m.volume_levelling, m.equalizer, m.audio_delay};
  out.Ints("sound.settings", sound, std::size(sound));
  out.Text("sound.language", m.audio_language);
  out.Ints("caption.render", m.caption_render, 2);
  const int caption[] = {m.caption_decode_mode, m.basic_service, m.advanced_service};
  out.Ints("caption.settings", caption, std::size(caption));
  out.Ints("caption.advanced", m.advanced_property, std::size(m.advanced_property));
  out.Ints("caption.basic", m.basic_property, std::size(m.basic_property));
  for (const auto& [cell, locked] : m.us_child)
    out.Int("rating.child." + std::to_string(cell.first) + "." + std::to_string(cell.second), locked);
  for (const auto& [cell, locked] : m.us_age)
    out.Int("rating.age." + std::to_string(cell.first) + "." + std::to_string(cell.second), locked);
  for (const auto& [rating, locked] : m.movie) out.Int("rating.movie." + std::to_string(rating), locked);
  out.Ints("rating.canada.english", m.canada[0], 7);
  out.Ints("rating.canada.french", m.canada[1], 6);
  const int locks[] = {m.unrated, m.parental_state, m.front_panel, m.parental_mask};
  out.Ints("rating.settings", locks, std::size(locks));
  for (const auto& [source, locked] : m.source_locks) out.Int("rating.source." + std::to_string(source), locked);
  std::string languages;
  for (const std::string& code : m.rating_languages) languages += (languages.empty() ? "" : ",") + code;
  out.Text("rating.languages", languages);
  // The clock goes on while the set is off, as its clock chip does, whether
  // or not it was ever set.
  // The instant, UTC; older sets kept their local time as "clock.set_to".
  out.Int("clock.instant", FileClock().to);
  out.Int("clock.set_on_host", FileClock().host);
  const int clock[] = {m.clock_dst, m.auto_time, m.time_zone, m.daylight_saving};
  out.Ints("clock.settings", clock, std::size(clock));
  for (int id = 0; id < XPM_TIMER_COUNT; ++id)
    if (m.timers[id]) out.Bytes("timer." + std::to_string(id), m.timers[id]->data(), XPM_TIMER_RECORD_SIZE);
}

// A content bit of a TV rating: 0x1, 0x10 ... 0x1000000.
bool ContentBit(int bit) {
  for (int b = 0x1; b <= 0x1000000; b <<= 4)
    if (b == bit) return true;
  return false;
}

// A line of settings that stand on their own, each within its own range: a
// number out of its range is dropped alone and keeps its value in `values`.
template <size_t N>
void RangedInts(Reader& in, const std::string& key, int (&values)[N], const settings::Range (&ranges)[N]) {
  int lows[N], highs[N];
  for (size_t i = 0; i < N; ++i) lows[i] = ranges[i].low, highs[i] = ranges[i].high;
  in.EachInt(key, values, N, lows, highs);
}

void LoadRatings(Reader& in, const char* family, std::map<std::pair<int, int>, int>& table) {
  for (const std::string& rest : in.KeysAfter(std::string("rating.") + family + ".")) {
    const std::string key = std::string("rating.") + family + "." + rest;
    int age = 0, bit = 0;
    if (std::sscanf(rest.c_str(), "%d.%d", &age, &bit) != 2 || age < 1 || age > 5 || !ContentBit(bit)) {
      in.Drop(key);
      continue;
    }
    int locked = 0;
    if (in.Int(key, locked, 0, 1)) table[{age, bit}] = locked;
  }
}

// The set's clock as the file keeps it: the instant of the last write (an
// older set kept its local time) and the host's time then. The clock went on
// while the set was off, as its clock chip does.
void LoadClock(Reader& in, settings::Model& m) {
  const bool instant = in.Has("clock.instant"), local = !instant && in.Has("clock.set_to");
  if (!(instant || local) || !in.Has("clock.set_on_host")) return;
  const std::string key = instant ? "clock.instant" : "clock.set_to";
  const size_t mark = in.Mark();
  int64_t set_to = 0, set_on_host = 0;
  // Each by the rule the set's clock is set by: a time the set can show.
  if (in.Int64(key, set_to) &&
      !(local ? clockrules::Shown(set_to) : clockrules::InstantShown(set_to, m.time_zone, m.daylight_saving != 0)))
    in.Drop(key);
  if (in.Int64("clock.set_on_host", set_on_host) && !clockrules::HostTimeHolds(set_on_host))
    in.Drop("clock.set_on_host");
  if (in.Falls(mark, key)) return;
  if (local) set_to = clockrules::InstantOf(set_to, m.time_zone, m.daylight_saving != 0, m.clock_dst != 0);
  const int64_t now = set_to + std::max<int64_t>(0, static_cast<int64_t>(std::time(nullptr)) - set_on_host);
  // A host clock far ahead of the one that wrote the file would carry the
  // set's clock past what it can show.
  if (!clockrules::InstantShown(now, m.time_zone, m.daylight_saving != 0)) {
    in.Drop("clock.set_on_host");
    in.Falls(mark, key);
    return;
  }
  FileClock() = KeptClock{set_to, set_on_host};
  m.clock_seconds = now;
  m.clock_set_at = lineup::Now();
  m.clock_set_host = set_on_host + (m.clock_seconds - set_to);
}

void LoadSettings(Reader& in, const lineup::Model& line) {
  settings::Model m = settings::State();
  for (int w = 0; w < 2; ++w) {
    settings::WindowPicture& p = m.picture[w];
    in.Int(Key("picture", w, "preset"), p.preset, 0, XPM_PICTURE_PRESET_COUNT - 1);
    for (int preset = 0; preset < XPM_PICTURE_PRESET_COUNT; ++preset) {
      int controls[settings::ControlCount];
      settings::Range ranges[settings::ControlCount];
      std::copy(p.controls[preset].begin(), p.controls[preset].end(), controls);
      for (int c = 0; c < settings::ControlCount; ++c) ranges[c] = settings::ControlRange(static_cast<settings::Control>(c));
      RangedInts(in, Key("picture", w, "controls.") + std::to_string(preset), controls, ranges);
      std::copy(std::begin(controls), std::end(controls), p.controls[preset].begin());
    }
    in.Int(Key("picture", w, "view_mode"), p.view_mode, 0, 6);
    in.Int(Key("picture", w, "preferred_view_mode"), p.preferred_view_mode, 0, 0xFFF);
    in.Int(Key("picture", w, "super_resolution"), p.super_resolution, 0, 1);
    in.Int(Key("sound", w, "decode_mode"), m.sound[w].decode_mode, 0, 2);
  }
  int picture[] = {m.backlight, m.color_temperature, m.dynamic_contrast, m.cinema_mode,
                   m.cm3d,      m.game_mode,         m.vdec_sensitivity, m.horizontal_position,
                   m.phase,     m.hline,             m.vline};
  const settings::Range picture_ranges[] = {{0, 100}, {0, 10}, {0, 10}, {0, 255}, {0, 3}, {0, 1},
                                            {0, 3},   {0, 100}, {0, 30}, {-5, 5}, {0, 100}};
  RangedInts(in, "picture.settings", picture, picture_ranges);
  m.backlight = picture[0], m.color_temperature = picture[1], m.dynamic_contrast = picture[2];
  m.cinema_mode = static_cast<uint8_t>(picture[3]), m.cm3d = picture[4], m.game_mode = picture[5];
  m.vdec_sensitivity = picture[6], m.horizontal_position = picture[7], m.phase = picture[8];
  m.hline = picture[9], m.vline = picture[10];
  in.EachInt("picture.offset", m.offset, 3, -128, 127);
  in.EachInt("picture.gain", m.gain, 3, 0, 255);
  in.EachInt("picture.noise_reduction", m.noise_reduction, 2, 0, 4);
  int vertical[] = {m.vertical_position[0], m.vertical_position[1]};
  const settings::Range vertical_ranges[] = {settings::VerticalPositionRange(settings::VideoGeometry),
                                             settings::VerticalPositionRange(settings::PCGeometry)};
  RangedInts(in, "picture.vertical_position", vertical, vertical_ranges);
  std::copy(std::begin(vertical), std::end(vertical), m.vertical_position);
  int* sound_fields[] = {&m.muted,        &m.balance,        &m.bass,          &m.treble,     &m.speaker,
                         &m.spdif,        &m.hdmi_audio,     &m.ext_output_muted, &m.preferred_decode_mode,
                         &m.tru_surround, &m.tru_volume,     &m.ss_tru_surround,  &m.ss_tru_volume,
                         &m.aeq,          &m.dynamic_volume, &m.volume_levelling, &m.equalizer, &m.audio_delay};
  int sound[std::size(sound_fields)];
  for (size_t i = 0; i < std::size(sound); ++i) sound[i] = *sound_fields[i];
  const settings::Range sound_ranges[] = {{0, 1}, {-50, 50}, {0, 100}, {0, 100}, {0, 1}, {0, 2}, {0, 2},
                                          {0, 1}, {0, 2},    {0, 1},   {0, 1},   {0, 1}, {0, 1}, {0, 1},
                                          {0, 3}, {0, 1},    {0, 7},   {0, 250}};
  RangedInts(in, "sound.settings", sound, sound_ranges);
  for (size_t i = 0; i < std::size(sound); ++i) *sound_fields[i] = sound[i];
  std::string language = m.audio_language;
  if (in.Text("sound.language", language, 3) && language.size() != 3) in.Drop("sound.language");
  if (language.size() == 3) m.audio_language = language;
  in.EachInt("caption.render", m.caption_render, 2, 0, 2);
  int caption[] = {m.caption_decode_mode, m.basic_service, m.advanced_service};
  in.EachInt("caption.settings", caption, std::size(caption), 0, 63);
  m.caption_decode_mode = caption[0], m.basic_service = caption[1], m.advanced_service = caption[2];
  in.EachInt("caption.advanced", m.advanced_property, std::size(m.advanced_property), INT32_MIN, INT32_MAX);
  in.EachInt("caption.basic", m.basic_property, std::size(m.basic_property), INT32_MIN, INT32_MAX);
  // A file that keeps the locks lists every cell that is locked.
  if (in.Has("rating.settings")) m.us_child.clear(), m.us_age.clear(), m.movie.clear(), m.source_locks.clear();
  LoadRatings(in, "child", m.us_child);
  LoadRatings(in, "age", m.us_age);
  for (const std::string& rest : in.KeysAfter("rating.movie.")) {
    int rating = std::atoi(rest.c_str()), locked = 0;
    if (rest != std::to_string(rating) || rating < 1 || rating > 8) {
      in.Drop("rating.movie." + rest);
      continue;
    }
    if (in.Int("rating.movie." + rest, locked, 0, 1)) m.movie[rating] = locked;
  }
  in.EachInt("rating.canada.english", m.canada[0], 7, 0, 1);
  in.EachInt("rating.canada.french", m.canada[1], 6, 0, 1);
  int locks[] = {m.unrated, m.parental_state, m.front_panel, m.parental_mask};
  const settings::Range lock_ranges[] = {{0, 1}, {0, 2}, {0, 1}, {0, 255}};
  RangedInts(in, "rating.settings", locks, lock_ranges);
  m.unrated = locks[0], m.parental_state = locks[1], m.front_panel = locks[2];
  m.parental_mask = static_cast<uint8_t>(locks[3]);
  // A lift of the locks (state 1) was for the programme then watched: the
  // set starts with its locks holding.
  if (m.parental_state == 1) m.parental_state = 2;
  for (const std::string& rest : in.KeysAfter("rating.source.")) {
    int source = std::atoi(rest.c_str()), locked = 0;
    if (rest != std::to_string(source)) {
      in.Drop("rating.source." + rest);
      continue;
    }
    // An input the line-up no longer has keeps no lock.
    if (in.Int("rating.source." + rest, locked, 0, 1) && line.FindSource(source)) m.source_locks[source] = locked;
  }
  std::string languages;
  if (in.Has("rating.languages") && in.Text("rating.languages", languages, 64)) {
    std::vector<std::string> codes;
    for (size_t start = 0; !languages.empty() && start <= languages.size();) {
      size_t end = std::min(languages.find(',', start), languages.size());
      codes.push_back(languages.substr(start, end - start));
      start = end + 1;
    }
    if (std::all_of(codes.begin(), codes.end(), [](const std::string& code) { return code.size() == 3; }))
      m.rating_languages = std::move(codes);
    else
      in.Drop("rating.languages");
  }
  int clock[] = {m.clock_dst, m.auto_time, m.time_zone, m.daylight_saving};
  const settings::Range clock_ranges[] = {{0, 1}, {0, 3}, {0, clockrules::ZoneCount - 1}, {0, 1}};
  RangedInts(in, "clock.settings", clock, clock_ranges);
  m.clock_dst = clock[0], m.auto_time = clock[1], m.time_zone = clock[2], m.daylight_saving = clock[3];
  LoadClock(in, m);
  for (const std::string& rest : in.KeysAfter("timer.")) {
    const std::string key = "timer." + rest;
    int id = std::atoi(rest.c_str());
    if (rest != std::to_string(id) || id < 0 || id >= XPM_TIMER_COUNT) {
      in.Drop(key);
      continue;
    }
    std::array<uint8_t, XPM_TIMER_RECORD_SIZE> record{};
    if (!in.Bytes(key, record.data(), record.size())) continue;
    // As the set stores a timer: one it would refuse is not taken.
    if (!timers::RecordHolds(id, record.data())) {
      in.Drop(key);
      continue;
    }
    m.timers[id] = record;
  }
  settings::State() = std::move(m);
}

// ---- What the tuner, the inputs and the board keep.

void SaveLineup(Writer& out) {
  const lineup::Model& m = lineup::State();
  out.Int("tuner.medium", m.medium);
  for (int w = 0; w < 2; ++w) {
    // A set left in the media player comes back on what was watched before.
    int source = m.windows[w].source;
    const lineup::Source* shown = m.FindSource(source);
    if ((!shown || shown->type == 7 || shown->type == 9) && m.FindSource(m.windows[w].watched))
      source = m.windows[w].watched;
    out.Int(Key("window", w, "source"), source);
    const int channel[] = {m.windows[w].channel.major, m.windows[w].channel.minor};
    out.Ints(Key("window", w, "channel"), channel, 2);
  }
  const int tuner[] = {m.volume, m.pip_audio, m.pip_position, m.pip_size, m.power_on_hours};
  out.Ints("tuner.settings", tuner, std::size(tuner));
  for (int ring = 0; ring < XPM_RING_COUNT; ++ring) {
    out.Int(Key("ring", ring, "count"), static_cast<int64_t>(m.source_rings[ring].size()));
    for (size_t i = 0; i < m.source_rings[ring].size(); ++i) {
      const lineup::RingSource& e = m.source_rings[ring][i];
      const int entry[] = {e.source, e.flag, e.major, e.minor};
      out.Ints(Key("ring", ring, std::to_string(i).c_str()), entry, 4);
    }
  }
  for (int medium = 0; medium < 2; ++medium) {
    const std::vector<lineup::Channel>& stored = m.media[medium].stored;
    out.Int(Key("channels", medium, "count"), static_cast<int64_t>(stored.size()));
    for (size_t i = 0; i < stored.size(); ++i) {
      const lineup::Channel& c = stored[i];
      const int numbers[] = {c.physical, c.major, c.minor, c.digital, c.signal, c.props, c.locked,
                             static_cast<int>(c.rings), c.logo};
      std::string name = Key("channels", medium, std::to_string(i).c_str());
      out.Ints(name, numbers, std::size(numbers));
      out.Text(name + ".name", c.name);
    }
  }
  const lineup::Device& d = m.device;
  const int cec[] = {d.cec_enabled, d.device_auto_power_off, d.tv_auto_power_on};
  out.Ints("device.cec", cec, std::size(cec));
  int items[32], quick[32];
  std::copy(std::begin(d.items), std::end(d.items), items);
  std::copy(std::begin(d.quick_items), std::end(d.quick_items), quick);
  out.Ints("device.cec_items", items, 32);
  out.Ints("device.cec_quick_items", quick, 32);
  for (const auto& [source, address] : d.selected) out.Int("device.cec_selected." + std::to_string(source), address);
  out.Text("device.language", d.ui_language);
  for (const auto& [property, value] : d.oem)
    if (!IsMomentaryOem(property)) out.Int("device.oem." + std::to_string(property), value);
  for (int path = 0; path < 2; ++path)
    for (const auto& [property, value] : d.oem_path[path])
      out.Int("device.oem_path." + std::to_string(path) + "." + std::to_string(property), value);
}

// A whole decimal number, as SaveLineup wrote it.
bool NumberOf(const std::string& text, int& number) {
  number = std::atoi(text.c_str());
  return text == std::to_string(number);
}

// How many entries of a list kept as "<prefix>count" and "<prefix><n>" to
// read: up to the last one the file holds. A count that disagrees with the
// entries there is dropped, and the entries are read all the same; -1 when
// the file keeps no such list.
int ListLength(Reader& in, const std::string& prefix, int longest) {
  if (!in.Has(prefix + "count")) return -1;
  int count = -1, last = -1, present = 0;
  const bool counted = in.Int(prefix + "count", count, 0, longest);
  for (const std::string& rest : in.KeysAfter(prefix)) {
    int index = 0;
    if (!NumberOf(rest, index) || index < 0 || index >= longest) continue;
    last = std::max(last, index);
    ++present;
  }
  if (counted && count != present) in.Drop(prefix + "count");
  return last + 1;
}

void LoadLineup(Reader& in) {
  lineup::Model m = lineup::State();
  in.Int("tuner.medium", m.medium, 0, 1);
  for (int w = 0; w < 2; ++w) {
    // An input the line-up no longer has leaves the window where it is.
    int source = m.windows[w].source;
    in.Int(Key("window", w, "source"), source, -1, 1000);
    if (m.FindSource(source)) m.windows[w].source = m.windows[w].watched = source;
    int channel[] = {m.windows[w].channel.major, m.windows[w].channel.minor};
    in.Ints(Key("window", w, "channel"), channel, 2, -2, 0xFFFF);
    m.windows[w].channel = {channel[0], channel[1]};
  }
  int tuner[] = {m.volume, m.pip_audio, m.pip_position, m.pip_size, m.power_on_hours};
  const settings::Range tuner_ranges[] = {{0, 100}, {0, 1}, {0, 3}, {0, 2}, {0, INT32_MAX}};
  RangedInts(in, "tuner.settings", tuner, tuner_ranges);
  m.volume = tuner[0], m.pip_audio = tuner[1], m.pip_position = tuner[2], m.pip_size = tuner[3];
  m.power_on_hours = tuner[4];
  for (int medium = 0; medium < 2; ++medium) {
    // Without a list the medium keeps the channels it has.
    const int count = ListLength(in, Key("channels", medium, ""), 10000);
    if (count < 0) continue;
    lineup::Medium& target = m.media[medium];
    std::vector<lineup::Channel> stored;
    // A channel whose numbers or name the set cannot take is dropped alone.
    for (int i = 0; i < count; ++i) {
      const std::string name = Key("channels", medium, std::to_string(i).c_str());
      if (!in.Has(name)) continue;
      const size_t mark = in.Mark();
      int numbers[9] = {};
      lineup::Channel c;
      if (in.Ints(name, numbers, 9, -1, INT32_MAX)) {
        c.physical = numbers[0], c.major = numbers[1], c.minor = numbers[2], c.digital = numbers[3] != 0;
        c.signal = numbers[4], c.props = numbers[5], c.locked = numbers[6] != 0;
        c.rings = static_cast<uint32_t>(numbers[7]), c.logo = numbers[8];
        if (numbers[3] > 1 || c.signal > 100 || (c.props & ~(XPM_CHANNEL_PROP_HIDDEN | XPM_CHANNEL_PROP_LOST)) ||
            numbers[6] > 1 || c.rings >= (1u << XPM_RING_COUNT) ||
            (!stored.empty() && !lineup::Before(stored.back().major, stored.back().minor, c.major, c.minor)))
          in.Drop(name);
      }
      in.Text(name + ".name", c.name, sizeof(XPM_ChannelInfo::name) - 1);
      if (in.Falls(mark, name)) continue;
      // What the broadcast carries comes from the line-up, as before.
      for (const auto* list : {&target.stored, &target.air})
        for (const lineup::Channel& known : *list)
          if (known.major == c.major && known.minor == c.minor) {
            c.audio_tracks = known.audio_tracks;
            c.caption_services = known.caption_services;
          }
      stored.push_back(std::move(c));
    }
    target.stored = std::move(stored);
  }
  for (int ring = 0; ring < XPM_RING_COUNT; ++ring) {
    const int count = ListLength(in, Key("ring", ring, ""), 1000);
    if (count < 0) continue;
    std::vector<lineup::RingSource> entries;
    for (int i = 0; i < count; ++i) {
      int entry[4] = {};
      const std::string name = Key("ring", ring, std::to_string(i).c_str());
      if (!in.Has(name) || !in.Ints(name, entry, 4, -2, INT32_MAX)) continue;
      if (entry[1] < 0 || entry[1] > 1) {
        in.Drop(name);
        continue;
      }
      if (m.FindSource(entry[0])) entries.push_back({entry[0], entry[1], entry[2], entry[3]});
    }
    m.source_rings[ring] = std::move(entries);
  }
  lineup::Device& d = m.device;
  int cec[] = {d.cec_enabled, d.device_auto_power_off, d.tv_auto_power_on};
  in.EachInt("device.cec", cec, std::size(cec), 0, 1);
  d.cec_enabled = cec[0], d.device_auto_power_off = cec[1], d.tv_auto_power_on = cec[2];
  int items[32], quick[32];
  std::copy(std::begin(d.items), std::end(d.items), items);
  std::copy(std::begin(d.quick_items), std::end(d.quick_items), quick);
  in.EachInt("device.cec_items", items, 32, 0, 255);
  in.EachInt("device.cec_quick_items", quick, 32, 0, 255);
  std::copy(std::begin(items), std::end(items), d.items);
  std::copy(std::begin(quick), std::end(quick), d.quick_items);
  for (const std::string& rest : in.KeysAfter("device.cec_selected.")) {
    int source = 0, address = 0;
    if (!NumberOf(rest, source)) {
      in.Drop("device.cec_selected." + rest);
      continue;
    }
    if (in.Int("device.cec_selected." + rest, address, 0, 15) && m.FindSource(source)) d.selected[source] = address;
  }
  in.Text("device.language", d.ui_language, 3);
  for (const std::string& rest : in.KeysAfter("device.oem.")) {
    int property = 0, value = 0;
    if (!NumberOf(rest, property)) {
      in.Drop("device.oem." + rest);
      continue;
    }
    if (in.Int("device.oem." + rest, value, INT32_MIN, INT32_MAX)) d.oem[property] = value;
  }
  for (const std::string& rest : in.KeysAfter("device.oem_path.")) {
    int path = 0, property = 0, value = 0;
    size_t dot = rest.find('.');
    if (dot == std::string::npos || !NumberOf(rest.substr(0, dot), path) || path < 0 || path > 1 ||
        !NumberOf(rest.substr(dot + 1), property)) {
      in.Drop("device.oem_path." + rest);
      continue;
    }
    if (in.Int("device.oem_path." + rest, value, INT32_MIN, INT32_MAX)) d.oem_path[path][property] = value;
  }
  lineup::State() = std::move(m);
}

std::string Compose() {
  Writer out;
  SaveSettings(out);
  SaveLineup(out);
  picture_product::SaveState(out);
  recording::SaveState(out);
  dbsim::SaveTimerRows(out);
  guide::SaveState(out);
  network_state::SaveAddresses(out);
  network_state::SaveRadio(out);
  return out.Finish();
}

// Reads every family: a value the set cannot take is dropped alone, or with
// the smallest family it belongs to, and the rest is taken.
void Take(Reader& in) {
  LoadSettings(in, lineup::State());
  LoadLineup(in);
  picture_product::LoadState(in);
  recording::LoadState(in);
  dbsim::LoadTimerRows(in);
  guide::LoadState(in);
  network_state::LoadAddresses(in);
  network_state::LoadRadio(in);
}

// The names under which a refused file is kept, beside the state file.
std::vector<std::string> RefusedNames() {
  const std::string file = kStateFile, stem = file.substr(0, file.rfind('.'));
  std::vector<std::string> names = {stem + ".refused.txt"};
  for (int n = 2; n <= kRefusedKept; ++n) names.push_back(stem + ".refused." + std::to_string(n) + ".txt");
  return names;
}

// The keys dropped, for a message: printable, each cut short, and not all of
// a file full of them.
std::string Named(const std::vector<std::string>& dropped) {
  constexpr size_t kLongestName = 80, kMostNames = 16;
  std::string named;
  for (size_t i = 0; i < dropped.size() && i < kMostNames; ++i) {
    std::string name;
    for (char c : dropped[i].substr(0, kLongestName)) name += c >= 0x20 && c < 0x7F ? c : '?';
    if (dropped[i].size() > kLongestName) name += "...";
    named += (i ? ", " : "") + name;
  }
  if (dropped.size() > kMostNames) named += " and " + std::to_string(dropped.size() - kMostNames) + " more";
  return named;
}

// ---- Keeping the file.

struct Keeper {
  bool keeping = false;
  bool refused = false;  // the file could not be read: never written over this run
  bool gathering = false;
  uint64_t generation = 0;
  std::string last_written;
  // The writer thread, which alone writes the file, outside the set's lock.
  std::mutex mutex;
  std::condition_variable changed;
  std::thread thread;
  bool stop = false;
  std::optional<std::string> queued;
  bool writing = false;
  int last_error = 0;
};

Keeper& TheKeeper() {
  static Keeper keeper;
  return keeper;
}

void WriteLoop() {
  Keeper& k = TheKeeper();
  std::unique_lock<std::mutex> lock(k.mutex);
  for (;;) {
    k.changed.wait(lock, [&] { return k.stop || k.queued; });
    if (!k.queued) return;
    std::string text = std::move(*k.queued);
    k.queued.reset();
    k.writing = true;
    lock.unlock();
    int error = SafeFile::ReplaceSetFile(kStateFile, text.data(), text.size());
    lock.lock();
    k.writing = false;
    if (error != 0 && error != k.last_error)
      std::fprintf(stderr, "simulated set: cannot write %s (%s)\n", kStateFile, std::strerror(error));
    k.last_error = error;
    k.changed.notify_all();
  }
}

// Under the set's lock: hands the state to the writer when it changed.
void Queue() {
  Keeper& k = TheKeeper();
  if (!k.keeping || k.refused) return;
  KeptClock& clock = FileClock();
  int64_t host = static_cast<int64_t>(std::time(nullptr)), now = settings::InstantSeconds();
  int64_t told = clock.to + (host - clock.host);
  if (clock.host == 0 || told - now > kClockDriftSeconds || now - told > kClockDriftSeconds) clock = {now, host};
  std::string text = Compose();
  if (text == k.last_written) return;
  // Written anyway: with the clock as it is now, so that a start after a
  // kill comes back to it, not to one up to the drift behind, before which
  // the timers' times would not have begun yet.
  if (clock.to != now || clock.host != host) {
    clock = {now, host};
    text = Compose();
  }
  k.last_written = text;
  std::lock_guard<std::mutex> guard(k.mutex);
  k.queued = std::move(text);
  k.changed.notify_all();
}

// Waits until the writer has written everything handed to it; its result.
int WaitWritten() {
  Keeper& k = TheKeeper();
  std::unique_lock<std::mutex> lock(k.mutex);
  k.changed.wait(lock, [&] { return !k.queued && !k.writing; });
  return k.last_error;
}

void StopWriter() {
  Keeper& k = TheKeeper();
  std::thread finished;
  {
    std::lock_guard<std::mutex> guard(k.mutex);
    k.stop = true;
    finished = std::move(k.thread);
  }
  k.changed.notify_all();
  if (finished.joinable()) finished.join();
}

// Reads by the name the function has: a call that only reads (or converts
// a time) changes nothing.
bool OnlyReads(const char* function) {
  return std::strstr(function, "Get") || std::strstr(function, "_Is") || std::strstr(function, "IsEnabled") ||
         std::strstr(function, "Check") || std::strstr(function, "Retrieve") || std::strstr(function, "2LocalTime") ||
         std::strstr(function, "2NetworkSeconds");
}

}  // namespace

namespace set_state {

void CallDone(const char* function) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  Keeper& k = TheKeeper();
  if (!k.keeping || k.gathering || !function || OnlyReads(function)) return;
  k.gathering = true;
  uint64_t generation = k.generation;
  lineup::After(kGatherMs, [generation] {
    Keeper& keeper = TheKeeper();
    if (keeper.generation != generation) return;
    keeper.gathering = false;
    Queue();
  });
}

int WriteNow() {
  {
    std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
    Keeper& k = TheKeeper();
    if (!k.keeping) return -1;
    if (k.refused) return 0;
    ++k.generation;
    k.gathering = false;
    Queue();
  }
  return WaitWritten();
}

}  // namespace set_state

extern "C" {

int XPMSIM_KeepState(int on) {
  Keeper& k = TheKeeper();
  if (!on) {
    {
      std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
      k.keeping = false;
      k.gathering = false;
      ++k.generation;
    }
    WaitWritten();
    StopWriter();
    return 0;
  }
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  if (k.keeping) return 0;
  char host[4096];
  if (TV_MapSetPath(kStateFile, host, sizeof host) == 0) SafeFile::RemoveTemporary(host);
  std::string content;
  SafeFile::ReadResult read = SafeFile::ReadSetFile(kStateFile, kLongestStateFile, content);
  int result = 0;
  k.refused = false;
  k.last_written.clear();
  FileClock() = KeptClock{};
  Reader in;
  const char* refusal = nullptr;
  switch (read) {
    case SafeFile::ReadResult::Ok: {
      if (!in.Parse(content)) {
        refusal = "is damaged";
        break;
      }
      Take(in);
      if (!in.Dropped().empty())
        std::fprintf(stderr, "simulated set: %s: values the set cannot take were dropped, the rest is kept: %s\n",
                     kStateFile, Named(in.Dropped()).c_str());
      k.last_written = content;
      // A recording the last run did not end goes on at once; the other
      // timers whose time runs ask again.
      timers::ResumeUnderWay(recording::ResumeCut());
      timers::Rearm();
      platform::video_plane_changed();
      break;
    }
    case SafeFile::ReadResult::Absent: result = 1; break;
    case SafeFile::ReadResult::NotRegular: refusal = "is not a regular file, refused"; break;
    case SafeFile::ReadResult::TooLong: refusal = "is too long, refused"; break;
    case SafeFile::ReadResult::Unreadable:
      // A good file that cannot be read now is not written over.
      std::fprintf(stderr, "simulated set: %s cannot be read; its changes are not kept this time\n", kStateFile);
      k.refused = true;
      result = -1;
      break;
  }
  if (refusal) {
    // What the set refuses whole stays beside the file it writes from now on.
    std::string aside = SafeFile::SetAside(kStateFile, RefusedNames());
    if (aside.empty()) {
      k.refused = true;
      std::fprintf(stderr, "simulated set: %s %s; the set starts from its factory state and does not write over it\n",
                   kStateFile, refusal);
    } else {
      std::fprintf(stderr, "simulated set: %s %s; the set starts from its factory state and keeps it as %s\n",
                   kStateFile, refusal, aside.c_str());
    }
    result = -1;
  }
  {
    std::lock_guard<std::mutex> writer(k.mutex);
    k.stop = false;
    k.last_error = 0;
    if (!k.thread.joinable()) k.thread = std::thread(WriteLoop);
  }
  k.keeping = true;
  k.gathering = false;
  ++k.generation;
  return result;
}

int XPMSIM_SaveState(void) { return set_state::WriteNow(); }

const char* XPMSIM_StateFile(void) { return kStateFile; }

}  // extern "C"
