// The look the recording-timer screens share: their labels, dialog
// buttons, help text and time range.
#pragma once

#include "runtime/ewrt.h"
#include "units/SkinControls/SkinControls.h"
#include "units/Views/Text.h"

namespace Record {

// A text of the unit's three-language table.
XString TimerText(const XVariant<XStringConst>& text);
// A white, auto-sized label, vertically centred.
void SetUpTimerLabel(Views::Text& label, XRect bounds, XString text);
// A dialog button of the wide art with its help text.
void SetUpTimerButton(SkinBin::Button& button, XRect bounds, XString text, const char* help);
// The grey help text under a screen's lower divider.
void SetUpHelpText(Views::MultilineText& help);
// The cyan "09:30AM - 10:30AM" on the caption line, sized to its text.
void SetUpTimeRange(Views::Text& range);

}  // namespace Record
