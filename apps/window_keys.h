// Input of the window: the PC keyboard stands for the remote control and the
// front panel, the mouse for the root's pointer input. One layout maps PC
// keys onto raw remote and front-panel codes.
//
// Layout: arrows UP/DOWN/LEFT/RIGHT, Enter OK, Escape EXIT, Backspace BACK,
// M MENU, 0-9 digits, '.' DOT, PageUp/PageDown CH+/CH-, '+' or '=' VOL+,
// '-' VOL-, I INFO, G GUIDE, P POWER, S INPUT, Q QUICK, X MUTE, L LAST,
// C CC, F1-F4 RED/GREEN/YELLOW/BLUE; the front panel on F5 Power, F6 Vol+,
// F7 Vol-, F8 CH+, F9 CH-, F10 Menu, F11 Input.
#pragma once

#include <SDL2/SDL_events.h>

namespace shell {

// Raw remote or front-panel code of a key of the window, -1 when the key has
// no place in the layout.
int raw_code_of_window_key(SDL_Keycode key);

// One event of the window: a mapped key press or release goes to the GUI
// task's event buffer; a mouse press, release or movement goes to the root's
// pointer input on the GUI thread; everything else is dropped.
void handle_window_event(const SDL_Event& event);

}  // namespace shell
