// The factory-command interpreter with any command bytes: the result record
// starts empty whatever it held, names a known mode, and its texts end
// inside their fields.
#include <string.h>

#include <string>

#include "factory/factory_command.h"
#include "fuzz/fuzz_target.h"

namespace fuzz {
namespace {

void Prepare() {}

int32_t WordAt(const factory::FactoryResult& result, size_t offset) {
  int32_t value;
  memcpy(&value, result.bytes + offset, sizeof value);
  return value;
}

bool Terminated(const factory::FactoryResult& result, size_t offset, size_t size) {
  return memchr(result.bytes + offset, 0, size) != nullptr;
}

std::string Check(const uint8_t* data, size_t size) {
  // The command in a block of its own, so that a read past it shows.
  std::string command(reinterpret_cast<const char*>(data), size);
  factory::FactoryResult result;
  memset(result.bytes, 0xA5, sizeof result.bytes);
  factory::FactoryCommandProcess(reinterpret_cast<const unsigned char*>(command.data()), size, &result);
  int32_t mode = WordAt(result, 0);
  switch (mode) {
    case factory::kResultNone:
      for (unsigned char byte : result.bytes)
        if (byte != 0) return "an empty result with bytes left from before";
      break;
    case factory::kResultMenu:
    case factory::kResultCommand:
      break;
    case factory::kResultValue:
      if (!Terminated(result, factory::kValueTextOffset, factory::kValueTextSize)) return "value text not terminated";
      break;
    case factory::kResultMessage:
      if (!Terminated(result, factory::kMessageTextOffset, factory::kMessageTextSize))
        return "message text not terminated";
      break;
    default:
      return "result mode " + std::to_string(mode);
  }
  if (size < 4 && mode != factory::kResultNone) return "a result from a command without its code";
  return "";
}

}  // namespace

const Target kFactoryCommandTarget = {"factory_command", Prepare, Check};

}  // namespace fuzz
