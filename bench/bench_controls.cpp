// Drawing the backlight curve, and the posted refresh of a slider moved by keys.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Curves/Curves.h"
#include "units/Graphics/Canvas.h"
#include "units/Progress/Progress.h"

namespace {

using Core::MakeRect;

// Eleven levels 26 pixels apart, smoothing 0.6, 8 divisions: the backlight dialog's curve.
void BM_SmoothCurveDraw(benchmark::State& state) {
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  static const int32_t kLevels[11] = {200, 188, 170, 150, 124, 110, 104, 80, 52, 40, 34};
  auto* canvas = Ew::New<Graphics::Canvas>();
  EwLockObject(canvas);
  canvas->OnSetSize(XPoint{320, 240});
  auto* curve = Ew::New<Curves::SmoothCurve>();
  EwLockObject(curve);
  curve->OnSetThickness(static_cast<int32_t>(state.range(0)));
  curve->OnSetPointNum(11);
  for (int i = 0; i < 11; ++i) curve->SetPoint(i, i * 26, kLevels[i]);
  curve->CreateCurve(0.6, 8);
  XRect area = MakeRect(0, 0, 320, 240);
  for (auto _ : state) curve->Draw(canvas, area, XPoint{20, 10});
  EwUnlockObject(curve);
  EwUnlockObject(canvas);
  EwReclaimMemory();
}
BENCHMARK(BM_SmoothCurveDraw)->Arg(1)->Arg(2);

// Ten key presses on a slider, then the one layout they cause.
void BM_SliderKeysAndRefresh(benchmark::State& state) {
  auto* root = Ew::New<Core::Root>();
  EwLockObject(root);
  root->OnSetBounds(MakeRect(0, 0, 960, 540));
  auto* slider = Ew::New<Progress::Progress>();
  slider->OnSetBounds(MakeRect(100, 100, 286, 120));
  slider->OnSetStretchIndicator(Progress::Bar);
  root->Add(slider, 0);
  auto* key = Ew::New<Core::KeyEvent>()->Initialize(Core::Right, true);
  EwLockObject(key);
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) slider->HandleEvent(key);
    EwProcessSignals();
    if (slider->Value >= slider->Max) slider->OnSetValue(slider->Min);
  }
  EwUnlockObject(key);
  EwUnlockObject(root);
  EwDiscardSignals();
  EwReclaimMemory();
}
BENCHMARK(BM_SliderKeysAndRefresh);

}  // namespace

BENCHMARK_MAIN();
