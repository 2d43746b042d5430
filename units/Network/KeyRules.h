// What the network pages accept as a wireless key for a security method, and
// as a WPS PIN read from an access point's label.
#pragma once

#include <cstdint>

#include "runtime/ewresource.h"

namespace Network {

// Non-empty and only the digits 0-9 and the letters a-f in either case.
bool IsKeyHex(XString key);
// WEP: 5 or 13 characters, or 10 or 26 hex digits; WPA and WPA2: 8 to 63
// characters, or 64 hex digits; other methods take any key.
bool KeyFitsSecurity(XString key, int32_t method);
// A registrar's PIN as the label gives it: 4 or 8 digits.
bool IsLabelPin(XString pin);
// An 8-digit PIN's last digit is the WPS checksum of the seven before it; a
// 4-digit PIN carries none. The access point refuses a PIN whose check fails.
bool PinChecksumHolds(XString pin);
// How a key or PIN shows: one star a character, never the characters.
XString KeyStars(XString key);

}  // namespace Network
