// The default state of the set's platform services, read from a data file:
// network devices and access points, device identifiers, the frame-rate
// converter board and the downloadable rating region.
#pragma once

#include <string>
#include <vector>

namespace services {

struct AccessPoint {
  std::string ssid;  // empty: a network that hides its name and has none to join by
  // The network does not send its name: a scan for every network lists it
  // without one, while a scan for its name and a join by its name find it.
  bool hidden = false;
  std::string bssid;
  int channel = 0;
  int signal = 0;
  int security = 0;  // 0 open, 1 WEP, 2 WPA, 3 WPA2
  bool wps = false;
  bool in_range = true;
  std::string key;
  bool tkip = false;   // WPA and WPA2 with TKIP instead of AES
  int protocols = 0;   // 802.11 mode mask (bit 0 a, 1 b, 2 g, 3 n); 0: by band
  int rate = 0;        // link rate in 0.5 Mbit/s; 0: by band
  std::string wps_pin; // the PIN on the access point's label (4 or 8 digits); empty: none
};

// The security method a join names: 0 open, 1 WEP, 2 WPA-AES, 3 WPA-TKIP,
// 4 WPA2-AES, 5 WPA2-TKIP.
int SecurityMethod(const AccessPoint& ap);
// The encryption of the scan entry: 0 none, 1 WEP, 2 TKIP, 3 AES.
int Encryption(const AccessPoint& ap);
int ProtocolMask(const AccessPoint& ap);
int LinkRate(const AccessPoint& ap);
// Reads an access point as a services file's "ap" line gives it, after the
// keyword; false with the reason on a malformed one.
bool ParseAccessPoint(const std::string& words, AccessPoint& ap, std::string& error);
// The strength step 0-4 the pages show for a signal of 0-100.
int SignalStep(const AccessPoint& ap);
// Reads the optional "cipher=aes|tkip", "modes=<mask>", "rate=<n>",
// "pin=<digits>" and "hidden" words of an access point; false with the
// reason on an unknown or bad one.
bool ParseAccessPointOption(const std::string& word, AccessPoint& ap, std::string& error);

// The WPS checksum digit of a 7-digit number.
int WpsChecksum(int seven);
// A WPS PIN as a registrar takes it: 4 digits, or 8 whose last is the
// checksum of the first seven.
bool WpsPinWellFormed(const std::string& pin);

// How access points answer a WPS join: they take it (when the PIN or the
// button fits), refuse it, or never answer at all.
enum class WpsAnswer { kJoin, kRefuse, kSilent };
// "join", "refuse" or "silent"; false for another word.
bool ParseWpsAnswer(const std::string& word, WpsAnswer& answer);
constexpr int kLongestWpsDelayMs = 600000;

// What the connection test finds when the set is connected: the name
// service answers (1) or not (0), the time service likewise, and the
// throughput measured in kbit/s (0: none could be measured).
struct ConnectionTest {
  int dns = 1;
  int ntp = 1;
  int throughput = 18000;
};

struct RatingDimension {
  std::string name;
  bool graduated = true;
  std::vector<std::string> levels;
};

struct Data {
  std::string mac[2];
  bool wired_link = false;
  std::vector<AccessPoint> access_points;
  WpsAnswer wps_answer = WpsAnswer::kJoin;
  int wps_delay_ms = 2000;
  ConnectionTest test;
  std::string esn;
  std::string widevine;
  int frc[3] = {};
  std::string region;
  std::vector<RatingDimension> dimensions;
};

// Parses a services file; false with the reason on a malformed line.
bool Parse(const char* path, Data& data, std::string& error);
// The default file's data, read once; empty when it cannot be read.
const Data& Defaults();
// TV_SERVICES_FILE, or the repository's data file.
const char* DefaultPath();

// The radio and the wired port back to the defaults.
void ResetRadio();

}  // namespace services
