// Graphics engine hot paths on the 960 x 540 ARGB surface.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ge/ge.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Fonts/Fonts.h"
#include "units/Resources/ResourceData.h"

namespace {

// Times single drawing calls, such as fills, copies, tiling and text, and the loading of art, with
// a plain memcpy of one frame as a yardstick. The drawing benchmarks share one engine, built on
// first use, and its screen surface, so each draws over what the one before left there. Setup
// stays ahead of the timed loops or inside a paused stretch. The text results depend on the state
// of the glyph cache: one benchmark fills it first, one empties it before each draw and one
// measures its hit rate.
constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 540;

// The order in the constructor matters: the glyph cache and the font file are set up before the
// font is loaded, and TextUncached repeats that order.
struct Engine {
  Engine() {
    // The final 0 keeps a value already set in the environment, so another system can be chosen
    // from outside.
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    screen = GenCreateBitmap(kWidth, kHeight, 0);
    // Filled below in strips of four rows. Alpha runs from 0x40 (64) in the first strip to 64 +
    // 536 * 160 / 540 = 222 in the last. The cast to unsigned comes before the shift, because 222
    // << 24 does not fit a signed 32-bit integer.
    panel = GenCreateBitmap(kWidth, kHeight, 0);
    // A translucent panel with varying alpha, as the menus lay over video.
    for (int32_t y = 0; y < kHeight; y += 4)
      GenFillRectangle(panel, nullptr, static_cast<uint32_t>(0x40 + (y * 0xA0) / kHeight) << 24 | 0x203040u, 0, y,
                       kWidth, y + 4, 0);
    font = GenLoadFont(static_cast<const GenFontResource*>(Fonts::SmallFont.Entries[0].Value));
  }
  GenBitmap* screen;
  GenBitmap* panel;
  // TextUncached frees this font and stores a new one here, so read it from the engine and keep no
  // copy of the pointer between benchmarks.
  GenFont* font;
};

// The function-local static is built at the first call, which the benchmarks make before their
// loops, so the setup is not timed.
Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void FullScreenOpaqueFill(benchmark::State& state) {
  Engine& e = TheEngine();
  for (auto _ : state) GenFillRectangle(e.screen, nullptr, 0xFF102030u, 0, 0, kWidth, kHeight, 1);
  // One pass is 960 * 540 * 4 = 2,073,600 bytes. The 64-bit iteration count stands first, so the
  // whole product is 64-bit; in 32 bits it would overflow after 1035 passes.
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(FullScreenOpaqueFill)->Unit(benchmark::kMicrosecond);

void FullScreenBlendedCopy(benchmark::State& state) {
  Engine& e = TheEngine();
  // The 1 before the 255 asks for blending. FullScreenOpaqueCopy makes the same call with 0, so
  // the difference between the two is the cost of blending.
  for (auto _ : state) GenCopyBitmap(e.screen, nullptr, e.panel, 0, 0, 0, 0, kWidth, kHeight, 1, 255);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(FullScreenBlendedCopy)->Unit(benchmark::kMicrosecond);

void FullScreenTranslucentFill(benchmark::State& state) {
  Engine& e = TheEngine();
  for (auto _ : state) GenFillRectangle(e.screen, nullptr, 0x80102030u, 0, 0, kWidth, kHeight, 1);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(FullScreenTranslucentFill)->Unit(benchmark::kMicrosecond);

void FullScreenOpaqueCopy(benchmark::State& state) {
  Engine& e = TheEngine();
  for (auto _ : state) GenCopyBitmap(e.screen, nullptr, e.panel, 0, 0, 0, 0, kWidth, kHeight, 0, 255);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(FullScreenOpaqueCopy)->Unit(benchmark::kMicrosecond);

// A focus frame's edge tiled from a 30 x 13 cell along a 720-pixel row: many
// small pieces in one operation.
void TiledFrameEdge(benchmark::State& state) {
  Engine& e = TheEngine();
  // Static because the library may enter this function several times while it looks for an
  // iteration count; the cell is made once and kept.
  static GenBitmap* cell = [] {
    GenBitmap* bitmap = GenCreateBitmap(90, 39, 0);
    GenFillRectangle(bitmap, nullptr, 0xDCFFFFFFu, 0, 0, 90, 39, 0);
    bitmap->FrameWidth = 90;
    bitmap->FrameHeight = 39;
    return bitmap;
  }();
  // The source piece starts at x = 30, the middle column of three in the 90-pixel bitmap. The row
  // takes 720 / 30 = 24 pieces.
  for (auto _ : state) GenTileBitmapFrame(e.screen, nullptr, cell, 0, 0, 0, 30, 0, 720, 13, 30, 13, 1, 255);
}
BENCHMARK(TiledFrameEdge)->Unit(benchmark::kMicrosecond);

void FullScreenMemcpy(benchmark::State& state) {
  // Both vectors are written when they are constructed, so the loop does not pay for the first
  // touch of their pages.
  std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight, 0x80102030u);
  std::vector<uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    // These two calls make the copied bytes count as used; without them the compiler could drop
    // the memcpy.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(FullScreenMemcpy)->Unit(benchmark::kMicrosecond);

const XChar kLabel[] = u"Picture Mode: Vivid";
// Subtracts the terminating zero, which leaves 19. Spaces and repeated letters count too, though
// the label has only 14 different characters.
constexpr int kGlyphsPerLabel = sizeof(kLabel) / sizeof(XChar) - 1;

void TextCached(benchmark::State& state) {
  Engine& e = TheEngine();
  GenDrawText(e.screen, nullptr, 10, 40, e.font, kLabel, 0, 0, 0xFFFFFFFFu, 1);  // warm the cache
  for (auto _ : state) GenDrawText(e.screen, nullptr, 10, 40, e.font, kLabel, 0, 0, 0xFFFFFFFFu, 1);
  // A rate turned upside down: time divided by glyphs, in seconds. For example, 100 iterations
  // draw 1900 glyphs, and 0.0019 s for them gives 1e-6.
  state.counters["us_per_glyph"] = benchmark::Counter(static_cast<double>(state.iterations()) * kGlyphsPerLabel,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TextCached)->Unit(benchmark::kMicrosecond);

void TextUncached(benchmark::State& state) {
  Engine& e = TheEngine();
  for (auto _ : state) {
    // The rebuilding of the cache and the font is paused out, so only a draw that starts with an
    // empty cache is timed.
    state.PauseTiming();
    GenDoneGlyphCache();  // drops every glyph; the engine is set up again
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    GenFreeFont(e.font);
    // Stored back into the shared engine, so the benchmarks that follow find a loaded font.
    e.font = GenLoadFont(static_cast<const GenFontResource*>(Fonts::SmallFont.Entries[0].Value));
    state.ResumeTiming();
    GenDrawText(e.screen, nullptr, 10, 40, e.font, kLabel, 0, 0, 0xFFFFFFFFu, 1);
  }
  state.counters["us_per_glyph"] = benchmark::Counter(static_cast<double>(state.iterations()) * kGlyphsPerLabel,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(TextUncached)->Unit(benchmark::kMicrosecond);

// A menu page: 40 labels in three fonts with the 20000-byte cache.
void PageOfLabelsHitRate(benchmark::State& state) {
  Engine& e = TheEngine();
  GenFont* fonts[3] = {GenLoadFont(static_cast<const GenFontResource*>(Fonts::SmallFont.Entries[0].Value)),
                       GenLoadFont(static_cast<const GenFontResource*>(Fonts::MediumFont.Entries[0].Value)),
                       GenLoadFont(static_cast<const GenFontResource*>(Fonts::LargeFont.Entries[0].Value))};
  // The loop below has its count of 40 written out, so it must change with this table. Label i
  // goes to column i % 2, row i / 2 and font i % 3: label 39 is drawn at x 480, y 505 in the small
  // font.
  const XChar* labels[] = {u"Picture",  u"Sound",      u"Channels",   u"Parental Control", u"Setup",
                           u"Network",  u"Media",      u"Timer",      u"Backlight",        u"Contrast",
                           u"Brightness", u"Colour",   u"Tint",       u"Sharpness",        u"Colour Temperature",
                           u"Noise Reduction", u"Auto Volume", u"Balance", u"Bass",        u"Treble",
                           u"Closed Captions", u"Language", u"Time Zone", u"Sleep Timer",  u"Input Labels",
                           u"Auto Scan", u"Add Channels", u"Skip Channel", u"Signal Strength", u"Wireless Setup",
                           u"IP Address", u"Connection Test", u"Photos", u"Music",         u"Movies",
                           u"Slide Show", u"Energy Saving", u"Reset to Default", u"System Information",
                           u"Software Update"};
  // Leaves the lookups of earlier benchmarks out of the rate; the misses of this run's own first
  // page still count.
  GenResetGlyphCacheStatistic();
  for (auto _ : state)
    for (int i = 0; i < 40; ++i)
      GenDrawText(e.screen, nullptr, 20 + (i % 2) * 460, 30 + (i / 2) * 25, fonts[i % 3], labels[i], 0, 0,
                  0xFFFFFFFFu, 1);
  uint32_t hits = 0, misses = 0;
  GenGetGlyphCacheStatistic(&hits, &misses);
  // The sum is the condition, so a run without lookups reports 0 instead of dividing by zero.
  state.counters["hit_rate"] = hits + misses ? static_cast<double>(hits) / (hits + misses) : 0;
  for (GenFont* font : fonts) GenFreeFont(font);
}
BENCHMARK(PageOfLabelsHitRate)->Unit(benchmark::kMicrosecond);

// A piece of compiled-in art opened again, as a screen opening does: the
// record decompressed into a new surface, or the kept surface shared.
const GenBitmapResource* Art() {
  return static_cast<const GenBitmapResource*>(Resources::DefaultBitmap.Entries[0].Value);
}

void ArtDecompressed(benchmark::State& state) {
  // Called only for its setup, which may not have happened yet if a filter selects this benchmark
  // alone.
  TheEngine();
  for (auto _ : state) GenFreeBitmap(GenLoadBitmap(Art()));
}
BENCHMARK(ArtDecompressed)->Unit(benchmark::kMicrosecond);

void ArtFromTheCache(benchmark::State& state) {
  TheEngine();
  // This first load bears the decompression, so the loop times only the sharing of the kept
  // surface.
  GenFreeBitmap(GenLoadSharedBitmap(Art()));
  for (auto _ : state) GenFreeBitmap(GenLoadSharedBitmap(Art()));
}
BENCHMARK(ArtFromTheCache)->Unit(benchmark::kMicrosecond);

// The main menu's panel as MENU draws it over the cleared screen: the clear,
// the translucent black under the panel and the panel's art, each laid in
// turn (0), or held back as one ground that the kept art is laid over, its
// repeated rows copied from the row above (1).
void MenuPanelOverTheClearedScreen(benchmark::State& state) {
  Engine& e = TheEngine();
  const auto* record = static_cast<const GenBitmapResource*>(Bitmaps::MainMenuBackground.Entries[0].Value);
  GenBitmap* panel = GenLoadSharedBitmap(record);
  XRect clip{{0, 0}, {panel->Width, panel->Height}};
  for (auto _ : state) {
    if (state.range(0) == 0) {
      // Stored without blending, since a blended colour of alpha 0 would leave the old pixels in
      // place.
      GenFillRectangle(e.screen, &clip, 0, 0, 0, panel->Width, panel->Height, 0);
      GenFillRectangle(e.screen, &clip, 0xA0000000u, 0, 0, panel->Width, panel->Height, 1);
      GenCopyBitmapFrame(e.screen, &clip, panel, 0, 0, 0, 0, 0, panel->Width, panel->Height, 1, 255);
    } else {
      // The ground colour is worked out as the black laid over the cleared colour, which stands
      // for the first two passes of the other branch.
      GenCopyBitmapFrameOverGround(e.screen, &clip, panel, 0, 0, 0, 0, 0, panel->Width, panel->Height, 255,
                                   GenBlendColorOver(0, 0xA0000000u));
    }
  }
  state.SetLabel(state.range(0) == 0 ? "three passes" : "one pass over the ground");
  GenFreeBitmap(panel);
}
BENCHMARK(MenuPanelOverTheClearedScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
