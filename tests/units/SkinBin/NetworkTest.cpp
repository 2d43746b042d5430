#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SkinBinFixture.h"
#include "platform/xpm_network.h"

namespace {

using namespace SkinBinTests;
using Getter = int32_t (SkinBin::Wrapper::*)();
using Setter = void (SkinBin::Wrapper::*)(int32_t);

struct Address {
  const char* name;
  Getter get;
  Setter set;
  int32_t leased;  // what the simulated network gives the wired device
  int32_t other;   // another that fits beside the other leased ones
};

const Address Addresses[] = {
    {"IPAddress", &SkinBin::Wrapper::OnGetIPAddress, &SkinBin::Wrapper::OnSetIPAddress, int32_t(0xC0A80114),
     int32_t(0xC0A8014D)},
    {"SubnetMask", &SkinBin::Wrapper::OnGetSubnetMask, &SkinBin::Wrapper::OnSetSubnetMask, int32_t(0xFFFFFF00),
     int32_t(0xFFFF0000)},
    {"DefaultGateway", &SkinBin::Wrapper::OnGetDefaultGateway, &SkinBin::Wrapper::OnSetDefaultGateway,
     int32_t(0xC0A80101), int32_t(0xC0A801FE)},
    {"DNS1", &SkinBin::Wrapper::OnGetDNS1, &SkinBin::Wrapper::OnSetDNS1, int32_t(0xC0A80101), int32_t(0x0A000001)},
    {"DNS2", &SkinBin::Wrapper::OnGetDNS2, &SkinBin::Wrapper::OnSetDNS2, int32_t(0x08080808), int32_t(0x0A000002)},
};

class NetworkTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetNetwork();
    XPMSIM_SetCallRecording(1);
  }
  void TearDown() override {
    XPMSIM_ResetNetwork();
    SkinBinTest::TearDown();
  }
};

TEST_F(NetworkTest, TheFirstUseReadsTheActiveDeviceAndEverySetterReachesTheSet) {
  for (const Address& a : Addresses) {
    SCOPED_TRACE(a.name);
    XPMSIM_ResetNetwork();
    XPMSIM_ClearCalls();
    SkinBin::Wrapper* wrapper = NewWrapper(false);
    EXPECT_EQ(a.leased, (wrapper->*a.get)()) << "read from the wired device";
    EXPECT_EQ(1, wrapper->OnGetAutoSetup());
    wrapper->OnSetAutoSetup(0);
    XPMSIM_ClearCalls();
    (wrapper->*a.set)(a.other);
    EXPECT_EQ(a.other, (wrapper->*a.get)());
    EXPECT_EQ(std::vector<std::string>{"XPM_LAN_SetIFConfig(0, 0)"}, CallsOf("XPM_LAN_SetIFConfig"));
    // The set holds the new address beside the others it had.
    wrapper->IfConfiguration = nullptr;
    EXPECT_EQ(a.other, (wrapper->*a.get)());
    for (const Address& other : Addresses) {
      if (&other != &a && other.leased != a.leased) {
        EXPECT_EQ(other.leased, (wrapper->*other.get)()) << other.name;
      }
    }
  }
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  wrapper->OnSetAutoSetup(1);
  EXPECT_EQ(1, wrapper->OnGetAutoSetup());
  // Another network type: the other device's configuration, no address
  // while the radio has joined no network.
  wrapper->OnSetNetworkType(1);
  EXPECT_EQ(1, wrapper->OnGetAutoSetup());
  EXPECT_EQ(0, wrapper->OnGetIPAddress());
}

TEST_F(NetworkTest, LoadedRecordIsReadPackedAndWrittenBackMostSignificantFirst) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  wrapper->LoadIfConfiguration();
  ASSERT_NE(nullptr, wrapper->IfConfiguration.get());
  EwReclaimMemory();  // the record is held by the device interface
  EXPECT_EQ(1, wrapper->OnGetAutoSetup());
  for (const Address& a : Addresses) EXPECT_EQ(a.leased, (wrapper->*a.get)()) << a.name;
  // The cache follows the record, so it survives the record being dropped.
  wrapper->IfConfiguration = nullptr;
  for (const Address& a : Addresses) EXPECT_EQ(a.leased, (wrapper->*a.get)()) << a.name;
  wrapper->LoadIfConfiguration();

  // Manual addressing: switching it on applies the record at once, the
  // network's addresses now the set's own, then each setter applies the
  // whole record to the wired device.
  XPMSIM_ClearCalls();
  wrapper->OnSetAutoSetup(0);
  EXPECT_EQ(0, wrapper->IfConfiguration->Mode);
  EXPECT_EQ(0, wrapper->OnGetAutoSetup());
  EXPECT_EQ(std::vector<std::string>{"XPM_LAN_SetIFConfig(0, 0)"}, CallsOf("XPM_LAN_SetIFConfig"));
  for (const Address& a : Addresses) EXPECT_EQ(a.leased, (wrapper->*a.get)()) << "kept: " << a.name;
  wrapper->OnSetIPAddress(int32_t(0xAC10FE07));
  wrapper->OnSetDNS2(int32_t(0x01020304));
  EXPECT_EQ(3u, CallsOf("XPM_LAN_SetIFConfig").size());
  for (const std::string& call : CallsOf("XPM_LAN_SetIFConfig")) EXPECT_EQ("XPM_LAN_SetIFConfig(0, 0)", call);
  const uint8_t ip[4] = {0xAC, 0x10, 0xFE, 0x07};
  EXPECT_EQ(0, std::memcmp(ip, wrapper->IfConfiguration->Address, 4));

  // The middleware keeps what was applied: a fresh record reads it back.
  wrapper->IfConfiguration = nullptr;
  wrapper->LoadIfConfiguration();
  EXPECT_EQ(0, wrapper->OnGetAutoSetup());
  EXPECT_EQ(int32_t(0xAC10FE07), wrapper->OnGetIPAddress());
  EXPECT_EQ(int32_t(0x01020304), wrapper->OnGetDNS2());
  EXPECT_EQ(int32_t(0xFFFFFF00), wrapper->OnGetSubnetMask());

  // Automatic addressing again: the properties tell the network's addresses
  // the device now has, not the typed ones the record held.
  wrapper->OnSetAutoSetup(1);
  EXPECT_EQ(1, wrapper->OnGetAutoSetup());
  for (const Address& a : Addresses) EXPECT_EQ(a.leased, (wrapper->*a.get)()) << "leased: " << a.name;
  // Off once more keeps those, not the address typed before.
  wrapper->OnSetAutoSetup(0);
  EXPECT_EQ(int32_t(0xC0A80114), wrapper->OnGetIPAddress());
  wrapper->IfConfiguration = nullptr;
  EXPECT_EQ(0, wrapper->OnGetAutoSetup());
  EXPECT_EQ(int32_t(0xC0A80114), wrapper->OnGetIPAddress()) << "the device holds what the screens show";
}

TEST_F(NetworkTest, AutoSetupWritesModeOneOnlyForOne) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  wrapper->LoadIfConfiguration();
  for (int32_t value : {1, 0, 2, -1}) {
    wrapper->OnSetAutoSetup(value);
    EXPECT_EQ(value == 1 ? 1 : 0, wrapper->IfConfiguration->Mode) << value;
    EXPECT_EQ(value == 1 ? 1 : 0, wrapper->OnGetAutoSetup()) << value;
  }
}

TEST_F(NetworkTest, WirelessNetworkTypeUsesTheWirelessDevice) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  wrapper->NetworkType = 1;
  wrapper->LoadIfConfiguration();
  EXPECT_EQ(0, wrapper->OnGetIPAddress()) << "no network joined: no address from one";
  wrapper->OnSetDNS1(int32_t(0x01010101));
  ASSERT_EQ(1u, CallsOf("XPM_LAN_SetIFConfig").size());
  EXPECT_EQ("XPM_LAN_SetIFConfig(1, 1)", CallsOf("XPM_LAN_SetIFConfig")[0]);
}

TEST_F(NetworkTest, FailedReadGivesAnEmptyRecordAndFailedApplyTellsTheRealState) {
  SkinBin::Wrapper* wrapper = NewWrapper(false);
  XPMSIM_FailCall("XPM_LAN_GetIFState", 5);
  wrapper->LoadIfConfiguration();
  ASSERT_NE(nullptr, wrapper->IfConfiguration.get());
  EXPECT_EQ(0, wrapper->OnGetIPAddress());
  EXPECT_EQ(0, wrapper->OnGetAutoSetup());
  XPMSIM_FailCall("XPM_LAN_GetIFState", 0);
  XPMSIM_FailCall("XPM_LAN_SetIFConfig", 5);
  wrapper->OnSetIPAddress(42);
  EXPECT_TRUE(wrapper->IfApplyFailed);
  EXPECT_EQ(int32_t(0xC0A80114), wrapper->OnGetIPAddress()) << "what the interface holds, not what was written";
  EXPECT_EQ(1, wrapper->OnGetAutoSetup());
  XPMSIM_FailCall("XPM_LAN_SetIFConfig", 0);
  wrapper->OnSetDNS1(int32_t(0x01010101));
  EXPECT_FALSE(wrapper->IfApplyFailed);
  wrapper->LoadIfConfiguration();
  EXPECT_EQ(int32_t(0xC0A80114), wrapper->OnGetIPAddress()) << "the refused record did not reach the device";
}

}  // namespace

namespace {

// At the start the devices follow the network type the viewer chose, when the
// middleware has them otherwise (its own record lost); when they agree,
// nothing is switched.
TEST_F(NetworkTest, AtTheStartTheDevicesFollowTheStoredNetworkType) {
  struct Case {
    int32_t stored;
    int wired, wireless;  // the middleware's devices before
    bool switched;
  };
  const Case cases[] = {
      {1, 1, 0, true}, {1, 0, 1, false}, {0, 0, 1, true}, {0, 1, 0, false}, {1, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.wired << c.wireless);
    XPMSIM_ResetNetwork();
    SkinBin::Wrapper* wrapper = NewWrapper(true);
    wrapper->PersistentData->PutInteger(S("NetworkType"), c.stored);
    ASSERT_EQ(0, XPM_Eth_Enable(c.wired));
    ASSERT_EQ(0, XPM_WLAN_Enable(c.wireless));
    XPMSIM_ClearCalls();
    wrapper->FollowStoredNetworkType();
    EXPECT_EQ(!CallsOf("XPM_WLAN_Enable").empty(), c.switched);
    int8_t on = -1;
    ASSERT_EQ(0, XPM_LAN_GetDeviceState(1, &on));
    EXPECT_EQ(on, c.stored == 1 ? 1 : 0);
    ASSERT_EQ(0, XPM_LAN_GetDeviceState(0, &on));
    EXPECT_EQ(on, c.stored == 1 ? 0 : 1);
  }
}

}  // namespace
