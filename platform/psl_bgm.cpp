/*
 * Records what the background music and the preview window were last told, in one static state
 * with a mutex of its own; no sound is played here. A library call checks its handle against
 * globalPsl before it locks, and a folder must be set before PslBgmPlay succeeds. PslDeinit does
 * not clear this state, and the PSLSIM functions reach it without a running library.
 */
#include "platform/psl_bgm.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

namespace {

constexpr int32_t kPreviewPlaneWidth = 1920, kPreviewPlaneHeight = 1080;
constexpr std::size_t kBgmFolderLimit = 512;

struct BgmLibraryState {
  std::mutex mutex;
  std::string playlist;
  // True only while the playlist is not empty: each place that empties the playlist also stops the
  // music.
  bool playing = false;
  bool repeat = false;
  bool hasPreview = false;
  int32_t preview[4] = {};
};

BgmLibraryState& BgmState() {
  static BgmLibraryState music;
  return music;
}

// Without the null test a null handle would pass on a stopped library, where globalPsl is null
// too.
bool BgmLibraryRunning(PslHandle psl) { return psl != nullptr && psl == globalPsl; }

}  // namespace

extern "C" {

int32_t PslBgmSetPlaylist(PslHandle psl, const char* folder) {
  if (!BgmLibraryRunning(psl)) return -1;
  // The scan stops at 513 bytes, enough to tell a folder of 512, which is taken, from a longer
  // one, which is refused.
  std::size_t length = folder ? strnlen(folder, kBgmFolderLimit + 1) : 0;
  if (length > kBgmFolderLimit) return -2;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  music.playlist.assign(folder ? folder : "", length);
  if (music.playlist.empty()) music.playing = false;
  return 0;
}

int32_t PslBgmPlay(PslHandle psl, int32_t repeat) {
  if (!BgmLibraryRunning(psl)) return -1;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  if (music.playlist.empty()) return -3;
  music.playing = true;
  music.repeat = repeat != 0;
  return 0;
}

int32_t PslBgmStop(PslHandle psl) {
  if (!BgmLibraryRunning(psl)) return -1;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  music.playing = false;
  return 0;
}

int32_t PslBgmReset(PslHandle psl) {
  if (!BgmLibraryRunning(psl)) return -1;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  music.playing = false;
  music.playlist.clear();
  return 0;
}

int32_t PslBgmIsPlaying(PslHandle psl) {
  if (!BgmLibraryRunning(psl)) return 0;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  return music.playing ? 1 : 0;
}

int32_t PslBgmHasPlaylist(PslHandle psl) {
  if (!BgmLibraryRunning(psl)) return 0;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  return music.playlist.empty() ? 0 : 1;
}

int32_t PslSetVideoPreviewWindow(PslHandle psl, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!BgmLibraryRunning(psl)) return -1;
  // Subtracting from the plane's size cannot overflow, as x + width could, because x and y are
  // known to be 0 or more by then. With x = 1000 a width of 920 passes and 921 is refused.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || width > kPreviewPlaneWidth - x || height > kPreviewPlaneHeight - y) return -2;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  music.hasPreview = true;
  music.preview[0] = x;
  music.preview[1] = y;
  music.preview[2] = width;
  music.preview[3] = height;
  return 0;
}

void PSLSIM_ResetBgm(void) {
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  music.playlist.clear();
  music.playing = false;
  music.repeat = false;
  music.hasPreview = false;
  std::memset(music.preview, 0, sizeof music.preview);
}

int PSLSIM_BgmPlaylist(char* folder, size_t size) {
  if (!folder || size == 0) return 0;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  // The terminator needs room too: a folder of 10 characters takes a size of 11.
  if (music.playlist.size() >= size) return 0;
  std::snprintf(folder, size, "%s", music.playlist.c_str());
  return 1;
}

int PSLSIM_PreviewWindow(int32_t rectangle[4]) {
  if (!rectangle) return 0;
  BgmLibraryState& music = BgmState();
  std::lock_guard<std::mutex> lock(music.mutex);
  if (!music.hasPreview) return 0;
  // The size is taken from the field, since an array parameter is a pointer and its sizeof would
  // be a pointer's.
  std::memcpy(rectangle, music.preview, sizeof music.preview);
  return 1;
}

}  // extern "C"
