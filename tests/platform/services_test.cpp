/*
 * Drives the simulated set's service side through its public calls and checks the answers: the
 * parsed data file, rating regions, CEC devices, USB media, wireless scans and joins, and the
 * UART. Time passes only when a test pumps the simulator, so a delayed answer is checked by
 * pumping up to its moment and then past it. Reports arrive through a sink given as a plain
 * function pointer, which is why the captured ones are kept in namespace-level vectors that tests
 * clear. Input files are written below the fixture's root, and teardown puts the line-up and the
 * sink back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/services_data.h"
#include "platform/xpm_cec.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_network.h"
#include "platform/xpm_rrt.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_usb.h"
#include "platform_fixture.h"

namespace {

class ServicesTest : public SimulatedSet {
 protected:
  // The base fixture sets the platform up first; the rating region is reset on top of that.
  void SetUp() override {
    SimulatedSet::SetUp();
    XPMSIM_ResetRatingRegion();
  }
  // Undoes what a test may have left in the simulator, a line-up loaded from a temporary file or a
  // report sink, and does so before the base fixture takes the platform down.
  void TearDown() override {
    char error[256] = "";
    EXPECT_EQ(XPMSIM_LoadLineup(nullptr, error, sizeof error), 0) << error;
    XPMSIM_SetReportSink(nullptr, nullptr);
    SimulatedSet::TearDown();
  }
  // Puts the text in a file below the test's root, replacing an earlier one of that name, and
  // returns its path. The stream is a temporary that closes at the end of its statement, so the
  // file is complete when a caller reads it.
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = root_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(ServicesTest, TheDataFileParsesAndMalformedLinesAreNamed) {
  services::Data data;
  std::string error;
  ASSERT_TRUE(services::Parse(services::DefaultPath(), data, error)) << error;
  // The expected values here and in the wireless tests repeat the data file's lines, so a change
  // to that file has to be made here too.
  EXPECT_EQ(data.mac[1], "00:1a:7d:21:0c:4f");
  ASSERT_EQ(data.access_points.size(), 5u);
  EXPECT_EQ(data.access_points[2].ssid, "Hideaway");
  EXPECT_TRUE(data.access_points[2].hidden) << "it does not send its name";
  EXPECT_EQ(data.access_points[3].key, "") << "an open network";
  EXPECT_FALSE(data.access_points[4].in_range);
  EXPECT_TRUE(data.access_points[2].tkip);
  EXPECT_EQ(services::SecurityMethod(data.access_points[2]), 3) << "WPA with TKIP";
  EXPECT_EQ(services::LinkRate(data.access_points[2]), 108);
  EXPECT_EQ(services::SecurityMethod(data.access_points[0]), 4) << "WPA2 with AES unless told";
  EXPECT_EQ(data.access_points[0].wps_pin, "55512343");
  EXPECT_EQ(data.wps_answer, services::WpsAnswer::kJoin);
  EXPECT_EQ(data.wps_delay_ms, 2000);
  // A label PIN may have four digits as well as eight. It is kept as text, so the leading zeros of
  // 0042 survive.
  services::Data fourDigits;
  ASSERT_TRUE(services::Parse(Write("short.txt", "ap Home 00:11 6 80 3 1 1 key pin=0042\nwps silent\n").c_str(),
                              fourDigits, error)) << error;
  EXPECT_EQ(fourDigits.access_points[0].wps_pin, "0042");
  EXPECT_EQ(fourDigits.wps_answer, services::WpsAnswer::kSilent);
  ASSERT_EQ(data.dimensions.size(), 3u);
  EXPECT_EQ(data.dimensions[0].name, "Entire Audience");
  EXPECT_EQ(data.dimensions[0].levels.size(), 6u);

  struct Case {
    const char* text;
    const char* reason;
  };
  // Each reason starts with the number of the offending line, and comment lines count: after "#
  // fine" the short ap line is reported as ":2:". An eight-digit PIN must end in its WPS checksum.
  // For 1234567 the weighted sum 3+2+9+4+15+6+21 is 60, so the last digit would have to be 0 and
  // 12345678 is refused. 123 has neither four nor eight digits, and 12a4 is not a number.
  const Case cases[] = {
      {"mac ethernet 00:11:22:33:44:55\n", ":1: mac"},
      {"# fine\nap Home 00:11 6 80 3\n", ":2: ap"},
      {"frc 1 2\n", ":1: frc"},
      {"dimension 1 Nothing :\n", ":1: dimension"},
      {"colour blue\n", ":1: unknown keyword colour"},
      {"ap Home 00:11 6 80 3 0 1 key cipher=wep\n", ":1: ap: unknown option cipher=wep"},
      {"ap Home 00:11 6 80 3 0 1 key modes=0\n", ":1: ap: unknown option modes=0"},
      {"ap Home 00:11 6 80 4 0 1 key\n", ":1: ap: security 0-3"},
      {"ap Home 00:11 6 80 3 1 1 key pin=12345678\n", ":1: ap: unknown option pin=12345678"},
      {"ap Home 00:11 6 80 3 1 1 key pin=123\n", ":1: ap: unknown option pin=123"},
      {"ap Home 00:11 6 80 3 1 1 key pin=12a4\n", ":1: ap: unknown option pin=12a4"},
      {"wps maybe\n", ":1: wps"},
      {"wps join soon\n", ":1: wps"},
      {"wps join 10 20\n", ":1: wps"},
      {"wps join 600001\n", ":1: wps: milliseconds"},
  };
  for (const Case& c : cases) {
    // A new object for each case, so nothing parsed from one bad file can reach the next.
    services::Data bad;
    EXPECT_FALSE(services::Parse(Write("bad.txt", c.text).c_str(), bad, error)) << c.text;
    // The reason is searched for anywhere in the message, so text in front of the line number does
    // not matter.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  EXPECT_FALSE(services::Parse((root_ + "/missing.txt").c_str(), data, error));
}

TEST_F(ServicesTest, TheDownloadedRatingRegionComesFromTheDataFile) {
  char name[XPM_RRT_NAME_SIZE] = "";
  int32_t dimensions = 0, levels = 0;
  int8_t graduated = 0;
  ASSERT_EQ(XPM_GetRatingRegionInfo(5, name, &dimensions), 0);
  EXPECT_STREQ(name, "US (50 states + possessions)");
  EXPECT_EQ(dimensions, 3);
  ASSERT_EQ(XPM_GetRatingDimensionInfo(5, 2, name, &graduated, &levels), 0);
  EXPECT_STREQ(name, "Violence");
  EXPECT_EQ(levels, 3);
  EXPECT_EQ(graduated, 1);
  // Dimensions count from 0, so with three of them index 2 is the last and index 3 is refused.
  EXPECT_NE(XPM_GetRatingDimensionInfo(5, 3, name, &graduated, &levels), 0);
}

TEST_F(ServicesTest, CecDevicesOfTheLineUpAreCheckedWhenLoaded) {
  // The cases need input 15 to exist, as their cec lines refer to it by number.
  const std::string sources = "source 0 1 1 Tuner\nsource 15 5 1 HDMI\n";
  struct Case {
    const char* lines;
    bool loads;
  };
  // A cec line gives the address, the input, whether the device is connected, and its name, with
  // "-" for none. Refused are address 16, input 99, which the sources do not have, and a second
  // device on address 4.
  const Case cases[] = {
      {"cec 4 15 1 Player\ncec 3 15 0 -\n", true},
      {"cec 16 15 1 Player\n", false},
      {"cec 4 99 1 Player\n", false},
      {"cec 4 15 1 Player\ncec 4 15 1 Again\n", false},
  };
  for (const Case& c : cases) {
    char error[256] = "";
    std::string path = Write("lineup.txt", sources + c.lines);
    EXPECT_EQ(XPMSIM_LoadLineup(path.c_str(), error, sizeof error) == 0, c.loads) << c.lines << error;
  }
  // Loads the good line-up again, since the loop ended on a refused one. The error buffer may be
  // left out by passing null and size 0.
  ASSERT_EQ(XPMSIM_LoadLineup(Write("lineup.txt", sources + cases[0].lines).c_str(), nullptr, 0), 0);
  unsigned char record[XPM_CEC_RECORD_SIZE] = {};
  // In the record the name starts at byte 5 and byte 20 tells whether the device is connected.
  // Address 3 is listed but not connected, so it still answers, while address 5 is not listed and
  // is refused.
  ASSERT_EQ(XPM_GetCecDevInfo(3, record), 0);
  EXPECT_EQ(record[5], 0) << "no name";
  EXPECT_EQ(record[20], 0) << "not connected";
  ASSERT_EQ(XPM_GetCecDevInfo(4, record), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 5), "Player");
  EXPECT_NE(XPM_GetCecDevInfo(5, record), 0);
}

// Filled by the sink in the next test. The lambda has to turn into a plain function pointer and so
// cannot capture a local vector.
std::vector<std::vector<unsigned char>> sourceRequests;

TEST_F(ServicesTest, AConnectedCecDeviceAsksForItsInput) {
  sourceRequests.clear();
  XPMSIM_SetReportSink(
      [](void*, uint32_t kind, const void* data, uint32_t length) {
        // The bytes are copied out, so they can be compared after the pump has returned.
        if (kind == 71) sourceRequests.emplace_back(static_cast<const unsigned char*>(data),
                                                    static_cast<const unsigned char*>(data) + length);
      },
      nullptr);
  EXPECT_EQ(XPMSIM_CecRequestSource(4), 0) << "the line-up's player on input 15";
  EXPECT_NE(XPMSIM_CecRequestSource(8), 0) << "the console is not connected";
  EXPECT_NE(XPMSIM_CecRequestSource(9), 0) << "nobody there";
  XPMSIM_Pump(0);
  ASSERT_EQ(sourceRequests.size(), 1u);
  // Two 32-bit numbers, low byte first: the input, 15, then the device's address, 4.
  EXPECT_EQ(sourceRequests[0], (std::vector<unsigned char>{15, 0, 0, 0, 4, 0, 0, 0}));
}

std::vector<std::string> updateMedia;

// A medium plugged in tells of the update file it carries, by its set path.
TEST_F(ServicesTest, APluggedMediumReportsItsUpdateFile) {
  updateMedia.clear();
  XPMSIM_SetReportSink(
      [](void*, uint32_t kind, const void* data, uint32_t length) {
        // Built from pointer and length, so the terminating zero that belongs to the report stays
        // in the string and can be checked.
        if (kind == 121) updateMedia.emplace_back(static_cast<const char*>(data), length);
      },
      nullptr);
  std::filesystem::create_directories(root_ + "/mnt/removable/usba/photos");
  std::filesystem::create_directories(root_ + "/mnt/removable/usbb");
  // b.tvu is written before a.tvu, so picking the file by order of creation would not give the
  // expected answer.
  std::ofstream(root_ + "/mnt/removable/usba/b.tvu") << "image";
  std::ofstream(root_ + "/mnt/removable/usba/a.tvu") << "image";
  std::ofstream(root_ + "/mnt/removable/usba/notes.txt") << "text";
  std::ofstream(root_ + "/mnt/removable/usbb/notes.txt") << "text";
  // usbb has a directory but no update file: it is accepted and stays quiet. usbc and disk have no
  // directory, and a name with a path in it is refused even though it points towards usba.
  struct Case {
    const char* name;
    int result;
  } cases[] = {{"usba", 0}, {"usbb", 0}, {"usbc", -1}, {"disk", -1}, {"usb/../usba", -1}, {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(XPMSIM_InsertUSBMedium(c.name), c.result) << c.name;
  EXPECT_EQ(XPMSIM_InsertUSBMedium(nullptr), -1);
  XPMSIM_Pump(0);
  ASSERT_EQ(updateMedia.size(), 1u) << "only the medium with an update file tells";
  // The path is the one the set sees, without the test's root in front.
  EXPECT_EQ(updateMedia[0], std::string("/mnt/removable/usba/a.tvu") + '\0') << "the first by name";
}

TEST_F(ServicesTest, TheRadioAnswersScansInTurn) {
  uint8_t count = 0;
  int32_t more = 0;
  // Room for two records, fewer than the four networks in range, so the call has to leave some
  // out.
  unsigned char entries[2 * XPM_WLAN_RECORD_SIZE];
  EXPECT_EQ(XPM_WLAN_Scan(nullptr), XPM_WLAN_ERR_RADIO_OFF);
  ASSERT_EQ(XPM_WLAN_Enable(1), 0);
  EXPECT_EQ(XPM_WLAN_GetScanResults(entries, 2, &count, &more), XPM_WLAN_ERR_NO_RESULTS);
  ASSERT_EQ(XPM_WLAN_Scan(nullptr), 0);
  // Results cannot be fetched while the scan is under way; the call answers busy and not with a
  // partial list.
  EXPECT_EQ(XPM_WLAN_GetScanResults(entries, 2, &count, &more), XPM_ERR_BUSY);
  ASSERT_EQ(XPM_WLAN_StopScan(), 0);
  EXPECT_EQ(XPMSIM_Pump(5000), 0) << "a stopped scan reports nothing";
  ASSERT_EQ(XPM_WLAN_Scan(nullptr), 0);
  XPMSIM_Pump(3000);
  ASSERT_EQ(XPM_WLAN_GetScanResults(entries, 2, &count, &more), 0);
  // The count is of networks heard, not of records written: 4 heard with room for 2 gives count 4
  // and more 2. A caller that loops over the records must also stop at the size of its own buffer.
  EXPECT_EQ(count, 4) << "every network heard";
  EXPECT_EQ(more, 2) << "left out of the two entries";
  EXPECT_STREQ(reinterpret_cast<const char*>(entries + XPM_WLAN_RECORD_SIZE), "Neighbour5G");
  // Switching the radio off drops the network and a scan under way.
  ASSERT_EQ(XPM_WLAN_Scan(nullptr), 0);
  ASSERT_EQ(XPM_WLAN_Enable(0), 0);
  EXPECT_EQ(XPMSIM_Pump(3000), 0);
}

// Statuses of the WPS reports in order of arrival, cleared before each join so that a case sees
// only its own.
std::vector<int32_t> wpsStatuses;

// WPS joins are answered as set, after the set delay on the set's clock: by
// the first access point whose button was pressed, or by the registrar that
// knows the PIN (the set's own, or the one on the access point's label).
TEST_F(ServicesTest, WpsJoinsAreAnsweredAsSetOnTheSetsClock) {
  XPMSIM_SetReportSink(
      [](void*, uint32_t kind, const void* data, uint32_t length) {
        // A report too short to hold a status is recorded as -1, so it still shows up in the
        // comparison.
        int32_t status = -1;
        if (kind == 84 && length >= 4) std::memcpy(&status, data, 4);
        if (kind == 84) wpsStatuses.push_back(status);
      },
      nullptr);
  ASSERT_EQ(XPM_WLAN_Enable(1), 0);
  int32_t own = 0;
  ASSERT_EQ(XPM_GenerateWPSPin(&own), 0);
  char ownText[16];
  // The PIN comes as a number; padding to eight digits brings back leading zeros it may have lost.
  std::snprintf(ownText, sizeof ownText, "%08d", own);
  char badChecksum[16];
  // Keeps the first seven digits and moves the check digit on by one, wrapping 9 to 0. A PIN of
  // 55512343 would become 55512344, which has the right length but the wrong checksum.
  std::snprintf(badChecksum, sizeof badChecksum, "%07d%d", own / 10, (own % 10 + 1) % 10);

  enum Method { kButton, kOwnPin, kLabelPin };
  struct Case {
    const char* what;
    const char* answer;
    int delay;
    Method method;
    std::string pin;
    int started;  // what the call returns
    int status;   // the report after the delay; -1: none
  };
  // Status 2 means joined, 0 refused, and 3 a PIN that the other side does not know. Malformed
  // PINs are turned down by the call itself and bring no report. The set's own PIN must have eight
  // digits and a right checksum, while a label PIN may also have four, so "5551" is invalid as own
  // PIN but merely wrong as a label PIN. 55512343 is well formed: 15+5+15+1+6+3+12 is 57, and 3
  // brings it to 60.
  const Case cases[] = {
      {"button", "join", 2000, kButton, "", 0, 2},
      {"button, late answer", "join", 30000, kButton, "", 0, 2},
      {"button refused", "refuse", 2000, kButton, "", 0, 0},
      {"button unanswered", "silent", 2000, kButton, "", 0, -1},
      {"own PIN", "join", 2000, kOwnPin, ownText, 0, 2},
      {"own PIN refused", "refuse", 5000, kOwnPin, ownText, 0, 0},
      {"own PIN unanswered", "silent", 2000, kOwnPin, ownText, 0, -1},
      {"another valid PIN as own", "join", 2000, kOwnPin, "55512343", 0, 3},
      {"own PIN with a wrong checksum", "join", 2000, kOwnPin, badChecksum, XPM_ERR_INVALID_ARGUMENT, -1},
      {"four digits as own PIN", "join", 2000, kOwnPin, "5551", XPM_ERR_INVALID_ARGUMENT, -1},
      {"label PIN", "join", 2000, kLabelPin, "55512343", 0, 2},
      {"label PIN with a wrong checksum", "join", 2000, kLabelPin, "55512344", XPM_ERR_INVALID_ARGUMENT, -1},
      {"wrong label PIN", "join", 2000, kLabelPin, ownText, 0, 3},
      {"four digits not on the label", "join", 2000, kLabelPin, "5551", 0, 3},
      {"seven digits", "join", 2000, kLabelPin, "5551234", XPM_ERR_INVALID_ARGUMENT, -1},
      {"not digits", "join", 2000, kLabelPin, "5551234x", XPM_ERR_INVALID_ARGUMENT, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Leaves the network an earlier case joined, so the check at the end of this one speaks of its
    // own join.
    ASSERT_EQ(XPM_WLAN_QuitNetwork(), 0);
    ASSERT_EQ(XPMSIM_SetWpsAnswer(c.answer, c.delay), 0);
    wpsStatuses.clear();
    int started = c.method == kButton ? XPM_WLAN_WPSJoinByPb()
                                      : XPM_WLAN_WPSJoinByPinEx("HomeNet", c.pin.c_str(), c.method == kOwnPin ? 1 : 0);
    EXPECT_EQ(started, c.started);
    // Stops one millisecond short of the answer: with a delay of 2000 the clock moves 1999, then 1
    // more, so an answer that is early or late by a single millisecond is caught.
    XPMSIM_Pump(static_cast<uint32_t>(c.delay - 1));
    EXPECT_TRUE(wpsStatuses.empty()) << "nothing before the delay";
    XPMSIM_Pump(1);
    EXPECT_EQ(wpsStatuses, c.status < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.status});
    // Two more minutes on the clock show that no second answer follows and that a silent access
    // point stays silent.
    XPMSIM_Pump(120000);
    EXPECT_EQ(wpsStatuses.size(), c.status < 0 ? 0u : 1u) << "one answer at most";
    EXPECT_EQ(XPMSIM_JoinedNetwork(nullptr, 0), c.status == 2 ? 1 : 0);
  }

  // A join quit before its answer is never answered; words the console
  // cannot mean are refused.
  ASSERT_EQ(XPMSIM_SetWpsAnswer("join", 2000), 0);
  wpsStatuses.clear();
  ASSERT_EQ(XPM_WLAN_WPSJoinByPb(), 0);
  ASSERT_EQ(XPM_WLAN_QuitNetwork(), 0);
  XPMSIM_Pump(5000);
  EXPECT_TRUE(wpsStatuses.empty());
  // The console's words follow the data file's rules: an unknown answer and a delay of 600001 are
  // refused here as they are there.
  EXPECT_EQ(XPMSIM_SetWpsAnswer("maybe", 2000), -1);
  EXPECT_EQ(XPMSIM_SetWpsAnswer("join", 600001), -1);
  EXPECT_EQ(XPMSIM_SetWpsAnswer(nullptr, 0), -1);
  XPMSIM_SetReportSink(nullptr, nullptr);
}

// A key join as the device interface starts it: the network the set is on
// quit first, then the join request (the key of the services file's line).
int JoinWithKey(const char* ssid, const char* key) {
  if (XPM_WLAN_QuitNetwork() != 0) return -1;
  unsigned char request[XPM_WLAN_JOIN_REQUEST_SIZE] = {};
  std::memcpy(request, ssid, std::strlen(ssid));
  std::memcpy(request + 33, key, std::strlen(key));
  request[99] = 255;
  return XPM_WLAN_JoinNetwork(request);
}

// Gives the name of the joined network, or "none", so one string comparison covers both being on
// the right network and being on no network.
std::string Joined() {
  char ssid[40] = "";
  return XPMSIM_JoinedNetwork(ssid, sizeof ssid) ? ssid : "none";
}

// A join given up before its answer leaves the set on the network it was on:
// a WPS join runs beside it, a key join goes back to it. A join that is
// answered decides: joined, or (a key join) off the network it quit.
TEST_F(ServicesTest, AJoinGivenUpLeavesTheSetOnTheNetworkItWasOn) {
  ASSERT_EQ(XPM_WLAN_Enable(1), 0);
  ASSERT_EQ(JoinWithKey("HomeNet", "tulip-garden-42"), 0);
  XPMSIM_Pump(2000);
  ASSERT_EQ(Joined(), "HomeNet");

  struct Case {
    const char* what;
    const char* wps;  // the access points' WPS answer
    // A plain function pointer, which the captureless lambdas below convert to. That lets WPS and
    // key joins share one table.
    int (*start)();
    bool quit;         // given up before the answer
    const char* after;
  };
  // The order matters, as each case starts on the network the one before left. The set stays on
  // HomeNet through the first four, moves to CafeGuest, comes back, and ends on none after the
  // wrong key.
  const Case cases[] = {
      {"push button given up", "silent", [] { return XPM_WLAN_WPSJoinByPb(); }, true, "HomeNet"},
      {"PIN given up", "silent", [] { return XPM_WLAN_WPSJoinByPinEx("HomeNet", "55512343", 0); }, true, "HomeNet"},
      {"push button refused", "refuse", [] { return XPM_WLAN_WPSJoinByPb(); }, false, "HomeNet"},
      {"key join given up", "join", [] { return JoinWithKey("CafeGuest", ""); }, true, "HomeNet"},
      {"key join answered", "join", [] { return JoinWithKey("CafeGuest", ""); }, false, "CafeGuest"},
      {"back to the first", "join", [] { return JoinWithKey("HomeNet", "tulip-garden-42"); }, false, "HomeNet"},
      {"wrong key answered", "join", [] { return JoinWithKey("Neighbour5G", "wrong-key-00"); }, false, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(XPMSIM_SetWpsAnswer(c.wps, 2000), 0);
    ASSERT_EQ(c.start(), 0);
    if (c.quit) {
      // With a join under way, quitting gives up that join and not the network. For a key join
      // this is the second quit: JoinWithKey has already left HomeNet, and giving up the join
      // brings the set back to it.
      ASSERT_EQ(XPM_WLAN_QuitNetwork(), 0);
    }
    XPMSIM_Pump(5000);
    EXPECT_EQ(Joined(), c.after);
  }
  // Quit with no join under way leaves the network.
  ASSERT_EQ(JoinWithKey("HomeNet", "tulip-garden-42"), 0);
  XPMSIM_Pump(2000);
  ASSERT_EQ(Joined(), "HomeNet");
  ASSERT_EQ(XPM_WLAN_QuitNetwork(), 0);
  EXPECT_EQ(Joined(), "none");
}

// The data file's hidden network sends no name: a scan for every network
// lists it without one, while a scan for its name and a join by its name and
// key (as "Wireless Advance" makes) find it, and the set then shows the name
// it joined by. A wrong key joins nothing, and "-" names the hidden network
// for the console.
TEST_F(ServicesTest, TheHiddenNetworkAnswersToItsName) {
  ASSERT_EQ(XPM_WLAN_Enable(1), 0);
  // Runs one whole scan, for a given name or, with null, for all networks, and returns "name
  // address" for each record. A scan that cannot start or has no results gives an empty list.
  auto scan = [](const char* ssid) {
    std::vector<std::string> names;
    if (XPM_WLAN_Scan(ssid) != 0) return names;
    XPMSIM_Pump(3000);
    unsigned char entries[8 * XPM_WLAN_RECORD_SIZE] = {};
    uint8_t count = 0;
    int32_t more = 0;
    if (XPM_WLAN_GetScanResults(entries, 8, &count, &more) != 0) return names;
    // Bounded by the buffer as well as by the count, because the count can be larger than the
    // number of records that fit.
    for (int i = 0; i < count && i < 8; ++i) {
      const char* entry = reinterpret_cast<const char*>(entries + i * XPM_WLAN_RECORD_SIZE);
      // The name starts at byte 0 and the address at byte 33. A network without a name therefore
      // gives a string that begins with a space.
      names.push_back(std::string(entry) + " " + (entry + 33));
    }
    return names;
  };
  // The networks come in the order of the data file, and the fifth, out of range, is not heard.
  EXPECT_EQ(scan(nullptr), (std::vector<std::string>{"HomeNet 00:24:a5:11:20:01", "Neighbour5G 00:24:a5:11:20:02",
                                                      " 00:24:a5:11:20:03", "CafeGuest 00:24:a5:11:20:04"}));
  EXPECT_EQ(scan("Hideaway"), std::vector<std::string>{"Hideaway 00:24:a5:11:20:03"});

  // The join call accepts a wrong key with 0; the failure shows only once the answer has come, so
  // the clock has to be pumped before checking.
  ASSERT_EQ(JoinWithKey("Hideaway", "wrong-key-00"), 0);
  XPMSIM_Pump(5000);
  EXPECT_EQ(Joined(), "none");
  ASSERT_EQ(JoinWithKey("Hideaway", "hiddenkey88"), 0);
  XPMSIM_Pump(5000);
  EXPECT_EQ(Joined(), "Hideaway");
  uint8_t state = 0;
  unsigned char record[XPM_WLAN_RECORD_SIZE] = {};
  // The status record carries the name too, in the same place as a scan record, although the
  // network itself does not send it.
  ASSERT_EQ(XPM_WLAN_StatusEx(&state, record), 0);
  EXPECT_EQ(state, 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(record), "Hideaway");

  ASSERT_EQ(XPMSIM_RemoveAccessPoint("-"), 0);
  EXPECT_EQ(Joined(), "none") << "the network the set was on went";
  EXPECT_EQ(scan("Hideaway"), std::vector<std::string>{});
}

// The service UART is a pseudo-terminal: nothing of the host's or of the
// set root's /dev/ttyS0. Like a serial line it sends whether anyone listens:
// without a terminal the lines are lost at once, a terminal that does not
// read fills the line and writes then fail instead of stopping the writer,
// and what one terminal left unread does not greet the next.
TEST_F(ServicesTest, TheUartIsAPseudoTerminalThatNeverBlocks) {
  // Before the port is opened a write returns 2, the same result a full line gives later.
  ASSERT_EQ(XPM_PrintStringUART("closed\r\n"), 2);
  ASSERT_EQ(XPM_OpenUART(), 0);
  const std::string device = XPMSIM_UartName();
  EXPECT_EQ(device.rfind("/dev/pts/", 0), 0u) << device;
  const std::string line = std::string(1000, 'u') + "\r\n";
  // Offers 200 lines of 1002 bytes, about 200 kB, far more than a pseudo-terminal buffers, and
  // counts the writes that were refused. A write that blocked would hang the test here.
  auto refusals = [&line] {
    int refused = 0;
    for (int i = 0; i < 200; ++i) refused += XPM_PrintStringUART(line.c_str()) == 2 ? 1 : 0;
    return refused;
  };
  ASSERT_EQ(XPMSIM_UartTerminalAttached(), 0);
  EXPECT_EQ(refusals(), 0) << "nobody listens: every line goes out";

  // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK makes
  // a read with nothing waiting return -1 at once.
  int terminal = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  EXPECT_EQ(XPMSIM_UartTerminalAttached(), 1);
  char byte = 0;
  EXPECT_EQ(read(terminal, &byte, 1), -1) << "nothing from before the terminal came";
  EXPECT_GT(refusals(), 0) << "the line fills up when the terminal does not read";
  // Closed with the line still full, so there are unread lines that the next terminal must not
  // see.
  close(terminal);

  // With the terminal gone the line is no longer full: the write succeeds and its text is lost.
  EXPECT_EQ(XPM_PrintStringUART("lost\r\n"), 0);
  terminal = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  EXPECT_EQ(read(terminal, &byte, 1), -1) << "the last terminal's unread lines are gone";
  EXPECT_EQ(XPM_PrintStringUART("next\r\n"), 0);
  std::string got;
  // The six bytes may arrive in pieces, so reading goes on until all are there. A timeout or a
  // failed read ends the loop, and the comparison below then shows what was received.
  for (int tries = 0; tries < 100 && got.size() < 6; ++tries) {
    pollfd p{terminal, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buffer[16];
    ssize_t n = read(terminal, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, "next\r\n");
  close(terminal);
  EXPECT_EQ(XPM_CloseUART(), 0);
  // Checked after all the writing, to show that none of it created a device file below the set's
  // root.
  EXPECT_FALSE(std::filesystem::exists(root_ + "/dev/ttyS0"));
}

}  // namespace
