// Views that record what the tree does to them, and a fixture with a root.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Forms/Form.h"

namespace TreeTest {

// Calls of the tree into the probes, in order, as "name:Operation(args)".
inline std::vector<std::string>& Log() {
  // A static inside an inline function is one object for the whole program, so the probes and the
  // tests in all source files share this log.
  static std::vector<std::string> log;
  return log;
}

// A plain view with a fixed extent that may consume events.
class Probe : public Core::View {
  EW_CLASS()
 public:
  Probe(XObject* link, XHandle argument) : Core::View(link, argument) {}
  XRect GetExtent() override { return extent; }
  XObject* HandleEvent(Core::Event*) override {
    Log().push_back(name + ":Event");
    return consumes ? this : nullptr;
  }
  // Ignores the position, so a probe claims every hit test that reaches it.
  View* CursorHitTest(int32_t, XPoint, int32_t, View*) override { return this; }
  void HandleFocus(bool focused) override { Log().push_back(name + (focused ? ":Focus+" : ":Focus-")); }
  void HandleSelection(bool selected) override { Log().push_back(name + (selected ? ":Select+" : ":Select-")); }
  // Paints nothing. A clip of (0,0,10,10) with offset (5,5) is logged for probe a as
  // "a:Draw(0,0,10,10@5,5)".
  void Draw(Graphics::Canvas*, XRect clip, XPoint offset) override {
    Log().push_back(name + ":Draw(" + std::to_string(clip.Point1.X) + "," + std::to_string(clip.Point1.Y) + "," +
                    std::to_string(clip.Point2.X) + "," + std::to_string(clip.Point2.Y) + "@" +
                    std::to_string(offset.X) + "," + std::to_string(offset.Y) + ")");
  }
  std::string name;
  XRect extent{{0, 0}, {10, 10}};
  bool consumes = false;
};

// Adds the same recording to any group class. HandleEvent, HandleFocus and HandleSelection replace
// the base versions without calling them, while Rearrange still does the real layout.
template <class Base>
class RecordingGroup : public Base {
 public:
  RecordingGroup(XObject* link, XHandle argument) : Base(link, argument) {}
  XObject* HandleEvent(Core::Event*) override {
    Log().push_back(name + ":Event");
    return consumes ? this : nullptr;
  }
  void HandleFocus(bool focused) override { Log().push_back(name + (focused ? ":Focus+" : ":Focus-")); }
  void HandleSelection(bool selected) override { Log().push_back(name + (selected ? ":Select+" : ":Select-")); }
  void Rearrange(Core::View* view) override {
    // Logged before the base call, so entries caused by the layout itself follow this one.
    Log().push_back(name + ":Rearrange");
    Base::Rearrange(view);
  }
  std::string name;
  bool consumes = false;
};

// The runtime class definition names Core::Group as the base and leaves the template out.
class ProbeGroup : public RecordingGroup<Core::Group> {
  EW_CLASS()
 public:
  using RecordingGroup::RecordingGroup;
};

class ProbeForm : public RecordingGroup<Forms::Form> {
  EW_CLASS()
 public:
  using RecordingGroup::RecordingGroup;
  XObject* SetData(XObject* data) override {
    Log().push_back(name + ":SetData");
    return data;
  }
  XObject* GetData(XObject* data) override {
    Log().push_back(name + ":GetData");
    return data;
  }
};

class ProbeRoot : public RecordingGroup<Core::Root> {
  EW_CLASS()
 public:
  using RecordingGroup::RecordingGroup;
};

class Fixture : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EwSetCollectorStress(1);
    // Cleared before the root exists, so anything the root logs during the rest of the set-up
    // stays in the log.
    Log().clear();
    root = Ew::New<ProbeRoot>();
    root->name = "root";
    EwLockObject(root);
    root->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    root->Update();
  }
  void TearDown() override {
    EwUnlockObject(root);
    RuntimeTest::TearDown();
    // Cleared last, so calls made while the runtime shuts down do not reach the next test.
    Log().clear();
  }
  // The probe is not locked here; it needs a group or a lock to hold it before a collection runs.
  Probe* MakeProbe(const std::string& name, XRect extent = Core::MakeRect(0, 0, 10, 10)) {
    Probe* p = Ew::New<Probe>();
    p->name = name;
    p->extent = extent;
    return p;
  }
  template <class G = ProbeGroup>
  G* MakeGroup(const std::string& name, XRect bounds = Core::MakeRect(0, 0, 100, 100)) {
    G* g = Ew::New<G>();
    g->name = name;
    // Written straight to the field, so the work of OnSetBounds, which SetUp uses for the root,
    // does not run.
    g->Bounds = bounds;
    return g;
  }
  // Names of a group's children from the bottom up.
  static std::string Order(Core::Group* group) {
    // Names are joined without a separator, so tests need short, distinct ones. Children a and b
    // below a view of another type give "ab?".
    std::string out;
    for (Core::View* v = group->FirstView; v; v = v->NextView) {
      if (auto* p = dynamic_cast<Probe*>(v)) out += p->name;
      else if (auto* g = dynamic_cast<ProbeGroup*>(v)) out += g->name;
      else if (auto* f = dynamic_cast<ProbeForm*>(v)) out += f->name;
      else out += "?";
    }
    return out;
  }
  // Copies the first DirtyCount entries, so the result stays as it was when the root changes
  // later.
  std::vector<XRect> Dirty() const { return {root->DirtyRects, root->DirtyRects + root->DirtyCount}; }
  ProbeRoot* root = nullptr;
};

}  // namespace TreeTest

// Lets a failed expectation print the four edges, such as (0,0,10,10).
inline std::ostream& operator<<(std::ostream& os, const XRect& r) {
  return os << "(" << r.Point1.X << "," << r.Point1.Y << "," << r.Point2.X << "," << r.Point2.Y << ")";
}
