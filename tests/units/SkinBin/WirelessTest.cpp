/*
 * Exercises the network set-up of a wrapper against a simulated radio, wired port and connection
 * tester. A call such as a scan or join starts work that finishes in simulated time: XPMSIM_Pump
 * moves that time on, results arrive as reports at a sink, and the tests then read the reports and
 * the loaded records. The report list is shared by the whole file and is emptied before a step
 * whose reports are compared. Kind 81 carries connection tests, 82 the end of a scan and 84 the
 * outcome of a join.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SkinBinFixture.h"
#include "platform/control.h"
#include "platform/xpm_network.h"

namespace {

using namespace SkinBinTests;

// Guards the list while a report is added, so that the sink may be called from another thread.
std::mutex reportsMutex;
std::vector<std::vector<int32_t>> reports;  // kind, then the payload's words

// Stores one report as its kind followed by the payload in 32-bit words. The copy avoids reading
// through a misaligned pointer, and up to three bytes left over at the end are dropped: a payload
// of 14 bytes gives three words.
void Collect(void*, uint32_t kind, const void* data, uint32_t length) {
  std::vector<int32_t> report{static_cast<int32_t>(kind)};
  for (uint32_t at = 0; at + 4 <= length; at += 4) {
    int32_t word = 0;
    std::memcpy(&word, static_cast<const char*>(data) + at, 4);
    report.push_back(word);
  }
  std::lock_guard<std::mutex> lock(reportsMutex);
  reports.push_back(report);
}

// The wireless set-up over the simulated radio and the access points of the
// data file: HomeNet (WPA2, WPS), Neighbour5G, a network hiding its name,
// CafeGuest (open) and OldRouter (out of range).
class WirelessTest : public SkinBinTest {
 protected:
  // The list is emptied before the sink is installed, and the sink is in place before the wrapper
  // exists. Network type 1 comes last, as it switches the radio on, which scans and joins need.
  void SetUp() override {
    SkinBinTest::SetUp();
    XPMSIM_ResetNetwork();
    XPMSIM_SetCallRecording(1);
    reports.clear();
    XPMSIM_SetReportSink(&Collect, nullptr);
    wrapper = NewWrapper(true);
    net = &wrapper->Network;
    wrapper->OnSetNetworkType(1);
  }
  // The sink goes first, so nothing the reset or the base class does can still reach the list.
  void TearDown() override {
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_ResetNetwork();
    SkinBinTest::TearDown();
  }
  // Picks the reports of one kind and drops the kind itself, so {84, 2} is returned as {2}.
  std::vector<std::vector<int32_t>> ReportsOf(int32_t kind) {
    std::vector<std::vector<int32_t>> found;
    for (const auto& r : reports)
      if (r[0] == kind) found.push_back(std::vector<int32_t>(r.begin() + 1, r.end()));
    return found;
  }
  // Pumps the full 3000 ms a scan takes before loading. Loading sooner would run into the wait
  // that the last test covers.
  int32_t ScanAndLoad(const char* ssid = "") {
    net->WLAN_ScanAccessPoint(S(ssid));
    XPMSIM_Pump(3000);
    return net->WLAN_LoadAccessPoints();
  }
  // Reads just the first AccessPointCount slots, since the count says how much of the slot array
  // is filled.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < net->AccessPointCount; ++i) names.push_back(A(net->AccessPoints[i]->NetworkName));
    return names;
  }
  // Builds a join request. A security value of 255 does not fit the signed byte and is stored as
  // -1, and KeyLength is the full length of the key, even when that exceeds the 64 characters that
  // are sent.
  Structures::WLAN_Connection* Connection(const std::string& ssid, const std::string& key, int security) {
    auto* connection = Ew::New<Structures::WLAN_Connection>();
    connection->NetworkName = S(ssid);
    connection->Key = S(key);
    connection->SecurityMethod = static_cast<int8_t>(security);
    connection->KeyLength = static_cast<uint8_t>(key.size());
    return connection;
  }
  SkinBin::Wrapper* wrapper = nullptr;
  // Points into the wrapper, so it is usable only while that wrapper lives and is set anew for
  // each test.
  SkinBin::NetworkSetup* net = nullptr;
};

TEST_F(WirelessTest, ScanReportsAfterItsDelayAndKeepsTheNamedNetworksInOrder) {
  // A stale count shows that starting a scan empties the list at once, not when the results
  // arrive.
  net->AccessPointCount = 7;
  net->WLAN_ScanAccessPoint(S(""));
  EXPECT_EQ(net->AccessPointCount, 0);
  EXPECT_EQ(CallsOf("XPM_WLAN_Scan"), std::vector<std::string>{"XPM_WLAN_Scan((all))"});
  // One millisecond short of the 3000 ms scan, and then the last one, to pin down the moment of
  // the report.
  XPMSIM_Pump(2999);
  EXPECT_TRUE(ReportsOf(82).empty()) << "the radio is still listening";
  XPMSIM_Pump(1);
  EXPECT_EQ(ReportsOf(82), std::vector<std::vector<int32_t>>{{0}});

  EXPECT_EQ(net->WLAN_LoadAccessPoints(), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"HomeNet", "Neighbour5G", "CafeGuest"}))
      << "the hidden network is skipped, the one out of range not heard";
  Structures::WLAN_Info* home = net->AccessPoints[0];
  EXPECT_EQ(A(home->Bssid), "00:24:A5:11:20:01");
  EXPECT_EQ(home->State, 255) << "not joined";
  EXPECT_EQ(home->Channel, 6) << "radio channel";
  EXPECT_EQ(home->StatusByte, 0) << "taken from the status record only";
  EXPECT_EQ(home->SecurityMethod, 4) << "WPA2 with AES";
  EXPECT_EQ(home->Signal, 4) << "82 of 100 is the top step";
  EXPECT_EQ(net->AccessPoints[1]->Channel, 36);
  EXPECT_EQ(net->AccessPoints[1]->Signal, 2) << "55 of 100";
  EXPECT_EQ(net->AccessPoints[2]->Signal, 1) << "30 of 100";

  // A scan for one name finds only it.
  EXPECT_EQ(ScanAndLoad("CafeGuest"), 1);
  EXPECT_EQ(Names(), std::vector<std::string>{"CafeGuest"});
}

TEST_F(WirelessTest, ACountBeyondTheTwentySlotsIsClampedToThem) {
  // Removes the access points of the data file, so the 20 slots are filled by the 25 added here
  // alone.
  XPMSIM_ClearAccessPoints();
  for (int i = 0; i < 25; ++i) {
    char name[8], bssid[20];
    std::snprintf(name, sizeof name, "AP%02d", i);
    std::snprintf(bssid, sizeof bssid, "02:00:00:00:00:%02x", i);
    XPMSIM_AddAccessPoint(name, bssid, 0, "", 1, 0);
  }
  EXPECT_EQ(ScanAndLoad(), 20);
  std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "AP00");
  // The first 20 found are kept, AP00 to AP19, and the remaining five are dropped.
  EXPECT_EQ(names.back(), "AP19");
}

TEST_F(WirelessTest, JoinsCompleteLaterWithAStatusByRule) {
  const std::string longKey = std::string(64, 'k');
  XPMSIM_AddAccessPoint("LongKey", "02:00:00:00:00:aa", 3, longKey.c_str(), 1, 0);
  // Makes this network WPA2 with TKIP, which is the method 5 its case asks for.
  ASSERT_EQ(XPMSIM_SetAccessPointOption("LongKey", "cipher=tkip"), 0);
  struct Case {
    const char* ssid;
    std::string key;
    int security;
    int32_t status;  // of report 84: 2 joined, 0 no such network, 3 wrong key
  };
  const Case cases[] = {
      {"HomeNet", "tulip-garden-42", 4, 2},
      {"HomeNet", "tulip-garden-42", 255, 2},  // the method left to the radio
      {"HomeNet", "tulip-garden-41", 4, 3},
      {"HomeNet", "tulip-garden-42", 5, 3},  // TKIP where the network has AES
      {"CafeGuest", "", 255, 2},
      {"OldRouter", "0123456789", 1, 0},  // out of range
      {"Nowhere", "whatever", 4, 0},
      {"LongKey", longKey + "EXTRA1", 5, 2},  // only the first 64 characters travel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ssid) + " " + std::to_string(c.security));
    // Each case begins joined to HomeNet, so that leaving the old network can be observed even
    // when the new join fails.
    ASSERT_TRUE(net->WLAN_JoinNetwork(Connection("HomeNet", "tulip-garden-42", 4)));
    XPMSIM_Pump(2000);
    ASSERT_TRUE(XPMSIM_JoinedNetwork(nullptr, 0));
    // Drops the report of the preparing join, which would otherwise be counted with that of the
    // case.
    reports.clear();
    EXPECT_TRUE(net->WLAN_JoinNetwork(Connection(c.ssid, c.key, c.security))) << "the join starts";
    EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 0) << "the old network was left first";
    // A join takes 2000 ms: nothing may be reported after 1999, and exactly one report is due a
    // millisecond later.
    XPMSIM_Pump(1999);
    EXPECT_TRUE(ReportsOf(84).empty()) << "the radio is still looking";
    XPMSIM_Pump(1);
    EXPECT_EQ(ReportsOf(84), std::vector<std::vector<int32_t>>{{c.status}});
    char ssid[40] = "";
    EXPECT_EQ(XPMSIM_JoinedNetwork(ssid, sizeof ssid), c.status == 2 ? 1 : 0);
    if (c.status == 2) {
      EXPECT_EQ(std::string(ssid), c.ssid);
    }
  }
  // A join left before it completes reports nothing.
  reports.clear();
  ASSERT_TRUE(net->WLAN_JoinNetwork(Connection("CafeGuest", "", 255)));
  // Quits before the 2000 ms are over; the long pump then proves that the pending report was
  // cancelled and not just late.
  net->WLAN_QuitNetwork();
  XPMSIM_Pump(5000);
  EXPECT_TRUE(ReportsOf(84).empty());
  // With the radio off nothing can be joined.
  wrapper->OnSetNetworkType(0);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(net->WLAN_JoinNetwork(Connection("HomeNet", "tulip-garden-42", 4)));
  char expected[64];
  std::snprintf(expected, sizeof expected, "XPM_WLAN_JoinNetwork fail.  Error code 0x%x\n", XPM_WLAN_ERR_RADIO_OFF);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
}

// The security method, encryption, 802.11 modes and rate of a scan entry.
TEST_F(WirelessTest, ScanEntriesCarryTheMethodCipherModesAndRate) {
  XPMSIM_ClearAccessPoints();
  struct Case {
    const char* ssid;
    int security;
    const char* options[3];
    int method, encryption, modes;
    int32_t rate;
  };
  // Security and cipher together give the method: 2 is WPA, read as 2 with AES and 3 with TKIP,
  // and 3 is WPA2, read as 4 and 5. Encryption reads 0 for open, 1 for WEP, 2 for TKIP and 3 for
  // AES. Without options the modes are 0x0E and the rate is 288.
  const Case cases[] = {
      {"Open", 0, {}, 0, 0, 0x0E, 288},
      {"Wep", 1, {"modes=2"}, 1, 1, 0x02, 288},
      {"WpaAes", 2, {}, 2, 3, 0x0E, 288},
      {"WpaTkip", 2, {"cipher=tkip", "rate=108"}, 3, 2, 0x0E, 108},
      {"Wpa2Aes", 3, {"cipher=aes"}, 4, 3, 0x0E, 288},
      {"Wpa2Tkip", 3, {"cipher=tkip", "modes=15", "rate=600"}, 5, 2, 0x0F, 600},
  };
  for (const Case& c : cases) {
    XPMSIM_AddAccessPoint(c.ssid, "02:00:00:00:00:01", c.security, "k", 1, 0);
    // Unused option slots are null and are passed over.
    for (const char* option : c.options)
      if (option) {
        ASSERT_EQ(XPMSIM_SetAccessPointOption(c.ssid, option), 0) << option;
      }
  }
  // Options with a bad value or an unknown network are refused. The loop below also shows that the
  // refusals left "Open" with its defaults.
  EXPECT_EQ(XPMSIM_SetAccessPointOption("Open", "cipher=rc4"), -1);
  EXPECT_EQ(XPMSIM_SetAccessPointOption("Open", "modes=16"), -1);
  EXPECT_EQ(XPMSIM_SetAccessPointOption("Nowhere", "rate=10"), -1);
  // The entries come back in the order they were added, which lets the loop below match them to
  // the cases by index.
  ASSERT_EQ(ScanAndLoad(), static_cast<int32_t>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.ssid);
    Structures::WLAN_Info* info = net->AccessPoints[i];
    EXPECT_EQ(info->SecurityMethod, c.method);
    EXPECT_EQ(info->Encryption, c.encryption);
    EXPECT_EQ(info->Protocol, c.modes);
    EXPECT_EQ(info->Rate, c.rate);
  }
}

TEST_F(WirelessTest, StatusOfTheJoinedNetworkMarksItInTheList) {
  ASSERT_TRUE(net->WLAN_JoinNetwork(Connection("HomeNet", "tulip-garden-42", 4)));
  XPMSIM_Pump(2000);
  Structures::WLAN_Info* status = net->WLAN_GetStatus();
  EXPECT_EQ(status->State, 1);
  EXPECT_EQ(A(status->NetworkName), "HomeNet");
  EXPECT_EQ(A(status->Bssid), "00:24:A5:11:20:01");
  EXPECT_EQ(status->Signal, 4) << "signal step of the status record";
  EXPECT_EQ(status->StatusByte, 0) << "2.4 GHz band";
  // Scanning does not end the join: the entry of the joined network loads with state 1 and the
  // others keep 255.
  ScanAndLoad();
  ASSERT_GE(net->AccessPointCount, 2);
  EXPECT_EQ(net->AccessPoints[0]->State, 1);
  EXPECT_EQ(net->AccessPoints[1]->State, 255);

  // A quoted name loses its quotes; the radio on but not joined is state 0.
  XPMSIM_AddAccessPoint("\"Quoted\"", "02:00:00:00:00:01", 0, "", 1, 0);
  ASSERT_TRUE(net->WLAN_JoinNetwork(Connection("\"Quoted\"", "", 255)));
  XPMSIM_Pump(2000);
  EXPECT_EQ(A(net->WLAN_GetStatus()->NetworkName), "Quoted");
  net->WLAN_QuitNetwork();
  EXPECT_EQ(net->WLAN_GetStatus()->State, 0);
  EXPECT_EQ(A(net->WLAN_GetStatus()->NetworkName), "");
}

TEST_F(WirelessTest, WpsJoinsByButtonOrByTheSetsOwnPinOrTheLabelsPin) {
  int32_t pin = net->WPS_GeneratePin();
  ASSERT_GT(pin, 0);
  // The generated PIN must also be the one the radio holds, as the join by own PIN below depends
  // on it.
  EXPECT_EQ(pin, XPMSIM_LastWPSPin());
  // The eighth digit is the WPS checksum of the first seven.
  int32_t accum = 0;
  // Takes the digits in pairs from the right, weighting them 3 and 1. For 12345670 the sum is (21
  // + 6) + (15 + 4) + (9 + 2) + 3 = 60, so the check digit is 0. The outer remainder below turns a
  // result of 10 into 0.
  for (int32_t digits = pin / 10; digits; digits /= 100) accum += 3 * (digits % 10) + (digits / 10) % 10;
  EXPECT_EQ(pin % 10, (10 - accum % 10) % 10);

  struct Case {
    const char* what;
    uint8_t ownPin;
    int32_t mode;        // non-zero: push button
    std::string pin;
    bool joins;
  };
  char own[16];
  // The PIN travels as text, so it is padded to eight digits; as a number it would lose its
  // leading zeros.
  std::snprintf(own, sizeof own, "%08d", pin);
  // The owner of the PIN matters as much as its digits: the set's own PIN is refused when OwnPin
  // is 0, because it is then compared with the label's. Digits after the eighth are ignored, and
  // the push button needs no PIN.
  const Case cases[] = {
      {"own PIN", 1, 0, own, true},
      {"another PIN", 1, 0, "12345670", false},
      {"own PIN with more digits", 1, 0, std::string(own) + "99", true},
      {"the PIN on the access point's label", 0, 0, "55512343", true},
      {"own PIN taken for the label's", 0, 0, own, false},
      {"push button", 0, 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves the network joined by the case before, so a join seen later belongs to this case.
    net->WLAN_QuitNetwork();
    reports.clear();
    auto* wps = Ew::New<Structures::WPS_Connection>();
    wps->OwnPin = c.ownPin;
    wps->PushButton = c.mode;
    wps->NetworkName = S("HomeNet");
    wps->Pin = S(c.pin);
    net->WPS_Join(wps);
    EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), 0) << "the registrar answers later";
    XPMSIM_Pump(2000);
    EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), c.joins ? 1 : 0);
    EXPECT_EQ(ReportsOf(84), std::vector<std::vector<int32_t>>{{c.joins ? 2 : 3}});
  }
}

TEST_F(WirelessTest, AFailedPinGenerationIsAFailureAndTheFallbackIsASetting) {
  // A built-in number is used until the setting exists; a stored value then takes its place
  // without a new wrapper.
  EXPECT_EQ(net->WPSFallbackPin(), 2816349);
  wrapper->PersistentData->PutInteger(S("WPSFallbackPin"), 40000009);
  EXPECT_EQ(net->WPSFallbackPin(), 40000009);

  XPMSIM_FailCall("XPM_GenerateWPSPin", 3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(net->WPS_GeneratePin(), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n XPM_GenerateWPSPin connection returns error\n");
  XPMSIM_FailCall("XPM_GenerateWPSPin", 0);
}

TEST_F(WirelessTest, DevicesFollowTheNetworkType) {
  struct Case {
    int32_t type;
    int wired, wireless, activated;
  };
  // Type 1 selects the wireless device, and both 0 and 5 the wired one. The unknown 5 is still
  // stored and read back unchanged.
  for (Case c : {Case{1, 0, 1, 1}, Case{0, 1, 0, 0}, Case{5, 1, 0, 0}}) {
    SCOPED_TRACE(c.type);
    wrapper->OnSetNetworkType(c.type);
    EXPECT_EQ(net->LAN_GetDevState(0), c.wired);
    EXPECT_EQ(net->LAN_GetDevState(1), c.wireless);
    EXPECT_EQ(net->LAN_GetActivatedDev(), c.activated);
    EXPECT_EQ(wrapper->OnGetNetworkType(), c.type) << "stored";
    EXPECT_EQ(wrapper->GetCurrentLanDevId(), c.type == 1 ? 1 : 0);
  }
  // The last type left the wired device as the active one, so disabling it leaves none, which is
  // reported as -1.
  XPM_Eth_Enable(0);
  EXPECT_EQ(net->LAN_GetActivatedDev(), -1);
  XPM_Eth_Enable(1);
  EXPECT_EQ(net->LAN_GetLinkState(0), 1) << "the data file plugs the cable in";
  XPMSIM_SetWiredLink(0);
  EXPECT_EQ(net->LAN_GetLinkState(0), 0);

  // The address setters apply the whole record to the device of the type.
  wrapper->OnSetNetworkType(1);
  // Loads the current record first, because each address setter sends the whole record and not
  // just its own field.
  wrapper->LoadIfConfiguration();
  XPMSIM_ClearCalls();
  wrapper->OnSetAutoSetup(0);
  // The address is packed with its first part in the highest byte: C0, A8, 01 and 14 are 192, 168,
  // 1 and 20.
  wrapper->OnSetIPAddress(int32_t(0xC0A80114));
  EXPECT_EQ(CallsOf("XPM_LAN_SetIFConfig").back(), "XPM_LAN_SetIFConfig(1, 0)");
  XPM_IFConfig state{};
  ASSERT_EQ(XPM_LAN_GetIFState(1, &state), 0);
  EXPECT_EQ(std::vector<int>(state.address, state.address + 4), (std::vector<int>{192, 168, 1, 20}));
}

TEST_F(WirelessTest, HardwareAddressIsUpperCaseAndEmptyOnFailure) {
  EXPECT_EQ(A(net->LAN_GetMacAddr(0)), "00:1A:7D:21:0C:4E");
  EXPECT_EQ(A(net->LAN_GetMacAddr(1)), "00:1A:7D:21:0C:4F");
  XPMSIM_FailCall("XPM_LAN_GetMacAddr", 7);
  testing::internal::CaptureStdout();
  // On an error the address is an empty string, not null, and the error number is printed.
  EXPECT_EQ(A(net->LAN_GetMacAddr(1)), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "XPM_LAN_GetMacAddr returned error 7\n");
  XPMSIM_FailCall("XPM_LAN_GetMacAddr", 0);
}

TEST_F(WirelessTest, ConnectionTestMasksAndResults) {
  struct Case {
    int32_t asked;
    const char* sent;
  };
  // A value outside 0 to 15 is replaced by 15, which asks for all tests, and is not cut down to
  // its low bits: 40 & 15 would be 8, yet 15 is sent.
  for (Case c : {Case{-1, "15"}, Case{15, "15"}, Case{16, "15"}, Case{40, "15"}, Case{5, "5"}}) {
    XPMSIM_ClearCalls();
    net->LAN_TestConnection(c.asked);
    EXPECT_EQ(CallsOf("XPM_LAN_Test_Network"), std::vector<std::string>{std::string("XPM_LAN_Test_Network(") + c.sent + ")"})
        << c.asked;
  }
  reports.clear();
  net->LAN_TestConnection(5);
  net->LAN_QuitTestConnection();
  XPMSIM_Pump(5000);
  EXPECT_TRUE(ReportsOf(81).empty()) << "a test that was quit reports nothing";
  // Moves to the wired device, whose cable is plugged in, so that the repeated test has a link to
  // work with.
  wrapper->OnSetNetworkType(0);
  net->LAN_TestConnection(5);
  XPMSIM_Pump(5000);
  // Words: NTP (2: not asked), DNS, throughput; each test reports when done.
  EXPECT_EQ(ReportsOf(81), (std::vector<std::vector<int32_t>>{{2, 1, 0}, {2, 1, 18000}}));
}

// The mask's bits choose the tests; each reports what the set's services
// file (or the console) says it finds, and a set without a link fails each.
TEST_F(WirelessTest, ConnectionTestReportsEachTestAsItIsDone) {
  using Reports = std::vector<std::vector<int32_t>>;
  struct Case {
    const char* what;
    int32_t mask;
    int dns, ntp, throughput;
    bool cable;
    Reports expected;
  };
  // Bit 1 selects DNS, bit 2 NTP and bit 4 throughput, run in that order. A report repeats the
  // results so far, so mask 15 gives three growing reports and mask 2 gives just {0, 2, 0}. A
  // failed DNS test does not stop the throughput test, and without a link the selected tests still
  // report, as failures.
  const Case cases[] = {
      {"all three pass", 15, 1, 1, 18000, true, {{2, 1, 0}, {1, 1, 0}, {1, 1, 18000}}},
      {"NTP fails", 15, 1, 0, 5000, true, {{2, 1, 0}, {0, 1, 0}, {0, 1, 5000}}},
      {"DNS fails, throughput measured", 5, 0, 1, 300, true, {{2, 0, 0}, {2, 0, 300}}},
      {"NTP alone", 2, 1, 0, 300, true, {{0, 2, 0}}},
      {"the reserved bit alone", 8, 1, 1, 300, true, {}},
      {"no link", 15, 1, 1, 18000, false, {{2, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XPMSIM_ResetNetwork();
    wrapper->OnSetNetworkType(0);
    ASSERT_EQ(XPMSIM_SetConnectionTest(c.dns, c.ntp, c.throughput), 0);
    XPMSIM_SetWiredLink(c.cable ? 1 : 0);
    // Emptied after the set-up calls, so the comparison sees the reports of this case alone.
    reports.clear();
    net->LAN_TestConnection(c.mask);
    XPMSIM_Pump(5000);
    EXPECT_EQ(ReportsOf(81), c.expected);
  }
  // DNS and NTP accept 0 or 1, and the throughput may be neither negative nor as large as
  // 10000001; other values are refused.
  for (auto values : {std::array<int, 3>{2, 1, 0}, {1, -1, 0}, {1, 1, -5}, {1, 1, 10000001}})
    EXPECT_EQ(XPMSIM_SetConnectionTest(values[0], values[1], values[2]), -1);
  XPMSIM_ResetNetwork();
}

TEST_F(WirelessTest, MiddlewareFailuresPrintTheirMessages) {
  struct Case {
    const char* function;
    std::function<void()> call;
    const char* printed;
  };
  // Besides the message, some calls check the fallback value: device and link state read as 0 and
  // the network name as an empty string. The text must match exactly, including where the line
  // breaks stand.
  const Case cases[] = {
      {"XPM_LAN_GetDeviceState", [this] { EXPECT_EQ(net->LAN_GetDevState(0), 0); },
       "XPM_LAN_GetDeviceState returned error 9\n"},
      {"XPM_LAN_GetLinkStatus", [this] { EXPECT_EQ(net->LAN_GetLinkState(0), 0); },
       "XPM_LAN_GetLinkStatus returned error 9\n"},
      {"XPM_LAN_NetMonitor_Status", [this] { net->LAN_IsMonitorEnabled(1); },
       "\n XPM_LAN_NetMonitor_Status to 1 returns error!"},
      {"XPM_LAN_NetMonitor_Enable", [this] { net->LAN_EnableMonitor(true); },
       "\n XPM_LAN_NetMonitor_Enable to 1 returns error!"},
      {"XPM_WLAN_Scan", [this] { net->WLAN_ScanAccessPoint(S("HomeNet")); }, "XPM_WLAN_SCAN FAILED\n"},
      {"XPM_WLAN_StatusEx", [this] { EXPECT_EQ(A(net->WLAN_GetStatus()->NetworkName), ""); },
       "\n XPM_WLAN_StatusEx returns error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    XPMSIM_FailCall(c.function, 9);
    testing::internal::CaptureStdout();
    c.call();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    // Lifts the failure before the next case, so a captured text holds the message of one
    // function.
    XPMSIM_FailCall(c.function, 0);
  }
  // With the failures lifted, the same two calls work again and agree with each other.
  net->LAN_EnableMonitor(true);
  EXPECT_EQ(net->LAN_IsMonitorEnabled(1), 1);
}

TEST_F(WirelessTest, LoadingBeforeTheScanHasEndedWaitsASecondOnTheSetsClock) {
  // Must be switched before loading starts, so that its wait is timed by the manual clock and not
  // by real time.
  TVCTL_UseManualClock(1);
  net->AccessPointCount = 4;
  net->WLAN_ScanAccessPoint(S(""));
  // Loading blocks this thread, so another one has to move the clock. It first waits until a timed
  // waiter exists: advancing earlier would pass the second before the wait began, and the load
  // would then never be released.
  std::thread clock([] {
    EXPECT_EQ(TVCTL_WaitForTimedWaiters(1, 5000), 1);
    TVCTL_AdvanceClock(1000);
  });
  // Simulated time is not pumped, so the scan cannot have ended; after its one-second wait the
  // load gives up with 0 entries.
  EXPECT_EQ(net->WLAN_LoadAccessPoints(), 0);
  // The helper must have finished before the manual clock is switched off, as it still works on
  // that clock.
  clock.join();
  TVCTL_UseManualClock(0);
  EXPECT_EQ(net->AccessPointCount, 0);
  ASSERT_NE(net->Status.get(), nullptr) << "the status is read again";
}

}  // namespace
