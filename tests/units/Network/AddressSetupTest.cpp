// The address rules, the octet editor on the set's clock, and the address
// pop-up over the simulated network: what reaches the interface and when.
#include "network_fixture.h"

namespace NetworkScreens {
namespace {

uint32_t Address(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t octets[4] = {a, b, c, d};
  return Network::JoinAddress(octets);
}

// The device's addresses beside the one judged: its own address and mask.
Network::Addresses Own(uint32_t address, uint32_t mask) { return {address, mask, 0, 0, 0}; }

TEST(AddressRulesTest, MasksAreRunsOfOnesThatLeaveRoomForHosts) {
  struct Case {
    uint32_t mask;
    bool accepted;
  };
  const Case cases[] = {
      {Address(255, 0, 255, 0), false},     {Address(255, 255, 0, 255), false}, {Address(0, 255, 255, 0), false},
      {Address(0, 0, 0, 0), false},         {Address(255, 255, 255, 255), false},
      {Address(255, 255, 0, 0), true},      {Address(128, 0, 0, 0), true},      {Address(255, 255, 255, 252), true},
      {Address(255, 255, 255, 254), true},  {Address(255, 255, 254, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(A(Network::AddressText(c.mask)));
    EXPECT_EQ(Network::IsValidSubnetMask(c.mask), c.accepted);
    const XVariant<XStringConst>* refusal = Network::AddressRefusal(Network::AddressMask, c.mask);
    EXPECT_EQ(refusal, c.accepted ? nullptr : &Network::TextInvalidSubnetMask);
  }
}

TEST(AddressRulesTest, OnlyTheAddressAndGatewayRefuseZeros) {
  struct Case {
    int32_t index;
    uint32_t address;
    const XVariant<XStringConst>* refusal;
  };
  const Case cases[] = {
      {Network::AddressIP, 0, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(10, 0, 0, 1), nullptr},
      {Network::AddressGateway, 0, &Network::TextInvalidAddress},
      {Network::AddressDNS1, 0, nullptr},
      {Network::AddressDNS2, 0, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(Network::AddressRefusal(c.index, c.address), c.refusal) << c.index;
}

// The set's own address is a host's: never of the zero network, loopback,
// multicast, the reserved block up to the broadcast address, nor its
// subnet's broadcast address; and no mask makes the address that is kept one.
TEST(AddressRulesTest, TheSetsOwnAddressIsNeverABroadcastMulticastLoopbackOrZeroNetworkOne) {
  const uint32_t mask24 = Address(255, 255, 255, 0), mask16 = Address(255, 255, 0, 0);
  struct Case {
    int32_t index;
    uint32_t address, ownAddress, ownMask;
    const XVariant<XStringConst>* refusal;
  };
  const Case cases[] = {
      {Network::AddressIP, Address(192, 168, 1, 77), 0, mask24, nullptr},
      {Network::AddressIP, Address(0, 1, 2, 3), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(127, 0, 0, 1), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(224, 0, 0, 1), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(239, 255, 255, 250), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(255, 1, 1, 1), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(255, 255, 255, 255), 0, 0, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(223, 255, 255, 254), 0, mask24, nullptr},
      {Network::AddressIP, Address(192, 168, 1, 255), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(192, 168, 1, 255), 0, mask16, nullptr},
      {Network::AddressIP, Address(10, 0, 0, 1), 0, Address(255, 255, 255, 254), nullptr},
      {Network::AddressIP, Address(192, 168, 1, 0), 0, mask24, &Network::TextInvalidAddress},
      {Network::AddressIP, Address(192, 168, 1, 0), 0, mask16, nullptr},
      {Network::AddressIP, Address(10, 0, 0, 0), 0, Address(255, 255, 255, 254), nullptr},
      {Network::AddressMask, mask24, Address(192, 168, 1, 255), mask16, &Network::TextInvalidSubnetMask},
      {Network::AddressMask, mask16, Address(192, 168, 1, 255), mask24, nullptr},
      {Network::AddressMask, mask24, Address(192, 168, 1, 0), mask16, &Network::TextInvalidSubnetMask},
      {Network::AddressMask, mask16, Address(192, 168, 1, 0), mask24, nullptr},
      {Network::AddressMask, mask24, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(A(Network::AddressText(c.address)) + " under " + A(Network::AddressText(c.ownMask)));
    EXPECT_EQ(Network::AddressRefusal(c.index, c.address, Own(c.ownAddress, c.ownMask)), c.refusal) << c.index;
  }
}

// A gateway or a name server is a host's address other than the set's own,
// never a broadcast, multicast, loopback or zero-network one, nor its
// subnet's broadcast or network address where the set shares that subnet;
// the gateway lies on the set's subnet once the set has one. A name server
// may be 0.0.0.0 (none), and far away.
TEST(AddressRulesTest, GatewaysAndNameServersAreHostsAndTheGatewayIsOnTheSetsSubnet) {
  const uint32_t own = Address(192, 168, 1, 20), mask24 = Address(255, 255, 255, 0);
  struct Case {
    const char* what;
    uint32_t address, ownAddress;
    bool gateway, nameServer;  // accepted as such
  };
  const Case cases[] = {
      {"on the subnet", Address(192, 168, 1, 1), own, true, true},
      {"the broadcast address", Address(255, 255, 255, 255), own, false, false},
      {"multicast", Address(224, 0, 0, 1), own, false, false},
      {"reserved", Address(240, 0, 0, 1), own, false, false},
      {"loopback", Address(127, 0, 0, 1), own, false, false},
      {"the zero network", Address(0, 1, 2, 3), own, false, false},
      {"the subnet's broadcast address", Address(192, 168, 1, 255), own, false, false},
      {"the subnet's network address", Address(192, 168, 1, 0), own, false, false},
      {"off the subnet", Address(8, 8, 8, 8), own, false, true},
      {"off the subnet, its last octet 255", Address(10, 1, 1, 255), own, false, true},
      {"the set's own address", own, own, false, false},
      {"anywhere while the set has no address", Address(10, 0, 0, 1), 0, true, true},
      {"broadcast while the set has no address", Address(255, 255, 255, 255), 0, false, false},
      {"none", 0, own, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Network::AddressRefusal(Network::AddressGateway, c.address, Own(c.ownAddress, mask24)),
              c.gateway ? nullptr : &Network::TextInvalidAddress);
    for (int32_t index : {Network::AddressDNS1, Network::AddressDNS2})
      EXPECT_EQ(Network::AddressRefusal(index, c.address, Own(c.ownAddress, mask24)),
                c.nameServer ? nullptr : &Network::TextInvalidAddress)
          << index;
  }
}

using AddressSetupTest = NetworkScreenTest;

// Digits build an octet within 3 s of each other on the set's clock; Down
// blanks it and leaving the field brings the stored octet back.
TEST_F(AddressSetupTest, OctetEntry) {
  struct Step {
    char key;  // a digit; 'w' waits 3.1 s; 'd' Down; 'r' Right; 'l' Left
    int32_t shown;  // the first field's text, -1 for blank
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"three digits clamp at 255", {{'3', 3}, {'0', 30}, {'0', 255}, {'7', 7}}},
      {"a pause starts a new number", {{'1', 1}, {'w', 1}, {'2', 2}}},
      {"within the pause the number grows", {{'1', 1}, {'2', 12}, {'w', 12}, {'4', 4}}},
      {"Down blanks, leaving restores", {{'5', 5}, {'d', -1}, {'r', 192}, {'l', 192}}},
      {"a digit after Down starts anew", {{'2', 2}, {'d', -1}, {'6', 6}, {'0', 60}}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ResetNetwork();  // automatic addressing again, which the box switches off
    Network::NetworkSetupDialog* page = OpenSetup();
    ASSERT_NE(page, nullptr);
    Press(Core::Ok);  // DHCP off
    Press(Core::Down);
    Press(Core::Ok);
    Network::IPConfigDialog* editor = Editor();
    ASSERT_NE(editor, nullptr);
    for (const Step& step : c.steps) {
      switch (step.key) {
        case 'w': Wait(3100); break;
        case 'd': Press(Core::Down); break;
        case 'r': Press(Core::Right); break;
        case 'l': Press(Core::Left); break;
        default: Press(static_cast<uint16_t>(Core::Key0 + (step.key - '0'))); break;
      }
      std::string text = A(editor->Fields[0].Text);
      EXPECT_EQ(text, step.shown < 0 ? "" : std::to_string(step.shown)) << "after " << step.key;
    }
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(AddressSetupTest, OkOnABlankOctetSavesTheValueShownBeforeIt) {
  Start();
  OpenSetup();
  Press(Core::Ok);
  Press(Core::Down);
  Press(Core::Ok);
  ASSERT_NE(Editor(), nullptr);
  Press(Core::Right);
  Type("7");
  Press(Core::Down);
  Press(Core::Ok);
  EXPECT_EQ(Editor(), nullptr) << "saving closes the editor";
  EXPECT_EQ(WiredAddress(), "192.7.1.20");
}

// The page shows what the device uses, at every step: switching automatic
// addressing off applies at once and keeps the network's address as the
// set's own; every saved address is applied at once, so a page closed by its
// time-out loses nothing; switching it on again shows the network's
// addresses, and off again keeps those, not an address typed earlier.
TEST_F(AddressSetupTest, ThePageAlwaysShowsTheAddressingTheDeviceUses) {
  Start();
  Network::NetworkSetupDialog* page = OpenSetup();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->DHCPBox.IsChecked);
  EXPECT_FALSE(page->AddressButtons[0].Enabled) << "automatic addressing governs the addresses";
  Press(Core::Ok);
  EXPECT_FALSE(page->DHCPBox.IsChecked);
  for (const Network::IPAddressButton& button : page->AddressButtons) EXPECT_TRUE(button.Enabled);
  EXPECT_EQ(IfConfigCalls(), std::vector<std::string>{"XPM_LAN_SetIFConfig(0, 0)"});
  EXPECT_EQ(WiredMode(), 0);
  EXPECT_EQ(WiredAddress(), "192.168.1.20");

  Press(Core::Down);
  Press(Core::Ok);
  TypeAddress({"192", "168", "1", "77"});
  Press(Core::Ok);
  EXPECT_EQ(IfConfigCalls().size(), 2u);
  EXPECT_EQ(WiredAddress(), "192.168.1.77");
  EXPECT_EQ(A(page->AddressButtons[0].Text), "192.168.1.77");

  // Back in the editor without saving, then the page's own time-out.
  Press(Core::Down);
  Press(Core::Ok);
  Type("99");
  Press(Core::Return);
  Wait(static_cast<uint32_t>(page->TimeOutValue) + 100);
  EXPECT_EQ(Ew::Cast<Network::NetworkSetupDialog>(popups->Focus.get()), nullptr) << "the page closed itself";
  EXPECT_EQ(IfConfigCalls().size(), 2u) << "Back saved nothing";
  EXPECT_EQ(WiredAddress(), "192.168.1.77");
  page = OpenSetup();
  EXPECT_FALSE(page->DHCPBox.IsChecked);
  EXPECT_EQ(A(page->AddressButtons[0].Text), "192.168.1.77");

  // DHCP on, then off again: the network's address each time, as the device has it.
  Press(Core::Ok);
  EXPECT_TRUE(page->DHCPBox.IsChecked);
  EXPECT_EQ(WiredMode(), 1);
  EXPECT_EQ(A(page->AddressButtons[0].Text), "192.168.1.20");
  Press(Core::Ok);
  EXPECT_FALSE(page->DHCPBox.IsChecked);
  EXPECT_EQ(WiredMode(), 0);
  EXPECT_EQ(WiredAddress(), "192.168.1.20");
  EXPECT_EQ(A(page->AddressButtons[0].Text), "192.168.1.20");
}

TEST_F(AddressSetupTest, ARefusedAddressShowsItsMessageAndWritesNothing) {
  struct Case {
    int32_t row;
    std::vector<std::string> octets;
    const char* message;
  };
  const Case cases[] = {
      {Network::AddressMask, {"255", "255", "0", "255"}, "Invalid subnet mask"},
      {Network::AddressMask, {"255", "255", "255", "255"}, "Invalid subnet mask"},
      {Network::AddressIP, {"0", "0", "0", "0"}, "An invalid address was entered."},
      {Network::AddressGateway, {"0", "0", "0", "0"}, "An invalid address was entered."},
      {Network::AddressIP, {"192", "168", "1", "255"}, "An invalid address was entered."},
      // An octet typed over 255 shows 255; any address with one is refused.
      {Network::AddressIP, {"192", "168", "1", "300"}, "An invalid address was entered."},
      {Network::AddressMask, {"999", "255", "255", "0"}, "Invalid subnet mask"},
      {Network::AddressDNS1, {"8", "8", "8", "256"}, "An invalid address was entered."},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    XPMSIM_ResetNetwork();
    Network::NetworkSetupDialog* page = OpenSetup();
    Press(Core::Ok);
    for (int32_t down = 0; down <= c.row; ++down) Press(Core::Down);
    Press(Core::Ok);
    TypeAddress(c.octets);
    XPMSIM_ClearCalls();
    Press(Core::Ok);
    Network::AddressErrorInfo* box = ErrorBox(page);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(A(box->Caption), c.message);
    EXPECT_EQ(Editor(), nullptr) << "the editor closes either way";
    EXPECT_EQ(IfConfigCalls(), std::vector<std::string>{});
    // The first key only closes the box.
    Press(Core::Down);
    EXPECT_EQ(ErrorBox(page), nullptr);
    EXPECT_EQ(A(page->AddressButtons[1].Text), "255.255.255.0");
    EXPECT_EQ(A(page->AddressButtons[c.row].Text),
              A(Network::AddressText(Network::ReadAddress(device, c.row))));
    Press(Core::Exit);
    Settle();
  }
  // Unanswered, the box goes after 2 s.
  XPMSIM_ResetNetwork();
  Network::NetworkSetupDialog* page = OpenSetup();
  Press(Core::Ok);
  Press(Core::Down);
  Press(Core::Ok);
  TypeAddress({"0", "0", "0", "0"});
  Press(Core::Ok);
  ASSERT_NE(ErrorBox(page), nullptr);
  Wait(2100);
  EXPECT_EQ(ErrorBox(page), nullptr);
}

// A network call that fails while an address is applied: the page says so
// and shows what the interface really holds.
TEST_F(AddressSetupTest, AFailedApplyIsShownWithTheInterfacesRealAddress) {
  Start();
  Network::NetworkSetupDialog* page = OpenSetup();
  // Automatic addressing cannot be switched off: the box stays ticked.
  XPMSIM_FailCall("XPM_LAN_SetIFConfig", 5);
  Press(Core::Ok);
  Network::AddressErrorInfo* box = ErrorBox(page);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(A(box->Caption), "Network settings failed.");
  EXPECT_TRUE(page->DHCPBox.IsChecked) << "the interface is still automatic";
  EXPECT_EQ(WiredMode(), 1);
  Press(Core::Ok);
  EXPECT_EQ(ErrorBox(page), nullptr);
  XPMSIM_FailCall("XPM_LAN_SetIFConfig", 0);

  Press(Core::Ok);
  ASSERT_FALSE(page->DHCPBox.IsChecked);
  Press(Core::Down);
  Press(Core::Ok);
  TypeAddress({"10", "1", "1", "9"});
  XPMSIM_FailCall("XPM_LAN_SetIFConfig", 5);
  Press(Core::Ok);
  box = ErrorBox(page);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(A(box->Caption), "Network settings failed.");
  EXPECT_EQ(WiredAddress(), "192.168.1.20");
  EXPECT_EQ(A(page->AddressButtons[0].Text), "192.168.1.20") << "not what was typed";
  EXPECT_FALSE(page->DHCPBox.IsChecked) << "manual, as switched, with the address it kept";
  Press(Core::Ok);
  EXPECT_EQ(ErrorBox(page), nullptr);
  EXPECT_EQ(A(page->AddressButtons[0].Text), "192.168.1.20");
}

}  // namespace
}  // namespace NetworkScreens
