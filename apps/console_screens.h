// Screens the console opens that no key of the set reaches, and whether the
// screens are still on their way, which the console's `wait still` waits out.
#pragma once

class XObject;

namespace shell {

// Opens the animated main menu on the GUI task as the MENU key opens the
// other one; false when the set is off, is being set up, or the GUI did not
// answer within `timeout_ms`.
bool open_main_menu_family(int timeout_ms);

// Opens the media server set-up on the pop-up subsystem: the media player's
// set-up page drops the entry that would open it. False when the set is off,
// is being set up, or the GUI did not answer within `timeout_ms`.
bool open_server_setup(int timeout_ms);

// On the GUI thread: whether the menus are on their way somewhere. The main
// menu's column and the page beside it swallow Up and Down while they roll;
// the animated main menu's carousel and arc swallow Left and Right while they
// turn, rise or lower, and the arc of the focused icon opens a moment after a
// turn ends.
bool menus_moving();
// The same for the animated main menu alone, given its form (any form: false
// for one that is not the animated main menu).
bool animated_menus_moving(XObject* form);
// On the GUI thread: whether a shown screen is still on its way to what it
// is to show: the focused icon of a main menu plays, the waiting circle
// turns, or a shown row of a media list or cell of the photo grid lacks its
// entry or, where the list asks for them, its metadata and thumbnail.
bool screens_settling();

}  // namespace shell
