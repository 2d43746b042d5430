// Input of the window: the PC keyboard stands for the remote control and the
// front panel, the mouse for the root's pointer input. The PC keys of the
// remote-key table (platform/remote_keys.h) map onto raw remote and
// front-panel codes, which reach the set as its own keys do.
#pragma once

#include <SDL2/SDL_events.h>

namespace shell {

// Raw remote or front-panel code of a key of the window, -1 when the key has
// no place in the layout.
int raw_code_of_window_key(SDL_Keycode key);

// One event of the window: a mapped key press or release goes to the set's
// key path, and on to the GUI task's event buffer; a mouse press, release or movement goes to the root's
// pointer input on the GUI thread; everything else is dropped.
void handle_window_event(const SDL_Event& event);

}  // namespace shell
