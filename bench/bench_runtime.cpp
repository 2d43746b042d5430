// Hot paths of the object runtime: the collection that runs once per GUI
// cycle, string building, and posted-signal delivery.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
