// The application binary run as a child process, with its standard input
// and output on pipes, for the tests of start-up and of the window.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/eventually.h"

namespace process_test {

struct Options {
  std::vector<std::string> set;    // NAME=value added to the environment
  std::vector<std::string> unset;  // names removed from it
  bool as_nobody = false;          // drops root to the user nobody first
  bool errors_apart = false;       // standard error kept apart from standard output
};

class Child {
 public:
  Child(const std::string& program, const Options& options, const std::vector<std::string>& arguments = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  void write(const std::string& text);
  void close_input();
  // Sends a signal to the child.
  void signal(int number);
  // Reads output (standard output and error together, unless kept apart) until it holds
  // `text`; false after `timeout_ms` or at the end of the output. The
  // limits only turn a fault into a failure: a sanitized application on a
  // loaded two-core machine takes minutes where an idle one takes seconds.
  bool read_until(const std::string& text, int timeout_ms = TestSupport::kPatienceMs);
  // As read_until, for the first of several texts, in standard error too
  // when it is kept apart; the text's index, or -1.
  int read_until_any(const std::vector<std::string>& texts, int timeout_ms = TestSupport::kPatienceMs);
  // Waits for the end (killing the child after `timeout_ms`) and reads what
  // is left; the exit status, or -1 when it was killed or faulted.
  int wait(int timeout_ms = TestSupport::kPatienceMs);
  const std::string& output() const { return output_; }
  // Standard error, when kept apart.
  const std::string& errors() const { return errors_; }
  // The exit status of the last wait, or the signal that ended the child.
  bool ended_by_signal() const { return signalled_; }

 private:
  bool read_some(int timeout_ms);
  pid_t pid_ = -1;
  int input_ = -1;
  int output_fd_ = -1;
  int errors_fd_ = -1;
  std::string output_;
  std::string errors_;
  bool signalled_ = false;
  std::size_t searched_ = 0;
};

// What the application says at a start about how the set went down last.
inline const std::vector<std::string> kPowerDownReports = {"Normal Power Off", "Lost Power", "System Crash Recovery",
                                                           "Unknow power status"};

// Runs a shell command line; its standard output, trailing newline removed.
std::string run_command(const std::string& command, int* status = nullptr);

}  // namespace process_test
