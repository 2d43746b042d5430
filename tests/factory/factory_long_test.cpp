// The long factory operations: the Wi-Fi test in its three steps against a
// stick that is a folder of the set, the speed test, the ADC check, the
// addresses, and that none of it reaches the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "factory_fixture.h"
#include "platform/oam.h"
#include "platform/xpm_network.h"
#include "platform/xpm_oem.h"
#include "uart_reader.h"

namespace {

using FactoryTesting::Result;
using FactoryTesting::Send;
using TestSupport::MiddlewareCalls;

// WlanFile puts this in the stick's file, and the first Wi-Fi test then searches every output for
// it. It has to stay a text that nothing else would print, or that search means nothing.
constexpr const char* kPassPhrase = "tulip-garden-42";

// Adds a queue of follow-up codes to the simulated set. The base fixture's driver thread and
// NextFollowUp both pump the middleware, so a report may arrive on either thread;
// follow_ups_mutex_ guards the queue for that reason.
class FactoryLong : public FactoryTesting::FactorySet {
 protected:
  void SetUp() override {
    // The base set-up resets the platform, so the sink and the wireless device come after it. The
    // fault test has to enable the device again after its own resets.
    FactorySet::SetUp();
    XPMSIM_SetReportSink(
        [](void* self, std::uint32_t kind, const void* data, std::uint32_t length) {
          // The code is the second 32-bit word, at byte offset 4, so a report under 8 bytes is
          // dropped before memcpy could read past its end.
          if (kind != 106 || length < 8) return;
          std::uint32_t code;
          std::memcpy(&code, static_cast<const unsigned char*>(data) + 4, sizeof code);
          auto* test = static_cast<FactoryLong*>(self);
          std::lock_guard<std::mutex> lock(test->follow_ups_mutex_);
          test->follow_ups_.push_back(code);
        },
        this);
    ASSERT_EQ(XPM_WLAN_Enable(1), 0);
  }
  void TearDown() override {
    // The sink holds a bare pointer to this test and the driver thread is still pumping here. It
    // is taken out before the base class joins that thread and before the queue is destroyed.
    XPMSIM_SetReportSink(nullptr, nullptr);
    FactorySet::TearDown();
  }
  // A stick: the set's folder /dev/<device> holding the test file.
  void Stick(const std::string& device, const std::string& file_text) {
    std::filesystem::path folder = root_.path() + "/dev/" + device;
    std::filesystem::create_directories(folder);
    // With an empty text the device folder exists without the file. The temporary stream closes at
    // the end of the statement, so the text is on disk before a command reads it.
    if (!file_text.empty()) std::ofstream(folder / "wlan_test.txt") << file_text;
  }
  // The follow-up code the OEM layer delivers on a later cycle.
  std::uint32_t NextFollowUp() {
    // Pumping by 0 hands over what is already due without moving the timeline. It must come before
    // the lock: the sink takes the same non-recursive mutex, possibly on this thread. Codes come
    // out oldest first, and 0 means none is waiting.
    XPMSIM_Pump(0);
    std::lock_guard<std::mutex> lock(follow_ups_mutex_);
    if (follow_ups_.empty()) return 0;
    std::uint32_t code = follow_ups_.front();
    follow_ups_.erase(follow_ups_.begin());
    return code;
  }
  std::mutex follow_ups_mutex_;
  std::vector<std::uint32_t> follow_ups_;
};

// The main antenna's threshold is written as ant_a and the sub antenna's as ant_b. The fault
// table's "three lines" text has no ant_b and is reported like a missing file.
std::string WlanFile(const std::string& main_th = "-60", const std::string& sub_th = "-60") {
  return std::string("key ") + kPassPhrase + "\nssid HomeNet\nant_b " + sub_th + "\nant_a " + main_th + "\n";
}

TEST_F(FactoryLong, TheWifiTestReportsOnScreenAndOnTheUartInEachOwnForm) {
  EnterFactoryMode();
  Stick("sdc1", WlanFile());
  // Both levels are above the file's -60 thresholds, so the RSSI step passes.
  XPMSIM_SetWlanRssi(-45, -52, 0);
  // Discards earlier terminal output, so that the exact comparison below starts at this test's
  // first byte.
  uart_.Drain();
  // Capturing starts before the first step and ends after the last, so the search for the pass
  // phrase covers the standard output of all three.
  testing::internal::CaptureStdout();

  Result start = Send(0x40EE04FBu);
  EXPECT_EQ(start.kind, factory::kResultMessage);
  EXPECT_EQ(start.form, factory::kFormLargeMessage);
  EXPECT_EQ(start.text, "WLAN:testing");
  EXPECT_EQ(start.value, 0);
  // The first command just shows its message and leaves the work to this code. The test takes the
  // code from the queue and sends it itself.
  ASSERT_EQ(NextFollowUp(), 0x40EA43BCu);

  Result check = Send(0x40EA43BCu);
  EXPECT_EQ(check.returned, 1);
  EXPECT_EQ(check.kind, factory::kResultNone) << "WLAN:testing stays";
  EXPECT_EQ(MiddlewareCalls("XPM_WLAN_JoinNetwork"), std::vector<std::string>{"XPM_WLAN_JoinNetwork(HomeNet)"});
  char mounted[32];
  EXPECT_EQ(XPMSIM_MountedDevice("/mnt/factory/wlan", mounted, sizeof mounted), 0) << "unmounted after reading";
  EXPECT_TRUE(std::filesystem::is_directory(root_.path() + "/mnt/factory/wlan")) << "the set's mount point";

  // The test plays the part of the join's result here; this command finishes the report and gives
  // the whole screen text at once.
  Result connected = Send(factory::kCodeWlanConnected);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(connected.returned, 1);
  EXPECT_EQ(connected.value, 0xA0);
  EXPECT_EQ(connected.text,
            "Check VID,PID:OK\nCheck MacAddress:OK\nAP Connect:OK\n"
            "check RSSI: OK\n RSSI Main: -45 Sub: -52\nAP Disconnect:OK");
  // The terminal's form differs from the screen's: lines end in CR LF, "check RSSI:OK" has no
  // space after the colon, the RSSI line has no leading space, and "WLAN:testing" comes first.
  const std::string uart = "WLAN:testing\r\nCheck VID,PID:OK\r\nCheck MacAddress:OK\r\nAP Connect:OK\r\n"
                           "check RSSI:OK\r\nRSSI Main: -45 Sub: -52\r\nAP Disconnect:OK\r\n";
  std::string line = uart_.Read(uart.size());
  EXPECT_EQ(line, uart);
  // The pass phrase appears nowhere.
  EXPECT_EQ(out.find(kPassPhrase), std::string::npos) << out;
  EXPECT_EQ(line.find(kPassPhrase), std::string::npos);
  for (const std::string& call : TestSupport::LoggedCalls()) EXPECT_EQ(call.find(kPassPhrase), std::string::npos) << call;
  // Shows that the capture really holds the file-reading step, so not finding the pass phrase in
  // it counts for something.
  EXPECT_NE(out.find("USB DATA READ OK"), std::string::npos);
  // The test is over: a late result is ignored.
  EXPECT_EQ(Send(factory::kCodeWlanConnected).returned, 0);
}

TEST_F(FactoryLong, TheWifiTestFailsOnEachKindOfFault) {
  struct Case {
    const char* name;
    const char* revinfo;  // null: the command fails
    std::string file;     // "" no file on the stick
    int rssi_main;
    bool connects;
    // 0 means the check ended the test itself and its own result is the report. 1 means it waits
    // for the join, so a second command must bring the report, even one that says NG.
    int returned;
    const char* screen;
    const char* uart;
  };
  // A fault before the join shows just the failing line on screen, while the terminal has already
  // had the steps that passed: "no file" gives one screen line but three UART lines. With -61
  // against a threshold of -60 the main antenna fails, yet the test still goes on to disconnect.
  const Case cases[] = {
      {"truncated vendor id", "vendorid 0x\ndeviceid 0x4346\n", WlanFile(), -45, true, 0, "Check VID,PID:NG\n",
       "Check VID,PID:NG\r\n"},
      {"empty answer", "", WlanFile(), -45, true, 0, "Check VID,PID:NG\n", "Check VID,PID:NG\r\n"},
      {"no wl tool", nullptr, WlanFile(), -45, true, 0, "Check VID,PID:NG\n", "Check VID,PID:NG\r\n"},
      {"no file", "vendorid 0x14e4\ndeviceid 0x4346\n", "", -45, true, 0, "File Not Found:wlan_test.txt\n",
       "Check VID,PID:OK\r\nCheck MacAddress:OK\r\nFile Not Found:wlan_test.txt\r\n"},
      {"three lines", "vendorid 0x14e4\ndeviceid 0x4346\n", "ssid HomeNet\nkey abc\nant_a -60\n", -45, true, 0,
       "File Not Found:wlan_test.txt\n", "Check VID,PID:OK\r\nCheck MacAddress:OK\r\nFile Not Found:wlan_test.txt\r\n"},
      {"weak main antenna", "vendorid 0x14e4\ndeviceid 0x4346\n", WlanFile("-60"), -61, true, 1,
       "Check VID,PID:OK\nCheck MacAddress:OK\nAP Connect:OK\ncheck RSSI: NG\n RSSI Main: -61 Sub: -50\n"
       "AP Disconnect:OK",
       "Check VID,PID:OK\r\nCheck MacAddress:OK\r\nAP Connect:OK\r\ncheck RSSI:NG\r\nRSSI Main: -61 Sub: -50\r\n"
       "AP Disconnect:OK\r\n"},
      {"no connection", "vendorid 0x14e4\ndeviceid 0x4346\n", WlanFile(), -45, false, 1,
       "Check VID,PID:OK\nCheck MacAddress:OK\nAP Connect:NG\n",
       "Check VID,PID:OK\r\nCheck MacAddress:OK\r\nAP Connect:NG\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so each starts from a fresh state. Recording and the wireless
    // device are turned on after the platform reset, and the /dev folder is removed so that an
    // earlier case's stick cannot serve the "no file" case.
    factory::ResetState();
    TVCTL_ResetPlatform();
    XPMSIM_SetCallRecording(1);
    ASSERT_EQ(XPM_WLAN_Enable(1), 0);
    std::filesystem::remove_all(root_.path() + "/dev");
    EnterFactoryMode();
    XPMSIM_SetWlanRevinfo(c.revinfo);
    XPMSIM_SetWlanRssi(c.rssi_main, -50, 0);
    if (!c.file.empty()) Stick("sda", c.file);
    uart_.Drain();
    // Starts at the second step, which is why no expected UART text begins with "WLAN:testing".
    Result check = Send(0x40EA43BCu);
    Result report = check;
    if (check.returned == 1) {
      EXPECT_EQ(check.kind, factory::kResultNone);
      report = Send(c.connects ? factory::kCodeWlanConnected : factory::kCodeWlanFailed);
    }
    EXPECT_EQ(report.returned, c.returned);
    EXPECT_EQ(report.kind, factory::kResultMessage);
    EXPECT_EQ(report.value, 0xA0);
    EXPECT_EQ(report.text, c.screen);
    EXPECT_EQ(uart_.Read(std::strlen(c.uart)), c.uart);
    char mounted[32];
    // The mount point must be free after failures too, whether or not the case got as far as
    // mounting.
    EXPECT_EQ(XPMSIM_MountedDevice("/mnt/factory/wlan", mounted, sizeof mounted), 0);
  }
}

TEST_F(FactoryLong, TheSpeedTestMeasuresTheSetsOwnServer) {
  struct Case {
    int rate;
    bool info_fails;
    const char* text;
  };
  // The rate must be above 24000: 24001 passes and 24000 is a performance fault. A rate of 0
  // counts as no connection, and so does failing to get the server's details, however fast the
  // server is.
  const Case cases[] = {{24001, false, "DLNA:OK"},
                        {24000, false, "DLNA:NG(Performance)"},
                        {1, false, "DLNA:NG(Performance)"},
                        {0, false, "DLNA:NG(Connection)"},
                        {30000, true, "DLNA:NG(Connection)"}};
  EnterFactoryMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    XPMSIM_SetHttpSpeed(c.rate);
    XPMSIM_FailCall("OAM_PlatformMiscs_GetSpeedTestInfo", c.info_fails ? 3 : 0);
    Result start = Send(0x40EE7F80u);
    EXPECT_EQ(start.text, "DLNA:testing");
    // Taking the code here also empties the queue, so the next case does not read a stale one.
    ASSERT_EQ(NextFollowUp(), 0x40EE7F81u);
    XPMSIM_ClearCalls();
    Result speed = Send(0x40EE7F81u);
    EXPECT_EQ(speed.text, c.text);
    EXPECT_EQ(speed.value, 0x30);
    std::vector<std::string> fetched = MiddlewareCalls("BCM_HTTP_Speed");
    if (c.info_fails) {
      EXPECT_TRUE(fetched.empty());
    } else {
      ASSERT_EQ(fetched.size(), 1u);
      // Finding the text at position 0 checks the start of the logged call and leaves its later
      // arguments open.
      EXPECT_EQ(fetched[0].find(std::string("BCM_HTTP_Speed(") + XPMSIM_SpeedTestServer() +
                                ", test/ulmar_speed_test.dat"),
                0u);
    }
    // The short timeout is put back to 30 even when no fetch was made; otherwise later HTTP calls
    // would keep the 2.
    EXPECT_EQ(MiddlewareCalls("BCM_Set_http_timeout"),
              (std::vector<std::string>{"BCM_Set_http_timeout(2)", "BCM_Set_http_timeout(30)"}));
  }
}

TEST_F(FactoryLong, TheAdcCheckJudgesRedAndBlue) {
  struct Case {
    int red, green, blue;
    const char* text;
  };
  // Red passes at 3277 and fails at 3276; blue passes at 4914 and fails at 4915. Green is 0 and
  // 9999 in the passing cases, which shows it is not judged.
  const Case cases[] = {{4096, 0, 4096, "ADC Adjust : OK"},
                        {3277, 9999, 4914, "ADC Adjust : OK"},
                        {3276, 4096, 4096, "ADC Adjust : NG! Make sure you are using 100% Colorbar!"},
                        {4096, 4096, 4915, "ADC Adjust : NG! Make sure you are using 100% Colorbar!"}};
  EnterFactoryMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    OAM_SetCustomizedProperty(20, c.red);
    OAM_SetCustomizedProperty(21, c.green);
    OAM_SetCustomizedProperty(22, c.blue);
    Result r = Send(0x40EEA35Cu);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.value, 0x30);
  }
  // The colours are still those of the last case, which gave the colour bar advice. The bare "NG"
  // shows that a failing call decides the answer before the colours do.
  XPMSIM_FailCall("XPM_SetExtOemPathProperty", 4);
  EXPECT_EQ(Send(0x40EEA35Cu).text, "ADC Adjust : NG");
  XPMSIM_FailCall("XPM_SetExtOemPathProperty", 0);
}

TEST_F(FactoryLong, TheMacCodeTakesOnlyAPlainUnicastAddress) {
  struct Case {
    const char* name;
    std::string text;  // the record's 20 bytes, as given
    bool set;
  };
  // The lowest bit of the first byte marks a group address: 02 has it clear and is taken, 01 and
  // FF have it set and are refused. Twenty zeros fill the text field to its end, leaving no room
  // for a terminator.
  const Case cases[] = {
      {"plain", std::string("00:1a:7d:21:0c:50") + '\0', true},
      {"upper case", std::string("02:1A:7D:21:0C:50") + '\0', true},
      {"broadcast", std::string("FF:FF:FF:FF:FF:FF") + '\0', false},
      {"multicast", std::string("01:00:5e:00:00:01") + '\0', false},
      {"short", std::string("00:1a:7d:21:0c") + '\0', false},
      {"not hex", std::string("00:1a:7d:21:0c:5g") + '\0', false},
      {"no terminator in the record", std::string(20, '0'), false},
      {"dashes", std::string("00-1a-7d-21-0c-50") + '\0', false},
  };
  EnterFactoryMode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XPMSIM_ClearCalls();
    uart_.Drain();
    Result r = Send(FactoryTesting::Record(0x40EA41BEu, c.text));
    // A refused address also returns 1, so refusal shows only in the missing middleware call and
    // the silent terminal.
    EXPECT_EQ(r.returned, 1);
    // Six pairs of digits and five colons make 17 characters; this drops the terminator. Letter
    // case is kept, as the upper case address must read back as typed.
    std::string address = c.text.substr(0, 17);
    if (c.set) {
      EXPECT_EQ(MiddlewareCalls("XPM_LAN_SetMacAddr"), std::vector<std::string>{"XPM_LAN_SetMacAddr(0, " + address + ")"});
      const std::string line = "The MAC address was changed OK to " + address + ".\r\n";
      EXPECT_EQ(uart_.Read(line.size()), line);
      char now[XPM_MAC_TEXT_SIZE] = {};
      ASSERT_EQ(XPM_LAN_GetMacAddr(0, now), 0);
      EXPECT_EQ(std::string(now), address);
    } else {
      EXPECT_TRUE(MiddlewareCalls("XPM_LAN_SetMacAddr").empty());
      EXPECT_EQ(uart_.Drain(), "");
    }
  }
}

// The other fields stay, but for a gateway that the factory address leaves
// off its subnet: the middleware empties it rather than hold an address the
// set would refuse.
TEST_F(FactoryLong, TheDefaultAddressIsTheSetsFactoryAddress) {
  EnterFactoryMode();
  const struct {
    std::uint8_t gateway[4];
    std::uint8_t kept[4];
  } cases[] = {{{192, 168, 100, 1}, {192, 168, 100, 1}}, {{10, 0, 0, 1}, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    XPM_IFConfig before{};
    // Starts from the other mode, so that the 0 read back below shows the command changed it.
    before.mode = 1;
    std::memcpy(before.gateway, c.gateway, 4);
    const std::uint8_t dns[4] = {8, 8, 8, 8};
    std::memcpy(before.dns1, dns, 4);
    ASSERT_EQ(XPM_LAN_SetIFConfig(0, &before), 0);
    Result r = Send(0x40EE9F60u);
    EXPECT_EQ(r.text, "Default MAC address/IP address writing");
    XPM_IFConfig after{};
    ASSERT_EQ(XPM_LAN_GetIFConfig(0, &after), 0);
    EXPECT_EQ(after.mode, 0);
    char address[16];
    std::snprintf(address, sizeof address, "%u.%u.%u.%u", after.address[0], after.address[1], after.address[2],
                  after.address[3]);
    EXPECT_STREQ(address, XPMSIM_FactoryDefaultAddress());
    EXPECT_EQ(after.subnet_mask[3], 0);
    EXPECT_EQ(after.subnet_mask[0], 255);
    // The gateway byte is widened to unsigned so that a failure prints it as a number and not as a
    // character.
    EXPECT_EQ(std::memcmp(after.gateway, c.kept, 4), 0) << unsigned{c.gateway[0]};
    EXPECT_EQ(std::memcmp(after.dns1, dns, 4), 0) << "the name server stays";
  }
}

// The board's command runner knows the factory tests' commands only, and
// every path of them stays inside the set's root.
TEST_F(FactoryLong, NoCommandReachesTheHost) {
  // A path beside the root, not under it. Removing it first keeps a leftover of an earlier run
  // from failing the check that the host was not touched.
  const std::string host_probe = root_.path() + "-outside";
  std::filesystem::remove_all(host_probe);
  const std::string mount_cmd = "mkdir -p " + host_probe + " && mount -t vfat /dev/sda " + host_probe;
  // The refused forms are an unknown command, ".." in the device, ".." in the mount point, a
  // folder made in one place but mounted in another, a second command added at the end, and
  // unmounting the root.
  const char* refused[] = {
      "touch /tmp/factory-probe",
      "mkdir -p /mnt/x && mount -t vfat /dev/../../etc /mnt/x",
      "mkdir -p /mnt/../../x && mount -t vfat /dev/sda /mnt/../../x",
      "mkdir -p /mnt/x && mount -t vfat /dev/sda /mnt/y",
      "mkdir -p /mnt/x && mount -t vfat /dev/sda /mnt/x; reboot",
      "umount /",
  };
  for (const char* command : refused) EXPECT_NE(BCM_syscall_system(command), 0) << command;
  EXPECT_EQ(BCM_syscall_popen("cat /etc/passwd", "r"), nullptr);
  EXPECT_EQ(BCM_syscall_popen("cat /mnt/../etc/passwd", "r"), nullptr);
  EXPECT_EQ(BCM_syscall_popen("sh -c id", "r"), nullptr);
  // An error code alone would not prove that nothing ran, so the first command's effect is looked
  // for on the host.
  EXPECT_FALSE(std::filesystem::exists("/tmp/factory-probe"));

  // A stick mounts inside the root only, even on an absolute host-looking path.
  Stick("sda", WlanFile());
  // The mount form is accepted for an absolute path, but the folder appears under the set's root
  // with the whole path appended to it.
  ASSERT_EQ(BCM_syscall_system(mount_cmd.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(host_probe)) << "made on the host";
  EXPECT_TRUE(std::filesystem::is_directory(root_.path() + host_probe));
  // Reading goes through the same mapping: the path given is the host-looking one, and the first
  // word found is "key", with which WlanFile's text begins.
  std::FILE* file = BCM_syscall_popen(("cat " + host_probe + "/wlan_test.txt").c_str(), "r");
  ASSERT_NE(file, nullptr);
  char key[16] = {};
  EXPECT_EQ(std::fscanf(file, "%15s", key), 1);
  EXPECT_STREQ(key, "key");
  BCM_syscall_pclose(file);
  EXPECT_EQ(BCM_syscall_system(("umount " + host_probe).c_str()), 0);
}

}  // namespace
