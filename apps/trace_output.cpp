/*
 * Splits the process's output at descriptor level: a duplicate of the original standard output
 * becomes the console's stream, then descriptor 1 is pointed at standard error. Opening the log
 * redirects descriptors 1 and 2 only, so the duplicate still reaches the console; the separation
 * therefore has to come first.
 */
#include "apps/trace_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/set_root.h"

namespace shell {
namespace {

std::mutex output_mutex;
std::FILE* console_stream = nullptr;

bool traces_to_file() {
  const char* choice = std::getenv("TV_TRACES");
  return choice != nullptr && std::strcmp(choice, "file") == 0;
}

}  // namespace

std::string check_trace_choice() {
  const char* choice = std::getenv("TV_TRACES");
  if (choice == nullptr || *choice == '\0' || std::strcmp(choice, "stderr") == 0 || std::strcmp(choice, "file") == 0)
    return "";
  return "TV_TRACES is \"" + std::string(choice) + "\"; set it to stderr (the default) or file (" + kTraceLogName +
         " in the set root)";
}

void separate_console_output() {
  std::lock_guard<std::mutex> lock(output_mutex);
  if (console_stream != nullptr) return;
  // Text already buffered goes to the old destination before descriptor 1 changes.
  std::fflush(stdout);
  // Asks for a descriptor from 3 up, so the copy cannot land in a standard slot; it closes on
  // exec.
  int kept = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) return;
  console_stream = fdopen(kept, "w");
  if (console_stream == nullptr) {
    close(kept);
    return;
  }
  std::setvbuf(console_stream, nullptr, _IOLBF, 0);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  // Traces written with printf show in the order they were made.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

std::string open_trace_log() {
  if (!traces_to_file()) return "";
  std::string path = platform::set_path(std::string("/") + kTraceLogName);
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return "cannot write the trace log " + path + ": " + std::strerror(errno);
  std::fflush(stdout);
  std::fflush(stderr);
  // Both descriptors share one open file and its offset, so the two streams do not overwrite each
  // other.
  dup2(fd, STDOUT_FILENO);
  dup2(fd, STDERR_FILENO);
  close(fd);
  return "";
}

std::FILE* console_output() {
  std::lock_guard<std::mutex> lock(output_mutex);
  return console_stream != nullptr ? console_stream : stdout;
}

}  // namespace shell
