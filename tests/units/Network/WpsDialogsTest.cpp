// The framed family's WPS dialogs: what each starts, how they look, and that
// their texts fit in every language.
#include "network_fixture.h"
#include "tests/support/screen_checks.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/Network/WpsDialogs.h"

namespace NetworkScreens {
namespace {

class WpsDialogsTest : public NetworkScreenTest {
 protected:
  // The push-button dialog as the wireless set-up menu's row opens it.
  Network::WPSPBCDialog* OpenPushButton() {
    auto* wireless = OpenPage<MenuSystem::DornWirelessSetup>();
    if (!wireless) return nullptr;
    DownToRow(wireless, "WPS - Push Button");
    Press(Core::Ok);
    Settle();
    return Ew::Cast<Network::WPSPBCDialog>(popups->Focus.get());
  }
  std::vector<TestSupport::ScreenCase> Screens() {
    return {{"wps_push_button", [this] { return OpenPushButton(); }}};
  }
  TestSupport::ScreenTour Tour() { return ExitTour([] { XPMSIM_ResetNetwork(); }); }
};

TEST_F(WpsDialogsTest, PushButtonJoinStartsOnlyOnOk) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    bool joins;
  };
  const Case cases[] = {
      {"OK", {Core::Left, Core::Ok}, true},
      {"Cancel, the button that has the focus first", {Core::Ok}, false},
      {"Back", {Core::Return}, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Network::WPSPBCDialog* dialog = OpenPushButton();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TestSupport::A(dialog->Caption), "WPS: Push Button Config");
    XPMSIM_ClearCalls();
    for (uint16_t key : c.keys) Press(key);
    Settle();
    EXPECT_EQ(TestSupport::MiddlewareCalls("XPM_WLAN_WPSJoinByPb").size(), c.joins ? 1u : 0u);
    EXPECT_EQ(Ew::Cast<Network::NetworkStatusDialog>(popups->Focus.get()) != nullptr, c.joins)
        << "the status dialog follows the join";
    EXPECT_EQ(Ew::Cast<Network::WPSPBCDialog>(popups->Focus.get()), nullptr) << "the dialog closed";
    Press(Core::Exit);
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(WpsDialogsTest, EachDialogAsTheViewerSeesIt) {
  Start();
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(WpsDialogsTest, EveryTextFitsInEachLanguage) {
  Start();
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

}  // namespace
}  // namespace NetworkScreens
