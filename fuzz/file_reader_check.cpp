// The set's text-file reader with any file, offset, count and mode: what it
// returns and counts is what the file's bytes give by the reader's rules.
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/paths.h"
#include "runtime/ewobject.h"
#include "storage/SimpleFileReader.h"

namespace fuzz {
namespace {

const char* const kFile = "/fuzz/reader.dat";

// Names under which the reader is asked for the file (or for none).
struct PathCase {
  const char* path;
  bool names_the_file;
};
// Three spellings must reach the file; the one with "..", an absent name, an empty one and null
// must all read as no file.
const PathCase kPaths[] = {
    {"/fuzz/reader.dat", true},     {"fuzz/reader.dat", true},  {"//fuzz/./reader.dat", true},
    {"/fuzz/../fuzz/reader.dat", false}, {"/fuzz/absent.dat", false}, {"", false},
    {nullptr, false},
};

void Prepare() { UseScratchSetRoot(); }

// Copies the characters out, so the result does not depend on the reader's string; null gives the
// same empty text as an empty string.
std::u16string Characters(XString string) {
  std::u16string text;
  if (string != nullptr)
    for (const XChar* c = string; *c != 0; ++c) text.push_back(*c);
  return text;
}

bool WriteFile(const uint8_t* data, size_t size) {
  char host[PATH_MAX];
  if (TV_PrepareSetPath(kFile, host, sizeof host) != 0) return false;
  FILE* file = fopen(host, "wb");
  if (!file) return false;
  // An empty input still leaves an empty file, and the stream is closed below even after a short
  // write.
  bool ok = size == 0 || fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && ok;
}

// Works out the count and text from the content itself, then holds the reader to them.
std::string CheckRead(const PathCase& path, const uint8_t* content, size_t size, int32_t offset, int32_t count,
                      int32_t mode) {
  size_t available = 0;
  // A negative offset, one at or past the end, or a count below 1 leaves nothing to read. With 10
  // bytes, offset 8 and count 5, two remain.
  if (path.names_the_file && offset >= 0 && count > 0 && static_cast<size_t>(offset) < size) {
    available = size - static_cast<size_t>(offset);
    const size_t limit = READER_BUFFER_SIZE;
    size_t wanted = static_cast<size_t>(count) < limit ? static_cast<size_t>(count) : limit;
    if (available > wanted) available = wanted;
  }
  // The offset is added only when it lies inside the content.
  const uint8_t* bytes = content + (available != 0 ? offset : 0);
  XString text = ReadFromFile(path.path, offset, count, mode);
  int32_t counted = GetNumReadByte();
  int32_t expected_count = static_cast<int32_t>(available);
  std::u16string expected_text;
  if (mode == 0) {
    // Low byte first, an odd last byte taking a zero high half: 41 00 42 gives "AB". A zero
    // character ends the text but does not lower the expected count.
    for (size_t i = 0; i < available; i += 2) {
      char16_t character = static_cast<char16_t>(bytes[i] | (i + 1 < available ? bytes[i + 1] << 8 : 0));
      if (character == 0) break;
      expected_text.push_back(character);
    }
  } else if (mode == 1) {
    // Steps two bytes from 0x80 up, else one. For 41 C3, i goes 1, then 3, past the 2 available,
    // so the cut pair's byte is not counted.
    size_t i = 0;
    while (i < available) i += bytes[i] >= 0x80 ? 2 : 1;
    if (i > available) --expected_count;
  } else if (mode == 2) {
    // Only the leading run matters here: 81 82 83 41 has a run of 3, odd, so 3 of the 4 bytes
    // count.
    size_t run = 0;
    while (run < available && bytes[run] >= 0x80) ++run;
    if (run % 2 == 1) --expected_count;
  }
  if (counted != expected_count)
    return "mode " + std::to_string(mode) + " counted " + std::to_string(counted) + " bytes for " +
           std::to_string(expected_count);
  if (mode != 0 && text != nullptr) return "mode " + std::to_string(mode) + " returned a string";
  if (mode == 0 && Characters(text) != expected_text) return "mode 0 text differs from the bytes";
  return "";
}

// Byte 0: the mode (signed), bytes 1-4 the offset, 5-8 the count, byte 9 the
// name; the rest is the file.
std::string Check(const uint8_t* data, size_t size) {
  if (size < 10) return "";
  int32_t mode = static_cast<int8_t>(data[0]);
  int32_t offset;
  int32_t count;
  memcpy(&offset, data + 1, 4);
  memcpy(&count, data + 5, 4);
  const PathCase& path = kPaths[data[9] % (sizeof kPaths / sizeof kPaths[0])];
  const uint8_t* content = data + 10;
  size_t length = size - 10;
  // A failed write says nothing about the reader, so the input passes unchecked.
  if (!WriteFile(content, length)) return "";

  std::string broken;
  int32_t file_length = GetFileLength(path.path);
  if (file_length != (path.names_the_file ? static_cast<int32_t>(length) : 0)) broken = "wrong file length";

  if (broken.empty()) {
    // Here each byte becomes one character, up to the first zero or the buffer's size.
    std::u16string expected;
    if (path.names_the_file)
      for (size_t i = 0; i < length && i < static_cast<size_t>(READER_BUFFER_SIZE) && content[i] != 0; ++i) expected.push_back(content[i]);
    if (Characters(LoadStringFromFile(path.path)) != expected) broken = "the text differs from the file";
  }
  if (broken.empty()) broken = CheckRead(path, content, length, offset, count, mode);
  // Comes last, as the reader's strings have been compared by now and none is used afterwards.
  EwReclaimMemory();
  return broken;
}

}  // namespace

const Target kFileReaderTarget = {"file_reader", Prepare, Check};

}  // namespace fuzz
