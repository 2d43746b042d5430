// Stand-ins the menu tests share: an option property that counts its writes,
// a counter of slot signals, a form that records the messages sent to every
// form, and small option pages built for the tests.
#pragma once

#include <vector>

#include "menu_fixture.h"

#include "runtime/ewslot.h"
#include "units/MenuSystem/ColorItems.h"
#include "units/MenuSystem/SetItems.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/Primitives/KeyRouting.h"
#include "units/ProductWrapper/Records.h"
#include "units/SubSystem/Menu.h"

namespace MenuTests {

// Holds the objects a test keeps past the collector: one root-set slot for
// all of them.
class Holder : public XObject {
  EW_CLASS()
 public:
  Holder(XObject* link, XHandle argument) : XObject(link, argument) {}
  Ew::RefList<XObject> Objects;
};

// Stands for an option's device property: counts the writes.
class CountingProperty : public XObject {
  EW_CLASS()
 public:
  CountingProperty(XObject* link, XHandle argument) : XObject(link, argument) {}
  int32_t OnGetValue() { return Value; }
  void OnSetValue(int32_t value) {
    Value = value;
    ++Writes;
  }
  int32_t Value = 0;
  int32_t Writes = 0;
};

// Puts a counting property behind an option for the life of the object and
// gives the option's first reading back.
class OptionWriteCounter {
 public:
  explicit OptionWriteCounter(int32_t optionId);
  ~OptionWriteCounter();
  OptionWriteCounter(const OptionWriteCounter&) = delete;
  OptionWriteCounter& operator=(const OptionWriteCounter&) = delete;

  int32_t Writes() const { return counter_ ? counter_->Writes : 0; }
  int32_t Value() const { return counter_ ? counter_->Value : 0; }
  void SetValue(int32_t value) {
    if (counter_) counter_->Value = value;
  }

 private:
  OptionDatabase::OptionDataClass* option_ = nullptr;
  XRef property_;
  CountingProperty* counter_ = nullptr;
};

// Counts the signals of the slots it hands out, and who sent the last one.
class SlotCounter : public XObject {
  EW_CLASS()
 public:
  SlotCounter(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Fire(XObject* sender) {
    ++Count;
    Sender = sender;
  }
  XSlot Slot() { return Ew::MakeSlot<&SlotCounter::Fire>(this); }
  int32_t Count = 0;
  Ew::Ref<XObject> Sender;
};

// A form that is never shown: it records the messages sent to all forms.
class MessageProbe : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  MessageProbe(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {}
  void HandleMessage(Structures::Message* message) override {
    if (message) Received.push_back({message->Id, message->Parameter});
  }
  std::vector<std::pair<int32_t, int32_t>> Received;
};

// A menu screen that keeps the open parameter a page handed it.
class ProbeScreen : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  ProbeScreen(XObject* link, XHandle argument);
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  Ew::Ref<SkinBin::UserRefInt> Opened;
};

// An option page the tests fill with rows before opening it.
class FixturePage : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  FixturePage(XObject* link, XHandle argument);
};

// A first-level option page of ten rows: "Row 1" to "Row 10"; "Row 3" and
// "Row 5" open ChildPage, "Row 5" is disabled.
class ParentPage : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 10;
  ParentPage(XObject* link, XHandle argument);
};

// A page of level 4 below ParentPage, of three rows; "Child 2" opens ParentPage.
class ChildPage : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  ChildPage(XObject* link, XHandle argument);
};

// A contact sheet of choice pop-ups: each under its caption, `perRow` to a
// row, `step` pixels apart, from (x, y).
struct SheetChoice {
  const char* caption;
  int32_t option;
};
struct SheetLayout {
  int32_t x, y, step, perRow, labelWidth, labelHeight, labelGap;
};
// The sheet, over the whole screen; every choice shows more than one choice.
Core::Group* ChoicesSheet(const std::vector<SheetChoice>& choices, const SheetLayout& layout, Resources::Font* font);

// The menu tests of the locks branch and the PIN pages: PINs hashed at the
// cheapest cost, the simulated set's downloadable region at its default,
// English again at the end.
class LocksMenuTest : public MenuTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The menu page that has the controller's focus.
  MenuSystem::DornSubMenu* FocusedPage() { return Ew::Cast<MenuSystem::DornSubMenu>(menus->Focus.get()); }
  // Digits on the remote, one key each.
  void TypeDigits(const char* digits) {
    for (const char* d = digits; *d; ++d) Press(static_cast<uint16_t>(Core::Key0 + (*d - '0')));
    Settle();
  }
};

// The menu tests of the option pages: what a test keeps goes in one holder.
class PageTest : public MenuTest {
 protected:
  template <class T>
  T* Hold(T* object) {
    if (!holder_) holder_ = Keep(Ew::New<Holder>());
    holder_->Objects.push_back(object);
    return object;
  }
  // A page built by the test, opened through the controller as a menu opens its pages.
  void OpenForm(MenuSystem::ThirdMenu* page, XObject* parameter = nullptr) {
    page->ItemsNum = page->GetCount();
    auto* state = Ew::New<SubSystem::State>();
    state->Form = page;
    state->Class = EwClassOf(page);
    state->Parameter = parameter;
    app->OnSetFocus(menus);
    menus->ChangeState(state);
    Settle();
  }
  SlotCounter* Counter() { return Hold(Ew::New<SlotCounter>()); }
  // Opens a page of this class through the controller, with a parameter.
  MenuSystem::ThirdMenu* OpenPage(XClass page, XObject* parameter = nullptr) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = page;
    state->Parameter = parameter;
    app->OnSetFocus(menus);
    auto* opened = Ew::Cast<MenuSystem::ThirdMenu>(menus->ChangeState(state));
    Settle();
    return opened ? Hold(opened) : nullptr;
  }
  // The option page that is open now, if any.
  MenuSystem::ThirdMenu* Shown() {
    for (Core::View* view = menus->FirstView; view; view = view->NextView)
      if (auto* page = Ew::Cast<MenuSystem::ThirdMenu>(view)) return Hold(page);
    return nullptr;
  }

 private:
  Holder* holder_ = nullptr;
};

}  // namespace MenuTests
