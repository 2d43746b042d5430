/*
 * Runs another program with its standard streams on pipes, so that a test can type to it and wait
 * for its answers. The constructor forks and executes; the reading methods collect what arrives in
 * growing buffers through read_some, and the searches remember how far they have matched. wait
 * reaps the process and still gathers its last output, and the destructor leaves no process
 * running. run_command is the short form for a shell command whose output is wanted whole.
 */
#include "process_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace process_test {

Child::Child(const std::string& program, const Options& options, const std::vector<std::string>& arguments) {
  int in[2];
  int out[2];
  int err[2] = {-1, -1};
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0 || (options.errors_apart && pipe2(err, O_CLOEXEC) != 0)) {
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
      if (fd >= 0) close(fd);
    return;
  }
  // Made before the fork: the child of a threaded process only execs.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // dup2 clears close-on-exec on the copy, so the program inherits these three streams but none
    // of the pipes' original descriptors.
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(options.errors_apart ? err[1] : out[1], STDERR_FILENO);
    // Removal comes first, so a name in both lists ends up set.
    for (const std::string& name : options.unset) unsetenv(name.c_str());
    // putenv keeps the pointer it gets, hence the copy.
    for (const std::string& pair : options.set) putenv(strdup(pair.c_str()));
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (options.as_nobody && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent held a writing end of the output, reading would never see its end.
  close(in[0]);
  close(out[1]);
  if (err[1] >= 0) close(err[1]);
  input_ = in[1];
  output_fd_ = out[0];
  errors_fd_ = err[0];
  ::signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
  if (pid_ > 0) wait(0);
  close_input();
  if (output_fd_ >= 0) close(output_fd_);
  if (errors_fd_ >= 0) close(errors_fd_);
}

void Child::signal(int number) {
  // After wait pid_ is -1, which kill would take as every process it may signal.
  if (pid_ > 0) kill(pid_, number);
}

void Child::write(const std::string& text) {
  if (input_ >= 0 && ::write(input_, text.data(), text.size()) < 0) close_input();
}

void Child::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

// True does not promise new text: it also comes back when only the error stream ended while the
// standard output is open. A timeout gives false, so callers check output_fd_ as well.
bool Child::read_some(int timeout_ms) {
  if (output_fd_ < 0 && errors_fd_ < 0) return false;
  pollfd fds[2] = {{output_fd_, POLLIN, 0}, {errors_fd_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return false;
  bool read_any = false;
  int* descriptors[2] = {&output_fd_, &errors_fd_};
  std::string* texts[2] = {&output_, &errors_};
  for (int i = 0; i < 2; ++i) {
    if (*descriptors[i] < 0 || fds[i].revents == 0) continue;
    char buffer[4096];
    ssize_t length = read(*descriptors[i], buffer, sizeof buffer);
    if (length <= 0) {
      close(*descriptors[i]);
      *descriptors[i] = -1;
      continue;
    }
    texts[i]->append(buffer, static_cast<std::size_t>(length));
    read_any = true;
  }
  // The standard output's end is the end of what there is to wait for.
  return read_any || output_fd_ >= 0;
}

// Each match is used up: with "ready\nready\n" in output_, two calls for "ready" leave searched_
// at 5 and then 11, and a third waits for more.
bool Child::read_until(const std::string& text, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    std::size_t found = output_.find(text, searched_);
    if (found != std::string::npos) {
      searched_ = found + text.size();
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (!read_some(static_cast<int>(left.count())) && output_fd_ < 0)) return false;
  }
}

// The order of texts decides, not their place in the output. A match in errors_ does not move
// searched_ and is found again by the next call.
int Child::read_until_any(const std::vector<std::string>& texts, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::size_t found = output_.find(texts[i], searched_);
      if (found != std::string::npos) {
        searched_ = found + texts[i].size();
        return static_cast<int>(i);
      }
      if (errors_.find(texts[i]) != std::string::npos) return static_cast<int>(i);
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (!read_some(static_cast<int>(left.count())) && output_fd_ < 0)) return -1;
  }
}

int Child::wait(int timeout_ms) {
  if (pid_ <= 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  for (;;) {
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    // Reading while waiting keeps the child from blocking on a full pipe.
    if (!read_some(20) && output_fd_ < 0) usleep(20000);
  }
  pid_ = -1;
  while ((output_fd_ >= 0 || errors_fd_ >= 0) && read_some(0)) {
  }
  signalled_ = WIFSIGNALED(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string run_command(const std::string& command, int* status) {
  std::string text;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return text;
  }
  char buffer[512];
  std::size_t length;
  while ((length = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, length);
  int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace process_test
