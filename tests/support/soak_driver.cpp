#include "tests/support/soak_driver.h"
#include "platform/sanitizers.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "apps/console.h"
#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "apps/shell_trace.h"
#include "apps/startup.h"
#include "ge/GenBitmap.h"
#include "platform/bcm.h"
#include "platform/control.h"
#include "platform/mplcore.h"
#include "platform/xpm_playback.h"
#include "platform/sim_internal.h"
#include "platform/xpm_sim.h"
#include "runtime/ewtimer.h"
#include "storage/pin.h"
#include "tests/support/eventually.h"
#include "tests/support/set_root.h"
#include "tests/support/watchdog_pace.h"
#include "units/Core/Group.h"
#include "units/CoreRoot/Root.h"
#include "units/Forms/Form.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/Primitives/KeyRouting.h"

#if defined(TV_ADDRESS_SANITIZER)
// The sanitizer runtime's count of the bytes its allocator has handed out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace soak {

double resident_megabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

namespace {

// A "Name: <n> kB" line of /proc/self/status, in megabytes.
double status_megabytes(const char* name) {
  double megabytes = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::strncmp(line, name, length) == 0 && line[length] == ':')
        megabytes = std::strtod(line + length + 1, nullptr) / 1024.0;
    std::fclose(status);
  }
  return megabytes;
}

}  // namespace

double peak_resident_megabytes() { return status_megabytes("VmHWM"); }

double live_heap_megabytes() {
#if defined(TV_ADDRESS_SANITIZER)
  return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#endif
}

namespace {

bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

struct FamilyRule {
  const char* family;
  const char* prefix;  // of the class name
};

// First match wins.
constexpr FamilyRule kFamilyRules[] = {
    {"first-time set-up", "InitialSetup::"},
    {"animated main menu", "MenuSystem::MainMenu"},
    {"animated main menu", "MenuSystem::SecondaryMenu"},
    {"MENU's menus", "MenuSystem::Dorn"},
    {"MENU's menus", "MenuSystem::EnterPinMenu"},
    {"MENU's menus", "MenuSystem::ChangePinMenu"},
    {"option pages", "MenuSystem::"},
    {"3D", "ThreeD::"},
    {"guide", "Channels::EPG"},
    {"guide", "Channels::FullEPG"},
    {"guide", "Channels::ProgramForm"},
    {"guide", "Channels::DescriptionForm"},
    {"mini guide", "Channels::MiniGuide"},
    {"parental locks", "ParentalLocks::"},
    {"parental locks", "Channels::ChannelLock"},
    {"parental locks", "PinEntry::"},
    {"parental locks", "NonMenuSystem::EnterPinDialog"},
    {"parental locks", "NonMenuSystem::ChangePinDialog"},
    {"channel set-up", "Channels::"},
    {"recordings", "Record::"},
    {"recordings", "ListForm::Record"},
    {"recordings", "ListForm::Scheduled"},
    {"pop-ups", "NonMenuSystem::"},
    {"messages", "MessageDialogs::"},
    {"messages", "Update::"},
    {"factory", "FactorySystem::"},
};

}  // namespace

std::string family_of(const std::string& form_class, std::int32_t win_id) {
  const std::uint32_t group = static_cast<std::uint32_t>(win_id) >> 24;
  if (group == 0x05) return "quick menu";
  if (group == 0x12) {
    // The recorded-show playback screens share the media player's group.
    const std::uint32_t low = static_cast<std::uint32_t>(win_id) & 0xFFFFFFu;
    return low >= 0x3B && low <= 0x3D ? "recordings" : "media player";
  }
  for (const FamilyRule& rule : kFamilyRules)
    if (starts_with(form_class, rule.prefix)) return rule.family;
  std::size_t colons = form_class.find("::");
  return colons == std::string::npos ? form_class : form_class.substr(0, colons);
}

const std::vector<std::string>& expected_families() {
  static const std::vector<std::string> families = {
      "MENU's menus", "animated main menu", "option pages", "3D",    "guide",
      "mini guide",   "parental locks",     "channel set-up", "recordings", "pop-ups"};
  return families;
}

const Sample* Report::at_fraction(double fraction) const {
  const int wanted = static_cast<int>(keys * fraction);
  for (const Sample& sample : samples)
    if (sample.keys >= wanted) return &sample;
  return samples.empty() ? nullptr : &samples.back();
}

const Sample* Report::warmed_up() const {
  const int warm_up = std::max(keys / 10, std::min(keys / 2, 3000));
  return keys > 0 ? at_fraction(static_cast<double>(warm_up) / keys) : nullptr;
}

namespace {

double growth_after(const Sample* warm, const std::vector<Sample>& samples, double Sample::*figure) {
  if (warm == nullptr || samples.size() < 2) return 0;
  const double end = std::min(samples[samples.size() - 1].*figure, samples[samples.size() - 2].*figure);
  return end - warm->*figure;
}

}  // namespace

double Report::heap_growth_after_warm_up_mb() const {
  const Sample* warm = warmed_up();
  if (warm == nullptr || samples.size() < 2) return 0;
  double growth = 0;
  for (size_t i = static_cast<size_t>(warm - samples.data()) + 1; i < samples.size(); ++i) {
    const double step = samples[i].heap_mb - samples[i - 1].heap_mb;
    // Memory given back counts in any stretch, or a rise the screens held
    // for a while would stay counted when it falls in a stretch with a
    // first visit.
    if (samples[i].form_classes != samples[i - 1].form_classes && step > 0) continue;
    // The last sample counts only when lower: a screen that EXIT does not
    // close may hold its memory there.
    if (i + 1 < samples.size() || step < 0) growth += step;
  }
  return growth;
}

double Report::rss_growth_after_warm_up_mb() const {
  return growth_after(warmed_up(), samples, &Sample::rss_mb);
}

std::string Report::coverage() const {
  std::ostringstream text;
  text << "families (forms opened):\n";
  for (const auto& [family, count] : families) text << "  " << family << ": " << count << "\n";
  text << "entries (episodes):\n";
  for (const auto& [entry, count] : entries) text << "  " << entry << ": " << count << "\n";
  text << "forms (times opened):\n";
  for (const auto& [form, count] : opened) text << "  " << form << ": " << count << "\n";
  return text.str();
}

namespace {

// A step of the driver: a key word of the console, a raw code, or a console
// command; then the set's clock moves on by `gap_ms`.
struct Step {
  // kMenuEntry moves MENU's column to entry `raw` (1 to 7) with Down,
  // from wherever it rests: the column remembers its entry.
  enum class Kind { kWord, kRaw, kCommand, kMenuEntry } kind;
  std::string text;
  int raw = 0;
  std::uint32_t gap_ms = 0;
};

struct WeightedWord {
  const char* word;
  int weight;
};

// Keys inside a family of screens: mostly the arrows and OK, then Back,
// digits (channel numbers and PINs) and the keys that open screens.
constexpr WeightedWord kInsideKeys[] = {
    {"u", 80},       {"d", 90},      {"l", 60},       {"r", 70},        {"ok", 90},     {"return", 40},
    {"exit", 15},    {"menu", 10},   {"0", 6},        {"1", 12},        {"2", 10},      {"3", 10},
    {"4", 10},       {"5", 5},       {"6", 5},        {"7", 6},         {"8", 5},       {"9", 5},
    {"dot", 5},      {"info", 12},   {"guide", 8},    {"green", 8},     {"red", 8},     {"yellow", 6},
    {"blue", 8},     {"play", 6},    {"pause", 6},    {"stop", 5},      {"ff", 6},      {"rew", 6},
    {"skipback", 5}, {"skipfwd", 5}, {"rec", 6},      {"quick", 8},     {"3d", 4},      {"input", 5},
    {"chup", 5},     {"chdown", 5},  {"volup", 4},    {"voldown", 4},   {"mute", 3},    {"picsize", 3},
    {"picmode", 3},  {"cc", 3},      {"audio", 3},    {"sleep", 3},     {"freeze", 2},  {"fav", 3},
    {"browser", 3},  {"last", 3},    {"tv", 2},       {"power", 8},
};

// Keys deep in a menu tree: the arrows and OK, seldom a way out.
constexpr WeightedWord kMenuKeys[] = {
    {"u", 70}, {"d", 110}, {"l", 40},  {"r", 60},  {"ok", 110},   {"return", 20}, {"exit", 3},
    {"0", 3},  {"1", 3},   {"2", 3},   {"3", 3},   {"4", 3},      {"9", 3},       {"info", 3},
    {"red", 4}, {"green", 4}, {"yellow", 3}, {"blue", 4}, {"volup", 3}, {"voldown", 3}, {"power", 2},
};

constexpr int kPowerRaw = 2;
// The front panel's keys (Power to Input).
constexpr int kFirstPanelRaw = 255;
constexpr int kLastPanelRaw = 261;

// What the driver looks at on the screen after each key.
struct Screen {
  bool pin_asked = false;       // a form that takes a PIN has the focus
  int menu_entry = 0;           // MENU's focused entry, 0 while closed or moving
};

class Driver {
 public:
  explicit Driver(std::uint32_t seed) : random_(seed) {
    std::vector<int> weights;
    for (const WeightedWord& key : kInsideKeys) weights.push_back(key.weight);
    inside_ = std::discrete_distribution<int>(weights.begin(), weights.end());
    weights.clear();
    for (const WeightedWord& key : kMenuKeys) weights.push_back(key.weight);
    menu_ = std::discrete_distribution<int>(weights.begin(), weights.end());
  }

  // The next step; a new episode starts when the last one is used up. A
  // PIN asked for is mostly answered with the PIN the driver sets.
  Step next(Report& report, const Screen& screen) {
    if (screen.pin_asked && pin_digits_pending_ == 0 && chance(85)) {
      std::vector<Step> digits;
      for (char d : std::string("1234")) digits.push_back(word(std::string(1, d), 200));
      queue_.insert(queue_.begin(), digits.begin(), digits.end());
      pin_digits_pending_ = static_cast<int>(digits.size());
    }
    if (queue_.empty()) plan_episode(report);
    Step step = queue_.front();
    queue_.erase(queue_.begin());
    if (pin_digits_pending_ > 0) --pin_digits_pending_;
    if (step.kind == Step::Kind::kMenuEntry) {
      if (screen.menu_entry > 0) {
        constexpr int kEntries = 7;
        int downs = ((step.raw - screen.menu_entry) % kEntries + kEntries) % kEntries;
        queue_.insert(queue_.begin(), static_cast<std::size_t>(downs), word("d", 400));
      }
      return next(report, screen);
    }
    return step;
  }

  // A key for a set in standby: mostly POWER, sometimes one it drops.
  Step standby_key() {
    if (chance(50)) return word("power", 400);
    return raw(any_raw(), 150);
  }

 private:
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // How long the viewer waits after a key inside: mostly a fraction of a
  // second, now and then long enough for a screen's own time-out.
  std::uint32_t inside_gap() {
    int roll = between(0, 99);
    if (roll < 50) return 150;
    if (roll < 82) return 450;
    if (roll < 96) return static_cast<std::uint32_t>(between(1000, 2500));
    return static_cast<std::uint32_t>(between(6000, 9000));
  }
  Step word(std::string text, std::uint32_t gap) { return Step{Step::Kind::kWord, std::move(text), 0, gap}; }
  Step raw(int code, std::uint32_t gap) { return Step{Step::Kind::kRaw, "", code, gap}; }
  Step command(const char* text, std::uint32_t gap) { return Step{Step::Kind::kCommand, text, 0, gap}; }
  int any_raw() { return between(0, 277); }

  void add(std::string text, std::uint32_t gap = 450) { queue_.push_back(word(std::move(text), gap)); }
  void add_times(const char* text, int times, std::uint32_t gap = 450) {
    for (int i = 0; i < times; ++i) add(text, gap);
  }
  void add_digits(const char* digits) {
    for (const char* d = digits; *d; ++d) add(*d == '.' ? std::string("dot") : std::string(1, *d), 200);
  }
  // `menus`: the keys of a menu tree, else any key of the remote.
  void add_inside(int keys, bool menus = false) {
    for (int i = 0; i < keys; ++i) {
      // Now and then any code of the remote or the front panel at all.
      // The gap is drawn before the key, one statement apart: the order of a
      // call's arguments is the compiler's, and a seed must give every build
      // the same keys.
      int roll = between(0, 99);
      const std::uint32_t gap = inside_gap();
      if (roll < 3) {
        queue_.push_back(raw(any_raw(), gap));
      } else if (roll < 5) {
        queue_.push_back(raw(between(kFirstPanelRaw, kLastPanelRaw), gap));
      } else if (menus) {
        queue_.push_back(word(kMenuKeys[menu_(random_)].word, gap));
      } else {
        queue_.push_back(word(kInsideKeys[inside_(random_)].word, gap));
      }
    }
  }

  void plan_episode(Report& report) {
    static constexpr const char* kEntries[] = {
        "random keys", "MENU",        "MENU locks", "MENU record", "MENU channel", "main menu",
        "guide",       "upcoming",    "timer",      "record",      "3d",           "input",
        "channel",     "themes",      "quick",      "playback",    "browser"};
    static constexpr int kEntryWeights[] = {10, 12, 7, 7, 7, 18, 9, 4, 3, 4, 4, 3, 4, 2, 4, 4, 2};
    static_assert(std::size(kEntries) == std::size(kEntryWeights));
    std::discrete_distribution<int> pick(std::begin(kEntryWeights), std::end(kEntryWeights));
    const std::string entry = kEntries[pick(random_)];
    ++report.episodes;
    ++report.entries[entry];
    const int inside = between(3, 40);
    if (entry == "random keys") {
      // As the first soaks did: any code with a key behind it, POWER among them.
      for (int i = 0; i < inside; ++i) queue_.push_back(chance(2) ? raw(kPowerRaw, 400) : raw(any_raw(), 150));
      return;
    }
    if (entry.rfind("MENU", 0) == 0) {
      add("menu", 600);
      int goal = entry == "MENU locks" ? 5 : entry == "MENU record" ? 7 : entry == "MENU channel" ? 3 : between(1, 7);
      queue_.push_back(Step{Step::Kind::kMenuEntry, "", goal, 0});
      add(chance(80) ? "ok" : "r");
      // A wrong PIN now and then (the right one follows as the screen asks).
      if (entry == "MENU locks" && chance(15)) add_digits("9999");
      if (entry == "MENU locks" && chance(70)) {
        // Past the PIN: the rating lock dialogs below "Ratings Locks", or
        // the channel locks beside it.
        if (chance(60)) {
          add("ok", 600);
          add_times("d", between(0, 5), 400);
        } else {
          add("d", 400);
        }
        add("ok", 600);
      } else if (chance(85)) {
        add_times("d", between(0, 8), 400);
        add("ok", 600);
      }
      add_inside(inside, true);
      if (chance(60)) add("exit", 450);
      return;
    } else if (entry == "main menu") {
      // The carousel opens on the settings icon, whose arc holds the option
      // pages; Up moves into the arc, OK there opens the focused page.
      queue_.push_back(command("mainmenu", 1500));
      if (chance(50)) {
        const int times = between(1, 4);  // drawn first, as above
        add_times(chance(50) ? "l" : "r", times, 500);
      }
      add("u", 500);
      if (chance(85)) {
        const int times = between(0, 5);
        add_times(chance(50) ? "l" : "r", times, 500);
        add("ok", 600);
      }
      add_inside(inside, true);
      if (chance(60)) add("exit", 450);
      return;
    } else if (entry == "guide") {
      add("guide", 600);
    } else if (entry == "upcoming") {
      add("green", 600);
    } else if (entry == "timer") {
      add("blue", 600);
    } else if (entry == "record") {
      add("rec", 600);
    } else if (entry == "3d") {
      add("3d", 600);
    } else if (entry == "input") {
      add("input", 450);
      add_times("d", between(0, 7), 300);
      add("ok", 1000);
    } else if (entry == "channel") {
      static constexpr const char* kChannels[] = {"7.1", "13.3", "2.1", "80.2", "5", "99.9", "13.3"};
      add("exit", 300);
      add_digits(kChannels[between(0, static_cast<int>(std::size(kChannels)) - 1)]);
      add("ok", 1000);
      if (chance(50)) add_digits("1234");
    } else if (entry == "themes") {
      queue_.push_back(command("themes on", 0));
      add("guide", 600);
      add("green", 600);
      add_inside(inside);
      add("guide", 450);
      queue_.push_back(command("themes off", 0));
      return;
    } else if (entry == "quick") {
      add("quick", 600);
    } else if (entry == "playback") {
      static constexpr const char* kKeys[] = {"play", "pause", "red", "stop", "ff", "rew", "skipback", "skipfwd"};
      add(kKeys[between(0, static_cast<int>(std::size(kKeys)) - 1)], 800);
    } else if (entry == "browser") {
      add(chance(50) ? "browser" : "fav", 600);
    }
    add_inside(inside);
    if (chance(60)) add("exit", 450);
  }

  std::mt19937 random_;
  std::discrete_distribution<int> inside_;
  std::discrete_distribution<int> menu_;
  std::vector<Step> queue_;
  int pin_digits_pending_ = 0;
};

// The GUI's timers on the set's clock.
std::uint32_t set_clock_ms() { return static_cast<std::uint32_t>(MPLCore_MonotonicMicros() / 1000u); }

void forward_report(void*, std::uint32_t kind, const void* data, std::uint32_t length) {
  platform::queue_middleware_event(0, kind, data, length);
}

// Runs `work` on the GUI thread and waits for it (at most 5 s).
bool on_gui(std::function<void()> work) {
  struct Run : shell::GuiRequest {
    std::function<void()> work;
    std::promise<void> done;
    bool ran = false;
    ~Run() override {
      if (!ran) done.set_value();
    }
    void run() override {
      work();
      ran = true;
      done.set_value();
    }
  };
  auto* request = new Run;
  request->work = std::move(work);
  std::future<void> done = request->done.get_future();
  if (!shell::post_gui_request(request)) return false;
  return done.wait_for(std::chrono::milliseconds(TestSupport::kPatienceMs)) == std::future_status::ready;
}

struct OpenForm {
  std::string name;
  std::int32_t win_id = 0;
  bool operator<(const OpenForm& other) const { return name < other.name; }
};

void collect_forms(Core::Group* group, std::set<OpenForm>* forms, Screen* screen) {
  for (Core::View* view = group->FirstView; view != nullptr; view = view->NextView) {
    if (!view->Visible) continue;
    if (Ew::Cast<Forms::Form>(view) != nullptr) {
      OpenForm form{view->EwGetClass()->Name, 0};
      if (auto* routing = Ew::Cast<Primitives::KeyRoutingForm>(view)) form.win_id = routing->WinID;
      if (auto* menu = Ew::Cast<MenuSystem::DornMainMenu>(view); menu != nullptr && !menu->Animating)
        screen->menu_entry = menu->CurrentItemIndex;
      forms->insert(form);
    }
    if (auto* inner = Ew::Cast<Core::Group>(view)) collect_forms(inner, forms, screen);
  }
}

// What the screen shows: the forms open and what the driver looks at.
struct Seen {
  std::set<OpenForm> forms;
  Screen screen;
};

// On the GUI thread.
void see(Seen* seen) {
  Core::Root* root = shell::root_object();
  if (root == nullptr) return;
  collect_forms(root, &seen->forms, &seen->screen);
  for (Core::View* view = root; view != nullptr;) {
    if (std::strstr(view->EwGetClass()->Name, "Pin") != nullptr) seen->screen.pin_asked = true;
    auto* group = Ew::Cast<Core::Group>(view);
    view = group != nullptr ? group->Focus.get() : nullptr;
  }
}

std::string form_label(const OpenForm& form) {
  if (form.win_id == 0) return form.name;
  char id[24];
  std::snprintf(id, sizeof id, " 0x%X", static_cast<unsigned>(form.win_id));
  return form.name + id;
}

std::string forms_text(const std::set<OpenForm>& forms) {
  std::string text;
  for (const OpenForm& form : forms) text += (text.empty() ? "" : ",") + form.name;
  return text.empty() ? "none" : text;
}

// The service manager heard that the first-time set-up ended.
bool setup_ended() {
  constexpr int kSetupEndReport = 10;
  for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
    TVCTL_AsyncEvent report{};
    if (TVCTL_GetAsyncEvent(i, &report) && report.event == kSetupEndReport) return true;
  }
  return false;
}

// The GUI's answer once it has caught up, shared with the request: should
// the GUI answer after the wait gave up, it writes into what it holds itself.
struct CaughtUp {
  std::mutex mutex;
  std::condition_variable changed;
  bool done = false;
  bool want_seen = false;
  std::int32_t next_timer_ms = 0x7FFFFFFF;  // none
  Seen seen;

  void finish() {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    changed.notify_all();
  }
};

// Answers (with nothing seen) when the GUI drops the request unrun.
struct CaughtUpHold {
  explicit CaughtUpHold(std::shared_ptr<CaughtUp> to) : answer(std::move(to)) {}
  CaughtUpHold(const CaughtUpHold&) = delete;
  CaughtUpHold& operator=(const CaughtUpHold&) = delete;
  ~CaughtUpHold() { answer->finish(); }
  std::shared_ptr<CaughtUp> answer;
};

// Answered at the end of the GUI's next redraw, after the timers and signals
// that fell due with the clock's last step: a step of the clock costs the
// GUI one pass, as on the set, and the answer carries its next timer.
class CatchUpRequest : public shell::GuiRequest {
 public:
  explicit CatchUpRequest(std::shared_ptr<CaughtUp> answer) : hold_(std::make_shared<CaughtUpHold>(std::move(answer))) {}
  void run() override {
    shell::run_after_next_redraw([hold = hold_] {
      CaughtUp& answer = *hold->answer;
      {
        std::lock_guard<std::mutex> lock(answer.mutex);
        answer.next_timer_ms = EwNextTimerExpiration();
        if (answer.want_seen) see(&answer.seen);
      }
      answer.finish();
    });
  }

 private:
  std::shared_ptr<CaughtUpHold> hold_;
};

// Paces the set's clock on the GUI: the clock moves only once the GUI has
// caught up with what came before, and in steps to its next timer.
class Pace {
 public:
  explicit Pace(Report& report) : report_(report) {}

  // Waits until the GUI has handled what came before and redrawn (the bound
  // only tells a hung GUI from a slow one), and notes when its next timer
  // falls due; `seen` gets what the screen shows then. The set pauses on
  // its own clock now and then (after the front panel's MENU), so the clock
  // moves on a little while the GUI is busy.
  bool caught_up(Seen* seen = nullptr) {
    auto answer = std::make_shared<CaughtUp>();
    answer->want_seen = seen != nullptr;
    if (!shell::post_gui_request(new CatchUpRequest(answer))) return false;
    constexpr int kSliceMs = 20;
    std::unique_lock<std::mutex> lock(answer->mutex);
    for (int waited = 0;; waited += kSliceMs) {
      if (answer->changed.wait_for(lock, std::chrono::milliseconds(kSliceMs), [&] { return answer->done; })) break;
      if (waited >= TestSupport::kPatienceMs) return false;
      // No wait for the watchdog's refresh here: a cycle still running counts
      // as busy and gets none, and may itself be waiting for this clock.
      lock.unlock();
      TVCTL_AdvanceClock(kSliceMs);
      lock.lock();
    }
    next_timer_ms_ = answer->next_timer_ms;
    if (seen != nullptr) *seen = std::move(answer->seen);
    return true;
  }

  // Moves the set's clock on in steps, each to the GUI's next timer (at most
  // half a second), so that an animation sees each of its frames as on the
  // set; after each step the set reports what fell due and the GUI catches
  // up. `seen` gets what the screen shows at the end.
  void advance(std::uint32_t ms, Seen* seen = nullptr) {
    constexpr std::int32_t kLongestStepMs = 500;
    if (ms == 0 && seen != nullptr) caught_up(seen);
    for (std::uint32_t done = 0; done < ms;) {
      std::uint32_t step = std::min(static_cast<std::uint32_t>(std::clamp(next_timer_ms_, 1, kLongestStepMs)), ms - done);
      TestSupport::watchdog_fed_for(step);
      TVCTL_AdvanceClock(step);
      XPMSIM_Pump(step);
      TVCTL_WaitEventsDelivered(TestSupport::kPatienceMs);
      done += step;
      if (!caught_up(done >= ms ? seen : nullptr)) ++report_.late_steps;
    }
  }

 private:
  Report& report_;
  std::int32_t next_timer_ms_ = 1;  // until the first answer
};

// The traces of the set and the screens go to standard output; a soak
// keeps them away while it runs.
class QuietTraces {
 public:
  QuietTraces() {
    std::fflush(stdout);
    kept_ = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      close(null);
    }
  }
  ~QuietTraces() {
    std::fflush(stdout);
    if (kept_ >= 0) {
      dup2(kept_, STDOUT_FILENO);
      close(kept_);
    }
  }

 private:
  int kept_ = -1;
};

class RunningSet {
 public:
  bool start(Report& report) {
    if (!root_.Make("tvsoak")) {
      report.failure = "no scratch set root";
      return false;
    }
    root_.Export();
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    char here[4096];
    if (getcwd(here, sizeof here)) previous_directory_ = here;
    if (chdir(TV_BUILD_DIR) != 0) {
      report.failure = "cannot enter the build folder";
      return false;
    }
    // The shell's chatter stays out; its warnings (why the watchdog was
    // not refreshed, for one) go to standard error.
    shell::set_print_sink([](const char* text, bool) {
      if (std::strstr(text, "WARNING") || std::strstr(text, "WATCHDOG")) std::fputs(text, stderr);
    });
    TVCTL_ResetPlatform();
    XPMSIM_KeepState(1);
    XPMSIM_SetReportSink(&forward_report, nullptr);
    shell::install_gui_task();
    application_ = std::thread([] { shell::app_main(); });
    if (!TVCTL_WaitForRound(1, 1, TestSupport::kPatienceMs)) {
      report.failure = "the application did not start";
      return false;
    }
    for (int waited = 0; shell::root_object() == nullptr; waited += 5) {
      if (waited > TestSupport::kPatienceMs) {
        report.failure = "no GUI";
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shell::wait_for_gui(TestSupport::kPatienceMs);
    // From here on the set and the GUI run on the set's clock, which only
    // the driver moves.
    TVCTL_UseManualClock(1);
    on_gui([] { EwSetTickSource(&set_clock_ms); });
    clock_ = true;
    return true;
  }

  ~RunningSet() {
    if (application_.joinable()) {
      TVCTL_ServiceManagerShutdown();
      // The clock moves on at its own pace while the application stops, for
      // whatever waits on it (faster, it would run out the watchdog).
      std::atomic<bool> joined{false};
      std::thread joiner([this, &joined] {
        application_.join();
        joined.store(true);
      });
      while (!joined.load()) {
        if (clock_) {
          TVCTL_AdvanceClock(10);
          XPMSIM_Pump(10);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      joiner.join();
    }
    if (clock_) TVCTL_UseManualClock(0);
    EwSetTickSource(nullptr);
    XPMSIM_SetReportSink(nullptr, nullptr);
    XPMSIM_KeepState(0);
    shell::stop_watchdog_task();
    shell::set_gui_task(nullptr);
    TVCTL_ResetPlatform();
    shell::set_print_sink(nullptr);
    root_.Remove();
    if (!previous_directory_.empty() && chdir(previous_directory_.c_str()) != 0) std::perror("chdir");
  }

 private:
  TestSupport::ScratchSetRoot root_;
  std::string previous_directory_;
  std::thread application_;
  bool clock_ = false;
};

// Walks the first-time set-up with OK, the channel scan included: OK does
// nothing while the scan runs, so the clock moves on between the keys.
bool walk_setup(Pace& pace) {
  for (int step = 0; step < 60 && !setup_ended(); ++step) {
    TVCTL_PressKey(20, 1, 0);
    pace.caught_up();
    pace.advance(1000);
  }
  return setup_ended();
}

void keep_slowest(Report& report, SlowKey key) {
  constexpr std::size_t kKept = 10;
  if (report.slowest.size() == kKept && key.ms <= report.slowest.back().ms) return;
  report.slowest.push_back(std::move(key));
  std::sort(report.slowest.begin(), report.slowest.end(), [](const SlowKey& a, const SlowKey& b) { return a.ms > b.ms; });
  if (report.slowest.size() > kKept) report.slowest.pop_back();
}

std::string step_name(const Step& step) {
  if (step.kind == Step::Kind::kRaw) return "key " + std::to_string(step.raw);
  return step.text;
}

}  // namespace

Report run(const Options& options) {
  Report report;
  QuietTraces quiet;
  PIN_UseTestCost(options.cheap_pins ? 1 : 0);
  std::FILE* replies = std::fopen("/dev/null", "w");
  std::FILE* log = options.log_path.empty() ? nullptr : std::fopen(options.log_path.c_str(), "w");
  if (log != nullptr) std::setvbuf(log, nullptr, _IOLBF, 0);
  {
    RunningSet set;
    Pace pace(report);
    if (set.start(report)) {
      report.set_up = walk_setup(pace);
      if (!report.set_up) report.failure = "the first-time set-up did not end";
      // A disk with recordings on it, for the recording playback screens.
      if (options.recordings_on_disk) XPMSIM_FillDisk("usba");
    }
    if (report.set_up) {
      Driver driver(options.seed);
      // What the screen showed after the last step.
      Seen before;
      pace.caught_up(&before);
      const auto started = std::chrono::steady_clock::now();
      auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
      // The samples are taken with the screens closed and their time-outs
      // run out, so that a guide or a list open at that moment does not
      // count as growth.
      auto settle = [&] {
        constexpr int kExitRaw = 133;
        for (int i = 0; i < 2 && TVCTL_IsSetOn() != 0; ++i) {
          TVCTL_PressKey(kExitRaw, 1, 0);
          pace.caught_up();
          pace.advance(500);
        }
        pace.advance(10000, &before);
      };
      auto sample = [&](int keys) {
        settle();
        report.samples.push_back(
            Sample{keys, resident_megabytes(), live_heap_megabytes(), elapsed(), forms_text(before.forms),
                   status_megabytes("RssAnon"), static_cast<int>(report.opened.size()),
                   GenGetBitmapCacheSize() / 1048576.0});
        if (options.progress)
          std::fprintf(stderr,
                       "soak: %d keys, rss %.1f MB (anonymous %.1f, files %.1f, shared %.1f), live heap %.1f MB "
                       "(kept art %.1f MB), %.0f s, %d late, open: %s\n",
                       keys, report.samples.back().rss_mb, status_megabytes("RssAnon"), status_megabytes("RssFile"),
                       status_megabytes("RssShmem"), report.samples.back().heap_mb,
                       report.samples.back().kept_art_mb, report.samples.back().seconds,
                       report.late_keys, report.samples.back().forms.c_str());
      };
      sample(0);
      const int tenth = std::max(1, options.keys / 10);
      while (report.keys < options.keys) {
        Step step = TVCTL_IsSetOn() != 0 ? driver.next(report, before.screen) : driver.standby_key();
        const auto pressed = std::chrono::steady_clock::now();
        bool handled = true;
        if (step.kind == Step::Kind::kCommand) {
          ++report.commands;
          shell::console_line(step.text, replies);
          pace.caught_up();
        } else {
          if (step.kind == Step::Kind::kRaw) {
            if (step.raw == kPowerRaw || step.raw == kFirstPanelRaw) ++report.power_presses;
            TVCTL_PressKey(step.raw, 1, 0);
          } else {
            if (step.text == "power") ++report.power_presses;
            bcm_hostlink_parser_kb_Decoder(step.text.c_str(), 1);
          }
          handled = pace.caught_up();
          ++report.keys;
          if (!handled) ++report.hung_keys;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
        if (step.kind != Step::Kind::kCommand && ms > 2000) ++report.late_keys;
        Seen now;
        pace.advance(step.gap_ms, &now);
        for (const OpenForm& form : now.forms)
          if (!before.forms.contains(form)) {
            ++report.opened[form_label(form)];
            ++report.families[family_of(form.name, form.win_id)];
          }
        before = std::move(now);
        const std::string forms = forms_text(before.forms);
        if (log != nullptr) std::fprintf(log, "%d\t%s\t%.1f\t%s\n", report.keys, step_name(step).c_str(), ms, forms.c_str());
        keep_slowest(report, SlowKey{step_name(step), ms, forms});
        if (step.kind != Step::Kind::kCommand && report.keys % tenth == 0) sample(report.keys);
        if (shell::root_object() == nullptr) {
          report.failure = "the GUI went away";
          break;
        }
      }
      report.seconds = elapsed();
      report.peak_rss_mb = peak_resident_megabytes();
    }
  }
  std::fclose(replies);
  if (log != nullptr) std::fclose(log);
  PIN_UseTestCost(0);
  return report;
}

}  // namespace soak
