// The network set-up in the running application, as a new viewer reaches it
// at `make run`: from live television through the menus to the address
// pages, an address typed with the remote's digits, and the console's status
// line telling the address the set now has. The console also pulls the cable
// and makes a network call fail.
#include "menu_console_fixture.h"
#include "platform/xpm_network.h"
#include "platform/xpm_sim.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Network/AddressRules.h"
#include "units/Network/AddressSetup.h"
#include "units/NetworkMenus/AddressMenus.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using shell_test::eventually;

// The network screen in front: its class and, for an address page, the
// focused row's caption and octets.
std::string NetworkScreen() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  XObject* page = widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu);
  if (!page) return "none";
  std::string text = EwClassOf(page)->Name;
  if (auto* menu = Ew::Cast<Network::AddressMenu>(page)) {
    if (auto* row = Ew::Cast<Network::SubMenuItemNetworkAddress>(menu->Focus.get()))
      text += " / " + TestSupport::A(row->Text) + " " + TestSupport::A(Network::AddressText(row->OnGetAddress()));
  }
  return text;
}

// The pop-up that has the focus of the pop-up subsystem, null for none.
XObject* FocusedPopup() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data)) return popups->Focus.get();
  return nullptr;
}

std::string AddressInStatus() {
  std::string line = shell::status_line();
  size_t at = line.find(" address=");
  if (at == std::string::npos) return "missing";
  at += 9;
  return line.substr(at, line.find(' ', at) - at);
}

class NetworkConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    XPMSIM_ResetNetwork();
  }
  void TearDown() override {
    XPMSIM_FailCall("XPM_LAN_SetIFConfig", 0);
    MenuConsoleFixture::TearDown();
    XPMSIM_ResetNetwork();
  }
  static ::testing::AssertionResult Shows(const std::string& expected) { return ShowsOn(NetworkScreen, expected); }
  // Digits reach the octet editor once it has opened over the set-up pop-up.
  static bool OctetEditorOpen() {
    return eventually([] {
      return ask_gui([] { return std::string(Ew::Cast<Network::IPConfigDialog>(FocusedPopup()) ? "open" : "-"); }) == "open";
    });
  }
};

TEST_F(NetworkConsoleTest, AnAddressTypedOnTheIPAddressPageIsTheSetsAddress) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  // The main menu's Network, its Network Setup, then Advanced Network Setup.
  type_when_still("mainmenu\nr\nu\nr\nok\n");
  EXPECT_TRUE(Shows("MenuSystem::NetworkSetupMenu"));
  type_when_still("d\nd\nok\n");
  EXPECT_TRUE(Shows("Network::AdvancedNetworkSetupMenu"));
  type_when_still("ok\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu"));
  // Automatic addressing off, then the address typed octet by octet.
  type("l\nd\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu / IP Address 192.168.1.20"));
  EXPECT_EQ(AddressInStatus(), "192.168.1.20") << "nothing typed yet";
  type("r\n1\n0\nr\n0\nr\n0\nr\n7\nok\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu / IP Address 10.0.0.7"));
  EXPECT_TRUE(eventually([] { return AddressInStatus() == "10.0.0.7"; })) << shell::status_line();
  type("exit\n");
  stop();
}

// The network-setup pop-up of the networking menu, with the cable out and a
// failing network call: the set shows what the interface really holds.
TEST_F(NetworkConsoleTest, AFailingNetworkCallFromTheConsoleShowsInThePopUp) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type("cable out\n");
  EXPECT_EQ(XPMSIM_WiredLink(), 0);
  type("cable in\nnetfail XPM_LAN_SetIFConfig 5\n");
  EXPECT_EQ(XPMSIM_WiredLink(), 1);
  // MENU, down to Settings, up to Networking, its Network Setup row.
  type_when_still("menu\nd\nd\nd\nok\nu\nu\nu\nu\nok\nd\nok\n");
  auto setup = [] {
    auto* page = Ew::Cast<Network::NetworkSetupDialog>(FocusedPopup());
    if (!page) return std::string("none");
    std::string text = TestSupport::A(page->AddressButtons[0].Text);
    for (Core::View* view = page->FirstView; view; view = view->NextView)
      if (auto* box = Ew::Cast<Network::AddressErrorInfo>(view)) text += " / " + TestSupport::A(box->Caption);
    return text;
  };
  EXPECT_TRUE(ShowsOn(setup, "192.168.1.20"));
  // DHCP off, the address typed in the octet editor and saved.
  type("ok\nd\nok\n");
  ASSERT_TRUE(OctetEditorOpen());
  type("1\n0\nok\n");
  EXPECT_TRUE(ShowsOn(setup, "192.168.1.20 / Network settings failed."));
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  // The box goes with the next key; the focus is back on the box of
  // automatic addressing, which the interface still has.
  type("netfail XPM_LAN_SetIFConfig 0\nok\nok\nd\nok\n");
  ASSERT_TRUE(OctetEditorOpen());
  type("1\n0\nok\n");
  EXPECT_TRUE(ShowsOn(setup, "10.168.1.20"));
  EXPECT_EQ(AddressInStatus(), "10.168.1.20");
  type("exit\n");
  stop();
}

}  // namespace
