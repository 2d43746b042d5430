#include "storage/SimpleFileReader.h"

#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "platform/paths.h"
#include "runtime/ewstring.h"

namespace {

int32_t numReadByte = 0;
// One buffer for every read, as its callers all run on the GUI thread: a
// fresh 256 KB block for each small file costs more than the reading.
unsigned char buffer[READER_BUFFER_SIZE + 1];

FILE* OpenSetFile(const char* path, const char* mode) {
  char hostPath[PATH_MAX];
  if (!path || TV_MapSetPath(path, hostPath, sizeof hostPath) != 0) return nullptr;
  return fopen(hostPath, mode);
}

}  // namespace

extern "C" {

XString LoadStringFromFile(const char* path) {
  FILE* file = OpenSetFile(path, "r");
  if (!file) return nullptr;
  size_t got = fread(buffer, 1, READER_BUFFER_SIZE, file);
  fclose(file);
  buffer[got] = '\0';
  return EwNewStringAnsi(reinterpret_cast<const char*>(buffer));
}

int32_t GetFileLength(const char* path) {
  FILE* file = OpenSetFile(path, "rb");
  if (!file) return 0;
  long length = -1;
  if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
  fclose(file);
  if (length < 0) return 0;
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

XString ReadFromFile(const char* path, int32_t offset, int32_t count, int32_t mode) {
  FILE* file = OpenSetFile(path, "rb");
  if (!file) {
    numReadByte = 0;
    return nullptr;
  }
  size_t wanted = count <= 0 ? 0 : static_cast<size_t>(count);
  if (wanted > static_cast<size_t>(READER_BUFFER_SIZE)) wanted = READER_BUFFER_SIZE;
  size_t got = 0;
  if (offset >= 0 && wanted > 0 && fseek(file, offset, SEEK_SET) == 0) got = fread(buffer, 1, wanted, file);
  fclose(file);
  numReadByte = static_cast<int32_t>(got);

  if (mode == 0) {
    std::vector<XChar> text;
    text.reserve(got / 2 + 2);
    for (size_t i = 0; i < got; i += 2) {
      XChar character = static_cast<XChar>(buffer[i] | (i + 1 < got ? buffer[i + 1] << 8 : 0));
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
      if (buffer[i] >= 0x80) {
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
    while (run < got && buffer[run] >= 0x80) ++run;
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
