#include "platform/guide_listing.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/db_internal.h"
#include "platform/xmltv.h"

namespace {

std::atomic<int32_t> GuideKept{0};
std::atomic<int32_t> GuideSkipped{0};

}  // namespace

extern "C" {

const char* DBSIM_DefaultGuidePath(void) {
  const char* path = std::getenv("TV_GUIDE_FILE");
  return path && *path ? path : TV_DEFAULT_GUIDE;
}

int DBSIM_LoadGuide(const char* path, int32_t utc_offset_minutes, char* error, size_t error_size) {
  xmltv::Listing listing;
  std::string why;
  if (!xmltv::ReadFile(path ? path : DBSIM_DefaultGuidePath(), &listing, &why)) {
    if (error && error_size) std::snprintf(error, error_size, "%s", why.c_str());
    return -1;
  }
  std::vector<dbsim::GuideProgramme> guide;
  guide.reserve(listing.programmes.size());
  for (xmltv::Programme& p : listing.programmes) {
    dbsim::GuideProgramme g;
    g.major = p.major;
    g.minor = p.minor;
    // The set's clock is the UTC time moved by the set's zone.
    g.start = dbsim::SecondsOfWallClock(p.start + int64_t{utc_offset_minutes} * 60);
    // Whole minutes, at least one: the database counts lengths in minutes.
    int64_t minutes = (p.stop - p.start + 59) / 60;
    g.minutes = static_cast<int32_t>(minutes > INT32_MAX ? INT32_MAX : minutes);
    g.rating = static_cast<int32_t>(p.us_rating);
    g.canadian = p.canadian_rating;
    g.theme = std::move(p.category);
    g.channel = std::move(p.channel);
    g.title = std::move(p.title);
    g.subtitle = std::move(p.subtitle);
    g.description = std::move(p.description);
    guide.push_back(std::move(g));
  }
  GuideKept = static_cast<int32_t>(guide.size());
  GuideSkipped = listing.skipped;
  dbsim::ReplaceGuide(std::move(guide));
  return 0;
}

int32_t DBSIM_GuideProgrammes(void) { return GuideKept; }
int32_t DBSIM_GuideSkipped(void) { return GuideSkipped; }

}  // extern "C"
