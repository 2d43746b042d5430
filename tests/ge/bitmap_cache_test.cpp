// The cache of decompressed artwork: loads served from it, its bound in bytes,
// least recently used out, and art still in use surviving its eviction.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ge/GenScreenshot.h"
#include "tests/ge/ge_fixture.h"
#include "tools/lzw/lzw.h"

namespace GeTest {
namespace {

constexpr int32_t kSide = 24;

// Art of one size in three colourings, compressed as the resource compiler does.
struct Art {
  std::vector<uint32_t> pixels;
  std::vector<uint16_t> stream;
  GenBitmapResource record;
};

class BitmapCacheTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    budget_ = GenGetBitmapCacheBudget();
    GenFlushBitmapCache();
    GenResetBitmapCacheStatistic();
    for (char name : std::string("ABC")) Make(name, static_cast<uint32_t>(name) * 0x010203u);
  }
  void TearDown() override {
    GenFlushBitmapCache();
    GenSetBitmapCacheBudget(budget_);
    EngineTest::TearDown();
  }
  void Make(char name, uint32_t seed) {
    Art& art = art_[name];
    art.pixels.resize(kSide * kSide);
    for (size_t i = 0; i < art.pixels.size(); ++i) art.pixels[i] = 0xFF000000u | (seed + static_cast<uint32_t>(i) * 7919u);
    art.stream = Lzw::Compress(reinterpret_cast<const uint8_t*>(art.pixels.data()), art.pixels.size() * 4);
    art.record = {kSide, kSide, art.stream.data(), 0, kSide, kSide, 0};
  }
  // Bytes one piece of art holds in the cache.
  uint32_t BytesOfOne() {
    GenFlushBitmapCache();
    GenBitmap* bitmap = GenLoadSharedBitmap(&art_['A'].record);
    uint32_t bytes = GenGetBitmapCacheSize();
    GenFreeBitmap(bitmap);
    GenFlushBitmapCache();
    GenResetBitmapCacheStatistic();
    return bytes;
  }
  // Loads `name`, checks the pixels, and says whether the cache served it.
  bool LoadHits(char name, GenBitmap** kept = nullptr) {
    uint32_t hitsBefore = 0, misses = 0;
    GenGetBitmapCacheStatistic(&hitsBefore, &misses);
    GenBitmap* bitmap = GenLoadSharedBitmap(&art_[name].record);
    EXPECT_NE(bitmap, nullptr);
    if (!bitmap) return false;
    Gen::Image image;
    EXPECT_TRUE(Gen::ReadBitmap(bitmap, &image));
    EXPECT_EQ(image.Pixels, art_[name].pixels) << name;
    if (kept) *kept = bitmap; else GenFreeBitmap(bitmap);
    uint32_t hits = 0;
    GenGetBitmapCacheStatistic(&hits, &misses);
    return hits > hitsBefore;
  }

  std::map<char, Art> art_;
  uint32_t budget_ = 0;
};

TEST_F(BitmapCacheTest, KeepsTheMostRecentlyUsedArtWithinItsBound) {
  struct Case {
    int budgetInPieces;
    const char* loads;
    const char* served;  // h: from the cache, m: decompressed
  };
  const Case cases[] = {
      {3, "ABCABC", "mmmhhh"},
      {2, "ABA", "mmh"},
      {2, "ABCA", "mmmm"},    // C pushed out A, the least recently used
      {2, "ABACB", "mmhmm"},  // A used again, so C pushed out B
      {1, "AAB A", "mhm m"},
      {0, "AA", "mm"},  // too small for any piece: nothing kept
  };
  const uint32_t one = BytesOfOne();
  ASSERT_GT(one, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loads) + " within " + std::to_string(c.budgetInPieces));
    GenSetBitmapCacheBudget(one * static_cast<uint32_t>(c.budgetInPieces) + one / 2);
    GenFlushBitmapCache();
    std::string served;
    for (const char* load = c.loads; *load; ++load) {
      if (*load == ' ') {
        served += ' ';
        continue;
      }
      served += LoadHits(*load) ? 'h' : 'm';
      EXPECT_LE(GenGetBitmapCacheSize(), GenGetBitmapCacheBudget());
    }
    EXPECT_EQ(served, c.served);
  }
}

TEST_F(BitmapCacheTest, EachUserHasItsOwnBitmapOverTheSharedSurface) {
  GenBitmap* first = nullptr;
  GenBitmap* second = nullptr;
  EXPECT_FALSE(LoadHits('A', &first));
  EXPECT_TRUE(LoadHits('A', &second));
  ASSERT_NE(first, second);
  EXPECT_EQ(first->Surface, second->Surface);
  EXPECT_EQ(second->Width, kSide);
  EXPECT_EQ(second->FrameHeight, kSide);
  // Freeing one user's bitmap leaves the other's and the cache's intact.
  GenFreeBitmap(first);
  EXPECT_TRUE(LoadHits('A'));
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(second, &image));
  EXPECT_EQ(image.Pixels, art_['A'].pixels);
  GenFreeBitmap(second);
}

TEST_F(BitmapCacheTest, ArtInUseIsNotPushedOutAndGoesOnceLetGo) {
  const uint32_t one = BytesOfOne();
  GenSetBitmapCacheBudget(2 * one + one / 2);
  GenBitmap* inUse = nullptr;
  EXPECT_FALSE(LoadHits('A', &inUse));
  EXPECT_FALSE(LoadHits('B'));
  EXPECT_FALSE(LoadHits('C'));  // pushes out B, the oldest art nobody uses
  EXPECT_TRUE(LoadHits('A'));
  EXPECT_FALSE(LoadHits('B'));  // pushes out C
  // Over its budget only while its users hold the art.
  GenSetBitmapCacheBudget(0);
  EXPECT_EQ(GenGetBitmapCacheSize(), one);
  GenFreeBitmap(inUse);
  EXPECT_EQ(GenGetBitmapCacheSize(), 0u);
}

TEST_F(BitmapCacheTest, ArtInUseOutlivesTheCacheLettingGoOfIt) {
  GenBitmap* inUse = nullptr;
  LoadHits('A', &inUse);
  ASSERT_NE(inUse, nullptr);
  GenFlushBitmapCache();
  EXPECT_EQ(GenGetBitmapCacheSize(), 0u);
  EXPECT_FALSE(LoadHits('B'));
  EXPECT_FALSE(LoadHits('A'));
  Gen::Image image;
  ASSERT_TRUE(Gen::ReadBitmap(inUse, &image));
  EXPECT_EQ(image.Pixels, art_['A'].pixels);
  GenFreeBitmap(inUse);
  EXPECT_TRUE(LoadHits('A'));
}


// A menu's panel laid over a ground of one colour: rows of the art that
// repeat the row above are copied from the row just written. Whatever part
// of the art a redraw covers, the pixels are those of filling the ground and
// blending the art over it.
TEST_F(BitmapCacheTest, KeptArtOverAGroundGivesThePixelsOfAFillAndABlend) {
  Art& panel = art_['P'];
  panel.pixels.resize(kSide * kSide);
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      // Rows 4-11 and 13-23 repeat the row above them; row 12 differs from
      // row 11 only at its right end.
      int32_t band = y < 4 ? y : (y < 12 || (y == 12 && x < 20) ? 3 : (y == 12 ? 12 : 13));
      panel.pixels[static_cast<size_t>(y * kSide + x)] =
          static_cast<uint32_t>((x * 11 + band * 40) % 256) << 24 | static_cast<uint32_t>(band * 17) << 16 |
          static_cast<uint32_t>(x * 9) << 8 | 0x30u;
    }
  panel.stream = Lzw::Compress(reinterpret_cast<const uint8_t*>(panel.pixels.data()), panel.pixels.size() * 4);
  panel.record = {kSide, kSide, panel.stream.data(), 0, kSide, kSide, 0};
  GenBitmap* art = GenLoadSharedBitmap(&panel.record);
  ASSERT_NE(art, nullptr);
  constexpr uint32_t kGround = 0xA0102030u;
  struct Case {
    const char* name;
    XRect clip;
    int32_t dstX, dstY, opacity;
  };
  const Case cases[] = {
      {"the whole panel", {{0, 0}, {kSide, kSide}}, 0, 0, 255},
      {"at partial opacity", {{0, 0}, {kSide, kSide}}, 0, 0, 90},
      {"a redraw starting on a repeated row", {{3, 6}, {20, 18}}, 0, 0, 255},
      {"the panel moved up and left", {{0, 0}, {kSide - 5, kSide - 7}}, -5, -7, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GenBitmap* want = NewBitmap(kSide, kSide, 0xFF00FF00u);
    GenBitmap* got = NewBitmap(kSide, kSide, 0xFF00FF00u);
    GenFillRectangle(want, &c.clip, kGround, 0, 0, kSide, kSide, 0);
    GenCopyBitmapFrame(want, &c.clip, art, 0, c.dstX, c.dstY, 0, 0, kSide, kSide, 1, c.opacity);
    ASSERT_EQ(GenCopyBitmapFrameOverGround(got, &c.clip, art, 0, c.dstX, c.dstY, 0, 0, kSide, kSide, c.opacity, kGround),
              1);
    Gen::Image a, b;
    ASSERT_TRUE(Gen::ReadBitmap(want, &a));
    ASSERT_TRUE(Gen::ReadBitmap(got, &b));
    EXPECT_EQ(b.Pixels, a.Pixels);
  }
  // A copy that leaves part of the ground uncovered draws nothing.
  GenBitmap* untouched = NewBitmap(kSide, kSide, 0xFF00FF00u);
  XRect wider{{0, 0}, {kSide, kSide}};
  EXPECT_EQ(GenCopyBitmapFrameOverGround(untouched, &wider, art, 0, 2, 0, 0, 0, kSide, kSide, 255, kGround), 0);
  EXPECT_EQ(PixelAt(untouched, 0, 0), 0xFF00FF00u);
  GenFreeBitmap(art);
}

}  // namespace
}  // namespace GeTest
