// A root with an application group, scripted keys and a controllable clock;
// the collector runs after every step.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Primitives/KeyRouting.h"

namespace ScreensTest {

class Fixture : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EwSetCollectorStress(1);
    root = Ew::New<Core::Root>();
    EwLockObject(root);
    root->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    app = Ew::New<Core::Group>();
    app->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    root->Add(app, 0);
    root->OnSetFocus(app);
  }
  void TearDown() override {
    EwUnlockObject(root);
    RuntimeTest::TearDown();
  }
  // A key press through the root; returns the consumer.
  XObject* Key(uint16_t code, bool down = true) {
    auto* event = Ew::New<Core::KeyEvent>()->Initialize(code, down);
    XObject* result = root->DispatchEvent(event);
    EwStressPoint();
    return result;
  }
  Primitives::KeyRoutingParameter* ParameterFor(Core::Group* parent, XObject* data = nullptr) {
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = parent;
    parameter->Data = data;
    return parameter;
  }

  Core::Root* root = nullptr;
  Core::Group* app = nullptr;
};

// Records the slots it receives, in order.
class Recorder : public XObject {
  EW_CLASS()
 public:
  Recorder(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Slot(XObject* sender) { Calls.push_back(sender); }
  XSlot MakeSlot() { return Ew::MakeSlot<&Recorder::Slot>(this); }
  std::vector<XObject*> Calls;
};

}  // namespace ScreensTest
