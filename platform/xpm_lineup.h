// Internal state of the simulated tuner, sources and channel maps, shared by
// the middleware families that serve it.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/xpm_channels.h"

namespace lineup {

struct Source {
  int id = 0;
  int type = 0;
  bool connected = false;
  std::string name;
  // The 3D format of the picture the device behind the input sends (1 2D).
  int format3d = 1;
};

struct Channel {
  int physical = 0;
  int major = 0;
  int minor = 0;
  bool digital = false;
  int signal = 0;
  int props = 0;  // XPM_CHANNEL_PROP_HIDDEN | XPM_CHANNEL_PROP_LOST; analog added on reading
  bool locked = false;
  uint32_t rings = 0;  // bit n: in ring n
  std::string name;
  int logo = 0;  // index of the channel's large logo
  // Audio-track languages and caption services {type 0 basic | 1 advanced,
  // number from 1} the channel carries; empty when the line-up lists none.
  std::vector<std::string> audio_tracks;
  std::vector<std::pair<int, int>> caption_services;
  int Properties() const { return props | (digital ? 0 : XPM_CHANNEL_PROP_ANALOG); }
};

bool Before(int major1, int minor1, int major2, int minor2);

struct Medium {
  std::vector<Channel> stored;  // the channel map, in channel order
  std::vector<Channel> air;     // what a scan can find, in channel order
  int first_physical = 2;
  int last_physical = 69;
  bool plugged = true;  // an unplugged antenna or cable input finds nothing on the air
  Channel* Find(int major, int minor);
  void Insert(const Channel& channel);
};

struct Window {
  int source = -1;
  // The last source shown here that the viewer watches (not the media
  // player's): where the set comes back after a restart.
  int watched = -1;
  XPM_VirtualChannel channel{-2, -2};
  uint32_t tune_generation = 0;
};

struct Scan {
  int state = 0;  // XPMSIM_ScanState
  uint32_t generation = 0;
  int medium = 0;
  bool analog = true;
  bool digital = true;
  bool additive = false;
  bool store = true;
  bool tune = false;
  bool replace = false;
  int physical = 0;
  int last = 0;
  std::vector<Channel> found;
  std::vector<Channel> epg;  // channels of a guide scan
  size_t epg_next = 0;
};

// An HDMI-CEC device behind an input, at one logical address.
struct CecDevice {
  int address = 0;
  int source = 0;
  bool connected = false;
  unsigned char physical[4] = {};
  std::string name;
};

// The HDMI-CEC link and the OEM properties of the board.
struct Device {
  bool cec_enabled = true;
  bool device_auto_power_off = true;
  bool tv_auto_power_on = true;
  unsigned char items[32] = {};
  unsigned char quick_items[32] = {};
  std::vector<CecDevice> cec_devices;  // ordered by logical address
  std::map<int, int> selected;         // source id -> logical address
  std::string ui_language = "eng";
  std::map<int, int> oem;
  std::map<int, int> oem_path[2];
};

// An entry of a favourite source ring: an input, or a channel of a tuner
// input on one medium (flag 1 cable).
struct RingSource {
  int source = 0;
  int flag = 0;
  int major = 0;
  int minor = 0;
  bool operator==(const RingSource&) const = default;
};

struct Model {
  Device device;
  std::vector<Source> sources;
  Medium media[2];
  int medium = 0;
  Window windows[2];
  int dual_mode = 0;
  int pip_audio = 0;
  int pip_position = 0;
  int volume = 30;
  int display[5] = {0, 0, 0, 960, 540};
  int video_window[4] = {0, 0, 0, 0};
  BCM_ChannelDisplay front{0, 0, 0};
  Scan scan;
  // Favourite source rings, the sub window's size and the hours the set has
  // been on.
  std::vector<RingSource> source_rings[XPM_RING_COUNT];
  int pip_size = 0;
  int power_on_hours = 0;
  // The downloadable rating region was reported in this run.
  bool region_reported = false;
  // Format (3 Dolby Digital, 4 Dolby Digital Plus) and channel mode (1 mono,
  // 2 stereo, 3-4 stereo with a second programme, 5-8 multi-channel) of the
  // audio each window's digital programme carries.
  int audio_format[2] = {3, 3};
  int audio_mode[2] = {2, 2};
  // What the device behind a digital input sends, by source id; inputs not
  // listed send PCM stereo at 48 kHz.
  struct InputAudio {
    int format = 5, mode = 2, rate = 0;
  };
  std::map<int, InputAudio> input_audio;
  Medium& Current() { return media[medium]; }
  const Source* FindSource(int id) const;
  bool IsTuner(int window) const;
};

// Reads a "tracks" line into a stored or on-air channel of the medium:
// "eng,spa" or "-", and "cc1,cs2" (basic 1, advanced 2) or "-".
bool ParseTracks(Medium& medium, int major, int minor, const std::string& audio, const std::string& captions);

// The model and the lock every entry point holds while it works on it.
std::recursive_mutex& Lock();
Model& State();

// One call of the system: formats the log line, applies an injected failure,
// records the result.
class Call {
 public:
  explicit Call(const char* function);
  Call(const char* function, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Non-zero when a failure was injected for the function.
  int Injected() const { return injected_; }
  // Adds the values handed back (logged after the status).
  void Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int Done(int status);

 private:
  void Begin(const char* function, const std::string& arguments);
  const char* function_ = nullptr;
  std::string line_;
  std::string out_;
  int injected_ = 0;
};

// Timeline of the middleware: actions run and reports are delivered in due
// order when the time comes. Actions run with the lock held.
uint64_t Now();
void After(uint32_t milliseconds, std::function<void()> action);
void Report(uint32_t kind, const void* data, uint32_t length);
void ReportWords(uint32_t kind, std::initializer_list<int32_t> words);

// Acquisition report of what a window shows now.
void ReportWindowAcquired(int window);
// The set switched on (its start, or a wake-up): each window reports what it
// acquires, as after a tune, unless a newer tune reports first.
void ReacquireAfterSwitchOn();
// What the on-timer's record chose, shown as the set wakes for it: the volume
// (0-100), the main window's input, and the channel when that input is a
// tuner and the channel is in the map of the medium (0 antenna, 1 cable; any
// other value the current one) that it was chosen from. A value the set does
// not have leaves what was shown last; an input it does not have, the
// channel too.
void ShowAtWakeUp(int source, XPM_VirtualChannel channel, int medium, int volume);
// Tunes the windows that show the tuner to the first channel of the master
// ring (after a medium change or a scan), or reports an empty map.
void RetuneToFirstChannel();

// Centre frequency of a North-American channel, in kHz.
int32_t ChannelFrequencyKhz(int physical);

}  // namespace lineup
