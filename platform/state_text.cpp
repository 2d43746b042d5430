/*
 * Turns settings into a checksummed text and reads that text back, checking each value on its own.
 * Writer appends lines to one string and Seal puts the version line and the checksum around them.
 * Parse has to succeed before the getters are of use: it verifies that frame and splits the lines
 * into a map of raw strings. The getters convert those strings on demand and store only what
 * passed their checks. What they reject gathers in one ordered list, whose tail Falls folds into a
 * single entry.
 */
#include "platform/state_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace state_text {
namespace {

constexpr char kVersionLine[] = "tv-set-state 1\n";
constexpr char kChecksumKey[] = "checksum = ";

// The multiplication wraps modulo 2^32, as unsigned arithmetic defines. An empty text gives
// 2166136261, which Seal would print as 811c9dc5.
uint32_t Checksum(const std::string& text) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

// "50% " becomes "50%25%20". A line feed is escaped too, so a value cannot end its line early and
// have the rest read as another key. Bytes from 0x80 up pass unchanged.
std::string Escape(const std::string& value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(value[i]);
    bool trailing_blank = c == ' ' && i + 1 == value.size();
    if (c < 0x20 || c == 0x7F || c == '%' || trailing_blank) {
      char code[4];
      std::snprintf(code, sizeof code, "%%%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& value, std::string& out) {
  out.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      out += value[i];
      continue;
    }
    // Two digits must follow the sign: in "%4", i is 0 and 2 >= 2 refuses it, while "%41" passes
    // and yields 'A'.
    if (i + 2 >= value.size()) return false;
    int high = HexDigit(value[i + 1]), low = HexDigit(value[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// One whole decimal number, nothing else.
bool ParseNumber(const char* text, const char** end, int64_t& value) {
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // reject a good number.
  errno = 0;
  char* stop = nullptr;
  long long parsed = std::strtoll(text, &stop, 10);
  if (stop == text || errno != 0) return false;
  value = parsed;
  *end = stop;
  return true;
}

}  // namespace

void Writer::Int(const std::string& key, int64_t value) {
  body_ += key + " = " + std::to_string(value) + "\n";
}

// The blank goes before each number: 0 and 24 give "key = 0 24", and an empty list gives "key ="
// with nothing after it.
void Writer::Ints(const std::string& key, const int* values, size_t count) {
  body_ += key + " =";
  for (size_t i = 0; i < count; ++i) body_ += " " + std::to_string(values[i]);
  body_ += "\n";
}

void Writer::Bytes(const std::string& key, const uint8_t* bytes, size_t count) {
  body_ += key + " = ";
  for (size_t i = 0; i < count; ++i) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    body_ += hex;
  }
  body_ += "\n";
}

void Writer::Text(const std::string& key, const std::string& value) { body_ += key + " = " + Escape(value) + "\n"; }

std::string Writer::Seal(const std::string& lines) {
  std::string file = kVersionLine + lines;
  char sum[16];
  // The zero padding matters, because Parse compares the checksum as text and not as a number.
  std::snprintf(sum, sizeof sum, "%08x", Checksum(file));
  return file + kChecksumKey + sum + "\n";
}

bool Reader::Parse(const std::string& file) {
  values_.clear();
  refused_.clear();
  dropped_.clear();
  const std::string version = kVersionLine;
  if (file.compare(0, version.size(), version) != 0) return false;
  // The last occurrence counts, since a text value may contain "checksum = " itself. The line feed
  // before it shows that it starts a line.
  size_t checksum_at = file.rfind(kChecksumKey);
  if (checksum_at == std::string::npos || (checksum_at > 0 && file[checksum_at - 1] != '\n')) return false;
  char expected[16];
  std::snprintf(expected, sizeof expected, "%08x\n", Checksum(file.substr(0, checksum_at)));
  if (file.compare(checksum_at + sizeof kChecksumKey - 1, std::string::npos, expected) != 0) return false;
  size_t at = version.size();
  while (at < checksum_at) {
    size_t end = file.find('\n', at);
    std::string line = file.substr(at, end - at);
    at = end + 1;
    // The search is for " =" without a second blank, because an empty list is written that way.
    // The first match splits the line, so a value may hold " =" itself.
    size_t equals = line.find(" =");
    if (equals == std::string::npos || equals == 0) return false;
    std::string value = line.substr(equals + 2);
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    const std::string key = line.substr(0, equals);
    // Which of two values the file meant cannot be told: neither is taken.
    if (!values_.emplace(key, value).second || value.find('\0') != std::string::npos) refused_.insert(key);
  }
  return true;
}

const std::string* Reader::Find(const std::string& key) const {
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

void Reader::Drop(const std::string& key) {
  // A key the getter dropped already is named once.
  if (dropped_.empty() || dropped_.back() != key) dropped_.push_back(key);
}

void Reader::DropPart(const std::string& key, const std::string& what) { Drop(key + " (" + what + ")"); }

// A repeated key still sits in values_ with its first value, so a getter has to ask here before it
// uses what Find returned.
bool Reader::Refuses(const std::string& key) {
  if (refused_.count(key) == 0) return false;
  Drop(key);
  return true;
}

// With mark 1 and the dropped keys "x", "a.no" and "a.name", the family "a" leaves "x" and "a
// (a.no, a.name)". If only "a" itself was dropped, it stays plain "a".
bool Reader::Falls(size_t mark, const std::string& family) {
  if (dropped_.size() <= mark) return false;
  std::string members;
  for (size_t i = mark; i < dropped_.size(); ++i)
    if (dropped_[i] != family) members += (members.empty() ? "" : ", ") + dropped_[i];
  dropped_.resize(mark);
  Drop(members.empty() ? family : family + " (" + members + ")");
  return true;
}

bool Reader::Int(const std::string& key, int& value, int low, int high) {
  const std::string* text = Find(key);
  if (!text) return true;
  if (Refuses(key)) return false;
  const char* end = nullptr;
  int64_t parsed = 0;
  // The range is tested on the 64-bit number, before the cast to int could cut it down to one that
  // looks valid.
  if (!ParseNumber(text->c_str(), &end, parsed) || *end != '\0' || parsed < low || parsed > high) {
    Drop(key);
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

bool Reader::Int64(const std::string& key, int64_t& value) {
  const std::string* text = Find(key);
  if (!text) return true;
  if (Refuses(key)) return false;
  const char* end = nullptr;
  int64_t parsed = 0;
  if (!ParseNumber(text->c_str(), &end, parsed) || *end != '\0') {
    Drop(key);
    return false;
  }
  value = parsed;
  return true;
}

bool Reader::Ints(const std::string& key, int* values, size_t count, int low, int high) {
  std::vector<std::optional<int64_t>> numbers;
  if (!Has(key)) return true;
  if (!Numbers(key, count, numbers)) return false;
  // The whole list is checked before the first number is copied, so one bad number leaves the
  // caller's array untouched.
  for (const std::optional<int64_t>& number : numbers)
    if (!number || *number < low || *number > high) {
      Drop(key);
      return false;
    }
  for (size_t i = 0; i < count; ++i) values[i] = static_cast<int>(*numbers[i]);
  return true;
}

bool Reader::Numbers(const std::string& key, size_t count, std::vector<std::optional<int64_t>>& numbers) {
  numbers.clear();
  const std::string* text = Find(key);
  if (!text) return false;
  if (Refuses(key)) return false;
  // Reading stops at one word too many: for a count of 3, "1 2 3 4 5" ends with four entries,
  // enough to fail the length check. For an empty value the search gives npos and the loop does
  // not start.
  for (size_t at = text->find_first_not_of(' '); at < text->size() && numbers.size() <= count;) {
    size_t end = std::min(text->find(' ', at), text->size());
    const std::string word = text->substr(at, end - at);
    const char* stop = nullptr;
    int64_t number = 0;
    if (ParseNumber(word.c_str(), &stop, number) && *stop == '\0')
      numbers.push_back(number);
    else
      numbers.push_back(std::nullopt);
    at = text->find_first_not_of(' ', end);
    if (at == std::string::npos) break;
  }
  if (numbers.size() != count) {
    numbers.clear();
    Drop(key);
    return false;
  }
  return true;
}

bool Reader::EachInt(const std::string& key, int* values, size_t count, const int* lows, const int* highs) {
  std::vector<std::optional<int64_t>> numbers;
  if (!Has(key)) return true;
  if (!Numbers(key, count, numbers)) return false;
  bool all = true;
  for (size_t i = 0; i < count; ++i) {
    // For "5 x 7" the first and third values are stored, and "key (value 2)" is dropped.
    if (numbers[i] && *numbers[i] >= lows[i] && *numbers[i] <= highs[i]) {
      values[i] = static_cast<int>(*numbers[i]);
    } else {
      DropPart(key, "value " + std::to_string(i + 1));
      all = false;
    }
  }
  return all;
}

bool Reader::EachInt(const std::string& key, int* values, size_t count, int low, int high) {
  const std::vector<int> lows(count, low), highs(count, high);
  return EachInt(key, values, count, lows.data(), highs.data());
}

bool Reader::Bytes(const std::string& key, uint8_t* bytes, size_t count) {
  const std::string* text = Find(key);
  if (!text) return true;
  if (Refuses(key)) return false;
  std::vector<uint8_t> parsed(count);
  bool good = text->size() == count * 2;
  for (size_t i = 0; good && i < count; ++i) {
    int high = HexDigit((*text)[2 * i]), low = HexDigit((*text)[2 * i + 1]);
    good = high >= 0 && low >= 0;
    parsed[i] = static_cast<uint8_t>(high * 16 + low);
  }
  if (!good) {
    Drop(key);
    return false;
  }
  std::copy(parsed.begin(), parsed.end(), bytes);
  return true;
}

bool Reader::Text(const std::string& key, std::string& value, size_t longest) {
  const std::string* text = Find(key);
  if (!text) return true;
  if (Refuses(key)) return false;
  std::string plain;
  // No text the set keeps holds a NUL, escaped or not.
  if (!Unescape(*text, plain) || plain.size() > longest || plain.find('\0') != std::string::npos) {
    Drop(key);
    return false;
  }
  value = plain;
  return true;
}

// The map is sorted, so the keys with the prefix stand together from lower_bound on. They come in
// text order, "10" before "2", and include keys that the getters refuse.
std::vector<std::string> Reader::KeysAfter(const std::string& prefix) const {
  std::vector<std::string> keys;
  for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    keys.push_back(it->first.substr(prefix.size()));
  return keys;
}

}  // namespace state_text
