/*
 * Checks a wireless key or label PIN by its length and characters, and builds the starred text
 * shown in its place. The functions keep no state, and the PIN checksum first relies on the digit
 * check.
 */
#include "units/Network/KeyRules.h"

#include "runtime/ewstring.h"

namespace Network {

bool IsKeyHex(XString key) {
  int32_t length = EwGetStringLength(key);
  if (length == 0) return false;
  for (int32_t i = 0; i < length; ++i) {
    XChar c = key[i];
    if (c >= u'A' && c <= u'F') c = static_cast<XChar>(c - u'A' + u'a');
    bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    if (!hex) return false;
  }
  return true;
}

bool KeyFitsSecurity(XString key, int32_t method) {
  int32_t n = EwGetStringLength(key);
  if (method == 1) return n == 5 || n == 13 || ((n == 10 || n == 26) && IsKeyHex(key));
  if (method >= 2 && method <= 5) return (n >= 8 && n <= 63) || (n == 64 && IsKeyHex(key));
  return true;
}

bool IsLabelPin(XString pin) {
  int32_t n = EwGetStringLength(pin);
  if (n != 4 && n != 8) return false;
  for (int32_t i = 0; i < n; ++i)
    if (pin[i] < u'0' || pin[i] > u'9') return false;
  return true;
}

bool PinChecksumHolds(XString pin) {
  if (!IsLabelPin(pin)) return false;
  if (EwGetStringLength(pin) != 8) return true;
  int32_t sum = 0;
  // Weights run 3, 1, 3, 1 from the first digit: 1234567 sums to 60, so the check digit is 0 and
  // 12345670 passes. The outer % 10 below turns the 10 left by such a sum into 0.
  for (int32_t i = 0; i < 7; ++i) sum += (i % 2 == 0 ? 3 : 1) * (pin[i] - u'0');
  return (10 - sum % 10) % 10 == pin[7] - u'0';
}

XString KeyStars(XString key) {
  int32_t count = EwGetStringLength(key);
  return count > 0 ? EwNewStringChar(u'*', count) : EwNewStringAnsi("");
}

}  // namespace Network
