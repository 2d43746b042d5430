#include "factory/factory_command.h"

#include <cstring>

namespace factory {
namespace {

void put_word(FactoryResult* result, std::size_t offset, std::int32_t value) {
  std::memcpy(result->bytes + offset, &value, sizeof value);
}

// Copies a text into a field of the record, always terminated inside it.
void put_text(FactoryResult* result, std::size_t offset, std::size_t size, const char* text) {
  std::size_t length = std::strlen(text);
  if (length >= size) length = size - 1;
  std::memcpy(result->bytes + offset, text, length);
  result->bytes[offset + length] = 0;
}

void message(FactoryResult* result, std::int32_t form, const char* text, std::int32_t value) {
  put_word(result, 0, kResultMessage);
  put_word(result, 4, form);
  put_text(result, kMessageTextOffset, kMessageTextSize, text);
  put_word(result, kMessageWordOffset, value);
}

}  // namespace

int FactoryCommandProcess(const unsigned char* command, std::size_t length, FactoryResult* result) {
  if (result == nullptr) return 0;
  std::memset(result->bytes, 0, sizeof result->bytes);
  if (command == nullptr || length < 4) return 0;
  std::uint32_t code;
  std::memcpy(&code, command, sizeof code);
  switch (code) {
    // The access-point test reports its result in factory mode only.
    case kCodeWlanConnected:
      message(result, kFormSmallMessage, "WLAN Connect OK", kFactoryModeOnly);
      break;
    case kCodeWlanFailed:
      message(result, kFormSmallMessage, "WLAN Connect NG", kFactoryModeOnly);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace factory
