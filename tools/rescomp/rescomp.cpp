// rescomp <source> --unit <Unit> --out <dir> --header <Name> [--shards N] [--font key=path]...
//
// The source holds one statement per line (a line starting with '#' is a comment):
//   string <Name> "<English>" [fr "<French>"] [es "<Spanish>"]   ("\n" a line break)
//   font <Name> "<face>" <height> [bold] [italic] [scale <f>] mode <13|15>
//   template <name> ... end            drawing commands with $1, $2 ... arguments
//   bitmap <Name> <w>x<h> [frame <fw>x<fh>] [delay <ms>] [lang <id>] ... end
// Drawing commands draw into every frame cell ("@k" or "@k-m" first limits a
// command to those frames); numbers may use W and H (the frame size), + - * /
// (* and / binding tighter), and "a~b" for a value that moves from a to b
// across the frames. Commands: fill, vgrad, rrect, rframe, circle, ring, tri, line, arc,
// oval, pcircle, text, use <template> <args...>.
// Writes <Header>.h and <Header>_<n>.cpp into the output folder.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lzw/lzw.h"
#include "tools/rescomp/painter.h"

namespace {

using Rescomp::Painter;
using Rescomp::ParseColor;

struct Failure {
  std::string text;
};

[[noreturn]] void Fail(const std::string& where, const std::string& text) { throw Failure{where + ": " + text}; }

std::vector<std::string> Tokens(const std::string& line, const std::string& where) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '#' && out.empty()) {
      break;
    } else if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) Fail(where, "unterminated text");
      out.push_back(line.substr(i, end - i + 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !isspace(static_cast<unsigned char>(line[end]))) ++end;
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

std::u32string Utf32(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t code = extra ? c & (0x3F >> extra) : c;
    for (int k = 1; k <= extra && i + k < text.size(); ++k) code = code << 6 | (text[i + k] & 0x3F);
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

std::string Unquote(const std::string& token, const std::string& where) {
  if (token.size() < 2 || token.front() != '"' || token.back() != '"') Fail(where, "text expected: " + token);
  // "\n" in a text is a line break, "\\" a backslash.
  std::string text;
  for (size_t i = 1; i + 1 < token.size(); ++i) {
    if (token[i] == '\\' && i + 2 < token.size()) {
      char next = token[++i];
      text += next == 'n' ? '\n' : next;
    } else {
      text += token[i];
    }
  }
  return text;
}

struct StringEntry {
  std::string name;
  std::u32string texts[3];  // English, French, Spanish
};

struct FontEntry {
  std::string name, face;
  int height = 0, bold = 0, italic = 0, mode = 13;
  double scale = 1.0;
};

struct BitmapEntry {
  std::string name;
  int lang = 0;
  int width = 0, height = 0, frameWidth = 0, frameHeight = 0, delay = 0;
  std::vector<std::pair<std::string, std::vector<std::string>>> commands;  // with their source position
};

struct Context {
  int frame = 0, frames = 1, w = 0, h = 0;
};

double Number(const std::string& expression, const Context& context, const std::string& where) {
  size_t tilde = expression.find('~');
  if (tilde != std::string::npos) {
    double a = Number(expression.substr(0, tilde), context, where);
    double b = Number(expression.substr(tilde + 1), context, where);
    double t = context.frames > 1 ? static_cast<double>(context.frame) / (context.frames - 1) : 0;
    return a + (b - a) * t;
  }
  // Sums of products: * and / bind tighter than + and -.
  double sum = 0, product = 1;
  char additive = '+', multiplicative = '*';
  size_t i = 0;
  while (true) {
    size_t end = i;
    while (end < expression.size() && (end == i || !strchr("+-*/", expression[end]))) ++end;
    std::string term = expression.substr(i, end - i);
    double operand = 0;
    if (term == "W") operand = context.w;
    else if (term == "H") operand = context.h;
    else {
      try {
        size_t used = 0;
        operand = std::stod(term, &used);
        if (used != term.size()) Fail(where, "bad number " + expression);
      } catch (const std::logic_error&) {
        Fail(where, "bad number " + expression);
      }
    }
    product = multiplicative == '*' ? product * operand : operand != 0 ? product / operand : 0;
    char op = end < expression.size() ? expression[end] : 0;
    if (op == '*' || op == '/') {
      multiplicative = op;
    } else {
      sum += additive == '+' ? product : -product;
      product = 1;
      multiplicative = '*';
      additive = op;
    }
    if (!op) break;
    i = end + 1;
  }
  double value = sum;
  return value;
}

class Compiler {
 public:
  explicit Compiler(std::map<std::string, std::string> fonts) : fonts_(std::move(fonts)) {}

  void Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail(path, "cannot open");
    std::string line;
    int number = 0;
    std::string templateName;
    BitmapEntry* bitmap = nullptr;
    while (std::getline(in, line)) {
      ++number;
      std::string where = path + ":" + std::to_string(number);
      std::vector<std::string> t = Tokens(line, where);
      if (t.empty()) continue;
      if (t[0] == "end") {
        if (!bitmap && templateName.empty()) Fail(where, "end without bitmap or template");
        bitmap = nullptr;
        templateName.clear();
      } else if (bitmap) {
        bitmap->commands.emplace_back(where, t);
      } else if (!templateName.empty()) {
        templates_[templateName].emplace_back(where, t);
      } else if (t[0] == "template" && t.size() == 2) {
        templateName = t[1];
        templates_[templateName].clear();
      } else if (t[0] == "string") {
        ReadString(t, where);
      } else if (t[0] == "font") {
        ReadFont(t, where);
      } else if (t[0] == "bitmap") {
        bitmaps_.push_back(ReadBitmap(t, where));
        bitmap = &bitmaps_.back();
      } else {
        Fail(where, "unknown statement " + t[0]);
      }
    }
    if (bitmap || !templateName.empty()) Fail(path, "missing end");
  }

  void Write(const std::string& unit, const std::string& outDir, const std::string& header, int shards) {
    std::ostringstream h;
    h << "// Generated by rescomp from the unit's resource source. Do not edit.\n#pragma once\n\n"
      << "#include \"ge/GenBitmap.h\"\n#include \"ge/GenFont.h\"\n#include \"runtime/ewresource.h\"\n\n"
      << "namespace " << unit << " {\n\n";
    std::vector<std::string> names;
    for (const auto& s : strings_) h << "extern const XVariant<XStringConst> " << s.name << ";\n";
    for (const auto& f : fonts_list_) h << "extern const XVariant<XResourceData> " << f.name << ";\n";
    std::map<std::string, std::vector<const BitmapEntry*>> byName;
    std::vector<std::string> order;
    for (const auto& b : bitmaps_) {
      if (!byName.count(b.name)) order.push_back(b.name);
      byName[b.name].push_back(&b);
    }
    for (const auto& n : order) h << "extern const XVariant<XResourceData> " << n << ";\n";
    h << "\n// Every bitmap constant of the unit, for loading tests and the contact sheet.\n"
      << "struct BitmapConstant {\n  const char* Name;\n  const XVariant<XResourceData>* Constant;\n};\n"
      << "extern const BitmapConstant AllBitmaps[];\nextern const int NoOfBitmaps;\n"
      << "struct FontConstant {\n  const char* Name;\n  const XVariant<XResourceData>* Constant;\n};\n"
      << "extern const FontConstant AllFonts[];\nextern const int NoOfFonts;\n\n}  // namespace " << unit << "\n";
    WriteFile(outDir + "/" + header + ".h", h.str());

    std::vector<std::ostringstream> parts(static_cast<size_t>(shards));
    for (auto& p : parts)
      p << "// Generated by rescomp from the unit's resource source. Do not edit.\n#include \"units/" << unit << "/"
        << header << ".h\"\n\nnamespace " << unit << " {\n";
    std::ostream& first = parts[0];
    WriteStrings(first);
    WriteFonts(first);
    size_t index = 0;
    for (const auto& n : order) {
      std::ostream& out = parts[index++ % parts.size()];
      const auto& variants = byName[n];
      for (size_t v = 0; v < variants.size(); ++v) WriteBitmap(out, *variants[v], v);
      out << "static const XVariantEntry<XResourceData> " << n << "_entries[] = {";
      for (size_t v = 0; v < variants.size(); ++v)
        out << "{" << variants[v]->lang << ", &" << n << "_" << v << "}" << (v + 1 < variants.size() ? ", " : "");
      out << "};\nconst XVariant<XResourceData> " << n << " = {" << n << "_entries, " << variants.size()
          << ", nullptr};\n\n";
    }
    first << "const BitmapConstant AllBitmaps[] = {\n";
    for (const auto& n : order) first << "  {\"" << unit << "::" << n << "\", &" << n << "},\n";
    first << "  {nullptr, nullptr}};\nconst int NoOfBitmaps = " << order.size() << ";\n";
    first << "const FontConstant AllFonts[] = {\n";
    for (const auto& f : fonts_list_) first << "  {\"" << unit << "::" << f.name << "\", &" << f.name << "},\n";
    first << "  {nullptr, nullptr}};\nconst int NoOfFonts = " << fonts_list_.size() << ";\n";
    for (size_t i = 0; i < parts.size(); ++i) {
      parts[i] << "\n}  // namespace " << unit << "\n";
      WriteFile(outDir + "/" + header + "_" + std::to_string(i) + ".cpp", parts[i].str());
    }
  }

 private:
  void ReadString(const std::vector<std::string>& t, const std::string& where) {
    if (t.size() < 3) Fail(where, "string <Name> \"text\" expected");
    StringEntry entry;
    entry.name = t[1];
    entry.texts[0] = Utf32(Unquote(t[2], where));
    for (size_t i = 3; i + 1 < t.size(); i += 2) {
      int language = t[i] == "fr" ? 1 : t[i] == "es" ? 2 : -1;
      if (language < 0) Fail(where, "language fr or es expected");
      entry.texts[language] = Utf32(Unquote(t[i + 1], where));
    }
    strings_.push_back(entry);
  }

  void ReadFont(const std::vector<std::string>& t, const std::string& where) {
    if (t.size() < 4) Fail(where, "font <Name> \"face\" <height> expected");
    FontEntry entry;
    entry.name = t[1];
    entry.face = Unquote(t[2], where);
    Context none;
    entry.height = static_cast<int>(Number(t[3], none, where));
    for (size_t i = 4; i < t.size(); ++i) {
      if (t[i] == "bold") entry.bold = 1;
      else if (t[i] == "italic") entry.italic = 1;
      else if (t[i] == "scale" && i + 1 < t.size()) entry.scale = Number(t[++i], none, where);
      else if (t[i] == "mode" && i + 1 < t.size()) entry.mode = static_cast<int>(Number(t[++i], none, where));
      else Fail(where, "unknown font option " + t[i]);
    }
    fonts_list_.push_back(entry);
  }

  BitmapEntry ReadBitmap(const std::vector<std::string>& t, const std::string& where) {
    BitmapEntry entry;
    if (t.size() < 3 || sscanf(t[2].c_str(), "%dx%d", &entry.width, &entry.height) != 2)
      Fail(where, "bitmap <Name> <w>x<h> expected");
    entry.name = t[1];
    entry.frameWidth = entry.width;
    entry.frameHeight = entry.height;
    for (size_t i = 3; i + 1 < t.size(); i += 2) {
      if (t[i] == "frame") {
        if (sscanf(t[i + 1].c_str(), "%dx%d", &entry.frameWidth, &entry.frameHeight) != 2) Fail(where, "bad frame");
      } else if (t[i] == "delay") {
        entry.delay = std::stoi(t[i + 1]);
      } else if (t[i] == "lang") {
        entry.lang = std::stoi(t[i + 1]);
      } else {
        Fail(where, "unknown bitmap option " + t[i]);
      }
    }
    if (entry.width < 1 || entry.height < 1 || entry.frameWidth < 1 || entry.frameHeight < 1 ||
        entry.width % entry.frameWidth || entry.height % entry.frameHeight)
      Fail(where, "size must be a whole number of frames");
    return entry;
  }

  void Draw(Painter& painter, const std::vector<std::pair<std::string, std::vector<std::string>>>& commands,
            const Context& context, const std::vector<std::string>& args, int depth) {
    if (depth > 8) Fail("template", "nested too deeply");
    for (const auto& command : commands) {
      // A named copy: lambdas below capture it, which clang 14 refuses for a binding.
      const std::string& where = command.first;
      std::vector<std::string> t = command.second;
      for (auto& token : t)
        for (size_t k = args.size(); k-- > 0;) {
          // Built piecewise: GCC 12 at -O3 warns falsely (-Wrestrict) on a
          // literal plus a temporary string.
          std::string key = "$";
          key += std::to_string(k + 1);
          for (size_t at; (at = token.find(key)) != std::string::npos;) token.replace(at, key.size(), args[k]);
        }
      if (!t.empty() && t[0][0] == '@') {
        int from = 0, to = 0;
        int n = sscanf(t[0].c_str(), "@%d-%d", &from, &to);
        if (n < 1) Fail(where, "bad frame selection");
        if (n == 1) to = from;
        t.erase(t.begin());
        if (context.frame < from || context.frame > to) continue;
      }
      if (t.empty()) continue;
      auto num = [&](size_t i) {
        if (i >= t.size()) Fail(where, t[0] + ": missing argument");
        return static_cast<float>(Number(t[i], context, where));
      };
      auto color = [&](size_t i) {
        if (i >= t.size() || t[i][0] != '#') Fail(where, t[0] + ": colour expected");
        return ParseColor(t[i]);
      };
      const std::string& c = t[0];
      if (c == "fill") painter.Fill(color(1));
      else if (c == "vgrad") painter.VerticalGradient(num(1), num(2), num(3), num(4), color(5), color(6));
      else if (c == "rrect") painter.RoundRect(num(1), num(2), num(3), num(4), num(5), color(6));
      else if (c == "rframe") painter.RoundFrame(num(1), num(2), num(3), num(4), num(5), num(6), color(7));
      else if (c == "circle") painter.Circle(num(1), num(2), num(3), color(4));
      else if (c == "ring") painter.Ring(num(1), num(2), num(3), num(4), color(5));
      else if (c == "tri") painter.Triangle(num(1), num(2), num(3), num(4), num(5), num(6), color(7));
      else if (c == "line") painter.Line(num(1), num(2), num(3), num(4), num(5), color(6));
      else if (c == "oval") painter.Oval(num(1), num(2), num(3), num(4), num(5), color(6));
      else if (c == "arc") painter.Arc(num(1), num(2), num(3), num(4), num(5), num(6), color(7));
      else if (c == "pcircle") {
        // pcircle cx cy distance angle r colour: a dot placed by angle (degrees clockwise from twelve o'clock)
        float angle = num(4) * 3.14159265f / 180;
        painter.Circle(num(1) + num(3) * std::sin(angle), num(2) - num(3) * std::cos(angle), num(5), color(6));
      }
      else if (c == "text") {
        // text x y size align colour font "string"
        if (t.size() < 8) Fail(where, "text x y size align colour font \"string\" expected");
        auto font = fonts_.find(t[6]);
        if (font == fonts_.end()) Fail(where, "unknown lettering font " + t[6]);
        std::string error;
        if (!painter.Text(num(1), num(2), num(3), t[4][0], color(5), font->second, Utf32(Unquote(t[7], where)),
                          &error))
          Fail(where, error);
      } else if (c == "use") {
        if (t.size() < 2 || !templates_.count(t[1])) Fail(where, "unknown template");
        Draw(painter, templates_[t[1]], context, std::vector<std::string>(t.begin() + 2, t.end()), depth + 1);
      } else {
        Fail(where, "unknown command " + c);
      }
    }
  }

  static void WriteWords(std::ostream& out, const std::string& name, const std::vector<uint16_t>& words) {
    out << "static const uint16_t " << name << "[] = {";
    for (size_t i = 0; i < words.size(); ++i) out << (i ? "," : "") << (i % 24 ? "" : "\n") << words[i];
    out << "};\n";
  }

  void WriteBitmap(std::ostream& out, const BitmapEntry& b, size_t variant) {
    Painter painter(b.width, b.height);
    int columns = b.width / b.frameWidth;
    int frames = columns * (b.height / b.frameHeight);
    for (int f = 0; f < frames; ++f) {
      painter.SetCell((f % columns) * b.frameWidth, (f / columns) * b.frameHeight, b.frameWidth, b.frameHeight);
      Draw(painter, b.commands, Context{f, frames, b.frameWidth, b.frameHeight}, {}, 0);
    }
    std::vector<uint32_t> pixels = painter.Pixels();
    std::vector<uint16_t> stream =
        Lzw::Compress(reinterpret_cast<const uint8_t*>(pixels.data()), pixels.size() * sizeof(uint32_t));
    std::string name = b.name + "_" + std::to_string(variant);
    WriteWords(out, name + "_pixels", stream);
    out << "static const GenBitmapResource " << name << " = {" << b.width << ", " << b.height << ", " << name
        << "_pixels, 0, " << b.frameWidth << ", " << b.frameHeight << ", " << b.delay << "};\n";
  }

  void WriteStrings(std::ostream& out) {
    if (strings_.empty()) return;
    for (int language = 0; language < 3; ++language) {
      std::vector<uint8_t> bytes;
      auto word = [&](uint32_t w) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
      };
      uint32_t at = 0;
      for (auto& s : strings_) {
        const std::u32string& text = s.texts[language].empty() ? s.texts[0] : s.texts[language];
        offsets_[language].push_back(at + 2);
        word(static_cast<uint32_t>(text.size() + 3));
        word(0);
        for (char32_t c : text) word(c > 0xFFFF ? '?' : c);
        word(0);
        at += static_cast<uint32_t>(text.size() + 3);
      }
      word(0);
      word(0);
      WriteWords(out, "StringBlock" + std::to_string(language), Lzw::CompressBlock(bytes.data(), bytes.size()));
    }
    for (size_t i = 0; i < strings_.size(); ++i) {
      const auto& s = strings_[i];
      out << "static const XVariantEntry<XStringConst> " << s.name << "_entries[] = {";
      int count = 0;
      for (int language = 0; language < 3; ++language) {
        if (language > 0 && s.texts[language].empty()) continue;
        out << (count++ ? ", " : "") << "{" << language << ", {StringBlock" << language << ", "
            << offsets_[language][i] << "}}";
      }
      out << "};\nconst XVariant<XStringConst> " << s.name << " = {" << s.name << "_entries, " << count
          << ", nullptr};\n";
    }
  }

  void WriteFonts(std::ostream& out) {
    for (const auto& f : fonts_list_) {
      out << "static const GenFontFace " << f.name << "_faces[] = {{\"" << f.face << "\", " << f.height << ", "
          << f.bold << ", " << f.italic << ", " << std::to_string(f.scale) << "f}};\n"
          << "// The range table is the font's cache key: every font has its own.\n"
          << "static const GenCharRange " << f.name << "_ranges[1] = {};\n"
          << "static const int32_t " << f.name << "_mode = " << f.mode << ";\n"
          << "static const GenFontResource " << f.name << "_record = {" << f.name << "_faces, " << f.name
          << "_ranges, 1, 0, &" << f.name << "_mode};\n"
          << "static const XVariantEntry<XResourceData> " << f.name << "_entries[] = {{0, &" << f.name
          << "_record}};\nconst XVariant<XResourceData> " << f.name << " = {" << f.name << "_entries, 1, nullptr};\n";
    }
  }

  static void WriteFile(const std::string& path, const std::string& text) {
    // Unchanged output keeps its time stamp so that nothing recompiles.
    std::ifstream old(path, std::ios::binary);
    if (old) {
      std::stringstream existing;
      existing << old.rdbuf();
      if (existing.str() == text) return;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) Fail(path, "cannot write");
  }

  std::map<std::string, std::string> fonts_;
  std::map<std::string, std::vector<std::pair<std::string, std::vector<std::string>>>> templates_;
  std::vector<StringEntry> strings_;
  std::vector<FontEntry> fonts_list_;
  std::vector<BitmapEntry> bitmaps_;
  std::vector<uint32_t> offsets_[3];
};

}  // namespace

int main(int argc, char** argv) {
  std::string source, unit, out, header;
  int shards = 1;
  std::map<std::string, std::string> fonts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 < argc && a == "--unit") unit = argv[++i];
    else if (i + 1 < argc && a == "--out") out = argv[++i];
    else if (i + 1 < argc && a == "--header") header = argv[++i];
    else if (i + 1 < argc && a == "--shards") shards = std::max(1, std::atoi(argv[++i]));
    else if (i + 1 < argc && a == "--font") {
      std::string f = argv[++i];
      size_t eq = f.find('=');
      if (eq != std::string::npos) fonts[f.substr(0, eq)] = f.substr(eq + 1);
    } else source = a;
  }
  if (source.empty() || unit.empty() || out.empty() || header.empty()) {
    std::cerr << "usage: rescomp <source> --unit <Unit> --out <dir> --header <Name> [--shards N] [--font key=path]\n";
    return 2;
  }
  try {
    Compiler compiler(fonts);
    compiler.Read(source);
    std::string mkdir = "mkdir -p '" + out + "'";
    if (std::system(mkdir.c_str()) != 0) Fail(out, "cannot create the folder");
    compiler.Write(unit, out, header, shards);
  } catch (const Failure& failure) {
    std::cerr << "rescomp: " << failure.text << "\n";
    return 1;
  }
  return 0;
}
