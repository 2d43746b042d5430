// The console on standard input: the host-link key parser's key names, one
// a line, and a few commands, so that the application can be driven from a
// terminal or a script.
//
//   <key name>           presses a remote key ("ok", "u", "d", "menu", "sleep" ...)
//   key <raw code>       presses any raw remote or front-panel code (0 to 277)
//   screenshot <file>    writes the screen as PNG once the keys before it are shown
//   wait <ms>            pauses the console
//   wait still           waits until the screens stand still: no menu rolls
//                        or turns (which swallows arrows), no screen waits
//                        for what it is to show
//   wait screen <name>   waits until a screen whose name holds <name> shows
//   status               the set's state in one line (power, source, channel,
//                        volume, mute, picture mode, captions, the network,
//                        the screens shown: menus and pop-ups alike)
//   help                 lists the key names and the commands
//   terminate            the service manager's terminate: the application stops
//
// Blank lines and lines starting with '#' are skipped; a wrong line is told
// with its valid form. Each key is pressed once the GUI has drawn what came
// before, and handled before the next line is read, so scripted keys do not
// age; one that the set drops as too old all the same is pressed again.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace shell {

// Handles one console line; false when the console is to end (terminate).
// Messages go to `out`.
bool console_line(const std::string& line, std::FILE* out);
// The set's state as the status command prints it: "status: power=on
// source=tuner-1 channel=2.1 volume=30 mute=off picture=standard
// captions=off ... screens=0x1000001,MenuSystem::DornSettingsMenu" (words
// without blanks, "none" or "unknown" where there is nothing to tell; each
// screen by its window id, or by its class when it has none).
std::string status_line();
// The screens shown, as status_line's screens= gives them: "none" without
// one, "unknown" when the GUI does not answer.
std::string shown_screens();
// Reads lines until the end of the input or terminate.
void run_console(std::FILE* input, std::FILE* out);
// Starts a task that runs the console on standard input; stop_console ends
// and joins it.
bool start_console();
void stop_console();

// Writes a PNG of the GUI window after the next redraw; false with a reason
// when there is no GUI task, no window, or the file cannot be written.
bool take_screenshot(const std::string& path, std::string* error);
// Returns once the GUI task handled everything posted before (at most
// `timeout_ms`); false on time-out or without a GUI task.
bool wait_for_gui(int timeout_ms);
// Returns once the screens stand still (neither menus_moving nor
// screens_settling); false when they still move or wait after `timeout_ms`
// of the set's clock, or without a GUI task.
bool wait_until_still(int timeout_ms);
// Returns once a screen whose name, as status_line gives it, holds `name` is
// shown; false when none is after `timeout_ms` of the set's clock, or
// without a GUI task.
bool wait_for_screen(const std::string& name, int timeout_ms);
// Runs `press` (a key into the set) on the GUI task right after its next
// redraw and returns once the GUI has handled the key; false when `press`
// fails, on time-out or without a GUI task.
bool press_when_gui_ready(std::function<bool()> press, int timeout_ms);

}  // namespace shell
