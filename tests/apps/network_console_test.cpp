// The network set-up in the running application, as a new viewer reaches it
// at `make run`: from live television through the menus to the address
// pages, an address typed with the remote's digits, and the console's status
// line telling the address the set now has. The console also pulls the cable
// and makes a network call fail; the technician's status check and factory
// codes show and set the same addressing.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "factory/factory_command.h"
#include "platform/address_rules.h"
#include "menu_console_fixture.h"
#include "platform/control.h"
#include "platform/db_schedule.h"
#include "platform/paths.h"
#include "platform/xpm_timer.h"
#include "tests/support/set_root.h"
#include "units/FactorySystem/FactoryScreens.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "platform/xpm_network.h"
#include "platform/xpm_sim.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Network/AddressRules.h"
#include "units/Network/AddressSetup.h"
#include "units/NetworkMenus/AccessPointScan.h"
#include "units/NetworkMenus/AddressMenus.h"
#include "units/NetworkMenus/WirelessSetup.h"
#include "units/NonMenuSystem/KeyPad.h"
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

// The wireless pop-up in front: its class, and what the viewer reads on it.
std::string WirelessPopup() {
  XObject* popup = FocusedPopup();
  if (!popup) return "none";
  std::string text = EwClassOf(popup)->Name;
  if (auto* list = Ew::Cast<Network::AssistedSetup_ApList>(popup)) {
    ListForm::ListDataSource* source = list->List.DataSource;
    text += list->ShowWaiting == Network::WaitingBusy ? " scanning" : " " + std::to_string(source ? source->Num : 0);
  } else if (auto* details = Ew::Cast<Network::AssistedSetup_ApInfo>(popup)) {
    text += " " + TestSupport::A(details->Details.NameRow.ValueString) + " " +
            TestSupport::A(details->Details.KeyRow.ValueString);
  } else if (auto* done = Ew::Cast<Network::EasySetup_ApInfo>(popup)) {
    text += " " + TestSupport::A(done->Details.NameRow.ValueString) + " " +
            TestSupport::A(done->Details.KeyRow.ValueString);
  } else if (auto* pad = Ew::Cast<NonMenuSystem::KeyPad>(popup)) {
    text += " " + std::to_string(EwGetStringLength(pad->OnGetLabelString()));
  }
  return text;
}

std::string WirelessInStatus() {
  std::string line = shell::status_line();
  size_t at = line.find(" wireless=");
  if (at == std::string::npos) return "missing";
  at += 10;
  return line.substr(at, line.find(' ', at) - at);
}

// The status check's DHCP, IP address and subnet mask rows; "none" while it
// is not open.
std::string StatusCheckRows() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* status = Ew::Cast<FactorySystem::StatusCheck>(widgets->FindForm(WinIDs::WIN_ID_StatusCheck));
  if (!status) return "none";
  std::string text;
  for (int row : {11, 12, 13}) text += (text.empty() ? "" : " ") + TestSupport::A(status->Values[row]->String);
  return text;
}

// The MENU family's address pop-up: its DHCP box, its IP address and the
// error box it shows; "none" while it is not in front.
std::string SetupPopup() {
  auto* page = Ew::Cast<Network::NetworkSetupDialog>(FocusedPopup());
  if (!page) return "none";
  std::string text = std::string(page->DHCPBox.IsChecked ? "DHCP " : "manual ") + TestSupport::A(page->AddressButtons[0].Text);
  for (Core::View* view = page->FirstView; view; view = view->NextView)
    if (auto* box = Ew::Cast<Network::AddressErrorInfo>(view)) text += " / " + TestSupport::A(box->Caption);
  return text;
}

class NetworkConsoleTest : public shell_test::MenuConsoleFixture {
 protected:
  void SetUp() override {
    MenuConsoleFixture::SetUp();
    XPMSIM_ResetNetwork();
    factory::ResetState();
  }
  void TearDown() override {
    XPMSIM_FailCall("XPM_LAN_SetIFConfig", 0);
    MenuConsoleFixture::TearDown();
    XPMSIM_ResetNetwork();
    factory::ResetState();
  }
  // What a technician reads on the status check: factory mode, its code,
  // Exit, factory mode left again.
  static std::string StatusCheckSays() {
    type("factory 0x40EE01FE\nfactory 0x40BFAB54\n");
    std::string rows;
    bool shown = eventually([&] { return (rows = ask_gui(StatusCheckRows)) != "none"; });
    type("exit\nfactory 0x40EE03FC\n");
    EXPECT_TRUE(eventually([] { return ask_gui(StatusCheckRows) == "none"; })) << "the status check closes";
    return shown ? rows : "not shown";
  }
  // MENU, Settings, Networking, Network Setup (below the network type, and
  // below "Wireless Setup" too on a wireless set): what its pop-up shows as
  // it opens; Exit closes it.
  static std::string SetupPopupSays(bool wireless = false) {
    OpenMainMenuEntry(4);
    type_when_still(std::string("u\nu\nu\nu\nok\nd\n") + (wireless ? "d\n" : "") + "ok\n");
    std::string seen;
    eventually([&] { return (seen = ask_gui(SetupPopup)) != "none"; });
    type("exit\n");
    return seen;
  }
  static void ChooseNetworkType(int type) {
    ask_gui([type] {
      MainApp::DeviceInterface()->OnSetNetworkType(type);
      return std::string();
    });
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
  type("r\nr\nr\nr\n7\nok\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu / IP Address 192.168.1.7"));
  EXPECT_TRUE(eventually([] { return AddressInStatus() == "192.168.1.7"; })) << shell::status_line();
  type("exit\n");
  stop();
}

// A viewer joins a network of the console's with its key typed on the
// on-screen keyboard; the key shows only as stars.
TEST_F(NetworkConsoleTest, AnAssistedJoinFromTheMenusShowsTheNetworkInTheStatus) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  // The set's scan and join reports reach the application, as at `make run`.
  shell_test::forward_tuner_reports();
  EXPECT_EQ(WirelessInStatus(), "none");
  type_when_still("mainmenu\nr\nu\nr\nok\n");
  EXPECT_TRUE(Shows("MenuSystem::NetworkSetupMenu"));
  type("ap add Attic 02:00:00:00:00:09 6 70 3 0 1 AAAAAAAA\n");
  // The network type becomes wireless, which opens the wireless set-up.
  type_when_still("r\nd\nok\n");
  EXPECT_TRUE(Shows("Network::WirelessSetupMenu"));
  type_when_still("d\nok\n");
  EXPECT_TRUE(ShowsOn(WirelessPopup, "Network::AssistedSetup_ApList 4")) << "HomeNet, Neighbour5G, CafeGuest, Attic";
  type("d\nd\nd\nok\n");
  EXPECT_TRUE(ShowsOn(WirelessPopup, "Network::AssistedSetup_ApInfo Attic "));
  // The key row has the focus: OK opens the keyboard, whose first key is A.
  type("ok\n");
  EXPECT_TRUE(ShowsOn(WirelessPopup, "NonMenuSystem::KeyPad 0"));
  type("ok\nok\nok\nok\nok\nok\nok\nok\n");
  EXPECT_TRUE(ShowsOn(WirelessPopup, "NonMenuSystem::KeyPad 8"));
  type("blue\n");
  EXPECT_TRUE(ShowsOn(WirelessPopup, "Network::AssistedSetup_ApInfo Attic ********"));
  type("d\nok\n");
  EXPECT_TRUE(ShowsOn(WirelessPopup, "Network::AssistedSetup_ApConnected Attic ******"));
  EXPECT_EQ(WirelessInStatus(), "Attic");
  type("exit\nap remove Attic\n");
  EXPECT_TRUE(eventually([] { return WirelessInStatus() == "none"; }));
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
  // DHCP off: the set refuses it, and the pop-up says so.
  type("ok\n");
  EXPECT_TRUE(ShowsOn(setup, "192.168.1.20 / Network settings failed."));
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  EXPECT_EQ(ask_gui([] {
              auto* page = Ew::Cast<Network::NetworkSetupDialog>(FocusedPopup());
              return std::string(page && page->DHCPBox.IsChecked ? "automatic" : "manual");
            }),
            "automatic");
  // The box goes with the next key; the focus is back on the box of
  // automatic addressing, which the interface still has. Off now, then the
  // address typed in the octet editor and saved.
  type("netfail XPM_LAN_SetIFConfig 0\nok\nok\nd\nok\n");
  ASSERT_TRUE(OctetEditorOpen());
  type("1\n0\nok\n");
  EXPECT_TRUE(ShowsOn(setup, "10.168.1.20"));
  EXPECT_EQ(AddressInStatus(), "10.168.1.20");
  type("exit\n");
  stop();
}

// The main menu family's IP page, the pop-up of the MENU network page and
// the status line show the one addressing the set uses, however automatic
// addressing was switched back and forth.
TEST_F(NetworkConsoleTest, EveryNetworkScreenAndTheStatusShowTheOneAddressing) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  auto automatic = [] {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* page = Ew::Cast<Network::IPAddressSetupMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
    return page ? TestSupport::A(page->AutoSetupRow->ValueString) : std::string("none");
  };
  // The main menu's Network, its Network Setup, Advanced Network Setup, IP
  // Address Setup.
  type_when_still("mainmenu\nr\nu\nr\nok\n");
  EXPECT_TRUE(Shows("MenuSystem::NetworkSetupMenu"));
  // On the way, "Wireless Setup", disabled on a wired set, under the cursor:
  // its text reads on the focus bar.
  type_when_still("d\n");
  EXPECT_EQ(ask_gui([] {
              auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
              auto* page = Ew::Cast<MenuSystem::ThirdMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
              auto* row = page ? Ew::Cast<MenuSystem::SubMenuItem>(page->Focus.get()) : nullptr;
              if (!row) return std::string("no row");
              XColor text = row->CaptionText.Color, bar = row->Focused_BackgroundColor;
              auto luminance = [](XColor c) {
                auto channel = [](uint8_t v) {
                  double x = v / 255.0;
                  return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * channel(c.Red) + 0.7152 * channel(c.Green) + 0.0722 * channel(c.Blue) + 0.05;
              };
              double contrast = luminance(text) / luminance(bar);
              return TestSupport::A(row->Text) + (row->IsDisabled ? " disabled" : "") +
                     (contrast >= 4.5 ? " readable" : " unreadable " + std::to_string(contrast));
            }),
            "Wireless Setup disabled readable");
  type_when_still("d\nok\n");
  EXPECT_TRUE(Shows("Network::AdvancedNetworkSetupMenu"));
  type_when_still("ok\n");
  // Off, an address of its own, on, then off again.
  type("l\nd\nr\nr\nr\nr\n7\n7\nok\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu / IP Address 192.168.1.77"));
  EXPECT_EQ(AddressInStatus(), "192.168.1.77");
  type("u\nr\nd\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu / IP Address 192.168.1.20"));
  EXPECT_EQ(ask_gui(automatic), "On");
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  type("u\nl\nd\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu / IP Address 192.168.1.20")) << "the address the set keeps";
  EXPECT_EQ(ask_gui(automatic), "Off");
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  type("exit\n");
  // The pop-up of MENU, Settings, Networking, Network Setup shows the same.
  OpenMainMenuEntry(4);
  type_when_still("u\nu\nu\nu\nok\nd\nok\n");
  EXPECT_TRUE(ShowsOn(
      [] {
        auto* page = Ew::Cast<Network::NetworkSetupDialog>(FocusedPopup());
        if (!page) return std::string("none");
        return std::string(page->DHCPBox.IsChecked ? "DHCP " : "manual ") + TestSupport::A(page->AddressButtons[0].Text);
      },
      "manual 192.168.1.20"));
  // The status line names the pop-up, which has no window id of its own.
  EXPECT_NE(shell::status_line().find(" screens=Network::NetworkSetupDialog"), std::string::npos) << shell::status_line();
  type("exit\n");
  stop();
}

// Automatic addressing without a link has no address: with the cable out,
// and with the wireless device chosen but no network joined, the status
// line, the status check and the MENU pop-up all say so.
TEST_F(NetworkConsoleTest, WithoutALinkAutomaticAddressingHasNoAddress) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  EXPECT_EQ(StatusCheckSays(), "Enabled 192.168.1.20 255.255.255.0");
  type("cable out\n");
  EXPECT_EQ(AddressInStatus(), "none");
  EXPECT_EQ(StatusCheckSays(), "Enabled 0.0.0.0 0.0.0.0");
  EXPECT_EQ(SetupPopupSays(), "DHCP 0.0.0.0");
  type("cable in\n");
  EXPECT_EQ(AddressInStatus(), "192.168.1.20");
  EXPECT_EQ(StatusCheckSays(), "Enabled 192.168.1.20 255.255.255.0");

  ChooseNetworkType(1);
  EXPECT_EQ(WirelessInStatus(), "none");
  EXPECT_EQ(AddressInStatus(), "none");
  EXPECT_EQ(StatusCheckSays(), "Enabled 0.0.0.0 0.0.0.0");
  EXPECT_EQ(SetupPopupSays(true), "DHCP 0.0.0.0");
  stop();
}

// The network joined is off the air when the set starts again: the radio
// joins nothing, and nothing shows an address.
TEST_F(NetworkConsoleTest, ANetworkOffTheAirAtARestartLeavesTheSetWithoutAnAddress) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  shell_test::forward_tuner_reports();
  ChooseNetworkType(1);
  // MENU, Settings, Networking, "Wireless Setup", "WPS - Push Button", its
  // OK: the router takes the set.
  OpenMainMenuEntry(4);
  type_when_still("u\nu\nu\nu\nok\nd\nok\n");
  type_when_still("d\nd\nok\n");
  type("l\nok\n");
  ASSERT_TRUE(eventually([] { return WirelessInStatus() == "HomeNet"; })) << shell::status_line();
  EXPECT_EQ(AddressInStatus(), "192.168.1.21");
  type("exit\n");
  stop();
  ASSERT_EQ(XPMSIM_SaveState(), 0);

  TVCTL_ResetPlatform();
  ASSERT_EQ(XPMSIM_RemoveAccessPoint("HomeNet"), 0);
  ASSERT_EQ(XPMSIM_KeepState(1), 0);
  start();
  ASSERT_TRUE(gui_up(1));
  EXPECT_EQ(WirelessInStatus(), "none");
  EXPECT_EQ(AddressInStatus(), "none");
  EXPECT_EQ(StatusCheckSays(), "Enabled 0.0.0.0 0.0.0.0");
  EXPECT_EQ(SetupPopupSays(true), "DHCP 0.0.0.0");
  stop();
}

// The factory code of the default address writes the interface past the
// screens, which have read it before: every screen shows what it wrote.
TEST_F(NetworkConsoleTest, TheFactoryDefaultAddressShowsOnEveryScreen) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  EXPECT_EQ(SetupPopupSays(), "DHCP 192.168.1.20");
  EXPECT_EQ(StatusCheckSays(), "Enabled 192.168.1.20 255.255.255.0");
  type("factory 0x40EE01FE\nfactory 0x40EE9F60\nfactory 0x40EE03FC\n");
  EXPECT_EQ(AddressInStatus(), "192.168.100.10");
  EXPECT_EQ(StatusCheckSays(), "Disabled 192.168.100.10 255.255.255.0");
  EXPECT_EQ(SetupPopupSays(), "manual 192.168.100.10");
  stop();
}

// An address typed on an address row, from its first octet: each octet's
// digits, Right between octets.
std::string OctetKeys(const std::string& address) {
  std::string keys;
  for (char c : address) keys += c == '.' ? std::string("r\n") : std::string(1, c) + "\n";
  return keys;
}

// The interface's addresses as the middleware holds them (read on the
// test's thread: no string of the GUI's runtime).
std::string InterfaceAddresses() {
  XPM_IFConfig state{};
  if (XPM_LAN_GetIFState(0, &state) != 0) return "unknown";
  std::string text;
  for (const uint8_t* address : {state.address, state.subnet_mask, state.gateway, state.dns1, state.dns2}) {
    for (int i = 0; i < 4; ++i) text += std::to_string(address[i]) + (i < 3 ? "." : "");
    text += " ";
  }
  return text;
}

// The focused control of the MENU family's address pop-up: its address
// button's tag, else "-".
std::string SetupPopupFocus() {
  auto* page = Ew::Cast<Network::NetworkSetupDialog>(FocusedPopup());
  if (!page) return "none";
  for (int32_t i = 0; i < Network::AddressCount; ++i)
    if (page->Focus.get() == &page->AddressButtons[i]) return std::to_string(i);
  return "-";
}

// The row of each address on its menu page, by its caption.
const char* const kRows[] = {"IP Address", "Subnet Mask", "Default Gateway", "Primary DNS Address",
                             "Secondary DNS Address"};

// The error box of the main menu family's address page; "none" without one.
std::string AddressMenuBox() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  auto* page = Ew::Cast<Network::AddressMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
  return page && page->ErrorInfo ? TestSupport::A(page->ErrorInfo->Caption) : std::string("none");
}

// Addresses the set refuses, in the row they are typed into: what cannot be
// the set's own, and what cannot be its gateway or a name server.
struct RefusedAddress {
  const char* what;
  int32_t index;
  const char* typed;
};
const RefusedAddress kRefusedAddresses[] = {
    {"an octet typed over 255", Network::AddressIP, "999.168.1.20"},
    {"loopback", Network::AddressIP, "127.0.0.1"},
    {"multicast", Network::AddressIP, "224.0.0.1"},
    {"the subnet's broadcast address", Network::AddressIP, "192.168.1.255"},
    {"the subnet's network address", Network::AddressIP, "192.168.1.0"},
    {"the broadcast address as gateway", Network::AddressGateway, "255.255.255.255"},
    {"a multicast gateway", Network::AddressGateway, "224.0.0.1"},
    {"a loopback gateway", Network::AddressGateway, "127.0.0.1"},
    {"a gateway of the zero network", Network::AddressGateway, "0.1.2.3"},
    {"a gateway off the subnet", Network::AddressGateway, "10.0.0.1"},
    {"the set's own address as gateway", Network::AddressGateway, "192.168.1.20"},
    {"the broadcast address as name server", Network::AddressDNS1, "255.255.255.255"},
    {"a multicast name server", Network::AddressDNS1, "224.0.0.1"},
    {"a loopback name server", Network::AddressDNS1, "127.0.0.1"},
    {"a name server of the zero network", Network::AddressDNS1, "0.1.2.3"},
    {"the set's own address as name server", Network::AddressDNS1, "192.168.1.20"},
};

// Each refused address of the table, on both families of pages, shows "An
// invalid address was entered." and writes nothing: the set keeps its
// addresses, and every screen shows them. The first key after the refusal
// only closes the box; left alone, the box goes after its two seconds.
TEST_F(NetworkConsoleTest, AnImpossibleAddressIsRefusedOnBothFamiliesOfPages) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  // The main menu family's IP page: the address rows edited in place.
  type_when_still("mainmenu\nr\nu\nr\nok\n");
  EXPECT_TRUE(Shows("MenuSystem::NetworkSetupMenu"));
  type_when_still("d\nd\nok\n");
  EXPECT_TRUE(Shows("Network::AdvancedNetworkSetupMenu"));
  type_when_still("ok\n");
  EXPECT_TRUE(Shows("Network::IPAddressSetupMenu"));
  auto refusal = AddressMenuBox;
  // Automatic addressing off.
  type("l\n");
  ASSERT_TRUE(shell_test::eventually([] { return InterfaceAddresses().rfind("192.168.1.20 255.255.255.0 ", 0) == 0; }));
  const std::string kept = InterfaceAddresses();
  bool first = true;
  for (const RefusedAddress& c : kRefusedAddresses) {
    SCOPED_TRACE(std::string("pages: ") + c.what);
    if (c.index == Network::AddressDNS1 && ask_gui(NetworkScreen).find("DNSSetupMenu") == std::string::npos) {
      type_when_still("return\n");
      ASSERT_TRUE(ShowsOn(NetworkScreen, "Network::AdvancedNetworkSetupMenu"));
      type_when_still("d\nok\n");
      ASSERT_TRUE(ShowsOn(NetworkScreen, "Network::DNSSetupMenu"));
    }
    const std::string row = kRows[c.index];
    for (int i = 0; i < 4 && ask_gui(NetworkScreen).find(" / " + row + " ") == std::string::npos; ++i)
      type_when_still("d\n");
    ASSERT_NE(ask_gui(NetworkScreen).find(" / " + row + " "), std::string::npos) << ask_gui(NetworkScreen);
    const std::string before = ask_gui(NetworkScreen);
    type("r\n" + OctetKeys(c.typed) + "ok\n");
    EXPECT_TRUE(ShowsOn(refusal, "An invalid address was entered."));
    EXPECT_EQ(InterfaceAddresses(), kept);
    if (first) {
      EXPECT_TRUE(ShowsOn(refusal, "none")) << "the box goes after its two seconds";
      first = false;
    } else {
      type("d\n");
      EXPECT_TRUE(ShowsOn(refusal, "none"));
    }
    EXPECT_TRUE(Shows(before)) << "back on the row, which shows the address kept";
  }
  type("exit\n");
  EXPECT_EQ(StatusCheckSays(), "Disabled 192.168.1.20 255.255.255.0");

  // The MENU family's pop-up and its octet editor.
  OpenMainMenuEntry(4);
  type_when_still("u\nu\nu\nu\nok\nd\nok\n");
  ASSERT_TRUE(ShowsOn(SetupPopup, "manual 192.168.1.20"));
  for (const RefusedAddress& c : kRefusedAddresses) {
    SCOPED_TRACE(std::string("pop-up: ") + c.what);
    for (int i = 0; i < 6 && ask_gui(SetupPopupFocus) != std::to_string(c.index); ++i) type("d\n");
    ASSERT_EQ(ask_gui(SetupPopupFocus), std::to_string(c.index));
    type("ok\n");
    ASSERT_TRUE(OctetEditorOpen());
    type(OctetKeys(c.typed) + "ok\n");
    EXPECT_TRUE(ShowsOn(SetupPopup, "manual 192.168.1.20 / An invalid address was entered."));
    EXPECT_EQ(InterfaceAddresses(), kept);
    type("d\n");
    ASSERT_TRUE(ShowsOn(SetupPopup, "manual 192.168.1.20"));
    EXPECT_EQ(ask_gui(SetupPopupFocus), std::to_string(c.index)) << "the key only closed the box";
  }
  // A possible address goes through.
  for (int i = 0; i < 6 && ask_gui(SetupPopupFocus) != "0"; ++i) type("d\n");
  type("ok\n");
  ASSERT_TRUE(OctetEditorOpen());
  type("r\nr\nr\n3\n3\nok\n");
  EXPECT_TRUE(ShowsOn(SetupPopup, "manual 192.168.1.33"));
  EXPECT_EQ(AddressInStatus(), "192.168.1.33");
  type("exit\n");
  EXPECT_EQ(StatusCheckSays(), "Disabled 192.168.1.33 255.255.255.0");
  stop();
}

// A viewer going from one set of addresses to another, address by address,
// in an order of their choosing. What a step leaves impossible is refused, or
// the gateway or name server it leaves without a place is emptied and
// flagged: the box says so and the viewer goes on from that address. Either
// way the set never holds a combination it would refuse typed at once, and
// the target is reached.
enum class Outcome { kKept, kRefused, kEmptied };
struct AddressStep {
  int32_t index;
  const char* typed;
  Outcome outcome;
  int32_t flagged;  // where the viewer goes on after the box (-1: no box)
  const char* message = "An invalid address was entered.";
};
struct AddressChanges {
  const char* what;
  const char* start;  // address, mask, gateway, name servers
  std::vector<AddressStep> steps;
  const char* target;
};
const char kHome[] = "192.168.1.20 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8";
constexpr int32_t kIP = Network::AddressIP, kMask = Network::AddressMask, kGateway = Network::AddressGateway,
                  kDNS1 = Network::AddressDNS1;
const AddressChanges kAddressChanges[] = {
    {"an address on another subnet, then its gateway", "192.168.200.5 255.255.255.0 192.168.200.1 8.8.8.8 0.0.0.0",
     {{kIP, "10.0.0.1", Outcome::kEmptied, kGateway}, {kGateway, "10.0.0.254", Outcome::kKept, -1}},
     "10.0.0.1 255.255.255.0 10.0.0.254 8.8.8.8 0.0.0.0"},
    {"the gateway first, off the subnet it is for", "192.168.200.5 255.255.255.0 192.168.200.1 8.8.8.8 0.0.0.0",
     {{kGateway, "10.0.0.254", Outcome::kRefused, kGateway},
      {kIP, "10.0.0.1", Outcome::kEmptied, kGateway},
      {kGateway, "10.0.0.254", Outcome::kKept, -1}},
     "10.0.0.1 255.255.255.0 10.0.0.254 8.8.8.8 0.0.0.0"},
    {"172.16.0.5 beside gateway 192.168.1.9, then a mask and a gateway of its own",
     "192.168.1.20 255.255.255.0 192.168.1.9 8.8.8.8 0.0.0.0",
     {{kIP, "172.16.0.5", Outcome::kEmptied, kGateway},
      {kMask, "255.255.0.0", Outcome::kKept, -1},
      {kGateway, "172.16.0.1", Outcome::kKept, -1}},
     "172.16.0.5 255.255.0.0 172.16.0.1 8.8.8.8 0.0.0.0"},
    {"/24 to /30 while the gateway is .11, the subnet's broadcast address then",
     "192.168.1.9 255.255.255.0 192.168.1.11 8.8.8.8 0.0.0.0",
     {{kMask, "255.255.255.252", Outcome::kEmptied, kGateway}, {kGateway, "192.168.1.10", Outcome::kKept, -1}},
     "192.168.1.9 255.255.255.252 192.168.1.10 8.8.8.8 0.0.0.0"},
    {"the gateway of the /30 first, then the mask", "192.168.1.9 255.255.255.0 192.168.1.11 8.8.8.8 0.0.0.0",
     {{kGateway, "192.168.1.10", Outcome::kKept, -1}, {kMask, "255.255.255.252", Outcome::kKept, -1}},
     "192.168.1.9 255.255.255.252 192.168.1.10 8.8.8.8 0.0.0.0"},
    {"/8 to /24 with gateway 10.255.255.254 outside then", "10.0.0.1 255.0.0.0 10.255.255.254 8.8.8.8 0.0.0.0",
     {{kMask, "255.255.255.0", Outcome::kEmptied, kGateway}, {kGateway, "10.0.0.254", Outcome::kKept, -1}},
     "10.0.0.1 255.255.255.0 10.0.0.254 8.8.8.8 0.0.0.0"},
    {"the gateway inside the /24 first, then the mask", "10.0.0.1 255.0.0.0 10.255.255.254 8.8.8.8 0.0.0.0",
     {{kGateway, "10.0.0.254", Outcome::kKept, -1}, {kMask, "255.255.255.0", Outcome::kKept, -1}},
     "10.0.0.1 255.255.255.0 10.0.0.254 8.8.8.8 0.0.0.0"},
    {"a mask that would make the address the broadcast address", "192.168.1.255 255.255.0.0 192.168.1.1 0.0.0.0 0.0.0.0",
     {{kMask, "255.255.255.0", Outcome::kRefused, kMask, "Invalid subnet mask"},
      {kIP, "192.168.1.254", Outcome::kKept, -1},
      {kMask, "255.255.255.0", Outcome::kKept, -1}},
     "192.168.1.254 255.255.255.0 192.168.1.1 0.0.0.0 0.0.0.0"},
    {"nothing at all, then a gateway, an address and the mask", "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0",
     {{kGateway, "10.0.0.1", Outcome::kKept, -1},
      {kIP, "192.168.1.5", Outcome::kKept, -1},
      {kMask, "255.255.255.0", Outcome::kEmptied, kGateway},
      {kGateway, "192.168.1.1", Outcome::kKept, -1}},
     "192.168.1.5 255.255.255.0 192.168.1.1 0.0.0.0 0.0.0.0"},
    {"nothing at all, then the mask, the address and the gateway", "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0",
     {{kMask, "255.255.255.0", Outcome::kKept, -1},
      {kIP, "192.168.1.5", Outcome::kKept, -1},
      {kGateway, "192.168.1.1", Outcome::kKept, -1}},
     "192.168.1.5 255.255.255.0 192.168.1.1 0.0.0.0 0.0.0.0"},
    {"the address and the gateway swapped", kHome,
     {{kGateway, "192.168.1.20", Outcome::kRefused, kGateway},
      {kIP, "192.168.1.1", Outcome::kEmptied, kGateway},
      {kGateway, "192.168.1.20", Outcome::kKept, -1},
      {kDNS1, "192.168.1.1", Outcome::kRefused, kDNS1},
      {kDNS1, "8.8.4.4", Outcome::kKept, -1}},
     "192.168.1.1 255.255.255.0 192.168.1.20 8.8.4.4 8.8.8.8"},
};

address_rules::Addresses AddressesOf(const std::string& text) {
  address_rules::Addresses set{};
  std::istringstream words(text);
  for (uint32_t& address : set) {
    std::string word;
    words >> word;
    unsigned octets[4] = {};
    std::sscanf(word.c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2], &octets[3]);
    address = octets[0] << 24 | octets[1] << 16 | octets[2] << 8 | octets[3];
  }
  return set;
}

// The wired device on manual addressing with these addresses, behind the
// screens' back; the page then opened anew reads them.
void SetManualAddresses(const char* text) {
  XPM_IFConfig config{};
  uint8_t* parts[] = {config.address, config.subnet_mask, config.gateway, config.dns1, config.dns2};
  address_rules::Addresses set = AddressesOf(text);
  for (int index = 0; index < address_rules::Count; ++index)
    for (int i = 0; i < 4; ++i) parts[index][i] = static_cast<uint8_t>(set[static_cast<size_t>(index)] >> (24 - 8 * i));
  ASSERT_EQ(XPM_LAN_SetIFConfig(0, &config), 0);
  ASSERT_EQ(InterfaceAddresses(), std::string(text) + " ");
}

class AddressChangesTest : public NetworkConsoleTest {
 protected:
  // One family of pages: how a page showing the interface is opened anew,
  // how an address is typed, and the box and the focused address it shows.
  struct Family {
    void (*reopen)();
    void (*type_address)(int32_t index, const std::string& typed);
    std::string (*box)();
    int32_t (*focused)();
  };

  // Every step, then the target: after each, the interface holds nothing
  // the set would refuse typed at once.
  static void Walk(const Family& family) {
    for (const AddressChanges& c : kAddressChanges) {
      SCOPED_TRACE(c.what);
      SetManualAddresses(c.start);
      family.reopen();
      for (const AddressStep& step : c.steps) {
        SCOPED_TRACE(std::string(kRows[step.index]) + " " + step.typed);
        const address_rules::Addresses before = AddressesOf(InterfaceAddresses());
        family.type_address(step.index, step.typed);
        const uint32_t typed = AddressesOf(step.typed)[0];
        if (step.outcome == Outcome::kRefused) {
          EXPECT_TRUE(ShowsOn(family.box, step.message));
          EXPECT_EQ(AddressesOf(InterfaceAddresses()), before) << "nothing written";
        } else {
          ASSERT_TRUE(eventually([&] { return AddressesOf(InterfaceAddresses())[step.index] == typed; }))
              << InterfaceAddresses();
          if (step.outcome == Outcome::kEmptied) {
            EXPECT_TRUE(ShowsOn(family.box, step.message));
            EXPECT_EQ(AddressesOf(InterfaceAddresses())[step.flagged], 0u) << "emptied";
          } else {
            EXPECT_EQ(ask_gui(family.box), "none");
          }
        }
        if (step.flagged >= 0) {
          // The first key only closes the box; the viewer goes on from the
          // address it was about.
          type("d\n");
          EXPECT_TRUE(ShowsOn(family.box, "none"));
          EXPECT_EQ(ask_gui([&] { return std::to_string(family.focused()); }), std::to_string(step.flagged));
        }
        EXPECT_TRUE(address_rules::AllStand(AddressesOf(InterfaceAddresses()))) << InterfaceAddresses();
      }
      EXPECT_EQ(InterfaceAddresses(), std::string(c.target) + " ");
    }
  }

  // The main menu family's IP address page, or its DNS page, in front.
  static void OpenAddressPage(bool dns) {
    const std::string wanted = dns ? "Network::DNSSetupMenu" : "Network::IPAddressSetupMenu";
    if (ask_gui(NetworkScreen).rfind(wanted, 0) == 0) return;
    if (ask_gui(NetworkScreen) != "Network::AdvancedNetworkSetupMenu") {
      type_when_still("return\n");
      ASSERT_TRUE(ShowsOn(NetworkScreen, "Network::AdvancedNetworkSetupMenu"));
    }
    const std::string row = dns ? "DNS Setup" : "IP Address Setup";
    for (int i = 0; i < 3 && ask_gui(AdvancedRow) != row; ++i) type_when_still("d\n");
    ASSERT_EQ(ask_gui(AdvancedRow), row);
    type_when_still("ok\n");
    ASSERT_TRUE(eventually([&] { return ask_gui(NetworkScreen).rfind(wanted, 0) == 0; })) << ask_gui(NetworkScreen);
  }
  // The focused row of the advanced network page.
  static std::string AdvancedRow() {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    auto* page = Ew::Cast<Network::AdvancedNetworkSetupMenu>(widgets->FindForm(WinIDs::WIN_ID_NetworkSetupMenu));
    auto* row = page ? Ew::Cast<MenuSystem::SubMenuItem>(page->Focus.get()) : nullptr;
    return row ? TestSupport::A(row->Text) : std::string("none");
  }
  static void ReopenMenuPages() {
    if (ask_gui(NetworkScreen) != "Network::AdvancedNetworkSetupMenu") {
      type_when_still("return\n");
      ASSERT_TRUE(ShowsOn(NetworkScreen, "Network::AdvancedNetworkSetupMenu"));
    }
    OpenAddressPage(false);
  }
  static void TypeOnMenuPage(int32_t index, const std::string& typed) {
    OpenAddressPage(index >= Network::AddressDNS1);
    const std::string row = std::string(" / ") + kRows[index] + " ";
    for (int i = 0; i < 4 && ask_gui(NetworkScreen).find(row) == std::string::npos; ++i) type_when_still("d\n");
    ASSERT_NE(ask_gui(NetworkScreen).find(row), std::string::npos) << ask_gui(NetworkScreen);
    type("r\n" + OctetKeys(typed) + "ok\n");
  }
  static int32_t MenuRowFocused() {
    const std::string screen = NetworkScreen();
    for (int32_t i = 0; i < Network::AddressCount; ++i)
      if (screen.find(std::string(" / ") + kRows[i] + " ") != std::string::npos) return i;
    return -1;
  }

  static void ReopenPopup() {
    type("exit\n");
    OpenMainMenuEntry(4);
    type_when_still("u\nu\nu\nu\nok\nd\nok\n");
    ASSERT_TRUE(eventually([] { return ask_gui(SetupPopup).rfind("manual ", 0) == 0; })) << ask_gui(SetupPopup);
  }
  static void TypeInPopup(int32_t index, const std::string& typed) {
    for (int i = 0; i < 6 && ask_gui(SetupPopupFocus) != std::to_string(index); ++i) type("d\n");
    ASSERT_EQ(ask_gui(SetupPopupFocus), std::to_string(index));
    type("ok\n");
    ASSERT_TRUE(OctetEditorOpen());
    type(OctetKeys(typed) + "ok\n");
  }
  static std::string PopupBox() {
    std::string shown = SetupPopup();
    size_t at = shown.find(" / ");
    return at == std::string::npos ? "none" : shown.substr(at + 3);
  }
  static int32_t PopupFocused() {
    std::string focused = SetupPopupFocus();
    return focused == "none" || focused == "-" ? -1 : std::stoi(focused);
  }
};

TEST_F(AddressChangesTest, InAnyOrderTheMenuPagesNeverKeepAnImpossibleSetAndReachTheTarget) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  type_when_still("mainmenu\nr\nu\nr\nok\n");
  ASSERT_TRUE(Shows("MenuSystem::NetworkSetupMenu"));
  type_when_still("d\nd\nok\n");
  ASSERT_TRUE(Shows("Network::AdvancedNetworkSetupMenu"));
  Walk({&ReopenMenuPages, &TypeOnMenuPage, &AddressMenuBox, &MenuRowFocused});
  type("exit\n");
  stop();
}

TEST_F(AddressChangesTest, InAnyOrderTheNetworkSetupPopUpNeverKeepsAnImpossibleSetAndReachesTheTarget) {
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  Walk({&ReopenPopup, &TypeInPopup, &PopupBox, &PopupFocused});
  type("exit\n");
  stop();
}

// A set that kept manual addresses, a volume and a timer with its
// programme's row starts on state files with rough edges: each loses what
// the set cannot take and nothing else, says which key, and the screens and
// the status show the rest. A refused file, the tenth and the eleventh too,
// leaves the set keeping its state from then on.
TEST_F(NetworkConsoleTest, AStateFileWithRoughEdgesLosesOnlyWhatTheSetCannotTake) {
  ASSERT_EQ(XPMSIM_KeepState(1), 1) << "a new set";
  start();
  ASSERT_TRUE(gui_up(1));
  FinishSetup();
  SetManualAddresses(kHome);
  type("volup\nvolup\nvolup\n");
  // A programme to record in a week, on 4-1 at 20:00, and its row.
  XPM_TimerRecord evening{};
  const int32_t words[][2] = {{4, 1}, {16, 20}, {20, 7}, {28, 112}, {52, 1800}, {64, 4}, {68, 1}, {76, 4}};
  for (const auto& [offset, value] : words) std::memcpy(evening.bytes + offset, &value, sizeof value);
  ASSERT_EQ(XPM_SetTimer(6, evening), 0);
  ASSERT_EQ(DB_Insert_Scheduled_Data(6, evening, 0, 0, "WNBC-HD", "Evening Show", ""), 0);
  ASSERT_EQ(XPMSIM_SaveState(), 0);
  char host[4096];
  ASSERT_EQ(0, TV_MapSetPath(XPMSIM_StateFile(), host, sizeof host));
  const std::string state_file = host;
  std::stringstream text;
  text << std::ifstream(state_file).rdbuf();
  const std::string good = text.str();
  // What the status says of the addressing, the volume and the rows of
  // Upcoming, and what the MENU family's pop-up shows.
  auto seen = [] {
    std::map<std::string, std::string> fields;
    std::istringstream line(shell::status_line());
    for (std::string word; line >> word;) {
      const size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      if (name == "address" || name == "volume" || name == "scheduled") fields[name] = word.substr(equals + 1);
    }
    fields["interface"] = InterfaceAddresses();
    return fields;
  };
  const std::map<std::string, std::string> kept = seen();
  ASSERT_EQ(kept.at("volume"), "33");
  ASSERT_EQ(kept.at("scheduled"), "5") << "the records file's four and the evening's";
  auto restart = [&](const std::function<void()>& meanwhile, int kept_state) {
    stop();
    TVCTL_ResetPlatform();
    meanwhile();
    EXPECT_EQ(XPMSIM_KeepState(1), kept_state);
    start();
    ASSERT_TRUE(gui_up(1));
  };
  auto addresses = [](const char* mode, std::string text) {
    for (char& c : text) c = c == '.' ? ' ' : c;
    return mode + std::string(" ") + text;
  };
  struct Case {
    const char* key;
    std::string value;
    std::string named;
    std::map<std::string, std::string> lost;
    const char* popup = nullptr;  // what the MENU family's pop-up shows, where addresses were lost
  };
  const std::string none = "0.0.0.0 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8 ";
  const Case cases[] = {
      {"network.wired.addresses", addresses("0", "127.0.0.1 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8"),
       "network.wired.addresses (address)", {{"address", "none"}, {"interface", none}}, "manual 0.0.0.0"},
      {"network.wired.addresses", addresses("0", "192.168.1.0 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8"),
       "network.wired.addresses (address)", {{"address", "none"}, {"interface", none}}, "manual 0.0.0.0"},
      {"network.wired.addresses", addresses("0", "192.168.1.20 255.0.255.0 192.168.1.1 192.168.1.1 8.8.8.8"),
       "network.wired.addresses (mask)", {{"interface", "192.168.1.20 0.0.0.0 192.168.1.1 192.168.1.1 8.8.8.8 "}},
       "manual 192.168.1.20"},
      {"network.wired.addresses", addresses("0", "192.168.1.20 255.255.255.0 255.255.255.255 224.0.0.1 8.8.8.8"),
       "network.wired.addresses (gateway), network.wired.addresses (dns1)",
       {{"interface", "192.168.1.20 255.255.255.0 0.0.0.0 0.0.0.0 8.8.8.8 "}}, "manual 192.168.1.20"},
      {"network.wired.addresses", addresses("0", "192.168.1.20 255.255.255.0 10.0.0.1 192.168.1.1 8.8.8.8"),
       "network.wired.addresses (gateway)", {{"interface", "192.168.1.20 255.255.255.0 0.0.0.0 192.168.1.1 8.8.8.8 "}},
       "manual 192.168.1.20"},
      {"tuner.settings", "-5 0 2 1 7", "tuner.settings (value 1)", {{"volume", "30"}}},
      {"tuner.settings", "33 0 0 0 0\ntuner.settings = 50 0 0 0 0", "tuner.settings", {{"volume", "30"}}},
      {"tuner.settings", std::string("50\0junk 0 0 0 0", 15), "tuner.settings", {{"volume", "30"}}},
      {"schedule.6.title", std::string(300, 'T'), "schedule.6 (schedule.6.title), timer.6", {{"scheduled", "4"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.substr(0, 40));
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(
        restart([&] { std::ofstream(state_file, std::ios::binary) << TestSupport::StateWithValue(good, c.key, c.value); },
                0));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("values the set cannot take were dropped, the rest is kept: " + c.named), std::string::npos)
        << said;
    std::map<std::string, std::string> expected = kept;
    for (const auto& [field, value] : c.lost) expected[field] = value;
    EXPECT_EQ(seen(), expected);
    if (c.popup) {
      EXPECT_EQ(SetupPopupSays(), c.popup);
    }
  }

  // Refused whole with every name beside it taken, the tenth and the
  // eleventh time: the set keeps its state all the same.
  const std::string refused = state_file.substr(0, state_file.rfind('.')) + ".refused";
  for (int n = 1; n <= 9; ++n)
    std::ofstream(refused + (n > 1 ? "." + std::to_string(n) : "") + ".txt") << "refused before";
  for (const char* damaged : {"the tenth", "the eleventh"}) {
    SCOPED_TRACE(damaged);
    ASSERT_NO_FATAL_FAILURE(restart([&] { std::ofstream(state_file) << damaged; }, -1));
    EXPECT_EQ(seen().at("volume"), "30") << "the factory volume";
    type("voldown\n");
    ASSERT_TRUE(eventually([&] { return seen().at("volume") == "29"; }));
    ASSERT_EQ(XPMSIM_SaveState(), 0);
    ASSERT_NO_FATAL_FAILURE(restart([] {}, 0));
    EXPECT_EQ(seen().at("volume"), "29") << "kept";
    std::stringstream aside;
    aside << std::ifstream(refused + ".9.txt").rdbuf();
    EXPECT_EQ(aside.str(), damaged);
  }
  XPMSIM_KeepState(0);
  stop();
}

}  // namespace
