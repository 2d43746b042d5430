// The console's input side, apart from what its commands do: splitting the
// input into lines and reading one line as a command. Kept free of the GUI
// so that it can be checked with any bytes.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "apps/keys.h"

namespace shell {

// Lines longer than this are no command and are skipped whole.
constexpr std::size_t kLongestConsoleLine = 4096;

struct ConsoleCommand {
  enum class Kind {
    kNothing,     // blank line or comment; a '#' after a blank starts a comment
    kTerminate,
    kScreenshot,  // argument: the file name
    kWait,        // number: milliseconds
    kWaitStill,   // waits until the screens stand still
    kWaitScreen,  // argument: a part of a screen's name, as status gives it, waited for
    kHelp,
    kStatus,
    kKey,         // number: raw code
    kKeyName,     // argument: a name for the host-link key decoder
    kMistake,     // argument: what is wrong, for the user
    kMainMenu,    // opens the animated main menu
    kServerSetup, // opens the media server set-up
    kGuideThemes, // number: 1 the guide service offers themes, 0 not
    kUsbDisk,     // number: 1 the set's USB disk goes in, 0 it is pulled out; argument: a host
                  // folder whose media it shows instead of its own (in only)
    kMediaDevice, // argument: a server or controller line to add (number 1), or a name to remove (0)
    kMedia,       // lists the media and each one's top folder through the media library
    kFactory,     // number: a 32-bit factory code; argument: its text (at most 19 bytes)
    kCable,       // number: 1 a cable goes into the wired port, 0 it is pulled out
    kNetworkFailure,  // argument: a network call of the middleware; number: the status it
                      // returns from now on (0: it works again)
    kWpsAnswer,   // argument: how access points answer WPS joins (join, refuse, silent);
                  // number: after how many milliseconds
    kDiscrete,    // number: a discrete remote command as the OEM layer delivers it
    kHoldKey,     // number: the raw code held down; argument: the raw code pressed meanwhile
    kAccessPoint, // argument: an access point's line to add (number 1), or a name to remove (0)
    kNetworkTest, // what the connection test finds: argument the DNS and NTP results ("10": DNS
                  // answers, NTP not), number the throughput in kbit/s
    kRendererPush,  // a media controller of the network pushes to the set's renderer: number the
                    // content class (7 song, 10 picture, 11 film; 0 a stop), argument the URI,
                    // controller its name, volume the volume it asks for (-1 none)
  };
  Kind kind = Kind::kNothing;
  std::string argument;
  long number = 0;
  std::string controller;
  long volume = -1;
};

constexpr long kLongestConsoleWaitMs = 600000;
constexpr long kHighestRawKey = kRawKeyCount - 1;

ConsoleCommand parse_console_line(const std::string& line);

// The remote's key names, separated by spaces.
std::string console_key_names();
// The keys of the remote and the front panel for the help, one line each
// (keys that do the same share a line): their words or codes, what they do
// and the window's keys for them.
std::string console_key_help();

// Hands each line of `input` (without its line feed; the last one also
// without) to `handle` until the input ends or `handle` returns false. A line
// longer than kLongestConsoleLine is reported on `out` and skipped; memory
// stays bounded whatever the input. `ready`, when given, is asked before each
// byte and ends the reading when it says no (the console's stop).
void read_console_lines(std::FILE* input, std::FILE* out, const std::function<bool(const std::string&)>& handle,
                        const std::function<bool()>& ready = {});

}  // namespace shell
