// One frame of the slide show's transitions between two full-screen
// pictures, through the animator: the frame's value set as its effect sets
// it, then the two picture views drawn over the screen. Reports p50 and p99.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/percentiles.h"
#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "units/Core/Geometry.h"
#include "units/Core/Group.h"
#include "units/Graphics/Canvas.h"
#include "units/Media/DataItems.h"
#include "units/Media/SlideShowAnimator.h"

namespace {

using Media::SlideShowAnimator;

// A picture of coloured bands, so that every pixel is opaque and no two
// neighbouring bands are alike.
void PaintBands(Graphics::Canvas* canvas, uint8_t shift) {
  for (int32_t band = 0; band < 48; ++band) {
    XRect rect = Core::MakeRect(band * 20, 0, band * 20 + 20, 540);
    canvas->DrawRectangle(rect, rect, XColor{static_cast<uint8_t>(band * 5 + shift), static_cast<uint8_t>(255 - band * 5), shift, 255}, 0);
  }
}

struct Show {
  Core::Group* root = nullptr;
  SlideShowAnimator* animator = nullptr;
  Graphics::Canvas* screen = nullptr;

  explicit Show(uint16_t effect) {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    root = Ew::New<Core::Group>();
    EwLockObject(root);
    root->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    auto* imageA = Ew::New<Media::ScalableImage>();
    auto* imageB = Ew::New<Media::ScalableImage>();
    animator = Ew::New<SlideShowAnimator>();
    root->Add(imageA, 0);
    root->Add(imageB, 0);
    root->Add(animator, 0);
    animator->OnSetImageA(imageA);
    animator->OnSetImageB(imageB);
    animator->Restart();
    PaintBands(&animator->CanvasA, 0);
    PaintBands(&animator->CanvasB, 160);
    // The new picture in B comes over the old one in A.
    auto* shown = Ew::New<Media::PictureDataItem>();
    shown->Picture = &animator->CanvasB;
    animator->State = SlideShowAnimator::Playing;
    animator->OnSetEffect(effect);
    animator->Current = shown;
    screen = Ew::New<Graphics::Canvas>();
    EwLockObject(screen);
    screen->OnSetSize(XPoint{960, 540});
  }
  ~Show() {
    EwUnlockObject(screen);
    EwUnlockObject(root);
    EwReclaimMemory();
    GenDoneGlyphCache();
  }
  void Frame(int32_t frame) {
    animator->OnSetEffectValue(frame * 255 / 30);
    const XRect full = Core::MakeRect(0, 0, 960, 540);
    screen->DrawRectangle(full, full, XColor{0, 0, 0, 255}, 0);
    root->Draw(screen, full, XPoint{0, 0});
  }
};

// A few frames in the test run's quick pass.
const int kFrames = std::getenv("TV_BENCH_QUICK") ? 30 : 300;

void TransitionFrame(benchmark::State& state) {
  Show show(static_cast<uint16_t>(state.range(0)));
  std::vector<double> ms;
  int32_t frame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    show.Frame(frame);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // The frames of one run, over and over; the first and last show one
    // picture alone.
    frame = frame % 29 + 1;
  }
  ReportPercentiles(state, ms);
}
BENCHMARK(TransitionFrame)
    ->ArgName("effect")
    ->Arg(SlideShowAnimator::EffectFade)
    ->Arg(SlideShowAnimator::EffectShutter)
    ->Arg(SlideShowAnimator::EffectHScroll)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);

}  // namespace

BENCHMARK_MAIN();
