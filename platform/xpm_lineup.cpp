/*
 * Keeps the model of a simulated television set, filled from a line-up text file, together with a
 * timeline of delayed actions and reports. Calls of the middleware read and change the model
 * through State(), log themselves through Call and queue work with After() and Report().
 * DeliverUntil() takes that work off the timeline in order, either when XPMSIM_Pump() moves the
 * time on by hand or when the report thread finds an item due. Model, timeline, call log and
 * injected failures share the one recursive Lock(). The thread's own state has a second mutex,
 * which is taken after Lock() when both are needed.
 */
#include "platform/xpm_lineup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <deque>
#include <map>
#include <sstream>
#include <thread>

#include "platform/blocks_internal.h"
#include "platform/set_state.h"
#include "platform/sim_clock.h"
#include "platform/timer_internal.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_video_plane.h"

namespace lineup {
namespace {

// A non-empty `action` makes the item an action and `kind` and `data` are then ignored. `due` is
// in line-up milliseconds, and `sequence` decides between items due at the same moment.
struct Pending {
  uint64_t due;
  uint64_t sequence;
  std::function<void()> action;              // run under the lock, or
  uint32_t kind = 0;                         // a report to deliver
  std::vector<unsigned char> data;
};

// The call log keeps the newest lines only, so a long run cannot grow it.
constexpr size_t kCallLogLimit = 10000;

struct Control {
  bool recording = false;  // off unless a test or the console asks for it
  std::deque<std::string> calls;
  std::map<std::string, int> failures;
  uint64_t now = 0;
  uint64_t sequence = 0;
  std::vector<Pending> pending;  // unordered; the earliest is searched
  XPMSIM_ReportSink sink = nullptr;
  void* sink_context = nullptr;
  bool loaded = false;
};

Control& Ctl() {
  static Control control;
  return control;
}

Model& RawState() {
  static Model model;
  return model;
}

// vsnprintf returns the length the text wanted, not what it wrote, so the length is capped: a text
// of 600 characters returns 600 and yields the first 511.
std::string Format(const char* format, va_list args) {
  char buffer[512];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return {};
  return std::string(buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

// Parses one line-up file into a fresh model.
bool Parse(const char* path, Model& model, std::string& error) {
  // A failure part way leaves `model` half filled, so callers parse into a fresh one and move it
  // into place only on success.
  std::ifstream in(path);
  if (!in) {
    error = std::string("cannot open ") + path;
    return false;
  }
  std::string line;
  int number = 0;
  // Returns false so that a branch can write `return fail(...)`; the message reads path:line:
  // reason, with the line counted from 1.
  auto fail = [&](const std::string& why) {
    error = std::string(path) + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  // The result indexes Model::media, so -1 has to be refused before it is used; the conditions
  // below test it first for that reason.
  auto medium_of = [](const std::string& word) { return word == "ant" ? 0 : word == "cable" ? 1 : -1; };
  auto channel_of = [](const std::string& word, int& major, int& minor) {
    return std::sscanf(word.c_str(), "%d-%d", &major, &minor) == 2;
  };
  bool have_channel = false;
  // -2 stands for "no channel"; RetuneToFirstChannel() uses the same pair.
  int start_major = -2, start_minor = -2;
  while (std::getline(in, line)) {
    ++number;
    // Every line ends with a line end: a file cut in the middle of a line
    // would otherwise pass with a shortened name or number.
    if (in.eof()) return fail("the line is cut: the file ends in the middle of it");
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') continue;
    if (keyword == "source") {
      Source source;
      int connected = 0;
      if (!(words >> source.id >> source.type >> connected)) return fail("source: id, type, connected expected");
      source.connected = connected != 0;
      // The name is the rest of the line, blanks included; skipping the white space first keeps
      // the separator out of it.
      std::getline(words >> std::ws, source.name);
      if (model.FindSource(source.id)) return fail("source listed twice");
      model.sources.push_back(source);
    } else if (keyword == "range") {
      std::string medium;
      int first = 0, last = 0;
      if (!(words >> medium >> first >> last) || medium_of(medium) < 0 || first < 1 || last < first)
        return fail("range: medium, first and last physical channel expected");
      model.media[medium_of(medium)].first_physical = first;
      model.media[medium_of(medium)].last_physical = last;
    } else if (keyword == "unplugged") {
      std::string medium;
      if (!(words >> medium) || medium_of(medium) < 0) return fail("unplugged: ant or cable expected");
      model.media[medium_of(medium)].plugged = false;
    } else if (keyword == "channel") {
      std::string medium, number_text, type, flags, rings, name;
      Channel channel;
      if (!(words >> medium >> channel.physical >> number_text >> type >> channel.signal >> flags >> rings) ||
          medium_of(medium) < 0 || !channel_of(number_text, channel.major, channel.minor))
        return fail("channel: medium, physical, major-minor, type, signal, flags, rings expected");
      if (type != "atsc" && type != "ntsc" && type != "qam") return fail("channel type must be atsc, ntsc or qam");
      if (channel.signal < 0 || channel.signal > 100) return fail("signal must be 0 to 100");
      channel.digital = type != "ntsc";
      std::getline(words >> std::ws, name);
      // "-" gives an empty name, and longer names are cut so that they fit XPM_ChannelInfo::name
      // with its terminator.
      channel.name = name == "-" ? "" : name.substr(0, sizeof(XPM_ChannelInfo::name) - 1);
      bool on_air_only = false;
      if (flags != "-") {
        std::istringstream list(flags);
        std::string flag;
        while (std::getline(list, flag, ',')) {
          if (flag == "hidden") channel.props |= XPM_CHANNEL_PROP_HIDDEN;
          else if (flag == "lost") channel.props |= XPM_CHANNEL_PROP_LOST;
          else if (flag == "lock") channel.locked = true;
          else if (flag == "air") on_air_only = true;
          else return fail("unknown flag " + flag);
        }
      }
      if (rings != "-") {
        std::istringstream list(rings);
        std::string ring;
        while (std::getline(list, ring, ',')) {
          int n = std::atoi(ring.c_str());
          if (n < 0 || n >= XPM_RING_COUNT) return fail("ring out of range");
          // One bit for each ring: "0,2" gives 1 | 4 = 5. Ring 0 is the one searched when a first
          // channel has to be picked.
          channel.rings |= 1u << n;
        }
      }
      Medium& target = model.media[medium_of(medium)];
      if (target.Find(channel.major, channel.minor)) return fail("channel listed twice");
      // A lost channel is stored but not broadcast, so it stays out of `air`. The broadcast copy
      // drops rings and lock, which belong to the stored entry, and goes in before the first
      // higher number to keep `air` sorted.
      if (!(channel.props & XPM_CHANNEL_PROP_LOST)) {
        Channel broadcast = channel;
        broadcast.rings = 0;
        broadcast.locked = false;
        broadcast.props &= ~XPM_CHANNEL_PROP_LOST;
        auto at = std::find_if(target.air.begin(), target.air.end(), [&](const Channel& c) {
          return Before(broadcast.major, broadcast.minor, c.major, c.minor);
        });
        target.air.insert(at, broadcast);
      }
      // A channel flagged "air" is only broadcast: it is not stored, so Medium::Find() does not
      // return it.
      if (!on_air_only) target.Insert(channel);
    } else if (keyword == "start") {
      std::string what;
      words >> what;
      if (what == "medium") {
        std::string medium;
        words >> medium;
        if (medium_of(medium) < 0) return fail("start medium: ant or cable expected");
        model.medium = medium_of(medium);
      } else if (what == "source") {
        // The source has to be listed above this line, since it is looked up at once.
        int window = -1, id = -1;
        if (!(words >> window >> id) || window < 0 || window > 1 || !model.FindSource(id))
          return fail("start source: window 0 or 1 and a listed source expected");
        model.windows[window].source = id;
      } else if (what == "dual") {
        if (!(words >> model.dual_mode)) return fail("start dual: mode expected");
      } else if (what == "channel") {
        std::string text;
        if (!(words >> text) || !channel_of(text, start_major, start_minor)) return fail("start channel: major-minor");
        // Only remembered here and looked up after the last line, so this item may stand before
        // the channel lines and before "start medium".
        have_channel = true;
      } else {
        return fail("unknown start item " + what);
      }
    } else if (keyword == "cec") {
      CecDevice device;
      int connected = 0;
      std::string name;
      if (!(words >> device.address >> device.source >> connected >> name) || device.address < 0 ||
          device.address > 15 || !model.FindSource(device.source))
        return fail("cec: <address 0-15> <listed source> <connected> <name|->");
      device.connected = connected != 0;
      device.name = name == "-" ? "" : name.substr(0, 14);
      // The low four bits of the source id become the upper half of the first byte: source 3 gives
      // 0x30.
      device.physical[0] = static_cast<unsigned char>((device.source & 0x0F) << 4);
      auto& devices = model.device.cec_devices;
      // The list is sorted by address, so the first entry not below the new address is either its
      // duplicate or the place to insert.
      auto at = std::find_if(devices.begin(), devices.end(), [&](const CecDevice& d) { return d.address >= device.address; });
      if (at != devices.end() && at->address == device.address) return fail("cec: address listed twice");
      devices.insert(at, device);
    } else if (keyword == "3d") {
      int id = 0, format = 0;
      bool read = static_cast<bool>(words >> id >> format);
      auto source = std::find_if(model.sources.begin(), model.sources.end(), [&](const Source& s) { return s.id == id; });
      if (!read || source == model.sources.end() || format < -2 || format > 6 || format == -1)
        return fail("3d: <listed source> <format: -2 unsupported, 0 none, 1 2D, 2-6 3D>");
      source->format3d = format;
    } else if (keyword == "tracks") {
      std::string medium, text, audio, captions;
      int major = 0, minor = 0;
      if (!(words >> medium >> text >> audio >> captions) || medium_of(medium) < 0 ||
          !channel_of(text, major, minor))
        return fail("tracks: <ant|cable> <major>-<minor> <audio list> <caption list>");
      if (!ParseTracks(model.media[medium_of(medium)], major, minor, audio, captions))
        return fail("tracks: a listed channel, languages and cc<n>/cs<n> services expected");
    } else {
      return fail("unknown keyword " + keyword);
    }
  }
  if (model.sources.empty()) return fail("no source listed");
  if (have_channel && !model.Current().Find(start_major, start_minor)) return fail("start channel is not stored");
  // A window without a "start source" line shows the first listed source. Both the shown and the
  // watched source start out equal.
  for (Window& window : model.windows) {
    if (window.source < 0) window.source = model.sources.front().id;
    window.watched = window.source;
    window.channel = {start_major, start_minor};
  }
  // Without a start channel the windows take the first stored channel in ring 0, which is the
  // lowest number because the list is sorted. If ring 0 is empty they stay at -2, -2.
  if (!have_channel) {
    for (const Channel& c : model.Current().stored)
      if (c.rings & 1u) {
        for (Window& window : model.windows) window.channel = {c.major, c.minor};
        break;
      }
  }
  return true;
}

// `loaded` is set before parsing, so a file that cannot be read is reported once and not tried
// again on each call; the model then keeps its default state. The function takes no lock, so the
// caller holds Lock().
void EnsureLoaded() {
  Control& ctl = Ctl();
  if (ctl.loaded) return;
  ctl.loaded = true;
  Model fresh;
  std::string error;
  if (Parse(XPMSIM_DefaultLineupPath(), fresh, error)) {
    RawState() = std::move(fresh);
  } else {
    std::fprintf(stderr, "simulated line-up: %s\n", error.c_str());
  }
}

// Takes the earliest item due by `until` off the timeline.
bool TakeDue(uint64_t until, Pending& item) {
  Control& ctl = Ctl();
  auto best = ctl.pending.end();
  // Equal due times go by sequence, so items scheduled for one moment come out in the order they
  // were queued. With (due 300, seq 4), (300, 2) and (500, 1) and `until` 400, the item with
  // sequence 2 is taken.
  for (auto it = ctl.pending.begin(); it != ctl.pending.end(); ++it)
    if (it->due <= until &&
        (best == ctl.pending.end() || it->due < best->due || (it->due == best->due && it->sequence < best->sequence)))
      best = it;
  if (best == ctl.pending.end()) return false;
  item = std::move(*best);
  ctl.pending.erase(best);
  return true;
}

// The report thread sleeps until the earliest pending item is due, or until
// something new is scheduled; it never wakes on a period.
struct Runner {
  // Guards the thread handle, `stop`, `scheduled` and `passes`, and is the mutex `changed` waits
  // on.
  std::mutex mutex;
  std::condition_variable changed;
  std::thread thread;
  bool stop = false;
  uint64_t scheduled = 0;  // counts items put on the timeline
  uint64_t passes = 0;     // times the thread woke and looked at the timeline
  // Guarded by Lock(): while the thread runs, the line-up's time follows the
  // monotonic clock on from `base_ms`, its reading when the clock stood at
  // `start_us`. The line-up's time may stand ahead of the clock's reading
  // (it is moved on by hand too, and outlives a set started anew), so the
  // two are tied at the start rather than subtracted.
  bool running = false;
  uint64_t start_us = 0;
  uint64_t base_ms = 0;
};

Runner& TheRunner() {
  static Runner runner;
  return runner;
}

// With base_ms 5000 and start_us 2000000, a clock at 2750999 gives 5000 + 750 = 5750. A clock not
// past start_us counts as no time gone, because the unsigned difference would wrap round.
uint64_t ClockMs(const Runner& runner) {
  uint64_t now_us = platform::clock::now_us();
  return runner.base_ms + (now_us > runner.start_us ? (now_us - runner.start_us) / 1000u : 0);
}

// The clock reading (microseconds) at which the line-up's time reaches `ms`.
uint64_t ClockAt(const Runner& runner, uint64_t ms) {
  // Inverse of ClockMs(): with base_ms 5000 and start_us 2000000, line-up time 5300 gives 2300000.
  // A time at or before the base gives start_us, a deadline that has already passed.
  if (ms <= runner.base_ms) return runner.start_us;
  uint64_t ahead = ms - runner.base_ms;
  // Checked before multiplying, so a far due time becomes UINT64_MAX, the value for no deadline,
  // instead of wrapping to an early one.
  if (ahead > (UINT64_MAX - runner.start_us) / 1000u) return UINT64_MAX;
  return runner.start_us + ahead * 1000u;
}

// Under Lock(): brings the line-up's time up to the clock before an item is
// timed from it, so that a thread asleep for long does not date it back.
void CatchUp() {
  Runner& runner = TheRunner();
  if (!runner.running) return;
  // The maximum keeps the time from running backwards when it was pumped ahead of the clock.
  Ctl().now = std::max(Ctl().now, ClockMs(runner));
}

// Called under Lock(); the thread never takes Lock() while holding its own mutex.
void WakeRunner() {
  Runner& runner = TheRunner();
  {
    std::lock_guard<std::mutex> guard(runner.mutex);
    // Counted under the mutex, so the thread either sees the new count before it sleeps or is
    // already waiting when the notification comes; a wake-up cannot fall between the two.
    ++runner.scheduled;
  }
  runner.changed.notify_all();
}

// Delivers, in order, every item due by `until` (line-up milliseconds).
int DeliverUntil(std::unique_lock<std::recursive_mutex>& lock, uint64_t until) {
  // The lock must be held through `lock` alone: a second hold by the same thread would keep the
  // recursive mutex taken while the sink runs. The result counts reports, not actions.
  Control& ctl = Ctl();
  int delivered = 0;
  Pending item;
  while (TakeDue(until, item)) {
    // The time steps to each item's own moment. With no thread running, an action due at 300 that
    // calls After(100) gets 400, and it still runs in this call if `until` is 400 or later.
    ctl.now = std::max(ctl.now, item.due);
    if (item.action) {
      item.action();
      continue;
    }
    // Sink and context are copied as a pair, because XPMSIM_SetReportSink() may replace them once
    // the lock is released. `item` is local, so its data stays valid during the call; with no sink
    // the report is dropped but still counted.
    XPMSIM_ReportSink sink = ctl.sink;
    void* context = ctl.sink_context;
    // The sink may call back into the middleware.
    lock.unlock();
    if (sink) sink(context, item.kind, item.data.empty() ? nullptr : item.data.data(), static_cast<uint32_t>(item.data.size()));
    lock.lock();
    ++delivered;
  }
  // The time reaches `until` even if nothing was due. A sink that pumped further has already moved
  // it on, and the maximum keeps that.
  ctl.now = std::max(ctl.now, until);
  return delivered;
}

// One pass of the thread: delivers what is due and returns the clock time
// (microseconds) at which the next item falls due, UINT64_MAX for none.
uint64_t RunnerPass() {
  std::unique_lock<std::recursive_mutex> lock(Lock());
  EnsureLoaded();
  Runner& runner = TheRunner();
  // Whichever is later counts, the pumped time or the clock, so items passed over by neither are
  // left waiting.
  DeliverUntil(lock, std::max(Ctl().now, ClockMs(runner)));
  uint64_t next = UINT64_MAX;
  // Searched after the delivery, so items queued by actions and sinks during it are included.
  for (const Pending& item : Ctl().pending) next = std::min(next, item.due);
  if (next == UINT64_MAX) return UINT64_MAX;
  return ClockAt(runner, next);
}

void RunReports() {
  Runner& runner = TheRunner();
  std::unique_lock<std::mutex> lock(runner.mutex);
  while (!runner.stop) {
    // The count is read before the pass. Anything scheduled while the pass runs makes it differ,
    // so the wait ends at once and the timeline is looked at again.
    uint64_t seen = runner.scheduled;
    ++runner.passes;
    // The pass takes Lock(), while WakeRunner() takes this mutex with Lock() held; keeping it here
    // would let the two threads block each other.
    lock.unlock();
    uint64_t deadline = RunnerPass();
    lock.lock();
    platform::clock::wait_until(lock, runner.changed, deadline,
                                [&] { return runner.stop || runner.scheduled != seen; });
  }
}

}  // namespace

// The major number decides first, then the minor as a number: 7-2 comes before 7-10, and 7-10
// before 8-1.
bool Before(int major1, int minor1, int major2, int minor2) {
  return major1 < major2 || (major1 == major2 && minor1 < minor2);
}

// The stored channels stay sorted by number, so lookups are binary searches.
Channel* Medium::Find(int major, int minor) {
  // lower_bound gives the first channel not before the key, which may be a higher number, hence
  // the comparison afterwards. The pointer leads into `stored` and should not be kept across an
  // insertion or a reload.
  auto at = std::lower_bound(stored.begin(), stored.end(), std::pair{major, minor},
                             [](const Channel& c, std::pair<int, int> key) {
                               return Before(c.major, c.minor, key.first, key.second);
                             });
  if (at == stored.end() || at->major != major || at->minor != minor) return nullptr;
  return &*at;
}

void Medium::Insert(const Channel& channel) {
  // Does not refuse a number already stored but puts the new entry after it; the parser calls
  // Find() first to keep numbers unique.
  auto at = std::upper_bound(stored.begin(), stored.end(), channel, [](const Channel& key, const Channel& c) {
    return Before(key.major, key.minor, c.major, c.minor);
  });
  stored.insert(at, channel);
}

const Source* Model::FindSource(int id) const {
  for (const Source& s : sources)
    if (s.id == id) return &s;
  return nullptr;
}

// Window 1 counts only while dual_mode is not 0. Source types 1 and 12 are the ones that show
// channels; an unknown source gives false.
bool Model::IsTuner(int window) const {
  if (window < 0 || window > 1) return false;
  if (window == 1 && dual_mode == 0) return false;
  const Source* source = FindSource(windows[window].source);
  return source && (source->type == 1 || source->type == 12);
}

// Recursive because timeline actions run with it held and may call functions that take it again.
std::recursive_mutex& Lock() {
  static std::recursive_mutex mutex;
  return mutex;
}

Model& State() {
  EnsureLoaded();
  return RawState();
}

Call::Call(const char* function) { Begin(function, ""); }

// When both are needed, Begin() receives an already formatted text, so a "%" inside an argument is
// not interpreted a second time.
Call::Call(const char* function, const char* format, ...) {
  // The arguments are only formatted for the call log.
  std::string arguments;
  if (Ctl().recording) {
    va_list args;
    va_start(args, format);
    arguments = Format(format, args);
    va_end(args);
  }
  Begin(function, arguments);
}

void Call::Begin(const char* function, const std::string& arguments) {
  EnsureLoaded();
  function_ = function;
  if (Ctl().recording) line_ = std::string(function) + "(" + arguments + ")";
  // An injected status applies to each call of that function until XPMSIM_FailCall() removes it or
  // a line-up is loaded.
  auto found = Ctl().failures.find(function);
  if (found != Ctl().failures.end()) injected_ = found->second;
}

void Call::Out(const char* format, ...) {
  if (!Ctl().recording) return;
  va_list args;
  va_start(args, format);
  out_ = Format(format, args);
  va_end(args);
}

// Closes the log entry: a call with argument 1 and output 5 is logged as its name followed by "(1)
// = 0 -> 5". Output text is added only for status 0, and the status is passed through so that it
// can be returned directly.
int Call::Done(int status) {
  if (status == 0) set_state::CallDone(function_);
  if (Ctl().recording) {
    std::string line = line_ + " = " + std::to_string(status);
    if (status == 0 && !out_.empty()) line += " -> " + out_;
    Ctl().calls.push_back(std::move(line));
    // One line goes in and at most one comes out, so the log stays at its limit by losing the
    // oldest.
    if (Ctl().calls.size() > kCallLogLimit) Ctl().calls.pop_front();
  }
  return status;
}

// While the report thread runs, the time follows the clock even when nothing
// woke the thread lately.
uint64_t Now() {
  CatchUp();
  return Ctl().now;
}

// The action is queued even for a delay of 0 and runs later from DeliverUntil(), with Lock() held,
// so it can use State() directly. The caller holds Lock() too.
void After(uint32_t milliseconds, std::function<void()> action) {
  Control& ctl = Ctl();
  CatchUp();
  Pending item;
  item.due = ctl.now + milliseconds;
  item.sequence = ctl.sequence++;
  item.action = std::move(action);
  ctl.pending.push_back(std::move(item));
  WakeRunner();
}

// Due at once but only queued, so the sink is not entered from inside the call that reports. The
// data is copied and the caller's block may go; null data or length 0 reaches the sink as null and
// 0.
void Report(uint32_t kind, const void* data, uint32_t length) {
  Control& ctl = Ctl();
  CatchUp();
  Pending item;
  item.due = ctl.now;
  item.sequence = ctl.sequence++;
  item.kind = kind;
  if (data && length) item.data.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + length);
  ctl.pending.push_back(std::move(item));
  WakeRunner();
}

// The words go out in the machine's byte order, four bytes each: {0, 7, 1} makes a block of 12
// bytes.
void ReportWords(uint32_t kind, std::initializer_list<int32_t> words) {
  std::vector<int32_t> block(words);
  Report(kind, block.data(), static_cast<uint32_t>(block.size() * sizeof(int32_t)));
}

// The downloadable rating region comes with the first digital programme
// the main window shows in a run of the set.
void ReportRatingRegion(int window, const Channel& channel) {
  Model& m = State();
  if (m.region_reported || window != 0 || !channel.digital || !XPMSIM_RatingRegionDownloaded()) return;
  // The flag is part of the model and is set before queuing, so the region is reported once for
  // each model.
  m.region_reported = true;
  ReportWords(XPM_REPORT_RATING_REGION_UPDATED, {XPM_RATING_REGION_ALTERNATE_US});
}

// Judges what the window shows now and queues the matching report. Window 1 is ignored while
// dual_mode is 0.
void ReportWindowAcquired(int window) {
  Model& m = State();
  if (window < 0 || window > 1 || (window == 1 && m.dual_mode == 0)) return;
  const Source* source = m.FindSource(m.windows[window].source);
  if (!source) return;
  int blocked = BlockReason(window);
  if (!m.IsTuner(window)) {
    // A missing connection outranks a block: an unplugged source reports 1 whatever BlockReason()
    // gave.
    int status = !source->connected ? 1 : blocked;
    NoteReported(window, status);
    if (status == 0) ReportWords(XPM_REPORT_SOURCE_ACQUIRED, {window, source->id});
    else ReportWords(XPM_REPORT_SOURCE_NOT_ACQUIRED, {window, source->id, status});
    return;
  }
  XPM_VirtualChannel c = m.windows[window].channel;
  Channel* channel = m.Current().Find(c.major, c.minor);
  if (!channel) {
    NoteReported(window, -1);
    ReportWords(XPM_REPORT_CHANNEL_MAP_EMPTY, {window});
    return;
  }
  // A locked channel is refused before its signal is looked at; a rating
  // only where a programme comes in.
  int reason = blocked == BlockChannelLock ? blocked : channel->signal == 0 ? 1 : blocked;
  // With signal 0, a rating block gives reason 1, while a channel lock keeps its own reason.
  NoteReported(window, reason);
  if (reason != 0) {
    ReportWords(XPM_REPORT_CHANNEL_NOT_ACQUIRED, {window, c.major, c.minor, reason});
    return;
  }
  ReportWords(XPM_REPORT_CHANNEL_ACQUIRED, {window, c.major, c.minor});
  ReportRatingRegion(window, *channel);
}

void ReacquireAfterSwitchOn() {
  // As long as a tune's acquisition takes.
  constexpr uint32_t kAcquireMs = 300;
  Model& m = State();
  for (int w = 0; w < 2; ++w) {
    // A tune in the meantime raises tune_generation, and the delayed acquisition then does
    // nothing: captured 4, now 5, no report. It is captured by value because the action runs after
    // this function has returned.
    uint32_t generation = m.windows[w].tune_generation;
    After(kAcquireMs, [w, generation] {
      if (State().windows[w].tune_generation == generation) ReportWindowAcquired(w);
    });
  }
}

void ShowAtWakeUp(int source, XPM_VirtualChannel channel, int medium, int volume) {
  Model& m = State();
  // A volume outside 0 to 100 leaves the present one. It is applied before the source is looked
  // up, so it takes effect even when the source is unknown.
  if (volume >= 0 && volume <= 100) m.volume = volume;
  Window& main = m.windows[0];
  const Source* input = m.FindSource(source);
  if (!input) return;
  if (main.source != source) {
    main.source = source;
    // As a viewer's choice: the media player's sources are not watched.
    if (input->type != 7 && input->type != 9) main.watched = source;
    platform::threed_main_source_changed();
  }
  // A medium other than 0 or 1 names no map and matches the current one. The channel is restored
  // only if that map stores it; a remembered cable channel is not looked up among antenna
  // channels.
  bool same_map = (medium != 0 && medium != 1) || medium == m.medium;
  // IsTuner() reads the window's source, so this has to follow the change of source above.
  if (m.IsTuner(0) && same_map && m.Current().Find(channel.major, channel.minor)) main.channel = channel;
}

void RetuneToFirstChannel() {
  Model& m = State();
  XPM_VirtualChannel first{-2, -2};
  for (const Channel& c : m.Current().stored)
    if (c.rings & 1u) {
      first = {c.major, c.minor};
      break;
    }
  for (int w = 0; w < 2; ++w) {
    if (!m.IsTuner(w)) continue;
    // A window keeps its channel if it is still stored and ring 0 has a channel at all. With ring
    // 0 empty the window goes to -2, -2, for which ReportWindowAcquired() reports an empty channel
    // map.
    if (m.Current().Find(m.windows[w].channel.major, m.windows[w].channel.minor) && first.major != -2) continue;
    m.windows[w].channel = first;
    // Makes acquisitions still waiting from ReacquireAfterSwitchOn() lapse, so the window is not
    // reported twice.
    ++m.windows[w].tune_generation;
    ReportWindowAcquired(w);
  }
  platform::video_plane_changed();
}

}  // namespace lineup

extern "C" {

const char* XPMSIM_DefaultLineupPath(void) {
  const char* path = std::getenv("TV_LINEUP_FILE");
  // An empty variable counts as unset.
  return path && *path ? path : TV_DEFAULT_LINEUP;
}

// Parses into a separate model first, so a failure returns -1 and leaves the running line-up, log
// and timeline as they were. A null path means the default file.
int XPMSIM_LoadLineup(const char* path, char* error, size_t error_size) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Model fresh;
  std::string why;
  if (!lineup::Parse(path ? path : XPMSIM_DefaultLineupPath(), fresh, why)) {
    if (error && error_size) std::snprintf(error, error_size, "%s", why.c_str());
    return -1;
  }
  lineup::Control& ctl = lineup::Ctl();
  ctl.loaded = true;
  lineup::RawState() = std::move(fresh);
  ctl.calls.clear();
  ctl.failures.clear();
  // Waiting items refer to the old line-up. This has to come before timers::Rearm(), whose new
  // entries would otherwise be dropped as well. The time itself is not set back, and the report
  // sink stays.
  ctl.pending.clear();
  ctl.recording = true;
  // The timers outlive the line-up; their plan was on the timeline just dropped.
  timers::Rearm();
  platform::video_plane_changed();
  return 0;
}

// Switching off keeps the lines already logged.
void XPMSIM_SetCallRecording(int on) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Ctl().recording = on != 0;
}

int XPMSIM_CallCount(void) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  return static_cast<int>(lineup::Ctl().calls.size());
}

// Index 0 is the oldest line kept, so indexes shift once the log is full. Returns 1 for a line,
// cut to `size` if need be, and 0 for an index out of range or no buffer.
int XPMSIM_GetCall(int index, char* line, size_t size) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  const auto& calls = lineup::Ctl().calls;
  if (index < 0 || static_cast<size_t>(index) >= calls.size() || !line || size == 0) return 0;
  std::snprintf(line, size, "%s", calls[static_cast<size_t>(index)].c_str());
  return 1;
}

void XPMSIM_ClearCalls(void) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Ctl().calls.clear();
}

// Status 0 removes the injected failure instead of storing it.
void XPMSIM_FailCall(const char* function, int status) {
  if (!function) return;
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::EnsureLoaded();
  if (status == 0) lineup::Ctl().failures.erase(function);
  else lineup::Ctl().failures[function] = status;
}

// A delivery under way has already copied the old pair and may still call it after this returns,
// so the old context has to outlive that call.
void XPMSIM_SetReportSink(XPMSIM_ReportSink sink, void* context) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Ctl().sink = sink;
  lineup::Ctl().sink_context = context;
}

// Moves the time on from where it stands, not from the clock: at 1000, a pump of 300 delivers what
// is due up to 1300. A pump of 0 delivers only what is due already.
int XPMSIM_Pump(uint32_t milliseconds) {
  std::unique_lock<std::recursive_mutex> lock(lineup::Lock());
  lineup::EnsureLoaded();
  return lineup::DeliverUntil(lock, lineup::Ctl().now + milliseconds);
}

// Waiting actions are counted along with the reports.
int XPMSIM_PendingReports(void) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  return static_cast<int>(lineup::Ctl().pending.size());
}

// Starting twice is harmless: a thread that is still joinable is kept and the call returns 0.
int XPMSIM_StartThread(void) {
  lineup::Runner& runner = lineup::TheRunner();
  std::lock_guard<std::recursive_mutex> timeline(lineup::Lock());
  std::lock_guard<std::mutex> guard(runner.mutex);
  if (runner.thread.joinable()) return 0;
  // Ties the present clock reading to the present line-up time before the thread starts, so the
  // time runs on from where pumping left it. The new thread waits at runner.mutex until this
  // function returns.
  runner.start_us = platform::clock::now_us();
  runner.base_ms = lineup::Ctl().now;
  runner.running = true;
  runner.stop = false;
  runner.thread = std::thread(lineup::RunReports);
  return 0;
}

// The thread needs both mutexes to finish its pass, so it is joined with neither taken here. The
// caller must not hold Lock() and must not be the report thread itself, or the join could not
// complete.
void XPMSIM_StopThread(void) {
  lineup::Runner& runner = lineup::TheRunner();
  std::thread finished;
  {
    std::lock_guard<std::mutex> guard(runner.mutex);
    runner.stop = true;
    finished = std::move(runner.thread);
  }
  runner.changed.notify_all();
  if (finished.joinable()) finished.join();
  std::lock_guard<std::recursive_mutex> timeline(lineup::Lock());
  // Cleared after the join, so the time follows the clock until the last pass is over and then
  // stands still until pumped.
  runner.running = false;
}

// Gives 0 as soon as XPMSIM_StopThread() has taken the handle, even while the thread is finishing
// its last pass.
int XPMSIM_ThreadRunning(void) {
  lineup::Runner& runner = lineup::TheRunner();
  std::lock_guard<std::mutex> guard(runner.mutex);
  return runner.thread.joinable() ? 1 : 0;
}

int XPMSIM_HasReportSink(void) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  return lineup::Ctl().sink != nullptr ? 1 : 0;
}

int XPMSIM_ThreadPasses(void) {
  lineup::Runner& runner = lineup::TheRunner();
  std::lock_guard<std::mutex> guard(runner.mutex);
  return static_cast<int>(runner.passes);
}

// Each output may be null and is then skipped.
void XPMSIM_GetFrontDisplay(int32_t* mode, int32_t* major, int32_t* minor) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  const BCM_ChannelDisplay& front = lineup::State().front;
  if (mode) *mode = front.mode;
  if (major) *major = front.major;
  if (minor) *minor = front.minor;
}

int XPMSIM_ScanState(void) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  return lineup::State().scan.state;
}

// Looks only in the map of the current medium. The change queues no acquisition report here; the
// new signal counts when a window is next judged.
int XPMSIM_SetChannelSignal(int major, int minor, int signal) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  lineup::Channel* channel = lineup::State().Current().Find(major, minor);
  if (!channel || signal < 0 || signal > 100) return XPM_ERR_INVALID_ARGUMENT;
  channel->signal = signal;
  platform::video_plane_changed();
  return 0;
}

int XPMSIM_SetSourceSignal(int source, int present) {
  std::lock_guard<std::recursive_mutex> guard(lineup::Lock());
  for (lineup::Source& s : lineup::State().sources)
    if (s.id == source) {
      s.connected = present != 0;
      platform::video_plane_changed();
      return 0;
    }
  return XPM_ERR_INVALID_ARGUMENT;
}

}  // extern "C"
