// The console's reading of lines and commands, apart from what they do.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/console_input.h"

namespace {

using namespace std::string_literals;
using Kind = shell::ConsoleCommand::Kind;

// Feeds the input to the real line reader through an in-memory stream and returns the lines it
// hands to its callback, in order. The string is taken by value because the stream reads straight
// from its buffer, which must be writable for data() and stay alive until the stream is closed.
std::vector<std::string> lines_of(std::string input) {
  std::vector<std::string> lines;
  // The size is passed explicitly, so a zero byte in the input is read like any other byte and
  // doesn't end the stream.
  FILE* stream = fmemopen(input.data(), input.size(), "r");
  // Whatever the reader writes to its output stream is dropped here; these tests check only which
  // lines come through.
  FILE* out = fopen("/dev/null", "w");
  shell::read_console_lines(stream, out, [&](const std::string& line) {
    // The line is stored before the test for "stop", so the line that ends the reading is itself
    // part of the result.
    lines.push_back(line);
    // Returning false tells the reader to read no further; true asks for the next line.
    return line != "stop";
  });
  // The stream must be closed while the input string still exists, since it refers to that
  // string's bytes.
  fclose(stream);
  fclose(out);
  return lines;
}

// Checks the splitting alone: a line with a zero byte arrives whole here, and it is the parser
// that refuses it, as the table of commands below shows. The s suffix on the literals matters,
// because a string built from a plain literal would end at its first zero byte and the case would
// test nothing.
TEST(ConsoleInput, LinesAreSplitWholeWhateverTheyHold) {
  // A zero byte once cut a line short, joined it to the next, and one at
  // the start of a line read before the start of the text.
  EXPECT_EQ(lines_of("ok\0menu\nu\n"s), (std::vector<std::string>{"ok\0menu"s, "u"}));
  // A line that holds nothing but a zero byte is still a line of length one, and the last line
  // counts although no newline follows it.
  EXPECT_EQ(lines_of("\0\nd"s), (std::vector<std::string>{"\0"s, "d"}));
  // A line over the limit is dropped whole, not cut or handed on in pieces, and reading picks up
  // again after its newline: 5000 bytes vanish and "ok" is the only line left.
  EXPECT_EQ(lines_of(std::string(5000, 'x') + "\nok\n"), (std::vector<std::string>{"ok"}));
  // The limit is inclusive: a line of exactly the longest length passes, here without a newline at
  // its end. The expected side spells out 4096, so a change of the constant fails this test.
  EXPECT_EQ(lines_of(std::string(shell::kLongestConsoleLine, 'x')), (std::vector<std::string>{std::string(4096, 'x')}));
  // "b" is in the input but never reaches the callback, which returned false on "stop".
  EXPECT_EQ(lines_of("a\nstop\nb\n"), (std::vector<std::string>{"a", "stop"}));
}

// A push names what it is, the controller and the file (each quoted when it
// has blanks) and perhaps a volume; a stop names the controller alone. A
// mistake says what was wrong.
TEST(ConsoleInput, RendererPushesAndTheirMistakes) {
  // The reply expected for a malformed push unless its row gives a more specific one. The text is
  // compared in full, so a change of the parser's wording must be made here too.
  const std::string usage =
      "push needs what, a controller and a URI: push film|song|picture \"controller\" <uri> [volume 0-100], "
      "push stop \"controller\"";
  // Builds the reply for a word after the URI that can't be a volume. An unquoted URI with a blank
  // ends up here as well: "/mnt/removable/usbb/My Films/a.mkv" splits at the blank,
  // "/mnt/removable/usbb/My" is taken as the URI and "Films/a.mkv" is reported as the bad volume.
  auto no_volume = [](const std::string& word) {
    return "push: \"" + word + "\" after the URI is no volume from 0 to 100; a URI with blanks goes in quotes: "
           "push film \"controller\" \"/mnt/removable/usbb/My Films/a.mkv\" [volume]";
  };
  // One line of input and the fields expected from it. In rows of kind kMistake only the kind and
  // the message are compared, so their class, controller, URI and volume are mere fillers.
  struct Case {
    std::string line;
    Kind kind;
    // Expected in the command's number: 11 for a film, 10 for a picture, 7 for a song and 0 for a
    // stop.
    long content_class;
    std::string controller, uri;
    // -1 means that the line named no volume, which keeps it apart from 0, a volume that can be
    // asked for: "push picture Tablet /x.jpg 0" must give 0.
    long volume;
    // Left empty, it stands for the general usage text, as the loop below decides; rows with a
    // more specific reply fill it in.
    std::string mistake = "";
  } cases[] = {
      {"push film \"Den Phone\" \"/mnt/removable/usbb/My Films/a.mkv\" 40", Kind::kRendererPush, 11, "Den Phone",
       "/mnt/removable/usbb/My Films/a.mkv", 40},
      {"push picture Tablet \"file:///mnt/removable/usbb/Photos/a b.jpg\"", Kind::kRendererPush, 10, "Tablet",
       "file:///mnt/removable/usbb/Photos/a b.jpg", -1},
      {"push film Tablet /mnt/removable/usbb/My Films/a.mkv", Kind::kMistake, 0, "", "", -1, no_volume("Films/a.mkv")},
      {"push film Tablet \"/mnt/removable/usbb/My Films/a.mkv", Kind::kMistake, 0, "", "", -1,
       "push: a quote is not closed; " + usage},
      {"push film \"Den Phone\" /mnt/removable/usba/Movies/a.mkv 90", Kind::kRendererPush, 11, "Den Phone",
       "/mnt/removable/usba/Movies/a.mkv", 90},
      {"push song Tablet file:///mnt/removable/usba/Music/b.wav", Kind::kRendererPush, 7, "Tablet",
       "file:///mnt/removable/usba/Music/b.wav", -1},
      {"push picture Tablet /x.jpg 0", Kind::kRendererPush, 10, "Tablet", "/x.jpg", 0},
      {"push stop \"Den Phone\"", Kind::kRendererPush, 0, "Den Phone", "", -1},
      {"push stop Tablet /x.jpg", Kind::kMistake, 0, "", "", -1},
      {"push film Tablet", Kind::kMistake, 0, "", "", -1},
      {"push film Tablet /x.mkv 101", Kind::kMistake, 0, "", "", -1, no_volume("101")},
      {"push film Tablet /x.mkv loud", Kind::kMistake, 0, "", "", -1, no_volume("loud")},
      {"push film \"Den Phone /x.mkv", Kind::kMistake, 0, "", "", -1, "push: a quote is not closed; " + usage},
      {"push film \"\" /x.mkv", Kind::kMistake, 0, "", "", -1},
      {"push show Tablet /x.mkv", Kind::kMistake, 0, "", "", -1},
      {"push", Kind::kMistake, 0, "", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    shell::ConsoleCommand command = shell::parse_console_line(c.line);
    // A wrong kind ends the whole test here, since the other fields mean different things for
    // different kinds; the trace above names the line that failed.
    ASSERT_EQ(command.kind, c.kind);
    if (c.kind == Kind::kMistake) {
      // A mistake carries its message in the same field that holds the URI of a good push, so the
      // kind has to be looked at first.
      EXPECT_EQ(command.argument, c.mistake.empty() ? usage : c.mistake);
      continue;
    }
    EXPECT_EQ(command.number, c.content_class);
    EXPECT_EQ(command.controller, c.controller);
    // For a stop this must be empty, as it names a controller and no URI.
    EXPECT_EQ(command.argument, c.uri);
    EXPECT_EQ(command.volume, c.volume);
  }
}

// Runs the other commands through the parser, mostly as pairs on either side of a rule: 600000 is
// a valid wait and 600001 is not, key 277 passes and 278 does not, and a factory code may reach
// 4294967295 but not 0x100000000. Blanks around a line and a trailing carriage return must not
// change the result.
TEST(ConsoleInput, CommandsAndTheirMistakes) {
  // Shared by the nettest rows that must fail: too few values, a result other than 0 or 1, a
  // throughput below or above its range, and a value too many.
  const std::string kNettestForm =
      "nettest needs the DNS and NTP results (1 answers, 0 not) and a throughput from 0 to 10000000 kbit/s: "
      "nettest <dns> <ntp> <kbit/s>";
  struct Case {
    std::string line;
    Kind kind;
    // What it holds depends on the kind: a file, folder, screen or key name, the text of a
    // mistake, or the part of a command that doesn't fit in the number. "hold 24 260" gives "260"
    // here and 24 as the number; "nettest 1 0 5000" gives the two results joined as "10" and 5000
    // as the number.
    std::string argument;
    // Also carries the choice in two-way commands, 1 for on, in or add and 0 for off, out or
    // remove, and a default where the line gives no value: "wps silent" must yield 2000 and
    // "netfail XPM_LAN_SetIFConfig" must yield 1. A mistake leaves it at 0.
    long number;
  };
  // Quoting differs between commands: usb in accepts a folder with blanks bare or in quotes and
  // refuses two quoted folders, while a push needs the quotes. Adding a server keeps the word
  // "server" in the argument, whereas removing a controller leaves just its name.
  const Case cases[] = {
      {"  # note", Kind::kNothing, "", 0},
      {" terminate\r", Kind::kTerminate, "", 0},
      {"screenshot  shot.png ", Kind::kScreenshot, "shot.png", 0},
      {"screenshot ", Kind::kMistake, "screenshot needs a file name: screenshot <file.png>", 0},
      {"wait 600000", Kind::kWait, "", 600000},
      {"wait 600001", Kind::kMistake, "wait needs milliseconds from 0 to 600000, still or a screen: wait <ms>|still|screen <name>", 0},
      {"wait  still ", Kind::kWaitStill, "", 0},
      {"wait stil", Kind::kMistake, "wait needs milliseconds from 0 to 600000, still or a screen: wait <ms>|still|screen <name>", 0},
      {"wait screen 0x1000001/MenuSystem::DornMainMenu", Kind::kWaitScreen, "0x1000001/MenuSystem::DornMainMenu", 0},
      {"wait screen  DornMediaMenu ", Kind::kWaitScreen, "DornMediaMenu", 0},
      {"wait screen", Kind::kMistake,
       "wait screen needs a screen's name or a part of it, as status gives it: wait screen <name>", 0},
      {"wait screen Dorn Menu", Kind::kMistake,
       "wait screen needs a screen's name or a part of it, as status gives it: wait screen <name>", 0},
      {"wait screen A,B", Kind::kMistake,
       "wait screen needs a screen's name or a part of it, as status gives it: wait screen <name>", 0},
      {"key 277", Kind::kKey, "", 277},
      {"key 278", Kind::kMistake, "key needs a raw code from 0 to 277: key <code>", 0},
      {"key 12x", Kind::kMistake, "key needs a raw code from 0 to 277: key <code>", 0},
      {" help", Kind::kHelp, "", 0},
      {"status ", Kind::kStatus, "", 0},
      {"status now", Kind::kMistake,
       "\"status\" takes no argument; the commands with one are key <code>, screenshot <file>, "
       "wait <ms>|still|screen <name>, "
       "themes on|off, usb in [folder]|out, server|controller add|remove, factory <code> [text], "
       "cable in|out, netfail <call> [status], wps join|refuse|silent [ms], ap add|remove, "
       "nettest <dns> <ntp> <kbit/s>, push film|song|picture|stop, discrete <code>, hold <held> <pressed>", 0},
      {"mainmenu", Kind::kMainMenu, "", 0},
      {" serversetup ", Kind::kServerSetup, "", 0},
      {"themes on", Kind::kGuideThemes, "", 1},
      {" themes  off ", Kind::kGuideThemes, "", 0},
      {"themes", Kind::kMistake, "themes needs on or off: themes on|off", 0},
      {"themes yes", Kind::kMistake, "themes needs on or off: themes on|off", 0},
      {"usb in", Kind::kUsbDisk, "", 1},
      {"usb out ", Kind::kUsbDisk, "", 0},
      {"usb", Kind::kMistake, "usb needs in or out: usb in [folder]|out", 0},
      {"usb sdb1", Kind::kMistake, "usb needs in or out: usb in [folder]|out", 0},
      {"factory 0x40EE01FE", Kind::kFactory, "", 0x40EE01FE},
      {"factory 4294967295  00:1a:7d:21:0c:50 ", Kind::kFactory, "00:1a:7d:21:0c:50", 4294967295L},
      {"factory 0x100000000", Kind::kMistake, "factory needs a 32-bit code and at most 19 bytes of text: factory <code> [text]", 0},
      {"factory -1", Kind::kMistake, "factory needs a 32-bit code and at most 19 bytes of text: factory <code> [text]", 0},
      {"factory 0x111 " + std::string(20, 'a'), Kind::kMistake,
       "factory needs a 32-bit code and at most 19 bytes of text: factory <code> [text]", 0},
      {"discrete 0x40EE1A", Kind::kDiscrete, "", 0x40EE1A},
      {"discrete", Kind::kMistake, "discrete needs a 32-bit command: discrete <code>", 0},
      {"discrete 0x1F2 3", Kind::kMistake, "discrete needs a 32-bit command: discrete <code>", 0},
      {"hold 24  260 ", Kind::kHoldKey, "260", 24},
      {"hold 260", Kind::kMistake, "hold needs two raw codes: hold <held code> <pressed code>", 0},
      {"hold 24 278", Kind::kMistake, "hold needs two raw codes: hold <held code> <pressed code>", 0},
      {"hold info 260", Kind::kMistake, "hold needs two raw codes: hold <held code> <pressed code>", 0},
      {"usb in  /home/me/My Pictures ", Kind::kUsbDisk, "/home/me/My Pictures", 1},
      {"usb in \"/home/me/My Pictures\"", Kind::kUsbDisk, "/home/me/My Pictures", 1},
      {"usb in \"/home/a\" \"/home/b\"", Kind::kMistake, "usb in takes one folder: usb in \"/home/me/My Photos\"", 0},
      {"server add \"Den PC\" 10.0.0.2 00:11:22:33:44:55 /srv", Kind::kMediaDevice,
       "server \"Den PC\" 10.0.0.2 00:11:22:33:44:55 /srv", 1},
      {"controller remove Phone", Kind::kMediaDevice, "Phone", 0},
      {"server drop x", Kind::kMistake, "server needs add or remove: server add \"name\" address mac folder, server remove name", 0},
      {"controller", Kind::kMistake, "controller needs add or remove: controller add \"name\" address mac, controller remove name", 0},
      {"media", Kind::kMedia, "", 0},
      {"cable out", Kind::kCable, "", 0},
      {" cable in ", Kind::kCable, "", 1},
      {"cable", Kind::kMistake, "cable needs in or out: cable in|out", 0},
      {"netfail XPM_LAN_SetIFConfig", Kind::kNetworkFailure, "XPM_LAN_SetIFConfig", 1},
      {"netfail XPM_WLAN_Scan 0", Kind::kNetworkFailure, "XPM_WLAN_Scan", 0},
      {"netfail XPM_SetChannel 3", Kind::kMistake,
       "netfail needs a network call and a status from 0 (works again) to 255: netfail <XPM_LAN_...> [status]", 0},
      {"netfail XPM_LAN_SetIFConfig 256", Kind::kMistake,
       "netfail needs a network call and a status from 0 (works again) to 255: netfail <XPM_LAN_...> [status]", 0},
      {"wps silent", Kind::kWpsAnswer, "silent", 2000},
      {" wps join  0 ", Kind::kWpsAnswer, "join", 0},
      {"wps refuse 600000", Kind::kWpsAnswer, "refuse", 600000},
      {"wps refuse 600001", Kind::kMistake,
       "wps needs join, refuse or silent and milliseconds from 0 to 600000: wps join|refuse|silent [ms]", 0},
      {"wps", Kind::kMistake,
       "wps needs join, refuse or silent and milliseconds from 0 to 600000: wps join|refuse|silent [ms]", 0},
      {"wps fail", Kind::kMistake,
       "wps needs join, refuse or silent and milliseconds from 0 to 600000: wps join|refuse|silent [ms]", 0},
      {"wps join 2s", Kind::kMistake,
       "wps needs join, refuse or silent and milliseconds from 0 to 600000: wps join|refuse|silent [ms]", 0},
      {"ap add Attic 02:00:00:00:00:09 6 70 3 0 1 secret-phrase ", Kind::kAccessPoint,
       "Attic 02:00:00:00:00:09 6 70 3 0 1 secret-phrase", 1},
      {"ap remove  Attic", Kind::kAccessPoint, "Attic", 0},
      {"ap add", Kind::kMistake,
       "ap needs add or remove: ap add <name> <bssid> <channel> <signal> <security> <wps> <in range> <key>, "
       "ap remove <name>", 0},
      {"ap drop Attic", Kind::kMistake,
       "ap needs add or remove: ap add <name> <bssid> <channel> <signal> <security> <wps> <in range> <key>, "
       "ap remove <name>", 0},
      {"nettest 1 0 5000", Kind::kNetworkTest, "10", 5000},
      {" nettest 0  1\t0 ", Kind::kNetworkTest, "01", 0},
      {"nettest 1 1", Kind::kMistake, kNettestForm, 0},
      {"nettest 2 1 300", Kind::kMistake, kNettestForm, 0},
      {"nettest 1 1 -3", Kind::kMistake, kNettestForm, 0},
      {"nettest 1 1 10000001", Kind::kMistake, kNettestForm, 0},
      {"nettest 1 1 300 4", Kind::kMistake, kNettestForm, 0},
      {"\tchup ", Kind::kKeyName, "chup", 0},
      {"sleep", Kind::kKeyName, "sleep", 0},
      {"ok\0menu"s, Kind::kMistake, "a line with a zero byte", 0},
      // A comment after a command; a '#' inside a word is no comment.
      {"ok  # keep English", Kind::kKeyName, "ok", 0},
      {"key 255\t# the front panel's POWER", Kind::kKey, "", 255},
      {"screenshot set#1.png # the first", Kind::kScreenshot, "set#1.png", 0},
      {"wait 10#ms", Kind::kMistake, "wait needs milliseconds from 0 to 600000, still or a screen: wait <ms>|still|screen <name>", 0},
      {"wait still # the column rolls", Kind::kWaitStill, "", 0},
      {"browser", Kind::kKeyName, "browser", 0},
  };
  // Unlike the push test, this one compares each field in every row, mistakes included, and goes
  // on after a failure, so one run shows all the rows that broke.
  for (const Case& c : cases) {
    shell::ConsoleCommand command = shell::parse_console_line(c.line);
    EXPECT_EQ(command.kind, c.kind) << c.line;
    EXPECT_EQ(command.argument, c.argument) << c.line;
    EXPECT_EQ(command.number, c.number) << c.line;
  }
}

}  // namespace
