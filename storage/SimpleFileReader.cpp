#include "storage/SimpleFileReader.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/safe_file.h"
#include "runtime/ewstring.h"

namespace {

int32_t numReadByte = 0;
// One buffer for every read, as its callers all run on the GUI thread: a
// fresh 256 KB block for each small file costs more than the reading.
unsigned char readerBuffer[READER_BUFFER_SIZE + 1];

// Reads up to count bytes from the offset of a regular file of the set into
// the buffer (no link followed, no FIFO waited on); the number read, or -1
// when the file cannot be read.
long ReadIntoBuffer(const char* path, uint64_t offset, size_t count) {
  char hostPath[PATH_MAX];
  if (!path || TV_MapSetPath(path, hostPath, sizeof hostPath) != 0) return -1;
  std::string content;
  if (SafeFile::ReadPart(hostPath, offset, std::min<size_t>(count, READER_BUFFER_SIZE), content) !=
      SafeFile::ReadResult::Ok)
    return -1;
  memcpy(readerBuffer, content.data(), content.size());
  return static_cast<long>(content.size());
}

}  // namespace

extern "C" {

XString LoadStringFromFile(const char* path) {
  long got = ReadIntoBuffer(path, 0, READER_BUFFER_SIZE);
  if (got < 0) return nullptr;
  readerBuffer[got] = '\0';
  return EwNewStringAnsi(reinterpret_cast<const char*>(readerBuffer));
}

int32_t GetFileLength(const char* path) {
  char hostPath[PATH_MAX];
  uint64_t length = 0;
  if (!path || TV_MapSetPath(path, hostPath, sizeof hostPath) != 0 ||
      SafeFile::SizeOf(hostPath, length) != SafeFile::ReadResult::Ok)
    return 0;
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

XString ReadFromFile(const char* path, int32_t offset, int32_t count, int32_t mode) {
  // A negative offset reads nothing from a file that is there.
  size_t wanted = count <= 0 || offset < 0 ? 0 : static_cast<size_t>(count);
  long read = ReadIntoBuffer(path, offset < 0 ? 0 : static_cast<uint64_t>(offset), wanted);
  if (read < 0) {
    numReadByte = 0;
    return nullptr;
  }
  size_t got = static_cast<size_t>(read);
  numReadByte = static_cast<int32_t>(got);

  if (mode == 0) {
    std::vector<XChar> text;
    text.reserve(got / 2 + 2);
    for (size_t i = 0; i < got; i += 2) {
      XChar character = static_cast<XChar>(readerBuffer[i] | (i + 1 < got ? readerBuffer[i + 1] << 8 : 0));
      if (character == 0) break;
      text.push_back(character);
    }
    text.push_back(0);
    return EwNewString(text.data());
  }
  if (mode == 1) {
    // A byte of 0x80 or above opens a two-byte character.
    size_t i = 0;
    bool split = false;
    while (i < got) {
      if (readerBuffer[i] >= 0x80) {
        if (i + 1 >= got) {
          split = true;
          break;
        }
        i += 2;
      } else {
        ++i;
      }
    }
    if (split) --numReadByte;
  } else if (mode == 2) {
    size_t run = 0;
    while (run < got && readerBuffer[run] >= 0x80) ++run;
    if (run % 2 == 1) --numReadByte;
  }
  return nullptr;
}

int32_t GetNumReadByte(void) {
  return numReadByte;
}

void AllocBuffer(void) {}
void FreeBuffer(void) {}

}  // extern "C"
