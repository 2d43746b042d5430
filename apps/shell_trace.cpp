/*
 * Formats printf-style text into a fixed buffer and passes it to the installed sink or, without
 * one, to a standard stream that is flushed at once.
 */
#include "apps/shell_trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace shell {
namespace {

std::atomic<PrintSink> print_sink{nullptr};

void emit(bool error_stream, const char* format, va_list args) {
  // Longer text is cut to 1023 characters and the terminating null.
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  // A single load serves test and call, so a concurrent swap to null cannot fall between them.
  if (PrintSink sink = print_sink.load()) {
    sink(text, error_stream);
    return;
  }
  std::FILE* stream = error_stream ? stderr : stdout;
  std::fputs(text, stream);
  std::fflush(stream);
}

}  // namespace

void print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit(false, format, args);
  va_end(args);
}

void print_error(const char* format, ...) {
  va_list args;
  va_start(args, format);
  emit(true, format, args);
  va_end(args);
}

PrintSink set_print_sink(PrintSink sink) { return print_sink.exchange(sink); }

}  // namespace shell
