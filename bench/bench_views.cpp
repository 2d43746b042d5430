// Redraw of a menu-like screen, the partial redraw after a focus move, and a
// key dispatched down a deep focus path.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Graphics/Canvas.h"
#include "units/Resources/Font.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace {

using Core::MakeRect;

const GenFontFace kFace[] = {{"TiresiasScreenfont", 22, 0, 0, 1.0f}};
const GenCharRange kNoRanges[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
// Menu hands this to Resources::Font by address, cast to a handle, so it has to outlive each menu;
// namespace scope gives it that lifetime.
const GenFontResource kMenuFont = {kFace, kNoRanges, 1, 0, &kGrey};

Graphics::Canvas* Filled(int32_t w, int32_t h, XColor color) {
  Graphics::Canvas* canvas = Ew::New<Graphics::Canvas>();
  canvas->OnSetSize(XPoint{w, h});
  XRect all = MakeRect(0, 0, w, h);
  canvas->DrawRectangle(all, all, color, 0);
  return canvas;
}

// The screen of a menu: a background, 12 rows of an icon and a text, a focus frame.
struct Menu {
  // The one object Menu locks. `focus` and `rows` are plain pointers into the tree below it, so
  // they are good only while that lock is held.
  Core::Root* root = nullptr;
  Views::Frame* focus = nullptr;
  std::vector<Views::Text*> rows;
  // Index into `rows`, 0 to 11.
  int32_t focused = 0;

  // An opaque background is usually copied (mode 0); blending it is measured too.
  explicit Menu(bool blendBackground) {
    // The last argument 0 leaves a value already in the environment alone, so a run can still
    // choose another system.
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->Initialize(XPoint{960, 540});
    Views::Image* background = Ew::New<Views::Image>();
    background->OnSetBitmap(Filled(960, 540, XColor{20, 30, 60, 255}));
    background->OnSetBounds(MakeRect(0, 0, 960, 540));
    background->OnSetMode(blendBackground ? 1 : 0);
    root->Add(background, 0);
    Core::Group* menu = Ew::New<Core::Group>();
    menu->OnSetBounds(MakeRect(120, 40, 840, 520));
    root->Add(menu, 0);
    Resources::Font* font = Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&kMenuFont));
    Graphics::Canvas* icon = Filled(32, 32, XColor{200, 160, 40, 255});
    // Rows are 40 pixels apart, the spacing MoveFocus repeats. The last one, i = 11, spans y 440
    // to 480, which just fills the group's height of 520 - 40. All twelve images share one icon
    // canvas.
    for (int32_t i = 0; i < 12; ++i) {
      int32_t y = i * 40;
      Views::Image* image = Ew::New<Views::Image>();
      image->OnSetBitmap(icon);
      image->OnSetBounds(MakeRect(10, y + 4, 42, y + 36));
      menu->Add(image, 0);
      Views::Text* text = Ew::New<Views::Text>();
      text->OnSetFont(font);
      text->OnSetShadow(1);
      text->OnSetAlignV(1);
      text->OnSetBounds(MakeRect(56, y, 700, y + 40));
      text->OnSetString(EwNewStringAnsi("Menu entry with a fairly long label"));
      menu->Add(text, 0);
      rows.push_back(text);
    }
    // Nine cells of 30 x 13 pixels: corners and edges opaque, a faint interior.
    Graphics::Canvas* nine = Filled(90, 39, XColor{255, 255, 255, 220});
    // The middle of the three by three cells: x from 30 to 60 and y from 13 to 26.
    nine->DrawRectangle(MakeRect(0, 0, 90, 39), MakeRect(30, 13, 60, 26), XColor{255, 255, 255, 40}, 0);
    focus = Ew::New<Views::Frame>();
    focus->OnSetBitmap(nine);
    focus->OnSetBounds(MakeRect(0, 0, 720, 40));
    menu->Add(focus, 0);
    // Draws the first frame outside the timed loops, so that FocusMove's first pass pays only for
    // what the move changed.
    root->Update();
  }
  // The lock has to go before the reclaim, or the tree would still be held when memory is
  // collected.
  ~Menu() {
    EwUnlockObject(root);
    EwReclaimMemory();
  }
  // Changes the views only; the caller's root->Update() does the drawing. The old row gets its
  // colour back before `focused` is overwritten. `row` is not range-checked; row 3 puts the frame
  // at y 120 to 160.
  void MoveFocus(int32_t row) {
    rows[static_cast<size_t>(focused)]->OnSetColor(XColor{255, 255, 255, 255});
    focused = row;
    rows[static_cast<size_t>(focused)]->OnSetColor(XColor{255, 220, 0, 255});
    focus->OnSetBounds(MakeRect(0, row * 40, 720, row * 40 + 40));
  }
};

void FullRedraw(benchmark::State& state) {
  Menu menu(state.range(0) != 0);
  for (auto _ : state) {
    // The previous pass left nothing to redraw, so the whole screen is marked again before each
    // Update.
    menu.root->Invalidate(menu.root->Bounds);
    XRect drawn = menu.root->Update();
    benchmark::DoNotOptimize(drawn);
  }
}
BENCHMARK(FullRedraw)->ArgName("blendedBackground")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void FocusMove(benchmark::State& state) {
  Menu menu(state.range(0) != 0);
  int32_t step = 1;
  for (auto _ : state) {
    // The focus bounces between the ends: from row 11 the next would be 12, so the step turns to
    // -1 and the next is 10. Each pass therefore moves exactly one row and never jumps from the
    // last to the first.
    int32_t next = menu.focused + step;
    if (next < 0 || next > 11) {
      step = -step;
      next = menu.focused + step;
    }
    menu.MoveFocus(next);
    XRect drawn = menu.root->Update();
    benchmark::DoNotOptimize(drawn);
  }
}
BENCHMARK(FocusMove)->ArgName("blendedBackground")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A view at the end of the focus path that takes every key.
class Sink : public Core::View {
  EW_CLASS()
 public:
  Sink(XObject* link, XHandle argument) : Core::View(link, argument) {}
  // Returning itself, not null, is how the view reports the key as taken.
  XObject* HandleEvent(Core::Event*) override { return this; }
};
EW_DEFINE_CLASS(Sink, Core::View)

void KeyDownFocusPath(benchmark::State& state) {
  Core::Root* root = Ew::New<Core::Root>();
  EwLockObject(root);
  // Bounds are set without the Initialize call Menu makes, and Update is never called: only
  // dispatch is timed here, no drawing.
  root->OnSetBounds(MakeRect(0, 0, 960, 540));
  Core::Group* parent = root;
  for (int i = 0; i < 10; ++i) {
    Core::Group* group = Ew::New<Core::Group>();
    parent->Add(group, 0);
    // Each group is added first and then made its parent's focus, so the path runs from the root
    // through ten nested groups to the sink.
    parent->OnSetFocus(group);
    parent = group;
  }
  Sink* sink = Ew::New<Sink>();
  parent->Add(sink, 0);
  parent->OnSetFocus(sink);
  Core::KeyEvent* key = Ew::New<Core::KeyEvent>()->Initialize(Core::Down, true);
  // The event is not part of the root's tree, so it needs a lock of its own. One event serves all
  // passes, which keeps its allocation out of the timing.
  EwLockObject(key);
  for (auto _ : state) benchmark::DoNotOptimize(root->DispatchEvent(key));
  EwUnlockObject(key);
  EwUnlockObject(root);
  EwReclaimMemory();
}
BENCHMARK(KeyDownFocusPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
