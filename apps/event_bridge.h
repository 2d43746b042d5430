// The bridge from middleware reports, internal events and window keys to
// GUI events. The middleware side copies each report into a posted record
// and posts it to the GUI task's event buffer; the GUI side checks the
// record and hands it, validated, to the event sink, which creates the
// event object and dispatches it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "apps/event_record.h"
#include "apps/keys.h"

namespace shell {

// Work that another thread hands to the GUI thread through the event buffer,
// in order with the records and keys before it (the console's screenshots
// and its pacing of scripted keys). Run once on the GUI thread, or dropped
// unrun with the buffer; deleted either way.
class GuiRequest {
 public:
  virtual ~GuiRequest() = default;
  virtual void run() = 0;
  // Whether run() may touch the application's objects; one that only
  // answers (a barrier) leaves the collector nothing new to find.
  virtual bool touches_objects() const { return true; }
};

// One entry of the GUI task's event buffer: a posted record, a window key or
// a request.
struct GuiEvent {
  enum class Type { kRecord, kKey, kRequest } type;
  PostedRecord* record;  // owned by the entry for kRecord
  KeyInput key;
  GuiRequest* request = nullptr;  // owned by the entry for kRequest
};

// The GUI task's event buffer: bounded, many posters, one reader.
class EventBuffer {
 public:
  explicit EventBuffer(std::size_t capacity = 512);
  ~EventBuffer();  // frees records still queued
  EventBuffer(const EventBuffer&) = delete;
  EventBuffer& operator=(const EventBuffer&) = delete;
  // 0 on success, else an MPLCore queue status.
  std::uint32_t post(const GuiEvent& event);
  // Waits up to timeout_ms (-1: without limit) on the set's clock.
  bool wait(int timeout_ms, GuiEvent* event);
  // Ends the current or next wait at once, without an event.
  void wake();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The buffer of the running GUI task; the GUI task installs it at start and
// removes it at its end. Posts without a buffer fail.
void install_event_buffer(std::shared_ptr<EventBuffer> buffer);
std::shared_ptr<EventBuffer> current_event_buffer();

// What the GUI classes provide: the event objects made from records and keys.
struct KeyDispatch {
  std::uint16_t gui_code;
  bool front_panel;
};
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Creates the event object of a validated record and hands it to the
  // dispatch (which drops it while g_IsPowerOn is 0). Runs on the GUI thread.
  virtual void record_event(const ValidRecord& record) = 0;
  // The factory message naming a front-panel key, before the key itself.
  virtual void front_panel_message(const char* name) = 0;
  virtual void key_event(const KeyDispatch& key) = 0;
};
void set_event_sink(EventSink* sink);

// Middleware side (the subscribed callback).
void xpmEventCallback(std::uint32_t cookie, std::uint32_t kind, const void* data, std::uint32_t length);
// 0 on success, 1 on failure (also without an event buffer).
int post_xpm_event(PostedRecord* record);
// Posts an internal record of the shell; frees it when the post fails.
// `who` names the poster in the failure message.
bool post_internal(PostedRecord* record, const char* who);

// GUI side: one record taken from the event buffer (not freed here).
void ew_xpmEventCallback(const PostedRecord& record);
// GUI side: one window key event.
void handle_key_event(const KeyInput& key);
// How many key presses the GUI has dropped as too old so far.
std::uint64_t stale_keys_dropped();
// Waits for at most one event and handles it; false when none came.
bool handleEvent(EventBuffer& buffer, int timeout_ms);
// Whether the events handled since the last call ran any code of the
// application (a request that touches no object does not count).
bool take_application_events();
// Hands a request to the running GUI task; false (request deleted) without one.
bool post_gui_request(GuiRequest* request);
// The answer of `work` run on the GUI thread, from another thread: "not
// posted" without a GUI task, "timed out" when no answer came in `patience_ms`.
std::string ask_gui(std::function<std::string()> work, int patience_ms);

// Listener for network state changes (the media library's), low 16 bits of the state.
void set_network_status_listener(void (*listener)(std::uint16_t state));

int SendAppPlayerNotifyMsg(int number);

}  // namespace shell
