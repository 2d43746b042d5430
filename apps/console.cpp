#include "apps/console.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "ge/GenScreenshot.h"
#include "platform/bcm.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "units/Core/Root.h"
#include "units/Graphics/Canvas.h"

namespace shell {
namespace {

constexpr int kKeyHandledTimeoutMs = 2000;
constexpr int kScreenshotTimeoutMs = 5000;
constexpr long kLongestSleepMs = 600000;
constexpr std::size_t kLongestLine = 4096;
constexpr int kGuiStartTimeoutMs = 15000;

// Completion shared by the console and the GUI thread; either may be the
// last to let go of it.
struct Completion {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  bool ok = false;
  std::string error;

  void finish(bool success, std::string why = {}) {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ok = success;
    error = std::move(why);
    changed.notify_all();
  }
  bool wait(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return done; });
  }
};

class BarrierRequest : public GuiRequest {
 public:
  explicit BarrierRequest(std::shared_ptr<Completion> completion) : completion_(std::move(completion)) {}
  void run() override { completion_->finish(true); }

 private:
  std::shared_ptr<Completion> completion_;
};

class ScreenshotRequest : public GuiRequest {
 public:
  ScreenshotRequest(std::string path, std::shared_ptr<Completion> completion)
      : path_(std::move(path)), completion_(std::move(completion)) {}
  void run() override {
    run_after_next_redraw([path = path_, completion = completion_] {
      Core::Root* root = root_object();
      GenBitmap* bitmap = root != nullptr && root->Canvas ? root->Canvas->bitmap : nullptr;
      if (bitmap == nullptr) {
        completion->finish(false, "no GUI window");
        return;
      }
      std::string error;
      bool ok = Gen::SaveBitmapPng(bitmap, path, &error);
      completion->finish(ok, error);
    });
  }

 private:
  std::string path_;
  std::shared_ptr<Completion> completion_;
};

std::string trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

// The argument after a command word, or "" when the line is not that command.
bool command_argument(const std::string& line, const char* word, std::string* argument) {
  std::string prefix = std::string(word) + " ";
  if (line.rfind(prefix, 0) != 0) return false;
  *argument = trimmed(line.substr(prefix.size()));
  return true;
}

bool parse_number(const std::string& text, long low, long high, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (end == nullptr || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

void press_and_wait(int raw_code, std::FILE* out) {
  TVCTL_PressKey(raw_code, 1, 0);
  if (!wait_for_gui(kKeyHandledTimeoutMs)) std::fprintf(out, "console: the GUI did not take the key in time\n");
}

// Lines that reach the GUI wait until a GUI task runs (the console starts
// with the process, before the first start sequence).
bool gui_running(int timeout_ms) {
  for (int waited = 0; root_object() == nullptr || !current_event_buffer(); waited += 10) {
    if (waited >= timeout_ms) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

bool wait_for_gui(int timeout_ms) {
  auto completion = std::make_shared<Completion>();
  if (!post_gui_request(new BarrierRequest(completion))) return false;
  return completion->wait(timeout_ms);
}

bool take_screenshot(const std::string& path, std::string* error) {
  auto completion = std::make_shared<Completion>();
  if (!post_gui_request(new ScreenshotRequest(path, completion))) {
    if (error != nullptr) *error = "the GUI task is not running";
    return false;
  }
  if (!completion->wait(kScreenshotTimeoutMs)) {
    if (error != nullptr) *error = "the GUI task did not answer";
    return false;
  }
  std::lock_guard<std::mutex> lock(completion->mutex);
  if (error != nullptr) *error = completion->error;
  return completion->ok;
}

bool console_line(const std::string& raw_line, std::FILE* out) {
  std::string line = trimmed(raw_line);
  if (line.empty() || line[0] == '#') return true;
  std::string argument;
  long number = 0;
  bool needs_gui = line != "terminate" && line.rfind("sleep ", 0) != 0;
  if (needs_gui && !gui_running(kGuiStartTimeoutMs)) std::fprintf(out, "console: no GUI task is running\n");
  if (line == "terminate") {
    std::fprintf(out, "console: terminate\n");
    std::fflush(out);
    TVCTL_ServiceManagerShutdown();
    return false;
  }
  if (command_argument(line, "screenshot", &argument)) {
    std::string error;
    if (argument.empty())
      std::fprintf(out, "console: screenshot needs a file name\n");
    else if (take_screenshot(argument, &error))
      std::fprintf(out, "console: screenshot written to %s\n", argument.c_str());
    else
      std::fprintf(out, "console: screenshot failed: %s\n", error.c_str());
  } else if (command_argument(line, "sleep", &argument)) {
    if (parse_number(argument, 0, kLongestSleepMs, &number))
      std::this_thread::sleep_for(std::chrono::milliseconds(number));
    else
      std::fprintf(out, "console: sleep needs milliseconds from 0 to %ld\n", kLongestSleepMs);
  } else if (command_argument(line, "key", &argument)) {
    if (parse_number(argument, 0, 65535, &number))
      press_and_wait(static_cast<int>(number), out);
    else
      std::fprintf(out, "console: key needs a raw code from 0 to 65535\n");
  } else if (bcm_hostlink_parser_kb_Decoder(line.c_str(), 1) == 0) {
    if (!wait_for_gui(kKeyHandledTimeoutMs)) std::fprintf(out, "console: the GUI did not take the key in time\n");
  } else {
    std::fprintf(out, "console: unknown key or command \"%s\"\n", line.c_str());
  }
  std::fflush(out);
  return true;
}

namespace {

// Reads lines until the end of the input, terminate, or `ready` says stop.
void read_lines(std::FILE* input, std::FILE* out, bool (*ready)(std::FILE*)) {
  if (input == nullptr) return;
  char buffer[512];
  std::string line;
  while ((ready == nullptr || ready(input)) && std::fgets(buffer, sizeof buffer, input) != nullptr) {
    line += buffer;
    // A line longer than the buffer arrives in pieces; no command is that long.
    if (line.size() > kLongestLine) {
      std::fprintf(out, "console: line too long, skipped\n");
      int c;
      if (line.back() != '\n')
        while ((c = std::fgetc(input)) != EOF && c != '\n') {
        }
      line.clear();
      continue;
    }
    if (line.back() != '\n' && !std::feof(input)) continue;
    if (!console_line(line, out)) return;
    line.clear();
  }
  if (!line.empty()) console_line(line, out);
}

int stop_pipe[2] = {-1, -1};
MPLCore_ThreadHandle console_thread = nullptr;

// Waits until standard input has something to read or the console is
// stopped; false when stopped.
bool input_ready(std::FILE* input) {
  pollfd fds[2] = {{fileno(input), POLLIN, 0}, {stop_pipe[0], POLLIN, 0}};
  for (;;) {
    int n = poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN) != 0) return false;
    return true;  // readable, hung up or in error: the read tells which
  }
}

void console_task(void*) {
  // Unbuffered, so that what poll sees is all there is to read.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  read_lines(stdin, stdout, input_ready);
}

}  // namespace

void run_console(std::FILE* input, std::FILE* out) { read_lines(input, out, nullptr); }

bool start_console() {
  if (console_thread != nullptr || pipe2(stop_pipe, O_CLOEXEC) != 0) return false;
  console_thread = MPLCore_ThreadCreateNamed("console", 20, console_task, nullptr);
  return console_thread != nullptr;
}

void stop_console() {
  if (console_thread == nullptr) return;
  (void)!write(stop_pipe[1], "x", 1);
  MPLCore_ThreadJoin(console_thread);
  console_thread = nullptr;
  close(stop_pipe[0]);
  close(stop_pipe[1]);
  stop_pipe[0] = stop_pipe[1] = -1;
}

}  // namespace shell
