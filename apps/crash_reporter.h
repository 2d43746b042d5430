// The crash reporter: on a fatal signal of any thread, prints the signal,
// the registers and a symbolised backtrace, saves the recording state,
// stores power-down status 3 and resets the set.
#pragma once

#include <signal.h>

namespace shell {

// Installs the handler for SIGSEGV, SIGQUIT, SIGABRT, SIGILL and SIGBUS, for
// one delivery, on the alternate signal stack (given to the calling thread
// here; the platform gives one to every task it starts).
void wyr_vuq_arm_backtrace();
void wyr_vuq_handle_exception(int signal_number, siginfo_t* information, void* context);

// Readable name of a symbol: leading target character and '.' prefix and
// '@' version suffix kept around the demangled name. Newly allocated (free).
char* demangle(char leading_char, const char* name);

// Cause text of a signal and its code.
const char* crash_cause(int signal_number, int code);

namespace crash_reporter_testing {
// Makes the reporter itself fault after the header, to check that a fault
// inside it ends the process.
void fault_inside_reporter(bool on);
}

}  // namespace shell
