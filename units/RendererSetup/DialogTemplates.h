// The renderer set-up's small helpers; its dialogs build on the media
// player's framed dialog and question bases.
#pragma once

#include "units/MediaSetup/ConfirmDialogs.h"

namespace MediaPlayer {

// The device interface's flag of a renderer installation under way.
void EndRendererInstallation();

// A text of the renderer set-up, its "\n" made a line break.
XString RendererText(const XVariant<XStringConst>& text);

}  // namespace MediaPlayer
