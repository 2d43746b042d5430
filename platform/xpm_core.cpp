/*
 * Simulates the core of the middleware: reports queued by queue_middleware_event are handed to
 * subscribers by one delivery thread, a second thread watches the hardware watchdog, and a group
 * of screen settings is kept for the calls that read and write them. Each of the three groups
 * lives in one instance created on first use, guarded by its own mutex. XPM_Init starts delivery
 * and the matching last XPM_Term stops it, while the watchdog thread starts with the first
 * time-out set. The TVCTL functions steer or inspect the same state, and reset_middleware stops
 * both threads before clearing it.
 */
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/control.h"
#include "platform/sim_clock.h"
#include "platform/sim_internal.h"
#include "platform/sim_state.h"
#include "platform/xpm.h"
#include "platform/media_samples.h"
#include "platform/xpm_sysinfo.h"

namespace platform {
namespace {

struct Report {
  std::uint32_t cookie;
  std::uint32_t kind;
  std::vector<unsigned char> data;
};

// The callback and cookie together identify an entry for unsubscribing. The cookie does not filter
// reports: each subscriber gets each delivered report, with the report's own cookie.
struct Subscriber {
  XPM_EventCallback callback;
  std::uint32_t cookie;
};

// The middleware's event delivery: a queue of reports and the thread that
// hands them to the subscribers.
struct Middleware {
  std::mutex mutex;
  // Shared by the delivery thread, a start waiting for the old thread to end, and
  // TVCTL_WaitEventsDelivered, so changes are announced with notify_all; notify_one could wake the
  // wrong waiter.
  std::condition_variable changed;
  std::deque<Report> reports;
  std::vector<Subscriber> subscribers;
  std::thread thread;
  // Kept apart from the thread object because stop_delivery moves that object out; it tells
  // whether a caller is inside one of the delivery callbacks.
  std::thread::id thread_id;
  // True from start_delivery until the delivery loop has really ended, so it stays true for a
  // while after stopping is set.
  bool running = false;
  bool stopping = false;
  // Set while callbacks run without the mutex; an empty queue alone does not mean the last report
  // has been handled.
  bool delivering = false;
  int initialised = 0;
  // Counts reports, not callback calls: one report given to three subscribers adds 1.
  int delivered = 0;
  int undelivered = 0;
  // Reports that came before anyone subscribed, oldest first: the first
  // subscriber gets them (a timer's warning while the application starts).
  std::deque<Report> held;
};

// So many reports wait for a first subscriber; older ones are dropped.
constexpr std::size_t kHeldReports = 64;

Middleware& middleware() {
  static Middleware instance;
  return instance;
}

// Body of the delivery thread. It takes one report at a time in queue order and holds the mutex
// except while callbacks run or it waits.
void deliver_reports() {
  auto& mw = middleware();
  pthread_setname_np(pthread_self(), "xpm_events");
  std::unique_lock<std::mutex> lock(mw.mutex);
  for (;;) {
    clock::wait_until(lock, mw.changed, UINT64_MAX, [&] { return mw.stopping || !mw.reports.empty(); });
    // Stopping wins over waiting reports: what is still queued stays there and goes out after the
    // next start.
    if (mw.stopping) break;
    Report report = std::move(mw.reports.front());
    mw.reports.pop_front();
    // The callbacks run from this copy without the mutex, so they may subscribe, unsubscribe or
    // queue reports themselves without deadlock. A change to the list takes effect from the next
    // report.
    std::vector<Subscriber> subscribers = mw.subscribers;
    if (subscribers.empty()) {
      ++mw.undelivered;
      // At 64 held reports the oldest makes room, so the 65th pushes out the first and the size
      // never exceeds the limit.
      if (mw.held.size() == kHeldReports) mw.held.pop_front();
      mw.held.push_back(std::move(report));
      mw.changed.notify_all();
      continue;
    }
    mw.delivering = true;
    lock.unlock();
    // The data pointer belongs to the local report and is valid only during the callback; a report
    // without data is passed as null with length 0.
    for (const Subscriber& subscriber : subscribers)
      subscriber.callback(report.cookie, report.kind, report.data.empty() ? nullptr : report.data.data(),
                          static_cast<std::uint32_t>(report.data.size()));
    lock.lock();
    mw.delivering = false;
    ++mw.delivered;
    mw.changed.notify_all();
  }
  mw.running = false;
  mw.changed.notify_all();
}

// Does nothing when delivery already runs. Otherwise it waits for a stopping thread to finish
// before it starts a new one, so two threads never take from the queue together.
void start_delivery() {
  auto& mw = middleware();
  std::unique_lock<std::mutex> lock(mw.mutex);
  if (mw.running && !mw.stopping) return;
  if (mw.running && std::this_thread::get_id() == mw.thread_id) {
    // Stopped and started again from one of its own callbacks: it goes on.
    mw.stopping = false;
    return;
  }
  // The loop clears running under the mutex as its last act, so once this wait returns the old
  // thread no longer needs the mutex and can be joined while it is held.
  clock::wait_until(lock, mw.changed, UINT64_MAX, [&] { return !mw.running; });
  if (mw.thread.joinable()) mw.thread.join();
  mw.stopping = false;
  mw.running = true;
  mw.thread = std::thread(deliver_reports);
  mw.thread_id = mw.thread.get_id();
}

// Ends the delivery thread and waits for it, except when called on that thread, which cannot join
// itself.
void stop_delivery() {
  auto& mw = middleware();
  std::thread finished;
  {
    std::lock_guard<std::mutex> lock(mw.mutex);
    if (!mw.thread.joinable()) return;
    mw.stopping = true;
    mw.changed.notify_all();
    // Stopped from one of its own callbacks: the thread ends by itself once
    // the callback returns and is joined by the next start or reset.
    if (std::this_thread::get_id() == mw.thread_id) return;
    // The handle is moved out so that the join happens after the mutex is released; the thread
    // needs the mutex to leave its loop, and joining under it would deadlock.
    finished = std::move(mw.thread);
  }
  finished.join();
}

// Hardware watchdog of the simulated set: when armed and not refreshed
// within its time-out, the set resets, which ends this process.
struct Watchdog {
  std::mutex mutex;
  std::condition_variable changed;
  std::thread thread;
  bool armed = false;
  bool thread_stop = false;
  // Each watching thread ends once told to stop, even when a new one was
  // started before it woke (an arming while the platform was being reset).
  std::uint64_t thread_round = 0;
  int timeout_s = 0;
  // Time on the set's clock of the last arming or refresh; the deadline is counted from here.
  std::uint64_t last_refresh_us = 0;
  int refreshes = 0;
  std::uint64_t armings = 0;  // wakes the thread to take a new time-out
  // Test hook: a poke wakes the thread for one look at the clock;
  // checked_poke is the last poke such a look was made after.
  std::uint64_t pokes = 0;
  std::uint64_t checked_poke = 0;
  std::condition_variable checked;
  std::atomic<bool> busy{false};
};

Watchdog& watchdog() {
  static Watchdog instance;
  return instance;
}

// Body of the watchdog thread. It ends when told to stop or when its round is no longer the
// current one: a thread started in round 0 leaves once stop_watch_thread has raised the round to
// 1.
void watch(std::uint64_t round) {
  auto& dog = watchdog();
  pthread_setname_np(pthread_self(), "xpm_watchdog");
  std::unique_lock<std::mutex> lock(dog.mutex);
  const auto stopped = [&] { return dog.thread_stop || dog.thread_round != round; };
  while (!stopped()) {
    // Sleeps until the time-out could have run out, or for ever while
    // disarmed; a refresh moves the deadline without waking the thread.
    std::uint64_t limit = static_cast<std::uint64_t>(dog.timeout_s) * 1000000u;
    // With a 5 s time-out and a refresh at 10 s the thread sleeps until 15 s. If a refresh came at
    // 12 s, it wakes at 15 s, finds only 3 s gone and sleeps again until 17 s.
    std::uint64_t deadline = dog.armed ? dog.last_refresh_us + limit : UINT64_MAX;
    std::uint64_t arming = dog.armings;
    clock::wait_until(lock, dog.changed, deadline,
                      [&] { return stopped() || dog.armings != arming || dog.pokes != dog.checked_poke; });
    std::uint64_t now = clock::now_us();
    // A clock that went back (a test handing the set's clock back to the
    // host's) restarts the count: read unsigned, it was a refresh long overdue.
    if (now < dog.last_refresh_us) dog.last_refresh_us = now;
    // Read again because the mutex was released during the wait and a new time-out may have been
    // set.
    limit = static_cast<std::uint64_t>(dog.timeout_s) * 1000000u;
    bool expired = dog.armed && !stopped() && now - dog.last_refresh_us >= limit;
    if (!expired) {
      // Any look at the clock that did not expire answers all pokes made so far, whatever woke the
      // thread.
      dog.checked_poke = dog.pokes;
      dog.checked.notify_all();
      continue;
    }
    // _exit neither flushes the stdio buffers nor runs destructors or exit handlers, so both
    // streams are flushed by hand.
    std::fflush(stdout);
    std::fprintf(stderr,
                 "\nWATCHDOG EXPIRED: not refreshed for %d s; the set resets and the application ends\n",
                 dog.timeout_s);
    std::fflush(stderr);
    _exit(TVCTL_WATCHDOG_EXIT_STATUS);
  }
}

// Disarms first, so the thread cannot expire on its way out, then joins outside the mutex, which
// the thread must take again to see the stop.
void stop_watch_thread() {
  auto& dog = watchdog();
  std::thread finished;
  {
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.armed = false;
    dog.thread_stop = true;
    ++dog.thread_round;
    dog.changed.notify_all();
    finished = std::move(dog.thread);
  }
  if (finished.joinable()) finished.join();
}

struct Screen {
  std::mutex mutex;
  bool loaded = false;
  int osd_state = 0;
  int caption_render = 1;
  int caption_render_calls = 0;
  int osd_writes = 0;
  // Calls of XPM_RenderClient by mode, 0 to 2; other modes are recorded as requests but not
  // counted.
  int render_calls[3] = {0, 0, 0};
  int back_to_tv_source = -1;
  int factory_mode = 0;
  int db_status = 0;
  int db_record_id = 0;
  std::string db_start_time;
  // Reads the configured defaults once; the caller holds the mutex. Setters call it before they
  // store, otherwise a later first load would overwrite the value just set.
  void load() {
    if (loaded) return;
    loaded = true;
    osd_state = static_cast<int>(default_int("xpm.osd_state", 0));
    caption_render = static_cast<int>(default_int("xpm.caption_render_state", 1));
    back_to_tv_source = static_cast<int>(default_int("xpm.back_to_tv_source", -1));
    factory_mode = static_cast<int>(default_int("xpm.factory_mode", 0));
  }
};

Screen& screen() {
  static Screen instance;
  return instance;
}

}  // namespace

// Copies the bytes into the report, so the caller may release its buffer on return. Null data or
// length 0 gives a report without data. It can be called from a callback, since the mutex is free
// then.
void queue_middleware_event(std::uint32_t cookie, std::uint32_t kind, const void* data, std::uint32_t length) {
  auto& mw = middleware();
  Report report{cookie, kind, {}};
  if (data != nullptr && length != 0) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    report.data.assign(bytes, bytes + length);
  }
  std::lock_guard<std::mutex> lock(mw.mutex);
  mw.reports.push_back(std::move(report));
  mw.changed.notify_all();
}

// Both threads are stopped before the state is cleared, so no report of the previous run reaches a
// subscriber of the next one.
void reset_middleware() {
  stop_delivery();
  stop_watch_thread();
  {
    auto& mw = middleware();
    std::lock_guard<std::mutex> lock(mw.mutex);
    if (mw.thread.joinable()) mw.thread.join();
    mw.reports.clear();
    mw.held.clear();
    mw.subscribers.clear();
    mw.initialised = 0;
    mw.delivered = 0;
    mw.undelivered = 0;
  }
  {
    auto& dog = watchdog();
    std::lock_guard<std::mutex> lock(dog.mutex);
    dog.thread_stop = false;
    // Armed again during the reset, it would have no time-out left.
    dog.armed = false;
    dog.timeout_s = 0;
    dog.refreshes = 0;
    dog.busy.store(false);
  }
  auto& view = screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  // Clearing the flag makes the load below read the defaults again, dropping values set during the
  // run.
  view.loaded = false;
  view.osd_writes = 0;
  view.caption_render_calls = 0;
  for (int& calls : view.render_calls) calls = 0;
  view.db_status = 0;
  view.db_record_id = 0;
  view.db_start_time.clear();
  view.load();
}

}  // namespace platform

extern "C" {

// A pair that is subscribed twice is stored twice and is then called twice for each report.
int XPM_SubscribeEventClient(XPM_EventCallback callback, uint32_t cookie) {
  if (callback == nullptr) return -1;
  {
    auto& mw = platform::middleware();
    std::lock_guard<std::mutex> lock(mw.mutex);
    mw.subscribers.push_back({callback, cookie});
    platform::record_request("XPM_SubscribeEventClient %u", cookie);
    // What nobody heard yet goes out first, in its order.
    mw.reports.insert(mw.reports.begin(), std::make_move_iterator(mw.held.begin()),
                      std::make_move_iterator(mw.held.end()));
    mw.held.clear();
    mw.changed.notify_all();
  }
  platform::report_wake_up_on_subscribe();
  return 0;
}

// Removes only the first matching pair and answers -1 when there is none, so a pair subscribed
// twice needs two calls.
int XPM_UnsubscribeEventClient(XPM_EventCallback callback, uint32_t cookie) {
  auto& mw = platform::middleware();
  std::lock_guard<std::mutex> lock(mw.mutex);
  for (auto it = mw.subscribers.begin(); it != mw.subscribers.end(); ++it) {
    if (it->callback == callback && it->cookie == cookie) {
      mw.subscribers.erase(it);
      platform::record_request("XPM_UnsubscribeEventClient %u", cookie);
      return 0;
    }
  }
  return -1;
}

// Calls are counted against XPM_Term: after two of these, the first XPM_Term leaves delivery
// running. A wallpaper that cannot be installed is reported on stderr and does not fail the call.
int XPM_Init(void) {
  platform::record_request("XPM_Init");
  XPMSIM_InstallLicence();
  if (std::string why = platform::media::InstallDefaultWallpaper(); !why.empty())
    std::fprintf(stderr, "platform: default wallpaper not installed: %s\n", why.c_str());
  // Comes before the lock below because start_delivery takes the same mutex, which is not
  // recursive.
  platform::start_delivery();
  auto& mw = platform::middleware();
  std::lock_guard<std::mutex> lock(mw.mutex);
  ++mw.initialised;
  return 0;
}

int XPM_Term(void) {
  platform::record_request("XPM_Term");
  {
    auto& mw = platform::middleware();
    std::lock_guard<std::mutex> lock(mw.mutex);
    // The count stops at 0, so an extra XPM_Term does not cancel out a later XPM_Init.
    if (mw.initialised > 0) --mw.initialised;
    if (mw.initialised > 0) return 0;
  }
  platform::stop_delivery();
  return 0;
}

// Leaves the thread alive: at its old deadline it finds the watchdog disarmed and then sleeps
// without a deadline until it is armed again.
int XPM_StopWatchdog(void) {
  auto& dog = platform::watchdog();
  std::lock_guard<std::mutex> lock(dog.mutex);
  dog.armed = false;
  platform::record_request("XPM_StopWatchdog");
  return 0;
}

int XPM_SetWatchdogTimeout(int seconds) {
  if (seconds <= 0) return -1;
  auto& dog = platform::watchdog();
  std::lock_guard<std::mutex> lock(dog.mutex);
  dog.timeout_s = seconds;
  dog.armed = true;
  dog.last_refresh_us = platform::clock::now_us();
  // The thread may be asleep on an older, later deadline; the changed count makes its wait end so
  // that it works out the new one.
  ++dog.armings;
  dog.changed.notify_all();
  if (!dog.thread.joinable()) {
    dog.thread_stop = false;
    dog.thread = std::thread(platform::watch, dog.thread_round);
  }
  platform::record_request("XPM_SetWatchdogTimeout %d", seconds);
  return 0;
}

// Only moves the start of the count; it does not arm a stopped watchdog.
int XPM_ResetWatchdog(void) {
  auto& dog = platform::watchdog();
  std::lock_guard<std::mutex> lock(dog.mutex);
  dog.last_refresh_us = platform::clock::now_us();
  ++dog.refreshes;
  return 0;
}

int XPM_CheckAliveStatus(int) { return platform::watchdog().busy.load() ? 1 : 0; }

int XPM_GetOsdState(void) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  return view.osd_state;
}

int XPM_SetOsdState(int state) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  view.osd_state = state;
  ++view.osd_writes;
  platform::record_request("XPM_SetOsdState %d", state);
  return 0;
}

int XPM_EnableCaptionRender(int enable) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  view.caption_render = enable ? 1 : 0;
  ++view.caption_render_calls;
  platform::record_request("XPM_EnableCaptionRender %d", enable ? 1 : 0);
  return 0;
}

int XPM_RenderClient(uint32_t handle, int mode) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  if (mode >= 0 && mode <= 2) ++view.render_calls[mode];
  platform::record_request("XPM_RenderClient %u %d", handle, mode);
  return 0;
}

int XPM_SetBack2TVSourceID(int source) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  view.back_to_tv_source = source;
  platform::record_request("XPM_SetBack2TVSourceID %d", source);
  return 0;
}

int XPM_GetBack2TVSourceID(int* source) {
  if (source == nullptr) return -1;
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  *source = view.back_to_tv_source;
  return 0;
}

int XPM_GetFactoryModeSetting(void*, int* factory_mode) {
  if (factory_mode == nullptr) return -1;
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  *factory_mode = view.factory_mode;
  return 0;
}

int XPM_Create_DB_RECORD_LOG_Internal(void) {
  platform::record_request("XPM_Create_DB_RECORD_LOG_Internal");
  return 0;
}

int XPM_Create_DB_CHANNEL_LOGO(void) {
  platform::record_request("XPM_Create_DB_CHANNEL_LOGO");
  return 0;
}

int XPM_PowerOnUpdateScheduledDataDB(void) {
  platform::record_request("XPM_PowerOnUpdateScheduledDataDB");
  return 0;
}

int XPM_EnableUSBPopupMsg(void) {
  platform::record_request("XPM_EnableUSBPopupMsg");
  return 0;
}

// Fills the outputs from what TVCTL_SetRecordLogStatus stored. A null output or a text size of 0
// gives -1 with nothing written.
int xpm_get_db_status(int* status, int* record_id, char* start_time, uint32_t text_size) {
  if (status == nullptr || record_id == nullptr || start_time == nullptr || text_size == 0) return -1;
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  *status = view.db_status;
  *record_id = view.db_record_id;
  // Leaves room for the terminator: a text of 10 characters in a buffer of 8 is cut to 7, and one
  // of 7 fits whole.
  std::size_t copied = view.db_start_time.size() < text_size ? view.db_start_time.size() : text_size - 1;
  std::memcpy(start_time, view.db_start_time.data(), copied);
  start_time[copied] = '\0';
  return 0;
}

// ---- control side ----

void TVCTL_InjectEvent(uint32_t cookie, uint32_t kind, const void* data, uint32_t length) {
  platform::queue_middleware_event(cookie, kind, data, length);
}

// Answers 1 once the queue is empty and no callback runs, 0 on time-out. Reports held for a first
// subscriber count as dealt with. Called from a callback it can only time out, as delivering stays
// set until that callback returns.
int TVCTL_WaitEventsDelivered(int timeout_ms) {
  auto& mw = platform::middleware();
  std::unique_lock<std::mutex> lock(mw.mutex);
  return platform::clock::wait_until(lock, mw.changed, platform::clock::deadline_after_ms(timeout_ms),
                           [&] { return mw.reports.empty() && !mw.delivering; })
             ? 1
             : 0;
}

int TVCTL_EventSubscriberCount(void) {
  auto& mw = platform::middleware();
  std::lock_guard<std::mutex> lock(mw.mutex);
  return static_cast<int>(mw.subscribers.size());
}

int TVCTL_MiddlewareRunning(void) {
  auto& mw = platform::middleware();
  std::lock_guard<std::mutex> lock(mw.mutex);
  return mw.running && !mw.stopping ? 1 : 0;
}

void TVCTL_SetMiddlewareBusy(int busy) { platform::watchdog().busy.store(busy != 0); }

// Makes the watchdog thread look at the clock once and waits for that look; answers 0 on time-out
// or when no thread was started.
int TVCTL_WaitForWatchdogCheck(int timeout_ms) {
  auto& dog = platform::watchdog();
  std::unique_lock<std::mutex> lock(dog.mutex);
  if (!dog.thread.joinable()) return 0;
  // Waiters keep their own poke number and accept any later one, so a single look can release
  // several of them.
  std::uint64_t poke = ++dog.pokes;
  dog.changed.notify_all();
  // Real time bounds this wait: the set's clock may be the manual one.
  return dog.checked.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                              [&] { return dog.checked_poke >= poke; })
             ? 1
             : 0;
}

TVCTL_WatchdogState TVCTL_GetWatchdog(void) {
  auto& dog = platform::watchdog();
  std::lock_guard<std::mutex> lock(dog.mutex);
  TVCTL_WatchdogState state{};
  state.armed = dog.armed ? 1 : 0;
  state.timeout_s = dog.timeout_s;
  state.refreshes = dog.refreshes;
  std::uint64_t now = platform::clock::now_us();
  // A clock that went back gives 0 instead of a huge unsigned difference; the next line caps the
  // value to 32 bits.
  std::uint64_t since_ms = now > dog.last_refresh_us ? (now - dog.last_refresh_us) / 1000u : 0;
  state.since_refresh_ms = static_cast<uint32_t>(std::min<std::uint64_t>(since_ms, UINT32_MAX));
  return state;
}

TVCTL_ScreenState TVCTL_GetScreen(void) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  TVCTL_ScreenState state{};
  state.osd_state = view.osd_state;
  state.osd_writes = view.osd_writes;
  state.caption_render = view.caption_render;
  state.caption_render_calls = view.caption_render_calls;
  state.render_clear_calls = view.render_calls[2];
  state.render_update_calls = view.render_calls[1];
  XPM_GetCurrentSource(nullptr, &state.current_source);
  state.back_to_tv_source = view.back_to_tv_source;
  return state;
}

void TVCTL_SetFactoryMode(int on) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.load();
  view.factory_mode = on;
}

void TVCTL_SetRecordLogStatus(int status, int record_id, const char* start_time) {
  auto& view = platform::screen();
  std::lock_guard<std::mutex> lock(view.mutex);
  view.db_status = status;
  view.db_record_id = record_id;
  view.db_start_time = start_time != nullptr ? start_time : "";
}

}  // extern "C"
