#include "apps/console.h"

#include <cctype>
#include <cerrno>
#include <cstring>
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

// Whether the line is that command, alone or with an argument (then in `argument`).
bool command_argument(const std::string& line, const char* word, std::string* argument) {
  std::size_t length = std::strlen(word);
  if (line.compare(0, length, word) != 0) return false;
  if (line.size() == length) {
    argument->clear();
    return true;
  }
  if (!std::isspace(static_cast<unsigned char>(line[length]))) return false;
  *argument = trimmed(line.substr(length));
  return true;
}

bool parse_number(const std::string& text, long low, long high, long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || parsed < low || parsed > high) return false;
  *value = parsed;
  return true;
}

std::string key_names() {
  std::string names;
  for (int index = 0; const char* name = TVCTL_KeyName(index); ++index) {
    if (index > 0) names += ' ';
    names += name;
  }
  return names;
}

bool known_key_name(const std::string& word) {
  for (int index = 0; const char* name = TVCTL_KeyName(index); ++index)
    if (word == name) return true;
  return false;
}

void print_help(std::FILE* out) {
  std::fprintf(out,
               "console: one key name or command a line\n"
               "  keys of the remote: %s\n"
               "  key <code>         presses a raw remote or front-panel code, %d to %d (front panel: 255 Power,\n"
               "                     256 Vol+, 257 Vol-, 258 CH+, 259 CH-, 260 Menu, 261 Input)\n"
               "  screenshot <file>  writes the on-screen display as PNG once the keys before it are shown\n"
               "  wait <ms>          pauses the console, 0 to %ld ms (sleep is the remote's SLEEP key)\n"
               "  help               this list\n"
               "  terminate          stops the application\n",
               key_names().c_str(), 0, kRawKeyCount - 1, kLongestSleepMs);
}

void press_and_wait(int raw_code, std::FILE* out) {
  TVCTL_PressKey(raw_code, 1, 0);
  if (!wait_for_gui(kKeyHandledTimeoutMs)) std::fprintf(out, "console: the GUI did not take the key in time\n");
}

void console_task(void*) { run_console(stdin, stdout); }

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
  if (line == "terminate") {
    std::fprintf(out, "console: terminate\n");
    std::fflush(out);
    TVCTL_ServiceManagerShutdown();
    return false;
  }
  if (line == "help") {
    print_help(out);
  } else if (command_argument(line, "screenshot", &argument)) {
    std::string error;
    if (argument.empty())
      std::fprintf(out, "console: screenshot needs a file name: screenshot <file.png>\n");
    else if (!gui_running(kGuiStartTimeoutMs))
      std::fprintf(out, "console: no GUI task is running\n");
    else if (take_screenshot(argument, &error))
      std::fprintf(out, "console: screenshot written to %s\n", argument.c_str());
    else
      std::fprintf(out, "console: screenshot failed: %s\n", error.c_str());
  } else if (command_argument(line, "wait", &argument)) {
    if (parse_number(argument, 0, kLongestSleepMs, &number))
      std::this_thread::sleep_for(std::chrono::milliseconds(number));
    else
      std::fprintf(out, "console: wait needs milliseconds from 0 to %ld: wait <ms>\n", kLongestSleepMs);
  } else if (command_argument(line, "key", &argument)) {
    if (!parse_number(argument, 0, kRawKeyCount - 1, &number))
      std::fprintf(out, "console: key needs a raw code from 0 to %d: key <code>\n", kRawKeyCount - 1);
    else if (!gui_running(kGuiStartTimeoutMs))
      std::fprintf(out, "console: no GUI task is running\n");
    else
      press_and_wait(static_cast<int>(number), out);
  } else if (line.find_first_of(" \t") != std::string::npos) {
    std::string word = line.substr(0, line.find_first_of(" \t"));
    std::fprintf(out, "console: \"%s\" takes no argument; the commands with one are key <code>, screenshot <file>, wait <ms>\n",
                 word.c_str());
  } else if (known_key_name(line)) {
    if (!gui_running(kGuiStartTimeoutMs))
      std::fprintf(out, "console: no GUI task is running\n");
    else if (bcm_hostlink_parser_kb_Decoder(line.c_str(), 1) != 0 || !wait_for_gui(kKeyHandledTimeoutMs))
      std::fprintf(out, "console: the GUI did not take the key in time\n");
  } else {
    std::fprintf(out, "console: unknown key or command \"%s\"; key names: %s; commands: key <code>, screenshot <file>, wait <ms>, help, terminate\n",
                 line.c_str(), key_names().c_str());
  }
  std::fflush(out);
  return true;
}

void run_console(std::FILE* input, std::FILE* out) {
  if (input == nullptr) return;
  char buffer[512];
  std::string line;
  while (std::fgets(buffer, sizeof buffer, input) != nullptr) {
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

bool start_console() {
  // Reading standard input blocks; the task lives as long as the input does
  // and may outlive the application, so nobody waits for it.
  try {
    std::thread(console_task, nullptr).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace shell
