// The WPS easy set-up over the simulated radio: push button and PIN, the
// 120 s wait and the 2 s "found" dwell on the set's clock, the join quit on
// time-out and cancel, a new PIN each visit, and what the viewer sees.
#include <string>
#include <vector>

#include "radio_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/Network/NetworkDialogs.h"
#include "units/NetworkMenus/EasySetup.h"
#include "units/NetworkMenus/WirelessTexts.h"

namespace NetworkScreens {
namespace {

// Handed unchanged to OnSetWPSConfiguration by StartScan, so these two values must stay the ones
// the device takes for the two methods.
constexpr int32_t kPushButton = 0, kPin = 1;

// The expected text is read from the same constant that the page uses, so rewording it does not
// break these tests. Captions are compared with literals and would break.
std::string Text(const XVariant<XStringConst>& text) { return A(Network::WirelessText(text)); }

// The helpers reach a page by key presses from the menu, and the getters look at whatever page is
// in front. A getter returns null when that page is of another class, so a test can use it both to
// get a page and to prove that the page has gone.
class EasySetupTest : public RadioScreenTest {
 protected:
  // "Start Scan" on the easy set-up menu with the method chosen.
  void StartScan(int32_t method) {
    // Set before the menu opens, so the method is already in place when the page is built and when
    // OK starts the scan.
    device->OnSetWPSConfiguration(method);
    auto* menu = OpenPage<Network::EasySetupMenu>();
    ASSERT_NE(menu, nullptr);
    // The menu may open on the row it was left on.
    for (int down = 0; down < 2 && menu->Focus.get() != menu->StartScanRow.get(); ++down) {
      // Settle has to follow the key before the loop looks at the focus again. Two presses are the
      // limit, so a menu that never reaches the row ends in the assertion below and not in an
      // endless loop.
      Press(Core::Down);
      Settle();
    }
    ASSERT_EQ(menu->Focus.get(), menu->StartScanRow.get());
    // Drops what opening the menu has logged, so that a count taken after StartScan covers just
    // what OK set off, such as the single push-button join.
    XPMSIM_ClearCalls();
    Press(Core::Ok);
    Settle();
  }
  // A failed assertion in StartScan returns from StartScan alone, so the lookup still runs. The
  // result may then be null, and callers that use the page have to check it.
  Network::EasySetupPIN_ApList* PinList() {
    StartScan(kPin);
    return FrontPage<Network::EasySetupPIN_ApList>();
  }
  // The scanned row of that network, then OK.
  void Choose(const std::string& name) {
    // The table must be filled first, which is why callers run the clock for 3000 ms before this.
    // The count of Down presses starts from the first row: a network at index 2 takes two presses
    // and then OK.
    for (int32_t row = 0; row < table->AccessPointCount; ++row)
      if (A(table->AccessPoints[row]->NetworkName) == name) {
        for (int32_t down = 0; down < row; ++down) Press(Core::Down);
        Press(Core::Ok);
        Settle();
        return;
      }
    // Reached when no row has the name. It marks the test as failed but does not stop it, so the
    // caller's later checks run on the list page and may fail as well.
    ADD_FAILURE() << name << " not scanned";
  }
  Network::EasySetupWaitPage* Waiting() { return FrontPage<Network::EasySetupWaitPage>(); }
  bool MenuInFront() { return Ew::Cast<Network::EasySetupMenu>(menus->Focus.get()) != nullptr; }
  // The functions are stored here and run later by the screen checks. Each starts from the menu
  // and returns the page to look at, so no case relies on the one before it.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"easy_setup_menu", [this] { return OpenPage<Network::EasySetupMenu>(); }},
            {"easy_setup_pbc", [this]() -> Core::Group* {
               StartScan(kPushButton);
               return Waiting();
             }},
            {"easy_setup_pbc_failed", [this]() -> Core::Group* {
               // The refusal is due 2000 ms after the join starts, and the run of the same length
               // below brings the page to its failed state before it is returned.
               XPMSIM_SetWpsAnswer("refuse", 2000);
               StartScan(kPushButton);
               Run(2000);
               return Waiting();
             }},
            {"easy_setup_pin_list", [this]() -> Core::Group* {
               Network::EasySetupPIN_ApList* page = PinList();
               Run(3000);
               return page;
             }},
            {"easy_setup_pin", [this]() -> Core::Group* {
               PinList();
               Run(3000);
               Choose("HomeNet");
               return Waiting();
             }},
            {"easy_setup_pin_done", [this]() -> Core::Group* {
               PinList();
               Run(3000);
               Choose("HomeNet");
               // The same span that the push-button test needs to reach its details page: 2000 ms
               // until the answer, 2000 ms of the found text and 100 ms to spare.
               Run(4100);
               return FrontPage<Network::EasySetup_PINApInfo>();
             }}};
  }
};

// No answer is set, so the simulation's own one applies. Counted from the start of the wait, the
// network is found by 2000 ms, the page is still there at 3900 ms and the details are in front at
// 4100 ms.
TEST_F(EasySetupTest, PushButtonJoinsBeforeTheWaitAndShowsFoundForTwoSeconds) {
  StartScan(kPushButton);
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_WPSJoinByPb").size(), 1u) << "asked before the wait opened";
  Network::EasySetupWaitPage* page = Waiting();
  ASSERT_NE(page, nullptr) << FrontClass();
  EXPECT_EQ(A(page->Caption), "Easy Setup - PBC");
  EXPECT_EQ(A(page->Info), Text(NetworkMenus::TextPushApButton));
  EXPECT_EQ(page->ShowWaiting, Network::WaitingBusy);

  Run(2000);  // the router takes the set
  EXPECT_EQ(A(page->Info), Text(NetworkMenus::TextApFoundWait));
  EXPECT_EQ(page->ShowWaiting, Network::WaitingBusy);
  Run(1900);
  // Compares the page itself and not just its class, so a wait page closed and opened anew would
  // fail here.
  EXPECT_EQ(Waiting(), page) << "found, for two seconds";
  Run(200);
  auto* done = FrontPage<Network::EasySetup_ApInfo>();
  ASSERT_NE(done, nullptr) << FrontClass();
  EXPECT_EQ(A(done->Caption), "Easy Setup - PBC");
  EXPECT_EQ(A(done->Details.NameRow.ValueString), "HomeNet");
}

// The clock is stopped just short of and just past both limits. The page still waits at 119.9 s
// and has failed at 120.1 s; it is still in front at 179.9 s and has given way to the menu at
// 180.2 s.
TEST_F(EasySetupTest, NoAnswerWithinTwoMinutesFailsQuitsTheJoinAndReturnsAMinuteLater) {
  struct Case {
    const char* what;
    int32_t method;
    const XVariant<XStringConst>* failure;
  };
  const Case cases[] = {{"push button", kPushButton, &NetworkMenus::TextApNotFoundPushAgain},
                        {"PIN", kPin, &NetworkMenus::TextSetupTimedOut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, because the end of the loop resets the simulated network.
    XPMSIM_SetWpsAnswer("silent", 0);
    StartScan(c.method);
    // Push button opens the wait page straight from the menu, while PIN has the list in between,
    // which needs time to scan and a choice.
    if (c.method == kPin) {
      Run(3000);
      Choose("HomeNet");
    }
    Network::EasySetupWaitPage* page = Waiting();
    ASSERT_NE(page, nullptr) << FrontClass();
    // The quit counted below must come from the time-out, so earlier calls are dropped first.
    XPMSIM_ClearCalls();
    Run(119900, 100);
    EXPECT_EQ(page->Result, Network::EasySetupWaitPage::Waiting);
    EXPECT_TRUE(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").empty());
    Run(200, 100);
    EXPECT_EQ(page->Result, Network::EasySetupWaitPage::Failed);
    EXPECT_EQ(A(page->Info), Text(*c.failure));
    EXPECT_EQ(page->ShowWaiting, Network::WaitingIdle);
    EXPECT_EQ(page->HelpMask, 0x200);
    EXPECT_EQ(A(page->HelpString), "Enter");
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").size(), 1u) << "the join is quit";
    Run(59800, 100);
    EXPECT_EQ(Waiting(), page);
    Run(300, 100);
    EXPECT_TRUE(MenuInFront()) << FrontClass();
    // Leaves the menu and puts the simulation and the network type back, so the PIN case does not
    // start from what the push-button case left.
    Press(Core::Exit);
    Settle();
    XPMSIM_ResetNetwork();
    device->OnSetNetworkType(1);
  }
}

TEST_F(EasySetupTest, ARefusedJoinFailsAtOnceAndOkGoesBackToTheMenu) {
  XPMSIM_SetWpsAnswer("refuse", 2000);
  StartScan(kPushButton);
  Network::EasySetupWaitPage* page = Waiting();
  ASSERT_NE(page, nullptr);
  Run(2000);
  EXPECT_EQ(page->Result, Network::EasySetupWaitPage::Failed);
  // With no buffer given, the returned number alone matters: 0 here, against 1 after the
  // successful join in the PIN test.
  EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 0);
  Press(Core::Ok);
  Settle();
  EXPECT_TRUE(MenuInFront()) << FrontClass();
}

TEST_F(EasySetupTest, CancelWhileWaitingQuitsTheJoinAndNoLaterAnswerJoins) {
  // The answer is due well after the cancel. The later run of 6000 ms goes past that moment, so a
  // join left alive would show up as a joined network.
  XPMSIM_SetWpsAnswer("join", 5000);
  StartScan(kPushButton);
  ASSERT_NE(Waiting(), nullptr);
  Press(Core::Return);
  Settle();
  auto* question = FrontPage<Network::CancelDialog>();
  ASSERT_NE(question, nullptr) << FrontClass();
  // The question opens on No, and one step to the right wraps round to the other of its two
  // choices.
  Press(Core::Right);  // "Yes"
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_QuitNetwork").size(), 1u);
  Run(6000);
  EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 0);
  EXPECT_EQ(Waiting(), nullptr);
}

TEST_F(EasySetupTest, EachVisitShowsANewPinAndChoosingANetworkJoinsWithIt) {
  std::vector<std::string> pins;
  for (int visit = 0; visit < 2; ++visit) {
    Network::EasySetupPIN_ApList* page = PinList();
    ASSERT_NE(page, nullptr) << FrontClass();
    std::string pin = A(page->PinRow.ValueString);
    EXPECT_EQ(pin.size(), 8u);
    // A number loses leading zeros, so "00123456" would equal 123456. The length check above is
    // what makes sure that the row shows all eight digits.
    EXPECT_EQ(std::stoi(pin), XPMSIM_LastWPSPin());
    EXPECT_EQ(A(page->List.PIN), pin);
    pins.push_back(pin);
    // The first visit is left so that the second can make its own PIN. The second list stays open
    // and is used for the join below.
    if (visit == 0) {
      Press(Core::Exit);
      Settle();
    }
  }
  EXPECT_NE(pins[0], pins[1]);
  Run(3000);
  XPMSIM_ClearCalls();
  Choose("HomeNet");
  std::string logs;
  // Joined into one string so that a single search covers the calls logged since the clear above,
  // including the join itself.
  for (const std::string& line : TestSupport::LoggedCalls()) logs += line + "\n";
  EXPECT_NE(logs.find("XPM_WLAN_WPSJoinByPinEx(HomeNet, 1)"), std::string::npos) << logs;
  EXPECT_EQ(logs.find(pins[1]), std::string::npos) << "the PIN is in no call log";
  Network::EasySetupWaitPage* page = Waiting();
  ASSERT_NE(page, nullptr) << FrontClass();
  EXPECT_EQ(A(page->Caption), "Easy Setup - PIN");
  Run(4100);
  ASSERT_NE(FrontPage<Network::EasySetup_PINApInfo>(), nullptr) << FrontClass();
  EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 1);
}

TEST_F(EasySetupTest, WithoutAPinTheListSaysSoAndChoosingStartsNothing) {
  XPMSIM_FailCall("XPM_GenerateWPSPin", 3);
  Network::EasySetupPIN_ApList* page = PinList();
  // Lifted as soon as the page is open. A PIN could be made again by the time the row is chosen,
  // yet the page must still refuse to start a join without one.
  XPMSIM_FailCall("XPM_GenerateWPSPin", 0);
  ASSERT_NE(page, nullptr) << FrontClass();
  // Eight dashes, as many as a PIN has digits.
  EXPECT_EQ(A(page->PinRow.ValueString), "--------");
  EXPECT_EQ(A(page->Info), Text(NetworkMenus::TextNoPinMade));
  Run(3000);
  XPMSIM_ClearCalls();
  Choose("HomeNet");
  EXPECT_EQ(FrontPage<Network::EasySetupPIN_ApList>(), page) << FrontClass();
  EXPECT_TRUE(TestSupport::MiddlewareCalls("XPM_WLAN_WPSJoinByPinEx").empty());
}

TEST_F(EasySetupTest, EachPageAsTheViewerSeesIt) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

// Uses the same list as the picture test, so a case added to Screens is covered by both.
TEST_F(EasySetupTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens
