// The guide-service account set-up: the account the service checks after a
// while (the waiting circle, the error, success leading to the country), the
// password never shown nor heard by another form, the country stored at once
// and the line-up handed to the middleware on "Done".
#include "platform/control.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_status.h"
#include "tests/units/Channels/channels_fixture.h"
#include "units/Channels/EPGSetup.h"
#include "units/NonMenuSystem/KeyPad.h"

namespace ChannelsTest {
namespace {

using Channels::EPGCountrySelectDialog;
using Channels::EPGLoginAccountDialog;
using Channels::EPGSetupResultDialog;

// Joins the three texts with slashes so that one comparison covers them all. The buffers start
// empty, and an empty part still leaves its slash: "US/LocalBroadcast/" is a country and a system
// with no line-up code.
std::string StoredLineup() {
  char country[XPM_TMS_TEXT_SIZE] = "", system[XPM_TMS_TEXT_SIZE] = "", lineup[XPM_TMS_TEXT_SIZE] = "";
  XPM_Get_TMS_Lineup(1, country, system, lineup);
  return std::string(country) + "/" + system + "/" + lineup;
}

class EPGSetupTest : public ChannelsFixture {
 protected:
  // The base set-up comes first, then the guide simulation is reset and given an account to
  // accept. Tests that log in with this pair rely on it; a test that needs another password sets
  // its own account afterwards.
  void SetUp() override {
    ChannelsFixture::SetUp();
    XPMSIM_ResetGuide();
    XPMSIM_SetTMSServiceAccount("viewer", "s3cret-Pw");
  }
  // Undoes the set-up in reverse order, so that an account or line-up left in the guide simulation
  // does not reach the next test.
  void TearDown() override {
    XPMSIM_ResetGuide();
    ChannelsFixture::TearDown();
  }
  // The login, country and summary dialogs are all looked up under this one window id, so the type
  // T tells them apart. A null result means that no dialog of that type is showing there, not that
  // the screen is empty.
  template <class T>
  T* Dialog() {
    return Shown<T>(WinIDs::WIN_ID_ConfirmMultiOptionsDialog);
  }
  NonMenuSystem::KeyPad* Keyboard() { return Shown<NonMenuSystem::KeyPad>(WinIDs::WIN_ID_KeyPad); }
  // OK on the focused text button, the text typed, the keyboard confirmed.
  void Enter(const char* text) {
    Press(Core::Ok);
    NonMenuSystem::KeyPad* keyboard = Keyboard();
    // A failed ASSERT returns from this helper alone; the calling test carries on and its own
    // later checks run against a dialog without the text.
    ASSERT_NE(keyboard, nullptr);
    // The label is set whole instead of key by key, so the length limit of the keys plays no part
    // here.
    keyboard->OnSetLabelString(S(text));
    Press(Core::Blue);
  }
  // Name and password typed, then "Next".
  EPGLoginAccountDialog* LogIn(const char* name, const char* password) {
    auto* login = Open<EPGLoginAccountDialog>(Constants::MSG_FROM_MENUSYSTEM);
    // ASSERT macros need a void function, so the failure is passed on as null and each caller
    // asserts on the result.
    if (!login) return nullptr;
    Enter(name);
    // The order matters, since Enter acts on whichever button has the focus: it starts on the
    // name, one Down reaches the password and a second one "Next".
    Press(Core::Down);
    Enter(password);
    Press(Core::Down);
    Press(Core::Ok);
    return login;
  }
};

TEST_F(EPGSetupTest, AWrongAccountShowsTheErrorAfterTheServiceAnswers) {
  EPGLoginAccountDialog* login = LogIn("viewer", "wrong");
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->CheckPending);
  EXPECT_EQ(A(login->HintText.String), "Processing... It may take a while.");
  EXPECT_NE(popups->Circle.get(), nullptr) << "the waiting circle turns";
  // The focus is noted before the key, because a swallowed key has to leave both the dialog and
  // the focused button as they were.
  Core::View* focus = login->Focus.get();
  EXPECT_EQ(Press(Core::Up), login) << "keys are swallowed while the check runs";
  EXPECT_EQ(login->Focus.get(), focus);
  // The two waits fall on either side of the answer: the first stops 100 ms short of the check
  // time, the second ends 100 ms past it.
  Deliver(XPM_TMS_CHECK_MS - 100);
  EXPECT_TRUE(login->CheckPending) << "no answer yet";
  Deliver(200);
  EXPECT_FALSE(login->CheckPending);
  EXPECT_EQ(popups->Circle.get(), nullptr);
  EXPECT_EQ(A(login->HintText.String),
            "Invalid account or password. Please check your account info and network connection.");
  // The focus was on "Next" when the check began, so this shows that the failure moves it back to
  // the first field.
  EXPECT_EQ(login->Focus.get(), &login->NameButton);
  EXPECT_EQ(Dialog<EPGLoginAccountDialog>(), login) << "it stays for another try";
  EXPECT_EQ(device->OnGetIsEPGAccountSetup(), 0);
}

TEST_F(EPGSetupTest, AnAcceptedAccountIsRememberedAndLeadsToTheCountry) {
  EPGLoginAccountDialog* login = LogIn("viewer", "s3cret-Pw");
  ASSERT_NE(login, nullptr);
  Deliver(XPM_TMS_CHECK_MS + 100);
  EXPECT_EQ(device->OnGetIsEPGAccountSetup(), 1);
  // The flag is checked in the settings store as well as on the device, since the store is a
  // separate place from which it can be read back.
  EXPECT_EQ(store->GetInteger(S("IsEPGAccountSetup")), 1);
  auto* country = Dialog<EPGCountrySelectDialog>();
  ASSERT_NE(country, nullptr);
  EXPECT_EQ(A(country->Caption), "Create Channel Lineup");

  // Opened again: the stored name, the password masked.
  popups->ClearAll(nullptr);
  Cycle();
  auto* again = Open<EPGLoginAccountDialog>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(A(again->NameButton.Text), "viewer");
  // One star for each character: "s3cret-Pw" has nine. The mask gives away the length but not the
  // text.
  EXPECT_EQ(A(again->PasswordButton.Text), "*********");
  EXPECT_EQ(A(again->Password), "s3cret-Pw") << "kept for the next check";
  // The password's keyboard starts empty and masks what is typed.
  Press(Core::Down);
  Press(Core::Ok);
  NonMenuSystem::KeyPad* keyboard = Keyboard();
  ASSERT_NE(keyboard, nullptr);
  // The dialog still holds the password at this point, so an empty label shows that it is not
  // passed on to the keyboard for editing.
  EXPECT_EQ(A(keyboard->OnGetLabelString()), "");
  EXPECT_TRUE(keyboard->EditField.Secret);
}

TEST_F(EPGSetupTest, TheKeyboardsTakeNoMoreThanTheFieldsHold) {
  auto* login = Open<EPGLoginAccountDialog>();
  ASSERT_NE(login, nullptr);
  struct Case {
    const char* name;
    int32_t down;
    int32_t longest;
  };
  // Down is the number of moves from the name button. The focus is not reset between the cases, so
  // their order counts: the first leaves it on the name and the second steps down once.
  for (const Case& c : {Case{"name", 0, 63}, Case{"password", 1, 63}}) {
    SCOPED_TRACE(c.name);
    for (int32_t i = 0; i < c.down; ++i) Press(Core::Down);
    Press(Core::Ok);
    NonMenuSystem::KeyPad* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->MaxLabelLength, c.longest);
    // Seventy presses are seven more than fit; the surplus is dropped and the first 63 characters
    // stay.
    for (int i = 0; i < 70; ++i) Press(Core::Key1);
    EXPECT_EQ(A(keyboard->OnGetLabelString()), std::string(63, '1'));
    Press(Core::Return);
  }
}

TEST_F(EPGSetupTest, ThePasswordStaysOutOfTheScreenOtherFormsAndTheTraces) {
  const std::string secret = "Pa55-secret";
  XPMSIM_SetTMSServiceAccount("viewer", secret.c_str());
  // A form that hears every message.
  auto* other = Ew::New<EPGCountrySelectDialog>();
  // This form is registered with the agent but not opened, so it hears what is broadcast without
  // taking keys. Had the typed text been broadcast to all, its code button would show it.
  agent->Register(other);
  // The capture spans the typing, the call to the service and its answer, so a trace written at
  // any of these steps is searched for the password.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EPGLoginAccountDialog* login = LogIn("viewer", secret.c_str());
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(A(login->PasswordButton.Text), std::string(secret.size(), '*'));
  Deliver(XPM_TMS_CHECK_MS + 100);
  std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  // Taken off the agent again before the checks, so the extra listener does not stay registered
  // once the test ends.
  agent->UnRegister(other);
  EXPECT_EQ(A(other->CodeButton.Text), "") << "the typed text went to its dialog only";
  EXPECT_EQ(out.find(secret), std::string::npos) << out;
  std::string calls;
  for (const std::string& call : Calls()) calls += call + "\n";
  EXPECT_EQ(calls.find(secret), std::string::npos) << calls;
  // Proves that the account was really accepted; without this, a login that did nothing would pass
  // the searches above.
  EXPECT_EQ(device->OnGetIsEPGAccountSetup(), 1);
}

TEST_F(EPGSetupTest, AnAccountTheMiddlewareRefusesFailsAtOnce) {
  XPMSIM_FailCall("XPM_Setup_TMS_Account", 6);
  EPGLoginAccountDialog* login = LogIn("viewer", "s3cret-Pw");
  ASSERT_NE(login, nullptr);
  // Here the call itself fails, unlike a wrong password, which is taken and refused later. The
  // dialog therefore shows the error without any time passing.
  EXPECT_FALSE(login->CheckPending) << "no answer would ever come";
  EXPECT_EQ(popups->Circle.get(), nullptr);
  EXPECT_EQ(A(login->HintText.String),
            "Invalid account or password. Please check your account info and network connection.");
  // Zero lifts the forced failure, so that later calls work again.
  XPMSIM_FailCall("XPM_Setup_TMS_Account", 0);
}

TEST_F(EPGSetupTest, TheCountryIsStoredAtOnceAndTheLineupOnDone) {
  auto* country = Open<EPGCountrySelectDialog>(Constants::MSG_FROM_MENUSYSTEM);
  ASSERT_NE(country, nullptr);
  EXPECT_TRUE(country->UsaBox.IsChecked);
  EXPECT_EQ(country->Focus.get(), &country->CodeButton);
  struct Step {
    uint16_t key;
    Core::View* focus;
  };
  // Up from the code reaches the boxes; Down from USA jumps to the code;
  // Left and Right do nothing on the code or on "Next".
  for (const Step& step : {Step{Core::Up, &country->CanadaBox}, Step{Core::Left, &country->UsaBox},
                           Step{Core::Down, &country->CodeButton},
                           Step{Core::Left, &country->CodeButton}, Step{Core::Down, &country->NextButton},
                           Step{Core::Right, &country->NextButton}, Step{Core::Up, &country->CodeButton}}) {
    SCOPED_TRACE(step.key);
    EXPECT_EQ(Press(step.key), country);
    // Up enters the boxes at Canada even though USA is the checked one, so the way in does not
    // depend on the choice.
    EXPECT_EQ(country->Focus.get(), step.focus);
  }
  Press(Core::Up);
  ASSERT_EQ(country->Focus.get(), &country->CanadaBox);
  Press(Core::Ok);
  EXPECT_TRUE(country->CanadaBox.IsChecked);
  EXPECT_FALSE(country->UsaBox.IsChecked);
  // Canada is stored as 1. The value is read right after OK on the box, while the dialog is still
  // open.
  EXPECT_EQ(store->GetInteger(S("EPGCountry")), 1) << "stored before Next";
  // OK on a box that is already checked must not clear it, or no country would be chosen.
  Press(Core::Ok);
  EXPECT_TRUE(country->CanadaBox.IsChecked) << "the chosen box stays chosen";
  EXPECT_EQ(store->GetInteger(S("EPGCountry")), 1);

  Press(Core::Down);
  ASSERT_EQ(country->Focus.get(), &country->CodeButton);
  Enter("K1A 0B1");
  EXPECT_EQ(A(country->CodeButton.Text), "K1A 0B1");
  Press(Core::Down);
  Press(Core::Ok);
  auto* result = Dialog<EPGSetupResultDialog>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(A(result->WarningInfo), "Your location is Canada");
  EXPECT_EQ(A(result->CodeText.String), "Your ZIP or Postal code is K1A 0B1");
  // This is the line-up the simulation starts with. Its country reads "US" while the dialogs hand
  // over "USA", so the two can be told apart.
  EXPECT_EQ(StoredLineup(), "US/LocalBroadcast/") << "nothing is handed over before Done";
  Press(Core::Ok);
  EXPECT_EQ(StoredLineup(), "Canada/LocalBroadcast/K1A 0B1");
  EXPECT_EQ(device->OnGetIsEPGZIPCodeSetup(), 1);
  EXPECT_EQ(Dialog<EPGSetupResultDialog>(), nullptr) << "Done closes every pop-up";

  // Opened again, the country dialog shows the stored choice.
  auto* again = Open<EPGCountrySelectDialog>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->CanadaBox.IsChecked);
  EXPECT_EQ(A(again->CodeButton.Text), "K1A 0B1");
}

TEST_F(EPGSetupTest, TheLineupOutlivesARestartWithoutAddingStateLines) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1);
  // The code is set directly on the device, and its second line is shaped like an entry of the
  // state file. Saved without care it would come back as a country setting instead of as part of
  // the code.
  device->LineupCode = S("1 = 2\nguide.country = X");
  auto* result = Open<EPGSetupResultDialog>();
  ASSERT_NE(result, nullptr);
  Press(Core::Ok);
  ASSERT_EQ(0, XPMSIM_SaveState());
  TVCTL_ResetPlatform();
  XPMSIM_ResetGuide();
  // Shows that the reset really dropped the line-up, so the text found after the next call can
  // have come only from the saved state.
  ASSERT_EQ(StoredLineup(), "US/LocalBroadcast/");
  ASSERT_EQ(XPMSIM_KeepState(1), 0);
  EXPECT_EQ(StoredLineup(), "USA/LocalBroadcast/1 = 2\nguide.country = X");
  // Keeping state is switched off again, so that the tests that follow do not load or save this
  // one's line-up.
  XPMSIM_KeepState(0);
}

TEST_F(EPGSetupTest, BackLeadsFromTheSummaryToTheCountryAndFromTheLoginToTheMenu) {
  auto* result = Open<EPGSetupResultDialog>();
  ASSERT_NE(result, nullptr);
  Press(Core::Right);
  EXPECT_EQ(result->Focus.get(), &result->BackButton);
  EXPECT_EQ(A(result->HintText.String),
            "Select this option to return to the previous screen and re-enter country and area code.");
  Press(Core::Ok);
  EXPECT_NE(Dialog<EPGCountrySelectDialog>(), nullptr);
  // No login was opened before in this test, so Return opens the dialog that comes earlier in the
  // set-up instead of going back to a previous one.
  Press(Core::Return);
  EXPECT_NE(Dialog<EPGLoginAccountDialog>(), nullptr);
  Press(Core::Return);
  EXPECT_EQ(Dialog<EPGLoginAccountDialog>(), nullptr);
}

}  // namespace
}  // namespace ChannelsTest
