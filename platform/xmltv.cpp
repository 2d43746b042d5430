/*
 * Turns an XMLTV listing, from memory or from a file, into compact programme records whose texts
 * are offsets into one shared pool, or into a Listing of full strings. Both sources feed
 * ParseRecords piece by piece through a callback; expat then drives OnStart, OnText and OnEnd,
 * which share one Reader as their state. Channels are matched to programmes only after the parse,
 * so the two may come in any order. Missing end times are filled in last, and programmes without a
 * usable channel number, start or duration are dropped and counted.
 */
#include "platform/xmltv.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <unordered_map>
#include <vector>
#include <sstream>

namespace xmltv {

namespace {

// Longer texts than any buffer of the guide database are cut while reading.
constexpr size_t MaxFieldBytes = 8192;
constexpr int MaxDepth = 64;

// One bit per content letter. None of them overlaps a base word in TvRatingWord, so adding a
// letter with OR cannot change the base.
constexpr uint32_t DescriptorD = 1u << 24, DescriptorL = 1u << 20, DescriptorS = 1u << 16, DescriptorV = 1u << 12;

std::string Upper(std::string text) {
  // toupper needs a value in the unsigned char range, so a byte above 0x7F held in a signed char
  // has to be converted first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The search compares plain bytes, so both the text and the words must already be in capitals.
bool Mentions(const std::string& upper, std::initializer_list<const char*> words) {
  for (const char* word : words)
    if (upper.find(word) != std::string::npos) return true;
  return false;
}

// UTF-8 as 8-bit Latin-1: what the guide database holds. Line breaks stay,
// other control characters become blanks.
std::string Latin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    // Stands for what cannot be decoded: a stray continuation byte, an invalid lead byte or a lead
    // byte whose sequence runs past the end takes one byte and gives one '?'.
    uint32_t code = '?';
    size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
    }
    if (length > 1) {
      if (i + length > utf8.size()) {
        length = 1;
      } else {
        // The lead byte gives its low 5, 4 or 3 bits for lengths 2, 3 and 4, and each following
        // byte adds six. The bytes C3 A9 become 3 << 6 | 0x29 = 0xE9, one Latin-1 character.
        code = c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
          auto next = static_cast<unsigned char>(utf8[i + k]);
          if ((next & 0xC0) != 0x80) {
            code = '?';
            // Only the bytes before the bad one are consumed, so a valid character right after a
            // broken sequence is still read.
            length = k;
            break;
          }
          code = (code << 6) | (next & 0x3F);
        }
      }
    }
    i += length;
    // Code points beyond Latin-1 have no byte to go to: the euro sign, 0x20AC, comes out as '?'.
    if (code > 0xFF) code = '?';
    if (code == '\n') out += '\n';
    else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) out += ' ';
    else out += static_cast<char>(code);
  }
  return Trim(out);
}

// Days since 1970-01-01 in the Gregorian calendar. Years are counted from March, so the leap day
// falls at the end and one formula covers the month lengths. 1970-01-01 is day 306 of year 1969 in
// that count, and 4 * 146097 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must be 1 to 12; ParseTime tests that before it calls.
int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// Reads `count` digits at `at` into `value`.
bool Digits(const std::string& text, size_t at, size_t count, int* value) {
  // Tested first so that the loop cannot run past the end. The output is left untouched on every
  // failure.
  if (at + count > text.size()) return false;
  int result = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    result = result * 10 + (text[i] - '0');
  }
  *value = result;
  return true;
}

// The two numbers mean something only once numbered is set; the programmes of a channel that never
// gets one are skipped.
struct RawChannel {
  bool numbered = false;
  int32_t major = 0, minor = 0;
  std::string name;
};

// A programme being read: its ratings apart until the end, its channel as
// the key of the channel id it names (resolved once every channel is known).
struct RawProgramme {
  ProgrammeRecord record;
  uint32_t tv = 0, movie = 0;
};

// A start that could not be read.
constexpr int64_t NoStart = INT64_MIN;

// Adds a text to the pool; the empty text is the pool's first byte.
uint32_t AddText(std::string& pool, const std::string& text) {
  if (text.empty()) return 0;
  auto at = static_cast<uint32_t>(pool.size());
  pool += text;
  pool += '\0';
  return at;
}

// The text element being collected. With None, OnText discards what it gets, such as the blanks
// between elements.
enum class Field { None, DisplayName, Lcn, Title, SubTitle, Desc, Category, RatingValue };

// State handed to the expat callbacks as user data. At most one of channel and programme is set,
// from the start of an element at depth 2 to its end, and it points into the containers here.
struct Reader {
  XML_Parser parser = nullptr;
  std::string why;
  bool seen_tv = false;
  int depth = 0;
  std::map<std::string, RawChannel> channels;
  // The programmes read, their texts in `texts`.
  std::vector<RawProgramme> programmes;
  std::string texts = std::string(1, '\0');
  // Channel ids and categories, each kept once.
  std::unordered_map<std::string, uint32_t> channel_keys;
  std::vector<std::string> channel_ids;
  std::unordered_map<std::string, uint32_t> categories;
  // What is being read.
  RawChannel* channel = nullptr;
  RawProgramme* programme = nullptr;
  bool in_rating = false;
  std::string rating_system;
  Field field = Field::None;
  std::string text;
  // Per channel element: the first display names seen.
  std::vector<std::string> names;

  void Fail(const std::string& reason) {
    // The first reason is kept. Expat may still deliver a few callbacks after the stop; XML_Parse
    // then returns an error, which ends the loop in ParseRecords.
    if (why.empty()) why = reason;
    XML_StopParser(parser, XML_FALSE);
  }
};

const char* Attribute(const XML_Char** attributes, const char* name) {
  // Expat passes names and values in turn, closed by a null pointer, hence the step of two.
  for (int i = 0; attributes && attributes[i]; i += 2)
    if (std::string(attributes[i]) == name) return attributes[i + 1];
  return nullptr;
}

// Puts a rating into one of three slots by its system and its form, and the first value that
// yields a code in a slot stays. With no system named, TV-PG goes to tv, 14+ to the Canadian slot
// because of its plus sign, and PG-13 to movie. A Canadian system overrides the TV prefix.
void ApplyRating(RawProgramme& p, const std::string& system, const std::string& value) {
  std::string upperSystem = Upper(system), upperValue = Upper(Trim(value));
  if (upperValue.empty()) return;
  bool canadianSystem = Mentions(upperSystem, {"CANAD", "CHVRS", "CRTC", "QUEBEC", "QUÉBEC", "RÉGIE", "REGIE", "RCQ"});
  if (upperValue.rfind("TV", 0) == 0 && !canadianSystem) {
    if (p.tv == 0) p.tv = TvRatingWord(upperValue);
    return;
  }
  if (canadianSystem || upperValue.find('+') != std::string::npos) {
    // The choice of table matters because the same text has different codes: G is 4 in the English
    // table and 32 in the French one.
    bool french = Mentions(upperSystem, {"QUEBEC", "QUÉBEC", "RÉGIE", "REGIE", "RCQ", "FRENCH", "FRAN"}) ||
                  upperValue.find("ANS") != std::string::npos;
    if (p.record.canadian_rating == 0) p.record.canadian_rating = CanadianRatingCode(upperValue, french);
    return;
  }
  if (p.movie == 0) p.movie = MovieRatingCode(upperValue);
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* r = static_cast<Reader*>(data);
  // Depth 1 is the root, 2 a channel or programme, 3 its fields, 4 the value inside a rating.
  // OnEnd lowers the depth as its last step, so both callbacks see the same depth for one element.
  if (++r->depth > MaxDepth) return r->Fail("elements nested too deeply");
  std::string element = name;
  if (r->depth == 1) {
    if (element != "tv") return r->Fail("the listing's root element is <" + element + ">, not <tv>");
    r->seen_tv = true;
    return;
  }
  if (r->depth == 2) {
    if (element == "channel") {
      const char* id = Attribute(attributes, "id");
      // Elements that repeat an id add to the same channel, and the fields of one without an id
      // are ignored. The pointer stays good while other channels are added because map nodes do
      // not move.
      r->channel = id ? &r->channels[id] : nullptr;
      r->names.clear();
    } else if (element == "programme") {
      if (r->programmes.size() >= MaxProgrammes) return r->Fail("more than " + std::to_string(MaxProgrammes) + " programmes");
      r->programmes.emplace_back();
      RawProgramme& p = r->programmes.back();
      const char* channel = Attribute(attributes, "channel");
      const char* start = Attribute(attributes, "start");
      const char* stop = Attribute(attributes, "stop");
      // The size is taken before the insert, so a new id gets the index that the push_back below
      // fills, and a known id keeps its first one. Two different ids in a row get 0 and 1.
      auto [key, added] = r->channel_keys.try_emplace(channel ? channel : "", static_cast<uint32_t>(r->channel_ids.size()));
      if (added) r->channel_ids.push_back(key->first);
      // For now this is an index into channel_ids; ParseRecords replaces it with the pool offset
      // of the channel's name.
      p.record.channel = key->second;
      // A bad start does not stop the parse: the marker makes ParseRecords count this programme as
      // skipped.
      if (!start || !ParseTime(start, &p.record.start)) p.record.start = NoStart;
      // A programme without an end lasts until the next one of its channel.
      if (!stop || !*stop || !ParseTime(stop, &p.record.stop)) p.record.stop = -1;
      r->programme = &p;
    }
    return;
  }
  // Collection starts afresh at each element below depth 2, and only the elements recognised below
  // turn it on.
  r->field = Field::None;
  r->text.clear();
  if (r->channel && r->depth == 3) {
    if (element == "display-name") r->field = Field::DisplayName;
    else if (element == "lcn") r->field = Field::Lcn;
  } else if (r->programme && r->depth == 3) {
    ProgrammeRecord& p = r->programme->record;
    // Offset 0 means that nothing is stored yet, so the first title with any text wins and later
    // ones are ignored. The other fields work the same way.
    if (element == "title" && p.title == 0) r->field = Field::Title;
    else if (element == "sub-title" && p.subtitle == 0) r->field = Field::SubTitle;
    else if (element == "desc" && p.description == 0) r->field = Field::Desc;
    else if (element == "category" && p.category == 0) r->field = Field::Category;
    else if (element == "rating") {
      const char* system = Attribute(attributes, "system");
      r->in_rating = true;
      r->rating_system = system ? system : "";
    }
  } else if (r->programme && r->in_rating && r->depth == 4 && element == "value") {
    r->field = Field::RatingValue;
  }
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  auto* r = static_cast<Reader*>(data);
  std::string element = name;
  if (r->field != Field::None) {
    if (r->channel && (r->field == Field::DisplayName || r->field == Field::Lcn)) {
      std::string shown = Latin1(r->text);
      int32_t major = 0, minor = 0;
      // The first text that reads as a number settles it, from a display name or an lcn. The
      // display names WNBC, 4-1 WNBC-HD and 4, in that order, give channel 4-1 with the name WNBC.
      if (!r->channel->numbered && ParseChannelNumber(shown, &major, &minor)) {
        r->channel->numbered = true;
        r->channel->major = major;
        r->channel->minor = minor;
        // "4-1 WNBC-HD": the name after the number.
        size_t blank = shown.find(' ');
        if (r->channel->name.empty() && blank != std::string::npos) r->channel->name = Trim(shown.substr(blank));
      } else if (r->field == Field::DisplayName && r->channel->name.empty() && !ParseChannelNumber(shown, &major, &minor)) {
        // Reached only by a display name that does not read as a number, so a second number such
        // as 4 is not taken for a name.
        r->channel->name = shown;
      }
    } else if (r->programme) {
      RawProgramme& p = *r->programme;
      switch (r->field) {
        case Field::Title: p.record.title = AddText(r->texts, Latin1(r->text)); break;
        case Field::SubTitle: p.record.subtitle = AddText(r->texts, Latin1(r->text)); break;
        case Field::Desc: p.record.description = AddText(r->texts, Latin1(r->text)); break;
        case Field::Category: {
          std::string category = Latin1(r->text);
          if (category.empty()) break;
          // Maps a category to its pool offset. The 0 only holds the place until the text is
          // added; a repeated category then shares that copy.
          auto [known, added] = r->categories.try_emplace(category, 0);
          if (added) known->second = AddText(r->texts, category);
          p.record.category = known->second;
          break;
        }
        case Field::RatingValue: ApplyRating(p, r->rating_system, r->text); break;
        default: break;
      }
    }
    r->field = Field::None;
    r->text.clear();
  }
  if (r->depth == 3 && element == "rating") r->in_rating = false;
  // The programme pointer has to be dropped before the next programme is appended, since growth of
  // the vector may move the earlier ones.
  if (r->depth == 2) {
    r->channel = nullptr;
    r->programme = nullptr;
    r->in_rating = false;
  }
  --r->depth;
}

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  auto* r = static_cast<Reader*>(data);
  if (r->field == Field::None || length <= 0) return;
  // Expat may deliver one text in several calls, so the pieces are joined up to the cap. A cut
  // inside a UTF-8 sequence leaves bytes that Latin1 shows as '?'.
  size_t room = MaxFieldBytes > r->text.size() ? MaxFieldBytes - r->text.size() : 0;
  r->text.append(text, std::min(room, static_cast<size_t>(length)));
}

// A listing has no use for entities of its own; declaring one is refused,
// which also rules out entity expansion attacks.
void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                      const XML_Char*, const XML_Char*) {
  // The entities predefined by XML, such as amp, need no declaration, so a listing can still use
  // them.
  static_cast<Reader*>(data)->Fail("the listing declares entities");
}

}  // namespace

// Takes year, month and day, then an optional time and an optional offset, and gives seconds since
// 1970 in UTC. For 20240101000000 +0100, the local 1704067200 less 3600 gives 1704063600. Without
// an offset the time counts as UTC. The output is written only on success.
bool ParseTime(const std::string& raw, int64_t* seconds) {
  std::string text = Trim(raw);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, 0, 4, &year) || !Digits(text, 4, 2, &month) || !Digits(text, 6, 2, &day)) return false;
  size_t at = 8;
  for (int* part : {&hour, &minute, &second}) {
    // Seconds, minutes and hours may be left off from the right and then stay 0; a lone digit is
    // refused, either here or by the offset test.
    if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) break;
    if (!Digits(text, at, 2, part)) return false;
    at += 2;
  }
  // The order matters: the month is tested before DaysInMonth uses it as an index. Second 60 is
  // let through for leap seconds and counted as 59 below.
  if (year < 1970 || year > 2100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 60)
    return false;
  while (at < text.size() && text[at] == ' ') ++at;
  int offset = 0;
  if (at < text.size()) {
    char sign = text[at];
    int zoneHours = 0, zoneMinutes = 0;
    // The rest must be exactly a sign and four digits, so a zone name such as UTC makes the whole
    // time unreadable.
    if ((sign != '+' && sign != '-') || text.size() != at + 5 || !Digits(text, at + 1, 2, &zoneHours) ||
        !Digits(text, at + 3, 2, &zoneMinutes) || zoneHours > 14 || zoneMinutes > 59)
      return false;
    // -0500 gives -18000, and subtracting that below moves the time five hours forward to UTC.
    offset = (zoneHours * 60 + zoneMinutes) * 60 * (sign == '-' ? -1 : 1);
  }
  int64_t local = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                  hour * 3600 + minute * 60 + std::min(second, 59);
  *seconds = local - offset;
  return true;
}

// Wants a major number of at least 1, optionally a separator and a minor number, then the end or a
// blank. 4 gives 4 and 0, 4.1 gives 4 and 1, while 0, 4- and 4-1HD are refused. The outputs are
// written only on success.
bool ParseChannelNumber(const std::string& raw, int32_t* major, int32_t* minor) {
  std::string text = Trim(raw);
  size_t at = 0;
  auto number = [&](int32_t* value) {
    size_t first = at;
    int32_t result = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - first < 4)
      result = result * 10 + (text[at++] - '0');
    *value = result;
    // A fifth digit makes the number fail instead of being cut off, so 12345 is no channel. The
    // limit also keeps the result far from overflow.
    return at > first && (at == text.size() || !std::isdigit(static_cast<unsigned char>(text[at])));
  };
  int32_t first = 0, second = 0;
  if (!number(&first) || first < 1) return false;
  if (at < text.size() && (text[at] == '.' || text[at] == '-' || text[at] == '_')) {
    ++at;
    if (!number(&second)) return false;
  }
  if (at != text.size() && text[at] != ' ' && text[at] != '\t') return false;
  *major = first;
  *minor = second;
  return true;
}

// Returns the base word with its content letters added, or 0 for an unknown base. In TV-14-DLV, 14
// gives 0x40000000 and D, L and V add 0x1000000, 0x100000 and 0x1000, which makes 0x41101000.
uint32_t TvRatingWord(const std::string& value) {
  std::string text = Upper(Trim(value));
  if (text.rfind("TV", 0) != 0) return 0;
  text = text.substr(2);
  if (!text.empty() && (text[0] == '-' || text[0] == ' ' || text[0] == '_')) text = text.substr(1);
  // The base rating, then its content letters.
  struct Base {
    const char* name;
    uint32_t word;
    uint32_t letters;  // the content letters the rating may carry
  };
  static const Base bases[] = {{"Y7", 0x200, 0},
                               {"Y", 0x100, 0},
                               {"G", 0x20000000, 0},
                               {"PG", 0x30000000, DescriptorD | DescriptorL | DescriptorS | DescriptorV},
                               {"14", 0x40000000, DescriptorD | DescriptorL | DescriptorS | DescriptorV},
                               {"MA", 0x50000000, DescriptorL | DescriptorS | DescriptorV}};
  const Base* base = nullptr;
  for (const Base& b : bases) {
    size_t length = std::char_traits<char>::length(b.name);
    // The base must end at a character that is neither letter nor digit, so Y does not match the
    // start of Y7.
    if (text.compare(0, length, b.name) == 0 &&
        (text.size() == length || !std::isalnum(static_cast<unsigned char>(text[length])))) {
      base = &b;
      text = text.substr(length);
      break;
    }
  }
  if (!base) return 0;
  uint32_t word = base->word;
  std::string token;
  auto take = [&] {
    // FV is one mark, not two letters: it turns Y7 from 0x200 into 0x210, and with any other base
    // it is dropped rather than read as V.
    if (token == "FV" && base->word == 0x200) word = 0x210;
    for (char letter : token == "FV" ? std::string() : token) {
      uint32_t bit = letter == 'D' ? DescriptorD : letter == 'L' ? DescriptorL : letter == 'S' ? DescriptorS
                   : letter == 'V' ? DescriptorV : 0;
      // The mask drops a letter that the base may not carry, such as D with MA; an unknown letter
      // has no bit at all.
      word |= bit & base->letters;
    }
    token.clear();
  };
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) token += c;
    else take();
  }
  // A token is otherwise taken only at a separator, so the one that ends the text is still waiting
  // here.
  take();
  return word;
}

// Whole values are compared, so PG-13 cannot pass for PG. An unlisted value gives 0, which
// ApplyRating treats as still unset.
uint32_t MovieRatingCode(const std::string& value) {
  std::string text = Upper(Trim(value));
  static const std::pair<const char*, uint32_t> codes[] = {
      {"N/A", 1}, {"G", 2}, {"PG", 3}, {"PG-13", 4}, {"PG13", 4}, {"R", 5}, {"NC-17", 6}, {"NC17", 6},
      {"X", 7},   {"NR", 8}, {"NOT RATED", 8}};
  for (const auto& [name, code] : codes)
    if (text == name) return code;
  return 0;
}

int32_t CanadianRatingCode(const std::string& value, bool french) {
  std::string text = Upper(Trim(value));
  // Blanks inside the value go as well: 13 ans + becomes 13ANS+, which is 64 in the French table.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  static const std::pair<const char*, int32_t> english[] = {{"E", 1},   {"C", 2},   {"C8+", 3}, {"G", 4},
                                                            {"PG", 5},  {"14+", 6}, {"18+", 7}};
  static const std::pair<const char*, int32_t> frenchCodes[] = {{"E", 16},     {"G", 32},     {"8ANS+", 48},
                                                                {"13ANS+", 64}, {"16ANS+", 80}, {"18ANS+", 96}};
  // The tables do not back each other up: 14+ is 6 in English and 0 in French.
  if (french) {
    for (const auto& [name, code] : frenchCodes)
      if (text == name) return code;
    return 0;
  }
  for (const auto& [name, code] : english)
    if (text == name) return code;
  return 0;
}

namespace {

std::string TooLarge() { return "the listing is larger than " + std::to_string(MaxListingBytes >> 20) + " MiB"; }

// Parses the pieces that `next` hands out (false: the source failed) into
// compact records.
// `size` is the listing's size: its texts never take more, so the pool is
// made that large at once instead of being copied as it grows.
template <class NextPiece>
bool ParseRecords(Records* records, size_t size, std::string* why, NextPiece next) {
  auto refuse = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (!records) return refuse("no listing to fill");
  Reader reader;
  // The byte on top of the listing's size is for the zero that opens the pool.
  reader.texts.reserve(std::min(size, MaxListingBytes) + 1);
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) return refuse("out of memory");
  reader.parser = parser;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  XML_SetEntityDeclHandler(parser, OnEntity);
  XML_Status status = XML_STATUS_OK;
  std::string reason;
  for (bool last = false; status == XML_STATUS_OK && !last;) {
    const char* piece = nullptr;
    size_t length = 0;
    // A failing source leaves status at OK; the reason it has set is what leads to the refusal
    // below.
    if (!next(&piece, &length, &last, &reason)) break;
    status = XML_Parse(parser, piece ? piece : "", static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
  }
  // The source's reason comes first, then the one from Fail, and expat's message last, because
  // after Fail expat can only tell that it was stopped.
  if (reason.empty()) reason = reader.why;
  if (status != XML_STATUS_OK && reason.empty())
    reason = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
             std::to_string(XML_GetCurrentLineNumber(parser));
  // Freed after the error text has been taken from the parser, and before any of the returns
  // below.
  XML_ParserFree(parser);
  if (!reason.empty()) return refuse(reason);
  if (!reader.seen_tv) return refuse("no <tv> element");

  // Each channel id once: its number and the place of its name.
  struct Resolved {
    bool numbered = false;
    int32_t major = 0, minor = 0;
    uint32_t name = 0;
  };
  std::vector<Resolved> channels(reader.channel_ids.size());
  for (size_t k = 0; k < channels.size(); ++k) {
    auto found = reader.channels.find(reader.channel_ids[k]);
    // An id that no channel element describes, or whose channel has no number, keeps numbered
    // false, and its programmes are skipped.
    if (found == reader.channels.end() || !found->second.numbered) continue;
    channels[k] = {true, found->second.major, found->second.minor, AddText(reader.texts, found->second.name)};
  }
  // The caller's records are first changed here, so a refused listing leaves them as they were.
  Records& out = *records;
  out.skipped = 0;
  out.programmes.clear();
  out.programmes.reserve(reader.programmes.size());
  for (const RawProgramme& raw : reader.programmes) {
    const Resolved& channel = channels[raw.record.channel];
    if (!channel.numbered || raw.record.start == NoStart) {
      ++out.skipped;
      continue;
    }
    ProgrammeRecord p = raw.record;
    p.major = channel.major;
    p.minor = channel.minor;
    p.channel = channel.name;
    // The two codes use separate bits and fit one word: TV-PG together with the movie rating PG
    // gives 0x30000003.
    p.us_rating = raw.tv | raw.movie;
    out.programmes.push_back(p);
  }
  reader.programmes = {};
  auto& list = out.programmes;
  // Indices are sorted instead of the records, so the result keeps the listing's order. Sorting
  // goes by channel number, so two ids with the same number count as one channel.
  std::vector<uint32_t> order(list.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    const ProgrammeRecord &x = list[a], &y = list[b];
    if (x.major != y.major) return x.major < y.major;
    if (x.minor != y.minor) return x.minor < y.minor;
    return x.start < y.start;
  });
  std::vector<bool> keep(list.size(), true);
  for (size_t k = 0; k < order.size(); ++k) {
    ProgrammeRecord& p = list[order[k]];
    if (p.stop < 0) {
      const ProgrammeRecord* following = k + 1 < order.size() ? &list[order[k + 1]] : nullptr;
      bool sameChannel = following && following->major == p.major && following->minor == p.minor;
      // A start of 1000 with no end and a following start of 4600 gives a stop of 4600. The last
      // programme of a channel gets its own start as its stop and is dropped by the next test.
      p.stop = sameChannel ? following->start : p.start;
    }
    // Also catches a stop from the listing that lies at or before the start.
    if (p.stop <= p.start) keep[order[k]] = false;
  }
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // kept never passes i, so each record is read before its place is written over.
    if (keep[i]) list[kept++] = list[i];
    else ++out.skipped;
  }
  list.resize(kept);
  list.shrink_to_fit();
  // Moved only now because the channel names were added after the parse. The offsets count from
  // the pool's start and so remain valid.
  out.texts = std::move(reader.texts);
  return true;
}

// The offsets only make sense in the pool they were made for, so r has to belong to records.
Programme Expand(const Records& records, const ProgrammeRecord& r) {
  Programme p;
  p.major = r.major;
  p.minor = r.minor;
  p.start = r.start;
  p.stop = r.stop;
  p.channel = records.Text(r.channel);
  p.title = records.Text(r.title);
  p.subtitle = records.Text(r.subtitle);
  p.description = records.Text(r.description);
  p.category = records.Text(r.category);
  p.us_rating = r.us_rating;
  p.canadian_rating = r.canadian_rating;
  return p;
}

// The listing must not be null, which Read and ReadFile check. The result is always true so that
// the call can close their && chains.
bool ExpandInto(const Records& records, Listing* listing) {
  listing->programmes.clear();
  listing->programmes.reserve(records.programmes.size());
  for (const ProgrammeRecord& r : records.programmes) listing->programmes.push_back(Expand(records, r));
  listing->skipped = records.skipped;
  return true;
}

}  // namespace

bool ReadRecords(const char* data, size_t size, Records* records, std::string* why) {
  if (size > MaxListingBytes) {
    if (why) *why = TooLarge();
    return false;
  }
  // In pieces: XML_Parse takes an int length.
  constexpr size_t Piece = 1 << 20;
  // Carries the position from one call to the next: 2.5 MiB go out as 1, 1 and 0.5 MiB, the third
  // marked as last. Empty input gives a single empty last piece, which expat reports as an error.
  size_t done = 0;
  return ParseRecords(records, size, why, [&](const char** piece, size_t* length, bool* last, std::string*) {
    *length = std::min(Piece, size - done);
    *piece = data ? data + done : nullptr;
    done += *length;
    *last = done == size;
    return true;
  });
}

bool ReadRecordsFile(const char* path, Records* records, std::string* why) {
  std::ifstream file(path ? path : "", std::ios::binary);
  if (!file) {
    if (why) *why = std::string("cannot read ") + (path ? path : "(none)");
    return false;
  }
  file.seekg(0, std::ios::end);
  // The length serves both the size limit and the pool's reservation; tellg gives -1 when the
  // position cannot be had.
  std::streamoff length = file.tellg();
  if (length < 0) {
    if (why) *why = std::string("cannot read ") + path;
    return false;
  }
  if (static_cast<uint64_t>(length) > MaxListingBytes) {
    if (why) *why = TooLarge();
    return false;
  }
  file.seekg(0, std::ios::beg);
  // Read piece by piece: the file's bytes are never all in memory.
  std::vector<char> buffer(64 << 10);
  size_t total = 0;
  return ParseRecords(records, static_cast<size_t>(length), why,
                      [&](const char** piece, size_t* size, bool* last, std::string* reason) {
    // One buffer serves every piece, since expat keeps an unfinished tail in memory of its own
    // between calls.
    file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // A short read at the end of the file is normal and sets eof. A file of exactly 64 KiB needs a
    // second read, which hands over an empty last piece.
    std::streamsize got = file.gcount();
    if (file.bad()) {
      *reason = std::string("cannot read ") + path;
      return false;
    }
    total += static_cast<size_t>(got);
    // A file that grows while it is read is held to the same cap.
    if (total > MaxListingBytes) {
      *reason = TooLarge();
      return false;
    }
    *piece = buffer.data();
    *size = static_cast<size_t>(got);
    *last = file.eof();
    return true;
  });
}

bool Read(const char* data, size_t size, Listing* listing, std::string* why) {
  if (!listing) {
    if (why) *why = "no listing to fill";
    return false;
  }
  Records records;
  // The && stops at a failed read, so the listing is changed only after the whole input was
  // accepted.
  return ReadRecords(data, size, &records, why) && ExpandInto(records, listing);
}

bool ReadFile(const char* path, Listing* listing, std::string* why) {
  if (!listing) {
    if (why) *why = "no listing to fill";
    return false;
  }
  Records records;
  return ReadRecordsFile(path, &records, why) && ExpandInto(records, listing);
}

}  // namespace xmltv
