#include "apps/keys.h"

#include <array>

#include "platform/oam.h"
#include "platform/xpm.h"

namespace shell {
namespace {

struct Range {
  int raw_first;
  int count;
  std::uint16_t gui_first;
};

// Each run maps `count` consecutive raw codes onto consecutive GUI codes.
constexpr Range kRanges[] = {
    {20, 1, 1},    {133, 1, 2},   {188, 1, 2},   {23, 1, 3},    {260, 1, 3},   {32, 1, 4},
    {33, 1, 5},    {30, 1, 6},    {31, 1, 7},    {273, 1, 8},   {274, 1, 9},   {9, 10, 10},
    {112, 1, 20},  {27, 1, 21},   {113, 1, 21},  {28, 1, 22},   {115, 1, 22},  {114, 1, 23},
    {37, 1, 36},   {258, 1, 36},  {38, 1, 37},   {259, 1, 37},  {6, 1, 38},    {107, 1, 39},
    {108, 1, 40},  {134, 1, 41},  {19, 1, 44},   {205, 1, 44},  {25, 1, 45},   {34, 1, 46},
    {256, 1, 46},  {35, 1, 47},   {257, 1, 47},  {119, 1, 48},  {102, 1, 50},  {104, 1, 51},
    {111, 1, 52},  {103, 1, 53},  {29, 1, 54},   {109, 1, 58},  {110, 1, 59},  {3, 1, 63},
    {78, 1, 63},   {77, 1, 64},   {75, 1, 65},   {92, 1, 65},   {21, 1, 66},   {40, 1, 70},
    {62, 1, 73},   {42, 1, 76},   {7, 1, 77},    {24, 1, 79},   {2, 1, 80},    {255, 1, 80},
    {61, 1, 81},   {8, 1, 83},    {261, 1, 83},  {36, 1, 84},   {266, 1, 86},  {265, 1, 87},
    {272, 1, 88},  {39, 1, 89},   {54, 1, 90},   {263, 1, 91},  {55, 1, 92},   {56, 1, 93},
    {58, 1, 94},   {277, 1, 94},  {49, 1, 95},   {262, 1, 96},  {46, 1, 97},   {76, 1, 98},
    {79, 1, 98},   {91, 1, 99},   {275, 1, 99},  {276, 1, 100}, {268, 1, 101}, {121, 1, 102},
    {269, 1, 102}, {122, 1, 103}, {270, 1, 103}, {123, 1, 104}, {267, 1, 104}, {136, 26, 105},
    {26, 1, 110},  {162, 26, 132}, {190, 15, 160}, {206, 19, 176}, {229, 1, 195}, {230, 1, 196},
};

constexpr std::array<std::uint16_t, kRawKeyCount> build_table() {
  std::array<std::uint16_t, kRawKeyCount> table{};
  for (const Range& range : kRanges)
    for (int i = 0; i < range.count; ++i) table[range.raw_first + i] = static_cast<std::uint16_t>(range.gui_first + i);
  return table;
}

constexpr auto kTable = build_table();

constexpr const char* kFrontPanelNames[] = {"Power", "Vol+", "Vol-", "CH+", "CH-", "Menu", "Input"};
constexpr int kFrontPanelFirst = 255;
constexpr int kFrontPanelLast = 261;

}  // namespace

std::uint16_t gui_key_code(int raw_code) {
  if (raw_code < 0 || raw_code >= kRawKeyCount) return 0;
  return kTable[static_cast<std::size_t>(raw_code)];
}

bool is_front_panel_key(int raw_code) { return raw_code >= kFrontPanelFirst && raw_code <= kFrontPanelLast; }

const char* front_panel_key_name(int raw_code) {
  return is_front_panel_key(raw_code) ? kFrontPanelNames[raw_code - kFrontPanelFirst] : nullptr;
}

KeyDecision decide_key(const KeyInput& key, std::uint64_t now_us, bool (*cec_owns)(int raw_code)) {
  KeyDecision decision{KeyVerdict::kDispatch, 0, false, nullptr, false};
  if (cec_owns != nullptr && cec_owns(key.raw_code)) {
    decision.verdict = KeyVerdict::kRelayedToCec;
    return decision;
  }
  if (key.raw_code == kIgnoredRawKey) {
    decision.verdict = KeyVerdict::kIgnoredCode;
    return decision;
  }
  if (!key.pressed) {
    decision.verdict = KeyVerdict::kRelease;
    return decision;
  }
  // A time stamp in the future counts as fresh.
  if (now_us > key.timestamp_us && now_us - key.timestamp_us > kKeyMaxAgeUs) {
    decision.verdict = KeyVerdict::kTooOld;
    return decision;
  }
  decision.gui_code = gui_key_code(key.raw_code);
  decision.front_panel = is_front_panel_key(key.raw_code);
  decision.front_panel_name = front_panel_key_name(key.raw_code);
  decision.pause_after_message = key.raw_code == kFrontPanelMenuRaw;
  return decision;
}

bool platform_cec_owns(int raw_code) {
  return xpm_relayhdmicecrcu(nullptr, raw_code) != 0 && OAM_CEC_GetKeyType(raw_code) == 2;
}

}  // namespace shell
