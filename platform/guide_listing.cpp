/*
 * Parses an XMLTV file into records, notes how many programmes were kept and skipped, and hands
 * the records over to replace the database's guide.
 */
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
  // A variable that is set but empty counts as unset.
  return path && *path ? path : TV_DEFAULT_GUIDE;
}

int DBSIM_LoadGuide(const char* path, char* error, size_t error_size) {
  xmltv::Records listing;
  std::string why;
  if (!xmltv::ReadRecordsFile(path ? path : DBSIM_DefaultGuidePath(), &listing, &why)) {
    if (error && error_size) std::snprintf(error, error_size, "%s", why.c_str());
    return -1;
  }
  // The count is read before the std::move below, after which listing.programmes can no longer be
  // relied on.
  GuideKept = static_cast<int32_t>(listing.programmes.size());
  GuideSkipped = listing.skipped;
  dbsim::ReplaceGuide(std::move(listing));
  return 0;
}

int32_t DBSIM_GuideProgrammes(void) { return GuideKept; }
int32_t DBSIM_GuideSkipped(void) { return GuideSkipped; }

}  // extern "C"
