// The library's calls on single entries. The stand-in keeps the focused
// entry and logs the requests; decoding and playback belong to the media
// stand-in over real files.
#include <cinttypes>

#include "platform/psl.h"
#include "platform/psl_files_internal.h"
#include "platform/psl_internal.h"
#include "platform/sim_clock.h"

namespace platform::psl {
namespace {

struct Items {
  // 0 stands for no selection, the state before the first select call and after a reset.
  uint32_t selected = 0;
};

Items& items() {
  static Items instance;
  return instance;
}

}  // namespace

void reset_items() { items() = Items(); }

// Takes no lock: request_entry in the playback code calls it with the library's lock held, and
// locking that std::mutex again would deadlock.
uint32_t selected_item() { return items().selected; }

}  // namespace platform::psl

using platform::psl::enter;
using platform::psl::items;
using platform::psl::mutex;
using platform::psl::running;

extern "C" {

int32_t PslMediaSelectItem(PslHandle psl, uint32_t object) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaSelectItem", "%" PRIu32, object);
  if (status != 0) return status;
  if (!running(psl)) return -1;
  // The number is stored unchecked; a play request for the selected entry looks it up later
  // through object_entry.
  items().selected = object;
  return 0;
}

int32_t PslMediaRequestMetadata(PslHandle psl, void* item, uint32_t object) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaRequestMetadata", "%" PRIu32, object);
  if (status != 0) return status;
  if (!running(psl)) return -1;
  // A null item gives -2 and queues nothing; otherwise the queue's own result is passed on.
  return item ? platform::psl::queue_metadata(item, object) : -2;
}

int32_t PslMediaRequestPicture(PslHandle psl, void* item, uint32_t object, int32_t flag) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaRequestPicture", "%" PRIu32 ", %d", object, flag);
  if (status != 0) return status;
  if (!running(psl)) return -1;
  // A flag other than 0 or 1, such as 2, is turned down with -2 like a null item.
  return item && (flag == 0 || flag == 1) ? platform::psl::queue_picture(item, object, flag) : -2;
}

// Starts no playback itself: the URI is only logged, and the type matters only for the Flash
// report.
int32_t PslMediaStart(PslHandle psl, uint16_t type, const char* uri) {
  std::lock_guard<std::mutex> lock(mutex());
  int32_t status = enter("PslMediaStart", "%u, %s", type, uri ? uri : "");
  if (status != 0) return status;
  if (!running(psl)) return -1;
  // Flash content is not supported: the screens hear "prohibited".
  if (type == PSL_TYPE_FLASH) platform::psl::queue_status(PslStatus{1, {0, 0, 0, 0}, {}}, platform::clock::now_us());
  return 0;
}

// Takes the lock itself and skips enter and running, so it is not logged, cannot get an injected
// failure and answers without a running library.
uint32_t PSLSIM_SelectedItem(void) {
  std::lock_guard<std::mutex> lock(mutex());
  return items().selected;
}

}  // extern "C"
