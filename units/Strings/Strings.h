// The translated texts of the screens: each Strings::SID_... constant holds
// its English, French and Spanish variants; Text reads the one of the
// current language.
#pragma once

#include "StringsStrings.h"
#include "runtime/ewstring.h"

namespace Strings {

// The variant of the current language (English where there is no other).
XString Text(const XVariant<XStringConst>& constant);

}  // namespace Strings
