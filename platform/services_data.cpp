/*
 * Reads a text file of one keyword per line into a Data and stops at the first malformed line. An
 * "ap" line goes through ParseAccessPoint, which hands its trailing words one by one to
 * ParseAccessPointOption. The small functions after that derive codes from a parsed access point,
 * by band where its protocols or rate is 0. Defaults parses once and shares the result, or a
 * default Data if parsing fails.
 */
#include "platform/services_data.h"

#include "platform/xpm_network.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace services {

// Fills data as it goes, so after a false return it may hold the lines before the bad one.
// Repeated "ap" and "dimension" lines append.
bool Parse(const char* path, Data& data, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = std::string("cannot open ") + path;
    return false;
  }
  std::string line;
  int number = 0;
  // Holds number by reference, so the message names the line being read.
  auto fail = [&](const std::string& why) {
    error = std::string(path) + ":" + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') continue;
    if (keyword == "mac") {
      std::string device, address;
      if (!(words >> device >> address) || (device != "wired" && device != "wireless"))
        return fail("mac: <wired|wireless> <address>");
      data.mac[device == "wireless" ? 1 : 0] = address;
    } else if (keyword == "link") {
      std::string device;
      int up = 0;
      if (!(words >> device >> up) || device != "wired") return fail("link: wired <0|1>");
      data.wired_link = up != 0;
    } else if (keyword == "ap") {
      AccessPoint ap;
      std::string rest, why;
      std::getline(words, rest);
      if (!ParseAccessPoint(rest, ap, why)) return fail(why);
      data.access_points.push_back(ap);
    } else if (keyword == "wps") {
      std::string answer, delay, rest;
      // Reading two more words must fail: "join 500" puts 500 in delay and leaves nothing for
      // rest, while "join 500 x" fills both and is refused. Without a delay the string stays empty
      // and wps_delay_ms keeps its value.
      if (!(words >> answer) || !ParseWpsAnswer(answer, data.wps_answer) || words >> delay >> rest)
        return fail("wps: <join|refuse|silent> [milliseconds]");
      if (!delay.empty()) {
        char* end = nullptr;
        long ms = std::strtol(delay.c_str(), &end, 10);
        // strtol clamps a number too large for long, so the upper bound refuses that too and the
        // cast to int fits.
        if (*end != '\0' || ms < 0 || ms > kLongestWpsDelayMs) return fail("wps: milliseconds 0-600000");
        data.wps_delay_ms = static_cast<int>(ms);
      }
    } else if (keyword == "test") {
      ConnectionTest& test = data.test;
      if (!(words >> test.dns >> test.ntp >> test.throughput) || test.dns < 0 || test.dns > 1 || test.ntp < 0 ||
          test.ntp > 1 || test.throughput < 0 || test.throughput > XPMSIM_MOST_THROUGHPUT_KBPS)
        return fail("test: <dns 0|1> <ntp 0|1> <throughput kbit/s>");
    } else if (keyword == "esn") {
      words >> data.esn;
    } else if (keyword == "widevine") {
      words >> data.widevine;
    } else if (keyword == "frc") {
      if (!(words >> data.frc[0] >> data.frc[1] >> data.frc[2])) return fail("frc: <version> <model id> <panel size>");
    } else if (keyword == "region") {
      // Takes the rest of the line after the blanks, so a region name may contain spaces.
      std::getline(words >> std::ws, data.region);
    } else if (keyword == "dimension") {
      RatingDimension dimension;
      int graduated = 0;
      if (!(words >> graduated)) return fail("dimension: <graduated> <name> : <levels>");
      dimension.graduated = graduated != 0;
      // The ":" must be a word of its own: "1 Fantasy Violence : FV LV" gives the name "Fantasy
      // Violence" and two levels.
      std::string word;
      while (words >> word && word != ":") dimension.name += (dimension.name.empty() ? "" : " ") + word;
      while (words >> word) dimension.levels.push_back(word);
      if (dimension.name.empty() || dimension.levels.empty()) return fail("dimension: a name and levels expected");
      data.dimensions.push_back(dimension);
    } else {
      return fail("unknown keyword " + keyword);
    }
  }
  return true;
}

bool ParseAccessPoint(const std::string& line, AccessPoint& ap, std::string& error) {
  std::istringstream words(line);
  int wps = 0, in_range = 0;
  if (!(words >> ap.ssid >> ap.bssid >> ap.channel >> ap.signal >> ap.security >> wps >> in_range >> ap.key)) {
    error = "ap: <ssid> <bssid> <channel> <signal> <security> <wps> <in range> <key>";
    return false;
  }
  // Fields are split at blanks, so an empty name or key is written as "-".
  if (ap.ssid == "-") ap.ssid.clear();
  if (ap.key == "-") ap.key.clear();
  // The scan entry holds 32 characters of name and 64 of key.
  if (ap.ssid.size() > 32 || ap.key.size() > 64 || ap.bssid.size() > 17) {
    error = "ap: a name of at most 32, a key of at most 64 characters";
    return false;
  }
  if (ap.security < 0 || ap.security > 3) {
    error = "ap: security 0-3";
    return false;
  }
  if (ap.channel < 0 || ap.channel > 255 || ap.signal < 0 || ap.signal > 100) {
    error = "ap: channel 0-255, signal 0-100";
    return false;
  }
  std::string option, why;
  while (words >> option)
    if (!ParseAccessPointOption(option, ap, why)) {
      error = "ap: " + why;
      return false;
    }
  ap.wps = wps != 0;
  ap.in_range = in_range != 0;
  return true;
}

// 100 / 20 would give 5, so everything from 80 up is step 4; 79 gives 3.
int SignalStep(const AccessPoint& ap) { return ap.signal >= 80 ? 4 : ap.signal / 20; }

int SecurityMethod(const AccessPoint& ap) {
  switch (ap.security) {
    case 0: return 0;
    case 1: return 1;
    case 2: return ap.tkip ? 3 : 2;
    default: return ap.tkip ? 5 : 4;
  }
}

int Encryption(const AccessPoint& ap) {
  if (ap.security <= 1) return ap.security;
  return ap.tkip ? 2 : 3;
}

int ProtocolMask(const AccessPoint& ap) {
  if (ap.protocols != 0) return ap.protocols;
  return ap.channel > 14 ? 0x09 : 0x0E;  // a+n, or b+g+n
}

// Above channel 14 the 600 means 300 Mbit/s; up to it, 288 means 144 Mbit/s.
int LinkRate(const AccessPoint& ap) {
  if (ap.rate != 0) return ap.rate;
  return ap.channel > 14 ? 600 : 288;
}

bool ParseAccessPointOption(const std::string& word, AccessPoint& ap, std::string& error) {
  size_t equals = word.find('=');
  std::string name = word.substr(0, equals), value = equals == std::string::npos ? "" : word.substr(equals + 1);
  char* end = nullptr;
  // Base 0 also takes hex and octal: modes=0x0E equals modes=14, and rate=010 is 8.
  long number = std::strtol(value.c_str(), &end, 0);
  bool numeric = !value.empty() && end && *end == '\0';
  if (name == "cipher" && (value == "aes" || value == "tkip")) {
    ap.tkip = value == "tkip";
  } else if (name == "modes" && numeric && number > 0 && number <= 0x0F) {
    // Zero is refused above, because a stored 0 means the mask goes by band.
    ap.protocols = static_cast<int>(number);
  } else if (name == "rate" && numeric && number > 0 && number <= 2000) {
    ap.rate = static_cast<int>(number);
  } else if (name == "pin" && WpsPinWellFormed(value)) {
    ap.wps_pin = value;
  } else if (word == "hidden") {
    ap.hidden = true;
  } else {
    error = "unknown option " + word +
            " (cipher=aes|tkip, modes=1-15, rate=1-2000, pin=<4 digits, or 8 with the WPS checksum>, hidden)";
    return false;
  }
  return true;
}

// Weighs the digits 3, 1, 3, 1... from the right. For 1234567 the pairs add 21+6, 15+4, 9+2 and
// 3+0, making 60, so the digit is 0; the outer % 10 turns that 10 into 0.
int WpsChecksum(int seven) {
  int accum = 0;
  for (int digits = seven; digits; digits /= 100) {
    accum += 3 * (digits % 10);
    accum += (digits / 10) % 10;
  }
  return (10 - accum % 10) % 10;
}

bool WpsPinWellFormed(const std::string& pin) {
  if (pin.size() != 4 && pin.size() != 8) return false;
  // Must come before stoi, which throws when it finds no number; seven digits fit an int.
  if (pin.find_first_not_of("0123456789") != std::string::npos) return false;
  if (pin.size() == 4) return true;
  return WpsChecksum(std::stoi(pin.substr(0, 7))) == pin[7] - '0';
}

bool ParseWpsAnswer(const std::string& word, WpsAnswer& answer) {
  if (word == "join") answer = WpsAnswer::kJoin;
  else if (word == "refuse") answer = WpsAnswer::kRefuse;
  else if (word == "silent") answer = WpsAnswer::kSilent;
  else return false;
  return true;
}

const char* DefaultPath() {
  const char* path = std::getenv("TV_SERVICES_FILE");
  return path != nullptr && *path != '\0' ? path : TV_SERVICES_DATA;
}

// The path is looked up on the first call only, so changing TV_SERVICES_FILE later has no effect
// here.
const Data& Defaults() {
  static const Data data = [] {
    Data parsed;
    std::string error;
    if (!Parse(DefaultPath(), parsed, error)) {
      std::fprintf(stderr, "simulated services: %s\n", error.c_str());
      return Data{};
    }
    return parsed;
  }();
  return data;
}

}  // namespace services
