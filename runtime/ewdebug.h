// Panic, trace and print.
#pragma once

#include <string>

#include "runtime/ewtypes.h"

extern "C" {
[[noreturn]] void EwPanic(const XChar* message);
[[noreturn]] void EwPanicAnsi(const char* message);
void EwTrace(const char* format, ...);
void EwPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
}

namespace Ew {
// Called after the panic text is printed and before the thread halts; a hook
// that throws (tests) or ends the process keeps the thread from halting.
typedef void (*PanicHook)(const std::string& message);
PanicHook SetPanicHook(PanicHook hook);
// True once a panic has halted the GUI thread.
bool Halted();
}  // namespace Ew
