// The advanced wireless dialog over the simulated radio: which buttons the
// mode and encryption grey out, the connecting modes it offers, the key
// rules for each security, the join it starts or the page that says why it
// did not, the way back from that page, and what the viewer sees.
#include <string>
#include <vector>

#include "radio_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/Texts.h"
#include "units/NetworkMenus/AccessPointDetails.h"
#include "units/NetworkMenus/AdvancedWireless.h"
#include "units/NonMenuSystem/OptionPopups.h"

namespace NetworkScreens {
namespace {

using Dialog = Network::WirelessAdvancedDialog;

// Choice indexes of the authentication and encryption options.
constexpr int32_t kOpenShared = 0, kWpaPsk = 1, kWpa2Psk = 2;
// These are also the rows of the encryption list, whose cursor is compared with kNone.
constexpr int32_t kNone = 0, kWep = 1, kTkip = 2, kAes = 3;

// Joins the logged calls into one text, a line each, so that a single find tells whether a join or
// a typed password appears anywhere in it.
std::string AllCalls() {
  std::string logs;
  for (const std::string& line : TestSupport::LoggedCalls()) logs += line + "\n";
  return logs;
}

// A test puts its choices into the device interface, opens the dialog through the menu and then
// drives it by focus and keys. The helpers that open a page return null when it did not come up,
// so a test checks the result before it goes on.
class AdvancedWirelessTest : public RadioScreenTest {
 protected:
  // The dialog as the wireless set-up menu's "Wireless Advance" opens it.
  Dialog* OpenAdvanced() {
    auto* wireless = OpenPage<MenuSystem::DornWirelessSetup>();
    if (!wireless) return nullptr;
    // The row is found by its label and not by a position, so the helper does not depend on the
    // order of the menu's rows.
    DownToRow(wireless, A(EwGetVariantOfString(&MenuSystem::WirelessAdvance)));
    Press(Core::Ok);
    Settle();
    return FrontPage<Dialog>();
  }
  // The dialog opened with the device interface holding these choices.
  Dialog* OpenWith(int32_t mode, int32_t authentication = kWpa2Psk, int32_t encryption = kAes) {
    // The choices go in before the dialog opens, so its buttons are already enabled or greyed to
    // match on opening. The default pair, WPA2-PSK with AES, is one the set can join with.
    device->OnSetConnectMode(mode);
    device->OnSetAuthentication(authentication);
    device->OnSetEncryption(encryption);
    return OpenAdvanced();
  }
  // The keyboard of a name or password button, the text typed and confirmed.
  bool TypeInto(Dialog* dialog, Network::OptionButton& button, const std::string& text) {
    // Setting the focus directly avoids the arrow keys, whose path depends on which buttons are
    // greyed. True means only that the text was typed and confirmed: a key or name that breaks the
    // rules also returns true, but leaves an error page in front of the dialog.
    dialog->OnSetFocus(&button);
    return TypeOnKeyboard(text);
  }
  // FirstButton is the dialog's OK and SecondButton its Cancel. What comes to the front
  // afterwards, the status dialog, a question or an error page, is for the caller to check.
  void PressOk(Dialog* dialog) {
    dialog->OnSetFocus(&dialog->FirstButton);
    Press(Core::Ok);
    Settle();
  }
  // Ends a row of a case table, so that the next one starts with its pages closed and the
  // simulated network reset. The network type is written after the reset, ready for the next
  // dialog.
  void CloseAll() {
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
  }
  // The option list of a dialog button, opened with OK.
  NonMenuSystem::OptionDialog* OpenList(Dialog* dialog, Network::OptionButton& button) {
    dialog->OnSetFocus(&button);
    Press(Core::Ok);
    Settle();
    return FrontPage<NonMenuSystem::OptionDialog>();
  }
  // The list itself must not be null. A list without a data source gives -1, which equals none of
  // the choice indexes.
  static int32_t ListCursor(NonMenuSystem::OptionDialog* list) {
    return list->List.DataSource ? list->List.DataSource->Cursor : -1;
  }
  // Each entry pairs a name with a function that brings the screen up and returns the group to
  // check, or null if it was not reached. The functions capture the fixture and run later, so they
  // must be used within the test that asked for them.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"wireless_advanced_normal", [this] { return OpenWith(Dialog::NormalMode); }},
            {"wireless_advanced_manual_open", [this]() -> Core::Group* {
               // No password is entered, as encryption None greys its button.
               Dialog* dialog = OpenWith(Dialog::ManualMode, kOpenShared, kNone);
               if (dialog) TypeInto(dialog, dialog->NameButton, "CafeGuest");
               return dialog;
             }},
            {"wireless_advanced_manual_wpa2", [this]() -> Core::Group* {
               Dialog* dialog = OpenWith(Dialog::ManualMode, kWpa2Psk, kAes);
               if (dialog && TypeInto(dialog, dialog->NameButton, "HomeNet"))
                 TypeInto(dialog, dialog->PasswordButton, "tulip-garden-42");
               return dialog;
             }},
            {"wireless_advanced_long_entries", [this]() -> Core::Group* {
               Dialog* dialog = OpenWith(Dialog::ManualMode, kOpenShared, kWep);
               // Both entries are at their limit: 32 characters is the longest name taken, here of
               // a wide letter, and 26 hex digits the longest WEP key. The letter a is a hex
               // digit, so this key is accepted and shown as 26 asterisks.
               if (dialog && TypeInto(dialog, dialog->NameButton, std::string(32, 'W')))
                 TypeInto(dialog, dialog->PasswordButton, std::string(26, 'a'));
               return dialog;
             }},
            {"wireless_advanced_modes", [this]() -> Core::Group* {
               Dialog* dialog = OpenWith(Dialog::NormalMode);
               // The group to check is the option list in front, not the dialog that opened it.
               return dialog ? OpenList(dialog, dialog->ModeButton) : nullptr;
             }},
            {"wireless_advanced_secure_error", [this]() -> Core::Group* {
               Dialog* dialog = OpenWith(Dialog::ManualMode, kWpaPsk, kWep);
               // Nothing needs to be typed first: WPA-PSK with WEP cannot be joined with, and OK
               // leads to the error page on that alone.
               if (dialog) PressOk(dialog);
               return FrontPage<Network::AssistedSetupSecureError>();
             }}};
  }
};

TEST_F(AdvancedWirelessTest, TheMenuRowOpensTheDialogInNormalModeWithEmptyEntries) {
  // A fresh set holds "Discovery", which cannot join.
  device->OnSetConnectMode(Dialog::DiscoveryMode);
  Dialog* dialog = OpenAdvanced();
  ASSERT_NE(dialog, nullptr) << FrontClass();
  EXPECT_EQ(A(dialog->Caption), "WiFi Setup");
  // Opening the dialog writes the mode back to the device interface, so Discovery is replaced
  // there as well and not just on the button.
  EXPECT_EQ(device->OnGetConnectMode(), Dialog::NormalMode);
  EXPECT_EQ(A(dialog->ModeButton.Text), "Normal");
  EXPECT_EQ(dialog->Focus.get(), &dialog->ModeButton);
  EXPECT_EQ(A(dialog->NameButton.Text), "");
  EXPECT_EQ(A(dialog->PasswordButton.Text), "");
  // The table has its manual access point as soon as the dialog is open; a join later leaves the
  // typed name in it.
  ASSERT_NE(table->ManualAccessPoint.get(), nullptr);

  // Cancel keeps the last scan's results for the next scan page.
  table->KeepScanResults = false;
  // The flag has just been cleared, so finding it true afterwards shows that Cancel set it.
  dialog->OnSetFocus(&dialog->SecondButton);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(FrontPage<Dialog>(), nullptr);
  EXPECT_TRUE(table->KeepScanResults);
}

TEST_F(AdvancedWirelessTest, TheModeAndEncryptionGreyOutWhatTheyMakeUseless) {
  struct Case {
    const char* what;
    int32_t mode, authentication, encryption;
    bool securityEnabled, passwordEnabled;
  };
  // Normal mode greys the two security buttons whatever they hold. It also keeps the password open
  // while None is held, as the second row shows; None takes the password away in Manual mode,
  // whichever authentication goes with it.
  const Case cases[] = {
      {"Normal", Dialog::NormalMode, kWpa2Psk, kAes, false, true},
      {"Normal, encryption None held", Dialog::NormalMode, kOpenShared, kNone, false, true},
      {"Manual, WPA2-PSK and AES", Dialog::ManualMode, kWpa2Psk, kAes, true, true},
      {"Manual, Open/Shared and WEP", Dialog::ManualMode, kOpenShared, kWep, true, true},
      {"Manual, Open/Shared and None", Dialog::ManualMode, kOpenShared, kNone, true, false},
      {"Manual, WPA-PSK and None", Dialog::ManualMode, kWpaPsk, kNone, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog* dialog = OpenWith(c.mode, c.authentication, c.encryption);
    ASSERT_NE(dialog, nullptr) << FrontClass();
    for (Network::OptionButton* button : {&dialog->AuthenticationButton, &dialog->EncryptionButton}) {
      // Enabled and IsDisabled are separate fields and must stay opposites, so that a button drawn
      // as greyed is also one that cannot be used.
      EXPECT_EQ(button->Enabled, c.securityEnabled);
      EXPECT_EQ(button->IsDisabled, !c.securityEnabled) << "shown as it works";
    }
    EXPECT_EQ(dialog->PasswordButton.Enabled, c.passwordEnabled);
    EXPECT_EQ(dialog->PasswordButton.IsDisabled, !c.passwordEnabled);

    // Down from the mode button passes over every greyed button to OK; Up
    // from OK goes to the password, or the name without one.
    std::vector<Core::View*> expected{&dialog->ModeButton};
    // The list is built in the order Down visits the buttons: mode, authentication, encryption,
    // name, password, OK. Greyed ones are left out.
    if (c.securityEnabled) expected.insert(expected.end(), {&dialog->AuthenticationButton, &dialog->EncryptionButton});
    expected.push_back(&dialog->NameButton);
    if (c.passwordEnabled) expected.push_back(&dialog->PasswordButton);
    expected.push_back(&dialog->FirstButton);
    std::vector<Core::View*> visited{dialog->Focus.get()};
    // This presses Down once more than it takes to reach OK. In Normal mode four views are
    // expected: three presses lead from the mode button to OK, and the fourth must leave the focus
    // there. Had it moved on, a fifth entry would make the lists differ.
    for (size_t step = 1; step < expected.size() + 1; ++step) {
      Press(Core::Down);
      if (dialog->Focus.get() != visited.back()) visited.push_back(dialog->Focus.get());
    }
    EXPECT_EQ(visited, expected);
    // Right goes from OK to Cancel beside it, and the Up that follows is pressed from Cancel.
    Press(Core::Right);
    EXPECT_EQ(dialog->Focus.get(), &dialog->SecondButton);
    Press(Core::Up);
    EXPECT_EQ(dialog->Focus.get(), c.passwordEnabled ? static_cast<Core::View*>(&dialog->PasswordButton)
                                                     : static_cast<Core::View*>(&dialog->NameButton));
    CloseAll();
  }
}

TEST_F(AdvancedWirelessTest, TheModeListGreysDiscoveryAndItsChoiceRefreshesTheDialog) {
  Dialog* dialog = OpenWith(Dialog::NormalMode);
  ASSERT_NE(dialog, nullptr);
  NonMenuSystem::OptionDialog* list = OpenList(dialog, dialog->ModeButton);
  ASSERT_NE(list, nullptr) << FrontClass();
  // The list opens with its cursor on the mode in force, not on its first row.
  EXPECT_EQ(ListCursor(list), Dialog::NormalMode);
  auto* discovery = Ew::Cast<ListForm::OptionListItem>(list->List.GetCtrlAt(0));
  ASSERT_NE(discovery, nullptr);
  EXPECT_EQ(A(discovery->Text), "Discovery");
  EXPECT_TRUE(discovery->IsDisabled) << "shown greyed";
  // Up from "Normal" passes over "Discovery" and wraps to "Manual"; Down
  // from there wraps past it again.
  Press(Core::Up);
  EXPECT_EQ(ListCursor(list), Dialog::ManualMode);
  Press(Core::Down);
  EXPECT_EQ(ListCursor(list), Dialog::NormalMode);
  Press(Core::Down);
  EXPECT_EQ(ListCursor(list), Dialog::ManualMode);
  Press(Core::Ok);
  Settle();
  // The same dialog object comes back to the front; it is not opened anew, so its buttons have to
  // be refreshed in place.
  EXPECT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
  EXPECT_EQ(device->OnGetConnectMode(), Dialog::ManualMode);
  EXPECT_EQ(A(dialog->ModeButton.Text), "Manual");
  EXPECT_TRUE(dialog->AuthenticationButton.Enabled);

  // Encryption "None" chosen in its list greys the password at once.
  device->OnSetEncryption(kAes);
  // The encryption button can be used because Manual was chosen above. AES was put in so that
  // choosing None is a real change. The loop then goes by the cursor and not by a number of
  // presses, so it does not matter which row the list opens on.
  list = OpenList(dialog, dialog->EncryptionButton);
  ASSERT_NE(list, nullptr) << FrontClass();
  while (ListCursor(list) != kNone) Press(Core::Up);
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(device->OnGetEncryption(), kNone);
  EXPECT_EQ(A(dialog->EncryptionButton.Text), "None");
  EXPECT_FALSE(dialog->PasswordButton.Enabled);

  // An OK that reaches the greyed "Discovery" row itself changes nothing.
  list = OpenList(dialog, dialog->ModeButton);
  ASSERT_NE(list, nullptr);
  // The arrow keys pass over this row, so it is activated directly. Manual, chosen above, must
  // still be in force.
  list->List.DoActivate(list->List.GetCtrlAt(0));
  EXPECT_EQ(device->OnGetConnectMode(), Dialog::ManualMode);
}

// A key is judged when the keyboard is confirmed, not when the dialog's OK is pressed, so no row
// here starts a join.
TEST_F(AdvancedWirelessTest, EachSecurityTakesOnlyTheKeysItsRulesAllow) {
  struct Case {
    const char* what;
    int32_t mode, authentication, encryption;
    std::string password;
    const char* refusedWith;  // the page that says why, null when taken
  };
  const char* wpa = "Network::AssistedSetupInvalidWPAKey";
  const char* wep = "Network::AssistedSetupInvalidWEPKey";
  // The rows lie on both sides of each limit. WEP takes 5 or 13 characters, or 10 or 26 hex
  // digits: "012345678g" has the right length but fails on its g. WPA takes 8 to 63 characters, or
  // 64 if all are hex digits, so 63 times a followed by g is refused, and so are 65 characters.
  // Normal mode applies none of this and takes "abc".
  const Case cases[] = {
      {"Normal, any key", Dialog::NormalMode, kWpa2Psk, kAes, "abc", nullptr},
      {"WEP, 5 characters", Dialog::ManualMode, kOpenShared, kWep, "abcde", nullptr},
      {"WEP, 13 characters", Dialog::ManualMode, kOpenShared, kWep, std::string(13, 'q'), nullptr},
      {"WEP, 10 hex digits", Dialog::ManualMode, kOpenShared, kWep, "0123456789", nullptr},
      {"WEP, 26 hex digits", Dialog::ManualMode, kOpenShared, kWep, std::string(26, 'F'), nullptr},
      {"WEP, 10 non-hex characters", Dialog::ManualMode, kOpenShared, kWep, "012345678g", wep},
      {"WEP, 6 characters", Dialog::ManualMode, kOpenShared, kWep, "abcdef", wep},
      {"WPA-PSK and TKIP, 7 characters", Dialog::ManualMode, kWpaPsk, kTkip, "1234567", wpa},
      {"WPA-PSK and AES, 8 characters", Dialog::ManualMode, kWpaPsk, kAes, "12345678", nullptr},
      {"WPA2-PSK and TKIP, 63 characters", Dialog::ManualMode, kWpa2Psk, kTkip, std::string(63, 'k'), nullptr},
      {"WPA2-PSK and AES, 64 hex digits", Dialog::ManualMode, kWpa2Psk, kAes, std::string(64, 'A'), nullptr},
      {"WPA2-PSK and AES, 64 with a non-hex", Dialog::ManualMode, kWpa2Psk, kAes, std::string(63, 'a') + "g", wpa},
      {"WPA2-PSK and AES, 65 characters", Dialog::ManualMode, kWpa2Psk, kAes, std::string(65, 'a'), wpa},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog* dialog = OpenWith(c.mode, c.authentication, c.encryption);
    ASSERT_NE(dialog, nullptr);
    // A key the security takes first, which a refused one must leave alone.
    const std::string kept = c.mode == Dialog::ManualMode && c.encryption == kWep ? "abcde" : "first-key-1";
    // The first key must pass the rules of the row itself. "first-key-1" has 11 characters, enough
    // for WPA but no WEP length, which is why WEP rows use "abcde" instead.
    ASSERT_TRUE(TypeInto(dialog, dialog->PasswordButton, kept));
    ASSERT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
    ASSERT_TRUE(TypeInto(dialog, dialog->PasswordButton, c.password));
    if (!c.refusedWith) {
      EXPECT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
      // The button shows one asterisk for each character, while the dialog's Password holds the
      // key as typed.
      EXPECT_EQ(A(dialog->PasswordButton.Text), std::string(c.password.size(), '*'));
      EXPECT_EQ(A(dialog->Password), c.password);
      CloseAll();
      continue;
    }
    EXPECT_EQ(FrontClass(), c.refusedWith);
    // The class name above tells the WEP page from the WPA one; this cast takes either, as both
    // are kinds of AssistedSetupSecureError.
    auto* page = FrontPage<Network::AssistedSetupSecureError>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(A(page->Caption), "WiFi Setup") << "no network name as if chosen from a list";
    // The dialog is hidden while the error page is up but lives on, which is how it can come back
    // with its entries.
    EXPECT_FALSE(dialog->Visible);
    // OK on the page leads back to the dialog as it was.
    Press(Core::Ok);
    Settle();
    EXPECT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
    EXPECT_TRUE(dialog->Visible);
    EXPECT_EQ(A(dialog->Password), kept) << "the refused key changed nothing";
    EXPECT_EQ(A(dialog->PasswordButton.Text), std::string(kept.size(), '*'));
    CloseAll();
  }
}

TEST_F(AdvancedWirelessTest, ANameLongerThan32CharactersIsRefused) {
  Dialog* dialog = OpenWith(Dialog::NormalMode);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(TypeInto(dialog, dialog->NameButton, std::string(32, 'n')));
  EXPECT_EQ(A(dialog->NameButton.Text), std::string(32, 'n'));
  EXPECT_EQ(A(dialog->NetworkName), std::string(32, 'n'));
  // A different letter from the accepted name, so that a name cut to 32 characters would show up
  // as m's and not pass for the old one.
  ASSERT_TRUE(TypeInto(dialog, dialog->NameButton, std::string(33, 'm')));
  EXPECT_EQ(FrontClass(), "Network::AssistedSetupInvalidName");
  // Back, like OK and the page's minute, returns to the dialog.
  Press(Core::Return);
  Settle();
  EXPECT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
  EXPECT_EQ(A(dialog->NameButton.Text), std::string(32, 'n'));
}

TEST_F(AdvancedWirelessTest, OkJoinsWithTheEntriesAndTheKeyStaysSecret) {
  struct Case {
    const char* what;
    int32_t mode, authentication, encryption;
    const char* name;
    const char* password;
  };
  const Case cases[] = {
      {"Normal: the set finds the security", Dialog::NormalMode, kOpenShared, kNone, "HomeNet", "tulip-garden-42"},
      {"Manual, WPA2-PSK and AES", Dialog::ManualMode, kWpa2Psk, kAes, "HomeNet", "tulip-garden-42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Capture starts before the dialog opens, so that anything printed while the key is typed is
    // searched too. Until both captures are read back, the steps test for null themselves: an
    // ASSERT failing in between would leave the test with the capture still running.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Dialog* dialog = OpenWith(c.mode, c.authentication, c.encryption);
    bool typed = dialog && TypeInto(dialog, dialog->NameButton, c.name) &&
                 TypeInto(dialog, dialog->PasswordButton, c.password);
    // Read at once: the request is the collector's after the next cycle.
    Structures::WLAN_Connection* request = dialog ? dialog->GetConnection() : nullptr;
    // The fallbacks match no expected value: -2 is neither -1 nor 4, and -1 is neither 1 nor 0. A
    // missing request therefore fails the checks below.
    const int32_t method = request ? request->SecurityMethod : -2;
    const int32_t normal = request ? request->NormalMode : -1;
    // Cleared so that the join found in the log is the one this OK starts.
    XPMSIM_ClearCalls();
    if (dialog) PressOk(dialog);
    // Read before the clock runs on, so this is the page that OK itself brings up. The wait after
    // it gives the join time to complete.
    std::string front = FrontClass();
    Run(2100);
    std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(typed);
    // Normal mode names no security: the method is -1 and the NormalMode flag 1, whatever the
    // device interface holds. In Manual mode WPA2-PSK with AES becomes method 4, with the flag 0.
    EXPECT_EQ(method, c.mode == Dialog::NormalMode ? -1 : 4);
    EXPECT_EQ(normal, c.mode == Dialog::NormalMode ? 1 : 0);
    EXPECT_EQ(front, "Network::NetworkStatusDialog");
    EXPECT_NE(AllCalls().find(std::string("XPM_WLAN_JoinNetwork(") + c.name + ")"), std::string::npos) << AllCalls();
    char joined[40] = "";
    EXPECT_EQ(XPMSIM_JoinedNetwork(joined, sizeof joined), 1);
    EXPECT_STREQ(joined, c.name);
    EXPECT_EQ(A(table->ManualAccessPoint->NetworkName), c.name);
    // The key must be missing from both the printed output and the call log, although the
    // network's name does appear in the log.
    EXPECT_EQ(output.find(c.password), std::string::npos) << output;
    EXPECT_EQ(AllCalls().find(c.password), std::string::npos) << AllCalls();
    CloseAll();
  }
}

TEST_F(AdvancedWirelessTest, WhatStopsTheJoinIsShownAndLeadsBackToTheDialog) {
  struct Case {
    const char* what;
    int32_t mode, authentication, encryption;
    bool refuseJoin;
    const char* page;
  };
  // The first row is stopped by the dialog itself, before any join call. In the other two the call
  // is made once and fails, and the page is the same in both modes.
  const Case cases[] = {
      {"a combination the set cannot join with", Dialog::ManualMode, kWpaPsk, kWep, false,
       "Network::AssistedSetupSecureError"},
      {"the join refused", Dialog::ManualMode, kWpa2Psk, kAes, true, "Network::AssistedSetupNoApFound"},
      {"the join refused in Normal mode", Dialog::NormalMode, kWpa2Psk, kAes, true,
       "Network::AssistedSetupNoApFound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dialog* dialog = OpenWith(c.mode, c.authentication, c.encryption);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeInto(dialog, dialog->NameButton, "HomeNet"));
    // This key is taken even in the row with WPA-PSK and WEP; the impossible pair is noticed only
    // at OK.
    ASSERT_TRUE(TypeInto(dialog, dialog->PasswordButton, "tulip-garden-42"));
    // The failure is armed only after the typing and lifted right after OK, so it touches this
    // join alone. A value of 0 lets the call succeed again.
    XPMSIM_FailCall("XPM_WLAN_JoinNetwork", c.refuseJoin ? 1 : 0);
    XPMSIM_ClearCalls();
    PressOk(dialog);
    XPMSIM_FailCall("XPM_WLAN_JoinNetwork", 0);
    EXPECT_EQ(FrontClass(), c.page);
    auto* page = FrontPage<Network::AssistedSetupSecureError>();
    // The page for a refused join is a kind of AssistedSetupSecureError too, so one cast serves
    // every row.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(A(page->Caption), "WiFi Setup");
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork").size(), c.refuseJoin ? 1u : 0u);
    // The page's minute, like OK and Back, leads back to the dialog with
    // what was entered, so that only what failed needs changing.
    Run(60100, 100);
    EXPECT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
    EXPECT_EQ(A(dialog->NameButton.Text), "HomeNet");
    EXPECT_EQ(A(dialog->Password), "tulip-garden-42");
    // With no buffer given, only the answer counts: 0 means that no network is joined.
    EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 0);
    CloseAll();
  }
}

TEST_F(AdvancedWirelessTest, NoEncryptionIsJoinedOnlyAfterTheQuestion) {
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    Dialog* dialog = OpenWith(Dialog::ManualMode, kOpenShared, kNone);
    ASSERT_NE(dialog, nullptr);
    // Only a name is entered, as the password button is greyed under None.
    ASSERT_TRUE(TypeInto(dialog, dialog->NameButton, "CafeGuest"));
    XPMSIM_ClearCalls();
    PressOk(dialog);
    auto* question = FrontPage<Network::CheckNoEncryption>();
    ASSERT_NE(question, nullptr) << FrontClass();
    EXPECT_EQ(A(question->Caption), "WiFi Setup");
    EXPECT_TRUE(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork").empty()) << "nothing joined before the answer";
    // The question opens on No, so OK alone declines, and Right has to be pressed first to answer
    // Yes.
    if (yes) Press(Core::Right);
    Press(Core::Ok);
    Settle();
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_JoinNetwork").size(), yes ? 1u : 0u);
    if (yes) {
      EXPECT_EQ(FrontClass(), "Network::NetworkStatusDialog");
      Run(2100);
      char joined[40] = "";
      EXPECT_EQ(XPMSIM_JoinedNetwork(joined, sizeof joined), 1);
      EXPECT_STREQ(joined, "CafeGuest");
    } else {
      // No leads back to the same dialog, visible again and with no join call made.
      EXPECT_EQ(FrontPage<Dialog>(), dialog) << FrontClass();
      EXPECT_TRUE(dialog->Visible);
    }
    CloseAll();
  }
}

TEST_F(AdvancedWirelessTest, EachScreenAsTheViewerSeesIt) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

// Uses the same list as the test above, so a screen added to Screens() is checked both against its
// reference and for texts that do not fit.
TEST_F(AdvancedWirelessTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens
