/*
 * Turns raw key codes into GUI key codes and decides which key events go on to the GUI. One key
 * list is expanded twice at compile time, into single rows and into runs of consecutive codes,
 * which are checked for overlaps and then flattened into an array indexed by raw code. decide_key
 * puts an event through its filters in a fixed order and looks up the code and panel name only
 * when it passes them all.
 */
#include "apps/keys.h"

#include <array>

#include "platform/oam.h"
#include "platform/remote_keys.h"
#include "platform/xpm.h"
#include "units/Core/KeyCodes.h"

namespace shell {
namespace {

struct Row {
  int raw_code;
  std::uint16_t gui_code;
  const char* panel_name;
};

struct Run {
  int raw_first;
  int count;
  std::uint16_t gui_first;
};

#define TV_KEY_MAPPING_ROW(raw, word, pc, gui, panel, help) Row{raw, Core::gui, panel},
#define TV_KEY_MAPPING_RUN(raw, count, gui) Run{raw, count, Core::gui},
constexpr Row kRows[] = {TV_REMOTE_KEYS(TV_KEY_MAPPING_ROW, TV_REMOTE_KEYS_IGNORE)};
constexpr Run kRuns[] = {TV_REMOTE_KEYS(TV_REMOTE_KEYS_IGNORE, TV_KEY_MAPPING_RUN)};
#undef TV_KEY_MAPPING_ROW
#undef TV_KEY_MAPPING_RUN

static_assert(kRawKeyCount == TV_REMOTE_RAW_CODE_COUNT);

// Every raw code in at most one row or run, all of them below the count.
constexpr bool raw_codes_are_unique() {
  // Counts how often each raw code is claimed, across runs and rows together, so a row that falls
  // inside a run is caught too.
  std::array<int, kRawKeyCount> uses{};
  for (const Run& run : kRuns)
    for (int i = 0; i < run.count; ++i)
      if (run.raw_first + i >= kRawKeyCount || ++uses[static_cast<std::size_t>(run.raw_first + i)] > 1) return false;
  for (const Row& row : kRows)
    if (row.raw_code < 0 || row.raw_code >= kRawKeyCount || ++uses[static_cast<std::size_t>(row.raw_code)] > 1)
      return false;
  return true;
}
// Without this check, build_table would silently let a later entry overwrite an earlier one.
static_assert(raw_codes_are_unique(), "a raw code in two rows of the remote-key table");

constexpr std::array<std::uint16_t, kRawKeyCount> build_table() {
  std::array<std::uint16_t, kRawKeyCount> table{};
  // A run with raw_first 20, count 3 and gui_first 100 maps 20 to 100, 21 to 101 and 22 to 102.
  for (const Run& run : kRuns)
    for (int i = 0; i < run.count; ++i)
      table[static_cast<std::size_t>(run.raw_first + i)] = static_cast<std::uint16_t>(run.gui_first + i);
  for (const Row& row : kRows) table[static_cast<std::size_t>(row.raw_code)] = row.gui_code;
  return table;
}

constexpr auto kTable = build_table();

// Searches the rows alone: runs carry no panel name, so a code from a run is not a front-panel
// key.
constexpr const Row* panel_row(int raw_code) {
  for (const Row& row : kRows)
    if (row.raw_code == raw_code && row.panel_name != nullptr) return &row;
  return nullptr;
}

}  // namespace

std::uint16_t gui_key_code(int raw_code) {
  if (raw_code < 0 || raw_code >= kRawKeyCount) return 0;
  return kTable[static_cast<std::size_t>(raw_code)];
}

bool is_front_panel_key(int raw_code) { return panel_row(raw_code) != nullptr; }

const char* front_panel_key_name(int raw_code) {
  const Row* row = panel_row(raw_code);
  return row != nullptr ? row->panel_name : nullptr;
}

// The first filter that matches sets the verdict and leaves the other fields at zero, false or
// null. At the age limit, a press 100000 us old still passes and one 100001 us old is kTooOld.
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
  // A raw code without an entry also ends as kDispatch, with gui_code 0.
  decision.gui_code = gui_key_code(key.raw_code);
  decision.front_panel = is_front_panel_key(key.raw_code);
  decision.front_panel_name = front_panel_key_name(key.raw_code);
  decision.pause_after_message = decision.front_panel && decision.gui_code == Core::Menu;
  return decision;
}

bool platform_cec_owns(int raw_code) {
  // OAM is asked for the key type only after the middleware reported a relay.
  return xpm_relayhdmicecrcu(nullptr, raw_code) != 0 && OAM_CEC_GetKeyType(raw_code) == 2;
}

}  // namespace shell
