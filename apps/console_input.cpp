/*
 * Turns console text into ConsoleCommand values, builds the lists of key names and the key help,
 * and cuts an input stream into lines. parse_console_line drops the comment and outer blanks,
 * tries the commands one after another and the key names last, and returns a command without
 * carrying it out; a wrong line comes back as kind kMistake with the message in its argument.
 * Accepted key names come from TVCTL_KeyName, while the help is laid out from the TV_REMOTE_KEYS
 * table. read_console_lines knows nothing of commands: it passes whole lines to a callback, whose
 * false ends the reading.
 */
#include "apps/console_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/control.h"
#include "platform/xpm_network.h"
#include "platform/remote_keys.h"

namespace shell {
namespace {

// The casts matter because isspace is undefined for negative char values, which bytes above 127
// can be. Text of blanks alone ends with first == last and gives an empty string.
std::string trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// The argument after a command word (the word alone has an empty one);
// false when the line is not that command.
bool command_argument(const std::string& line, const char* word, std::string* argument) {
  std::size_t length = std::strlen(word);
  // compare clips to the line's length, so a line shorter than the word simply differs.
  if (line.compare(0, length, word) != 0) return false;
  if (line.size() == length) {
    argument->clear();
    return true;
  }
  // A longer word that merely begins with the command is not the command: "keypad" has 'p' at
  // index 3, so it does not match "key". The index is valid because the line is longer than the
  // word here.
  if (!std::isspace(static_cast<unsigned char>(line[length]))) return false;
  *argument = trimmed(line.substr(length));
  return true;
}

// Takes a decimal number that fills the whole text and lies in low..high, both included. On
// failure *value is left alone, so callers can point it straight at a command's field.
bool parse_number(const std::string& text, long low, long high, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old error would otherwise refuse a
  // good number.
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // *end catches leftovers: "12ms" stops at 'm', and "abc" stops at its first letter because
  // nothing was converted.
  if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

bool known_key_name(const std::string& word) {
  // The list ends at the first null name. The comparison is exact, case included.
  for (int index = 0; const char* name = TVCTL_KeyName(index); ++index)
    if (word == name) return true;
  return false;
}

// The line without a comment: a '#' at its start or after a blank starts
// one ("ok  # the language"), a '#' inside a word does not ("a#b.png").
std::string without_comment(const std::string& line) {
  // The blank before the '#' stays in the result; parse_console_line trims it afterwards.
  for (std::size_t at = 0; at < line.size(); ++at)
    if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t')) return line.substr(0, at);
  return line;
}

// One key as the help shows it. Each pointer may be null: without a word the row is left out of
// the remote's part, without a panel_name out of the front panel's part. pc_keys may hold several
// keys separated by '|'.
struct HelpRow {
  const char* word;
  const char* pc_keys;
  const char* panel_name;
  const char* help;
  int raw_code;
};

// The table's argument order differs from HelpRow's field order, so a change to either must be
// matched here. The gui argument is dropped.
#define TV_CONSOLE_HELP_ROW(raw, word, pc, gui, panel, help) HelpRow{word, pc, panel, help, raw},
constexpr HelpRow kHelpRows[] = {TV_REMOTE_KEYS(TV_CONSOLE_HELP_ROW, TV_REMOTE_KEYS_IGNORE)};
#undef TV_CONSOLE_HELP_ROW

// "0 1 2 ... 9" as "0-9": a run of three or more consecutive characters.
std::string compact(const std::vector<std::string>& items) {
  // The items must form one run as a whole; a partial run is not shortened, so "1 2 3 ok" stays as
  // it is.
  bool run = items.size() >= 3;
  for (std::size_t i = 0; run && i < items.size(); ++i)
    run = items[i].size() == 1 && (i == 0 || items[i][0] == items[i - 1][0] + 1);
  if (run) return items.front() + "-" + items.back();
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

// Without a '|' find gives npos and substr returns the whole text. `names` must not be null, which
// the callers check.
std::string first_pc_key(const char* names) {
  std::string text = names;
  return text.substr(0, text.find('|'));
}

// One line of the help: the names, padded, what they do, and the window's keys.
std::string help_line(const std::string& names, const char* help, const std::vector<std::string>& pc_keys) {
  std::string line = "    " + names;
  // Pads to column 28 but keeps at least two blanks before the help: "    ok" (6) grows to 28,
  // while a 34-character start grows to 36.
  line.resize(std::max<std::size_t>(line.size() + 2, 28), ' ');
  line += help;
  if (!pc_keys.empty()) line += "  (window: " + compact(pc_keys) + ")";
  return line + "\n";
}

// The first word of `text`, or the text between a pair of double quotes
// (which may hold blanks), and what follows it; false for an open quote.
bool next_word(std::string text, std::string* word, std::string* rest) {
  // `text` is a copy, so a caller may pass the same string as input and as `rest`, as the push
  // command does. For "My TV" in quotes the closing quote is at index 6, and substr(1, 5) takes
  // the five characters between.
  if (!text.empty() && text[0] == '"') {
    std::size_t close = text.find('"', 1);
    if (close == std::string::npos) return false;
    *word = text.substr(1, close - 1);
    *rest = trimmed(text.substr(close + 1));
    return true;
  }
  // For a single word find_first_of gives npos; capping it at the size keeps the second substr in
  // range and makes `rest` empty. Empty text gives two empty results and still true.
  std::size_t end = std::min(text.find_first_of(" \t"), text.size());
  *word = text.substr(0, end);
  *rest = trimmed(text.substr(end));
  return true;
}

// Starts from a fresh command, so fields a branch had already filled do not travel with the error.
ConsoleCommand mistake(std::string text) {
  ConsoleCommand command;
  command.kind = ConsoleCommand::Kind::kMistake;
  command.argument = std::move(text);
  return command;
}

}  // namespace

// The first matching branch wins and key names are tested last, so a key named like a command
// could not be pressed by its name.
ConsoleCommand parse_console_line(const std::string& raw_line) {
  ConsoleCommand command;
  std::string line = trimmed(without_comment(raw_line));
  // Blank and comment-only lines return the command as constructed, without a message.
  if (line.empty()) return command;
  // The C texts below would end at a zero byte and act on a part of the line.
  if (line.find('\0') != std::string::npos) return mistake("a line with a zero byte");
  std::string argument;
  // Commands without an argument are compared with the whole line, so "help me" passes them by and
  // is refused further down for its argument.
  if (line == "terminate") {
    command.kind = ConsoleCommand::Kind::kTerminate;
  } else if (line == "help") {
    command.kind = ConsoleCommand::Kind::kHelp;
  } else if (line == "status") {
    command.kind = ConsoleCommand::Kind::kStatus;
  } else if (command_argument(line, "screenshot", &argument)) {
    if (argument.empty()) return mistake("screenshot needs a file name: screenshot <file.png>");
    command.kind = ConsoleCommand::Kind::kScreenshot;
    // The whole rest of the line is the file name, blanks included; quotes are not removed here.
    command.argument = argument;
  } else if (command_argument(line, "wait", &argument)) {
    std::string screen;
    if (argument == "still") {
      command.kind = ConsoleCommand::Kind::kWaitStill;
    } else if (command_argument(argument, "screen", &screen)) {
      // status_line separates its words with blanks and its screens with commas, so a name holding
      // either could not match one screen.
      if (screen.empty() || screen.find_first_of(" \t,") != std::string::npos)
        return mistake("wait screen needs a screen's name or a part of it, as status gives it: wait screen <name>");
      command.kind = ConsoleCommand::Kind::kWaitScreen;
      command.argument = screen;
    } else if (parse_number(argument, 0, kLongestConsoleWaitMs, &command.number)) {
      command.kind = ConsoleCommand::Kind::kWait;
    } else {
      return mistake("wait needs milliseconds from 0 to " + std::to_string(kLongestConsoleWaitMs) +
                     ", still or a screen: wait <ms>|still|screen <name>");
    }
  } else if (line == "mainmenu") {
    command.kind = ConsoleCommand::Kind::kMainMenu;
  } else if (line == "serversetup") {
    command.kind = ConsoleCommand::Kind::kServerSetup;
  } else if (command_argument(line, "themes", &argument)) {
    if (argument != "on" && argument != "off") return mistake("themes needs on or off: themes on|off");
    command.kind = ConsoleCommand::Kind::kGuideThemes;
    // The on/off and in/out commands carry their choice as 1 or 0 in number.
    command.number = argument == "on" ? 1 : 0;
  } else if (command_argument(line, "usb", &argument)) {
    if (argument.rfind("in ", 0) == 0 && argument.size() > 3) {
      command.kind = ConsoleCommand::Kind::kUsbDisk;
      command.number = 1;
      // The rest of the line is the folder, blanks and all; quotes may wrap it.
      std::string folder = trimmed(argument.substr(3)), rest;
      // Quotes are removed only when they stand at both ends. A line with "/a" "/b" also starts
      // and ends with quotes, but next_word then leaves "/b" over and the line is refused. The
      // size test keeps a lone quote from counting as both ends.
      if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"' &&
          next_word(trimmed(argument.substr(3)), &folder, &rest) && !rest.empty())
        return mistake("usb in takes one folder: usb in \"/home/me/My Photos\"");
      command.argument = folder;
      return command;
    }
    if (argument != "in" && argument != "out") return mistake("usb needs in or out: usb in [folder]|out");
    command.kind = ConsoleCommand::Kind::kUsbDisk;
    command.number = argument == "in" ? 1 : 0;
  } else if (command_argument(line, "factory", &argument)) {
    // With the code alone find_first_of gives npos and the code is the whole argument; the text
    // then stays empty.
    std::string code = argument.substr(0, argument.find_first_of(" \t"));
    std::string text = code.size() < argument.size() ? trimmed(argument.substr(code.size())) : std::string();
    char* end = nullptr;
    errno = 0;
    // Base 0 reads the prefix: "0x10" is 16, "010" is 8 and "10" is 10.
    unsigned long long parsed = code.empty() ? 0 : std::strtoull(code.c_str(), &end, 0);
    // The empty test must come first, since `end` is still null then and *end would be read
    // through it. The '-' is refused by hand because strtoull accepts a sign and wraps the value
    // round.
    if (code.empty() || code[0] == '-' || errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull || text.size() > 19)
      return mistake("factory needs a 32-bit code and at most 19 bytes of text: factory <code> [text]");
    command.kind = ConsoleCommand::Kind::kFactory;
    command.number = static_cast<long>(parsed);
    command.argument = text;
  } else if (command_argument(line, "discrete", &argument)) {
    char* end = nullptr;
    errno = 0;
    // Same number rules as for factory: decimal, 0x or leading-0 octal, up to 0xFFFFFFFF, no minus
    // sign.
    unsigned long long parsed = argument.empty() ? 0 : std::strtoull(argument.c_str(), &end, 0);
    if (argument.empty() || argument[0] == '-' || errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull)
      return mistake("discrete needs a 32-bit command: discrete <code>");
    command.kind = ConsoleCommand::Kind::kDiscrete;
    command.number = static_cast<long>(parsed);
  } else if (command_argument(line, "hold", &argument)) {
    std::string held = argument.substr(0, argument.find_first_of(" \t"));
    std::string pressed = held.size() < argument.size() ? trimmed(argument.substr(held.size())) : std::string();
    long pressed_code = 0;
    // A missing second code leaves `pressed` empty, which parse_number refuses.
    if (!parse_number(held, 0, kHighestRawKey, &command.number) || !parse_number(pressed, 0, kHighestRawKey, &pressed_code))
      return mistake("hold needs two raw codes: hold <held code> <pressed code>");
    command.kind = ConsoleCommand::Kind::kHoldKey;
    // number already holds the held code, so the pressed one travels as text, rewritten from its
    // value: "007" becomes "7".
    command.argument = std::to_string(pressed_code);
  } else if (command_argument(line, "server", &argument) || command_argument(line, "controller", &argument)) {
    const std::string device = line.rfind("server", 0) == 0 ? "server" : "controller";
    command.kind = ConsoleCommand::Kind::kMediaDevice;
    if (argument.rfind("add ", 0) == 0) {
      command.number = 1;
      // The device word is put in front so that the receiver can tell the two kinds apart: server
      // add "NAS" ... becomes server "NAS" .... What follows is passed on unparsed. A removal
      // carries only the name.
      command.argument = device + " " + argument.substr(4);
    } else if (argument.rfind("remove ", 0) == 0 && argument.size() > 7) {
      command.argument = argument.substr(7);
    } else {
      return mistake(device + " needs add or remove: " + device + " add \"name\" address mac" +
                     (device == "server" ? " folder" : "") + ", " + device + " remove name");
    }
  } else if (line == "media") {
    command.kind = ConsoleCommand::Kind::kMedia;
  } else if (command_argument(line, "cable", &argument)) {
    if (argument != "in" && argument != "out") return mistake("cable needs in or out: cable in|out");
    command.kind = ConsoleCommand::Kind::kCable;
    command.number = argument == "in" ? 1 : 0;
  } else if (command_argument(line, "netfail", &argument)) {
    std::string call = argument.substr(0, argument.find_first_of(" \t"));
    // Without a status the call is set to fail with 1; an explicit 0 makes it work again.
    std::string status = call.size() < argument.size() ? trimmed(argument.substr(call.size())) : std::string("1");
    // Only names of these forms are taken, so a mistyped call is reported instead of being
    // accepted without effect.
    bool network = call.rfind("XPM_LAN_", 0) == 0 || call.rfind("XPM_WLAN_", 0) == 0 || call == "XPM_Eth_Enable" ||
                   call == "XPM_GenerateWPSPin";
    if (!network || !parse_number(status, 0, 255, &command.number))
      return mistake("netfail needs a network call and a status from 0 (works again) to 255: netfail <XPM_LAN_...> [status]");
    command.kind = ConsoleCommand::Kind::kNetworkFailure;
    command.argument = call;
  } else if (command_argument(line, "wps", &argument)) {
    std::string answer = argument.substr(0, argument.find_first_of(" \t"));
    // The delay may be left out and is then 2000 ms.
    std::string delay = answer.size() < argument.size() ? trimmed(argument.substr(answer.size())) : std::string("2000");
    if ((answer != "join" && answer != "refuse" && answer != "silent") ||
        !parse_number(delay, 0, kLongestConsoleWaitMs, &command.number))
      return mistake("wps needs join, refuse or silent and milliseconds from 0 to " +
                     std::to_string(kLongestConsoleWaitMs) + ": wps join|refuse|silent [ms]");
    command.kind = ConsoleCommand::Kind::kWpsAnswer;
    command.argument = answer;
  } else if (command_argument(line, "ap", &argument)) {
    command.kind = ConsoleCommand::Kind::kAccessPoint;
    if (argument.rfind("add ", 0) == 0 && !trimmed(argument.substr(4)).empty()) {
      command.number = 1;
      // Only the presence of text after "add" is checked here; the separate values are passed on
      // as one string.
      command.argument = trimmed(argument.substr(4));
    } else if (argument.rfind("remove ", 0) == 0 && !trimmed(argument.substr(7)).empty()) {
      command.argument = trimmed(argument.substr(7));
    } else {
      return mistake("ap needs add or remove: ap add <name> <bssid> <channel> <signal> <security> <wps> <in range> "
                     "<key>, ap remove <name>");
    }
  } else if (command_argument(line, "push", &argument)) {
    const std::string usage =
        "push needs what, a controller and a URI: push film|song|picture \"controller\" <uri> [volume 0-100], "
        "push stop \"controller\"";
    std::string what = argument.substr(0, argument.find_first_of(" \t"));
    std::string rest = what.size() < argument.size() ? trimmed(argument.substr(what.size())) : std::string();
    const struct {
      const char* word;
      long content_class;
    } kinds[] = {{"film", 11}, {"song", 7}, {"picture", 10}, {"stop", 0}};
    // -1 marks a word that is not in the table; 0 is taken by "stop", so it cannot serve as the
    // sign of an error.
    command.number = -1;
    for (const auto& kind : kinds)
      if (what == kind.word) command.number = kind.content_class;
    // The controller's name and the URI, each quoted when it holds blanks.
    std::string name, uri, volume;
    if (!next_word(rest, &name, &rest)) return mistake("push: a quote is not closed; " + usage);
    // Whatever follows the URI lands in `volume`. From film "PC" /a/b.mkv 30 come the name PC, the
    // URI /a/b.mkv and the volume 30.
    if (!next_word(rest, &uri, &volume)) return mistake("push: a quote is not closed; " + usage);
    bool stop = command.number == 0;
    // A path with blanks, unquoted, would be cut at the first blank.
    if (!stop && !uri.empty() && !volume.empty() && !parse_number(volume, 0, 100, &command.volume))
      return mistake("push: \"" + volume + "\" after the URI is no volume from 0 to 100; a URI with blanks goes in " +
                     "quotes: push film \"controller\" \"/mnt/removable/usbb/My Films/a.mkv\" [volume]");
    // stop != uri.empty() holds both rules at once: a push must have a URI and a stop must not. A
    // quoted name with outer blanks is refused, as is any volume after stop. Without a volume,
    // command.volume keeps its initial value.
    if (command.number < 0 || name.empty() || name.find('\0') != std::string::npos || trimmed(name) != name ||
        stop != uri.empty() || uri.find('\0') != std::string::npos || (stop && !volume.empty()) ||
        (!volume.empty() && !parse_number(volume, 0, 100, &command.volume)))
      return mistake(usage);
    command.kind = ConsoleCommand::Kind::kRendererPush;
    command.controller = name;
    command.argument = uri;
  } else if (command_argument(line, "nettest", &argument)) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < argument.size();) {
      std::size_t end = argument.find_first_of(" \t", at);
      if (end == std::string::npos) end = argument.size();
      // Two blanks in a row give end == at, an empty piece that is skipped: in "1  0 500" the
      // pieces are "1", nothing, "0" and "500".
      if (end > at) words.push_back(argument.substr(at, end - at));
      at = end + 1;
    }
    long dns = 0, ntp = 0;
    if (words.size() != 3 || !parse_number(words[0], 0, 1, &dns) || !parse_number(words[1], 0, 1, &ntp) ||
        !parse_number(words[2], 0, XPMSIM_MOST_THROUGHPUT_KBPS, &command.number))
      return mistake("nettest needs the DNS and NTP results (1 answers, 0 not) and a throughput from 0 to " +
                     std::to_string(XPMSIM_MOST_THROUGHPUT_KBPS) + " kbit/s: nettest <dns> <ntp> <kbit/s>");
    command.kind = ConsoleCommand::Kind::kNetworkTest;
    // The braces make a string of two characters, DNS first: dns 1 and ntp 0 give "10".
    // Parentheses would mean a count and a fill character.
    command.argument = std::string{static_cast<char>('0' + dns), static_cast<char>('0' + ntp)};
  } else if (command_argument(line, "key", &argument)) {
    if (!parse_number(argument, 0, kHighestRawKey, &command.number))
      return mistake("key needs a raw code from 0 to " + std::to_string(kHighestRawKey) + ": key <code>");
    command.kind = ConsoleCommand::Kind::kKey;
  } else if (line.find_first_of(" \t") != std::string::npos) {
    // Reached by a line of several words that no command with an argument has claimed, such as
    // "menu 3". It must stand before the key name test, which compares whole lines.
    return mistake("\"" + line.substr(0, line.find_first_of(" \t")) +
                   "\" takes no argument; the commands with one are key <code>, screenshot <file>, wait <ms>|still|screen <name>, "
                   "themes on|off, usb in [folder]|out, server|controller add|remove, factory <code> [text], "
                    "cable in|out, netfail <call> [status], wps join|refuse|silent [ms], ap add|remove, "
                    "nettest <dns> <ntp> <kbit/s>, push film|song|picture|stop, discrete <code>, hold <held> <pressed>");
  } else if (known_key_name(line)) {
    command.kind = ConsoleCommand::Kind::kKeyName;
    command.argument = line;
  } else {
    // The command lists in this message and the one above are written by hand, so a new command
    // has to be added to both.
    return mistake("unknown key or command \"" + line + "\"; key names: " + console_key_names() +
                   "; commands: key <code>, screenshot <file>, wait <ms>|still|screen <name>, status, mainmenu, serversetup, themes on|off, usb in [folder]|out, "
                   "server|controller add|remove, media, factory <code> [text], cable in|out, netfail <call> [status], "
                    "wps join|refuse|silent [ms], ap add|remove, "
                    "nettest <dns> <ntp> <kbit/s>, push film|song|picture|stop \"controller\" [uri] [volume], "
                   "discrete <code>, hold <held> <pressed>, help, terminate");
  }
  return command;
}

// Walks the same list as known_key_name, so the names a message offers are the ones the parser
// accepts.
std::string console_key_names() {
  std::string names;
  for (int index = 0; const char* name = TVCTL_KeyName(index); ++index) {
    if (index > 0) names += ' ';
    names += name;
  }
  return names;
}

std::string console_key_help() {
  std::string text = "  keys of the remote, by their words (and the window's key):\n";
  // Consecutive keys that do the same share a line.
  std::vector<std::string> words, pc_keys;
  const char* help = nullptr;
  // Writes the group gathered so far with the `help` text of that group, so it must run before
  // `help` moves on to the next row. With no words gathered it adds nothing, which covers the
  // first row.
  auto flush = [&] {
    if (!words.empty()) text += help_line(compact(words), help, pc_keys);
    words.clear();
    pc_keys.clear();
  };
  for (const HelpRow& row : kHelpRows) {
    // Rows without a word do not break a group; the keys on either side of them can still share a
    // line.
    if (row.word == nullptr) continue;
    // A null help becomes an empty text, since strcmp needs a real string.
    const char* what = row.help != nullptr ? row.help : "";
    if (help == nullptr || std::strcmp(help, what) != 0) flush();
    help = what;
    words.emplace_back(row.word);
    if (row.pc_keys != nullptr) pc_keys.push_back(first_pc_key(row.pc_keys));
  }
  // The last group has no following row to trigger its output.
  flush();
  text += "  keys of the front panel, by their codes (key <code>) and names:\n";
  // A second pass with one line per key, ungrouped, because each has its own code. A row with both
  // a word and a panel name shows up in both parts.
  for (const HelpRow& row : kHelpRows)
    if (row.panel_name != nullptr) {
      std::vector<std::string> keys;
      if (row.pc_keys != nullptr) keys.push_back(first_pc_key(row.pc_keys));
      text += help_line("key " + std::to_string(row.raw_code) + " " + row.panel_name, row.help != nullptr ? row.help : "",
                        keys);
    }
  return text;
}

void read_console_lines(std::FILE* input, std::FILE* out, const std::function<bool(const std::string&)>& handle,
                        const std::function<bool()>& ready) {
  if (input == nullptr) return;
  std::string line;
  bool too_long = false;
  // Byte by byte (the stream buffers): a zero byte does not hide the rest
  // of its line, and a line without end cannot grow the memory.
  auto finish = [&]() {
    // The flag is cleared before anything else so that the next line starts clean.
    bool skipped = too_long;
    too_long = false;
    if (skipped) {
      line.clear();
      if (out != nullptr) std::fprintf(out, "console: line too long, skipped\n");
      // A skipped line counts as handled, so reading goes on with the next one.
      return true;
    }
    // `handle` gets a reference to the buffer that is cleared right after, so it must copy what it
    // wants to keep.
    bool go_on = handle(line);
    line.clear();
    return go_on;
  };
  int c;
  // `ready` is asked before each byte and ahead of fgetc, which may block; an empty `ready` means
  // no such check. `c` is an int so that the byte 0xFF stays distinct from EOF.
  while ((!ready || ready()) && (c = std::fgetc(input)) != EOF) {
    // A carriage return before the newline stays in the line; the trimming in parse_console_line
    // removes it.
    if (c == '\n') {
      if (!finish()) return;
    } else if (line.size() < kLongestConsoleLine) {
      line.push_back(static_cast<char>(c));
    } else {
      // A line of exactly kLongestConsoleLine bytes is still accepted; one byte more marks it, and
      // the rest is dropped up to the newline.
      too_long = true;
    }
  }
  // Handles a last line that ends without a newline. The result is ignored because reading is over
  // anyway.
  if (!line.empty() || too_long) finish();
}

}  // namespace shell
