/*
 * Holds the started state, the DLNA value, the injected failures and the call log of the simulated
 * library in one static object, guarded by one mutex that the browsing code shares through
 * platform::psl. A library call takes the lock, passes through Enter, which logs it and looks up
 * an injected failure, and changes state only when that status is 0. PslInit has to come first,
 * since it sets globalPsl to the address that later calls check their handle against.
 */
#include "platform/psl.h"

#include "platform/psl_internal.h"
#include "platform/psl_worker.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

PslHandle globalPsl = nullptr;

namespace {

// Calls kept for reading back; the media services start at every power-on,
// so a long run keeps only the newest.
constexpr std::size_t kCallLimit = 1000;

struct Library {
  std::mutex mutex;
  bool started = false;
  int32_t dlna = -1;
  std::deque<std::string> calls;  // the newest kCallLimit
  std::map<std::string, int32_t> failures;
  // The address globalPsl points at while the library runs.
  int instance = 0;
};

Library& Lib() {
  static Library library;
  return library;
}

// Logs the call and gives the injected failure status, 0 when none.
int32_t EnterV(Library& lib, const char* function, const char* format, va_list list) {
  char arguments[128] = "";
  if (format) std::vsnprintf(arguments, sizeof arguments, format, list);
  auto failure = lib.failures.find(function);
  int32_t status = failure == lib.failures.end() ? 0 : failure->second;
  char line[192];
  // Written before the caller makes its own checks, so the line shows the injected status:
  // PslMediaEnableDLNA on a stopped library logs "= 0" and then returns -1.
  std::snprintf(line, sizeof line, "%s(%s) = %d", function, arguments, status);
  lib.calls.emplace_back(line);
  // At the 1001st call the oldest line goes, and the index of each line left moves down by one for
  // PSLSIM_GetCall.
  if (lib.calls.size() > kCallLimit) lib.calls.pop_front();
  return status;
}

int32_t Enter(Library& lib, const char* function, const char* format, ...) {
  va_list list;
  va_start(list, format);
  int32_t status = EnterV(lib, function, format, list);
  va_end(list);
  return status;
}

}  // namespace

namespace platform::psl {

std::mutex& mutex() { return Lib().mutex; }

// The caller must already hold mutex(): the log is written here without locking, and a std::mutex
// must not be locked twice by one thread.
int32_t enter(const char* function, const char* format, ...) {
  va_list list;
  va_start(list, format);
  int32_t status = EnterV(Lib(), function, format, list);
  va_end(list);
  return status;
}

// The address is the same after every PslInit, so the started flag is checked too: a handle kept
// past PslDeinit would still match it.
bool running(PslHandle psl) {
  Library& lib = Lib();
  return lib.started && psl == &lib.instance;
}

int32_t dlna_value() { return Lib().dlna; }

}  // namespace platform::psl

extern "C" {

int32_t PslInit(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  int32_t status = Enter(lib, "PslInit", nullptr);
  if (status != 0) return status;
  lib.started = true;
  globalPsl = &lib.instance;
  return 0;
}

int32_t PslDeinit(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  int32_t status = Enter(lib, "PslDeinit", nullptr);
  if (status != 0) return status;
  lib.started = false;
  globalPsl = nullptr;
  return 0;
}

int32_t PslMediaEnableDLNA(PslHandle psl, int32_t value) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  int32_t status = Enter(lib, "PslMediaEnableDLNA", "%d", value);
  if (status != 0) return status;
  // A library that is not running has nothing to switch.
  if (!lib.started || psl != &lib.instance) return -1;
  lib.dlna = value;
  return 0;
}

void PSLSIM_Reset(void) {
  // Called before the lock is taken, so that other library calls are not kept out while it runs.
  platform::psl::finish_preparations();
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.started = false;
  lib.dlna = -1;
  lib.calls.clear();
  lib.failures.clear();
  globalPsl = nullptr;
  platform::psl::reset_browse();
}

int PSLSIM_CallCount(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return static_cast<int>(lib.calls.size());
}

int PSLSIM_GetCall(int index, char* line, size_t size) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (index < 0 || static_cast<size_t>(index) >= lib.calls.size() || !line || size == 0) return 0;
  std::snprintf(line, size, "%s", lib.calls[static_cast<size_t>(index)].c_str());
  return 1;
}

void PSLSIM_ClearCalls(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  lib.calls.clear();
}

// Works only for functions that pass through Enter or enter; PslMediaConvertObject, for one, does
// not look here.
void PSLSIM_FailCall(const char* function, int32_t status) {
  if (!function) return;
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  if (status == 0) lib.failures.erase(function);
  else lib.failures[function] = status;
}

int32_t PSLSIM_DlnaValue(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.dlna;
}

int PSLSIM_IsStarted(void) {
  Library& lib = Lib();
  std::lock_guard<std::mutex> lock(lib.mutex);
  return lib.started ? 1 : 0;
}

}  // extern "C"
