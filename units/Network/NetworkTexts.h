// The network screens' texts, in the current language.
#pragma once

#include "runtime/ewresource.h"
#include "units/Network/Texts.h"

namespace Network {

inline XString Load(const XVariant<XStringConst>& text) { return EwGetVariantOfString(&text); }

// Texts joined by commas, as the help bar takes them.
XString HelpTexts(std::initializer_list<const XVariant<XStringConst>*> texts);

}  // namespace Network
