// Service-manager commands with any payload, from the callback through the
// command queue and the command task's handling to the internal records it
// posts for the GUI: which records each command posts, and that their
// blocks hold terminated copies of the command's texts.
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/commands.h"
#include "apps/event_bridge.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "fuzz/fuzz_target.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "platform/xpm_sim.h"

namespace fuzz {
namespace {

// Longer than any delay of the simulated set's answers to a command.
constexpr uint32_t kSettleMs = 60000;

std::shared_ptr<shell::EventBuffer> buffer;
MPLCore_QueueId queue = 0;

void Quiet(const char*, bool) {}

void Prepare() {
  UseScratchSetRoot();
  TVCTL_ResetPlatform();
  shell::set_print_sink(Quiet);
  shell::set_event_sink(nullptr);
  if (queue == 0) queue = MPLCore_QueueCreate("fuzz_commands", 50, 1);
  buffer = std::make_shared<shell::EventBuffer>();
  shell::install_event_buffer(buffer);
}

struct Posted {
  uint32_t kind;
  std::vector<uint8_t> block;
};

// The records the command posted, after the GUI side had them too.
std::vector<Posted> TakePosted() {
  std::vector<Posted> posted;
  shell::GuiEvent event{};
  while (buffer->wait(0, &event)) {
    if (event.type != shell::GuiEvent::Type::kRecord || event.record == nullptr) continue;
    const uint8_t* data = shell::record_data(*event.record);
    posted.push_back({event.record->kind, data ? std::vector<uint8_t>(data, data + event.record->length)
                                               : std::vector<uint8_t>{}});
    shell::ew_xpmEventCallback(*event.record);
    shell::free_record(event.record);
  }
  return posted;
}

// The terminated text at `offset` of `bytes`, at most `limit` characters.
std::string TextAt(const uint8_t* bytes, size_t size, size_t offset, size_t limit) {
  std::string text;
  for (size_t i = offset; i < size && text.size() < limit && bytes[i] != 0; ++i) text.push_back(static_cast<char>(bytes[i]));
  return text;
}

std::string KindsOf(const std::vector<Posted>& posted) {
  std::string text;
  for (const Posted& record : posted) text += std::to_string(record.kind) + " ";
  return text;
}

int32_t FirstWord(const uint8_t* payload, size_t length) {
  int32_t value = 0;
  if (length >= 4) memcpy(&value, payload, sizeof value);
  return value;
}

std::string CheckPosted(uint32_t command, const uint8_t* payload, size_t length, const std::vector<Posted>& posted) {
  std::vector<uint32_t> kinds;
  for (const Posted& record : posted) kinds.push_back(record.kind);
  using Kinds = std::vector<uint32_t>;
  std::vector<Kinds> allowed;
  switch (command) {
    case 3: allowed = {Kinds{}, Kinds{86, 109}}; break;
    case 4: allowed = {Kinds{}, Kinds{109}}; break;
    case 8: allowed = {length >= 512 ? Kinds{87} : Kinds{}}; break;
    case 12: allowed = {length < 4 ? Kinds{} : Kinds{FirstWord(payload, length) == 1 ? 88u : 89u}}; break;
    case 15: allowed = {length != 0 && length < 1028 ? Kinds{} : Kinds{90}}; break;
    case 16: allowed = {Kinds{91}}; break;
    case 17: allowed = {Kinds{92}}; break;
    case 20: allowed = {Kinds{108}}; break;
    case 21: allowed = {Kinds{110}}; break;
    default: allowed = {Kinds{}}; break;
  }
  bool matched = false;
  for (const auto& kinds_allowed : allowed) matched = matched || kinds_allowed == kinds;
  if (!matched) return "command " + std::to_string(command) + " posted kinds " + KindsOf(posted);

  for (const Posted& record : posted) {
    const std::vector<uint8_t>& block = record.block;
    switch (record.kind) {
      case 87:
        if (block.size() != 256 || memcmp(block.data(), payload, 255) != 0 || block[255] != 0)
          return "kind 87 is not the first 255 bytes of the text, terminated";
        break;
      case 90: {
        if (block.empty()) {
          if (length != 0 && FirstWord(payload, length) == 2) return "kind 90 without the notice's texts";
          break;
        }
        if (length == 0 || FirstWord(payload, length) != 2) return "kind 90 with texts of another notice";
        if (block.size() != 292 || FirstWord(block.data(), block.size()) != 2) return "kind 90 block of the wrong form";
        if (memchr(block.data() + 4, 0, 32) == nullptr || memchr(block.data() + 36, 0, 256) == nullptr)
          return "kind 90 text not terminated inside its field";
        if (TextAt(block.data(), 36, 4, 31) != TextAt(payload, length, 4, 31) ||
            TextAt(block.data(), block.size(), 36, 255) != TextAt(payload, length, 516, 255))
          return "kind 90 texts differ from the notice";
        break;
      }
      case 108:
        if (block.size() != length) return "kind 108 block not of the command's length";
        if (length != 0 && (memchr(block.data(), 0, block.size()) == nullptr ||
                            TextAt(block.data(), block.size(), 0, length) != TextAt(payload, length, 0, length - 1)))
          return "kind 108 is not the command's text, terminated";
        break;
      case 109:
        if (block.size() != 4 || (FirstWord(block.data(), 4) != 0 && FirstWord(block.data(), 4) != 1))
          return "kind 109 is not a TV101 state";
        break;
      default:
        if (!block.empty()) return "kind " + std::to_string(record.kind) + " carries data";
        break;
    }
  }
  return "";
}

void DrainQueue() {
  void* message = nullptr;
  while (MPLCore_QueueWait(queue, &message, 0) == MPLCORE_QUEUE_OK)
    shell::free_record(static_cast<shell::PostedRecord*>(message));
}

// A run of commands, each: the command number (one byte), the payload's
// length (two bytes, low first, cut to what is left) and the payload.
std::string Check(const uint8_t* data, size_t size) {
  shell::reset_flags();
  shell::gTVProcessKeysandEvents.store(1);
  shell::command_queue_id.store(queue);
  shell::CommandHandler handler;
  size_t at = 0;
  std::string broken;
  while (broken.empty() && at + 3 <= size) {
    uint32_t command = data[at];
    size_t length = data[at + 1] | static_cast<size_t>(data[at + 2]) << 8;
    at += 3;
    if (length > size - at) length = size - at;
    // The command's bytes in a block of their own, so that a read past them shows.
    std::unique_ptr<uint8_t[]> payload(length != 0 ? new uint8_t[length] : nullptr);
    if (length != 0) memcpy(payload.get(), data + at, length);
    at += length;

    shell::tvCommandCallback(nullptr, command, payload.get(), static_cast<uint32_t>(length));
    void* message = nullptr;
    if (MPLCore_QueueWait(queue, &message, 0) != MPLCORE_QUEUE_OK || message == nullptr) {
      broken = "the callback queued nothing";
      break;
    }
    auto* record = static_cast<shell::PostedRecord*>(message);
    bool go_on = handler.handle(*record);
    shell::free_record(record);
    broken = CheckPosted(command, payload.get(), length, TakePosted());
    if (!go_on) break;
  }
  DrainQueue();
  TakePosted();
  // What the commands asked of the simulated set (a source switched, a
  // channel tuned) waits on its timeline for the middleware's thread, which
  // does not run here: the timeline is played to its end after each input,
  // or it grows by an item per such command for the whole run.
  XPMSIM_Pump(kSettleMs);
  // The simulated set logs every request and keeps every report to the
  // service manager; a long run would only fill memory.
  TVCTL_ClearRequests();
  static unsigned runs = 0;
  if (++runs % 512 == 0) Prepare();
  return broken;
}

}  // namespace

const Target kServiceCommandsTarget = {"service_commands", Prepare, Check};

}  // namespace fuzz
