// Keys of this machine: the keyboard of the GUI window (under X11) stands
// for the remote control and the front panel. One layout maps PC keys onto
// raw remote and front-panel codes; a task reads DirectFB's key events and
// puts each mapped key into the GUI task's event buffer.
//
// Layout: arrows UP/DOWN/LEFT/RIGHT, Enter OK, Escape EXIT, Backspace BACK,
// M MENU, 0-9 digits, '.' DOT, PageUp/PageDown CH+/CH-, '+' or '=' VOL+,
// '-' VOL-, I INFO, G GUIDE, P POWER, S INPUT, Q QUICK, X MUTE, L LAST,
// C CC, F1-F4 RED/GREEN/YELLOW/BLUE; the front panel on F5 Power, F6 Vol+,
// F7 Vol-, F8 CH+, F9 CH-, F10 Menu, F11 Input.
#pragma once

#include <directfb.h>

namespace shell {

// Raw remote or front-panel code of a DirectFB key symbol, -1 when the key
// has no place in the layout.
int raw_code_of_window_key(DFBInputDeviceKeySymbol symbol);

// Starts the task that reads the keyboard's DirectFB events (those the GUI
// window receives under X11); false (nothing started) when that fails.
bool start_window_keys();
// Ends the task and releases its buffer.
void stop_window_keys();
// One event of the keyboard: a mapped key press or release goes to the GUI
// task's event buffer, everything else is dropped.
void handle_keyboard_event(const DFBEvent& event);

}  // namespace shell
