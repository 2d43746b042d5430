/*
 * Follows a State request through the subsystems: ChangeState finds or creates the form for the
 * requested class, passes it on when it belongs to another subsystem, and records it in the state.
 * The test forms differ in the subsystem they name, which decides where a request ends. Further
 * tests cover what happens to open forms afterwards: registration with the widget manager, the
 * next focus after a removal, closing after a time without activity, and closing by message.
 */
#include <gtest/gtest.h>

#include "tests/units/SubSystem/subsystem_support.h"
#include "units/Constants/Messages.h"
#include "units/WinIDs/WinIDs.h"

namespace ScreensTest {
namespace {

// A pop-up widget that keeps what its Initialize received.
class TestWidget : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  TestWidget(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    // The id lets FindForm locate the widget, and the size set below enters the centring sum in
    // the first test.
    WinID = WinIDs::WIN_ID_HelpBar;
    Bounds = Core::MakeRect(0, 0, 300, 100);
  }
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    WidgetClass::Initialize(parameter);
    // Stays null when there is no parameter. The counter below tells a reopened instance, which
    // reaches 2, from a new one, which would stand at 1.
    Data = parameter ? parameter->Data.get() : nullptr;
    ++Initialized;
  }
  Ew::Ref<XObject> Data;
  int Initialized = 0;
};

// A screen of the menu double.
class MenuPage : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  // Naming the double's class is what makes the menu subsystem treat this page as its own.
  MenuPage(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) { SubSystemClass = &MenuDouble::EwClass; }
};

// Unlike MenuPage it sets no SubSystemClass, so there is no subsystem to open it in.
class Orphan : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  Orphan(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {}
};

}  // namespace
}  // namespace ScreensTest

EW_DEFINE_CLASS(ScreensTest::TestWidget, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(ScreensTest::MenuPage, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(ScreensTest::Orphan, Primitives::KeyRoutingForm)

namespace ScreensTest {
namespace {

class SubSystemTest : public SubSystemFixture {
 protected:
  // Leaves Form empty, so that ChangeState has to make the instance; a test that wants an existing
  // one sets Form itself.
  SubSystem::State* Request(XClass aClass, XObject* parameter = nullptr) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = aClass;
    state->Parameter = parameter;
    return state;
  }
};

TEST_F(SubSystemTest, RequestForAPopUpIsForwardedAndThatInstanceOpensThere) {
  auto* parameter = Ew::New<Structures::RefInt>();
  parameter->Value = 7;
  SubSystem::State* state = Request(&TestWidget::EwClass, parameter);
  // The request goes to the menu double although the widget belongs to the pop-ups, so the parent,
  // owner and focus checks below prove the forwarding.
  auto* widget = Ew::Cast<TestWidget>(menus->ChangeState(state));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(state->Form.get(), widget);
  EXPECT_EQ(widget->Initialized, 1);
  EXPECT_EQ(widget->Data.get(), parameter);
  EXPECT_EQ(widget->ParentGroup.get(), popups);
  EXPECT_EQ(widget->OwnerSubSystem.get(), popups);
  EXPECT_EQ(app->Focus.get(), popups);
  EXPECT_EQ(popups->Focus.get(), widget);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HelpBar), widget);
  // Centred on the 960 x 540 screen, 18 pixels up.
  EXPECT_EQ(widget->Bounds.Point1.X, 330);
  // Horizontally (960 - 300) / 2 = 330; vertically (540 - 100) / 2 = 220, less 18 gives 202.
  EXPECT_EQ(widget->Bounds.Point1.Y, 202);

  // The same request again reopens the instance it now carries.
  widget->Close();
  EXPECT_EQ(widgets->Length(), 0);
  // The state still holds the form from the first request, so the same pointer comes back and is
  // initialised a second time.
  EXPECT_EQ(popups->ChangeState(state), widget);
  EXPECT_EQ(widget->Initialized, 2);
  EXPECT_EQ(popups->Focus.get(), widget);
}

TEST_F(SubSystemTest, OwnFormTakesStatesItDoesNotHaveYet) {
  auto* page = Ew::New<MenuPage>();
  // Set before the request and therefore kept; NextState is still empty and takes the value from
  // the state.
  page->PrevState = &Orphan::EwClass;
  SubSystem::State* state = Request(&MenuPage::EwClass);
  state->Form = page;
  state->PrevState = &TestWidget::EwClass;
  state->NextState = &TestWidget::EwClass;
  EXPECT_EQ(menus->ChangeState(state), page);
  EXPECT_EQ(page->PrevState, &Orphan::EwClass);
  EXPECT_EQ(page->NextState, &TestWidget::EwClass);
  EXPECT_EQ(page->ParentGroup.get(), nullptr);  // the base opens nothing
}

TEST_F(SubSystemTest, InvalidRequestsGiveNull) {
  EXPECT_EQ(menus->ChangeState(nullptr), nullptr);
  EXPECT_EQ(menus->ChangeState(Request(nullptr)), nullptr);
  // The class exists but is not a form, so it counts as invalid just like a missing state or
  // class.
  EXPECT_EQ(menus->ChangeState(Request(&Structures::RefInt::EwClass)), nullptr);
  // A form without a subsystem is returned and nothing else happens.
  SubSystem::State* state = Request(&Orphan::EwClass);
  Primitives::KeyRoutingForm* orphan = menus->ChangeState(state);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(state->Form.get(), nullptr);
  EXPECT_EQ(orphan->ParentGroup.get(), nullptr);
}

TEST_F(SubSystemTest, UnmanagedSubsystemKeepsItsFormsOutOfTheWidgetManager) {
  menus->OnSetManageWidget(false);
  LabelledForm* form = OpenForm(menus, 0x20, "unmanaged");
  EXPECT_EQ(widgets->Length(), 0);
  // Uses the same layer as the unmanaged form. Had that one been registered, opening this would
  // have closed it.
  LabelledForm* managed = OpenForm(popups, 0x20, "managed");
  EXPECT_EQ(form->ParentGroup.get(), menus);  // not closed by a form of its layer
  EXPECT_EQ(Registered(), std::vector<std::string>{"managed"});
  managed->Close();
  EXPECT_EQ(widgets->Length(), 0);
}

struct PreemptiveCase {
  const char* name;
  std::vector<bool> preemptive;  // back to front; the focused form is "focus"
  int focusIndex;
  int expected;  // index of the next focus, -1 none
};

TEST_F(SubSystemTest, RemovedFocusGoesToAPreemptiveNeighbour) {
  // The search looks for the nearest preemptive form above, then for one below, and otherwise
  // leaves the choice to the group. In the second case 0 and 2 are equally near to 1 and 3 is
  // preemptive too, yet 2 wins; in the third, 0 wins over the ordinary form at 2.
  const PreemptiveCase cases[] = {
      {"preemptive above wins over a nearer one below", {false, false, false, true}, 1, 3},
      {"the nearer preemptive above", {true, false, true, true}, 1, 2},
      {"preemptive below when none above", {true, false, false}, 1, 0},
      {"the group's choice otherwise", {false, false, false}, 1, 2},
  };
  // These forms share layer 0, and the widget manager would close each one as the next opened.
  // Unmanaged, they stay open side by side.
  menus->OnSetManageWidget(false);
  for (const PreemptiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LabelledForm*> forms;
    for (size_t i = 0; i < c.preemptive.size(); ++i) {
      forms.push_back(OpenForm(menus, 0, std::to_string(i)));
      forms.back()->OnSetPreemptiveFocus(c.preemptive[i]);
    }
    menus->OnSetFocus(forms[static_cast<size_t>(c.focusIndex)]);
    menus->Remove(forms[static_cast<size_t>(c.focusIndex)]);
    EXPECT_EQ(menus->Focus.get(), c.expected < 0 ? nullptr : forms[static_cast<size_t>(c.expected)]);
    // The cases share one subsystem, so leftover forms would shift the neighbours of the next
    // case.
    Clear();
  }
}

TEST_F(SubSystemTest, PopUpsCloseAllPopUpLayersWhenTheirTimeRunsOut) {
  auto* widget = Ew::Cast<TestWidget>(menus->ChangeState(Request(&TestWidget::EwClass)));
  LabelledForm* bar = OpenForm(popups, 0x40, "bar");
  LabelledForm* page = OpenForm(menus, 0x2, "main");
  ASSERT_NE(widget, nullptr);
  // Closed forms are reclaimed at the next collection; keep them to look at.
  EwLockObject(widget);
  EwLockObject(bar);
  // The limit is 6000: one short of it the widget must still be open, and the single step below
  // closes it.
  Wait(5999);
  EXPECT_EQ(widget->ParentGroup.get(), popups);
  Wait(1);
  EXPECT_EQ(widget->ParentGroup.get(), nullptr);
  EXPECT_EQ(bar->ParentGroup.get(), nullptr);
  // The time-out takes the pop-up layers, the bar included, and passes over the page at layer 0x2.
  EXPECT_EQ(page->ParentGroup.get(), menus);
  EXPECT_EQ(Registered(), std::vector<std::string>{"main"});
  EwUnlockObject(bar);
  EwUnlockObject(widget);
}

TEST_F(SubSystemTest, ClearAllMessageReachesThePopUpSubsystem) {
  OpenForm(popups, 0x100, "volume");
  OpenForm(menus, 0x4, "page");
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_ALL;
  // The log is read with no cycle in between, so the closing has to happen during the dispatch.
  // The page in the menu double is open too and must not appear in the log.
  agent->Dispatch(message, nullptr);
  EXPECT_EQ(ClosedLog(), std::vector<std::string>{"volume"});
}

}  // namespace
}  // namespace ScreensTest
