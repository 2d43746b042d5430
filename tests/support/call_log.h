// The simulated middleware's call log as the tests read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/psl.h"
#include "platform/xpm_sim.h"

namespace TestSupport {

// The calls logged since the log was last cleared whose text starts with
// `prefix`, without their results: "XPM_SetChannel(0, 4, 1)".
inline std::vector<std::string> MiddlewareCalls(const std::string& prefix = "") {
  std::vector<std::string> found;
  char line[512];
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i) {
    std::string call = line;
    if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call.substr(0, call.find(" = ")));
  }
  return found;
}

// The whole logged lines, results and all, of the calls that start with
// `prefix`: "XPM_SetChannel(0, 4, 1) = 0".
inline std::vector<std::string> LoggedCalls(const std::string& prefix = "") {
  std::vector<std::string> found;
  char line[512];
  for (int i = 0; XPMSIM_GetCall(i, line, sizeof line); ++i)
    if (std::string_view(line).substr(0, prefix.size()) == prefix) found.emplace_back(line);
  return found;
}

// The media library's logged lines that start with `prefix`, results and
// all: "PslMediaStop(11) = 0".
inline std::vector<std::string> MediaLibraryCalls(const std::string& prefix = "") {
  std::vector<std::string> found;
  char line[512];
  for (int i = 0; PSLSIM_GetCall(i, line, sizeof line); ++i)
    if (std::string_view(line).substr(0, prefix.size()) == prefix) found.emplace_back(line);
  return found;
}

}  // namespace TestSupport
