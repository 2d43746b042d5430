// A root on the manual clock with a form to hold controls, key events, stand-in
// bitmaps of a chosen size and refresh-counting subclasses of the controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "runtime/ewslot.h"
#include "tests/support/runtime_fixture.h"
#include "units/Button/Button.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Cursor/Cursor.h"
#include "units/Forms/Form.h"
#include "units/Progress/Progress.h"
#include "units/Resources/Bitmap.h"

namespace ControlsTest {

// Counts the refreshes that actually run.
#define TV_COUNTING_CONTROL(Name, Base)                                      \
  class Name : public Base {                                                 \
    EW_CLASS()                                                               \
   public:                                                                   \
    Name(XObject* link, XHandle argument) : Base(link, argument) {}          \
    void Refresh() override {                                                \
      ++refreshes;                                                           \
      Base::Refresh();                                                       \
    }                                                                        \
    int refreshes = 0;                                                       \
  };
// Each use expands to a whole class that counts a refresh and then runs the base's, so behaviour
// stays that of the real control. The cursor classes below need a second macro because their
// Refresh takes a sender, and an override must match that signature.
TV_COUNTING_CONTROL(CountingButton, ::Button::Button)
TV_COUNTING_CONTROL(CountingCheckBox, ::Button::CheckBox)
TV_COUNTING_CONTROL(CountingNumberSpinner, ::Button::NumberSpinner)
TV_COUNTING_CONTROL(CountingProgress, Progress::Progress)
#undef TV_COUNTING_CONTROL

#define TV_COUNTING_CURSOR(Name, Base)                                       \
  class Name : public Base {                                                 \
    EW_CLASS()                                                               \
   public:                                                                   \
    Name(XObject* link, XHandle argument) : Base(link, argument) {}          \
    void Refresh(XObject* sender = nullptr) override {                       \
      ++refreshes;                                                           \
      Base::Refresh(sender);                                                 \
    }                                                                        \
    int refreshes = 0;                                                       \
  };
TV_COUNTING_CURSOR(CountingFocusFrame, Cursor::FocusFrame)
TV_COUNTING_CURSOR(CountingNavigator, Cursor::Navigator)
#undef TV_COUNTING_CURSOR

// Counts the signals a slot receives and remembers the last sender.
class SignalCounter : public XObject {
  EW_CLASS()
 public:
  SignalCounter(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Hit(XObject* sender) {
    ++hits;
    lastSender = sender;
  }
  // The slot is bound to this object, so a test reads hits from the same counter whose slot it
  // handed to a control.
  XSlot Slot() { return Ew::MakeSlot<&SignalCounter::Hit>(this); }
  int hits = 0;
  Ew::Ref<XObject> lastSender;
};

// Every test gets its own root with one form of the same size. The root is locked for the whole
// test, while the form and the controls stay reachable by being added below it.
class Fixture : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    // The last argument 0 leaves a value that is already set in the environment untouched.
    setenv("TV_DFB_SYSTEM", "dummy", 0);  // icon buttons decode a bitmap: stay headless
    RuntimeTest::SetUp();
    // Switched on before the root is made, so the root, the form and all objects of the test are
    // created under it.
    EwSetCollectorStress(1);
    root = Ew::New<Core::Root>();
    // The member is a plain pointer, so this lock is what keeps the root alive; TearDown has to
    // release it once.
    EwLockObject(root);
    root->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    form = Ew::New<Forms::Form>();
    form->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    root->Add(form, 0);
  }
  void TearDown() override {
    // The unlock needs the runtime, so it comes before the base class shuts down.
    EwUnlockObject(root);
    RuntimeTest::TearDown();
  }
  // Creates the view, sizes it and adds it to the owner, or to the form when no owner is given.
  // The bounds are relative to that parent.
  template <class T>
  T* Place(XRect bounds, Core::Group* owner = nullptr) {
    T* view = Ew::New<T>();
    view->OnSetBounds(bounds);
    (owner ? owner : form)->Add(view, 0);
    return view;
  }
  // Kept alive by the slot field it is stored in.
  static SignalCounter* Counter() { return Ew::New<SignalCounter>(); }
  // Makes a key press by default; pass false for the release of the same key.
  static Core::KeyEvent* Key(uint16_t code, bool down = true) {
    return Ew::New<Core::KeyEvent>()->Initialize(code, down);
  }
  // A bitmap object of the given size without pixels: enough for layout.
  static Resources::Bitmap* SizedBitmap(int32_t w, int32_t h) {
    auto* bitmap = Ew::New<Resources::Bitmap>();
    // Both sizes get the same value, so layout that reads either one sees w by h.
    bitmap->Size = XPoint{w, h};
    bitmap->FrameSize = XPoint{w, h};
    return bitmap;
  }
  // Puts the control on the focus path.
  void Focus(Core::View* control) {
    // Focus is a chain: the root selects the form and the form selects the control. With either
    // link left out, the path would end before the control.
    root->OnSetFocus(form);
    form->OnSetFocus(control);
  }

  Core::Root* root = nullptr;
  Forms::Form* form = nullptr;
};

}  // namespace ControlsTest

// GoogleTest prints the operands of a failed comparison through this operator, for example
// (0,0,80,30) instead of raw bytes. It is inline because several test sources may include this
// header.
inline std::ostream& operator<<(std::ostream& os, const XRect& r) {
  return os << "(" << r.Point1.X << "," << r.Point1.Y << "," << r.Point2.X << "," << r.Point2.Y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const XPoint& p) { return os << "(" << p.X << "," << p.Y << ")"; }
