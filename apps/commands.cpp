/*
 * Carries service-manager commands from the callbacks that receive them to the command task that
 * acts on them. A command is copied into a record and queued by the callback; the command task
 * takes it off, lets the handler act and frees it. What the GUI must learn goes on as internal
 * records, and streaming results go back as asynchronous events. Caption rendering is settled
 * between three threads through two flags under one mutex, so a change to either flag has to be
 * weighed against the other.
 */
#include "apps/commands.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "apps/event_bridge.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "platform/mplcore.h"
#include "platform/siblings.h"
#include "platform/tvsm.h"
#include "platform/xpm.h"

namespace shell {
namespace {

// Caption decisions read and write two flags together; the OSD-state
// callback, the command task and the GUI loop decide on different threads.
std::mutex caption_mutex;
std::atomic<void (*)(int)> tv101_hook{nullptr};

constexpr int kMultimediaAppId = 5;
constexpr int kStandbyModeNoSourceChange = 2;

void report_streaming(int streaming) {
  std::int32_t block[2] = {streaming, 0};
  TVSM_ReportAsyncEvent(1, 3, block, sizeof block);
}

// A payload under 4 bytes reads as 0, which callers can't tell from a real 0, so they check the
// length first where it matters. The bytes are copied out because the payload need not be aligned
// for an integer.
std::int32_t first_word(const PostedRecord& command) {
  std::int32_t value = 0;
  if (command.length >= 4) std::memcpy(&value, record_data(command), sizeof value);
  return value;
}

// Posts an internal kind without payload; an allocation failure loses only it.
void post_plain(std::uint32_t kind) {
  PostedRecord* record = new_record(0, kind, nullptr, 0);
  if (record == nullptr) {
    print("command_task: Out of memory\n");
    return;
  }
  post_internal(record, "command_task");
}

// The TV101 state for the GUI. An allocation failure is reported and only
// this event is lost; the command task goes on.
void post_tv101_state(std::int32_t state) {
  PostedRecord* record = new_record(0, kKindTv101State, &state, sizeof state);
  if (record == nullptr) {
    print("%s@%d:Out of memory\n", "command_task", __LINE__);
    return;
  }
  post_internal(record, "command_task");
}

// Gives the limit itself when no zero byte lies within it. The text is then cut, and the target
// needs one more zeroed byte to stay terminated.
std::size_t bounded_length(const unsigned char* text, std::size_t limit) {
  const void* end = std::memchr(text, 0, limit);
  return end != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - text) : limit;
}

}  // namespace

void set_tv101_state_hook(void (*hook)(int state)) { tv101_hook.store(hook); }

void suspend_captions() {
  std::lock_guard<std::mutex> lock(caption_mutex);
  // Only the change from 0 to 1 acts; repeated suspends do not add up, so one resume undoes them.
  if (g_suspendCCRendering.load() != 0) return;
  XPM_EnableCaptionRender(0);
  g_suspendCCRendering.store(1);
}

void resume_captions() {
  std::lock_guard<std::mutex> lock(caption_mutex);
  if (g_suspendCCRendering.load() != 1) return;
  // While this application's UI is on screen, rendering stays off and only the suspension is
  // lifted. The next arbitration with no UI on screen then turns it on.
  if (lastNotified.load() == 0) XPM_EnableCaptionRender(1);
  g_suspendCCRendering.store(0);
}

// Captions render only with the UI gone and no suspension. For example, UI off screen while
// suspended sets lastNotified to 0 but leaves rendering off; the later resume finds that 0 and
// turns it on.
void gui_caption_arbitration(bool ui_on_screen) {
  std::lock_guard<std::mutex> lock(caption_mutex);
  if (ui_on_screen) {
    if (lastNotified.load() != 1) lastNotified.store(1);
    XPM_EnableCaptionRender(0);
  } else {
    if (lastNotified.load() == 1) lastNotified.store(0);
    if (g_suspendCCRendering.load() == 0) XPM_EnableCaptionRender(1);
  }
}

void tvCommandCallback(void*, std::uint32_t command, const void* data, std::uint32_t length) {
  PostedRecord* record = new_record(0, command, data, length);
  if (record == nullptr) {
    print("xpmCommandCallback: Out of memory\n");
    return;
  }
  // A queued record belongs to the command task, which frees it after handling. If the post fails,
  // nobody else holds it and it is freed here.
  std::uint32_t result = MPLCore_QueuePost(command_queue_id.load(), record);
  if (result != MPLCORE_QUEUE_OK) {
    print("xpmCommandCallback: MPLCore_QueuePost = 0x%08X Failed\n", result);
    free_record(record);
  }
}

// Any state other than 1 counts as no active OSD and lifts the suspension.
void tvOsdStateCallback(void*, std::uint32_t state) {
  if (state == 1) {
    print("\n\nOne or more OSDs are active\n");
    suspend_captions();
  } else {
    print("\n\nNo OSDs are active\n");
    resume_captions();
  }
}

void tvKeyReceivedCallback(void*, std::uint32_t) {}

void CommandHandler::disable_streaming() {
  if (!streaming_enabled_) {
    report_streaming(0);
    return;
  }
  gTVProcessKeysandEvents.store(0);
  // Cleared before the marker is posted; clearing it afterwards could overwrite a find already
  // made.
  gKeyEventFlushMarkerFound.store(0);
  if (PostedRecord* marker = new_record(0, kKindFlushMarker, nullptr, 0))
    post_internal(marker, "flush_event_key_queue");
  else
    print("flush_event_key_queue: Out of memory\n");
  print("\33[0;31m main(line:%d) -  received TVSM_COMMAND_DISABLE_STREAMING\33[0m\n", __LINE__);
  // The hook is loaded once into a local, so one reset to null between the test and the call
  // cannot lead to a null call.
  if (auto hook = tv101_hook.load()) hook(0);
  int source = 0;
  XPM_GetCurrentSource(nullptr, &source);
  // Remembers the source to return to, which enable_streaming reads back. The external source is
  // not stored, as it would replace the one remembered before.
  if (source != profile_agent_get_ext_source()) XPM_SetBack2TVSourceID(source);
  int launched = 0;
  // The multimedia source is chosen only if the call returns nonzero and the launched id is 5;
  // every other case gets the external source.
  int target = TVSM_GetLaunchedAppId(&launched) != 0 && launched == kMultimediaAppId
                   ? profile_agent_get_multimedia_source()
                   : profile_agent_get_ext_source();
  XPM_SetSource(nullptr, target);
  g_suspendCCRendering.store(0);
  B_NRM_UnlockExclusiveResource(1);
  agent_standby_notify_tv101_state(0);
  post_tv101_state(0);
  report_streaming(0);
}

void CommandHandler::enable_streaming() {
  int locked = B_NRM_LockExclusiveResource(1, -1, 1);
  // Only 0 grants the resource. A result of 1 reports just that streaming is off; any other
  // nonzero result sends a second event as well.
  if (locked != 0) {
    // Refused: the application does not stream.
    report_streaming(0);
    if (locked != 1) {
      std::int32_t block = 0;
      TVSM_ReportAsyncEvent(1, 5, &block, sizeof block);
    }
    return;
  }
  agent_standby_notify_tv101_state(1);
  gTVProcessKeysandEvents.store(1);
  print("\33[0;31m main(line:%d) -  received TVSM_COMMAND_ENABLE_STREAMING\33[0m\n", __LINE__);
  int source = 0;
  XPM_GetBack2TVSourceID(&source);
  if (auto hook = tv101_hook.load()) hook(1);
  // Source -1 or standby mode 2 skips only the source switch; the GUI and the service manager are
  // still told that streaming is on.
  if (source != -1 && agent_standby_get_standby_mode() != kStandbyModeNoSourceChange) {
    print("\33[0;31m main(line:%d) -  XPM_SetSource to %d\33[0m\n", __LINE__, source);
    XPM_SetSource(nullptr, source);
  }
  post_tv101_state(1);
  report_streaming(1);
  streaming_enabled_ = true;
}

// The record stays the caller's, so whatever outlives this call is copied into a new record.
// Unknown kinds and payloads that are too short are ignored and the task goes on.
bool CommandHandler::handle(const PostedRecord& command) {
  const unsigned char* payload = record_data(command);
  std::uint32_t length = payload != nullptr ? command.length : 0;
  switch (command.kind) {
    case kCommandTerminate:
      XPM_UnsubscribeEventClient(xpmEventCallback, 0);
      XPM_Term();
      g_suspendCCRendering.store(0);
      g_commandRunning.store(0);
      g_ewRunning.store(0);
      // Woken after g_ewRunning is cleared, so a waiter that checks the flag on waking finds 0.
      if (auto buffer = current_event_buffer()) buffer->wake();
      return false;
    case kCommandDisableStreaming:
      disable_streaming();
      break;
    case kCommandEnableStreaming:
      enable_streaming();
      break;
    case kCommandCaptions:
      if (length < 4) break;
      if (first_word(command) == 1)
        suspend_captions();
      else
        resume_captions();
      break;
    case kCommandText: {
      // At least 512 bytes must arrive, but only the first 255 are passed on; byte 256 of the
      // zeroed block ends the text.
      if (length < 512) break;
      PostedRecord* record = new_zeroed_record(0, kKindText, 256);
      if (record == nullptr) {
        print("command_task: Out of memory\n");
        break;
      }
      std::memcpy(record_data(*record), payload, 255);
      post_internal(record, "command_task");
      break;
    }
    case kCommandYahoo:
      if (length < 4) break;
      post_plain(first_word(command) == 1 ? kKindYahooOn : kKindYahooOff);
      break;
    case kCommandNotice: {
      // An empty payload is a valid plain notice, while 1 to 1027 bytes are dropped. The full form
      // is 1028 bytes: a 4-byte word and two 512-byte text fields, at offsets 4 and 516.
      if (length != 0 && length < 1028) break;
      if (length == 0 || first_word(command) != 2) {
        post_plain(kKindNotice);
        break;
      }
      PostedRecord* record = new_zeroed_record(0, kKindNotice, 292);
      if (record == nullptr) {
        print("command_task: Out of memory\n");
        break;
      }
      // The 292 bytes are the word 2, a 32-byte text at offset 4 and a 256-byte text at 36.
      // Copying at most 31 and 255 bytes leaves each text its closing zero.
      unsigned char* block = record_data(*record);
      std::int32_t two = 2;
      std::memcpy(block, &two, sizeof two);
      std::memcpy(block + 4, payload + 4, bounded_length(payload + 4, 31));
      std::memcpy(block + 36, payload + 516, bounded_length(payload + 516, 255));
      post_internal(record, "command_task");
      break;
    }
    case kCommand16:
      post_plain(kKindInternal91);
      break;
    case kCommand17:
      post_plain(kKindInternal92);
      break;
    case kCommandRegisterTable: {
      // The key text, terminated inside a block of the command's length.
      if (length == 0) {
        post_plain(kKindRegisterTableChange);
        break;
      }
      PostedRecord* record = new_zeroed_record(0, kKindRegisterTableChange, length);
      if (record == nullptr) {
        print("command_task: Out of memory\n");
        break;
      }
      // The last byte is held back for the terminator: 5 bytes without a zero give 4 characters
      // and a zero, and a length of 1 gives an empty text.
      std::memcpy(record_data(*record), payload, bounded_length(payload, length - 1));
      post_internal(record, "command_task");
      break;
    }
    case kCommandExternalAppStatus:
      post_plain(kKindExternalAppStatus);
      break;
    default:
      break;
  }
  return true;
}

void command_task(void*) {
  // The handler lives as long as the task, so its streaming state carries over from one command to
  // the next.
  CommandHandler handler;
  MPLCore_QueueId queue = command_queue_id.load();
  g_commandRunning.store(1);
  while (g_commandRunning.load() != 0) {
    void* message = nullptr;
    std::uint32_t result = MPLCore_QueueWait(queue, &message, -1);
    // A queue that is gone delivers nothing any more.
    if (result == MPLCORE_QUEUE_INVALID) break;
    // Other failures are passed over and the wait begins again, with the running flag checked
    // first.
    if (result != MPLCORE_QUEUE_OK) continue;
    auto* record = static_cast<PostedRecord*>(message);
    if (record == nullptr) continue;
    bool go_on = handler.handle(*record);
    // Freed before the result is looked at, so the terminate record is released too.
    free_record(record);
    if (!go_on) break;
  }
}

}  // namespace shell

