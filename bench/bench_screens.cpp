// One row of a 1000-item list scrolled at the bottom edge (a one-control data
// shift) and at a page step (a full refill), each followed by the redraw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ge/ge.h"
#include "runtime/ewrt.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Primitives/ListForm.h"
#include "units/Resources/Font.h"
#include "units/Structures/Records.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Bench {

using Core::MakeRect;

const GenFontFace kFace[] = {{"TiresiasScreenfont", 22, 0, 0, 1.0f}};
const GenCharRange kNoRanges[1] = {};
const int32_t kGrey = GEN_FONT_MODE_GREY;
const GenFontResource kRowFont = {kFace, kNoRanges, 1, 0, &kGrey};

// A row: a background that follows the focus and the item's caption.
class Row : public Primitives::KeyRoutingCtrl {
  EW_CLASS()
 public:
  Row(XObject* link, XHandle argument) : KeyRoutingCtrl(link, argument) {
    // The background goes in first so that the caption is drawn over it.
    Add(&Back, 0);
    Add(&Caption, 0);
  }
  void Place(XRect bounds, Resources::Font* font) {
    OnSetBounds(bounds);
    Back.OnSetBounds(MakeRect(0, 0, Core::RectWidth(bounds), Core::RectHeight(bounds)));
    Caption.OnSetBounds(MakeRect(12, 0, Core::RectWidth(bounds), Core::RectHeight(bounds)));
    Caption.OnSetFont(font);
    Caption.OnSetAlignV(1);
  }
  XObject* SetData(XObject* data) override {
    Data = data;
    // Data that is null or not a RefString gives a null text here, which clears the caption
    // instead of leaving the previous item's name.
    auto* text = Ew::Cast<Structures::RefString>(data);
    Caption.OnSetString(text ? text->Value.get() : nullptr);
    return data;
  }
  XObject* GetData(XObject*) override { return Data; }
  void HandleSelection(bool selected) override {
    KeyRoutingCtrl::HandleSelection(selected);
    Back.OnSetColor(selected ? XColor{200, 150, 30, 255} : XColor{40, 50, 80, 255});
  }
  Views::Rectangle Back{this, 0};
  Views::Text Caption{this, 0};
  Ew::Ref<XObject> Data;
};

class Channels : public Primitives::KeyRoutingListForm {
  EW_CLASS()
 public:
  Channels(XObject* link, XHandle argument) : KeyRoutingListForm(link, argument) {
    for (int32_t i = 0; i < 1000; ++i) {
      auto* name = Ew::New<Structures::RefString>();
      std::u16string text = u"Channel ";
      for (char c : std::to_string(i + 1)) text += static_cast<char16_t>(c);
      name->Value = Ew::String(EwNewString(text.c_str()));
      Items.push_back(name);
    }
  }
  // Mode 0 counts from the first item, mode 1 from the cursor and any other from the last item.
  // The target is clamped to the list and the distance really moved is returned: from item 995,
  // mode 1 with delta 10 aims at 1005, stops at 999 and returns 4. At the end a further step
  // returns 0.
  int32_t MoveCursor(int32_t delta, int32_t mode) override {
    int32_t target = mode == 0 ? delta : mode == 1 ? Cursor + delta : Count() - 1 + delta;
    target = target < 0 ? 0 : target >= Count() ? Count() - 1 : target;
    int32_t moved = target - Cursor;
    Cursor = target;
    return moved;
  }
  // The offset is relative to the cursor, so MoveCursor changes which item a given offset names.
  // Offsets beyond either end give null.
  XObject* GetItemData(int32_t offset) override {
    int32_t index = Cursor + offset;
    return index >= 0 && index < Count() ? Items[static_cast<size_t>(index)] : nullptr;
  }
  int32_t GetItemsCount() override { return Count(); }
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  Ew::RefList<Structures::RefString> Items;
  int32_t Cursor = 0;
};

}  // namespace Bench

EW_DEFINE_CLASS(Bench::Row, Primitives::KeyRoutingCtrl)
EW_DEFINE_CLASS(Bench::Channels, Primitives::KeyRoutingListForm)

namespace Bench {
namespace {

// Builds the list screen and keeps it alive through one lock on the root. Each benchmark run makes
// its own, so the set-up stays outside the timed loop.
struct Screen {
  Core::Root* root = nullptr;
  Channels* list = nullptr;

  Screen() {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->Initialize(XPoint{960, 540});
    auto* font = Ew::New<Resources::Font>(reinterpret_cast<XHandle>(&kRowFont));
    // The list, font and rows are not locked. They must be attached under the root before the
    // first Cycle, whose collection would otherwise take them.
    list = Ew::New<Channels>();
    list->OnSetBounds(MakeRect(240, 40, 720, 500));
    // Rows are 44 high at a pitch of 46. The tenth spans 414 to 458 and so fits the list's height
    // of 460.
    for (int32_t i = 0; i < 10; ++i) {
      auto* row = Ew::New<Row>();
      row->Place(MakeRect(0, i * 46, 480, i * 46 + 44), font);
      list->Add(row, 0);
    }
    root->Add(list, 0);
    root->OnSetFocus(list);
    Cycle();
    Rewind();
  }
  // The first page with the focus on its last control.
  void Rewind() {
    list->ScrollToFirst();
    Cycle();
    // Nine items down from the first puts the focus on the tenth row, so the next single step has
    // to shift the data.
    list->ScrollItems(9);
    Cycle();
  }
  ~Screen() {
    // The order matters: the unlocked screen is collected while the glyph cache still exists, and
    // the cache is released last.
    EwUnlockObject(root);
    EwReclaimMemory();
    GenDoneGlyphCache();
  }
  void Cycle() {
    // Signals are delivered before the update so that the redraw shows their effects. The timed
    // loops repeat these first two steps but leave out the collection, which keeps its cost out of
    // the results.
    EwProcessSignals();
    root->Update();
    EwReclaimMemory();
  }
};

// Down at the last control: the data moves up by one control, one new item.
void BM_ScrollOneRowAtTheEdge(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    // From item 9, 990 steps reach item 999. The next one returns 0, and that iteration goes to an
    // untimed rewind without a redraw.
    if (screen.list->ScrollItems(1) == 0) {
      state.PauseTiming();
      screen.Rewind();
      state.ResumeTiming();
      continue;
    }
    EwProcessSignals();
    screen.root->Update();
  }
}
BENCHMARK(BM_ScrollOneRowAtTheEdge)->Unit(benchmark::kMicrosecond);

// A page down refills all ten controls.
void BM_ScrollOnePage(benchmark::State& state) {
  Screen screen;
  for (auto _ : state) {
    // A page step that cannot move returns 0 and is handled the same way, so such an iteration
    // counts but adds almost no time.
    if (screen.list->ScrollPages(1) == 0) {
      state.PauseTiming();
      screen.Rewind();
      state.ResumeTiming();
      continue;
    }
    EwProcessSignals();
    screen.root->Update();
  }
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Bench
BENCHMARK_MAIN();
