// Reading a guide listing in XMLTV, the format that guide grabbers write and
// media centres read: its channels with the numbers the set tunes them by,
// and their programmes with times, texts and North-American ratings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace xmltv {

// A programme as the set keeps it. Texts are 8-bit (Latin-1), as the
// middleware's guide database holds them; characters outside Latin-1 read "?".
struct Programme {
  int32_t major = 0;
  int32_t minor = 0;  // 0 for an analog channel
  int64_t start = 0;  // seconds since 1970-01-01 00:00 UTC
  int64_t stop = 0;
  std::string channel;  // the channel's name
  std::string title, subtitle, description, category;
  // V-chip TV rating with its content letters, and the movie rating in the
  // low four bits; 0 for none.
  uint32_t us_rating = 0;
  int32_t canadian_rating = 0;  // Canadian English or French rating code, 0 for none
};

struct Listing {
  std::vector<Programme> programmes;  // in the order of the listing
  // Programmes left out: of a channel without a number, without a readable
  // start, or ending before they start.
  int32_t skipped = 0;
};

// A programme as the guide keeps it in memory: numbers, and its texts as
// places in the text pool of its listing (0: no text).
struct ProgrammeRecord {
  int64_t start = 0;  // seconds since 1970-01-01 00:00 UTC
  int64_t stop = 0;
  int32_t major = 0;
  int32_t minor = 0;
  uint32_t us_rating = 0;
  int32_t canadian_rating = 0;
  uint32_t channel = 0, title = 0, subtitle = 0, description = 0, category = 0;
};

// A listing kept compactly: every text once in one pool of NUL-ended texts,
// which starts with the empty text; channel names and categories are shared.
struct Records {
  std::vector<ProgrammeRecord> programmes;  // in the order of the listing
  std::string texts;
  int32_t skipped = 0;
  const char* Text(uint32_t at) const { return at < texts.size() ? texts.data() + at : ""; }
};

// The caps keep the whole set within 64 MB with any listing it accepts and
// let it start in a few seconds; about four days of a hundred channels, as
// grabbers write them, fit. A larger file is refused before it is read.
inline constexpr size_t MaxListingBytes = 16u << 20;
// At most this many programmes are kept; the listing is refused beyond it.
inline constexpr size_t MaxProgrammes = 100000;

// Reads a listing; false, with the reason, for bytes that are no well-formed
// listing (no <tv> element, broken XML, entity expansion, too large).
bool Read(const char* data, size_t size, Listing* listing, std::string* why);
bool ReadFile(const char* path, Listing* listing, std::string* why);
// The same, kept compactly; the file is read in pieces, never whole.
bool ReadRecords(const char* data, size_t size, Records* records, std::string* why);
bool ReadRecordsFile(const char* path, Records* records, std::string* why);

// An XMLTV time "YYYYMMDDhhmmss +hhmm" (later fields and the zone may be
// left out; no zone is UTC) as seconds since 1970 UTC.
bool ParseTime(const std::string& text, int64_t* seconds);
// A channel number written as "2.1", "2-1", "2_1", "13" or "4-1 WNBC-HD".
bool ParseChannelNumber(const std::string& text, int32_t* major, int32_t* minor);
// The rating word of a V-chip TV rating ("TV-14", "TV-PG-DL", "TV-Y7-FV",
// "TV-MA (L,S)"); 0 when the value is none.
uint32_t TvRatingWord(const std::string& value);
// The movie rating code of an MPAA rating ("G" 2 ... "X" 7, "NR" 8, "N/A" 1); 0 for none.
uint32_t MovieRatingCode(const std::string& value);
// The code of a Canadian rating (English "C" ... "18+", French "G" ...
// "18 ans+"); 0 for none.
int32_t CanadianRatingCode(const std::string& value, bool french);

}  // namespace xmltv
