// The address menu pages: rows edited in place octet by octet, the rows that
// automatic addressing governs, the name servers and the hardware addresses.
#include "network_fixture.h"

namespace NetworkScreens {
namespace {

class AddressMenusTest : public NetworkScreenTest {
 protected:
  // Puts the wired device on manual addressing behind the screens' back.
  static void ManualAddressing() {
    XPM_IFConfig config{0, {192, 168, 1, 50}, {255, 255, 255, 0}, {192, 168, 1, 1}, {192, 168, 1, 1}, {0, 0, 0, 0}};
    ASSERT_EQ(XPM_LAN_SetIFConfig(0, &config), 0);
    XPMSIM_ClearCalls();
  }
  template <class Page>
  Page* Show() {
    Page* page = OpenPage<Page>();
    EXPECT_NE(page, nullptr);
    return page;
  }
  static std::string Octets(Network::SubMenuItemNetworkAddress* row) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (i ? "." : "") + A(row->Fields[i].Text);
    return text;
  }
};

TEST_F(AddressMenusTest, EditingARowInPlace) {
  struct Case {
    const char* name;
    std::vector<uint16_t> keys;
    int32_t addrIndex;      // afterwards
    std::string shown;      // the row's octets afterwards
    std::string interface;  // the wired address afterwards
  };
  const uint16_t D2 = Core::Key0 + 2, D7 = Core::Key0 + 7;
  const Case cases[] = {
      {"Right on a resting row edits the first octet", {Core::Right}, 0, "192.168.1.50", "192.168.1.50"},
      {"Left on a resting row as well", {Core::Left}, 0, "192.168.1.50", "192.168.1.50"},
      {"Right stops at the fourth", {Core::Right, Core::Right, Core::Right, Core::Right, Core::Right}, 3,
       "192.168.1.50", "192.168.1.50"},
      {"Left stops at the first", {Core::Right, Core::Right, Core::Left, Core::Left}, 0, "192.168.1.50",
       "192.168.1.50"},
      {"Back undoes the octet and keeps editing", {Core::Right, D7, Core::Return}, 0, "192.168.1.50",
       "192.168.1.50"},
      {"a second Back ends editing", {Core::Right, D7, Core::Return, Core::Return}, -1, "192.168.1.50",
       "192.168.1.50"},
      {"OK saves and applies", {Core::Right, Core::Right, Core::Right, Core::Right, D2, Core::Ok}, -1,
       "192.168.1.2", "192.168.1.2"},
      {"OK on a blanked octet saves its stored value", {Core::Right, Core::Down, Core::Ok}, -1, "192.168.1.50",
       "192.168.1.50"},
      {"Down blanks the octet, Up does nothing", {Core::Right, D7, Core::Down, Core::Up}, 0, ".168.1.50",
       "192.168.1.50"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualAddressing();
    auto* page = Show<Network::IPAddressSetupMenu>();
    ASSERT_NE(page, nullptr);
    Network::SubMenuItemNetworkAddress* row = page->AddressRows[0];
    Press(Core::Down);
    ASSERT_EQ(page->Focus.get(), row);
    EXPECT_FALSE(row->IsDisabled);
    for (uint16_t key : c.keys) Press(key);
    EXPECT_EQ(row->AddrIndex, c.addrIndex);
    EXPECT_EQ(row->EditHighlight.Visible, c.addrIndex >= 0);
    EXPECT_EQ(Octets(row), c.shown);
    EXPECT_EQ(WiredAddress(), c.interface);
    Press(Core::Exit);
    Settle();
  }
}

// With automatic addressing the rows show, take the focus and stay as they are.
TEST_F(AddressMenusTest, AutomaticAddressingGovernsTheRows) {
  Start();
  auto* page = Show<Network::IPAddressSetupMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(A(page->AutoSetupRow->ValueString), "On");
  for (int32_t i = 0; i < page->RowCount; ++i) EXPECT_TRUE(page->AddressRows[i]->IsDisabled);
  Press(Core::Down);
  Network::SubMenuItemNetworkAddress* row = page->AddressRows[0];
  EXPECT_EQ(page->Focus.get(), row) << "a disabled row still takes the focus";
  Press(Core::Right);
  EXPECT_EQ(row->AddrIndex, -1);
  EXPECT_EQ(IfConfigCalls(), std::vector<std::string>{});
  // Switching it off applies at once: the network's address, now the set's
  // own, is what the rows, the device and the pop-up all show.
  Press(Core::Up);
  Press(Core::Left);
  EXPECT_EQ(A(page->AutoSetupRow->ValueString), "Off");
  EXPECT_FALSE(row->IsDisabled);
  EXPECT_EQ(IfConfigCalls(), std::vector<std::string>{"XPM_LAN_SetIFConfig(0, 0)"});
  EXPECT_EQ(WiredAddress(), "192.168.1.20");
  EXPECT_EQ(WiredMode(), 0);
  Press(Core::Down);
  for (int octet = 0; octet < 4; ++octet) Press(Core::Right);
  Press(Core::Key0 + 7);
  Press(Core::Key0 + 7);
  Press(Core::Ok);
  EXPECT_EQ(IfConfigCalls().size(), 2u);
  EXPECT_EQ(WiredAddress(), "192.168.1.77");
  // On again: the rows show the network's address the device has now, not
  // the one typed.
  Press(Core::Up);
  Press(Core::Right);
  EXPECT_EQ(A(page->AutoSetupRow->ValueString), "On");
  EXPECT_EQ(WiredMode(), 1);
  EXPECT_EQ(WiredAddress(), "192.168.1.20");
  EXPECT_EQ(Octets(row), "192.168.1.20");
  EXPECT_TRUE(row->IsDisabled);
}

TEST_F(AddressMenusTest, ARefusedMaskShowsTheBoxAndTheRowsComeBack) {
  ManualAddressing();
  Start();
  auto* page = Show<Network::IPAddressSetupMenu>();
  Network::SubMenuItemNetworkAddress* mask = page->AddressRows[1];
  Press(Core::Down);
  Press(Core::Down);
  Press(Core::Right);
  Press(Core::Right);
  Press(Core::Key0);
  Press(Core::Ok);
  Network::AddressErrorInfo* box = ErrorBox(page);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(A(box->Caption), "Invalid subnet mask");
  EXPECT_EQ(IfConfigCalls(), std::vector<std::string>{});
  Press(Core::Down);
  EXPECT_EQ(ErrorBox(page), nullptr);
  EXPECT_EQ(page->Focus.get(), mask) << "back on the refused row; the key did nothing else";
  EXPECT_EQ(Octets(mask), "255.255.255.0");
}

TEST_F(AddressMenusTest, NameServers) {
  // Manual addressing: the automatic row cannot be switched on this page.
  ManualAddressing();
  Start();
  auto* page = Show<Network::DNSSetupMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->AutoSetupRow->IsDisabled);
  Press(Core::Right);
  EXPECT_EQ(A(page->AutoSetupRow->ValueString), "Off");
  // 0.0.0.0, no name server, is taken.
  Press(Core::Down);
  Press(Core::Right);
  for (int i = 0; i < 4; ++i) {
    if (i) Press(Core::Right);
    Press(Core::Key0);
  }
  Press(Core::Ok);
  EXPECT_EQ(ErrorBox(page), nullptr);
  XPM_IFConfig state{};
  ASSERT_EQ(XPM_LAN_GetIFState(0, &state), 0);
  EXPECT_EQ(Network::JoinAddress(state.dns1), 0u);
  // An octet typed over 255 (shown as 255) is refused.
  Press(Core::Right);
  Type("300");
  EXPECT_EQ(A(page->AddressRows[0]->Fields[0].Text), "255");
  Press(Core::Ok);
  ASSERT_NE(ErrorBox(page), nullptr);
  EXPECT_EQ(A(ErrorBox(page)->Caption), "An invalid address was entered.");
  ASSERT_EQ(XPM_LAN_GetIFState(0, &state), 0);
  EXPECT_EQ(Network::JoinAddress(state.dns1), 0u) << "nothing written";
  Press(Core::Exit);
  Settle();

  // Automatic addressing: the row switches the whole interface.
  XPM_IFConfig automatic{1, {}, {}, {}, {}, {}};
  ASSERT_EQ(XPM_LAN_SetIFConfig(0, &automatic), 0);
  page = Show<Network::DNSSetupMenu>();
  EXPECT_FALSE(page->AutoSetupRow->IsDisabled);
  EXPECT_TRUE(page->AddressRows[0]->IsDisabled);
  Press(Core::Right);
  EXPECT_EQ(A(page->AutoSetupRow->ValueString), "Off");
  EXPECT_FALSE(page->AddressRows[0]->IsDisabled);
}

TEST_F(AddressMenusTest, TheHardwareAddressesInUpperCaseEachTimeThePageOpens) {
  Start();
  auto* page = Show<Network::MACAddressMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(A(page->WiredRow->ValueString), "00:1A:7D:21:0C:4E");
  Press(Core::Exit);
  Settle();
  ASSERT_EQ(XPM_LAN_SetMacAddr(0, "00:1a:7d:21:0c:99"), 0);
  page = Show<Network::MACAddressMenu>();
  EXPECT_EQ(A(page->WiredRow->ValueString), "00:1A:7D:21:0C:99");
  EXPECT_FALSE(A(page->WirelessRow->ValueString).empty());
}

}  // namespace
}  // namespace NetworkScreens
