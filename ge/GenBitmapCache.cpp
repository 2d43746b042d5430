#include <directfb.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <iterator>
#include <list>
#include <mutex>
#include <unordered_map>

#include "ge/GenBase.h"
#include "ge/GenBitmap.h"
#include "ge/GenBitmapCache.h"

namespace {

// The main menu's art (2.8 MB) with that of the page beside it (up to 2.6 MB,
// a whole 960 x 540 background being 2 MB of it): a menu that opens again
// finds both.
constexpr uint32_t kDefaultBudget = 6u << 20;

struct Entry {
  const GenBitmapResource* resource;
  GenBitmap layout;  // copied into every user's bitmap; holds the cache's own surface reference
  std::size_t bytes;
  int users;  // bitmaps over the surface not yet freed
  std::shared_ptr<const std::vector<uint8_t>> repeatedRows;  // worked out when first asked for
};

struct Cache {
  std::mutex mutex;
  std::list<Entry> entries;  // most recently used (or let go of) first
  std::unordered_map<const GenBitmapResource*, std::list<Entry>::iterator> index;
  std::unordered_map<const IDirectFBSurface*, std::list<Entry>::iterator> bySurface;
  std::size_t budget = kDefaultBudget;
  std::size_t size = 0;
  uint32_t hits = 0;
  uint32_t misses = 0;
};

// Never destroyed: a destructor at exit would release surfaces after DirectFB
// may have gone.
Cache& TheCache() {
  static Cache* cache = new Cache;
  return *cache;
}

// The caller's own bitmap over the kept surface.
GenBitmap* Share(const GenBitmap& layout) {
  auto* bitmap = static_cast<GenBitmap*>(std::calloc(1, sizeof(GenBitmap)));
  if (!bitmap) {
    GEN_ERROR(GEN_ERROR_OUT_OF_MEMORY);
    return nullptr;
  }
  *bitmap = layout;
  bitmap->Surface->AddRef(bitmap->Surface);
  return bitmap;
}

void Drop(Cache& cache, std::list<Entry>::iterator entry) {
  entry->layout.Surface->Release(entry->layout.Surface);
  cache.size -= entry->bytes;
  cache.index.erase(entry->resource);
  cache.bySurface.erase(entry->layout.Surface);
  cache.entries.erase(entry);
}

// Lets go of the least recently used art nobody uses until the cache fits its
// budget. Art in use stays: its memory is held by its users anyway, and a
// screen that opens again finds it.
void Trim(Cache& cache) {
  auto entry = cache.entries.end();
  while (cache.size > cache.budget && entry != cache.entries.begin()) {
    auto older = std::prev(entry);
    if (older->users == 0) Drop(cache, older); else entry = older;
  }
}

}  // namespace

void GenBitmapCacheLetGo(IDirectFBSurface* surface) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto found = cache.bySurface.find(surface);
  if (found == cache.bySurface.end()) return;
  if (--found->second->users > 0) return;
  cache.entries.splice(cache.entries.begin(), cache.entries, found->second);
  Trim(cache);
}

std::shared_ptr<const std::vector<uint8_t>> GenBitmapCacheRepeatedRows(IDirectFBSurface* surface) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  auto found = cache.bySurface.find(surface);
  if (found == cache.bySurface.end()) return nullptr;
  Entry& entry = *found->second;
  if (entry.repeatedRows) return entry.repeatedRows;
  const GenBitmap& layout = entry.layout;
  void* pixels = nullptr;
  int pitch = 0;
  if (surface->Lock(surface, DSLF_READ, &pixels, &pitch) != DFB_OK) return nullptr;
  auto rows = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(std::max(layout.Height, 0)), 0);
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  std::size_t rowBytes = static_cast<std::size_t>(std::max(layout.Width, 0)) * 4u;
  for (int32_t y = 1; y < layout.Height; ++y)
    (*rows)[static_cast<std::size_t>(y)] =
        std::memcmp(bytes + static_cast<std::ptrdiff_t>(y) * pitch, bytes + static_cast<std::ptrdiff_t>(y - 1) * pitch,
                    rowBytes) == 0;
  surface->Unlock(surface);
  entry.repeatedRows = std::move(rows);
  return entry.repeatedRows;
}

extern "C" {

GenBitmap* GenLoadSharedBitmap(const GenBitmapResource* resource) {
  Cache& cache = TheCache();
  if (resource) {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto found = cache.index.find(resource);
    if (found != cache.index.end()) {
      ++cache.hits;
      cache.entries.splice(cache.entries.begin(), cache.entries, found->second);
      GenBitmap* bitmap = Share(found->second->layout);
      if (bitmap) ++found->second->users;
      return bitmap;
    }
  }
  // Decompressed outside the lock: another thread's art need not wait for it.
  GenBitmap* bitmap = GenLoadBitmap(resource);
  if (!bitmap) return nullptr;
  std::size_t bytes = static_cast<std::size_t>(bitmap->Width + bitmap->PitchGap) * 4u *
                      static_cast<std::size_t>(bitmap->Height);
  std::lock_guard<std::mutex> lock(cache.mutex);
  ++cache.misses;
  if (bytes > cache.budget || cache.index.count(resource)) return bitmap;
  bitmap->Surface->AddRef(bitmap->Surface);
  cache.entries.push_front(Entry{resource, *bitmap, bytes, 1, nullptr});
  cache.index[resource] = cache.entries.begin();
  cache.bySurface[bitmap->Surface] = cache.entries.begin();
  cache.size += bytes;
  Trim(cache);
  return bitmap;
}

void GenSetBitmapCacheBudget(uint32_t bytes) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.budget = bytes;
  Trim(cache);
}

uint32_t GenGetBitmapCacheBudget(void) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return static_cast<uint32_t>(cache.budget);
}

uint32_t GenGetBitmapCacheSize(void) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  return static_cast<uint32_t>(cache.size);
}

void GenGetBitmapCacheStatistic(uint32_t* hits, uint32_t* misses) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (hits) *hits = cache.hits;
  if (misses) *misses = cache.misses;
}

void GenResetBitmapCacheStatistic(void) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.hits = cache.misses = 0;
}

void GenFlushBitmapCache(void) {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  while (!cache.entries.empty()) Drop(cache, cache.entries.begin());
}

}  // extern "C"
