// Remote-control and front-panel keys: the raw code to GUI key code mapping
// of the remote-key table, and the filter that decides which key events
// become GUI key events.
#pragma once

#include <cstdint>

namespace shell {

constexpr int kRawKeyCount = 278;
constexpr int kIgnoredRawKey = 253;
constexpr std::uint64_t kKeyMaxAgeUs = 100000;
constexpr std::uint32_t kFrontPanelMessageValue = 0x10010;

// GUI key code of a raw code; 0 for raw codes without an entry or out of range.
std::uint16_t gui_key_code(int raw_code);
bool is_front_panel_key(int raw_code);
// Name shown for a front-panel key ("Power", "Vol+" ...), null otherwise.
const char* front_panel_key_name(int raw_code);

struct KeyInput {
  int raw_code;
  bool pressed;
  std::uint64_t timestamp_us;  // monotonic clock
};

enum class KeyVerdict { kDispatch, kRelayedToCec, kIgnoredCode, kRelease, kTooOld };

struct KeyDecision {
  KeyVerdict verdict;
  std::uint16_t gui_code;         // for kDispatch
  bool front_panel;               // for kDispatch
  const char* front_panel_name;   // factory message text before the key, or null
  bool pause_after_message;       // 100 ms pause after the front-panel MENU message
};

// Pure decision for one key-down or key-up event. `cec_owns` tells whether
// the HDMI-CEC device takes the raw code (asked for presses and releases).
KeyDecision decide_key(const KeyInput& key, std::uint64_t now_us, bool (*cec_owns)(int raw_code));

// The platform's answer: the middleware relays the code and OAM reports
// key type 2 for it.
bool platform_cec_owns(int raw_code);

}  // namespace shell
