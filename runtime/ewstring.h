// Strings: zero-terminated 16-bit characters shared by a 16-bit reference count
// that stands just before the first character. The null pointer is the empty
// string; no operation creates a string of length 0.
#pragma once

#include "runtime/ewtypes.h"

// A constant text of a compressed string block.
struct XStringConst {
  const uint16_t* Block;  // decoded size (two words, low first), then the code stream
  uint32_t Offset;        // character offset of the text in the decoded block
};

extern "C" {
void EwRetainString(XString* variable, XString string);
void EwReleaseString(XString* variable);
void EwReleaseStrings(XString* variables, int count);
void EwDisposeStrings(void);
void EwClearStringCache(void);
XString EwLoadString(const XStringConst* constant);

XString EwNewString(const XChar* string);
XString EwNewStringAnsi(const char* text);
// UTF-8 text: characters past the 16-bit range become surrogate pairs, and
// each byte that starts no valid character becomes U+FFFD.
XString EwNewStringUtf8(const char* text);
XString EwNewStringChar(XChar character, int32_t count);
XString EwNewStringInt(int32_t value, int32_t width);
XString EwNewStringUInt(uint32_t value, int32_t width);
XString EwNewStringFloat(double value, int32_t width, int32_t precision);

int32_t EwGetStringLength(const XChar* string);
int32_t EwCompString(const XChar* a, const XChar* b);
XString EwConcatString(XString a, XString b);
XString EwConcatStringChar(XString string, XChar character);
XString EwConcatCharString(XChar character, XString string);
XString EwStringLeft(XString string, int32_t count);
XString EwStringRight(XString string, int32_t count);
XString EwStringMiddle(XString string, int32_t index, int32_t count);
XString EwStringInsert(XString string, XString inserted, int32_t index);
XString EwStringRemove(XString string, int32_t index, int32_t count);
int32_t EwStringFindChar(const XChar* string, XChar character, int32_t start);
int32_t EwStringFind(const XChar* string, const XChar* pattern, int32_t start);
XChar EwGetStringChar(const XChar* string, int32_t index);
XString EwSetStringChar(XString string, int32_t index, XChar character);
XString EwGetStringUpper(XString string);
XString EwGetStringLower(XString string);
XChar EwGetCharUpper(XChar character);
XChar EwGetCharLower(XChar character);
int32_t EwStringToAnsi(const XChar* string, char* buffer, int32_t size, char defaultByte);
}

namespace Ew {

// Reference count of a string (0 for null), for tests and diagnostics.
uint16_t StringRefCount(const XChar* string);
size_t LiveDynamicStringCount();
size_t StringCacheSize();

// A counted string variable: a field or long-lived holder of one reference.
class String {
 public:
  String() noexcept = default;
  String(XString value) { EwRetainString(&value_, value); }
  String(const String& other) { EwRetainString(&value_, other.value_); }
  String& operator=(const String& other) {
    EwRetainString(&value_, other.value_);
    return *this;
  }
  String& operator=(XString value) {
    EwRetainString(&value_, value);
    return *this;
  }
  ~String() { EwReleaseString(&value_); }
  XString get() const noexcept { return value_; }
  operator XString() const noexcept { return value_; }

 private:
  XString value_ = nullptr;
};

}  // namespace Ew
