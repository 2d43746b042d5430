// An XMLTV listing of any bytes: the reader refuses what is no listing with
// a reason, and what it keeps is a programme the guide database can hold.
#include <string>

#include "fuzz/fuzz_target.h"
#include "platform/xmltv.h"

namespace fuzz {
namespace {

void Prepare() {}

std::string BadText(const std::string& text, const char* field) {
  if (text.size() > 8192) return std::string(field) + " longer than the reader keeps";
  for (unsigned char c : text)
    if (c < 0x20 && c != '\n') return std::string(field) + " holds a control character";
  return "";
}

std::string Check(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  xmltv::Listing listing;
  std::string why;
  bool read = xmltv::Read(bytes, size, &listing, &why);
  if (!read) return why.empty() ? "refused without a reason" : "";
  if (listing.programmes.size() > xmltv::MaxProgrammes) return "more programmes than allowed";
  if (listing.skipped < 0) return "a negative count of programmes left out";
  for (const xmltv::Programme& p : listing.programmes) {
    if (p.major < 1 || p.major > 9999 || p.minor < 0 || p.minor > 9999) return "a channel number out of range";
    if (p.stop <= p.start) return "a programme that ends before it starts";
    for (auto [text, field] : {std::pair{&p.title, "title"}, std::pair{&p.subtitle, "sub-title"},
                               std::pair{&p.description, "description"}, std::pair{&p.category, "category"},
                               std::pair{&p.channel, "channel name"}})
      if (std::string bad = BadText(*text, field); !bad.empty()) return bad;
    if ((p.us_rating & 0xF) > 8) return "an unknown movie rating code";
  }
  // The same bytes read the same way.
  xmltv::Listing again;
  if (!xmltv::Read(bytes, size, &again, &why) || again.programmes.size() != listing.programmes.size() ||
      again.skipped != listing.skipped)
    return "a second reading differs";
  return "";
}

}  // namespace

const Target kXmltvListingTarget = {"xmltv_listing", Prepare, Check};

}  // namespace fuzz
