// Output of the native shell: lines on standard output (or standard error),
// which tests can capture instead.
#pragma once

namespace shell {

void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every printed text instead of the standard streams (null: back
// to the streams). Returns the previous sink.
using PrintSink = void (*)(const char* text, bool error_stream);
PrintSink set_print_sink(PrintSink sink);

}  // namespace shell
