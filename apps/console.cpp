#include "apps/console.h"
#include "apps/console_input.h"
#include "apps/console_screens.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "apps/keys.h"
#include "apps/screen_composition.h"
#include "apps/trace_output.h"
#include "units/FactorySystem/FactorySystem.h"
#include "ge/GenScreenshot.h"
#include "platform/bcm.h"
#include "platform/media_disks.h"
#include "platform/media_servers.h"
#include "platform/psl_renderer.h"
#include "platform/psl.h"
#include "platform/control.h"
#include "platform/db_records.h"
#include "platform/mplcore.h"
#include "platform/xpm_audio.h"
#include "platform/xpm_caption.h"
#include "platform/xpm_channels.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_network.h"
#include "platform/xpm_identity.h"
#include "platform/xpm_playback.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_picture.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_sources.h"
#include "platform/xpm_time.h"
#include "platform/xpm_video_plane.h"
#include "platform/xpm_volume.h"
#include "units/CoreRoot/Root.h"
#include "units/Primitives/KeyRouting.h"
#include "units/Graphics/Canvas.h"

namespace shell {
namespace {

// Limits for a GUI that has stopped answering; a working one answers within
// milliseconds, a loaded machine's within seconds.
constexpr int kKeyHandledTimeoutMs = 30000;
constexpr int kScreenshotTimeoutMs = 30000;
constexpr int kGuiStartTimeoutMs = 15000;
constexpr int kKeyPresses = 10;
// How long `wait still` and `wait screen` wait on the set's clock: a roll
// takes 300 ms, a screen comes within seconds, far longer on a loaded machine.
constexpr int kScreenWaitTimeoutMs = 120000;
// How often they look again.
constexpr auto kScreenLookPeriod = std::chrono::milliseconds(10);

// Completion shared by the console and the GUI thread; either may be the
// last to let go of it. The first answer counts.
struct Completion {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  bool ok = false;
  std::string error;

  void finish(bool success, std::string why = {}) {
    std::lock_guard<std::mutex> lock(mutex);
    if (done) return;
    done = true;
    ok = success;
    error = std::move(why);
    changed.notify_all();
  }
  bool wait(int timeout_ms) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return done; });
  }
  bool succeeded() {
    std::lock_guard<std::mutex> lock(mutex);
    return done && ok;
  }
};

// The GUI task's hold on a completion: work that the task drops unrun (it
// ended) answers at once, so that nobody waits out the limit.
struct Answer {
  std::shared_ptr<Completion> completion;
  explicit Answer(std::shared_ptr<Completion> to) : completion(std::move(to)) {}
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  ~Answer() { completion->finish(false, "the GUI task ended"); }
};

class BarrierRequest : public GuiRequest {
 public:
  explicit BarrierRequest(std::shared_ptr<Completion> completion)
      : answer_(std::make_shared<Answer>(std::move(completion))) {}
  explicit BarrierRequest(std::shared_ptr<Answer> answer) : answer_(std::move(answer)) {}
  void run() override { answer_->completion->finish(true); }
  bool touches_objects() const override { return false; }

 private:
  std::shared_ptr<Answer> answer_;
};

// Presses a key into the set on the GUI task, right after its next redraw:
// the key then waits for no drawing before the GUI takes it. Done once the
// GUI has handled the key.
class PressRequest : public GuiRequest {
 public:
  PressRequest(std::function<bool()> press, std::shared_ptr<Completion> completion)
      : press_(std::move(press)), answer_(std::make_shared<Answer>(std::move(completion))) {}
  void run() override {
    run_after_next_redraw([press = std::move(press_), answer = answer_] {
      // Behind the key in the buffer.
      if (press()) post_gui_request(new BarrierRequest(answer));
    });
  }

 private:
  std::function<bool()> press_;
  std::shared_ptr<Answer> answer_;
};

class ScreenshotRequest : public GuiRequest {
 public:
  ScreenshotRequest(std::string path, std::shared_ptr<Completion> completion)
      : path_(std::move(path)), answer_(std::make_shared<Answer>(std::move(completion))) {}
  void run() override {
    run_after_next_redraw([path = path_, answer = answer_] {
      Completion* completion = answer->completion.get();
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
  std::shared_ptr<Answer> answer_;
};

// A question answered on the GUI thread: its answer is the completion's text.
class QuestionRequest : public GuiRequest {
 public:
  QuestionRequest(std::function<std::string()> question, std::shared_ptr<Completion> completion)
      : question_(std::move(question)), answer_(std::move(completion)) {}
  void run() override { answer_.completion->finish(true, question_()); }

 private:
  std::function<std::string()> question_;
  Answer answer_;
};

// The answer of `question` on the GUI thread; "unknown" when the GUI does not answer.
std::string ask_on_gui(std::function<std::string()> question) {
  auto completion = std::make_shared<Completion>();
  if (!post_gui_request(new QuestionRequest(std::move(question), completion)) ||
      !completion->wait(kKeyHandledTimeoutMs) || !completion->succeeded())
    return "unknown";
  std::lock_guard<std::mutex> lock(completion->mutex);
  return completion->error;
}

// The screens shown on the root, bottom to top, read on the GUI thread: each
// by its window id, or by its class where it has none (pop-ups such as the
// network set-up share or lack ids). A form inside another form is part of
// that screen unless it has a window id of its own.
struct OpenScreens {
  static std::string list() {
    std::string ids;
    if (Core::Root* root = root_object()) collect(root, false, &ids);
    return ids.empty() ? "none" : ids;
  }
  static void collect(Core::Group* group, bool inside_form, std::string* ids) {
    for (Core::View* view = group->FirstView; view != nullptr; view = view->NextView) {
      if (!view->Visible) continue;
      auto* form = Ew::Cast<Primitives::KeyRoutingForm>(view);
      if (form != nullptr && (form->WinID != 0 || !inside_form)) {
        if (!ids->empty()) *ids += ',';
        *ids += screen_name(form);
      }
      if (auto* inner = Ew::Cast<Core::Group>(view)) collect(inner, inside_form || form != nullptr, ids);
    }
  }
  // The window id, then the class: screens of one kind share an id (every
  // network page is 0x2000027), so the class tells a script which it is.
  static std::string screen_name(Primitives::KeyRoutingForm* form) {
    if (form->WinID == 0) return EwClassOf(form)->Name;
    char id[16];
    std::snprintf(id, sizeof id, "0x%X/", static_cast<unsigned>(form->WinID));
    return id + std::string(EwClassOf(form)->Name);
  }
};


// Asks `question` on the GUI thread until it answers `wanted`, looking again
// every few milliseconds; false when `timeout_ms` of the set's clock passed
// first or the GUI stopped answering.
bool wait_for_answer(const std::function<std::string()>& question, const std::function<bool(const std::string&)>& wanted,
                     int timeout_ms) {
  const std::uint64_t give_up = MPLCore_MonotonicMicros() + static_cast<std::uint64_t>(timeout_ms) * 1000u;
  for (;;) {
    const std::string answer = ask_on_gui(question);
    if (answer == "unknown") return false;
    if (wanted(answer)) return true;
    if (MPLCore_MonotonicMicros() >= give_up) return false;
    std::this_thread::sleep_for(kScreenLookPeriod);
  }
}

const char* caption_state(int state) {
  switch (state) {
    case 0: return "off";
    case 1: return "on";
    case 2: return "on-mute";
    default: return "unknown";
  }
}

// The disk the recorder uses, "/mnt/removable/usba" on the set.
constexpr const char* kUsbDisk = "usba";

std::string plug_usb_disk(bool in, const std::string& media_folder) {
  if (!in) {
    platform::media::PlugHostFolder(kUsbDisk, "");
    return XPMSIM_UnplugDisk(kUsbDisk) == 0 ? "the USB disk is out" : "no USB disk is in";
  }
  // The recordings stay on the disk; only its media come from the host
  // folder, which is in place before the disk: the media library counts the
  // disk's top folder as soon as it hears of the disk.
  std::string media;
  if (!media_folder.empty())
    media = platform::media::PlugHostFolder(kUsbDisk, media_folder) ? ", its media from " + media_folder
                                                                    : ", but " + media_folder + " is no folder";
  XPMSIM_PlugDisk(kUsbDisk);  // a pulled disk goes back with what it held
  int made = XPMSIM_FillDisk(kUsbDisk);
  if (made < 0) return "the USB disk cannot be made";
  return "the USB disk is in (" + std::to_string(made) + " recording files made" + media + ")";
}

std::string change_media_device(const ConsoleCommand& command) {
  if (command.number == 0) {
    std::string why = platform::media::RemoveNetworkDevice(command.argument);
    return why.empty() ? command.argument + " is gone" : why;
  }
  std::vector<std::string> errors;
  std::vector<platform::media::NetworkDevice> devices = platform::media::ParseNetworkDevices(command.argument, &errors);
  if (devices.size() != 1) return errors.empty() ? "no device" : errors.front().substr(errors.front().find(": ") + 2);
  std::string why = platform::media::AddNetworkDevice(devices.front());
  return why.empty() ? devices.front().name + " is on the network" : why;
}

// The radio hears one more access point, or one fewer. The key of the line
// is the access point's own and stays out of the reply.
std::string change_access_point(const ConsoleCommand& command) {
  if (command.number == 0)
    return XPMSIM_RemoveAccessPoint(command.argument.c_str()) == 0 ? command.argument + " is gone"
                                                                   : "no access point " + command.argument;
  char error[160] = {};
  if (XPMSIM_AddAccessPointLine(command.argument.c_str(), error, sizeof error) != 0) return error;
  std::string name = command.argument.substr(0, command.argument.find_first_of(" \t"));
  return (name == "-" ? std::string("a hidden network") : name) + " is on the air";
}

// A controller of the network pushes to the set's renderer, or stops; the
// renderer takes it or says why not.
std::string push_to_renderer(const ConsoleCommand& command) {
  const std::string& name = command.controller;
  int32_t status = 0;
  if (command.number == 0) {
    status = PSLSIM_ControllerStop(name.c_str());
    if (status == 0) return name + " stops";
  } else {
    std::string title = command.argument.substr(command.argument.find_last_of('/') + 1);
    status = PSLSIM_ControllerPush(name.c_str(), static_cast<uint16_t>(command.number), command.argument.c_str(),
                                   title.c_str(), static_cast<int32_t>(command.volume));
    if (status == 0) return name + " pushes " + command.argument;
  }
  char why[256] = "";
  switch (status) {
    case PSL_RENDERER_NOT_RUNNING: return "the media library is not running";
    case PSL_RENDERER_NO_ENTRY:
      return command.number == 0 ? name + " pushed nothing to stop" : "refused: " + command.argument + " is no media of the set";
    default:
      if (PSLSIM_LastRendererRefusal(why, sizeof why)) return std::string("refused: ") + why;
      return "refused (" + std::to_string(status) + ")";
  }
}

// The media through the library's own calls, each with its top folder.
void list_media(std::FILE* out) {
  PslList list{};
  if (!globalPsl || PslMediaGetMediumList(globalPsl, 0, &list) != 0) {
    std::fprintf(out, "console: the media library is not running\n");
    return;
  }
  if (list.count == 0) std::fprintf(out, "console: no media\n");
  for (int32_t i = 0; i < list.count; ++i) {
    PslObject medium{};
    if (PslMediaConvertObject(globalPsl, list.handle, i, nullptr, &medium) != 0) continue;
    std::string line = std::string(medium.title) + " (" + medium.uri + "):";
    // Listed by the medium's own reader: the console never reads a medium.
    std::string top(4096, '\0');
    int length = PSLSIM_MediumTopEntries(medium.uri, top.data(), top.size());
    if (length >= static_cast<int>(top.size())) {
      top.resize(static_cast<std::size_t>(length) + 1);
      length = PSLSIM_MediumTopEntries(medium.uri, top.data(), top.size());
    }
    if (length == -2) line += " does not answer";
    else if (length == -3) line += " cannot be read whole:" + (top[0] ? " " + std::string(top.c_str()) : std::string());
    else if (length > 0) line += " " + std::string(top.c_str());
    std::fprintf(out, "console: %s\n", line.c_str());
    PslMediaDeleteObject(globalPsl, medium.handle);
  }
  PslMediaDeleteObjectList(globalPsl, list.handle);
}

// A factory code as the remote's decoder hands it on: report 106, sub-kind
// 0, the code, its text and a flag word of 0.
void send_factory_code(std::uint32_t code, const std::string& text) {
  unsigned char record[40] = {};
  std::memcpy(record + 4, &code, sizeof code);
  std::memcpy(record + 8, text.data(), std::min<std::size_t>(text.size(), 19));
  TVCTL_InjectEvent(0, XPM_KIND_FACTORY_COMMAND, record, sizeof record);
}

// A discrete remote command as the OEM layer hands it on: report 106,
// sub-kind 2, the command.
void send_discrete_command(std::uint32_t code) {
  unsigned char record[8] = {2, 0, 0, 0};
  std::memcpy(record + 4, &code, sizeof code);
  TVCTL_InjectEvent(0, XPM_KIND_FACTORY_COMMAND, record, sizeof record);
}

void print_help(std::FILE* out) {
  std::fprintf(out,
               "console: one key word or command a line; '#' starts a comment\n"
               "%s"
               "  key <code>         presses any raw remote or front-panel code, %d to %ld\n"
               "  screenshot <file>  writes the screen as PNG once the keys before it are shown\n"
               "  wait <ms>          pauses the console, 0 to %ld ms (sleep is the remote's SLEEP key)\n"
               "  wait still         waits until the screens stand still: no menu rolls or turns (while the\n"
               "                     main menu's column or the page beside it rolls, Up and Down are\n"
               "                     swallowed, and Left and Right while the animated main menu turns),\n"
               "                     no menu icon plays, no waiting circle turns, and every shown row of\n"
               "                     a media list or cell of the photo grid holds its file and thumbnail\n"
               "  wait screen <name> waits until a screen whose name, as status gives it, holds <name>\n"
               "                     shows (wait screen DornMediaMenu)\n"
               "  status             the set's state in one line: power, source, channel, volume, mute,\n"
               "                     picture mode, captions, the set's date and time, the scheduled and\n"
               "                     the recorded shows, the network address, the wireless network joined and\n"
               "                     the screens shown, menus and pop-ups, bottom to top (window id, or class)\n"
               "  mainmenu           opens the animated main menu (the MENU key opens the other one)\n"
               "  serversetup        opens the media server set-up, where OK registers or unregisters a\n"
               "                     server (the media player's set-up page has no entry for it)\n"
               "  themes on|off      the guide service offers its programmes by theme and is the set's\n"
               "                     guide (the guide's green key then shows the themes), or not\n"
               "  usb in|out         puts the set's USB disk in, with the files of the recordings its\n"
               "                     database lists on it, or pulls it out\n"
               "  factory <code> [text]  sends a factory remote code (0x40EE01FE enters factory mode) with\n"
               "                     its text; test lines go to the service UART, the terminal device\n"
               "                     %s (a terminal or cat there reads them)\n"
               "  discrete <code>    sends a discrete remote command (0x%X enters service mode,\n"
               "                     0x40EE1B leaves it; 0x40BF20 the first composite input ...)\n"
               "  hold <held> <pressed>  holds one raw key while another is pressed, then lets it go:\n"
               "                     hold 24 260 (INFO held, the panel's Menu) enters service mode;\n"
               "                     in its adjustment menu on MOID hold 260 257 (the panel's Menu\n"
               "                     held, its Vol-) resets the set to its factory settings\n"
               "  usb in <folder>    the same, and the disk's media come from a host folder (read only):\n"
               "                     its photos, songs and films are listed; the recordings stay on the disk\n"
               "  server add \"name\" address mac folder, controller add \"name\" address mac\n"
               "                     a media server sharing a folder of the set, or a media controller,\n"
               "                     joins the home network; server|controller remove <name> takes it off\n"
               "  media              lists the media and their top folders through the media library\n"
               "  cable in|out       plugs a cable into the set's wired network port or pulls it out\n"
               "  netfail <call> [status]  makes a network call of the middleware (XPM_LAN_..., XPM_WLAN_...)\n"
               "                     return the status (default 1) from now on; status 0 mends it\n"
               "  wps join|refuse|silent [ms]  access points answer the WPS joins started from now on\n"
               "                     after ms (default 2000) on the set's clock: join takes the one whose\n"
               "                     button or PIN fits, refuse turns it down, silent never answers\n"
               "  ap add <name> <bssid> <channel> <signal 0-100> <security 0-3> <wps> <in range> <key|->\n"
               "                     the radio hears another access point (as the services file's ap\n"
               "                     lines; name - hides it); ap remove <name> takes one away\n"
               "  nettest <dns> <ntp> <kbit/s>  what the network connection test finds: the name and time\n"
               "                     services answer (1) or not (0), and the throughput it measures\n"
               "  push film|song|picture \"controller\" <uri> [volume]  a controller of the network (controller\n"
               "                     add) pushes a file of the set's media (/mnt/removable/usba/...) to the\n"
               "                     renderer, asking for a volume of 0 to 100 (a name or URI with blanks goes in\n"
               "                     quotes); push stop \"controller\" stops it.\n"
               "                     The renderer shows in MENU's media and preferences pages (\"Media Renderer\n"
               "                     Setup\") on a set whose defaults file has media.renderer_configured = 1\n"
               "                     (TV_PLATFORM_DEFAULTS names such a file); switch it on there first\n"
               "  help               this list\n"
               "  terminate          stops the application\n",
               console_key_help().c_str(), 0, kHighestRawKey, kLongestConsoleWaitMs, XPMSIM_UartName(),
               static_cast<unsigned>(FactorySystem::kServiceModeCommand));
}

// The set drops a key that waited over 100 ms for the GUI. A key pressed
// right after a redraw waits for none; should a loaded machine hold the GUI
// up all the same, the console presses the key again, as a viewer would.
// Without a GUI task the key goes to the set as it is: the power key wakes a
// set that is off.
void press_and_wait(const std::function<bool()>& press, std::FILE* out) {
  for (int presses = 0; presses < kKeyPresses; ++presses) {
    const std::uint64_t stale = stale_keys_dropped();
    auto completion = std::make_shared<Completion>();
    bool taken = post_gui_request(new PressRequest(press, completion))
                     ? completion->wait(kKeyHandledTimeoutMs) && completion->succeeded()
                     : press() && wait_for_gui(kKeyHandledTimeoutMs);
    if (!taken) break;
    if (stale_keys_dropped() == stale) return;
  }
  std::fprintf(out, "console: the GUI did not take the key in time\n");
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

bool press_when_gui_ready(std::function<bool()> press, int timeout_ms) {
  auto completion = std::make_shared<Completion>();
  if (!post_gui_request(new PressRequest(std::move(press), completion))) return false;
  return completion->wait(timeout_ms) && completion->succeeded();
}

bool wait_for_gui(int timeout_ms) {
  auto completion = std::make_shared<Completion>();
  if (!post_gui_request(new BarrierRequest(completion))) return false;
  return completion->wait(timeout_ms);
}

std::string shown_screens() { return ask_on_gui(&OpenScreens::list); }

bool wait_until_still(int timeout_ms) {
  return wait_for_answer([] { return std::string(menus_moving() || screens_settling() ? "moving" : "still"); },
                         [](const std::string& answer) { return answer == "still"; }, timeout_ms);
}

bool wait_for_screen(const std::string& name, int timeout_ms) {
  // A name holds no comma, so it is found within one screen's name.
  return wait_for_answer(&OpenScreens::list,
                         [&name](const std::string& screens) { return screens.find(name) != std::string::npos; },
                         timeout_ms);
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

// A name as one lower-case word.
std::string status_word(std::string text) {
  for (char& c : text) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The address of the network device that is switched on (wired first), as
// the interface holds it; none while it has no address (automatic addressing
// without a link).
std::string network_address() {
  for (int wireless = 0; wireless <= 1; ++wireless) {
    int8_t on = 0;
    XPM_IFConfig state{};
    if (XPM_LAN_GetDeviceState(wireless, &on) != 0 || on == 0) continue;
    if (XPM_LAN_GetIFState(wireless, &state) != 0) return "unknown";
    const uint8_t* a = state.address;
    if ((a[0] | a[1] | a[2] | a[3]) == 0) return "none";
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
  }
  return "none";
}

std::string status_line() {
  std::string line = "status: power=";
  line += TVCTL_IsSetOn() != 0 ? "on" : "standby";
  int source = -1;
  char name[64] = "";
  if (XPM_GetCurrentSource(nullptr, &source) == 0 && XPMSIM_GetSourceName(source, name, sizeof name) == 0) {
    line += " source=" + status_word(name);
  } else {
    line += " source=none";
  }
  XPM_VirtualChannel channel{};
  int type = 0;
  bool tuner = XPM_GetSourceType(source, &type) == 0 && (type == 1 || type == 12);
  if (tuner && XPM_GetCurrentChannel(0, &channel) == 0 && channel.major > 0)
    line += " channel=" + std::to_string(channel.major) + "." + std::to_string(channel.minor);
  else
    line += " channel=none";
  int volume = 0;
  int muted = 0;
  line += " volume=" + (XPM_GetVolume(&volume) == 0 ? std::to_string(volume) : std::string("unknown"));
  line += std::string(" mute=") + (XPM_GetMute(&muted) != 0 ? "unknown" : muted != 0 ? "on" : "off");
  int preset = 0;
  line += std::string(" picture=") + (XPM_GetVideoPreset(nullptr, &preset) == 0 ? status_word(XPMSIM_PictureModeName(preset)) : "unknown");
  int captions = 0;
  line += std::string(" captions=") + (XPM_GetCaptionRenderState(nullptr, &captions) == 0 ? caption_state(captions) : "unknown");
  XPM_LocalTime now{};
  if (XPM_GetLocalTime(&now) == 0) {
    char clock[96];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02dT%02d:%02d:%02d", now.year + 1900, now.month + 1, now.day,
                  now.hour, now.minute, now.second);
    line += std::string(" clock=") + clock;
  } else {
    line += " clock=unknown";
  }
  int32_t recorded = 0;
  int32_t scheduled = DBSIM_ShowCounts(&recorded);
  line += " scheduled=" + std::to_string(scheduled) + " recorded=" + std::to_string(recorded);
  line += " address=" + network_address();
  char joined[40] = "";
  std::string wireless = XPMSIM_JoinedNetwork(joined, sizeof joined) != 0 && joined[0] ? joined : "none";
  // One word, as the other fields: the name's spaces become dashes, its case stays.
  std::replace(wireless.begin(), wireless.end(), ' ', '-');
  line += " wireless=" + wireless;
  line += " stale_keys=" + std::to_string(stale_keys_dropped());
  line += " screens=" + shown_screens();
  return line;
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
    case Kind::kStatus:
      std::fprintf(out, "%s\n", status_line().c_str());
      break;
    case Kind::kWait:
      std::this_thread::sleep_for(std::chrono::milliseconds(command.number));
      break;
    case Kind::kWaitStill:
      if (!wait_until_still(kScreenWaitTimeoutMs))
        std::fprintf(out, "console: the screens still move or wait after %d s\n", kScreenWaitTimeoutMs / 1000);
      break;
    case Kind::kWaitScreen:
      if (!wait_for_screen(command.argument, kScreenWaitTimeoutMs))
        std::fprintf(out, "console: no screen %s after %d s\n", command.argument.c_str(), kScreenWaitTimeoutMs / 1000);
      break;
    case Kind::kKey: {
      const int raw_code = static_cast<int>(command.number);
      press_and_wait([raw_code] { TVCTL_PressKey(raw_code, 1, 0); return true; }, out);
      break;
    }
    case Kind::kKeyName: {
      const std::string name = command.argument;
      press_and_wait([name] { return bcm_hostlink_parser_kb_Decoder(name.c_str(), 1) == 0; }, out);
      break;
    }
    case Kind::kMistake:
      std::fprintf(out, "console: %s\n", command.argument.c_str());
      break;
    case Kind::kMainMenu:
      if (!open_main_menu_family(kKeyHandledTimeoutMs)) std::fprintf(out, "console: no menus to open (set off or being set up)\n");
      break;
    case Kind::kServerSetup:
      if (!open_server_setup(kKeyHandledTimeoutMs))
        std::fprintf(out, "console: no server set-up to open (set off or being set up)\n");
      break;
    case Kind::kGuideThemes:
      // The service that lists by theme becomes the set's guide, as its menu row would make it.
      XPM_SetExtOemProperty(XPM_OEM_PROPERTY_GUIDE_THEMES, static_cast<int>(command.number));
      XPM_Set_EPG_Selection(static_cast<int32_t>(command.number));
      std::fprintf(out, "console: the guide service %s themes\n", command.number != 0 ? "offers" : "offers no");
      break;
    case Kind::kUsbDisk:
      std::fprintf(out, "console: %s\n", plug_usb_disk(command.number != 0, command.argument).c_str());
      break;
    case Kind::kMediaDevice:
      std::fprintf(out, "console: %s\n", change_media_device(command).c_str());
      break;
    case Kind::kMedia:
      list_media(out);
      break;
    case Kind::kRendererPush:
      std::fprintf(out, "console: %s\n", push_to_renderer(command).c_str());
      break;
    case Kind::kCable:
      XPMSIM_SetWiredLink(command.number != 0 ? 1 : 0);
      std::fprintf(out, "console: the network cable is %s\n", command.number != 0 ? "in" : "out");
      break;
    case Kind::kAccessPoint:
      std::fprintf(out, "console: %s\n", change_access_point(command).c_str());
      break;
    case Kind::kNetworkFailure:
      XPMSIM_FailCall(command.argument.c_str(), static_cast<int>(command.number));
      if (command.number != 0)
        std::fprintf(out, "console: %s fails with status %ld\n", command.argument.c_str(), command.number);
      else
        std::fprintf(out, "console: %s works again\n", command.argument.c_str());
      break;
    case Kind::kWpsAnswer:
      XPMSIM_SetWpsAnswer(command.argument.c_str(), static_cast<int>(command.number));
      if (command.argument == "silent")
        std::fprintf(out, "console: access points leave WPS joins unanswered\n");
      else
        std::fprintf(out, "console: access points %s WPS joins after %ld ms\n",
                     command.argument == "join" ? "answer" : "refuse", command.number);
      break;
    case Kind::kNetworkTest: {
      const int dns = command.argument[0] - '0', ntp = command.argument[1] - '0';
      XPMSIM_SetConnectionTest(dns, ntp, static_cast<int>(command.number));
      std::fprintf(out, "console: the connection test finds DNS %s, NTP %s, %ld kbit/s\n", dns ? "passed" : "failed",
                   ntp ? "passed" : "failed", command.number);
      break;
    }
    case Kind::kFactory:
      send_factory_code(static_cast<std::uint32_t>(command.number), command.argument);
      std::fprintf(out, "console: factory code 0x%08lX sent; the service UART is %s\n",
                   static_cast<unsigned long>(command.number), XPMSIM_UartName());
      // The code has reached the GUI and been interpreted before the next line.
      TVCTL_WaitEventsDelivered(kKeyHandledTimeoutMs);
      wait_for_gui(kKeyHandledTimeoutMs);
      break;
    case Kind::kDiscrete:
      send_discrete_command(static_cast<std::uint32_t>(command.number));
      std::fprintf(out, "console: discrete command 0x%lX sent\n", static_cast<unsigned long>(command.number));
      TVCTL_WaitEventsDelivered(kKeyHandledTimeoutMs);
      wait_for_gui(kKeyHandledTimeoutMs);
      break;
    case Kind::kHoldKey: {
      const int held = static_cast<int>(command.number);
      const int pressed = std::stoi(command.argument);
      if (TVCTL_HoldKey(held, 1) != 0) {
        std::fprintf(out, "console: the set reports no held state for key %d\n", held);
        break;
      }
      press_and_wait([pressed] { TVCTL_PressKey(pressed, 1, 0); return true; }, out);
      TVCTL_HoldKey(held, 0);
      break;
    }
    default:
      break;
  }
  std::fflush(out);
  return true;
}

namespace {

int stop_pipe[2] = {-1, -1};
std::atomic<bool> stopping{false};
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

void prompt(std::FILE* out) {
  std::fputs("tv> ", out);
  std::fflush(out);
}

void console_task(void*) {
  // Unbuffered, so that what poll sees is all there is to read.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::FILE* out = console_output();
  // A person at a terminal gets a prompt; a script's output stays replies only.
  const bool interactive = isatty(STDIN_FILENO) != 0;
  bool terminated = false;
  if (interactive) prompt(out);
  read_console_lines(
      stdin, out,
      [&](const std::string& line) {
        terminated = !console_line(line, out);
        if (!terminated && interactive) prompt(out);
        return !terminated;
      },
      [] { return input_ready(stdin); });
  if (terminated || stopping.load()) return;
  // The end of the input ends the application, as terminate does: a piped
  // script needs no terminate of its own, and Ctrl-D leaves no set behind.
  if (interactive) std::fputc('\n', out);
  std::fprintf(out, "console: end of input, terminate\n");
  std::fflush(out);
  TVCTL_ServiceManagerShutdown();
}

}  // namespace

void run_console(std::FILE* input, std::FILE* out) {
  read_console_lines(input, out, [out](const std::string& line) { return console_line(line, out); });
}

bool start_console() {
  if (console_thread != nullptr || pipe2(stop_pipe, O_CLOEXEC) != 0) return false;
  stopping.store(false);
  console_thread = MPLCore_ThreadCreateNamed("console", 20, console_task, nullptr);
  return console_thread != nullptr;
}

void stop_console() {
  if (console_thread == nullptr) return;
  stopping.store(true);
  (void)!write(stop_pipe[1], "x", 1);
  MPLCore_ThreadJoin(console_thread);
  console_thread = nullptr;
  close(stop_pipe[0]);
  close(stop_pipe[1]);
  stop_pipe[0] = stop_pipe[1] = -1;
}

}  // namespace shell
