// Middleware reports from the middleware's callback through the event buffer
// and the GUI side's checks to the event objects. What reaches the dispatch
// is looked at here in place of the root: channel lists stay inside their
// slots and hold the pairs of the report, texts are those of the report.
#include <string.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "apps/event_bridge.h"
#include "apps/event_objects.h"
#include "apps/gui_task.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "factory/factory_command.h"
#include "fuzz/fuzz_target.h"
#include "platform/control.h"
#include "runtime/ewdebug.h"
#include "runtime/ewobject.h"
#include "units/Events/Events.h"

namespace fuzz {
namespace {

struct Report {
  uint32_t kind;
  const uint8_t* payload;
  size_t length;
};

const Report* current = nullptr;
std::string broken;
int dispatched = 0;

void Break(const std::string& why) {
  if (broken.empty()) broken = why;
}

int32_t WordAt(const uint8_t* payload, size_t length, size_t offset) {
  int32_t value = 0;
  if (offset + 4 <= length) memcpy(&value, payload + offset, sizeof value);
  return value;
}

// The payload's terminated text at `offset`, as the event should carry it.
std::u16string PayloadText(size_t offset) {
  std::u16string text;
  if (current == nullptr || offset >= current->length) return text;
  for (size_t i = offset; i < current->length && current->payload[i] != 0; ++i) text.push_back(current->payload[i]);
  return text;
}

std::u16string Characters(XString string) {
  std::u16string text;
  if (string != nullptr)
    for (const XChar* c = string; *c != 0; ++c) text.push_back(*c);
  return text;
}

void ExpectText(const char* field, XString got, size_t offset) {
  if (Characters(got) != PayloadText(offset)) Break(std::string(field) + " differs from the report's text");
}

void CheckScan(Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS* event) {
  if (event->Count < 0 || event->Count > 99) return Break("scan event with Count " + std::to_string(event->Count));
  for (int32_t i = 0; i < Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS::Capacity; ++i) {
    Structures::VirtualChannel* channel = event->FoundChannels[i];
    if (i >= event->Count) {
      if (channel != nullptr) return Break("a channel past Count");
      continue;
    }
    if (channel == nullptr) return Break("a missing channel below Count");
    size_t at = 36 + 8 * static_cast<size_t>(i);
    if (channel->Major != WordAt(current->payload, current->length, at) ||
        channel->Minor != WordAt(current->payload, current->length, at + 4))
      return Break("channel " + std::to_string(i) + " is not the report's pair");
  }
}

void CheckFactory(Events::XPM_EVENT_FACTORY_COMMAND* event) {
  if (event->Mode < 0 || event->Mode > 3) return Break("factory event with Mode " + std::to_string(event->Mode));
  std::u16string text = Characters(event->Text);
  size_t limit = event->Mode == 1 ? factory::kValueTextSize - 1 : factory::kMessageTextSize - 1;
  if (text.size() > limit) Break("factory text longer than its field");
}

void Observe(Core::Event* event) {
  ++dispatched;
  if (current == nullptr) return;
  if (auto* scan = dynamic_cast<Events::XPM_EVENT_CHANNEL_SCAN_PROGRESS*>(event)) CheckScan(scan);
  if (auto* perf = dynamic_cast<Events::PVRPerfStatusEvent*>(event)) ExpectText("FileSystem", perf->FileSystem, 24);
  if (auto* name = dynamic_cast<Events::CEC_EVENT_NAME_UPDATED*>(event)) ExpectText("Name", name->Name, 4);
  if (auto* text = dynamic_cast<Events::CEC_EVENT_UPDATE_STRING*>(event)) ExpectText("Text", text->Text, 4);
  if (auto* key = dynamic_cast<Events::XPM_EVENT_REPORT_REGISTER_TABLE_CHANGE*>(event)) ExpectText("Key", key->Key, 0);
  if (auto* factory = dynamic_cast<Events::XPM_EVENT_FACTORY_COMMAND*>(event)) CheckFactory(factory);
}

[[noreturn]] void Panicked(const std::string& message) { throw std::runtime_error(message); }

std::shared_ptr<shell::EventBuffer> buffer;

void Quiet(const char*, bool) {}

void Prepare() {
  UseScratchSetRoot();
  TVCTL_ResetPlatform();
  shell::set_print_sink(Quiet);
  Ew::SetPanicHook(Panicked);
  buffer = std::make_shared<shell::EventBuffer>();
  shell::install_event_buffer(buffer);
  shell::set_event_sink(&shell::gui_event_sink());
}

// Byte 0 is the kind, byte 1 the lowest byte of the cookie with the dropped
// bits set when it is odd, the rest the payload.
std::string Check(const uint8_t* data, size_t size) {
  if (size < 2) return "";
  shell::gTVProcessKeysandEvents.store(1);
  shell::gKeyEventFlushMarkerFound.store(1);
  shell::ctvInited.store(1);
  shell::g_IsPowerOn.store(1);
  Report report{data[0], data + 2, size - 2};
  uint32_t cookie = data[1] % 2 == 1 ? 0xABCDEF00u | data[1] : data[1];
  broken.clear();
  dispatched = 0;
  try {
    shell::xpmEventCallback(cookie, report.kind, report.length != 0 ? report.payload : nullptr,
                            static_cast<uint32_t>(report.length));
    // The renumbered kinds arrive under their new numbers; the payload is
    // the one given, apart from the pair offset the middleware side writes.
    current = &report;
    while (shell::handleEvent(*buffer, 0)) {
    }
  } catch (const std::exception& panic) {
    Break(std::string("panic: ") + panic.what());
  }
  current = nullptr;
  // One factory code per input: a set left in factory mode would let a
  // later input wait seconds on the clock.
  factory::ResetState();
  EwReclaimMemory();
  // The simulated set logs every request and keeps every network report to
  // the service manager; a long run would only fill memory.
  TVCTL_ClearRequests();
  static unsigned runs = 0;
  if (++runs % 512 == 0) TVCTL_ResetPlatform();
  if ((cookie & 0xABCDEF00u) == 0xABCDEF00u && dispatched != 0) Break("a report with the dropped cookie bits was dispatched");
  return broken;
}

}  // namespace

const Target kEventObjectsTarget = {"event_objects", Prepare, Check};

}  // namespace fuzz

// The GUI task's hand-over to the root: here the checks look at the event.
namespace shell {
void DispatchEvent(Core::Event* event) {
  if (event != nullptr) fuzz::Observe(event);
}
}  // namespace shell
