// The factory-command interpreter with any command bytes: the result record
// starts empty whatever it held, names a known mode and form, its texts end
// inside their fields, and a refused or empty command leaves no result.
#include <string.h>

#include <string>

#include "factory/factory_command.h"
#include "fuzz/fuzz_target.h"
#include "platform/control.h"

namespace fuzz {
namespace {

void Prepare() {
  UseScratchSetRoot();
  TVCTL_ResetPlatform();
  factory::ResetState();
}

int32_t WordAt(const factory::FactoryResult& result, size_t offset) {
  int32_t value;
  memcpy(&value, result.bytes + offset, sizeof value);
  return value;
}

bool Terminated(const factory::FactoryResult& result, size_t offset, size_t size) {
  return memchr(result.bytes + offset, 0, size) != nullptr;
}

bool KnownForm(int32_t form) { return form >= factory::kFormSmallMessage && form <= factory::kFormAVConnectionMenu; }

std::string Check(const uint8_t* data, size_t size) {
  // The command in a block of its own, so that a read past it shows.
  std::string command(reinterpret_cast<const char*>(data), size);
  factory::FactoryResult result;
  memset(result.bytes, 0xA5, sizeof result.bytes);
  int taken = factory::FactoryCommandProcess(reinterpret_cast<const unsigned char*>(command.data()), size, &result);
  // Each input starts from a set outside factory mode (see event_objects).
  factory::ResetState();
  TVCTL_ClearRequests();
  if (taken != 0 && taken != 1) return "return value " + std::to_string(taken);
  int32_t mode = WordAt(result, 0);
  switch (mode) {
    case factory::kResultNone:
      for (unsigned char byte : result.bytes)
        if (byte != 0) return "an empty result with bytes left from before";
      break;
    case factory::kResultMenu:
      if (!KnownForm(WordAt(result, 4))) return "menu of unknown form " + std::to_string(WordAt(result, 4));
      break;
    case factory::kResultCommand:
      break;
    case factory::kResultValue:
      if (!Terminated(result, factory::kValueTextOffset, factory::kValueTextSize)) return "value text not terminated";
      break;
    case factory::kResultMessage:
      if (!KnownForm(WordAt(result, 4))) return "message of unknown form";
      if (!Terminated(result, factory::kMessageTextOffset, factory::kMessageTextSize))
        return "message text not terminated";
      break;
    default:
      return "result mode " + std::to_string(mode);
  }
  if (size < 4 && (mode != factory::kResultNone || taken != 0)) return "a result from a command without its code";
  return "";
}

}  // namespace

const Target kFactoryCommandTarget = {"factory_command", Prepare, Check};

}  // namespace fuzz
