// A focus move in the demo screen and the redraw that follows it: one key
// dispatched, the deferred updates delivered, the dirty area redrawn and the
// collector run, as one pass of the GUI loop does.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "tests/units/Forms/demo_form.h"
#include "units/Resources/Font.h"

namespace {

const GenFontFace kFace[] = {{"TiresiasScreenfont", 20, 0, 0, 1.0f}};
const GenCharRange kNoRanges[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
const GenFontResource kFont = {kFace, kNoRanges, 1, 0, &kGrey};

struct Demo {
  Core::Root* root = nullptr;
  FormsDemo::Screen* screen = nullptr;

  Demo() {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->Initialize(XPoint{480, 270});
    screen = Ew::New<FormsDemo::Screen>();
    screen->Build(Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&kFont)));
    root->Add(screen, 0);
    root->OnSetFocus(screen);
    Cycle();
  }
  ~Demo() {
    EwUnlockObject(root);
    EwReclaimMemory();
    GenDoneGlyphCache();
  }
  void Cycle() {
    EwProcessSignals();
    root->Update();
    EwReclaimMemory();
  }
  void Key(uint16_t code) {
    root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
    Cycle();
  }
};

// Right and Left between two buttons of the grid.
void GridFocusMove(benchmark::State& state) {
  Demo demo;
  bool right = true;
  for (auto _ : state) {
    demo.Key(right ? Core::Right : Core::Left);
    right = !right;
  }
}
BENCHMARK(GridFocusMove)->Unit(benchmark::kMicrosecond);

// Down to the last row of the scrolled list and back up: the moves past the
// page edges scroll the contents and the bar.
void ListFocusMove(benchmark::State& state) {
  Demo demo;
  for (int i = 0; i < 3; ++i) demo.Key(Core::Right);
  if (demo.screen->Focus.get() != demo.screen->List.get()) state.SkipWithError("the list did not take the focus");
  int32_t step = 0;
  for (auto _ : state) {
    demo.Key(step % 14 < 7 ? Core::Down : Core::Up);
    ++step;
  }
  state.counters["scrollY"] = demo.screen->List->ScrollPos.Y;
}
BENCHMARK(ListFocusMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
