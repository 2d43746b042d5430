/*
 * Turns key names and raw codes into presses and releases for one registered listener. Names come
 * from the host-link decoder, singly or from a stream, and are looked up in a table built at
 * compile time; raw codes come in directly. Both paths end in deliver_key, which logs the key and
 * calls the listener. The listener and its context are shared between threads under
 * listener_mutex.
 */
#include "platform/bcm.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/mplcore.h"
#include "platform/remote.h"
#include "platform/remote_keys.h"
#include "platform/sim_internal.h"
#include "platform/sim_state.h"

namespace platform {

void append_set_log(const char* file, const char* line);

namespace {

struct KeyName {
  const char* name;
  int raw_code;
};

// Words the host-link keyboard decoder knows, with the raw codes, from the
// remote-key table.
#define TV_KEY_WORD_ROW(raw, word, pc, gui, panel, help) {word, raw},
constexpr KeyName kAllRows[] = {TV_REMOTE_KEYS(TV_KEY_WORD_ROW, TV_REMOTE_KEYS_IGNORE)};
#undef TV_KEY_WORD_ROW

// Rows without a word are left out. They are counted in a pass of their own because the array
// below needs its size as a constant.
constexpr int kWordCount = [] {
  int count = 0;
  for (const KeyName& row : kAllRows) count += row.name != nullptr;
  return count;
}();

// Keeps the order of the remote-key table, so an index given to TVCTL_KeyName counts just the rows
// that have a word.
constexpr auto kKeyNames = [] {
  std::array<KeyName, kWordCount> words{};
  std::size_t next = 0;
  for (const KeyName& row : kAllRows)
    if (row.name != nullptr) words[next++] = row;
  return words;
}();

std::mutex listener_mutex;
REMOTE_KeyListener key_listener = nullptr;
void* key_listener_context = nullptr;

}  // namespace

// The match is exact, case included; if a word stood in two rows, the first would win. -1 means
// null or unknown.
int raw_code_of_key_name(const char* name) {
  if (name == nullptr) return -1;
  for (const KeyName& key : kKeyNames)
    if (std::strcmp(key.name, name) == 0) return key.raw_code;
  return -1;
}

// A key that power_key_while_off takes is logged as waking the set and never reaches the listener.
void deliver_key(int raw_code, int pressed, std::uint64_t timestamp_us) {
  if (power_key_while_off(raw_code, pressed)) {
    record_request("key %d %d woke the set", raw_code, pressed ? 1 : 0);
    return;
  }
  // Held during the call, so once REMOTE_SetKeyListener returns, the previous listener is no
  // longer running and its context may go. The mutex is not recursive: a listener must not set a
  // listener or press a key from its own call.
  std::lock_guard<std::mutex> lock(listener_mutex);
  record_request("key %d %d", raw_code, pressed ? 1 : 0);
  if (key_listener != nullptr) key_listener(key_listener_context, raw_code, pressed, timestamp_us);
}

}  // namespace platform

extern "C" {

void bcm_xmc_ResetHost_BCM35230(void) { platform::append_set_log("reset_requests", "reset host\n"); }

int bcm_hostlink_parser_kb_Decoder(const char* name, int value) {
  int raw_code = platform::raw_code_of_key_name(name);
  if (raw_code < 0) return -1;
  platform::deliver_key(raw_code, value != 0, MPLCore_MonotonicMicros());
  return 0;
}

int bcm_hostlink_parser_read_stream(FILE* input) {
  if (input == nullptr) return 0;
  int pressed = 0;
  // Byte by byte (the stream buffers), so that a zero byte cannot hide the
  // rest of a line and let its tail pass for a line of its own.
  constexpr std::size_t kLongestLine = 62;
  std::string line;
  bool too_long = false;
  auto finish = [&]() {
    if (too_long) {
      std::fprintf(stderr, "hostlink: line too long, skipped\n");
    } else {
      std::size_t first = 0;
      std::size_t last = line.size();
      while (first < last && std::isspace(static_cast<unsigned char>(line[first]))) ++first;
      while (last > first && std::isspace(static_cast<unsigned char>(line[last - 1]))) --last;
      std::string name = line.substr(first, last - first);
      if (!name.empty() && name[0] != '#') {
        // The lookup takes a C string, which would end at a zero byte: "ok", a zero and more text
        // would pass for "ok". Keys are only pressed here, with no release.
        if (name.find('\0') == std::string::npos && bcm_hostlink_parser_kb_Decoder(name.c_str(), 1) == 0)
          ++pressed;
        else
          std::fprintf(stderr, "hostlink: unknown key \"%s\"\n", name.c_str());
      }
    }
    line.clear();
    too_long = false;
  };
  int c;
  while ((c = std::fgetc(input)) != EOF) {
    if (c == '\n')
      finish();
    else if (line.size() < kLongestLine)
      line.push_back(static_cast<char>(c));
    else
      too_long = true;
  }
  // The last line may end without a newline.
  if (!line.empty() || too_long) finish();
  return pressed;
}

int bcm_hostlink_parser_start_stdin(void) {
  // Reading standard input blocks; the task lives as long as the input does.
  MPLCore_ThreadHandle reader = MPLCore_ThreadCreateNamed(
      "hostlink_keys", 20, [](void*) { bcm_hostlink_parser_read_stream(stdin); }, nullptr);
  return reader != nullptr ? 0 : -1;
}

// Listener and context change under one lock, so a key never meets one with the other's partner.
// Null stops delivery, though keys are still logged.
REMOTE_KeyListener REMOTE_SetKeyListener(REMOTE_KeyListener listener, void* context) {
  std::lock_guard<std::mutex> lock(platform::listener_mutex);
  REMOTE_KeyListener previous = platform::key_listener;
  platform::key_listener = listener;
  platform::key_listener_context = context;
  return previous;
}

void REMOTE_PressKey(int raw_code, int pressed, uint64_t timestamp_us) {
  platform::deliver_key(raw_code, pressed, timestamp_us);
}

const char* TVCTL_KeyName(int index) {
  return index >= 0 && index < platform::kWordCount ? platform::kKeyNames[static_cast<std::size_t>(index)].name
                                                   : nullptr;
}

void TVCTL_PressKey(int raw_code, int pressed, int64_t age_us) {
  std::uint64_t now = MPLCore_MonotonicMicros();
  // Signed arithmetic lets a negative age give a later stamp. With the clock at 5000000, an age of
  // 200000 stamps the key 4800000.
  platform::deliver_key(raw_code, pressed, static_cast<std::uint64_t>(static_cast<std::int64_t>(now) - age_us));
}

}  // extern "C"
