// The application binary run as a child process, with its standard input
// and output on pipes, for the tests of start-up and of the window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace process_test {

struct Options {
  std::vector<std::string> set;    // NAME=value added to the environment
  std::vector<std::string> unset;  // names removed from it
  bool as_nobody = false;          // drops root to the user nobody first
};

class Child {
 public:
  Child(const std::string& program, const Options& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  void write(const std::string& text);
  void close_input();
  // Reads output (standard output and error together) until a line holds
  // `text`; false after `timeout_ms` or at the end of the output.
  bool read_until(const std::string& text, int timeout_ms);
  // Waits for the end (killing the child after `timeout_ms`) and reads what
  // is left; the exit status, or -1 when it was killed or faulted.
  int wait(int timeout_ms);
  const std::string& output() const { return output_; }

 private:
  bool read_some(int timeout_ms);
  pid_t pid_ = -1;
  int input_ = -1;
  int output_fd_ = -1;
  std::string output_;
  std::size_t searched_ = 0;
};

// Runs a shell command line; its standard output, trailing newline removed.
std::string run_command(const std::string& command, int* status = nullptr);

}  // namespace process_test
