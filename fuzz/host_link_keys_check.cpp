// The host-link key stream with any bytes: it presses exactly the keys that
// its whole, clean lines name, as the decoder presses them one by one; and
// the shell's key path filters and translates any raw key as the key table
// says.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "apps/keys.h"
#include "fuzz/fuzz_target.h"
#include "platform/bcm.h"
#include "platform/control.h"
#include "platform/remote.h"

namespace fuzz {
namespace {

// The front panel's MENU key, after which the key path pauses.
constexpr int kFrontPanelMenu = 260;

// The decoder's buffer holds 63 characters with the line feed.
constexpr size_t kLongestKeyLine = 62;

std::vector<int> pressed;

void Collect(void*, int raw_code, int down, uint64_t) {
  if (down) pressed.push_back(raw_code);
}

void Prepare() {
  UseScratchSetRoot();
  TVCTL_ResetPlatform();
}

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// The key names of the input's lines that can name a key at all: whole lines
// that fit the buffer, without zero bytes, not blank and no comment.
std::vector<std::string> NamedKeys(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != '\n') continue;
    if (i == size && start == size) break;
    std::string line(reinterpret_cast<const char*>(data + start), i - start);
    start = i + 1;
    if (line.size() > kLongestKeyLine || line.find('\0') != std::string::npos) continue;
    std::string name = Trimmed(line);
    if (name.empty() || name[0] == '#') continue;
    names.push_back(name);
  }
  return names;
}

std::string CheckStream(const uint8_t* data, size_t size) {
  if (size == 0) return "";
  FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (input == nullptr) return "";
  pressed.clear();
  int count = bcm_hostlink_parser_read_stream(input);
  fclose(input);
  std::vector<int> from_stream = pressed;

  pressed.clear();
  for (const std::string& name : NamedKeys(data, size)) bcm_hostlink_parser_kb_Decoder(name.c_str(), 1);
  if (from_stream != pressed)
    return "the stream pressed " + std::to_string(from_stream.size()) + " keys, its lines name " +
           std::to_string(pressed.size());
  if (count != static_cast<int>(from_stream.size())) return "the count differs from the keys pressed";
  return "";
}

// Raw keys as the window delivers them: every 8 bytes a raw code (32 bits),
// a pressed flag (bit 0 of the next byte) and an age of up to 2^23 - 1 us
// (negative: from the future).
std::string CheckKeyPath(const uint8_t* data, size_t size) {
  const uint64_t now = 1000000000;
  for (size_t at = 0; at + 8 <= size; at += 8) {
    int32_t raw;
    memcpy(&raw, data + at, 4);
    bool down = data[at + 4] & 1;
    int32_t age = static_cast<int32_t>(data[at + 5] | data[at + 6] << 8 | (data[at + 7] & 0x7F) << 16);
    if (data[at + 7] & 0x80) age = -age;
    shell::KeyDecision decision = shell::decide_key({raw, down, now - age}, now, nullptr);
    shell::KeyVerdict expected = raw == shell::kIgnoredRawKey ? shell::KeyVerdict::kIgnoredCode
                                 : !down                      ? shell::KeyVerdict::kRelease
                                 : age > 100000               ? shell::KeyVerdict::kTooOld
                                                              : shell::KeyVerdict::kDispatch;
    if (decision.verdict != expected) return "raw key " + std::to_string(raw) + " got the wrong verdict";
    if (decision.verdict != shell::KeyVerdict::kDispatch) continue;
    bool panel = raw >= 255 && raw <= 261;
    if (decision.gui_code != shell::gui_key_code(raw)) return "dispatched code differs from the table";
    if ((raw < 0 || raw >= shell::kRawKeyCount) && decision.gui_code != 0) return "a raw code out of the table translated";
    if (decision.front_panel != panel || (decision.front_panel_name != nullptr) != panel)
      return "front-panel marks wrong for raw " + std::to_string(raw);
    if (decision.pause_after_message != (raw == kFrontPanelMenu)) return "pause after the wrong key";
  }
  return "";
}

std::string Check(const uint8_t* data, size_t size) {
  // A set in standby takes the first power key to wake up.
  bcm_hostlink_parser_kb_Decoder("power", 1);
  REMOTE_KeyListener previous = REMOTE_SetKeyListener(Collect, nullptr);
  std::string broken = CheckStream(data, size);
  REMOTE_SetKeyListener(previous, nullptr);
  // The simulated set logs every request; a long run would only fill memory.
  TVCTL_ClearRequests();
  if (broken.empty()) broken = CheckKeyPath(data, size);
  return broken;
}

}  // namespace

const Target kHostLinkKeysTarget = {"host_link_keys", Prepare, Check};

}  // namespace fuzz
