/*
 * Holds the log of requests made to the simulated set and the table of its default values.
 * Requests from different threads go into one list under a mutex, and readers get a copy. The
 * table is parsed from a text file at the first lookup and never changes afterwards, so lookups
 * take no lock. A file with a fault is dropped whole and the fallbacks passed by the callers
 * apply; check_defaults() parses the file separately, to report such a fault beforehand.
 */
#include "platform/sim_state.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#ifndef TV_PLATFORM_DEFAULTS
// A relative path, so it depends on the working directory; the build may define another, and the
// environment variable of the same name overrides both.
#define TV_PLATFORM_DEFAULTS "platform/data/core_defaults.txt"
#endif

namespace platform {
namespace {

// Guards log_lines, for reading as well as for writing.
std::mutex log_mutex;
std::deque<std::string> log_lines;
// The running set asks for some things every second; the log keeps the
// most recent requests only.
constexpr std::size_t kLogLimit = 20000;

// Blanks inside the text stay: " a b\r" gives "a b". Taking off the carriage return lets files
// with Windows line ends parse alike.
std::string trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

// Keys the set reads as numbers; the rest are texts.
constexpr const char* kWholeNumberKeys[] = {
    "tvsm.start_running", "tvsm.launched_app_id", "xpm.osd_state",         "xpm.caption_render_state",
    "xpm.factory_mode",   "xpm.back_to_tv_source", "agent.ext_source",     "agent.multimedia_source",
    "agent.standby_mode", "nrm.lock_result",       "db.power_down_status", "factory.rssi_main",
    "factory.rssi_sub",   "factory.http_speed",    "factory.speed_amount",  "factory.arc_port"};
constexpr const char* kDecimalKeys[] = {"register.GMT_OFFSET"};

// Base 0 takes the prefixes of C: "0x10" is 16 and "010" is 8, while "08" fails because reading
// stops at the 8. errno is cleared first, as strtoll sets it on overflow but does not reset it on
// success.
bool whole_number(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  std::strtoll(text.c_str(), &end, 0);
  return errno == 0 && end != nullptr && *end == '\0';
}

// Takes what whole_number() refuses, such as "-3.5", where strtoll would stop at the point.
bool decimal_number(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  std::strtod(text.c_str(), &end);
  return errno == 0 && end != nullptr && *end == '\0';
}

bool listed(const char* const* keys, std::size_t count, const std::string& key) {
  for (std::size_t i = 0; i < count; ++i)
    if (key == keys[i]) return true;
  return false;
}

// "key = value" lines; '#' starts a comment. False with the first fault.
bool parse_defaults(const std::string& path, std::map<std::string, std::string>* values, std::string* why) {
  std::ifstream in(path);
  if (!in) {
    *why = "it cannot be read";
    return false;
  }
  std::string line;
  int number = 0;
  // Captures the line counter by reference, so the text names the line being read when the fault
  // is found.
  auto fault = [&](const std::string& text) {
    *why = "line " + std::to_string(number) + ": " + text;
    return false;
  };
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the number agrees with an editor's.
    ++number;
    // A '#' cuts the line wherever it stands, so a value cannot contain one.
    std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    if (trim(line).empty()) continue;
    // The first "=" divides the line, and later ones belong to the value: "a = b=c" gives "b=c"
    // for "a".
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return fault("no \"=\" between a key and its value");
    std::string key = trim(line.substr(0, equals));
    std::string value = trim(line.substr(equals + 1));
    if (key.empty()) return fault("no key before \"=\"");
    if (values->count(key) != 0) return fault(key + " is given twice");
    // An empty value fails here, but is accepted for a key in neither list.
    if (listed(kWholeNumberKeys, std::size(kWholeNumberKeys), key) && !whole_number(value))
      return fault(key + " must be a whole number");
    if (listed(kDecimalKeys, std::size(kDecimalKeys), key) && !decimal_number(value))
      return fault(key + " must be a number");
    (*values)[key] = value;
  }
  return true;
}

const std::map<std::string, std::string>& defaults() {
  // Built once, even when several threads ask first at the same time. A file or environment
  // variable changed after that has no effect on the running process.
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> values;
    std::string why;
    // The application checks the file before it starts; tests that name
    // another one are told here and run on the built-in values.
    if (!parse_defaults(defaults_path(), &values, &why)) {
      std::fprintf(stderr, "platform: default state %s: %s; built-in values used\n", defaults_path().c_str(),
                   why.c_str());
      values.clear();
    }
    return values;
  }();
  return table;
}

}  // namespace

void record_request(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  // A longer request is cut to 511 characters. The text is formatted before the lock is taken,
  // which keeps the lock short.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(log_mutex);
  log_lines.emplace_back(line);
  // One line came in, so taking one out is enough to keep the limit.
  if (log_lines.size() > kLogLimit) log_lines.pop_front();
}

std::vector<std::string> requests() {
  std::lock_guard<std::mutex> lock(log_mutex);
  return std::vector<std::string>(log_lines.begin(), log_lines.end());
}

void clear_requests() {
  std::lock_guard<std::mutex> lock(log_mutex);
  log_lines.clear();
}

// A key given with an empty value returns the empty text, not the fallback.
std::string default_text(const std::string& key, const std::string& fallback) {
  auto it = defaults().find(key);
  return it == defaults().end() ? fallback : it->second;
}

std::int64_t default_int(const std::string& key, std::int64_t fallback) {
  auto it = defaults().find(key);
  if (it == defaults().end()) return fallback;
  try {
    // Reads with base 0, like the check at parsing. Keys outside the number lists were not checked
    // there: "abc" throws and gives the fallback, but "12ab" gives 12.
    return std::stoll(it->second, nullptr, 0);
  } catch (...) {
    std::fprintf(stderr, "platform: default %s is not a number, %lld used\n", key.c_str(),
                 static_cast<long long>(fallback));
    return fallback;
  }
}

std::string defaults_path() {
  const char* path = std::getenv("TV_PLATFORM_DEFAULTS");
  // A variable set to the empty text counts as not set.
  return path != nullptr && *path != '\0' ? path : TV_PLATFORM_DEFAULTS;
}

bool check_defaults(std::string* why) {
  std::map<std::string, std::string> values;
  std::string fault;
  bool ok = parse_defaults(defaults_path(), &values, &fault);
  // Empty after a good parse; a null `why` asks for the verdict alone.
  if (why != nullptr) *why = fault;
  return ok;
}

// The prefix is cut off the returned names: "agent." turns "agent.ext_source" into "ext_source".
// They come in the key order of the map, not that of the file.
std::vector<std::pair<std::string, std::string>> defaults_with_prefix(const std::string& prefix) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const auto& [key, value] : defaults())
    if (key.compare(0, prefix.size(), prefix) == 0) result.emplace_back(key.substr(prefix.size()), value);
  return result;
}

}  // namespace platform
