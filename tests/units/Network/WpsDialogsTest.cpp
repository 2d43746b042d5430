// The framed family's WPS and key dialogs: what each starts, what each
// refuses and says, how they look, and that their texts fit in every
// language.
#include <cstdio>
#include <string>
#include <vector>

#include "radio_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/Network/NetworkTexts.h"
#include "units/Network/WpsDialogs.h"

namespace NetworkScreens {
namespace {

// Drives the WPS and key dialogs against a simulated radio and checks both what the viewer sees
// and which middleware calls go out. Helper methods open a dialog, from the menu row or directly
// with an open value and a network name, and the tests press keys on it. Join answers arrive as
// radio reports, so a result shows only after Run has moved the clock on and delivered them. The
// call log is cleared once a dialog is open, so the counts cover just the keys under test. Cases
// that share one test reset the radio and set the network type again between rounds.
constexpr int32_t kKeyMode = 0;

// The WPS checksum holds for an 8-digit PIN.
bool ChecksumHolds(const std::string& pin) {
  // The size test comes first because the code below reads positions 0 to 7. Weights run 3, 1, 3,
  // 1 and so on over the first seven digits: 55512343 gives 15+5+15+1+6+3+12 = 57, and 10 - 7 = 3
  // matches the last digit. The outer remainder turns 10 into 0 when the sum ends in 0, as for
  // 12345670 with its sum of 60.
  if (pin.size() != 8) return false;
  int accum = 0;
  for (int i = 0; i < 7; ++i) accum += (i % 2 == 0 ? 3 : 1) * (pin[static_cast<size_t>(i)] - '0');
  return (10 - accum % 10) % 10 == pin[7] - '0';
}

std::string AllCalls() {
  std::string logs;
  for (const std::string& line : TestSupport::LoggedCalls()) logs += line + "\n";
  return logs;
}

class WpsDialogsTest : public RadioScreenTest {
 protected:
  // The push-button dialog as the wireless set-up menu's row opens it.
  Network::WPSPBCDialog* OpenPushButton() {
    // OpenPage gives the menu page the focus, which the row search and the OK press after it
    // depend on. The cast at the end yields null when something other than the push-button dialog
    // came to the front.
    auto* wireless = OpenPage<MenuSystem::DornWirelessSetup>();
    if (!wireless) return nullptr;
    DownToRow(wireless, "WPS - Push Button");
    Press(Core::Ok);
    Settle();
    return Ew::Cast<Network::WPSPBCDialog>(popups->Focus.get());
  }
  Network::WPSGeneratePinDialog* OpenGeneratePin() {
    // The open value 1 comes back as the second argument of the logged join call, and the name as
    // its first.
    return OpenWith<Network::WPSGeneratePinDialog>(1, "HomeNet");
  }
  // The key or PIN dialog for a network chosen from the radio's scan.
  Network::PinEnterDialog* OpenEntry(int32_t mode, const std::string& name) {
    // A scan has to run and select the row first, since the name alone does not set the device's
    // chosen network. A name the scan did not find ends here with null, which the callers assert
    // on.
    if (!ChooseScanned(name)) return nullptr;
    return OpenWith<Network::PinEnterDialog>(mode, name);
  }
  // OK pressed with the focus moved onto it.
  void PressOk(Network::NetworkConfirmDialog* dialog) {
    // The dialogs open with the focus elsewhere, on Cancel, Generate or the keyboard button, so a
    // bare OK press would do something else. Afterwards the focus stays on this button, and a test
    // that goes on with the same dialog has to move it back itself.
    dialog->OnSetFocus(&dialog->FirstButton);
    Press(Core::Ok);
    Settle();
  }
  // The status dialog after OK on the push-button question, the router
  // answering as told, `ms` of the set's clock later.
  Network::NetworkStatusDialog* OpenPushButtonStatus(const char* answer, uint32_t ms) {
    // The answer is set before the dialog opens, so it is in place when OK starts the join. With
    // the 1000 given here, callers pass 0 to look at the waiting state and 1100 to be past the
    // answer.
    if (XPMSIM_SetWpsAnswer(answer, 1000) != 0) return nullptr;
    Network::WPSPBCDialog* dialog = OpenPushButton();
    if (!dialog) return nullptr;
    PressOk(dialog);
    // With 0 the loop in Run makes no pass, so no report is delivered and the dialog is still
    // waiting.
    Run(ms);
    return FrontPage<Network::NetworkStatusDialog>();
  }
  // A hidden circle remains in the controller with Visible false, while a cleared one leaves a
  // null pointer, so both have to be tested.
  bool CircleShows() { return popups->Circle && popups->Circle->Visible; }
  // Each entry opens its screen only when the tour calls it, so one list serves both the picture
  // test and the text-fit test. The lambdas hold this fixture and must not outlive the test.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"wps_push_button", [this] { return OpenPushButton(); }},
            {"wps_status_waiting", [this] { return OpenPushButtonStatus("join", 0); }},
            {"wps_status_joined", [this] { return OpenPushButtonStatus("join", 1100); }},
            {"wps_status_failed", [this] { return OpenPushButtonStatus("refuse", 1100); }},
            {"wps_generate_pin", [this] { return OpenGeneratePin(); }},
            {"wps_pin_register", [this] { return OpenEntry(Network::PinEnterDialog::RegisterMode, "HomeNet"); }},
            {"wifi_key_entry", [this] { return OpenEntry(kKeyMode, "HomeNet"); }},
            {"wifi_key_refused", [this]() -> Core::Group* {
               // Five characters are too few for this network's key, so the dialog comes back from
               // the keyboard showing its refusal.
               Network::PinEnterDialog* dialog = OpenEntry(kKeyMode, "HomeNet");
               if (dialog) TypeOnKeyboard("short");
               return dialog;
             }},
            {"wps_pin_not_generated", [this] {
               // The failure is armed before opening because the dialog asks for its PIN while it
               // opens. It is lifted before returning so that the next screen in the tour gets a
               // working generator, while this dialog keeps the failed state it has already taken.
               XPMSIM_FailCall("XPM_GenerateWPSPin", 3);
               Network::WPSGeneratePinDialog* dialog = OpenGeneratePin();
               XPMSIM_FailCall("XPM_GenerateWPSPin", 0);
               return dialog;
             }}};
  }
};

TEST_F(WpsDialogsTest, PushButtonJoinStartsOnlyOnOk) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    bool joins;
  };
  // The focus starts on Cancel, so Left is needed to reach OK, and OK alone has to close the
  // dialog without a join.
  const Case cases[] = {
      {"OK", {Core::Left, Core::Ok}, true},
      {"Cancel, the button that has the focus first", {Core::Ok}, false},
      {"Back", {Core::Return}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network::WPSPBCDialog* dialog = OpenPushButton();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TestSupport::A(dialog->Caption), "WPS: Push Button Config");
    // Clearing after the dialog is up leaves only the calls made by the keys of this case.
    XPMSIM_ClearCalls();
    for (uint16_t key : c.keys) Press(key);
    Settle();
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_WPSJoinByPb").size(), c.joins ? 1u : 0u);
    EXPECT_EQ(Ew::Cast<Network::NetworkStatusDialog>(popups->Focus.get()) != nullptr, c.joins)
        << "the status dialog follows the join";
    EXPECT_EQ(Ew::Cast<Network::WPSPBCDialog>(popups->Focus.get()), nullptr) << "the dialog closed";
    // Two Exits cover the longest path, the status dialog and the menu page beneath it, so each
    // case starts from the same place.
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
  }
}

// The status after the push-button question: the waiting circle until the
// router answers, then whether the set joined, and Done leaves.
TEST_F(WpsDialogsTest, TheStatusWaitsWithTheCircleThenSaysWhetherTheSetJoined) {
  struct Case {
    const char* answer;
    bool joined;
    // A reference suffices because the texts are named objects of the Network unit that outlive
    // the table.
    const XVariant<XStringConst>& text;
  };
  const Case cases[] = {{"join", true, Network::TextJoinComplete}, {"refuse", false, Network::TextJoinFailed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Network::NetworkStatusDialog* status = OpenPushButtonStatus(c.answer, 0);
    ASSERT_NE(status, nullptr) << FrontClass();
    EXPECT_TRUE(CircleShows()) << "the join runs";
    EXPECT_EQ(A(status->WarningInfo), "");
    EXPECT_EQ(A(status->YesButtonLabel), A(Network::Load(Network::TextCancel)));
    // This passes the 1000 set for the answer, and Run delivers the resulting report to the root
    // on the way.
    Run(1100);
    // The same object must still be in front: the answer changes the open dialog's text and button
    // instead of opening another.
    ASSERT_EQ(Front(), status);
    EXPECT_FALSE(CircleShows()) << "the join has answered";
    EXPECT_EQ(A(status->WarningInfo), A(Network::Load(c.text)));
    EXPECT_EQ(A(status->YesButtonLabel), A(Network::Load(Network::TextDone)));
    // The radio's own state is asked as well, so a dialog that only claims success would not pass.
    EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0) == 1, c.joined);
    Press(Core::Ok);
    Settle();
    EXPECT_NE(Front(), status) << "Done leaves";
    EXPECT_NE(Ew::Cast<MenuSystem::DornWirelessSetup>(menus->Focus.get()), nullptr) << "back on the menu's page";
    Press(Core::Exit);
    Settle();
    // The first case leaves the set joined, so the radio is reset and the network type set to 1
    // again before the router is told to refuse.
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
  }
}

// Left before the router answers, the dialog takes its circle with it.
TEST_F(WpsDialogsTest, TheStatusLeftWhileWaitingTakesItsCircleAway) {
  // With the answer "silent" and no time run, the dialog is still waiting when its button is
  // pressed, and that button reads Cancel at this stage.
  Network::NetworkStatusDialog* status = OpenPushButtonStatus("silent", 0);
  ASSERT_NE(status, nullptr) << FrontClass();
  EXPECT_TRUE(CircleShows());
  Press(Core::Ok);
  Settle();
  EXPECT_NE(Front(), status);
  EXPECT_FALSE(CircleShows());
}

TEST_F(WpsDialogsTest, EachOpeningShowsAFreshPinWithItsChecksumAndOkJoinsWithIt) {
  std::vector<std::string> shown;
  for (int visit = 0; visit < 3; ++visit) {
    Network::WPSGeneratePinDialog* dialog = OpenGeneratePin();
    ASSERT_NE(dialog, nullptr);
    std::string pin = A(dialog->PinText.String);
    char made[16];
    // The simulator keeps the PIN as a number, so it is padded to eight digits to compare with the
    // text: 1234565 becomes 01234565.
    std::snprintf(made, sizeof made, "%08d", XPMSIM_LastWPSPin());
    EXPECT_EQ(pin, made) << "the PIN the set made on opening";
    EXPECT_TRUE(ChecksumHolds(pin)) << pin;
    EXPECT_NE(pin, "02816349");
    // This starting focus is what makes the plain OK press further down mean Generate and not
    // join.
    EXPECT_EQ(Ew::Cast<SkinBin::Button>(dialog->Focus.get()), &dialog->GenerateButton);
    shown.push_back(pin);
    // The first two visits close their dialog; the third stays open for the Generate steps after
    // the loop.
    if (visit < 2) {
      Press(Core::Exit);
      Settle();
    }
  }
  // Neighbouring visits are compared, so a PIN kept over from the last opening would show up here.
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);

  // Generate makes another; the router then takes the one shown.
  auto* dialog = FrontPage<Network::WPSGeneratePinDialog>();
  ASSERT_NE(dialog, nullptr);
  Press(Core::Ok);
  Settle();
  EXPECT_NE(A(dialog->PinText.String), shown[2]);
  XPMSIM_ClearCalls();
  PressOk(dialog);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_WPSJoinByPinEx").size(), 1u);
  // The logged line holds the network's name and the open value, so the closing bracket in the
  // search text also shows that no PIN follows them.
  EXPECT_NE(AllCalls().find("XPM_WLAN_WPSJoinByPinEx(HomeNet, 1)"), std::string::npos) << AllCalls();
  EXPECT_EQ(FrontClass(), "Network::NetworkStatusDialog");
  Run(2100);
  EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 1);
}

TEST_F(WpsDialogsTest, APinBelowTenMillionKeepsItsLeadingZeros) {
  Network::WPSGeneratePinDialog* dialog = OpenGeneratePin();
  ASSERT_NE(dialog, nullptr);
  // About one PIN in ten is below 10000000.
  for (int press = 0; press < 200 && XPMSIM_LastWPSPin() >= 10000000; ++press) Press(Core::Ok);
  Settle();
  // The loop ends at the first low PIN or after 200 presses. At one in ten, 200 misses in a row
  // have a chance of 0.9 to the power 200, less than one in a billion, so failing here points to
  // the generator and not to bad luck.
  ASSERT_LT(XPMSIM_LastWPSPin(), 10000000);
  std::string pin = A(dialog->PinText.String);
  EXPECT_EQ(pin.size(), 8u);
  EXPECT_EQ(pin[0], '0');
  // stoi reads in base ten and drops leading zeros, so the text and the number must agree whatever
  // the padding.
  EXPECT_EQ(std::stoi(pin), XPMSIM_LastWPSPin());
}

TEST_F(WpsDialogsTest, WithoutAGeneratedPinOkSaysSoAndStays) {
  // The failure stays armed across the OK press and is lifted only for the second half, so both
  // the empty field and the refused OK are seen with no PIN at hand.
  XPMSIM_FailCall("XPM_GenerateWPSPin", 3);
  Network::WPSGeneratePinDialog* dialog = OpenGeneratePin();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->PinText.String), "") << "the fallback is no PIN to offer";
  EXPECT_EQ(A(dialog->WarningInfo), A(Network::Load(Network::TextPinNotGenerated)));
  XPMSIM_ClearCalls();
  PressOk(dialog);
  EXPECT_EQ(FrontPage<Network::WPSGeneratePinDialog>(), dialog) << FrontClass();
  EXPECT_TRUE(TestSupport::MiddlewareCalls("XPM_WLAN_WPSJoinByPinEx").empty());

  // Once the generator works again, Generate gives a PIN and OK moves on.
  XPMSIM_FailCall("XPM_GenerateWPSPin", 0);
  // PressOk left the focus on the OK button, so without this move the next press would repeat the
  // refused OK instead of generating.
  dialog->OnSetFocus(&dialog->GenerateButton);
  Press(Core::Ok);
  Settle();
  EXPECT_TRUE(ChecksumHolds(A(dialog->PinText.String)));
  // The failure text has to give way to the normal question once there is a PIN.
  EXPECT_EQ(A(dialog->WarningInfo), A(Network::Load(Network::TextWPSPinEnrollQuestion)));
  PressOk(dialog);
  EXPECT_EQ(FrontClass(), "Network::NetworkStatusDialog");
}

TEST_F(WpsDialogsTest, TheKeyOrPinTypedMustFitBeforeOkJoins) {
  // Attic supplies the WEP cases and HomeNet the WPA2 ones, since the length and character rules
  // follow the chosen network's security.
  ASSERT_EQ(XPMSIM_AddAccessPointLine("Attic 02:00:00:00:00:09 6 70 1 0 1 0123456789", nullptr, 0), 0);
  struct Case {
    const char* what;
    int32_t mode;
    const char* network;
    std::string typed;
    bool taken;
  };
  // The rows sit on both sides of each limit. WPA2 takes 8 to 63 characters, or 64 if all are hex
  // digits; for WEP, 5 characters or 10 hex digits pass. A PIN has 4 digits with no checksum, or 8
  // with one: 55512343 sums to 57 and needs a final 3, so 55512344 is refused.
  const Case cases[] = {
      {"WPA2, 7 characters", kKeyMode, "HomeNet", "1234567", false},
      {"WPA2, 8 characters", kKeyMode, "HomeNet", "12345678", true},
      {"WPA2, 63 characters", kKeyMode, "HomeNet", std::string(63, 'k'), true},
      {"WPA2, 64 non-hex characters", kKeyMode, "HomeNet", std::string(64, 'k'), false},
      {"WPA2, 64 hex digits", kKeyMode, "HomeNet", std::string(64, 'A'), true},
      {"WEP, 10 hex digits", kKeyMode, "Attic", "0123456789", true},
      {"WEP, 10 non-hex characters", kKeyMode, "Attic", "ghijklmnop", false},
      {"WEP, 5 characters", kKeyMode, "Attic", "abcde", true},
      {"WEP, 8 characters", kKeyMode, "Attic", "abcdefgh", false},
      {"PIN, 4 digits", Network::PinEnterDialog::RegisterMode, "HomeNet", "5551", true},
      {"PIN, 8 digits", Network::PinEnterDialog::RegisterMode, "HomeNet", "55512343", true},
      {"PIN, 8 digits, the last not their checksum", Network::PinEnterDialog::RegisterMode, "HomeNet", "55512344",
       false},
      {"PIN, 8 digits, a checksum of 0", Network::PinEnterDialog::RegisterMode, "HomeNet", "12345670", true},
      {"PIN, 5 digits", Network::PinEnterDialog::RegisterMode, "HomeNet", "55512", false},
      {"PIN, 7 digits", Network::PinEnterDialog::RegisterMode, "HomeNet", "5551234", false},
      {"PIN, a letter", Network::PinEnterDialog::RegisterMode, "HomeNet", "555a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network::PinEnterDialog* dialog = OpenEntry(c.mode, c.network);
    ASSERT_NE(dialog, nullptr);
    // Kept before typing, because an accepted entry must leave this text alone while a refused one
    // replaces it.
    std::string question = A(dialog->WarningInfo);
    ASSERT_TRUE(TypeOnKeyboard(c.typed));
    ASSERT_EQ(FrontPage<Network::PinEnterDialog>(), dialog) << "back from the keyboard: " << FrontClass();
    // An accepted entry shows one asterisk for each character; a refused one is dropped and leaves
    // the field empty, so the OK that follows has nothing to join with.
    EXPECT_EQ(A(dialog->PinText.String), c.taken ? std::string(c.typed.size(), '*') : "");
    EXPECT_EQ(A(dialog->WarningInfo) == question, c.taken) << "a refused entry says why";
    XPMSIM_ClearCalls();
    PressOk(dialog);
    // The open mode decides which join the dialog uses, a key going to the network join and a PIN
    // to the WPS one.
    const char* call = c.mode == kKeyMode ? "XPM_WLAN_JoinNetwork" : "XPM_WLAN_WPSJoinByPinEx";
    EXPECT_EQ(TestSupport::MiddlewareCalls(call).size(), c.taken ? 1u : 0u);
    EXPECT_EQ(FrontClass(), c.taken ? "Network::NetworkStatusDialog" : "Network::PinEnterDialog");
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
    // The reset gives each case an unjoined radio. Attic is then added again, or the scan for the
    // next WEP case might not list it.
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
    ASSERT_EQ(XPMSIM_AddAccessPointLine("Attic 02:00:00:00:00:09 6 70 1 0 1 0123456789", nullptr, 0), 0);
  }
}

TEST_F(WpsDialogsTest, AnEightDigitPinWithAWrongLastDigitIsRefusedWithItsReason) {
  // The router would refuse it at once, and the join would report nothing.
  Network::PinEnterDialog* dialog = OpenEntry(Network::PinEnterDialog::RegisterMode, "HomeNet");
  ASSERT_NE(dialog, nullptr);
  // The first seven digits sum to 57 and call for a final 3, so 9 fails although the length is
  // right.
  ASSERT_TRUE(TypeOnKeyboard("55512349"));
  EXPECT_EQ(A(dialog->WarningInfo), A(Network::Load(Network::TextPinChecksum)));
  EXPECT_EQ(A(dialog->PinText.String), "");
  // The digit mended, the PIN is taken and the router lets the set in.
  dialog->OnSetFocus(&dialog->KBButton);
  ASSERT_TRUE(TypeOnKeyboard("55512343"));
  // The checksum message must be gone and the question back, or the viewer would see a refusal
  // beside an accepted PIN.
  EXPECT_EQ(A(dialog->WarningInfo), A(Network::Load(Network::TextWPSPinRegisterQuestion)));
  PressOk(dialog);
  EXPECT_EQ(FrontClass(), "Network::NetworkStatusDialog");
  Run(2100);
  EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 1);
}

TEST_F(WpsDialogsTest, KeyAndLabelPinJoinTheChosenNetwork) {
  struct Case {
    const char* what;
    int32_t mode;
    const char* typed;
    const char* caption;
  };
  const Case cases[] = {
      {"the network's key", kKeyMode, "tulip-garden-42", "WiFi Setup"},
      {"the PIN on the router's label", Network::PinEnterDialog::RegisterMode, "55512343", "WPS: PIN Register Mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Output is captured from before the dialog opens until the join has ended, so a key or PIN
    // printed anywhere on that path is caught.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Network::PinEnterDialog* dialog = OpenEntry(c.mode, "HomeNet");
    bool typed = dialog && TypeOnKeyboard(c.typed);
    // The caption is read before OK, as the status dialog then takes this one's place.
    std::string caption = dialog ? A(dialog->Caption) : "";
    if (dialog) PressOk(dialog);
    Run(2100);
    // Both captures end before the first ASSERT. An ASSERT leaves the test at once, and a capture
    // still running would abort the next one that starts.
    std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(typed);
    EXPECT_EQ(caption, c.caption);
    char joined[40] = "";
    EXPECT_EQ(XPMSIM_JoinedNetwork(joined, sizeof joined), 1);
    EXPECT_STREQ(joined, "HomeNet");
    // Neither the program's output nor the call log may contain what the viewer typed.
    EXPECT_EQ(output.find(c.typed), std::string::npos) << output;
    EXPECT_EQ(AllCalls().find(c.typed), std::string::npos) << AllCalls();
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
  }
  // The key question names the network.
  Network::PinEnterDialog* dialog = OpenEntry(kKeyMode, "HomeNet");
  ASSERT_NE(dialog, nullptr);
  std::string question = A(dialog->WarningInfo);
  // The tail is nine characters long: a space, the seven letters of HomeNet and the full stop.
  EXPECT_EQ(question.substr(question.size() - 9), " HomeNet.") << question;
}

TEST_F(WpsDialogsTest, OkWithNothingEnteredOrARefusedJoinSaysWhatFailedAndStays) {
  Network::PinEnterDialog* dialog = OpenEntry(kKeyMode, "HomeNet");
  ASSERT_NE(dialog, nullptr);
  XPMSIM_ClearCalls();
  // Nothing has been typed yet, so OK has to explain itself and keep the dialog open without
  // calling the radio.
  PressOk(dialog);
  EXPECT_EQ(FrontPage<Network::PinEnterDialog>(), dialog) << FrontClass();
  EXPECT_EQ(A(dialog->WarningInfo), A(Network::Load(Network::TextNothingEntered)));
  EXPECT_TRUE(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork").empty());

  // Here the join call itself fails at once, unlike a router's refusal, which comes later as a
  // report and is shown by the status dialog.
  XPMSIM_FailCall("XPM_WLAN_JoinNetwork", 1);
  dialog->OnSetFocus(&dialog->KBButton);
  ASSERT_TRUE(TypeOnKeyboard("tulip-garden-42"));
  PressOk(dialog);
  // Lifted by hand, since the fixtures' TearDown lifts only the failures of the two XPM_LAN calls
  // it names.
  XPMSIM_FailCall("XPM_WLAN_JoinNetwork", 0);
  EXPECT_EQ(FrontPage<Network::PinEnterDialog>(), dialog) << FrontClass();
  EXPECT_EQ(A(dialog->WarningInfo), A(Network::Load(Network::TextJoinNotStarted)));
}

TEST_F(WpsDialogsTest, CancelOrBackStartsNoJoin) {
  struct Case {
    const char* what;
    // The common base class lets one table hold both dialog types, and it has the two buttons the
    // test needs.
    std::function<Network::NetworkConfirmDialog*()> open;
  };
  const Case cases[] = {
      {"PIN made by the set", [this] { return OpenGeneratePin(); }},
      {"PIN from the label", [this] { return OpenEntry(Network::PinEnterDialog::RegisterMode, "HomeNet"); }},
      {"key", [this] { return OpenEntry(kKeyMode, "HomeNet"); }},
  };
  for (const Case& c : cases) {
    for (bool back : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (back ? ", Back" : ", Cancel"));
      Network::NetworkConfirmDialog* dialog = c.open();
      ASSERT_NE(dialog, nullptr);
      XPMSIM_ClearCalls();
      if (back) {
        Press(Core::Return);
      } else {
        dialog->OnSetFocus(&dialog->SecondButton);
        Press(Core::Ok);
      }
      Settle();
      EXPECT_EQ(popups->Focus.get() == dialog, false) << "the dialog closed";
      // All three joins are checked for each dialog, so one that starts the wrong kind of join on
      // leaving is caught too.
      for (const char* call : {"XPM_WLAN_JoinNetwork", "XPM_WLAN_WPSJoinByPinEx", "XPM_WLAN_WPSJoinByPb"})
        EXPECT_TRUE(TestSupport::MiddlewareCalls(call).empty()) << call;
      Press(Core::Exit);
      Settle();
    }
  }
}

TEST_F(WpsDialogsTest, EachDialogAsTheViewerSeesIt) {
  // Tour closes each screen and then resets the radio, so a picture does not depend on the ones
  // taken before it.
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(WpsDialogsTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens
