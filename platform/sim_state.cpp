#include "platform/sim_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>

#ifndef TV_PLATFORM_DEFAULTS
#define TV_PLATFORM_DEFAULTS "platform/data/core_defaults.txt"
#endif

namespace platform {
namespace {

std::mutex log_mutex;
std::deque<std::string> log_lines;
// The running set asks for some things every second; the log keeps the
// most recent requests only.
constexpr std::size_t kLogLimit = 20000;

std::string trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

const std::map<std::string, std::string>& defaults() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> values;
    const char* path = std::getenv("TV_PLATFORM_DEFAULTS");
    std::ifstream in(path != nullptr && *path != '\0' ? path : TV_PLATFORM_DEFAULTS);
    if (!in) {
      std::fprintf(stderr, "platform: default state file not found, built-in values used\n");
      return values;
    }
    std::string line;
    while (std::getline(in, line)) {
      std::size_t hash = line.find('#');
      if (hash != std::string::npos) line.resize(hash);
      std::size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      std::string key = trim(line.substr(0, equals));
      if (!key.empty()) values[key] = trim(line.substr(equals + 1));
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
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::lock_guard<std::mutex> lock(log_mutex);
  log_lines.emplace_back(line);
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

std::string default_text(const std::string& key, const std::string& fallback) {
  auto it = defaults().find(key);
  return it == defaults().end() ? fallback : it->second;
}

std::int64_t default_int(const std::string& key, std::int64_t fallback) {
  auto it = defaults().find(key);
  if (it == defaults().end()) return fallback;
  try {
    return std::stoll(it->second, nullptr, 0);
  } catch (...) {
    std::fprintf(stderr, "platform: default %s is not a number, %lld used\n", key.c_str(),
                 static_cast<long long>(fallback));
    return fallback;
  }
}

std::vector<std::pair<std::string, std::string>> defaults_with_prefix(const std::string& prefix) {
  std::vector<std::pair<std::string, std::string>> result;
  for (const auto& [key, value] : defaults())
    if (key.compare(0, prefix.size(), prefix) == 0) result.emplace_back(key.substr(prefix.size()), value);
  return result;
}

}  // namespace platform
