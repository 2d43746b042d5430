// Screens the console opens that no key of the set reaches.
#pragma once

namespace shell {

// Opens the animated main menu on the GUI task as the MENU key opens the
// other one; false when the set is off, is being set up, or the GUI did not
// answer within `timeout_ms`.
bool open_main_menu_family(int timeout_ms);

// Opens the media server set-up on the pop-up subsystem: the media player's
// set-up page drops the entry that would open it. False when the set is off,
// is being set up, or the GUI did not answer within `timeout_ms`.
bool open_server_setup(int timeout_ms);

}  // namespace shell
