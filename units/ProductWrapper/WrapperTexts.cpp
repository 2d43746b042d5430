// Texts of middleware codes: ratings, acquisition failures, resolutions,
// channel numbers and source names.
#include <cstdio>
#include <string>

#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

namespace SkinBin {

namespace {


constexpr uint32_t AgeGroupOf(uint32_t word) { return word >> 28; }
// Each descriptor is the lowest bit of its own hex digit, below the age group in the top digit.
// The word 0x41100000 is thus group 4 with D and L.
constexpr uint32_t DescriptorD = 1u << 24, DescriptorL = 1u << 20, DescriptorS = 1u << 16, DescriptorV = 1u << 12;

// Frame rates by the video record's rate code.
constexpr int32_t FrameRates[] = {0, 23, 24, 25, 29, 30, 50, 56, 59, 60, 67, 70, 72, 75, 85};
constexpr int32_t FrameRateCount = sizeof FrameRates / sizeof FrameRates[0];

}  // namespace

// Turns a rating word into the position of its label in GetUsRatingName: word 2 gives 7, which is
// "G". The exact words are handled first, the rest by age group.
int32_t Wrapper::GetUsRatingIndex(int32_t signedWord) {
  uint32_t word = static_cast<uint32_t>(signedWord);
  switch (word) {
    case 1: return 13;
    case 2: return 7;
    case 3: return 8;
    case 4: return 9;
    case 5: return 10;
    case 6: return 11;
    case 7: return 12;
    case 8: return 14;
    case 0x100: return 1;
    case 0x200:
    // Shares its index with 0x200; GetUsTVContent tells the two apart through "FV".
    case 0x210: return 2;
    case 0x10000000: return 0;
    default: break;
  }
  uint32_t group = AgeGroupOf(word);
  // The combined groups have to be tested before their single bits. Group 5 holds bits 4 and 1 and
  // gives 6, TV-MA; testing bit 4 alone first would make it TV-14. In the same way group 3 gives
  // 4, TV-PG, ahead of group 2, TV-G.
  if ((group & 1) && (group & 4)) return 6;
  if (group & 4) return 5;
  if ((group & 1) && (group & 2)) return 4;
  if (group & 2) return 3;
  // GetUsRatingName turns this into an empty text.
  return -1;
}

XString Wrapper::GetUsRatingName(int32_t index) {
  // The rating labels are the broadcast's own and read the same in every language.
  static const char* const names[] = {nullptr, "TV-Y", "TV-Y7", "TV-G", "TV-PG", "TV-14", "TV-MA", "G",
                                      "PG",    "PG-13", "R",    "NC-17", "X",   "N/A",   "NR"};
  if (index < 0 || index >= static_cast<int32_t>(sizeof names / sizeof names[0])) return Text("");
  // The one translated entry; it returns before the null at the head of the table could be used.
  if (index == 0) return Strings::Text(Strings::SID_NONE);
  return Text(names[index]);
}

int32_t Wrapper::GetUsTVContent(int32_t signedWord, XString letter) {
  uint32_t word = static_cast<uint32_t>(signedWord);
  char name[4] = {};
  // One byte less than the buffer is offered, so the last one stays zero and ends the text.
  EwStringToAnsi(letter, name, sizeof name - 1, '?');
  std::string which = name;
  if (which == "D") return (word & DescriptorD) ? 1 : 0;
  if (which == "L") return (word & DescriptorL) ? 1 : 0;
  if (which == "S") return (word & DescriptorS) ? 1 : 0;
  if (which == "V") return (word & DescriptorV) ? 1 : 0;
  // Compares the whole word, since this mark has no descriptor bit of its own.
  if (which == "FV") return word == 0x210 ? 1 : 0;
  return 0;
}

// Builds identifiers such as TV_14_DL, not the labels shown by GetUsRatingName. A word that fits
// no known form gives an empty text.
XString Wrapper::GetUsRatingText(int32_t signedWord) {
  uint32_t word = static_cast<uint32_t>(signedWord);
  static const char* const movies[] = {nullptr, "N/A", "G", "PG", "PG_13", "R", "NC_17", "X", "NR"};
  if (word >= 1 && word <= 8) return Text(movies[word]);
  if (word == 0x100) return Text("TV_Y");
  if (word == 0x200) return Text("TV_Y7");
  if (word == 0x210) return Text("TV_Y7_FV");
  if (word == 0x10000000) return Text("TV_None");
  if (word == 0x20000000) return Text("TV_G");
  uint32_t group = AgeGroupOf(word);
  uint32_t descriptors = word & 0x0FFFFFFF;
  // The group must match as a whole here, unlike in GetUsRatingIndex: group 6 has index 5 there
  // but no text here.
  const char* prefix = group == 3 ? "TV_PG" : group == 4 ? "TV_14" : group == 5 ? "TV_MA" : nullptr;
  uint32_t allowed = DescriptorL | DescriptorS | DescriptorV | (group == 5 ? 0 : DescriptorD);
  // A stray bit rejects the whole word, so 0x31000001 gives an empty text. So does 0x51000000,
  // because group 5 does not allow D.
  if (!prefix || (descriptors & ~allowed) != 0) return Text("");
  std::string text = prefix;
  if (descriptors) {
    text += '_';
    // The letters are added in a fixed order, so 0x41100000 always reads TV_14_DL and never
    // TV_14_LD.
    if (descriptors & DescriptorD) text += 'D';
    if (descriptors & DescriptorL) text += 'L';
    if (descriptors & DescriptorS) text += 'S';
    if (descriptors & DescriptorV) text += 'V';
  }
  return Text(text.c_str());
}

// Gives the position in the table of GetCanRatingName: code 48 becomes 7, "8 ans+". Codes 1 and
// 16, the exempt ratings, go to the end as 11 and 12, and unknown codes give -1.
int32_t Wrapper::GetCanRatingIndex(int32_t code) {
  switch (code) {
    case 1: return 11;
    case 2: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 16: return 12;
    case 32: return 6;
    case 48: return 7;
    case 64: return 8;
    case 80: return 9;
    case 96: return 10;
    default: return -1;
  }
}

// Unlike the labels of GetCanRatingName, these texts tell the two systems apart: codes 4 and 32
// are both labelled "G" there, but read English_G and French_G here.
XString Wrapper::GetCanRatingText(int32_t code) {
  switch (code) {
    case 1: return Text("English_E");
    case 2: return Text("English_C");
    case 3: return Text("English_C8PLUS");
    case 4: return Text("English_G");
    case 5: return Text("English_PG");
    case 6: return Text("English_14PLUS");
    case 7: return Text("English_18PLUS");
    case 16: return Text("French_E");
    case 32: return Text("French_G");
    case 48: return Text("French_8ANSPLUS");
    case 64: return Text("French_13ANSPLUS");
    case 80: return Text("16 ans+");
    case 96: return Text("French_18ANS+");
    default: return Text("");
  }
}

XString Wrapper::GetCanRatingName(int32_t index) {
  // In the order of GetCanRatingIndex: English C to 18+, French G to 18 ans+,
  // then the two exempt ratings. The labels are the broadcast's own.
  static const char* const names[] = {"C", "C8+", "G", "PG", "14+", "18+", "G",
                                      "8 ans+", "13 ans+", "16 ans+", "18 ans+", "E", "E"};
  // Also catches the -1 that GetCanRatingIndex returns for an unknown code.
  if (index < 0 || index >= static_cast<int32_t>(sizeof names / sizeof names[0])) return Text("");
  return Text(names[index]);
}

// Several codes share one message. Code 3 is a fixed English text, while the other listed codes
// use translated strings; an unlisted code gives an empty text.
XString Wrapper::GetFailReasonString(int32_t code) {
  switch (code) {
    case 1:
    case 17: return Strings::Text(Strings::SID_NO_SIGNAL);
    case 2:
    case 6:
    case 7: return Strings::Text(Strings::SID_NO_CHANNELS_WARNING);
    case 3: return Text("NO VIDEO");
    case 4: return Strings::Text(Strings::SID_CHANNEL_BLOCKED);
    case 5:
    case 20: return Strings::Text(Strings::SID_RATING_OSD_MESG);
    case 18:
    case 19: return Strings::Text(Strings::SID_UNSUPPORTED_VIDEO_SIGNAL);
    case 23: return Strings::Text(Strings::SID_INPUT_LOCK);
    case 48: return Strings::Text(Strings::SID_MSG_RETUNE);
    default: return Text("");
  }
}

XString Wrapper::GetResolutionString(Structures::VideoContentInfo* info) {
  if (!info) return Text("");
  int32_t lines = info->Lines;
  // Only scan type 2 counts as progressive; any other value reads as interlaced.
  const char* scan = info->ScanType == 2 ? "p" : "i";
  // The line count is matched by range, so 1088 lines still read as 1080. Counts between the
  // ranges, such as 600 to 719, give an empty text.
  if (lines >= 480 && lines <= 549) return Text((std::string("480") + scan).c_str());
  if (lines >= 550 && lines <= 599) return Text((std::string("576") + scan).c_str());
  if (lines >= 1080 && lines <= 1099) return Text((std::string("1080") + scan).c_str());
  // This range is reported as progressive whatever the scan type says.
  if (lines >= 720 && lines <= 799) return Text("720p");
  return Text("");
}

XString Wrapper::GetVGAInfo(Structures::VideoContentInfo* info) {
  if (!info || info->PCTiming == 0) return Text("");
  // A rate code outside the table reads as an unknown rate.
  int32_t code = info->FrameRate;
  // The code is an index, not a rate: 9 selects 60, so 1024 by 768 reads "1024x768/60Hz". An
  // unknown code shows 0Hz.
  int32_t rate = code >= 0 && code < FrameRateCount ? FrameRates[code] : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%ldx%ld/%dHz", static_cast<long>(info->Width), static_cast<long>(info->Lines),
                rate);
  // A main window status of 17, the same code GetFailReasonString reports as no signal, overrides
  // the timing text.
  if (EventAgent && EventAgent->GetMainWindowAcquiredStatus() == 17) return Text("No Signal");
  return Text(text);
}

XString Wrapper::GetChannelNumberStr(bool digital, int32_t major, int32_t minor) {
  if (major == -2) return Text("---");
  std::string text = std::to_string(major);
  // Minor 0 is shown for digital channels only: 7 and 0 give "7-0" when digital and "7" otherwise.
  // A negative minor is left out.
  if (minor > 0 || (minor == 0 && static_cast<uint8_t>(digital) != 0)) text += "-" + std::to_string(minor);
  return Text(text.c_str());
}

XString Wrapper::GetSourceName(int32_t id) const {
  // An id outside the table and an entry with an empty name both fall through to the translated
  // "unknown" text.
  if (id >= 0 && id < SourceCount && EwGetStringLength(SourceNames[id]) > 0) return SourceNames[id];
  return Strings::Text(Strings::SID_UNKNOWN);
}

bool Wrapper::IsHDMIAvMuted() {
  EwTrace("%s%i", Text("is av muted "), 0);
  return false;
}

}  // namespace SkinBin
