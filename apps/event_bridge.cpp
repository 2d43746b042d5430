/*
 * Carries middleware events, keys and work requests from other threads to the GUI thread.
 * xpmEventCallback copies a report into a record and posts it to the installed EventBuffer;
 * handleEvent, on the GUI thread, takes one event at a time and hands it to ew_xpmEventCallback,
 * handle_key_event or the request's own run. Records pass several gates and a validation before
 * they are traced and given to the event sink. A successful post transfers ownership of the record
 * or request to the buffer, and handleEvent frees it after use.
 */
#include "apps/event_bridge.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <cstring>
#include <deque>
#include <mutex>

#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "platform/bkni.h"
#include "platform/db.h"
#include "platform/mplcore.h"
#include "platform/oam.h"
#include "platform/siblings.h"
#include "platform/tvsm.h"
#include "platform/xpm.h"
#include "platform/xpm_event_kinds.h"
#include "platform/sim_clock.h"

namespace shell {

// ---- event buffer ----

struct EventBuffer::State {
  // Guards events and woken; capacity is set once in the constructor and only read afterwards.
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<GuiEvent> events;
  std::size_t capacity;
  // Remembers a wake call until a wait finds the queue empty, so a wake that arrives between two
  // waits is not lost.
  bool woken = false;
};

EventBuffer::EventBuffer(std::size_t capacity) : state_(new State) { state_->capacity = capacity; }

// Events still queued own their record or request, so these are released here. Pending requests
// are deleted without being run.
EventBuffer::~EventBuffer() {
  for (GuiEvent& event : state_->events) {
    if (event.type == GuiEvent::Type::kRecord) free_record(event.record);
    if (event.type == GuiEvent::Type::kRequest) delete event.request;
  }
}

std::uint32_t EventBuffer::post(const GuiEvent& event) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  // A full queue refuses the new event rather than dropping an old one. The event's record or
  // request then still belongs to the caller, who has to free it.
  if (state_->events.size() >= state_->capacity) return MPLCORE_QUEUE_FULL;
  state_->events.push_back(event);
  state_->changed.notify_one();
  return MPLCORE_QUEUE_OK;
}

// Returns false both on timeout and on a wake; the caller cannot tell them apart. Queued events go
// ahead of a wake: with two events queued and wake called, two waits return the events and the
// third returns false and clears the flag.
bool EventBuffer::wait(int timeout_ms, GuiEvent* event) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (!platform::clock::wait_until(lock, state_->changed, platform::clock::deadline_after_ms(timeout_ms),
                                   [&] { return !state_->events.empty() || state_->woken; }))
    return false;
  if (state_->events.empty()) {
    state_->woken = false;
    return false;
  }
  *event = state_->events.front();
  state_->events.pop_front();
  return true;
}

void EventBuffer::wake() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->woken = true;
  state_->changed.notify_all();
}

namespace {

std::mutex buffer_mutex;
std::shared_ptr<EventBuffer> installed_buffer;
// A borrowed pointer: nothing here deletes the sink, so whoever installs it must keep it alive
// until it has been replaced and no event is still being delivered to it.
std::atomic<EventSink*> event_sink{nullptr};
std::atomic<std::uint64_t> stale_keys{0};
std::atomic<void (*)(std::uint16_t)> network_listener{nullptr};
// GUI thread only: an event handled since the last look ran application code.
bool application_events = false;

constexpr std::uint32_t kDroppedCookieBits = 0xABCDEF00u;
constexpr std::uint32_t kFactoryWlanConnected = 0x86BE58ACu;
constexpr std::uint32_t kFactoryWlanFailed = 0x11CE33AFu;

// Applied before the record is created, so the scan handling in xpmEventCallback and everything on
// the GUI side need to know only the newer numbers. Kinds outside 14 to 18 pass through unchanged.
std::uint32_t renumbered(std::uint32_t kind) {
  switch (kind) {
    // The older numbers of the scan reports.
    case 14: return XPM_KIND_FULL_CHANNEL_SCAN_PROGRESS;
    case 15: return XPM_KIND_FULL_CHANNEL_SCAN_COMPLETED;
    case 16: return XPM_KIND_FULL_CHANNEL_SCAN_ABORTED;
    case 17: return XPM_KIND_SINGLE_CHANNEL_SCAN_COMPLETED;
    case 18: return XPM_KIND_SINGLE_CHANNEL_SCAN_ABORTED;
    default: return kind;
  }
}

const char* source_reason(std::int32_t reason) {
  switch (reason) {
    case 1: return "No Signal";
    case 2: return "Invalid Format";
    case 4: return "Rating Lock";
    default: return "Unknown";
  }
}

const char* channel_reason(std::int32_t reason) {
  switch (reason) {
    case 1: return "No Tuner Lock";
    case 2: return "Not In Stream";
    case 3: return "No Video";
    case 4: return "Channel Lock";
    case 5: return "Rating Lock";
    default: return "Unknown";
  }
}

std::uint32_t kind_flags(std::uint32_t kind) {
  switch (kind) {
// Expands the shared event table into one case per row, so a new row is picked up here without an
// edit. A kind absent from the table gets 0, which makes it untraced, unhandled and unable to
// release start-up.
#define TV_KIND_FLAGS(kind, name, minimum, text_at, flags, make, event_class) \
  case kind: return flags;
    XPM_EVENT_KINDS(TV_KIND_FLAGS)
#undef TV_KIND_FLAGS
    default: return 0;
  }
}

const char* plain_trace(std::uint32_t kind) {
  if ((kind_flags(kind) & XPM_KIND_TRACED) == 0) return nullptr;
  switch (kind) {
// The # operator turns the row's name into text at compile time, so the result is a string literal
// that needs no freeing.
#define TV_KIND_TRACE(kind, name, minimum, text_at, flags, make, event_class) \
  case kind: return "ew_xpmEventCallback: XPM_EVENT_" #name;
    XPM_EVENT_KINDS(TV_KIND_TRACE)
#undef TV_KIND_TRACE
    default: return nullptr;
  }
}

bool handled_kind(std::uint32_t kind) { return (kind_flags(kind) & XPM_KIND_HANDLED) != 0; }

// The trace lines printed before the event of a kind is created.
void trace_kind(const ValidRecord& r) {
  // Kinds flagged as traced get their fixed line here; the switch below adds lines for kinds whose
  // payload is worth printing. Payload fields are read through ValidRecord, so validation has to
  // come first.
  if (const char* text = plain_trace(r.kind())) print("%s\n", text);
  switch (r.kind()) {
    case XPM_KIND_SOURCE_NOT_ACQUIRED:
      print("ew_xpmEventCallback: XPM_EVENT_SOURCE_NOT_ACQUIRED (Reason: %s)\n", source_reason(r.w(2)));
      break;
    case XPM_KIND_FULL_CHANNEL_SCAN_PROGRESS:
    case XPM_KIND_SINGLE_CHANNEL_SCAN_COMPLETED:
      print("Channel[%2lu:] ", static_cast<unsigned long>(static_cast<std::uint32_t>(r.w(0))));
      // Word 7 is the number of pairs. With none there is no first pair to read, so scan_pair must
      // not be called.
      if (r.w(7) == 0)
        print(": No lock\n");
      else
        print(" %ld   NumChannels =%ld \n", static_cast<long>(r.scan_pair(0).first), static_cast<long>(r.w(7)));
      break;
    case XPM_KIND_CHANNEL_NOT_ACQUIRED:
      print("ew_xpmEventCallback: XPM_EVENT_CHANNEL_NOT_ACQUIRED (Reason: %s)\n", channel_reason(r.w(3)));
      break;
    case XPM_KIND_CHANNEL_MAP_EMPTY: print("\new_xpmEventCallback: XPM_EVENT_CHANNEL_MAP_EMPTY \n"); break;
    case XPM_KIND_PVR_PERF_STATUS:
      print("ew_xpmEventCallback: XPM_EVENT_PVR_PERF_STATUS\n");
      print("Test Status %d\n", r.w(1));
      // Two divisions by 1024 print gigabytes, so the word counts kilobytes: 1048576 prints as
      // 1.0GB. The cast keeps values above the signed range from printing as negative.
      print("Total Space %0.1fGB\n", static_cast<std::uint32_t>(r.w(2)) / 1024.0 / 1024.0);
      print("Available Space %0.1fGB\n", static_cast<std::uint32_t>(r.w(3)) / 1024.0 / 1024.0);
      print("USB Hard Disk Speed: %lf\n", r.f64(16));
      // The precision limits the output to the text's own size, so printing does not depend on a
      // terminating zero.
      print("USB File Type: %.*s\n", static_cast<int>(r.t(24).size()), r.t(24).data());
      break;
    case XPM_KIND_HDMI_SOURCE_NAME_UPDATED:
      print("ew_xpmEventCallback: XPM_EVENT_HDMI_SOURCE_NAME_UPDATED [%ld: %.*s]\n", static_cast<long>(r.w(0)),
            static_cast<int>(r.t(4).size()), r.t(4).data());
      break;
    case XPM_KIND_SOURCE_SIGNAL_DETECTED: print("ew_xpmEventCallback: XPM_EVENT_SOURCE_SIGNAL_DETECTED SrcId[%ld]\n", static_cast<long>(r.w(0))); break;
    case XPM_KIND_UPDATE_OSD_STRING:
      print("ew_xpmEventCallback: XPM_EVENT_UPDATE_OSD_STRING [%ld: %.*s]\n", static_cast<long>(r.w(0)),
            static_cast<int>(r.t(4).size()), r.t(4).data());
      break;
    case XPM_KIND_UPDATE_CEC_DECK_STATUS: print("ew_xpmEventCallback: XPM_EVENT_UPDATE_CEC_DECK_STATUS [%u]\n", static_cast<unsigned>(r.w(0))); break;
    case XPM_KIND_PARAMS_CEC_AUDIO_STATUS_UPDATE:
      print("ew_xpmEventCallback: XPM_EVENT_PARAMS_CEC_AUDIO_STATUS_UPDATE [%u]\n", static_cast<unsigned>(r.w(0)));
      break;
    case XPM_KIND_PARAMS_WLAN_SCAN_COMPLETE: print("XPM_EVENT_PARAMS_WLAN_SCAN_COMPLETE - status = %d\n", r.w(0)); break;
    case XPM_KIND_PARAMS_WLAN_CONNECT_COMPLETE: print("XPM_EVENT_PARAMS_WLAN_CONNECT_COMPLETE - status = %d\n", r.w(0)); break;
    case XPM_KIND_FACTORY_COMMAND:
      if (r.w(0) == 2) print("OAM_EVENT_CUSTOM_DISCRET_KEY %x\n", static_cast<unsigned>(r.w(1)));
      break;
    case XPM_KIND_REPORT_3DMODE:
      print("ew_xpmEventCallback: XPM_EVENT_REPORT_3DMODE PresWindow[%ld], SrcId[%ld], TransitionType[%ld]\n",
            static_cast<long>(r.w(0)), static_cast<long>(r.w(1)), static_cast<long>(r.b(8)));
      break;
    case XPM_KIND_REPORT_REGISTER_TABLE_CHANGED:
      print("XPM_EVENT_REPORT_REGISTER_TABLE_CHANGED is received for key[%.*s]\n", static_cast<int>(r.t(0).size()),
            r.t(0).data());
      break;
    case XPM_KIND_TV101_STATE:
      if (r.has_data()) print("ew_xpmEventCallback: XPM_EVENT_TV101_STATE(%d)\n", r.w(0));
      break;
    case XPM_KIND_RECORD_STATUS:
      print("ew_xpmEventCallback: XPM_EVENT_RECORD_STATUS\n");
      print("Recording Status %d\n", r.w(2));
      print("Recording TunerId %d\n", r.w(0));
      break;
    case XPM_KIND_USB_FORMAT:
      print("ew_xpmEventCallback: XPM_EVENT_USB_FORMAT\n");
      print("Recording Status %d\n", r.w(0));
      break;
    case XPM_KIND_EPG_FULL_CHANNEL_SCAN_PROGRESS:
      print("ew_xpmEventCallback: XPM_EVENT_EPG_FULL_CHANNEL_SCAN_PROGRESS\n");
      print("Channel[%d.%d] ", r.w(3), r.w(4));
      break;
    case XPM_KIND_CHECK_TMS_ACCOUNT:
      print("ew_xpmEventCallback: XPM_EVENT_CHECK_TMS_ACCOUNT\n");
      print("TMS Account Status %d\n", r.w(0));
      break;
    default:
      break;
  }
}

// Power bookkeeping after a wake-up by the power key.
void power_key_wake_up() {
  int property = 0;
  OAM_GetCustomizedProperty(107, &property);
  OAM_SetCustomizedProperty(107, property);
  TimerWakeupRecord();
  int status = 0;
  DB_Get_PowerDown_Status(&status);
  // The old status must be read before this write, as the switch below acts on the earlier value.
  // Storing 2 now means that a power loss before any other status is stored is found as 2 at the
  // next power-key wake-up. The crash reporter stores 3 for the same purpose.
  DB_Update_PowerDown_Status(2);
  switch (status) {
    case 1:
      print("Normal Power Off, The time is valid\n");
      XPM_PowerOnUpdateScheduledDataDB();
      break;
    case 2: print("Lost Power, we need wait time valid, thread\n"); break;
    case 3:
      print("System Crash Recovery\n");
      XPM_PowerOnUpdateScheduledDataDB();
      break;
    default: print("Unknow power status\n"); break;
  }
  SendAppPlayerNotifyMsg(7);
}

bool releases_start_up(std::uint32_t kind) { return (kind_flags(kind) & XPM_KIND_STARTUP) != 0; }

}  // namespace

void install_event_buffer(std::shared_ptr<EventBuffer> buffer) {
  std::lock_guard<std::mutex> lock(buffer_mutex);
  // Drops the reference to the earlier buffer. If nobody else holds it, its destructor runs here
  // and frees whatever was still queued.
  installed_buffer = std::move(buffer);
}

// Hands out a shared reference, so a thread that is posting keeps its buffer alive even if another
// one is installed meanwhile.
std::shared_ptr<EventBuffer> current_event_buffer() {
  std::lock_guard<std::mutex> lock(buffer_mutex);
  return installed_buffer;
}

void set_event_sink(EventSink* sink) { event_sink.store(sink); }
void set_network_status_listener(void (*listener)(std::uint16_t)) { network_listener.store(listener); }

// Returns 0 on success and 1 on failure. On failure the record stays with the caller, unlike
// post_internal, which frees it.
int post_xpm_event(PostedRecord* record) {
  auto buffer = current_event_buffer();
  if (!buffer || record == nullptr) return 1;
  return buffer->post(GuiEvent{GuiEvent::Type::kRecord, record, {}, nullptr}) == MPLCORE_QUEUE_OK ? 0 : 1;
}

// Takes over the record in either case: the buffer owns it after a successful post, and it is
// freed here after a failed one. A missing buffer is reported as MPLCORE_QUEUE_INVALID.
bool post_internal(PostedRecord* record, const char* who) {
  auto buffer = current_event_buffer();
  std::uint32_t result = buffer ? buffer->post(GuiEvent{GuiEvent::Type::kRecord, record, {}, nullptr}) : MPLCORE_QUEUE_INVALID;
  if (result == MPLCORE_QUEUE_OK) return true;
  print("%s: MPLCore_QueuePost = 0x%08X Failed\n", who, result);
  free_record(record);
  return false;
}

// The producer side of the bridge. The payload is copied into a new record, so the GUI thread
// works on the copy and not on the caller's data.
void xpmEventCallback(std::uint32_t cookie, std::uint32_t kind, const void* data, std::uint32_t length) {
  if (gTVProcessKeysandEvents.load() == 0) return;
  if (kind == XPM_KIND_IGNORED) return;
  if (data == nullptr) length = 0;
  // Network states are also reported straight to TVSM as two words: 0 becomes {0, 0}, 1 becomes
  // {0, 1} and 3 becomes {1, 1}. Another state, 2 included, only prints a message. In all these
  // cases the record is still queued below; only a payload shorter than the state word ends the
  // call.
  if (kind == XPM_KIND_NETWORK_INTERFACE) {
    if (length < 4) return;
    std::int32_t state;
    // Copied bytewise because the payload is an untyped pointer with no promised alignment.
    std::memcpy(&state, data, sizeof state);
    std::int32_t block[2];
    bool known = true;
    switch (state) {
      case 0: block[0] = 0; block[1] = 0; break;
      case 1: block[0] = 0; block[1] = 1; break;
      case 3: block[0] = 1; block[1] = 1; break;
      default: known = false; break;
    }
    if (known)
      TVSM_ReportAsyncEvent(1, 17, block, sizeof block);
    else
      print("\n\nNetwork Status is Unknown\n");
  }
  PostedRecord* record = new_record(cookie, renumbered(kind), data, length);
  if (record == nullptr) {
    print("xpmEventCallback: Out of memory\n");
    return;
  }
  // Word 8 of a scan payload pointed into the middleware's copy; the copy
  // carries the offset of its own pairs instead. A payload too short to hold
  // word 8 is left alone and refused on the GUI side.
  if ((record->kind == XPM_KIND_FULL_CHANNEL_SCAN_PROGRESS || record->kind == XPM_KIND_SINGLE_CHANNEL_SCAN_COMPLETED) && record->length >= kScanPairsOffset) {
    unsigned char* bytes = record_data(*record);
    std::int32_t pairs;
    // Byte 28 is word 7, the pair count, and byte 32 is word 8. With a count of 0 there are no
    // pairs to point to, and word 8 stays as it came.
    std::memcpy(&pairs, bytes + 28, sizeof pairs);
    if (pairs != 0) std::memcpy(bytes + 32, &kScanPairsOffset, sizeof kScanPairsOffset);
  }
  auto buffer = current_event_buffer();
  std::uint32_t result = buffer ? buffer->post(GuiEvent{GuiEvent::Type::kRecord, record, {}, nullptr}) : MPLCORE_QUEUE_INVALID;
  if (result != MPLCORE_QUEUE_OK) {
    print("xpmEventCallback: MPLCore_QueuePost = 0x%08X Failed\n", result);
    free_record(record);
  }
}

// Takes one record through the gates in a fixed order: flush marker, cookie, start-up release,
// handled kinds, validation. Only then does it trace, notify the listener and the sink, and run
// the follow-up actions. The record is borrowed; the caller frees it.
void ew_xpmEventCallback(const PostedRecord& record) {
  // The GUI-side gate: everything queued before the flush marker of a
  // disable-streaming command is dropped; the marker reopens this gate only.
  // The middleware gate stays as the command task left it.
  if (gKeyEventFlushMarkerFound.load() == 0) {
    if (record.kind == kKindFlushMarker) gKeyEventFlushMarkerFound.store(1);
    return;
  }
  print("ew_xpmEventCallback: Cookie = %x, Event = %x\n", record.cookie, record.kind);
  // Drops the record when all the mask's bits are set, whatever the others are: cookie 0xABCDEF07
  // is dropped, while 0xABCDEE07 lacks one bit and goes on.
  if ((record.cookie & kDroppedCookieBits) == kDroppedCookieBits) return;
  // Comes before the handled and validity checks, so a start-up kind releases the waiting start-up
  // even if its record is then refused.
  if (ctvInited.load() == 0 && releases_start_up(record.kind)) {
    if (BKNI_EventHandle start_up = g_ctv_event_id.load()) BKNI_SetEvent(start_up);
  }
  if (!handled_kind(record.kind)) {
    print("ew_xpmEventCallback: 0x%08X unhandled\n", record.kind);
    return;
  }
  if (record.kind == XPM_KIND_IGNORED) return;
  std::string reason;
  std::optional<ValidRecord> valid = validate_record(record, &reason);
  if (!valid) {
    print("ew_xpmEventCallback: 0x%08X dropped, %s\n", record.kind, reason.c_str());
    return;
  }
  // Reports without data that create nothing.
  if ((record.kind == XPM_KIND_NETWORK_INTERFACE || record.kind == XPM_KIND_TV101_STATE) && !valid->has_data()) return;

  trace_kind(*valid);
  // Set before the sink runs, so application code handling the wake-up already sees the power as
  // on. Standby is the reverse: the flag is cleared only after the sink has had the event.
  if (record.kind == XPM_KIND_PARAMS_WAKEUP) g_IsPowerOn.store(1);
  if (record.kind == XPM_KIND_NETWORK_INTERFACE) {
    if (auto listener = network_listener.load())
      listener(static_cast<std::uint16_t>(static_cast<std::uint32_t>(valid->w(0)) & 0xFFFFu));
  }
  // Without a sink the event itself goes nowhere, but the actions below still run.
  if (EventSink* sink = event_sink.load()) sink->record_event(*valid);

  switch (record.kind) {
    case XPM_KIND_PARAMS_WAKEUP:
      // The power bookkeeping is for a wake-up whose word 0 is 1; USB popup messages are enabled
      // again after any wake-up.
      if (valid->w(0) == 1) power_key_wake_up();
      XPM_EnableUSBPopupMsg();
      break;
    case XPM_KIND_PARAMS_STANDBY:
      g_IsPowerOn.store(0);
      break;
    case XPM_KIND_PARAMS_WLAN_CONNECT_COMPLETE: {
      // The connection result goes on to the factory-command interpreter.
      std::uint32_t payload[10] = {};
      payload[1] = valid->w(0) == 2 ? kFactoryWlanConnected : kFactoryWlanFailed;
      PostedRecord* result = new_record(0, XPM_KIND_FACTORY_COMMAND, payload, sizeof payload);
      if (result == nullptr) {
        print("ew_xpmEventCallback: Out of memory\n");
        break;
      }
      // Called directly instead of posted, so the result is handled before the next queued event
      // and cannot be refused by a full queue. The nesting ends after one level, because a factory
      // command has no case in this switch.
      ew_xpmEventCallback(*result);
      free_record(result);
      break;
    }
    default:
      break;
  }
}

// decide_key judges the key against the current time, and only a dispatch verdict goes further.
// Keys that waited too long are counted for stale_keys_dropped and discarded.
void handle_key_event(const KeyInput& key) {
  KeyDecision decision = decide_key(key, MPLCore_MonotonicMicros(), platform_cec_owns);
  if (decision.verdict == KeyVerdict::kTooOld) stale_keys.fetch_add(1);
  if (decision.verdict != KeyVerdict::kDispatch) return;
  EventSink* sink = event_sink.load();
  if (decision.front_panel_name != nullptr) {
    if (sink != nullptr) sink->front_panel_message(decision.front_panel_name);
    // The message goes out before the key itself, and this pause holds up the GUI thread between
    // the two.
    if (decision.pause_after_message) BKNI_Sleep(100);
  }
  if (sink != nullptr) sink->key_event(KeyDispatch{decision.gui_code, decision.front_panel});
}

// Handles at most one event; false means that the wait timed out or was woken with nothing queued.
// The idle and busy calls bracket the wait alone, so the handling counts as busy time.
bool handleEvent(EventBuffer& buffer, int timeout_ms) {
  GuiEvent event{};
  gui_cycle_idle();
  bool got = buffer.wait(timeout_ms, &event);
  gui_cycle_busy();
  if (!got) return false;
  // Must be decided before the dispatch, because the request is deleted once it has run. Records
  // and keys set the flag; a request does so unless it declares that it touches no objects.
  if (event.type != GuiEvent::Type::kRequest || event.request == nullptr || event.request->touches_objects())
    application_events = true;
  switch (event.type) {
    case GuiEvent::Type::kRecord:
      if (event.record != nullptr) {
        ew_xpmEventCallback(*event.record);
        free_record(event.record);
      }
      break;
    case GuiEvent::Type::kKey:
      handle_key_event(event.key);
      break;
    case GuiEvent::Type::kRequest:
      if (event.request != nullptr) {
        event.request->run();
        delete event.request;
      }
      break;
  }
  return true;
}

std::uint64_t stale_keys_dropped() { return stale_keys.load(); }

bool take_application_events() {
  // Reads and clears in two plain steps, which works because only the GUI thread uses the flag. A
  // second call without a new event in between returns false.
  const bool taken = application_events;
  application_events = false;
  return taken;
}

// Owns the request from the call on. If it cannot be queued it is deleted without being run, so
// the caller must not touch the pointer after either result.
bool post_gui_request(GuiRequest* request) {
  if (request == nullptr) return false;
  auto buffer = current_event_buffer();
  if (buffer && buffer->post(GuiEvent{GuiEvent::Type::kRequest, nullptr, {}, request}) == MPLCORE_QUEUE_OK)
    return true;
  delete request;
  return false;
}

// Must be called from a thread other than the GUI thread, which would otherwise wait for work that
// only it can run. A timeout does not cancel the work: it may still run later, so whatever it
// captures has to outlive this call.
std::string ask_gui(std::function<std::string()> work, int patience_ms) {
  struct Ask : GuiRequest {
    std::function<std::string()> work;
    std::promise<std::string> answer;
    void run() override { answer.set_value(work()); }
  };
  auto* ask = new Ask;
  ask->work = std::move(work);
  // The future is taken before posting, because the GUI thread may run and delete the request as
  // soon as it is queued. The answer's shared state outlives the request.
  std::future<std::string> answer = ask->answer.get_future();
  if (!post_gui_request(ask)) return "not posted";
  return answer.wait_for(std::chrono::milliseconds(patience_ms)) == std::future_status::ready ? answer.get()
                                                                                              : "timed out";
}

// Returns 1 when the message was sent and 0 on failure, the opposite sense to post_xpm_event.
int SendAppPlayerNotifyMsg(int number) {
  ntfy_message* message = nullptr;
  if (ntfy_convert_strings_to_sysv_msg(number, nullptr, nullptr, &message) != 0 || message == nullptr) {
    print("Failed to convert the notification message in thread in: %s\n", "SendAppPlayerNotifyMsg");
    return 0;
  }
  int sent = ntfy_send_sysv_msg(ntfy_get_mqid(), message);
  // Freed before the result is checked, so both the sent and the failed path release the message.
  ntfy_free_sysv_msg(message);
  if (sent != 0) {
    print("Failed to send the notification message in thread in: %s\n", "SendAppPlayerNotifyMsg");
    return 0;
  }
  return 1;
}

}  // namespace shell
