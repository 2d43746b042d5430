// The console's input with any bytes: the lines it hands on are those of
// the input, and each line reads as a command whose arguments are in range
// and free of what would cut or pad them.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "apps/console_input.h"
#include "fuzz/fuzz_target.h"
#include "platform/xpm_network.h"

namespace fuzz {
namespace {

using shell::ConsoleCommand;

// Empty because Check builds what it needs from the bytes it is given and keeps nothing of its own
// from one input to the next.
void Prepare() {}

// The lines of the input as a reader should hand them on.
std::vector<std::string> ExpectedLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The loop runs one step past the last byte so that a final line without a newline is closed as
  // well: "a\n\nb" gives "a", "" and "b".
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n') continue;
    // Input that ends in a newline has no further line after it, so "a\n" gives one line and not a
    // second, empty one.
    if (i == size && start == size) break;
    size_t length = i - start;
    // A line over the limit is left out whole, not cut, while one of exactly the limit is kept.
    // Building the string from pointer and length keeps zero bytes inside it.
    if (length <= shell::kLongestConsoleLine) lines.emplace_back(reinterpret_cast<const char*>(data + start), length);
    start = i + 1;
  }
  return lines;
}

// Looks at the two ends only; blanks inside the text are fine and empty text counts as unpadded.
// The casts matter because isspace is undefined for negative char values, which bytes from 0x80 up
// can be.
bool Padded(const std::string& text) {
  return !text.empty() && (isspace(static_cast<unsigned char>(text.front())) ||
                           isspace(static_cast<unsigned char>(text.back())));
}

// Returns the first rule that the parsed command breaks, or an empty string when it keeps them
// all. The line is passed along with the command because the zero-byte and comment rules are
// judged on the raw text.
std::string CheckCommand(const std::string& line, const ConsoleCommand& command) {
  using Kind = ConsoleCommand::Kind;
  // A comment may hold any byte: the zero-byte rule is for what stands before it.
  std::string code = line;
  // A '#' opens a comment only at the start of the line or after a space or tab, so "a #b" is cut
  // to "a " while "a#b" stays whole. The test for position 0 comes first and keeps line[at - 1]
  // inside the string.
  for (std::size_t at = 0; at < line.size(); ++at)
    if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) {
      code = line.substr(0, at);
      break;
    }
  bool has_zero = code.find('\0') != std::string::npos;
  switch (command.kind) {
    case Kind::kNothing:
      // A line with a '#' anywhere may read as nothing; without one, it must be all whitespace. A
      // zero byte is not whitespace, so this case needs no has_zero test.
      for (char c : line)
        if (c == '#') return "";
      for (char c : line)
        if (!isspace(static_cast<unsigned char>(c))) return "a line with a command read as nothing";
      return "";
    case Kind::kTerminate:
      return has_zero ? "terminate taken from a line with a zero byte" : "";
    case Kind::kHelp:
      return has_zero ? "help taken from a line with a zero byte" : "";
    case Kind::kStatus:
      return has_zero ? "status taken from a line with a zero byte" : "";
    case Kind::kMainMenu:
      return has_zero ? "mainmenu taken from a line with a zero byte" : "";
    case Kind::kServerSetup:
      return has_zero ? "serversetup taken from a line with a zero byte" : "";
    case Kind::kGuideThemes:
      if (command.number != 0 && command.number != 1) return "themes neither on nor off";
      return has_zero ? "themes taken from a line with a zero byte" : "";
    case Kind::kUsbDisk:
      if (command.number != 0 && command.number != 1) return "usb neither in nor out";
      // Number 0 is the disk pulled out, which takes no folder; with number 1 an empty folder is
      // accepted.
      if (command.number == 0 && !command.argument.empty()) return "a folder for a disk pulled out";
      if (Padded(command.argument)) return "a folder with spaces around it";
      return has_zero ? "usb taken from a line with a zero byte" : "";
    case Kind::kMedia:
      return has_zero ? "media taken from a line with a zero byte" : "";
    case Kind::kMediaDevice:
      if (command.argument.empty()) return "a media device without its description or name";
      // rfind with position 0 can match only at the start, so this is a prefix test. The blank is
      // part of the prefix: "server" alone fails.
      if (command.number == 1 && command.argument.rfind("server ", 0) != 0 && command.argument.rfind("controller ", 0) != 0)
        return "a media device line that is neither server nor controller";
      return has_zero ? "a media device taken from a line with a zero byte" : "";
    case Kind::kWait:
      if (command.number < 0 || command.number > shell::kLongestConsoleWaitMs) return "wait out of range";
      return has_zero ? "wait taken from a line with a zero byte" : "";
    case Kind::kWaitStill:
      return has_zero ? "wait still taken from a line with a zero byte" : "";
    case Kind::kWaitScreen:
      if (command.argument.empty() || command.argument.find_first_of(" \t,") != std::string::npos)
        return "a screen's name that is empty or holds a blank or comma";
      return has_zero ? "wait screen taken from a line with a zero byte" : "";
    case Kind::kKey:
      if (command.number < 0 || command.number > shell::kHighestRawKey) return "raw key out of range";
      return has_zero ? "key taken from a line with a zero byte" : "";
    case Kind::kFactory:
      if (command.number < 0 || command.number > 0xFFFFFFFFL) return "factory code out of 32 bits";
      if (command.argument.size() > 19) return "factory text past its record";
      if (Padded(command.argument)) return "factory text with spaces around it";
      return has_zero ? "factory taken from a line with a zero byte" : "";
    case Kind::kCable:
      if (command.number != 0 && command.number != 1) return "cable neither in nor out";
      return has_zero ? "cable taken from a line with a zero byte" : "";
    case Kind::kNetworkFailure:
      if (command.number < 0 || command.number > 255) return "network failure status out of range";
      if (command.argument.rfind("XPM_", 0) != 0) return "a network failure for no middleware call";
      if (command.argument.find_first_of(" \t") != std::string::npos) return "a network call with spaces in it";
      return has_zero ? "netfail taken from a line with a zero byte" : "";
    case Kind::kWpsAnswer:
      if (command.number < 0 || command.number > shell::kLongestConsoleWaitMs) return "WPS delay out of range";
      if (command.argument != "join" && command.argument != "refuse" && command.argument != "silent")
        return "a WPS answer that is none of join, refuse, silent";
      return has_zero ? "wps taken from a line with a zero byte" : "";
    case Kind::kAccessPoint:
      if (command.number != 0 && command.number != 1) return "an access point neither added nor removed";
      if (command.argument.empty()) return "an access point without a name";
      if (Padded(command.argument)) return "an access point with spaces around it";
      return has_zero ? "an access point taken from a line with a zero byte" : "";
    case Kind::kNetworkTest:
      // Exactly two characters, each 0 or 1: "01" passes, "1" and "012" do not.
      if (command.argument.size() != 2 || command.argument.find_first_not_of("01") != std::string::npos)
        return "connection test results other than two of 0 and 1";
      if (command.number < 0 || command.number > XPMSIM_MOST_THROUGHPUT_KBPS) return "throughput out of range";
      return has_zero ? "nettest taken from a line with a zero byte" : "";
    case Kind::kRendererPush:
      if (command.number != 0 && command.number != 7 && command.number != 10 && command.number != 11)
        return "a push of no content class";
      if (command.controller.empty() || Padded(command.controller)) return "a push without a clean controller name";
      // Both sides are booleans, so this catches two faults at once: number 0, the stop, with a
      // URI, and 7, 10 or 11 without one.
      if ((command.number == 0) != command.argument.empty()) return "a stop with a URI or a push without one";
      // Blanks only come inside quotes, which a quoted URI cannot hold.
      if (command.argument.find_first_of(" \t") != std::string::npos && command.argument.find('"') != std::string::npos)
        return "a URI with blanks that was not quoted";
      // -1 is accepted beside the range 0 to 100.
      if (command.volume < -1 || command.volume > 100) return "a push's volume out of range";
      return has_zero ? "push taken from a line with a zero byte" : "";
    case Kind::kDiscrete:
      if (command.number < 0 || command.number > 0xFFFFFFFFL) return "discrete command out of 32 bits";
      return has_zero ? "discrete taken from a line with a zero byte" : "";
    case Kind::kHoldKey: {
      if (command.number < 0 || command.number > shell::kHighestRawKey) return "held key out of range";
      const std::string& pressed = command.argument;
      // This must stay ahead of std::stol, which throws on text without digits or on a value too
      // large. One to three digits leave at most 999 for the range test.
      if (pressed.empty() || pressed.size() > 3 || pressed.find_first_not_of("0123456789") != std::string::npos)
        return "pressed key not a raw code";
      if (std::stol(pressed) > shell::kHighestRawKey) return "pressed key out of range";
      return has_zero ? "hold taken from a line with a zero byte" : "";
    }
    case Kind::kScreenshot:
    case Kind::kKeyName:
      if (command.argument.empty()) return "an empty argument";
      if (Padded(command.argument)) return "an argument with spaces around it";
      // The argument itself is searched here, not the part of the line before a comment as in the
      // other cases.
      if (command.argument.find('\0') != std::string::npos) return "an argument with a zero byte";
      // Reading the first character is in bounds because an empty argument has already been
      // returned above.
      if (command.kind == Kind::kKeyName && command.argument[0] == '#') return "a comment read as a key";
      return "";
    case Kind::kMistake:
      return command.argument.empty() ? "a mistake without a message" : "";
  }
  // Reached only if the kind matches none of the cases, since each of them returns.
  return "unknown command kind";
}

std::string Check(const uint8_t* data, size_t size) {
  // fmemopen refuses a buffer of no bytes.
  if (size == 0) return "";
  // The stream reads straight from the input bytes; mode "r" means nothing is written through the
  // pointer whose const was cast away.
  FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "r");
  FILE* out = fopen("/dev/null", "w");
  // A stream that cannot be opened says nothing about the parser, so the input passes; whichever
  // one did open is still closed.
  if (input == nullptr || out == nullptr) {
    if (input) fclose(input);
    if (out) fclose(out);
    return "";
  }
  std::vector<std::string> lines;
  std::string broken;
  bool terminated = false;
  shell::read_console_lines(input, out, [&](const std::string& line) {
    lines.push_back(line);
    ConsoleCommand command = shell::parse_console_line(line);
    // Only the first broken rule is kept, though later lines are still collected and parsed.
    if (broken.empty()) broken = CheckCommand(line, command);
    terminated = command.kind == ConsoleCommand::Kind::kTerminate;
    // False after a terminate command tells the reader to stop there.
    return !terminated;
  });
  fclose(input);
  fclose(out);
  if (!broken.empty()) return broken;
  std::vector<std::string> expected = ExpectedLines(data, size);
  // Lines after a terminate are not expected: if the second of three ends the session, two remain.
  // Taking the smaller size keeps resize from adding empty lines, which could match surplus ones
  // handed on.
  if (terminated) expected.resize(lines.size() <= expected.size() ? lines.size() : expected.size());
  // Content and order are compared, not just the number, so the message can show two equal counts
  // when a line's text differs.
  if (lines != expected)
    return "handed on " + std::to_string(lines.size()) + " lines for " + std::to_string(expected.size()) + " in the input";
  return "";
}

}  // namespace

const Target kConsoleLinesTarget = {"console_lines", Prepare, Check};

}  // namespace fuzz
