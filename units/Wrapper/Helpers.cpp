// Value and text helpers; none touches the middleware or the object.
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

// A bit past the 32 a mask holds is never set and cannot be set: folding it
// onto a lower bit would switch another entry.
bool Wrapper::IsBitSet(int32_t value, int32_t bit) const {
  if (bit < 0 || bit > 31) return false;
  return (static_cast<uint32_t>(value) >> bit) & 1u;
}

int32_t Wrapper::SetBit(int32_t value, int32_t bit, bool on) const {
  if (bit < 0 || bit > 31) return value;
  uint32_t mask = 1u << bit;
  uint32_t bits = static_cast<uint32_t>(value);
  return static_cast<int32_t>(on ? bits | mask : bits & ~mask);
}

int32_t Wrapper::UniteChannelNum(int32_t major, int32_t minor) const {
  return static_cast<int32_t>((static_cast<uint32_t>(major) << 16) | (static_cast<uint32_t>(minor) & 0xFFFFu));
}

int32_t Wrapper::SplitChannelNum(int32_t packed, bool major) const {
  return major ? packed >> 16 : static_cast<int16_t>(packed & 0xFFFF);
}

int32_t Wrapper::String2Int(XString text) const {
  int32_t length = EwGetStringLength(text);
  if (length == 0) return 0;
  bool negative = text[0] == u'-';
  // Wraps like the set's 32-bit arithmetic instead of overflowing.
  uint32_t value = 0;
  for (int32_t i = negative ? 1 : 0; i < length; ++i) {
    int16_t digit = static_cast<int16_t>(text[i] - 48);
    value = value * 10u + static_cast<uint32_t>(static_cast<int32_t>(digit));
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

Structures::VirtualChannel* Wrapper::GetVirtualChannelByString(XString text, XString separator) {
  int32_t at = EwStringFind(text, separator, 0);
  int32_t major = 0, minor = 0;
  if (at <= 0) {
    major = String2Int(text);
  } else {
    major = String2Int(EwStringLeft(text, at));
    int32_t rest = EwGetStringLength(text) - at - 1;
    if (rest > 0) minor = String2Int(EwStringRight(text, rest));
  }
  return NewChannel(major, minor);
}

XString Wrapper::ParseStringItem(XString text, int32_t item, XChar separator) const {
  if (item < 0) return nullptr;
  for (int32_t n = 0; n < item; ++n) {
    int32_t at = EwStringFindChar(text, separator, 0);
    if (EwGetStringLength(text) == 0 || at < 0) return nullptr;
    text = EwStringRight(text, EwGetStringLength(text) - at - 1);
  }
  int32_t end = EwStringFindChar(text, separator, 0);
  return end < 0 ? text : EwStringLeft(text, end);
}

XString Wrapper::ReplaceString(XString text, XString search, XString replacement) const {
  int32_t search_length = EwGetStringLength(search);
  if (search_length == 0) return text;
  int32_t replacement_length = EwGetStringLength(replacement);
  // A replacement that holds the search text would be found again for ever.
  bool resume_after = EwStringFind(replacement, search, 0) >= 0;
  int32_t at = EwStringFind(text, search, 0);
  while (at >= 0) {
    text = EwStringInsert(EwStringRemove(text, at, search_length), replacement, at);
    at = EwStringFind(text, search, resume_after ? at + replacement_length : 0);
  }
  return text;
}

XPoint Wrapper::GetCenterPosition(XPoint outer, XPoint inner) const {
  return EwNewPoint((outer.X - inner.X) / 2, (outer.Y - inner.Y) / 2);
}

}  // namespace Wrapper
