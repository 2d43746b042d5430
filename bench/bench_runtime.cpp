// Hot paths of the object runtime: the collection that runs once per GUI
// cycle, string building, and posted-signal delivery.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/ewrt.h"

namespace Bench {

// Shaped like a view: owner, siblings, a first child, a slot and a few extras.
class ViewLike : public XObject {
  EW_CLASS()
  using XObject::XObject;
  void OnUpdate(XObject*) { ++Updates; }
  Ew::Ref<ViewLike> Owner;
  Ew::Ref<ViewLike> Next;
  Ew::Ref<ViewLike> Prev;
  Ew::Ref<ViewLike> First;
  Ew::Ref<ViewLike> Last;
  Ew::Ref<XObject> Bitmap;
  XSlot OnChange;
  int Updates = 0;
};

}  // namespace Bench
EW_DEFINE_CLASS(Bench::ViewLike, XObject)

using Bench::ViewLike;

namespace {

// A tree of groups with eight children each, down to `count` objects.
ViewLike* BuildTree(int count) {
  ViewLike* root = Ew::New<ViewLike>();
  std::vector<ViewLike*> open{root};
  int made = 1;
  for (size_t at = 0; made < count; ++at) {
    ViewLike* group = open[at];
    for (int i = 0; i < 8 && made < count; ++i, ++made) {
      ViewLike* child = Ew::New<ViewLike>();
      child->Owner = group;
      child->OnChange = Ew::MakeSlot<&ViewLike::OnUpdate>(group);
      if (group->Last) {
        group->Last->Next = child;
        child->Prev = group->Last;
      } else {
        group->First = child;
      }
      group->Last = child;
      open.push_back(child);
    }
  }
  return root;
}

void BM_FullCollection(benchmark::State& state) {
  ViewLike* root = BuildTree(static_cast<int>(state.range(0)));
  EwLockObject(root);
  EwReclaimMemory();
  for (auto _ : state) EwReclaimMemory();
  state.counters["live"] = static_cast<double>(Ew::LiveObjectCount());
  EwUnlockObject(root);
  EwReclaimMemory();
}
BENCHMARK(BM_FullCollection)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_StringCreateAndConcat(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    XString label = EwNewStringAnsi("Channel ");
    XString number = EwNewStringInt(n++ % 1000, 3);
    XString text = EwConcatString(EwConcatString(label, number), EwNewStringAnsi(" HD"));
    benchmark::DoNotOptimize(text);
    if ((n & 1023) == 0) EwReclaimMemory();
  }
  EwReclaimMemory();
}
BENCHMARK(BM_StringCreateAndConcat);

void BM_PostedSignalDelivery(benchmark::State& state) {
  std::vector<ViewLike*> targets;
  ViewLike* root = BuildTree(static_cast<int>(state.range(0)));
  EwLockObject(root);
  for (ViewLike* v = root->First; v; v = v->Next) targets.push_back(v);
  for (auto _ : state) {
    for (ViewLike* v : targets) EwPostSignal(Ew::MakeSlot<&ViewLike::OnUpdate>(v));
    EwProcessSignals();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
  EwUnlockObject(root);
  EwReclaimMemory();
}
BENCHMARK(BM_PostedSignalDelivery)->Arg(9);

// A pass of the GUI loop's timers with `range(0)` timers owned by objects on
// screen and in memory, eight of them running (an animation's steps).
void BM_TimerPass(benchmark::State& state) {
  std::vector<XTimer*> timers;
  for (int64_t i = 0; i < state.range(0); ++i) timers.push_back(EwCreateTimer(nullptr, 0));
  for (size_t i = 0; i < 8; ++i) EwStartTimer(timers[i * timers.size() / 8], 10, 10);
  EwSetTickSource(&Ew::ManualClock::Ticks);
  for (auto _ : state) {
    Ew::ManualClock::Now += 10;
    benchmark::DoNotOptimize(EwProcessTimers());
    benchmark::DoNotOptimize(EwNextTimerExpiration());
  }
  EwSetTickSource(nullptr);
  for (XTimer* timer : timers) EwDestroyTimer(timer);
}
BENCHMARK(BM_TimerPass)->Arg(500)->Arg(5000);

// Creating and destroying a timer among `range(0)` others, as each object
// with a timer does when it is made and collected.
void BM_TimerCreateAndDestroy(benchmark::State& state) {
  std::vector<XTimer*> timers;
  for (int64_t i = 0; i < state.range(0); ++i) timers.push_back(EwCreateTimer(nullptr, 0));
  size_t at = 0;
  for (auto _ : state) {
    // The oldest goes, a new one comes: the one dropped is at the far end.
    EwDestroyTimer(timers[at]);
    timers[at] = EwCreateTimer(nullptr, 0);
    at = (at + 1) % timers.size();
  }
  for (XTimer* timer : timers) EwDestroyTimer(timer);
}
BENCHMARK(BM_TimerCreateAndDestroy)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
