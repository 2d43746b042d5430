// Makes the media player's set-up screens known to the lower units that
// open them: the pop-ups' USB question, the menus' rows.
#pragma once

namespace MediaPlayer {

void RegisterMediaSetup();

}  // namespace MediaPlayer
