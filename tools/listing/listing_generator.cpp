// Writes an XMLTV listing of a given number of programmes, shared out over
// the channels of a line-up file, from 2012-01-01 00:00 Eastern time:
//
//   listing_generator <programmes> <line-up file> <output.xml>
//
// Lengths, ratings and categories vary by programme so that the listing
// looks like a grabber's. Exit status 0 on success, 1 with a message else.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "lineup_channels.h"

namespace {

using listing::Channel;
using listing::ReadLineup;

// Works character by character in one pass, so the "&" of an entity just added is not escaped
// again: "A&B" gives "A&amp;B". Quotes stay as they are, so the result fits element text but not
// an attribute value.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// "YYYYMMDDhhmmss -0500" of minutes from 2012-01-01 00:00.
std::string Stamp(long minutes) {
  static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int day = static_cast<int>(minutes / 1440);
  int rest = static_cast<int>(minutes % 1440);
  int year = 2012, month = 0;
  // The table holds February's leap-year length; this takes a day off in years that 4 does not
  // divide, so 2013 gets 28.
  auto length = [&] { return days[month] - (month == 1 && year % 4 != 0 ? 1 : 0); };
  // Takes off whole months until the rest fits in one. Minute 44640 is day 31: January's 31 days
  // come off, leaving day 0 of month 1, printed as 20120201.
  while (day >= length()) {
    day -= length();
    if (++month == 12) {
      month = 0;
      ++year;
    }
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00 -0500", year % 10000, month + 1, day + 1, rest / 60,
                rest % 60);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: listing_generator <programmes> <line-up file> <output.xml>\n";
    return 1;
  }
  // Text without a leading number gives 0, which the check below rejects along with an unreadable
  // or empty line-up.
  long total = std::strtol(argv[1], nullptr, 10);
  std::vector<Channel> channels = ReadLineup(argv[2]);
  if (total < 1 || channels.empty()) {
    std::cerr << "listing_generator: no programmes or no channels in " << argv[2] << "\n";
    return 1;
  }
  std::ofstream out(argv[3]);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"listing_generator\">\n";
  for (const Channel& c : channels)
    out << "  <channel id=\"" << c.major << "." << c.minor << "\"><display-name>" << c.major << "." << c.minor
        << "</display-name><display-name>" << Escape(c.name) << "</display-name></channel>\n";
  static const char* const categories[] = {"News", "Sports", "Movie", "Children", "Documentary", "Drama"};
  static const char* const ratings[] = {"TV-G", "TV-PG-DL", "TV-14-V", "TV-Y7-FV", "TV-MA-LS", "TV-Y"};
  static const int lengths[] = {30, 60, 30, 90, 120, 30, 60};
  // Rounded up, so that the channels together hold at least `total`. With 10 programmes and 3
  // channels each may take (10 + 2) / 3 = 4, and the `written` test cuts the last one to 2.
  long per = (total + static_cast<long>(channels.size()) - 1) / static_cast<long>(channels.size());
  long written = 0;
  for (size_t k = 0; k < channels.size() && written < total; ++k) {
    long start = 0;
    for (long i = 0; i < per && written < total; ++i, ++written) {
      // Adding k shifts the cycle per channel, so neighbours do not change programme at the same
      // times: channel 0 runs 30, 60, 30 and channel 1 runs 60, 30, 90.
      int length = lengths[(i + static_cast<long>(k)) % 7];
      out << "  <programme start=\"" << Stamp(start) << "\" stop=\"" << Stamp(start + length) << "\" channel=\""
          << channels[k].major << "." << channels[k].minor << "\">\n    <title>" << categories[i % 6] << " hour "
          << i + 1 << "</title>\n    <desc>Programme " << i + 1 << " of " << Escape(channels[k].name)
          << ", generated for a large guide.</desc>\n    <category>" << categories[i % 6]
          << "</category>\n    <rating system=\"VCHIP\"><value>" << ratings[(i + static_cast<long>(k)) % 6]
          << "</value></rating>\n  </programme>\n";
      // Each programme starts where the one before it stopped, so a channel has no gaps or
      // overlaps.
      start += length;
    }
  }
  out << "</tv>\n";
  // The fail state of a stream persists, so this one test also catches a failed open.
  if (!out) {
    std::cerr << "listing_generator: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
