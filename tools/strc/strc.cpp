// String-table compiler: turns a table of texts in three languages into the
// compressed string blocks and variant records that the runtime loads.
//
// Input: UTF-8 lines "Name<TAB>English<TAB>French<TAB>Spanish"; '#' starts a
// comment line; an empty or missing translation falls back to English. "\n",
// "\t" and "\\" in a text stand for newline, tab and backslash.
// Usage: strc <table> <namespace> <output.h> <output.cpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lzw/lzw.h"

namespace {

constexpr size_t kBlockWords = 4096;  // texts per block stay well below the cache size
const char* const kLanguageNames[3] = {"Default", "French", "Spanish"};

struct Entry {
  std::string name;
  std::u16string text[3];
  int line;
};

bool Utf8ToUtf16(const std::string& in, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    uint32_t code;
    size_t extra;
    if (c < 0x80) code = c, extra = 0;
    else if ((c & 0xE0) == 0xC0) code = c & 0x1F, extra = 1;
    else if ((c & 0xF0) == 0xE0) code = c & 0x0F, extra = 2;
    else return false;  // the GUI has no characters beyond the basic plane
    if (i + extra >= in.size() + (extra ? 0 : 1)) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(in[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      code = code << 6 | (cc & 0x3F);
    }
    out.push_back(static_cast<char16_t>(code));
    i += extra + 1;
  }
  return true;
}

std::string Unescape(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 1 < in.size()) {
      char n = in[++i];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      out += in[i];
    }
  }
  return out;
}

bool ValidName(const std::string& name) {
  if (name.empty() || !(isalpha(static_cast<unsigned char>(name[0])))) return false;
  for (char c : name)
    if (!isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

struct Placed {
  int block;
  uint32_t offset;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: strc <table> <namespace> <output.h> <output.cpp>\n";
    return 2;
  }
  std::ifstream input(argv[1]);
  if (!input) {
    std::cerr << "strc: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string unit = argv[2];
  std::vector<Entry> entries;
  std::map<std::string, int> seen;
  std::string line;
  for (int number = 1; std::getline(input, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    Entry e{fields[0], {}, number};
    if (!ValidName(e.name) || fields.size() < 2 || seen.count(e.name)) {
      std::cerr << argv[1] << ":" << number << ": bad or repeated entry\n";
      return 1;
    }
    seen[e.name] = number;
    for (size_t language = 0; language < 3; ++language) {
      std::string text = language + 1 < fields.size() ? Unescape(fields[language + 1]) : "";
      if (!Utf8ToUtf16(text, e.text[language])) {
        std::cerr << argv[1] << ":" << number << ": text is not valid UTF-8 of the basic plane\n";
        return 1;
      }
    }
    if (e.text[0].empty()) {
      std::cerr << argv[1] << ":" << number << ": the English text is missing\n";
      return 1;
    }
    entries.push_back(e);
  }

  // Lay out the texts of each language into blocks of entries
  // {distance, count, characters, 0}, each block closed by two zero words.
  std::vector<std::vector<uint16_t>> blocks[3];
  std::vector<std::vector<Placed>> placed(entries.size(), std::vector<Placed>(3, Placed{-1, 0}));
  for (int language = 0; language < 3; ++language) {
    std::vector<uint16_t> current;
    auto flush = [&] {
      if (current.empty()) return;
      current.push_back(0);
      current.push_back(0);
      blocks[language].push_back(current);
      current.clear();
    };
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::u16string& text = entries[i].text[language];
      if (language > 0 && (text.empty() || text == entries[i].text[0])) continue;
      if (text.size() + 3 > 0xFFFF) {
        std::cerr << argv[1] << ":" << entries[i].line << ": text too long\n";
        return 1;
      }
      if (!current.empty() && current.size() + text.size() + 3 > kBlockWords) flush();
      placed[i][language] = {static_cast<int>(blocks[language].size()), static_cast<uint32_t>(current.size() + 2)};
      current.push_back(static_cast<uint16_t>(text.size() + 3));
      current.push_back(0);
      current.insert(current.end(), text.begin(), text.end());
      current.push_back(0);
    }
    flush();
  }

  std::ofstream header(argv[3]);
  header << "// Generated by strc from " << argv[1] << ". Do not edit.\n#pragma once\n\n"
         << "#include \"runtime/ewresource.h\"\n\nnamespace " << unit << " {\n\n";
  for (const Entry& e : entries) header << "extern const XVariant<XStringConst> " << e.name << ";\n";
  header << "\n}  // namespace " << unit << "\n";

  std::ofstream source(argv[4]);
  source << "// Generated by strc from " << argv[1] << ". Do not edit.\n#include \"" << argv[3] << "\"\n\n"
         << "namespace " << unit << " {\nnamespace {\n\n";
  for (int language = 0; language < 3; ++language) {
    for (size_t b = 0; b < blocks[language].size(); ++b) {
      const std::vector<uint16_t>& words = blocks[language][b];
      std::vector<uint8_t> bytes;
      for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
      }
      std::vector<uint16_t> packed = Lzw::CompressBlock(bytes.data(), bytes.size());
      source << "const uint16_t Strings" << kLanguageNames[language] << b << "[] = {";
      for (size_t i = 0; i < packed.size(); ++i) source << (i % 16 ? " " : "\n    ") << packed[i] << ",";
      source << "\n};\n\n";
    }
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    source << "const XVariantEntry<XStringConst> " << entries[i].name << "Entries[] = {";
    for (int language = 0; language < 3; ++language) {
      Placed p = placed[i][language];
      if (p.block < 0) continue;
      source << "{" << language << ", {Strings" << kLanguageNames[language] << p.block << ", " << p.offset << "}}, ";
    }
    source << "};\n";
  }
  source << "\n}  // namespace\n\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    int count = 0;
    for (int language = 0; language < 3; ++language) count += placed[i][language].block >= 0;
    source << "const XVariant<XStringConst> " << e.name << " = {" << e.name << "Entries, " << count
           << ", nullptr};\n";
  }
  source << "\n}  // namespace " << unit << "\n";
  if (!header || !source) {
    std::cerr << "strc: cannot write the output\n";
    return 1;
  }
  return 0;
}
