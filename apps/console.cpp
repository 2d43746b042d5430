#include "apps/console.h"
#include "apps/console_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "apps/keys.h"
#include "apps/screen_composition.h"
#include "ge/GenScreenshot.h"
#include "platform/bcm.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "units/CoreRoot/Root.h"
#include "units/Graphics/Canvas.h"

namespace shell {
namespace {

constexpr int kKeyHandledTimeoutMs = 2000;
constexpr int kScreenshotTimeoutMs = 5000;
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
      Gen::Image screen;
      bool ok = read_composed_screen(bitmap, &screen, &error) && Gen::WritePng(screen, path, &error);
      completion->finish(ok, error);
    });
  }

 private:
  std::string path_;
  std::shared_ptr<Completion> completion_;
};

void print_help(std::FILE* out) {
  std::fprintf(out,
               "console: one key word or command a line; '#' starts a comment\n"
               "%s"
               "  key <code>         presses any raw remote or front-panel code, %d to %ld\n"
               "  screenshot <file>  writes the screen as PNG once the keys before it are shown\n"
               "  wait <ms>          pauses the console, 0 to %ld ms (sleep is the remote's SLEEP key)\n"
               "  help               this list\n"
               "  terminate          stops the application\n",
               console_key_help().c_str(), 0, kHighestRawKey, kLongestConsoleWaitMs);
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
  ConsoleCommand command = parse_console_line(raw_line);
  using Kind = ConsoleCommand::Kind;
  if (command.kind == Kind::kNothing) return true;
  if (command.kind == Kind::kTerminate) {
    std::fprintf(out, "console: terminate\n");
    std::fflush(out);
    TVCTL_ServiceManagerShutdown();
    return false;
  }
  bool needs_gui = command.kind != Kind::kWait && command.kind != Kind::kMistake && command.kind != Kind::kHelp;
  if (needs_gui && !gui_running(kGuiStartTimeoutMs)) std::fprintf(out, "console: no GUI task is running\n");
  switch (command.kind) {
    case Kind::kScreenshot: {
      std::string error;
      if (take_screenshot(command.argument, &error))
        std::fprintf(out, "console: screenshot written to %s\n", command.argument.c_str());
      else
        std::fprintf(out, "console: screenshot failed: %s\n", error.c_str());
      break;
    }
    case Kind::kHelp:
      print_help(out);
      break;
    case Kind::kWait:
      std::this_thread::sleep_for(std::chrono::milliseconds(command.number));
      break;
    case Kind::kKey:
      press_and_wait(static_cast<int>(command.number), out);
      break;
    case Kind::kKeyName:
      if (bcm_hostlink_parser_kb_Decoder(command.argument.c_str(), 1) != 0 || !wait_for_gui(kKeyHandledTimeoutMs))
        std::fprintf(out, "console: the GUI did not take the key in time\n");
      break;
    case Kind::kMistake:
      std::fprintf(out, "console: %s\n", command.argument.c_str());
      break;
    default:
      break;
  }
  std::fflush(out);
  return true;
}

namespace {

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
  read_console_lines(
      stdin, stdout, [](const std::string& line) { return console_line(line, stdout); },
      [] { return input_ready(stdin); });
}

}  // namespace

void run_console(std::FILE* input, std::FILE* out) {
  read_console_lines(input, out, [out](const std::string& line) { return console_line(line, out); });
}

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
