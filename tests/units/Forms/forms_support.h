// Controls that record their state changes, and a fixture with a root on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Forms/Form.h"
#include "units/Forms/ScrollForm.h"

namespace FormsTest {

// A control that counts its state recomputations.
class Probe : public Forms::Ctrl {
  EW_CLASS()
 public:
  Probe(XObject* link, XHandle argument) : Forms::Ctrl(link, argument) {}
  // Does not pass the call on to Forms::Ctrl. Only the first argument is kept, so a test can tell
  // how often the state was recomputed and what it was before the last time.
  void UpdateCtrlState(uint16_t oldState, uint16_t) override {
    ++updates;
    lastOld = oldState;
  }
  // An object passed in wins over the stored one; null falls back to whatever SetData stored last.
  XObject* GetData(XObject* data) override { return data ? data : datum.get(); }
  XObject* SetData(XObject* data) override {
    datum = data;
    return data;
  }
  int updates = 0;
  uint16_t lastOld = 0;
  Ew::Ref<XObject> datum;
};

// A handler that records what its control hands it.
class RecordingHandler : public Forms::Handler {
  EW_CLASS()
 public:
  RecordingHandler(XObject* link, XHandle argument) : Forms::Handler(link, argument) {}
  // Returns the handler itself as the non-null answer when consumes is set. The event is counted
  // in both cases.
  XObject* HandleEvent(Core::Event*) override {
    ++events;
    return consumes ? this : nullptr;
  }
  bool Apply() override {
    ++applies;
    return result;
  }
  int events = 0;
  int applies = 0;
  bool consumes = false;
  bool result = false;
};

class Fixture : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Set before the root is created, so the root and every control a test adds come into being
    // under this setting.
    EwSetCollectorStress(1);
    root = Ew::New<Core::Root>();
    // The fixture keeps the root in a plain pointer, so the lock has to hold until TearDown, where
    // the unlock must come before the runtime's own teardown.
    EwLockObject(root);
    root->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  }
  void TearDown() override {
    EwUnlockObject(root);
    RuntimeTest::TearDown();
  }
  template <class F = Forms::Form>
  F* MakeForm(XRect bounds = Core::MakeRect(0, 0, 400, 300)) {
    F* form = Ew::New<F>();
    form->OnSetBounds(bounds);
    root->Add(form, 0);
    return form;
  }
  Probe* AddCtrl(Forms::Form* form, XRect bounds, bool enabled = true) {
    Probe* ctrl = Ew::New<Probe>();
    ctrl->OnSetBounds(bounds);
    // Written straight to the field before Add, so the control enters the form already enabled or
    // disabled.
    ctrl->Enabled = enabled;
    form->Add(ctrl, 0);
    return ctrl;
  }
  Core::KeyEvent* Key(uint16_t code, bool down = true) { return Ew::New<Core::KeyEvent>()->Initialize(code, down); }

  Core::Root* root = nullptr;
};

}  // namespace FormsTest

// Lets a failed expectation print the corners, for example (0,0,960,540) for the root's bounds.
inline std::ostream& operator<<(std::ostream& os, const XRect& r) {
  return os << "(" << r.Point1.X << "," << r.Point1.Y << "," << r.Point2.X << "," << r.Point2.Y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const XPoint& p) { return os << "(" << p.X << "," << p.Y << ")"; }
