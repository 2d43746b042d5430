// The simulated set's network devices: a wired port with a cable that may be
// plugged in, and a radio that hears a scripted list of access points.
// Scans and joins complete after a delay on the middleware's timeline, and
// their outcome comes as a report: a join succeeds (status 2) or fails by
// rule (status 0 for an unknown or out-of-range network, 3 for a wrong key
// or security method); a radio that is off refuses at once. WPS joins are
// answered as the services file or the console says: taken, refused, or
// never answered, after a delay on the same timeline.
// A WPS join runs beside the network the set is on, which it replaces only
// when it succeeds; a key join follows the quitting of the network the set
// was on. Quitting while a join is under way abandons that join and leaves
// the set on the network it was on before. The radio remembers the network
// last joined and joins it again when it comes up, as after a power cut.
// Keys and PINs never reach the call log.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <utility>

#include <sodium.h>

#include "platform/network_state.h"
#include "platform/services_data.h"
#include "platform/set_state.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_network.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr uint32_t ScanDelayMs = 3000;
// Each test of the connection test reports when it is done.
constexpr uint32_t DnsTestMs = 1000, NtpTestMs = 2000, ThroughputTestMs = 4000;
constexpr uint32_t JoinDelayMs = 2000;
// Connect statuses of report 84.
constexpr int32_t ConnectComplete = 2, ConnectJoinFailed = 0, ConnectWrongKey = 3;
constexpr uint8_t AnySecurityMethod = 255;
constexpr int ScanCompleteKind = 82, ConnectCompleteKind = 84, TestResultsKind = 81;
constexpr int AllTests = 15;

// The network last joined: the radio joins it again when it comes up. Its
// key is checked against a salted digest, never kept.
struct Remembered {
  std::string ssid;
  std::string bssid;
  std::array<uint8_t, 16> salt{};
  std::array<uint8_t, 32> check{};
  bool set = false;
};

struct Radio {
  bool wired_enabled = true;
  bool wireless_enabled = false;
  bool wired_link = false;
  bool monitor = false;
  std::vector<services::AccessPoint> access_points;
  uint32_t scan_generation = 0;
  bool scanning = false;
  bool have_results = false;
  std::vector<services::AccessPoint> results;
  int joined = -1;  // index into access_points
  // The network quit to make way for the join under way (-1: none), to go
  // back to should that join be abandoned.
  int left = -1;
  bool join_pending = false;
  Remembered remembered;
  // Off: scans and joins start but the radio never reports their end.
  bool answers = true;
  uint32_t join_generation = 0;
  uint32_t test_generation = 0;
  services::ConnectionTest test_finds;
  // The results of the test under way, as reported so far.
  int32_t dns_result = XPM_LAN_TEST_NOT_ANSWERED;
  int32_t ntp_result = XPM_LAN_TEST_NOT_ANSWERED;
  int32_t throughput = 0;
  int32_t last_pin = 0;
  services::WpsAnswer wps_answer = services::WpsAnswer::kJoin;
  uint32_t wps_delay_ms = 0;
  uint32_t pin_state = 0x2F6B1D3u;
  // Hardware addresses set by the factory, in place of the data file's.
  std::string mac[2];
};

Radio Fresh() {
  Radio radio;
  const services::Data& data = services::Defaults();
  radio.wired_link = data.wired_link;
  radio.access_points = data.access_points;
  radio.test_finds = data.test;
  radio.wps_answer = data.wps_answer;
  radio.wps_delay_ms = static_cast<uint32_t>(data.wps_delay_ms);
  return radio;
}

Radio& WlanState() {
  static Radio radio = Fresh();
  return radio;
}

// Six pairs of hexadecimal digits joined by colons.
bool WiredUp() { return WlanState().wired_enabled && WlanState().wired_link; }
bool WirelessUp() { return WlanState().wireless_enabled && WlanState().joined >= 0; }

bool Listed(int index) {
  return index >= 0 && static_cast<size_t>(index) < WlanState().access_points.size();
}

std::array<uint8_t, 32> KeyCheck(const std::array<uint8_t, 16>& salt, const services::AccessPoint& ap) {
  std::string text = ap.ssid + '\0' + ap.bssid + '\0' + ap.key;
  std::array<uint8_t, 32> check{};
  crypto_generichash(check.data(), check.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                     salt.data(), salt.size());
  sodium_memzero(text.data(), text.size());
  return check;
}

void Remember(const services::AccessPoint& ap) {
  Remembered& kept = WlanState().remembered;
  if (sodium_init() < 0) return;
  kept.ssid = ap.ssid;
  kept.bssid = ap.bssid;
  randombytes_buf(kept.salt.data(), kept.salt.size());
  kept.check = KeyCheck(kept.salt, ap);
  kept.set = true;
}

// The remembered network, on the air, in range and with the key it had;
// -1 when there is none such.
int FindRemembered() {
  Radio& radio = WlanState();
  const Remembered& kept = radio.remembered;
  if (!kept.set || sodium_init() < 0) return -1;
  for (size_t i = 0; i < radio.access_points.size(); ++i) {
    const services::AccessPoint& ap = radio.access_points[i];
    if (ap.ssid != kept.ssid || ap.bssid != kept.bssid || !ap.in_range) continue;
    std::array<uint8_t, 32> check = KeyCheck(kept.salt, ap);
    if (sodium_memcmp(check.data(), kept.check.data(), check.size()) == 0) return static_cast<int>(i);
  }
  return -1;
}

// A join under way has its answer: what was left for it is not gone back to.
void JoinAnswered() {
  WlanState().join_pending = false;
  WlanState().left = -1;
}

// A join that completes later lands only if its network is still listed.
void JoinLater(int found) {
  Radio& radio = WlanState();
  if (!radio.wireless_enabled || !Listed(found)) return;
  radio.joined = found;
  Remember(radio.access_points[static_cast<size_t>(found)]);
  // Kept at once, as the set's own network settings are.
  set_state::CallDone("XPMSIM_WirelessJoined");
}

void Put(unsigned char* record, size_t at, size_t size, const std::string& text) {
  std::memcpy(record + at, text.data(), std::min(text.size(), size - 1));
}

void FillApRecord(const services::AccessPoint& ap, unsigned char* record) {
  std::memset(record, 0, XPM_WLAN_RECORD_SIZE);
  if (!ap.hidden) Put(record, 0, XPM_WLAN_SSID_SIZE, ap.ssid);
  Put(record, 33, 18, ap.bssid);
  record[51] = static_cast<unsigned char>(services::Encryption(ap));
  record[52] = ap.channel > 14 ? 1 : 0;  // band: 2.4 or 5 GHz
  record[53] = static_cast<unsigned char>(services::SecurityMethod(ap));
  record[54] = static_cast<unsigned char>(services::ProtocolMask(ap));
  record[55] = static_cast<unsigned char>(services::SignalStep(ap));
  record[56] = static_cast<unsigned char>(ap.channel);
  int32_t rate = services::LinkRate(ap);
  std::memcpy(record + 60, &rate, sizeof rate);
}

// The access point a join names: heard, in range, with that name (a hidden
// network answers to its name too).
int FindNetwork(const std::string& ssid) {
  const auto& aps = WlanState().access_points;
  for (size_t i = 0; i < aps.size(); ++i)
    if (!aps[i].ssid.empty() && aps[i].ssid == ssid && aps[i].in_range) return static_cast<int>(i);
  return -1;
}

// One test of the connection test is done: its result joins those
// reported before, and all of them are reported again.
void FinishTest(uint32_t generation, int test) {
  Radio& radio = WlanState();
  if (radio.test_generation != generation) return;
  bool up = WiredUp() || WirelessUp();
  const services::ConnectionTest& finds = radio.test_finds;
  if (test == XPM_LAN_TEST_DNS) radio.dns_result = up ? finds.dns : 0;
  if (test == XPM_LAN_TEST_NTP) radio.ntp_result = up ? finds.ntp : 0;
  if (test == XPM_LAN_TEST_THROUGHPUT) radio.throughput = up ? finds.throughput : 0;
  lineup::ReportWords(TestResultsKind, {radio.ntp_result, radio.dns_result, radio.throughput});
}

void ReportConnect(int status) { lineup::ReportWords(ConnectCompleteKind, {status}); }

// Answers a WPS join after the set delay, unless the join was quit or
// replaced meanwhile or the access points stay silent.
void AnswerWps(int found, int32_t status) {
  Radio& radio = WlanState();
  uint32_t generation = ++radio.join_generation;
  if (radio.wps_answer == services::WpsAnswer::kRefuse) status = status == ConnectComplete ? ConnectJoinFailed : status;
  radio.join_pending = true;
  if (radio.wps_answer == services::WpsAnswer::kSilent) return;
  lineup::After(radio.wps_delay_ms, [generation, found, status] {
    if (WlanState().join_generation != generation || !WlanState().answers) return;
    JoinAnswered();
    if (status == ConnectComplete) JoinLater(found);
    ReportConnect(status);
  });
}

}  // namespace

namespace services {
void ResetRadio() { WlanState() = Fresh(); }
}  // namespace services

namespace network_state {

namespace {
// The hardware addresses a factory code set, in place of the data file's.
const char* const MacKeys[2] = {"network.wired.mac", "network.wireless.mac"};
}  // namespace

void SaveRadio(state_text::Writer& out) {
  const Radio& radio = WlanState();
  const int devices[] = {radio.wired_enabled ? 1 : 0, radio.wireless_enabled ? 1 : 0};
  out.Ints("network.devices", devices, 2);
  for (int device = 0; device < 2; ++device)
    if (!radio.mac[device].empty()) out.Text(MacKeys[device], radio.mac[device]);
  const Remembered& kept = radio.remembered;
  if (!kept.set) return;
  out.Text("network.wireless.ssid", kept.ssid);
  out.Text("network.wireless.bssid", kept.bssid);
  out.Bytes("network.wireless.salt", kept.salt.data(), kept.salt.size());
  out.Bytes("network.wireless.check", kept.check.data(), kept.check.size());
}

void LoadRadio(state_text::Reader& in) {
  Radio& radio = WlanState();
  int devices[] = {radio.wired_enabled ? 1 : 0, radio.wireless_enabled ? 1 : 0};
  in.EachInt("network.devices", devices, 2, 0, 1);
  std::string macs[2];
  for (int device = 0; device < 2; ++device) {
    // As the set takes one: an address that cannot be the device's own
    // leaves it the address it came with.
    std::string mac;
    if (!in.Has(MacKeys[device]) || !in.Text(MacKeys[device], mac, XPM_MAC_TEXT_SIZE - 1)) continue;
    if (network_state::OwnMacAddress(mac))
      macs[device] = mac;
    else
      in.Drop(MacKeys[device]);
  }
  // The network joined: its four keys together.
  Remembered kept;
  const char* fields[] = {"network.wireless.ssid", "network.wireless.bssid", "network.wireless.salt",
                          "network.wireless.check"};
  const size_t mark = in.Mark();
  int present = 0;
  for (const char* field : fields) present += in.Has(field) ? 1 : 0;
  if (present != 0) {
    for (const char* field : fields)
      if (!in.Has(field)) in.Drop(field);
    in.Text(fields[0], kept.ssid, XPM_WLAN_SSID_SIZE - 1);
    in.Text(fields[1], kept.bssid, 17);
    in.Bytes(fields[2], kept.salt.data(), kept.salt.size());
    in.Bytes(fields[3], kept.check.data(), kept.check.size());
    kept.set = !in.Falls(mark, "network.wireless");
    if (!kept.set) kept = Remembered{};
  }
  radio.wired_enabled = devices[0] != 0;
  radio.wireless_enabled = devices[1] != 0;
  radio.mac[0] = macs[0];
  radio.mac[1] = macs[1];
  radio.remembered = kept;
  radio.left = -1;
  radio.join_pending = false;
  // The radio comes up and joins the network it was on.
  radio.joined = radio.wireless_enabled ? FindRemembered() : -1;
}

bool LinkUp(int wireless) { return wireless ? WirelessUp() : WiredUp(); }

bool OwnMacAddress(const std::string& text) {
  if (text.size() != XPM_MAC_TEXT_SIZE - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    bool colon = i % 3 == 2;
    if (colon ? text[i] != ':' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  bool zeros = true;
  for (size_t i = 0; i < text.size(); i += 3) zeros = zeros && text.compare(i, 2, "00") == 0;
  // The first octet's lowest bit marks a group address; broadcast is one.
  const int first = std::stoi(text.substr(0, 2), nullptr, 16);
  return !zeros && (first & 1) == 0;
}

void ForgetRadio() {
  Radio& radio = WlanState();
  radio.wired_enabled = true;
  radio.wireless_enabled = false;
  radio.joined = -1;
  radio.left = -1;
  radio.join_pending = false;
  ++radio.join_generation;
  radio.remembered = Remembered{};
}

}  // namespace network_state

extern "C" {

int XPM_Eth_Enable(int on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Eth_Enable", "%d", on);
  if (call.Injected()) return call.Done(call.Injected());
  WlanState().wired_enabled = on != 0;
  return call.Done(0);
}

int XPM_WLAN_Enable(int on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_WLAN_Enable", "%d", on);
  if (call.Injected()) return call.Done(call.Injected());
  Radio& radio = WlanState();
  bool was_on = radio.wireless_enabled;
  radio.wireless_enabled = on != 0;
  if (!radio.wireless_enabled) {
    radio.joined = -1;
    radio.left = -1;
    radio.join_pending = false;
    radio.scanning = false;
    ++radio.scan_generation;
    ++radio.join_generation;
  } else if (!was_on) {
    // Switched on again, the radio goes back to the network it knows.
    radio.joined = FindRemembered();
  }
  return call.Done(0);
}

int XPM_LAN_GetDeviceState(int wireless, int8_t* state) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_GetDeviceState", "%d", wireless);
  if (call.Injected()) return call.Done(call.Injected());
  if (!state || wireless < 0 || wireless > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *state = static_cast<int8_t>(wireless ? WlanState().wireless_enabled : WlanState().wired_enabled);
  call.Out("%d", *state);
  return call.Done(0);
}

int XPM_LAN_GetMacAddr(int wireless, char* mac) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_GetMacAddr", "%d", wireless);
  if (call.Injected()) return call.Done(call.Injected());
  if (!mac || wireless < 0 || wireless > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const std::string& set = WlanState().mac[wireless];
  const std::string& address = set.empty() ? services::Defaults().mac[wireless] : set;
  if (address.empty()) return call.Done(XPM_WLAN_ERR_NOT_FOUND);
  std::memset(mac, 0, XPM_MAC_TEXT_SIZE);
  std::memcpy(mac, address.data(), std::min<size_t>(address.size(), XPM_MAC_TEXT_SIZE - 1));
  call.Out("%s", mac);
  return call.Done(0);
}

int XPM_LAN_SetMacAddr(int wireless, const char* mac) {
  Guard guard(lineup::Lock());
  std::string text = mac ? std::string(mac, strnlen(mac, XPM_MAC_TEXT_SIZE)) : std::string();
  lineup::Call call("XPM_LAN_SetMacAddr", "%d, %s", wireless, text.c_str());
  if (call.Injected()) return call.Done(call.Injected());
  if (wireless < 0 || wireless > 1 || !network_state::OwnMacAddress(text)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Kept with the set's state, as the board keeps it in its flash.
  WlanState().mac[wireless] = text;
  return call.Done(0);
}

int XPM_LAN_GetLinkStatus(int wireless, uint8_t* state) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_GetLinkStatus", "%d", wireless);
  if (call.Injected()) return call.Done(call.Injected());
  if (!state || wireless < 0 || wireless > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *state = (wireless ? WirelessUp() : WiredUp()) ? 1 : 0;
  call.Out("%d", *state);
  return call.Done(0);
}

int XPM_LAN_NetMonitor_Status(int device, uint8_t* on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_NetMonitor_Status", "%d", device);
  if (call.Injected()) return call.Done(call.Injected());
  if (!on) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *on = WlanState().monitor ? 1 : 0;
  call.Out("%d", *on);
  return call.Done(0);
}

int XPM_LAN_NetMonitor_Enable(int on) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_NetMonitor_Enable", "%d", on);
  if (call.Injected()) return call.Done(call.Injected());
  WlanState().monitor = on != 0;
  return call.Done(0);
}

int XPM_LAN_Test_Network(int mask) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_Test_Network", "%d", mask);
  if (call.Injected()) return call.Done(call.Injected());
  if (mask < 1 || mask > AllTests) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Radio& radio = WlanState();
  uint32_t generation = ++radio.test_generation;
  radio.dns_result = radio.ntp_result = XPM_LAN_TEST_NOT_ANSWERED;
  radio.throughput = 0;
  const std::pair<int, uint32_t> tests[] = {
      {XPM_LAN_TEST_DNS, DnsTestMs}, {XPM_LAN_TEST_NTP, NtpTestMs}, {XPM_LAN_TEST_THROUGHPUT, ThroughputTestMs}};
  for (const auto& [test, delay] : tests)
    if (mask & test) lineup::After(delay, [generation, test = test] { FinishTest(generation, test); });
  return call.Done(0);
}

int XPM_LAN_Test_Network_Quit(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_LAN_Test_Network_Quit");
  if (call.Injected()) return call.Done(call.Injected());
  ++WlanState().test_generation;
  return call.Done(0);
}

int XPM_WLAN_Scan(const char* ssid) {
  Guard guard(lineup::Lock());
  std::string wanted = ssid ? std::string(ssid, strnlen(ssid, XPM_WLAN_SSID_SIZE - 1)) : std::string();
  lineup::Call call("XPM_WLAN_Scan", "%s", ssid ? wanted.c_str() : "(all)");
  if (call.Injected()) return call.Done(call.Injected());
  Radio& radio = WlanState();
  if (!radio.wireless_enabled) return call.Done(XPM_WLAN_ERR_RADIO_OFF);
  radio.scanning = true;
  uint32_t generation = ++radio.scan_generation;
  bool all = ssid == nullptr;
  lineup::After(ScanDelayMs, [generation, all, wanted] {
    Radio& r = WlanState();
    if (r.scan_generation != generation || !r.answers) return;
    r.scanning = false;
    r.have_results = true;
    r.results.clear();
    for (const services::AccessPoint& ap : r.access_points) {
      if (!ap.in_range || !(all || (!ap.ssid.empty() && ap.ssid == wanted))) continue;
      r.results.push_back(ap);
      // A hidden network answers a scan for its name with the name.
      if (!all) r.results.back().hidden = false;
    }
    lineup::ReportWords(ScanCompleteKind, {0});
  });
  return call.Done(0);
}

int XPM_WLAN_StopScan(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_WLAN_StopScan");
  if (call.Injected()) return call.Done(call.Injected());
  Radio& radio = WlanState();
  if (radio.scanning) {
    radio.scanning = false;
    ++radio.scan_generation;
  }
  return call.Done(0);
}

int XPM_WLAN_GetScanResults(void* entries, int capacity, uint8_t* count, int32_t* more) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_WLAN_GetScanResults", "%d", capacity);
  if (call.Injected()) return call.Done(call.Injected());
  if (!entries || !count || capacity < 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Radio& radio = WlanState();
  if (radio.scanning) return call.Done(XPM_ERR_BUSY);
  if (!radio.have_results) return call.Done(XPM_WLAN_ERR_NO_RESULTS);
  size_t found = std::min<size_t>(radio.results.size(), 255);
  size_t written = std::min(found, static_cast<size_t>(capacity));
  auto* bytes = static_cast<unsigned char*>(entries);
  for (size_t i = 0; i < written; ++i) FillApRecord(radio.results[i], bytes + i * XPM_WLAN_RECORD_SIZE);
  *count = static_cast<uint8_t>(found);
  if (more) *more = static_cast<int32_t>(found - written);
  call.Out("%zu", found);
  return call.Done(0);
}

int XPM_WLAN_StatusEx(uint8_t* state, void* record) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_WLAN_StatusEx");
  if (call.Injected()) return call.Done(call.Injected());
  if (!state || !record) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Radio& radio = WlanState();
  if (!radio.wireless_enabled) return call.Done(XPM_WLAN_ERR_RADIO_OFF);
  auto* bytes = static_cast<unsigned char*>(record);
  std::memset(bytes, 0, XPM_WLAN_RECORD_SIZE);
  if (radio.joined >= 0) {
    // The set knows the name it joined a hidden network by.
    services::AccessPoint joined = radio.access_points[static_cast<size_t>(radio.joined)];
    joined.hidden = false;
    FillApRecord(joined, bytes);
  }
  *state = radio.joined >= 0 ? 1 : 0;
  call.Out("%d", *state);
  return call.Done(0);
}

int XPM_WLAN_JoinNetwork(const void* request) {
  Guard guard(lineup::Lock());
  const auto* bytes = static_cast<const unsigned char*>(request);
  std::string ssid, key;
  uint8_t method = AnySecurityMethod;
  if (bytes) {
    const char* text = reinterpret_cast<const char*>(bytes);
    ssid.assign(text, strnlen(text, XPM_WLAN_SSID_SIZE - 1));
    key.assign(text + 33, strnlen(text + 33, XPM_WLAN_KEY_SIZE - 1));
    method = bytes[99];
  }
  // The key phrase is a secret: only the network's name is logged.
  lineup::Call call("XPM_WLAN_JoinNetwork", "%s", ssid.c_str());
  if (call.Injected()) return call.Done(call.Injected());
  if (!bytes || ssid.empty()) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Radio& radio = WlanState();
  if (!radio.wireless_enabled) return call.Done(XPM_WLAN_ERR_RADIO_OFF);
  // The radio looks for the network and authenticates; the outcome comes later.
  int32_t status = ConnectJoinFailed;
  int found = FindNetwork(ssid);
  if (found >= 0) {
    const services::AccessPoint& ap = radio.access_points[static_cast<size_t>(found)];
    bool keyMatches = ap.security == 0 || key == ap.key;
    bool methodMatches = method == AnySecurityMethod || method == services::SecurityMethod(ap);
    status = keyMatches && methodMatches ? ConnectComplete : ConnectWrongKey;
  }
  uint32_t generation = ++radio.join_generation;
  radio.join_pending = true;
  lineup::After(JoinDelayMs, [generation, found, status] {
    if (WlanState().join_generation != generation || !WlanState().answers) return;
    JoinAnswered();
    if (status == ConnectComplete) JoinLater(found);
    ReportConnect(status);
  });
  return call.Done(0);
}

int XPM_WLAN_QuitNetwork(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_WLAN_QuitNetwork");
  if (call.Injected()) return call.Done(call.Injected());
  Radio& radio = WlanState();
  ++radio.join_generation;
  if (radio.join_pending) {
    // The join is abandoned: the set stays on, or goes back to, the
    // network it was on before.
    if (radio.joined < 0 && Listed(radio.left) && radio.access_points[static_cast<size_t>(radio.left)].in_range)
      radio.joined = radio.left;
    JoinAnswered();
  } else {
    radio.left = radio.joined;
    radio.joined = -1;
  }
  return call.Done(0);
}

int XPM_WLAN_WPSJoinByPb(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_WLAN_WPSJoinByPb");
  if (call.Injected()) return call.Done(call.Injected());
  Radio& radio = WlanState();
  if (!radio.wireless_enabled) return call.Done(XPM_WLAN_ERR_RADIO_OFF);
  // The first access point in range whose button was pressed takes the set.
  int found = -1;
  for (size_t i = 0; i < radio.access_points.size() && found < 0; ++i)
    if (radio.access_points[i].wps && radio.access_points[i].in_range) found = static_cast<int>(i);
  AnswerWps(found, found >= 0 ? ConnectComplete : ConnectJoinFailed);
  return call.Done(0);
}

int XPM_WLAN_WPSJoinByPinEx(const char* ssid, const char* pin, int flag) {
  Guard guard(lineup::Lock());
  std::string name = ssid ? std::string(ssid, strnlen(ssid, XPM_WLAN_SSID_SIZE - 1)) : std::string();
  lineup::Call call("XPM_WLAN_WPSJoinByPinEx", "%s, %d", name.c_str(), flag);
  if (call.Injected()) return call.Done(call.Injected());
  // Flag 1: the set's own PIN, given to the access point's registrar, always
  // 8 digits. Flag 0: the PIN on the access point's label, 4 or 8 digits.
  std::string text = pin ? std::string(pin, strnlen(pin, 9)) : std::string();
  if (!services::WpsPinWellFormed(text) || (flag != 0 && text.size() != 8)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Radio& radio = WlanState();
  if (!radio.wireless_enabled) return call.Done(XPM_WLAN_ERR_RADIO_OFF);
  int found = FindNetwork(name);
  if (found < 0 || !radio.access_points[static_cast<size_t>(found)].wps) return call.Done(XPM_WLAN_ERR_NOT_FOUND);
  const std::string& label = radio.access_points[static_cast<size_t>(found)].wps_pin;
  bool accepted = flag != 0 ? radio.last_pin != 0 && std::stoi(text) == radio.last_pin : !label.empty() && text == label;
  AnswerWps(found, accepted ? ConnectComplete : ConnectWrongKey);
  return call.Done(0);
}

int XPM_GenerateWPSPin(int32_t* pin) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GenerateWPSPin");
  if (call.Injected()) return call.Done(call.Injected());
  if (!pin) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  Radio& radio = WlanState();
  radio.pin_state = radio.pin_state * 1103515245u + 12345u;
  int32_t seven = static_cast<int32_t>((radio.pin_state >> 8) % 10000000u);
  radio.last_pin = seven * 10 + services::WpsChecksum(seven);
  *pin = radio.last_pin;
  return call.Done(0);
}

void XPMSIM_ClearAccessPoints(void) {
  Guard guard(lineup::Lock());
  WlanState().access_points.clear();
  WlanState().joined = -1;
  WlanState().left = -1;
}

void XPMSIM_AddAccessPoint(const char* ssid, const char* bssid, int security, const char* key, int in_range,
                           int wps) {
  Guard guard(lineup::Lock());
  services::AccessPoint ap;
  ap.ssid = ssid ? ssid : "";
  ap.bssid = bssid ? bssid : "";
  ap.security = security;
  ap.key = key ? key : "";
  ap.in_range = in_range != 0;
  ap.wps = wps != 0;
  ap.channel = 6;
  ap.signal = 60;
  WlanState().access_points.push_back(ap);
}

int XPMSIM_AddAccessPointLine(const char* line, char* error, size_t error_size) {
  Guard guard(lineup::Lock());
  services::AccessPoint ap;
  std::string why;
  if (!line || !services::ParseAccessPoint(line, ap, why)) {
    if (error && error_size) std::snprintf(error, error_size, "%s", line ? why.c_str() : "no line");
    return -1;
  }
  WlanState().access_points.push_back(ap);
  return 0;
}

int XPMSIM_RemoveAccessPoint(const char* ssid) {
  Guard guard(lineup::Lock());
  Radio& radio = WlanState();
  std::string name = ssid ? ssid : "";
  if (name == "-") name.clear();
  for (size_t i = 0; i < radio.access_points.size(); ++i) {
    const services::AccessPoint& ap = radio.access_points[i];
    if (name.empty() ? !(ap.hidden || ap.ssid.empty()) : ap.ssid != name) continue;
    // The set loses the network it had joined; later indexes move down.
    for (int* index : {&radio.joined, &radio.left}) {
      if (*index == static_cast<int>(i)) *index = -1;
      else if (*index > static_cast<int>(i)) --*index;
    }
    radio.access_points.erase(radio.access_points.begin() + static_cast<std::ptrdiff_t>(i));
    return 0;
  }
  return -1;
}

int XPMSIM_LoadAccessPoints(const char* path, char* error, size_t error_size) {
  services::Data data;
  std::string why;
  if (!path || !services::Parse(path, data, why)) {
    if (error && error_size) std::snprintf(error, error_size, "%s", path ? why.c_str() : "no file");
    return -1;
  }
  Guard guard(lineup::Lock());
  WlanState().access_points = data.access_points;
  WlanState().joined = -1;
  WlanState().left = -1;
  return 0;
}

void XPMSIM_SetRadioAnswers(int on) {
  Guard guard(lineup::Lock());
  WlanState().answers = on != 0;
}

int XPMSIM_SetAccessPointOption(const char* ssid, const char* option) {
  Guard guard(lineup::Lock());
  if (!ssid || !option) return -1;
  for (services::AccessPoint& ap : WlanState().access_points) {
    if (ap.ssid != ssid) continue;
    std::string error;
    return services::ParseAccessPointOption(option, ap, error) ? 0 : -1;
  }
  return -1;
}

int XPMSIM_SetConnectionTest(int dns, int ntp, int throughput_kbps) {
  Guard guard(lineup::Lock());
  if (dns < 0 || dns > 1 || ntp < 0 || ntp > 1 || throughput_kbps < 0 || throughput_kbps > XPMSIM_MOST_THROUGHPUT_KBPS)
    return -1;
  WlanState().test_finds = services::ConnectionTest{dns, ntp, throughput_kbps};
  return 0;
}

int XPMSIM_WiredLink(void) {
  Guard guard(lineup::Lock());
  return WlanState().wired_link ? 1 : 0;
}

void XPMSIM_SetWiredLink(int up) {
  Guard guard(lineup::Lock());
  WlanState().wired_link = up != 0;
}

int XPMSIM_JoinedNetwork(char* ssid, size_t size) {
  Guard guard(lineup::Lock());
  Radio& radio = WlanState();
  if (radio.joined < 0) return 0;
  if (ssid && size) {
    const std::string& name = radio.access_points[static_cast<size_t>(radio.joined)].ssid;
    size_t n = std::min(name.size(), size - 1);
    std::memcpy(ssid, name.data(), n);
    ssid[n] = '\0';
  }
  return 1;
}

int32_t XPMSIM_LastWPSPin(void) {
  Guard guard(lineup::Lock());
  return WlanState().last_pin;
}

int XPMSIM_SetWpsAnswer(const char* answer, int delay_ms) {
  Guard guard(lineup::Lock());
  services::WpsAnswer parsed;
  if (!answer || !services::ParseWpsAnswer(answer, parsed) || delay_ms < 0 || delay_ms > services::kLongestWpsDelayMs)
    return -1;
  WlanState().wps_answer = parsed;
  WlanState().wps_delay_ms = static_cast<uint32_t>(delay_ms);
  return 0;
}

}  // extern "C"
