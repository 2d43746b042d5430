// Keeps the console's replies apart from the traces. The process's standard
// output is kept for the console; the traces (everything else that writes
// to standard output, the shell's, the screens' and the libraries' alike)
// go to standard error, or, with TV_TRACES=file, to a log file in the set
// root.
#pragma once

#include <cstdio>
#include <string>

namespace shell {

// The log file's name in the set root.
inline constexpr const char* kTraceLogName = "tvapp.log";

// The destination that TV_TRACES names: "" when it is valid (unset,
// "stderr" or "file"), otherwise the line to print.
std::string check_trace_choice();
// Moves standard output aside for the console and points it at standard
// error. Call first thing in main, before any thread starts.
void separate_console_output();
// With TV_TRACES=file, sends standard output and error to the log file in
// the set root (truncated at each start); call once the set root is known.
// "" on success or when traces stay on standard error.
std::string open_trace_log();
// The stream of the console's replies: the process's own standard output
// once separated, stdout before.
std::FILE* console_output();

}  // namespace shell
