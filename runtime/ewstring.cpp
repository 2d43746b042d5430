/*
 * Makes, combines and frees zero-terminated 16-bit strings whose reference count sits in the word
 * before the first character. New strings start with a count of 0 and are freed only by
 * EwDisposeStrings, so a result must be stored with EwRetainString before the next disposal.
 * Constant texts are decoded a whole block at a time into a cache ordered by recent use, and are
 * counted the same way. The empty string is normally a null pointer, and functions that would
 * change nothing often return their argument instead of a copy.
 */
#include "runtime/ewstring.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ewdebug.h"
#include "runtime/ewresource.h"

namespace {

// A dynamic string: the list link, the count, then the characters; the count
// word stands right before the first character, as for constant texts.
struct StringBlock {
  StringBlock* next;
  uint16_t padding[3];
  uint16_t count;
  XChar chars[1];
};
// CountOf steps back one character from the text to reach the count, so nothing may come between
// the two.
static_assert(offsetof(StringBlock, chars) == offsetof(StringBlock, count) + 2);

StringBlock* DynamicStrings = nullptr;
size_t DynamicCount = 0;
// Set when a string may have no reference left (made, or let go of to 0):
// only then can disposal find anything. The GUI collects every cycle, and
// most cycles make and drop no string.
bool MaybeUnreferenced = false;

constexpr uint16_t kSaturated = 0xFFFF;

// Valid only for text from a StringBlock or a decoded cache block; a plain character array has no
// count in front of it.
inline uint16_t& CountOf(const XChar* string) {
  return *reinterpret_cast<uint16_t*>(const_cast<XChar*>(string) - 1);
}

inline int32_t Length(const XChar* s) {
  if (!s) return 0;
  const XChar* p = s;
  while (*p) ++p;
  return static_cast<int32_t>(p - s);
}

// Returns null for a length of 0 or less. Otherwise the characters are left unset apart from the
// terminator, and the caller must fill them. With 8-byte pointers a length of 5 takes 16 + 6 * 2 =
// 28 bytes.
XString Allocate(int32_t length) {
  if (length <= 0) return nullptr;
  size_t bytes = offsetof(StringBlock, chars) + (static_cast<size_t>(length) + 1) * sizeof(XChar);
  StringBlock* block = static_cast<StringBlock*>(std::malloc(bytes));
  if (!block) EwPanicAnsi("Can not create a string. Out of memory");
  block->next = DynamicStrings;
  block->count = 0;
  // The count starts at 0, so the string is already a candidate for the next disposal.
  MaybeUnreferenced = true;
  block->chars[length] = 0;
  DynamicStrings = block;
  ++DynamicCount;
  return block->chars;
}

XString Copy(const XChar* source, int32_t length) {
  XString result = Allocate(length);
  if (result) std::memcpy(result, source, static_cast<size_t>(length) * sizeof(XChar));
  return result;
}

// Decoded constant-string blocks, most recently used first.
struct CacheEntry {
  CacheEntry* next;  // towards the least recently used end
  CacheEntry* prev;  // towards the most recently used end
  size_t size;
  const uint16_t* key;
  uint16_t data[1];
};
CacheEntry* CacheFirst = nullptr;
CacheEntry* CacheLast = nullptr;
size_t CacheSize = 0;
constexpr size_t kCacheTrimThreshold = 65536;

void Unlink(CacheEntry* entry) {
  if (entry->prev) entry->prev->next = entry->next;
  else CacheFirst = entry->next;
  if (entry->next) entry->next->prev = entry->prev;
  else CacheLast = entry->prev;
  entry->next = entry->prev = nullptr;
  // CacheSize follows the list, so an entry that is unlinked must be either pushed back or freed.
  CacheSize -= entry->size;
}

void PushFront(CacheEntry* entry) {
  entry->prev = nullptr;
  entry->next = CacheFirst;
  if (CacheFirst) CacheFirst->prev = entry;
  CacheFirst = entry;
  if (!CacheLast) CacheLast = entry;
  CacheSize += entry->size;
}

// Walks the text records of a decoded block: word 0 is the distance in words to the next record,
// word 1 the reference count, and a distance of 0 ends the block. A record starting with 8 is
// followed by the next one 8 words on.
bool AnyTextReferenced(const CacheEntry* entry) {
  const uint16_t* at = entry->data;
  while (at[0] != 0) {
    if (at[1] != 0) return true;
    at += at[0];
  }
  return false;
}

// Starts at the least recently used end and skips blocks with a referenced text, since callers
// hold pointers into them. The cache can therefore stay above the threshold.
void TrimCache(bool whole) {
  for (CacheEntry* entry = CacheLast; entry && (whole || CacheSize > kCacheTrimThreshold);) {
    // Read before the entry may be freed.
    CacheEntry* towardsFirst = entry->prev;
    if (!AnyTextReferenced(entry)) {
      Unlink(entry);
      std::free(entry);
    }
    entry = towardsFirst;
  }
}

XString FromAscii(const char* text, size_t length) {
  XString result = Allocate(static_cast<int32_t>(length));
  // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (size_t i = 0; i < length; ++i) result[i] = static_cast<unsigned char>(text[i]);
  return result;
}

constexpr XChar kReplacement = 0xFFFD;

// The code point of the valid UTF-8 character at text[0] and its length in
// bytes; length 0 when the bytes there start no valid character (a stray
// continuation byte, a cut or overlong form, a surrogate, a value past U+10FFFF).
uint32_t Utf8Character(const unsigned char* text, size_t left, size_t* length) {
  *length = 0;
  const unsigned char lead = text[0];
  if (lead < 0x80) {
    *length = 1;
    return lead;
  }
  size_t size = 0;
  uint32_t code = 0;
  if ((lead & 0xE0) == 0xC0) size = 2, code = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) size = 3, code = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) size = 4, code = lead & 0x07;
  else return 0;
  if (left < size) return 0;
  // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
  for (size_t i = 1; i < size; ++i) {
    if ((text[i] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (text[i] & 0x3F);
  }
  // Smallest code that needs each length, indexed by size; anything lower is an overlong form. C0
  // 80 decodes to 0, below 0x80, and is refused.
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  *length = size;
  return code;
}

XString FromUtf8(const char* text, size_t bytes) {
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  // Never more characters than bytes: a pair takes four bytes.
  std::vector<XChar> chars;
  chars.reserve(bytes);
  for (size_t at = 0; at < bytes;) {
    size_t length = 0;
    const uint32_t code = Utf8Character(in + at, bytes - at, &length);
    if (length == 0) {
      // Just one byte is skipped, so decoding picks up at the next valid start. E2 82 followed by
      // 'A' gives two replacement characters and then 'A'.
      chars.push_back(kReplacement);
      ++at;
      continue;
    }
    at += length;
    if (code < 0x10000) {
      chars.push_back(static_cast<XChar>(code));
    } else {
      // Codes past 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
      // 0xD83D and 0xDE00.
      chars.push_back(static_cast<XChar>(0xD800 + ((code - 0x10000) >> 10)));
      chars.push_back(static_cast<XChar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    }
  }
  return Copy(chars.data(), static_cast<int32_t>(chars.size()));
}

// The width includes the sign, and zeros go between sign and digits: "42", negative, width 5 gives
// "-0042". A number longer than the width is kept whole.
XString ZeroFilled(const char* digits, bool negative, int32_t width) {
  if (width > 32) width = 32;
  size_t length = std::strlen(digits);
  size_t total = length + (negative ? 1 : 0);
  size_t fill = width > 0 && static_cast<size_t>(width) > total ? static_cast<size_t>(width) - total : 0;
  char buffer[80];
  size_t at = 0;
  if (negative) buffer[at++] = '-';
  for (size_t i = 0; i < fill; ++i) buffer[at++] = '0';
  std::memcpy(buffer + at, digits, length);
  at += length;
  return FromAscii(buffer, at);
}

}  // namespace

namespace Ew {
uint16_t StringRefCount(const XChar* string) { return string ? CountOf(string) : 0; }
size_t LiveDynamicStringCount() { return DynamicCount; }
size_t StringCacheSize() { return CacheSize; }
}  // namespace Ew

extern "C" {

// Nothing is freed here, even when the old count drops to 0; that waits for EwDisposeStrings.
void EwRetainString(XString* variable, XString string) {
  // Storing the same string again must leave its count alone, as the variable still holds one
  // reference.
  if (*variable == string) return;
  if (*variable) {
    uint16_t& count = CountOf(*variable);
    if (count != kSaturated && count > 0 && --count == 0) MaybeUnreferenced = true;
  }
  if (string) {
    // A saturated count never comes down again: such a string is never freed.
    uint16_t& count = CountOf(string);
    if (count != kSaturated) ++count;
  }
  *variable = string;
}

void EwReleaseString(XString* variable) {
  if (!*variable) return;
  uint16_t& count = CountOf(*variable);
  // The check for a count above 0 keeps it from wrapping round to 0xFFFF, which would mark the
  // string as saturated.
  if (count != kSaturated && count > 0 && --count == 0) MaybeUnreferenced = true;
  *variable = nullptr;
}

void EwReleaseStrings(XString* variables, int count) {
  for (int i = 0; i < count; ++i) EwReleaseString(&variables[i]);
}

// Frees each dynamic string with a count of 0, so no caller may still be using an unretained
// result.
void EwDisposeStrings(void) {
  if (!MaybeUnreferenced) {
    // Cached texts are not covered by the flag, so the cache is trimmed on this path too.
    TrimCache(false);
    return;
  }
  MaybeUnreferenced = false;
  for (StringBlock** link = &DynamicStrings; *link;) {
    StringBlock* block = *link;
    if (block->count == 0) {
      *link = block->next;
      std::free(block);
      --DynamicCount;
    } else {
      link = &block->next;
    }
  }
  TrimCache(false);
}

void EwClearStringCache(void) { TrimCache(true); }

XString EwLoadString(const XStringConst* constant) {
  if (!constant || !constant->Block) return nullptr;
  // Blocks are recognised by address, so all constants in one block share a single decoded copy.
  CacheEntry* entry = CacheFirst;
  while (entry && entry->key != constant->Block) entry = entry->next;
  if (entry) {
    Unlink(entry);
  } else {
    uint32_t decoded = EwDecompressedSize(constant->Block);
    // The two extra words stay zero from calloc and end the record walk in AnyTextReferenced.
    size_t size = offsetof(CacheEntry, data) + decoded + 2 * sizeof(uint16_t);
    entry = static_cast<CacheEntry*>(std::calloc(1, size));
    if (!entry) EwPanicAnsi("Can not create a string. Out of memory");
    entry->size = size;
    entry->key = constant->Block;
    EwDecompress(constant->Block + 2, reinterpret_cast<uint8_t*>(entry->data));
  }
  // Also done for a block just found, which moves it to the recently used end.
  PushFront(entry);
  // The offset counts words from the start of the decoded data to the first character. The text
  // lives in the cache, so an unretained pointer can be lost to a later trim.
  return reinterpret_cast<XString>(entry->data + (constant->Offset & 0xFFFF));
}

XString EwNewString(const XChar* string) { return Copy(string, Length(string)); }

XString EwNewStringAnsi(const char* text) { return text ? FromAscii(text, std::strlen(text)) : nullptr; }

XString EwNewStringUtf8(const char* text) { return text ? FromUtf8(text, std::strlen(text)) : nullptr; }

XString EwNewStringChar(XChar character, int32_t count) {
  XString result = Allocate(count);
  for (int32_t i = 0; i < count; ++i) result[i] = character;
  return result;
}

XString EwNewStringInt(int32_t value, int32_t width) {
  char digits[16];
  // Negating as unsigned also works for the lowest value, -2147483648, whose magnitude does not
  // fit an int32_t.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  std::snprintf(digits, sizeof digits, "%u", magnitude);
  return ZeroFilled(digits, value < 0, width);
}

XString EwNewStringUInt(uint32_t value, int32_t width) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", value);
  return ZeroFilled(digits, false, width);
}

XString EwNewStringFloat(double value, int32_t width, int32_t precision) {
  if (width < 0) width = 0;
  if (width > 32) width = 32;
  if (precision < 0) precision = 0;
  if (precision > 32) precision = 32;
  char buffer[400];
  // Width covers sign, point and decimals: 3.14159 with width 8 and precision 2 gives "00003.14".
  // The largest double has 309 digits before the point, so 400 bytes hold it with 32 decimals.
  int length = std::snprintf(buffer, sizeof buffer, "%0*.*f", width, precision, value);
  if (length < 0) return nullptr;
  if (static_cast<size_t>(length) >= sizeof buffer) length = sizeof buffer - 1;
  return FromAscii(buffer, static_cast<size_t>(length));
}

int32_t EwGetStringLength(const XChar* string) { return Length(string); }

// Compares 16-bit units by value, without regard to language. Null and empty text are equal.
int32_t EwCompString(const XChar* a, const XChar* b) {
  static const XChar empty = 0;
  if (!a) a = &empty;
  if (!b) b = &empty;
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}

XString EwConcatString(XString a, XString b) {
  int32_t la = Length(a), lb = Length(b);
  // With one side empty the other is returned itself, so the result may be shared with the
  // caller's argument.
  if (!la) return lb ? b : nullptr;
  if (!lb) return a;
  XString result = Allocate(la + lb);
  std::memcpy(result, a, static_cast<size_t>(la) * sizeof(XChar));
  std::memcpy(result + la, b, static_cast<size_t>(lb) * sizeof(XChar));
  return result;
}

XString EwConcatStringChar(XString string, XChar character) {
  // A zero character would act as the terminator, so adding it changes nothing.
  if (!character) return string;
  int32_t length = Length(string);
  XString result = Allocate(length + 1);
  if (length) std::memcpy(result, string, static_cast<size_t>(length) * sizeof(XChar));
  result[length] = character;
  return result;
}

XString EwConcatCharString(XChar character, XString string) {
  if (!character) return string;
  int32_t length = Length(string);
  XString result = Allocate(length + 1);
  result[0] = character;
  if (length) std::memcpy(result + 1, string, static_cast<size_t>(length) * sizeof(XChar));
  return result;
}

XString EwStringLeft(XString string, int32_t count) {
  int32_t length = Length(string);
  if (count <= 0 || !length) return nullptr;
  // Asking for the whole text or more returns the argument, not a copy.
  if (count >= length) return string;
  return Copy(string, count);
}

XString EwStringRight(XString string, int32_t count) {
  int32_t length = Length(string);
  if (count <= 0 || !length) return nullptr;
  if (count >= length) return string;
  return Copy(string + (length - count), count);
}

XString EwStringMiddle(XString string, int32_t index, int32_t count) {
  int32_t length = Length(string);
  if (index < 0) {
    // The part before the start is cut off the count: index -2 with count 5 becomes index 0 with
    // count 3.
    count += index;
    index = 0;
  }
  if (index >= length) count = 0;
  // Comparing with the remaining length avoids adding index and count, which could overflow for a
  // huge count.
  if (count > length - index) count = length - index;
  if (count <= 0) return nullptr;
  if (index == 0 && count == length) return string;
  return Copy(string + index, count);
}

XString EwStringInsert(XString string, XString inserted, int32_t index) {
  int32_t length = Length(string), add = Length(inserted);
  if (!add) return length ? string : nullptr;
  if (!length) return inserted;
  // Positions outside the text are moved to the nearest end. "XY" put into "abc" at 1 gives
  // "aXYbc".
  if (index < 0) index = 0;
  if (index > length) index = length;
  XString result = Allocate(length + add);
  std::memcpy(result, string, static_cast<size_t>(index) * sizeof(XChar));
  std::memcpy(result + index, inserted, static_cast<size_t>(add) * sizeof(XChar));
  std::memcpy(result + index + add, string + index, static_cast<size_t>(length - index) * sizeof(XChar));
  return result;
}

XString EwStringRemove(XString string, int32_t index, int32_t count) {
  int32_t length = Length(string);
  if (index < 0) {
    // Positions before the start use up part of the count: removing 3 at -1 from "abcdef" removes
    // 2 and leaves "cdef".
    count += index;
    index = 0;
  }
  if (index >= length) return length ? string : nullptr;
  if (count > length - index) count = length - index;
  if (count <= 0) return length ? string : nullptr;
  if (count == length) return nullptr;
  XString result = Allocate(length - count);
  std::memcpy(result, string, static_cast<size_t>(index) * sizeof(XChar));
  std::memcpy(result + index, string + index + count, static_cast<size_t>(length - index - count) * sizeof(XChar));
  return result;
}

int32_t EwStringFindChar(const XChar* string, XChar character, int32_t start) {
  int32_t length = Length(string);
  if (start < 0 || start >= length) return -1;
  for (int32_t i = start; i < length; ++i)
    if (string[i] == character) return i;
  return -1;
}

int32_t EwStringFind(const XChar* string, const XChar* pattern, int32_t start) {
  int32_t length = Length(string), plen = Length(pattern);
  // Comes before the test for an empty pattern, so nothing is found in an empty string, while an
  // empty pattern otherwise matches at start.
  if (start < 0 || start >= length) return -1;
  if (!plen) return start;
  for (int32_t i = start; i + plen <= length; ++i)
    if (std::memcmp(string + i, pattern, static_cast<size_t>(plen) * sizeof(XChar)) == 0) return i;
  return -1;
}

XChar EwGetStringChar(const XChar* string, int32_t index) {
  int32_t length = Length(string);
  if (index < 0 || index > length) EwPanicAnsi("String index is out of range");
  // The position just past the end reads as 0, so index 0 works on a null string; anything further
  // panics.
  return index == length ? 0 : string[index];
}

XString EwSetStringChar(XString string, int32_t index, XChar character) {
  if (index < 0 || index >= Length(string)) EwPanicAnsi("String index is out of range");
  // Writes in place, so each variable sharing this string sees the change. The terminator's
  // position is refused above.
  string[index] = character;
  return string;
}

// Only the letters a to z change; accented and other characters pass through.
XChar EwGetCharUpper(XChar c) { return c >= u'a' && c <= u'z' ? static_cast<XChar>(c - 32) : c; }
XChar EwGetCharLower(XChar c) { return c >= u'A' && c <= u'Z' ? static_cast<XChar>(c + 32) : c; }

XString EwGetStringUpper(XString string) {
  int32_t length = Length(string);
  // A new string is made even when no letter changes; empty input gives null.
  XString result = Allocate(length);
  for (int32_t i = 0; i < length; ++i) result[i] = EwGetCharUpper(string[i]);
  return result;
}

XString EwGetStringLower(XString string) {
  int32_t length = Length(string);
  XString result = Allocate(length);
  for (int32_t i = 0; i < length; ++i) result[i] = EwGetCharLower(string[i]);
  return result;
}

// Writes one byte per character and returns the bytes written including the terminator. "Hello"
// with size 4 gives "Hel" and returns 4; a null string gives just the terminator and returns 1.
int32_t EwStringToAnsi(const XChar* string, char* buffer, int32_t size, char defaultByte) {
  if (size < 1 || !buffer) return 0;
  int32_t written = 0;
  if (string)
    for (; written < size - 1 && string[written]; ++written) {
      XChar c = string[written];
      buffer[written] = c > 255 ? defaultByte : static_cast<char>(c);
    }
  buffer[written] = 0;
  return written + 1;
}

}  // extern "C"
