// What every set-up screen shares: its keys, its window, its size and layout,
// and the help it shows on opening.
#include "tests/units/InitialSetup/setup_fixture.h"
#include "units/InitialSetup/HelpBar.h"
#include "units/InitialSetup/ScanDialogs.h"
#include "units/WinIDs/WinIDs.h"

using Core::MakeRect;

namespace SetupTest {
namespace {

using Dialog = InitialSetup::InitialSetupDialog;

class DialogTest : public SetupFixture {};

// Each case opens a new dialog, so a step or next state set for one case cannot reach the next. A
// key counts as swallowed when the dialog consumes the press and no signal follows.
TEST_F(DialogTest, KeysAskForTheStepsOrAreSwallowed) {
  struct Case {
    const char* name;
    uint16_t key;
    int32_t setupStep;
    const char* signal;  // nullptr: none
    bool nextStateKept;
  };
  // Exit and key 45 are tried on both sides of the scan. At step 4 Exit gives no signal and keeps
  // the next state; at step 5 the same key sends "next" and clears it. Key 45 shows the same split
  // between steps 1 and 9.
  const Case cases[] = {
      {"OK goes on", Core::Ok, 1, "next", true},
      {"Back goes back", Core::Return, 1, "prev", true},
      {"Exit before the scan does nothing", Core::Exit, 4, nullptr, true},
      {"key 45 before the scan does nothing", 45, 1, nullptr, true},
      {"Exit from the scan on ends the set-up", Core::Exit, 5, "next", false},
      {"key 45 from the scan on ends the set-up", 45, 9, "next", false},
      {"a digit is swallowed", Core::Key5, 1, nullptr, true},
      {"volume is swallowed", Core::VolumeUp, 1, nullptr, true},
      {"menu is swallowed", Core::Menu, 1, nullptr, true},
      {"a move without controls is swallowed", Core::Down, 1, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dialog = Ew::New<Dialog>();
    dialog->OnSetSetupStep(c.setupStep);
    // The base dialog has no next state of its own, so one is set here. Without it a cleared
    // NextState could not be told from one that was never there.
    dialog->OnSetNextState(&InitialSetup::TimeZoneDialog::EwClass);
    Show(dialog);
    // The recorder outlives the dialogs of this loop, so signals of the case before would add to
    // this count.
    Signals().clear();
    EXPECT_EQ(Press(c.key), dialog);
    if (c.signal) {
      ASSERT_EQ(Signals().size(), 1u);
      EXPECT_EQ(Signals()[0].first, c.signal);
      EXPECT_EQ(Signals()[0].second, dialog);
    } else {
      EXPECT_TRUE(Signals().empty());
    }
    // Ending the set-up sends the same "next" signal as going on. Only the null NextState tells
    // the two apart, so both have to be checked.
    EXPECT_EQ(dialog->NextState != nullptr, c.nextStateKept);
    dialog->Close();
  }
}

TEST_F(DialogTest, KeyReleasesAreLeftToTheForm) {
  auto* dialog = Show<Dialog>();
  // The event is built by hand because Press() sends a press first and returns only who consumed
  // that one. The last argument, false, makes it a release.
  EXPECT_NE(root->DispatchEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, false)), dialog);
  EXPECT_TRUE(Signals().empty());
}

TEST_F(DialogTest, AButtonGoesOnWithTheDialogAsSender) {
  auto* dialog = Show<InitialSetup::DaylightSavingDialog>();
  // The focused button consumes the press, not the dialog, yet the signal must name the dialog as
  // its sender. A slot that looks at the sender therefore sees the screen and not the button
  // inside it.
  EXPECT_EQ(Press(Core::Ok), dialog->NoButton.get());
  ASSERT_EQ(Signals().size(), 1u);
  EXPECT_EQ(Signals()[0], std::make_pair(std::string("next"), static_cast<XObject*>(dialog)));
}

TEST_F(DialogTest, ScreensBelongToTheSetUpLayerAndStep) {
  using namespace InitialSetup;
  struct Case {
    const char* name;
    XClass type;
    XPoint size;
    const char* title;
    XClass next, prev;
    int32_t step;
  };
  const Case cases[] = {
      {"base", &Dialog::EwClass, {576, 300}, "Title", nullptr, nullptr, 1},
      {"language", &LanguageDialog::EwClass, {472, 202}, "Quick Setup", &TimeZoneDialog::EwClass, nullptr, 1},
      {"time zone", &TimeZoneDialog::EwClass, {462, 252}, "Time Zone", &DaylightSavingDialog::EwClass,
       &LanguageDialog::EwClass, 1},
      {"daylight saving", &DaylightSavingDialog::EwClass, {432, 162}, "Daylight Saving Time",
       &TunerSelectDialog::EwClass, &TimeZoneDialog::EwClass, 1},
      {"tuner", &TunerSelectDialog::EwClass, {432, 182}, "Tuner Source Select", &WyrAntennaCableDialog::EwClass,
       &DaylightSavingDialog::EwClass, 1},
      {"medium", &WyrAntennaCableDialog::EwClass, {432, 162}, "Tuner Medium Select",
       &AutoTuningConfirmDialog::EwClass, &TunerSelectDialog::EwClass, 1},
      {"both media", &BothMediumSelectDialog::EwClass, {392, 222}, "Tuner Medium Select",
       &AutoTuningConfirmDialog::EwClass, &TunerSelectDialog::EwClass, 1},
      // The two-line warning makes the confirmation 2 x 22 + 110 high.
      {"confirmation", &AutoTuningConfirmDialog::EwClass, {382, 154}, "Auto Tuning", &AutoTuningDialog::EwClass,
       &WyrAntennaCableDialog::EwClass, 5},
      // The scan decides where it goes when it stops.
      {"scan", &AutoTuningDialog::EwClass, {528, 142}, "Title", nullptr, nullptr, 1},
      // Leaving the result ends the set-up.
      {"result", &AutoTuningCompleteDialog::EwClass, {360, 282}, "Title", nullptr, &TunerSelectDialog::EwClass, 1},
      {"error", &AutoTuningErrorDialog::EwClass, {528, 118}, "Title", nullptr, nullptr, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The screens are only created here, not opened through the group, so the checks read the
    // values that construction alone gives them. The cast also proves that each class derives from
    // the common dialog.
    auto* dialog = Ew::Cast<Dialog>(EwNewObjectIndirect(c.type, 0));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->WinID, WinIDs::WIN_ID_OutOfBox);
    EXPECT_EQ(dialog->Layer, 2);
    EXPECT_EQ(dialog->SubSystemClass, &MainApp::InitialSetup::EwClass);
    EXPECT_EQ(dialog->SetupStep, c.step);
    EXPECT_EQ(Core::RectSize(dialog->Bounds).X, c.size.X);
    EXPECT_EQ(Core::RectSize(dialog->Bounds).Y, c.size.Y);
    EXPECT_EQ(A(dialog->Title), c.title);
    EXPECT_EQ(dialog->NextState, c.next);
    EXPECT_EQ(dialog->PrevState, c.prev);
  }
}

TEST_F(DialogTest, HelpBarIsThePopUpHelpBarOwnedByTheSetUp) {
  auto* bar = Ew::New<InitialSetup::HelpBar>();
  // The cast succeeds only if the set-up's bar derives from the general one, so code that handles
  // the general type can take it as well.
  EXPECT_NE(Ew::Cast<NonMenuSystem::HelpBar>(bar), nullptr);
  EXPECT_EQ(bar->WinID, WinIDs::WIN_ID_HelpBar);
  EXPECT_EQ(bar->Layer, 0x40);
  EXPECT_EQ(bar->SubSystemClass, &MainApp::InitialSetup::EwClass);
}

TEST_F(DialogTest, LayoutFollowsTheFrameWidth) {
  struct Case {
    const char* name;
    int32_t frameWidth;
    XPoint size;
    XRect title, divider, info, list;
  };
  // The time-zone screen is declared 530 x 320; its screens use frame width 0.
  const Case cases[] = {
      {"as used", 0, {462, 252}, MakeRect(11, 7, 451, 37), MakeRect(5, 37, 457, 39), MakeRect(24, 65, 210, 244),
       MakeRect(196, 56, 416, 228)},
      {"declared frame", 34, {530, 320}, MakeRect(45, 41, 485, 71), MakeRect(39, 71, 491, 73),
       MakeRect(58, 99, 210, 278), MakeRect(230, 90, 450, 262)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dialog = Ew::New<InitialSetup::TimeZoneDialog>();
    // Asking twice for the same width changes nothing.
    dialog->OnSetFrameWidth(c.frameWidth);
    dialog->OnSetFrameWidth(c.frameWidth);
    // This dialog is never added to the root, so nothing else is sure to hold it. The lock keeps a
    // garbage collection during the cycle from reclaiming it before its bounds are read.
    EwLockObject(dialog);
    Cycle();
    EwUnlockObject(dialog);
    EXPECT_EQ(dialog->FrameWidth, c.frameWidth);
    EXPECT_EQ(Core::RectSize(dialog->Bounds).X, c.size.X);
    EXPECT_EQ(Core::RectSize(dialog->Bounds).Y, c.size.Y);
    EXPECT_EQ(dialog->TitleText.Bounds, c.title);
    EXPECT_EQ(dialog->Divider.Bounds, c.divider);
    EXPECT_EQ(dialog->InfoText.Bounds, c.info);
    EXPECT_EQ(dialog->List.Bounds, c.list);
  }
}

TEST_F(DialogTest, OpeningShowsTheHelpOfTheFocusedButton) {
  // Without buttons, or without the set-up group, there is nothing to show.
  Show<Dialog>();
  // This screen does have a button, but it is initialized and opened by hand instead of through
  // the group's ChangeState. Even giving its button the focus must not bring up a bar.
  auto* orphan = Ew::New<InitialSetup::DaylightSavingDialog>();
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = host;
  orphan->Initialize(parameter);
  orphan->Open();
  orphan->DoFocus(orphan->NoButton);
  // The empty optional means that no bar is open at all, which is not the same as an open bar with
  // an empty mask and text.
  EXPECT_EQ(ShownHelp(), std::nullopt);

  Show<InitialSetup::TunerSelectDialog>();
  EXPECT_EQ(ShownHelp(), (Help{0x40200, "Enter,Back"}));
  // The bar lies beneath the screen and leaves it the focus.
  EXPECT_EQ(HelpBar()->ParentGroup.get(), host);
  EXPECT_TRUE(Ew::Cast<InitialSetup::TunerSelectDialog>(host->Focus));
}

}  // namespace
}  // namespace SetupTest
