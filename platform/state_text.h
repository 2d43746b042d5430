// The text of the set's state file: a version line, "key = value" lines and a
// checksum line over everything before it. Values are decimal integers,
// lists of them separated by blanks, hexadecimal bytes, or texts with their
// control characters, '%' and a trailing blank escaped as %XX.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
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
  std::string Finish() const;

 private:
  std::string body_;
};

// Reads a file written by Writer. A value that is present but cannot be read
// as asked, or lies outside its range, marks the reader as failed; a key that
// is absent leaves the caller's value as it is.
class Reader {
 public:
  // False when the version line or the checksum is wrong or a line has no key.
  bool Parse(const std::string& file);
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  void Int(const std::string& key, int& value, int low, int high);
  void Int64(const std::string& key, int64_t& value);
  void Ints(const std::string& key, int* values, size_t count, int low, int high);
  void Bytes(const std::string& key, uint8_t* bytes, size_t count);
  void Text(const std::string& key, std::string& value, size_t longest);
  // The keys that start with `prefix`, with the prefix removed.
  std::vector<std::string> KeysAfter(const std::string& prefix) const;
  // A value present was unreadable or out of its range.
  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }

 private:
  const std::string* Find(const std::string& key) const;
  std::map<std::string, std::string> values_;
  bool failed_ = false;
};

}  // namespace state_text
