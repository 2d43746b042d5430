// The text of the set's state file: a version line, "key = value" lines and a
// checksum line over everything before it. Values are decimal integers,
// lists of them separated by blanks, hexadecimal bytes, or texts with their
// control characters, '%' and a trailing blank escaped as %XX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace state_text {

class Writer {
 public:
  void Int(const std::string& key, int64_t value);
  void Ints(const std::string& key, const int* values, size_t count);
  void Bytes(const std::string& key, const uint8_t* bytes, size_t count);
  void Text(const std::string& key, const std::string& value);
  // The whole file, checksum included.
  std::string Finish() const { return Seal(body_); }
  // The whole file around "key = value" lines written as Writer writes them.
  static std::string Seal(const std::string& lines);

 private:
  std::string body_;
};

// Reads a file written by Writer. A value that is present but cannot be read
// as asked, or lies outside its range, is dropped: the caller's value stays
// as it is and the key joins the dropped ones, so that one bad value costs
// that value alone. A key that is absent leaves the caller's value as it is.
// A key the file holds more than once, and a value with a NUL byte in it
// (Writer escapes every control character), are values no getter takes.
class Reader {
 public:
  // False when the version line or the checksum is wrong or a line has no key.
  bool Parse(const std::string& file);
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  // Each returns false when it dropped the value.
  bool Int(const std::string& key, int& value, int low, int high);
  bool Int64(const std::string& key, int64_t& value);
  bool Ints(const std::string& key, int* values, size_t count, int low, int high);
  bool Bytes(const std::string& key, uint8_t* bytes, size_t count);
  bool Text(const std::string& key, std::string& value, size_t longest);
  // A line of numbers that stand on their own, each within its own range
  // (lows[i] to highs[i]): a number that cannot be read or lies outside its
  // range is dropped alone, named as the key's "value N" (from 1), and leaves
  // values[i] as it is. A line of another length is dropped whole.
  bool EachInt(const std::string& key, int* values, size_t count, const int* lows, const int* highs);
  bool EachInt(const std::string& key, int* values, size_t count, int low, int high);
  // The words of a line, each read alone as a whole decimal number (empty
  // for a word that is none), for a caller whose own rule judges them.
  // False when the key is absent, or when the line, not holding `count`
  // words, was dropped whole.
  bool Numbers(const std::string& key, size_t count, std::vector<std::optional<int64_t>>& numbers);
  // The keys that start with `prefix`, with the prefix removed.
  std::vector<std::string> KeysAfter(const std::string& prefix) const;
  // A value read well that the caller's own check refuses.
  void Drop(const std::string& key);
  // One value of a line, which stands on its own, dropped alone: named
  // "key (what)".
  void DropPart(const std::string& key, const std::string& what);

  // Keys that stand or fall together (a channel's numbers and name, a
  // timer's row): the caller marks where the family starts, reads its keys,
  // and then asks whether the family falls. When one of its keys was dropped
  // since the mark, the whole family is named in their place and the caller
  // takes none of it.
  size_t Mark() const { return dropped_.size(); }
  bool Falls(size_t mark, const std::string& family);

  // What was dropped, in the order met: key names, never values.
  const std::vector<std::string>& Dropped() const { return dropped_; }

 private:
  const std::string* Find(const std::string& key) const;
  // Whether the key is one no getter takes; it is then dropped.
  bool Refuses(const std::string& key);
  std::map<std::string, std::string> values_;
  std::set<std::string> refused_;
  std::vector<std::string> dropped_;
};

}  // namespace state_text
