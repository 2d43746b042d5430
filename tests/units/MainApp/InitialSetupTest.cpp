// The first-time set-up group: which step opens for a stored step, the
// forward and backward chain, completion and abort, screens of other
// subsystems, the help bar and pop-up placement.
#include <gtest/gtest.h>

#include "MainAppFixture.h"
#include "units/InitialSetup/HelpBar.h"
#include "units/InitialSetup/SetupDialog.h"
#include "units/InitialSetup/StepDialogs.h"
#include "units/NonMenuSystem/NonMenuSystem.h"

namespace Steps {

// Step dialogs with a fixed step number and chain.
class First : public InitialSetup::InitialSetupDialog {
  EW_CLASS()
 public:
  First(XObject* link, XHandle argument);
};
class Second : public InitialSetup::InitialSetupDialog {
  EW_CLASS()
 public:
  Second(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
    SetupStep = 2;
    // NextState stays empty, so going forward from this screen finds no next step and ends the
    // set-up, which the completion test relies on.
    PrevState = &First::EwClass;
  }
};
class Last : public InitialSetup::InitialSetupDialog {
  EW_CLASS()
 public:
  // 9 is the number the group stores for a finished set-up, so requesting this screen is enough to
  // store the completion, without the end being signalled.
  Last(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) { SetupStep = 9; }
};
// Defined after Second because it takes the address of Second::EwClass, while Second in turn names
// First, so one of the two constructors has to stand outside its class.
First::First(XObject* link, XHandle argument) : InitialSetupDialog(link, argument) {
  SetupStep = 1;
  NextState = &Second::EwClass;
}

// A pop-up of the set-up group without an origin of its own.
class Popup : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  Popup(XObject* link, XHandle argument) : WidgetClass(link, argument) {
    // Marks the pop-up as one of the group's own, so ChangeState opens it, unlike a form of
    // another subsystem, which comes back unopened.
    SubSystemClass = &MainApp::InitialSetup::EwClass;
    WinID = 0x2000042;
    Layer = 0x40;
    // The size fixes the numbers expected in the placement test: 200 by 100 on a screen of 960 by
    // 540 centres at 380, 220.
    OnSetBounds(XRect{{0, 0}, {200, 100}});
  }
};

// Counts the end of the set-up.
class Ending : public XObject {
  EW_CLASS()
 public:
  Ending(XObject* link, XHandle argument) : XObject(link, argument) {}
  void Ended(XObject* sender) {
    ++count;
    // The parameter hides the field of the same name, hence this->. The pointer is kept for
    // comparison and is not followed.
    this->sender = sender;
  }
  int count = 0;
  XObject* sender = nullptr;
};

}  // namespace Steps

EW_DEFINE_CLASS(Steps::First, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(Steps::Second, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(Steps::Last, InitialSetup::InitialSetupDialog)
EW_DEFINE_CLASS(Steps::Popup, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(Steps::Ending, XObject)

namespace {

using namespace MainAppTests;

class SetupTest : public MainAppTest {
 protected:
  void SetUp() override {
    MainAppTest::SetUp();
    Start();
    ending = Ew::New<Steps::Ending>();
    // The fixture turns on collector stress and the test holds this object by a plain pointer, so
    // without the lock it could be reclaimed before the slot runs.
    EwLockObject(ending);
  }
  void TearDown() override {
    EwUnlockObject(ending);
    MainAppTest::TearDown();
  }
  // A set-up group with the test steps 1 and 2, opened under the power states.
  MainApp::InitialSetup* NewSetup(bool testSteps = true) {
    auto* setup = Ew::New<MainApp::InitialSetup>();
    if (testSteps) {
      // Clears the product's screens first, so a stored step other than 1 or 2 finds no class in
      // the table and shows the fallback. The index into the table is the step number.
      for (XClass& entry : setup->StepClasses) entry = nullptr;
      setup->StepClasses[1] = &Steps::First::EwClass;
      setup->StepClasses[2] = &Steps::Second::EwClass;
    }
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = Power();
    setup->Initialize(parameter);
    setup->OnSetOnCompleteSetup(Ew::MakeSlot<&Steps::Ending::Ended>(ending));
    setup->Open();
    Power()->OnSetFocus(setup);
    return setup;
  }
  static XClass Shown(MainApp::InitialSetup* setup) {
    return setup->Focus ? EwClassOf(setup->Focus.get()) : nullptr;
  }
  // Screens of the set-up that are open, in stacking order.
  static int OpenDialogs(MainApp::InitialSetup* setup) {
    int count = 0;
    // Follows the sibling chain and adds 1 for a view that casts to InitialSetupDialog. The cast
    // accepts subclasses, so the test steps count, while a view of another kind adds 0.
    for (Core::View* view = setup->FirstView; view; view = view->NextView)
      count += Ew::Cast<InitialSetup::InitialSetupDialog>(view) != nullptr;
    return count;
  }

  Steps::Ending* ending = nullptr;
};

TEST_F(SetupTest, StoredStepChoosesTheFirstScreen) {
  struct Case {
    const char* name;
    bool stored;
    int32_t value;
    XClass shown;
  } cases[] = {
      {"missing", false, 0, &Steps::First::EwClass},   {"0", true, 0, &Steps::First::EwClass},
      {"1", true, 1, &Steps::First::EwClass},          {"2", true, 2, &Steps::Second::EwClass},
      {"5", true, 5, &Steps::First::EwClass},          {"8", true, 8, &Steps::First::EwClass},
      {"9", true, 9, &Steps::First::EwClass},          {"10", true, 10, &Steps::First::EwClass},
      {"-3", true, -3, &Steps::First::EwClass},
  };
  // Of these values only 2 leads to the second screen. A missing key, 0, 1 and values without a
  // test screen, such as 5 or -3, fall back to the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives each case, so the key is removed first. Otherwise the case without a
    // stored value would depend on its place in the table.
    Store()->RemoveString(S("SetupStep"));
    if (c.stored) Store()->PutInteger(S("SetupStep"), c.value);
    MainApp::InitialSetup* setup = NewSetup();
    EXPECT_EQ(Shown(setup), c.shown);
    EXPECT_EQ(OpenDialogs(setup), 1);
    // Takes the group off the power states before the next case opens another one there.
    setup->Close();
  }
}

TEST_F(SetupTest, ProductStepsOpenTheirScreens) {
  struct Case {
    int32_t stored;
    XClass shown;
  } cases[] = {
      {0, &InitialSetup::LanguageDialog::EwClass},      {2, &InitialSetup::TimeZoneDialog::EwClass},
      {3, &InitialSetup::DaylightSavingDialog::EwClass}, {4, &InitialSetup::TunerSelectDialog::EwClass},
      {6, &InitialSetup::LanguageDialog::EwClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store()->PutInteger(S("SetupStep"), c.stored);
    // With false the product's own step table stays in place. A stored 6 shows the language screen
    // there, just as 0 does.
    MainApp::InitialSetup* setup = NewSetup(false);
    EXPECT_EQ(Shown(setup), c.shown);
    auto* dialog = Ew::Cast<InitialSetup::InitialSetupDialog>(setup->Focus);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->InitialSetup.get(), setup);
    XRect bounds = dialog->Bounds;
    // Half of the space left over on each axis: a dialog 600 wide would start at (960 - 600) / 2 =
    // 180.
    EXPECT_EQ(bounds.Point1.X, (960 - Core::RectWidth(bounds)) / 2) << "centred";
    EXPECT_EQ(bounds.Point1.Y, (540 - Core::RectHeight(bounds)) / 2);
    setup->Close();
  }
}

TEST_F(SetupTest, ForwardBackwardAndCompletion) {
  MainApp::InitialSetup* setup = NewSetup();
  auto* first = Ew::Cast<Steps::First>(setup->Focus);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(setup->SetupStep, 1);

  EwSignal(first->OnPrevStep, first);
  EXPECT_EQ(setup->Focus.get(), first) << "no previous step: nothing happens";

  EwSignal(first->OnNextStep, first);
  auto* second = Ew::Cast<Steps::Second>(setup->Focus);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(setup->SetupStep, 2);
  EXPECT_EQ(OpenDialogs(setup), 1) << "the layer holds one step";

  EwSignal(second->OnPrevStep, second);
  ASSERT_NE(Ew::Cast<Steps::First>(setup->Focus), nullptr);
  // The pointer from before the step change is not reused: that dialog has left the layer and may
  // have been reclaimed by now.
  first = Ew::Cast<Steps::First>(setup->Focus);
  EwSignal(first->OnNextStep, first);
  second = Ew::Cast<Steps::Second>(setup->Focus);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ending->count, 0);
  EXPECT_FALSE(Store()->IsStringExist(S("SetupStep"))) << "progress between steps is not stored";

  // Capturing starts just before the signal. Take ends it before the second Output is made,
  // because the test framework allows one capture of standard output at a time.
  Output output;
  EwSignal(second->OnNextStep, second);  // no next step: the set-up is done
  std::string text = output.Take();
  EXPECT_EQ(ending->count, 1);
  // The end is reported with the group as sender, not the dialog whose signal led to it.
  EXPECT_EQ(ending->sender, setup);
  EXPECT_EQ(setup->SetupStep, 9);
  EXPECT_EQ(Store()->GetInteger(S("SetupStep")), 9);
  EXPECT_EQ(CountOf(text, "Create backup"), 1) << text;

  Output again;
  setup->SetupDone(nullptr);
  EXPECT_EQ(CountOf(again.Take(), "Create backup"), 0) << "9 already stored: no second copy";
  EXPECT_EQ(ending->count, 2);
}

TEST_F(SetupTest, AbortEndsTheSetupWithoutStoringIt) {
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "step 2 stored" : "nothing stored");
    Store()->RemoveString(S("SetupStep"));
    if (stored) Store()->PutInteger(S("SetupStep"), 2);
    MainApp::InitialSetup* setup = NewSetup();
    // Both passes share one counter object, so the count of the first abort is cleared here.
    ending->count = 0;
    auto* dialog = Ew::Cast<InitialSetup::InitialSetupDialog>(setup->Focus);
    ASSERT_NE(dialog, nullptr);
    Output output;
    EwSignal(dialog->OnAbortSetup, dialog);
    EXPECT_EQ(CountOf(output.Take(), "Create backup"), 0);
    EXPECT_EQ(ending->count, 1);
    // With 2 stored the group opens on the second screen, yet the abort sets its own step back to
    // 1 while the store keeps 2.
    EXPECT_EQ(setup->SetupStep, 1);
    EXPECT_EQ(Store()->IsStringExist(S("SetupStep")), stored);
    if (stored) {
      EXPECT_EQ(Store()->GetInteger(S("SetupStep")), 2);
    }
    setup->Close();
  }
}

TEST_F(SetupTest, ReachingTheStepNineDialogStoresTheCompletion) {
  MainApp::InitialSetup* setup = NewSetup();
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &Steps::Last::EwClass;
  Output output;
  EXPECT_NE(setup->ChangeState(state), nullptr);
  EXPECT_EQ(CountOf(output.Take(), "Create backup"), 1);
  EXPECT_EQ(Store()->GetInteger(S("SetupStep")), 9);
  EXPECT_EQ(ending->count, 0) << "the set-up goes on until the dialog finishes it";
}

TEST_F(SetupTest, RequestsThatAreNotTheSetupsOwn) {
  MainApp::InitialSetup* setup = NewSetup();
  // Three requests yield no form: none at all, one without a class, and one whose class exists but
  // is not a form.
  EXPECT_EQ(setup->ChangeState(nullptr), nullptr);
  EXPECT_EQ(setup->ChangeState(Ew::New<SubSystem::State>()), nullptr);
  auto* notForm = Ew::New<SubSystem::State>();
  notForm->Class = &Structures::RefInt::EwClass;
  EXPECT_EQ(setup->ChangeState(notForm), nullptr);

  auto* other = Ew::New<SubSystem::State>();
  other->Class = &NonMenuSystem::DirectMessageBar::EwClass;
  Primitives::KeyRoutingForm* form = setup->ChangeState(other);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ParentGroup.get(), nullptr) << "returned unopened";
  EXPECT_EQ(form->Parent.get(), nullptr) << "and not initialised";

  // A request's chain fills only what the screen leaves empty.
  auto* chained = Ew::New<SubSystem::State>();
  chained->Class = &Steps::Second::EwClass;
  // Second sets PrevState itself, so Last is ignored there, while its empty NextState takes Last
  // from the request.
  chained->PrevState = &Steps::Last::EwClass;
  chained->NextState = &Steps::Last::EwClass;
  auto* second = Ew::Cast<Steps::Second>(setup->ChangeState(chained));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->PrevState, &Steps::First::EwClass);
  EXPECT_EQ(second->NextState, &Steps::Last::EwClass);
}

TEST_F(SetupTest, PopupWithoutOriginIsCentredAndLifted) {
  MainApp::InitialSetup* setup = NewSetup();
  auto* request = Ew::New<SubSystem::State>();
  request->Class = &Steps::Popup::EwClass;
  Primitives::KeyRoutingForm* popup = setup->ChangeState(request);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ParentGroup.get(), setup);
  EXPECT_EQ(popup->Bounds.Point1.X, 380);
  EXPECT_EQ(popup->Bounds.Point1.Y, 220 - 18) << "centred, then 18 pixels up";
}

TEST_F(SetupTest, HelpBarOpensOnceAndIsUpdated) {
  MainApp::InitialSetup* setup = NewSetup();
  // Shows that the bar found below was opened by UpdateHelp and was not there from the start.
  ASSERT_EQ(Widgets()->FindForm(0x2000007), nullptr);
  setup->UpdateHelp(0x40200, Ew::String(S("Select,Back")));
  auto* bar = Ew::Cast<InitialSetup::HelpBar>(Widgets()->FindForm(0x2000007));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->ParentGroup.get(), setup);
  EXPECT_EQ(bar->Bounds.Point1.X, bar->WidgetOrigin.X) << "at its own origin";
  EXPECT_EQ(bar->Bounds.Point1.Y, bar->WidgetOrigin.Y);
  EXPECT_EQ(bar->HelpButtonMask, 0x40200);
  EXPECT_EQ(A(bar->HelpStringList), "Select,Back");
  EXPECT_NE(setup->Focus.get(), bar) << "the help bar takes no focus";

  setup->UpdateHelp(0x200, Ew::String(S("Enter")));
  EXPECT_EQ(Widgets()->FindForm(0x2000007), bar) << "the same bar is updated";
  EXPECT_EQ(bar->HelpButtonMask, 0x200);
  EXPECT_EQ(A(bar->HelpStringList), "Enter");

  setup->ClearHelpBar();
  EXPECT_EQ(Widgets()->FindForm(0x2000007), nullptr);
}

}  // namespace
