// A list of 1000 rows through six row controls: one row step and one page,
// each with the rows it builds, the GUI cycle that fills them and the redraw.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/ListForm/ListClass.h"
#include "units/Views/Shapes.h"

namespace {

class ThousandRows : public ListForm::ListClass {
  EW_CLASS()
 public:
  static constexpr int32_t Rows = 1000;
  ThousandRows(XObject* link, XHandle argument) : ListForm::ListClass(link, argument) {
    MaxItemNum = 6;
    ItemClass = &ListForm::ListItem::EwClass;
    PageDownKey = Core::SkipForward;
    ItemInterval = 2;
  }
  int32_t GetItemsNum(Primitives::KeyRoutingParameter*) override { return Rows; }
};

XObject* NumberRow(ListForm::ListDataSource*, int32_t row) {
  auto* courier = Ew::New<ListForm::ListCourier>();
  courier->Text = EwConcatString(EwNewStringAnsi("Recorded show "), EwNewStringInt(row, 0));
  courier->ItemIndex = row;
  return courier;
}

struct Screen {
  Core::Root* root = nullptr;
  ThousandRows* list = nullptr;

  Screen() {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    ListForm::ListDataSource::RegisterGetter(&ThousandRows::EwClass, &NumberRow);
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->Initialize(XPoint{960, 540});
    auto* background = Ew::New<Views::Rectangle>();
    background->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    background->OnSetColor(XColor{16, 32, 64, 255});
    root->Add(background, 0);
    list = Ew::New<ThousandRows>();
    list->OnSetBounds(Core::MakeRect(100, 100, 380, 280));
    root->Add(list, 0);
    root->OnSetFocus(list);
    list->Initialize(nullptr);
    Cycle();
    root->Update();
  }
  ~Screen() {
    EwUnlockObject(root);
    EwReclaimMemory();
    GenDoneGlyphCache();
  }
  void Cycle() {
    EwProcessTimers();
    EwProcessSignals();
  }
  void Press(uint16_t code) {
    root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(code, true));
    Cycle();
    benchmark::DoNotOptimize(root->Update());
  }
  // Back to the top with the focus on the last control, so that Down scrolls.
  void Restart() {
    list->OnSetCurrentItemIndex(6);
    Cycle();
    root->Update();
    EwReclaimMemory();
  }
};

void RowStep(benchmark::State& state) {
  Screen screen;
  screen.Restart();
  int64_t moved = 0;
  for (auto _ : state) {
    if (screen.list->DataSource->Cursor >= ThousandRows::Rows - 2) {
      state.PauseTiming();
      screen.Restart();
      state.ResumeTiming();
    }
    int32_t before = screen.list->DataSource->Cursor;
    screen.Press(Core::Down);
    moved += screen.list->DataSource->Cursor - before;
  }
  // Rows the cursor moved per press: 1 for a step, 6 for a page.
  state.counters["rows"] = benchmark::Counter(static_cast<double>(moved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(RowStep)->Unit(benchmark::kMicrosecond);

void PageStep(benchmark::State& state) {
  Screen screen;
  screen.Restart();
  int64_t moved = 0;
  for (auto _ : state) {
    if (screen.list->DataSource->Cursor >= ThousandRows::Rows - 7) {
      state.PauseTiming();
      screen.Restart();
      state.ResumeTiming();
    }
    int32_t before = screen.list->DataSource->Cursor;
    screen.Press(Core::SkipForward);
    moved += screen.list->DataSource->Cursor - before;
  }
  // Rows the cursor moved per press: 1 for a step, 6 for a page.
  state.counters["rows"] = benchmark::Counter(static_cast<double>(moved), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PageStep)->Unit(benchmark::kMicrosecond);

}  // namespace

EW_DEFINE_CLASS(ThousandRows, ListForm::ListClass)

BENCHMARK_MAIN();
