// The long text page scrolled one line at its end, drawn with and without the
// remembered start, and frames of the snapshot effect over a full-screen menu.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Font.h"
#include "units/SkinControls/MenuEffect.h"
#include "units/SkinControls/OptionButton.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"

namespace {

using Core::MakeRect;

const GenFontFace kFace[] = {{"TiresiasScreenfont", 22, 0, 0, 1.0f}};
const GenCharRange kNoRanges[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
const GenFontResource kPageFont = {kFace, kNoRanges, 1, 0, &kGrey};

void StartGraphics() {
  setenv("TV_DFB_SYSTEM", "dummy", 0);
  GenInitGlyphCache(20000);
  GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
}

Graphics::Canvas* Filled(int32_t w, int32_t h, XColor color) {
  Graphics::Canvas* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{w, h});
  XRect all = MakeRect(0, 0, w, h);
  canvas->DrawRectangle(all, all, color, 0);
  return canvas;
}

// About 100 KB of text in paragraphs, as the software licences page shows it.
std::string LongText() {
  std::string text;
  for (int paragraph = 0; text.size() < 100 * 1024; ++paragraph) {
    text += "Paragraph " + std::to_string(paragraph) + ". ";
    for (int sentence = 0; sentence < 6; ++sentence)
      text += "Permission is granted to copy and distribute verbatim copies of this document. ";
    text += "\n";
  }
  return text;
}

// A 600 x 400 page at its last line, moved one line up and back per
// iteration and redrawn; range(0) chooses the cache, range(1) redraws the
// whole page (1) or only the line that came in (0).
void LongTextScrolledOneLine(benchmark::State& state) {
  StartGraphics();
  auto* canvas = Filled(600, 400, XColor{0, 0, 0, 255});
  EwLockObject(canvas);
  auto* page = Ew::New<SkinBin::TextForm>();
  EwLockObject(page);
  Resources::Font* font = Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&kPageFont));
  int32_t line = font->Ascent + font->Descent + font->ExtLeading;
  page->OnSetFont(font);
  page->OnSetString(EwNewStringAnsi(LongText().c_str()));
  page->OnSetBounds(MakeRect(0, 0, 600, 400));
  page->OnSetPixelPerLine(XPoint{10, line});
  EwProcessSignals();
  page->TextView.OnSetUseStartCache(state.range(0) != 0);
  XPoint end = page->OnGetMaxScrollPos();
  page->OnSetScrollPos(end);
  XRect all = MakeRect(0, 0, 600, 400);
  XRect incoming = MakeRect(0, 400 - line, 600, 400);
  XRect clip = state.range(1) ? all : incoming;
  page->Draw(canvas, all, XPoint{0, 0});
  bool up = true;
  for (auto _ : state) {
    page->ScrollLines(0, up ? -1 : 1);
    up = !up;
    page->Draw(canvas, clip, XPoint{0, 0});
  }
  state.counters["lines"] = static_cast<double>(page->TextView.DisplayedString[0]);
  EwUnlockObject(page);
  EwUnlockObject(canvas);
  EwReclaimMemory();
}
BENCHMARK(LongTextScrolledOneLine)
    ->ArgNames({"cache", "wholePage"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

// A full-screen menu of twelve option rows over a framed panel.
struct FullScreenMenu {
  Core::Root* root = nullptr;
  Core::Group* menu = nullptr;
  SkinBin::MenuEffect* effect = nullptr;

  FullScreenMenu() {
    StartGraphics();
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->Initialize(XPoint{960, 540});
    auto* video = Ew::New<Views::Rectangle>();
    video->OnSetBounds(MakeRect(0, 0, 960, 540));
    video->OnSetColor(XColor{30, 60, 40, 255});
    root->Add(video, 0);
    menu = Ew::New<Core::Group>();
    menu->OnSetBounds(MakeRect(0, 0, 960, 540));
    auto* panel = Ew::New<Views::Rectangle>();
    panel->OnSetBounds(MakeRect(0, 0, 960, 540));
    panel->OnSetColor(XColor{20, 26, 34, 230});
    menu->Add(panel, 0);
    for (int32_t i = 0; i < 12; ++i) {
      auto* row = Ew::New<SkinBin::OptionButton>();
      row->OnSetBounds(MakeRect(235, 40 + 38 * i, 725, 65 + 38 * i));
      row->OnSetValueString(EwNewStringAnsi("Standard"));
      menu->Add(row, 0);
    }
    root->Add(menu, 0);
    EwProcessSignals();
    root->Update();
    effect = Ew::New<SkinBin::MenuEffect>();
    EwLockObject(effect);
    effect->OnSetMode(0);
    effect->OnSetNoOfFrames(8);
    effect->OnSetStartValue(MakeRect(480, 270, 480, 270));
    effect->OnSetEndValue(MakeRect(0, 0, 960, 540));
  }
  ~FullScreenMenu() {
    EwUnlockObject(effect);
    EwUnlockObject(root);
    EwReclaimMemory();
  }
};

// The first frame: the menu drawn into the snapshot, the picture inserted and
// the screen updated.
void SnapshotFirstFrame(benchmark::State& state) {
  FullScreenMenu screen;
  for (auto _ : state) {
    screen.effect->OnSetView(screen.menu);
    screen.effect->NextFrame(0);
    screen.root->Update();
    state.PauseTiming();
    screen.effect->Finished();
    screen.root->Update();
    state.ResumeTiming();
  }
}
BENCHMARK(SnapshotFirstFrame)->Unit(benchmark::kMillisecond);

// A frame in the middle of a run: the picture moved and the screen updated.
void SnapshotMovingFrame(benchmark::State& state) {
  FullScreenMenu screen;
  screen.effect->OnSetView(screen.menu);
  screen.effect->NextFrame(0);
  screen.root->Update();
  int32_t frame = 1;
  for (auto _ : state) {
    screen.effect->NextFrame(frame);
    screen.root->Update();
    frame = frame % 7 + 1;
  }
  screen.effect->Finished();
}
BENCHMARK(SnapshotMovingFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
