// The middleware takes an interface's addresses only together: what cannot
// stand beside the others refuses the whole configuration, and a gateway or
// name server that a new address or mask leaves behind is emptied.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/address_rules.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_network.h"
#include "platform/xpm_sim.h"

namespace {

// "address/mask gateway dns1 dns2", manual.
XPM_IFConfig Config(const std::string& text) {
  XPM_IFConfig config{};
  // The order here is the order of the words in the text. Each entry points into config itself, so
  // filling a part fills the structure that is returned. The text must hold all five addresses:
  // once it runs out, the extraction leaves word as it was and the last address would be repeated.
  uint8_t* parts[] = {config.address, config.subnet_mask, config.gateway, config.dns1, config.dns2};
  std::istringstream words(text);
  std::string word;
  for (uint8_t* part : parts) {
    words >> word;
    unsigned octets[4] = {};
    std::sscanf(word.c_str(), "%u.%u.%u.%u", &octets[0], &octets[1], &octets[2], &octets[3]);
    for (int i = 0; i < 4; ++i) part[i] = static_cast<uint8_t>(octets[i]);
  }
  return config;
}

// The inverse of Config, with the same order and single spaces between, so that what the
// middleware keeps can be compared with a case's string as it is written.
std::string Text(const XPM_IFConfig& config) {
  std::string text;
  for (const uint8_t* part : {config.address, config.subnet_mask, config.gateway, config.dns1, config.dns2}) {
    char address[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", part[0], part[1], part[2], part[3]);
    text += (text.empty() ? "" : " ") + std::string(address);
  }
  return text;
}

// Reads interface 0 back through the middleware. "unknown" matches no case's text, so a read that
// fails also fails the comparison.
std::string Kept() {
  XPM_IFConfig config{};
  return XPM_LAN_GetIFConfig(0, &config) == 0 ? Text(config) : "unknown";
}

class AddressRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { XPMSIM_ResetNetwork(); }
  void TearDown() override { XPMSIM_ResetNetwork(); }
};

TEST_F(AddressRulesTest, AConfigurationIsTakenOnlyWithAddressesThatStandTogether) {
  struct Case {
    const char* what;
    // Both are whole configurations. The first is set and must be accepted as it is, the second is
    // then written over it.
    std::string before, written;
    std::string kept;  // empty: refused, the configuration before stays
  };
  const std::string home = "192.168.1.20 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8";
  const Case cases[] = {
      {"an address on another subnet", "192.168.200.5 255.255.255.0 192.168.200.1 192.168.200.1 0.0.0.0",
       "10.0.0.1 255.255.255.0 192.168.200.1 192.168.200.1 0.0.0.0",
       "10.0.0.1 255.255.255.0 0.0.0.0 192.168.200.1 0.0.0.0"},
      {"a mask that makes the gateway the broadcast address", "192.168.1.9 255.255.255.0 192.168.1.11 8.8.8.8 0.0.0.0",
       "192.168.1.9 255.255.255.252 192.168.1.11 8.8.8.8 0.0.0.0",
       "192.168.1.9 255.255.255.252 0.0.0.0 8.8.8.8 0.0.0.0"},
      {"a mask that leaves the gateway outside", "10.0.0.1 255.0.0.0 10.255.255.254 0.0.0.0 0.0.0.0",
       "10.0.0.1 255.255.255.0 10.255.255.254 0.0.0.0 0.0.0.0", "10.0.0.1 255.255.255.0 0.0.0.0 0.0.0.0 0.0.0.0"},
      {"an address that is the name server's", home, "192.168.1.1 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8",
       "192.168.1.1 255.255.255.0 0.0.0.0 0.0.0.0 8.8.8.8"},
      {"an address and a mask that come to a gateway typed before them", "0.0.0.0 0.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0",
       "192.168.1.5 255.255.255.0 10.0.0.1 0.0.0.0 0.0.0.0", "192.168.1.5 255.255.255.0 0.0.0.0 0.0.0.0 0.0.0.0"},
      {"a gateway off the subnet", home, "192.168.1.20 255.255.255.0 192.168.200.1 192.168.1.1 8.8.8.8", ""},
      {"the set's own address as gateway", home, "192.168.1.20 255.255.255.0 192.168.1.20 192.168.1.1 8.8.8.8", ""},
      {"the set's own address as name server", home, "192.168.1.20 255.255.255.0 192.168.1.1 192.168.1.20 8.8.8.8",
       ""},
      {"the subnet's broadcast address as name server", home,
       "192.168.1.20 255.255.255.0 192.168.1.1 192.168.1.1 192.168.1.255", ""},
      {"the subnet's network address as own", home, "192.168.1.0 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8", ""},
      {"loopback as own", home, "127.0.0.1 255.255.255.0 192.168.1.1 192.168.1.1 8.8.8.8", ""},
      {"a mask that is no run of ones", home, "192.168.1.20 255.0.255.0 192.168.1.1 192.168.1.1 8.8.8.8", ""},
      {"a multicast name server", home, "192.168.1.20 255.255.255.0 192.168.1.1 224.0.0.1 8.8.8.8", ""},
      {"nothing given", home, "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0", "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0"},
      {"a gateway before any address", "0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0 0.0.0.0",
       "0.0.0.0 0.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0", "0.0.0.0 0.0.0.0 10.0.0.1 0.0.0.0 0.0.0.0"},
      {"another valid set at once", home, "10.0.0.1 255.0.0.0 10.255.255.254 10.0.0.53 0.0.0.0",
       "10.0.0.1 255.0.0.0 10.255.255.254 10.0.0.53 0.0.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XPM_IFConfig before = Config(c.before), written = Config(c.written);
    // The start is laid over what the case before left, so it must be taken whole before the
    // second write can tell anything.
    ASSERT_EQ(XPM_LAN_SetIFConfig(0, &before), 0);
    ASSERT_EQ(Kept(), c.before);
    EXPECT_EQ(XPM_LAN_SetIFConfig(0, &written), c.kept.empty() ? XPM_ERR_INVALID_ARGUMENT : 0);
    EXPECT_EQ(Kept(), c.kept.empty() ? c.before : c.kept);
  }
}

constexpr uint32_t Address(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return a << 24 | b << 16 | c << 8 | d; }

// The page learns from Settle which addresses a change empties, in order.
TEST_F(AddressRulesTest, SettleNamesTheAddressesItEmpties) {
  using namespace address_rules;
  const Addresses before = {Address(192, 168, 1, 20), Address(255, 255, 255, 0), Address(192, 168, 1, 1),
                            Address(192, 168, 1, 21), Address(192, 168, 1, 1)};
  ASSERT_TRUE(AllStand(before));
  Addresses after = before;
  after[IP] = Address(192, 168, 1, 1);
  std::vector<int> emptied;
  // Settle compares the two sets, empties entries of after in place and writes their indices to
  // the list. Moving the set to .1 collides with the gateway and DNS2 but not with DNS1 at .21.
  ASSERT_TRUE(Settle(before, after, &emptied));
  EXPECT_EQ(emptied, (std::vector<int>{Gateway, DNS2}));
  EXPECT_EQ(after[DNS1], before[DNS1]);
  EXPECT_EQ(after[Gateway], 0u);
  EXPECT_TRUE(AllStand(after));
  // Here no change is involved: a gateway equal to the set's own address fails the check by
  // itself.
  EXPECT_FALSE(AllStand(Addresses{Address(192, 168, 1, 20), Address(255, 255, 255, 0), Address(192, 168, 1, 20), 0, 0}));
}

}  // namespace
