// Shared pieces of the simulation: the log of requests that the system made
// of the platform (tests read it back through control.h) and the default
// state read from the data file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Appends one line such as "XPM_SetSource 0 24" to the request log.
void record_request(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::vector<std::string> requests();
void clear_requests();

// Default state, "key = value" lines of the data file; TV_PLATFORM_DEFAULTS
// names another file.
std::string default_text(const std::string& key, const std::string& fallback);
std::int64_t default_int(const std::string& key, std::int64_t fallback);
// Every key that starts with `prefix`, with the prefix removed.
std::vector<std::pair<std::string, std::string>> defaults_with_prefix(const std::string& prefix);
// The data file of the default state: TV_PLATFORM_DEFAULTS or the repository's.
std::string defaults_path();
// Reads the data file strictly: false with the first fault ("line 4: no
// '='", a repeated key, a number that is none, a file that cannot be read).
bool check_defaults(std::string* why);

}  // namespace platform
