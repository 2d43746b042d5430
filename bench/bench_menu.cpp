// The menus: the latency from a key handed to the simulated set to the end of
// the flip that shows a focus move of the main menu, in the whole
// application; and the GUI work of one 50 ms step of a move (timers,
// signals and the redraw of the screen), in-process on a headless root.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/whole_application.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_tvstate.h"
#include "runtime/ewrt.h"
#include "tests/support/set_root.h"
#include "units/CoreRoot/Root.h"
#include "units/Events/KeyEvents.h"
#include "units/MainApp/ActiveApp.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace {

using bench_app::KeyKind;
using bench_app::key_to_flip_us;
using bench_app::report;

// Remote codes of the host-link parser.
constexpr int kOk = 20, kMenu = 23, kUp = 32, kDown = 33, kExit = 133, kReturn = 134;

// A move takes six steps of 50 ms; the icon of the entry it lands on plays
// for eight frames of 100 ms. A viewer's next key comes after both.
bool MoveAndIconEnded(benchmark::State& state) {
  if (bench_app::wait_until_still()) return true;
  state.SkipWithError("the menus did not stand still");
  return false;
}

// Up and Down in the open main menu, one key at a time with the GUI idle in
// between; each key starts a move of the icon column and closes the page
// beside it. Then the pages: MENU opening the main menu with its first page
// from television, and OK moving into the page beside the column.
void KeyToFlipMenuFocusMove(benchmark::State& state) {
  const int kMoves = bench_app::repeats(100, 1);
  const int kOpenings = bench_app::repeats(30, 1);
  std::printf(
      "Key to flipped frame for a focus move of the main menu: the real application on the simulated set, DirectFB's\n"
      "dummy system, one key at a time once the move and the icon animation have ended.\n");
  bench_app::WatchingTelevision television;
  if (!television.ready()) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  key_to_flip_us(kMenu);
  if (!MoveAndIconEnded(state)) return;
  KeyKind move{"menu_focus_move", {}};
  KeyKind open{"menu_open", {}};
  KeyKind enter{"page_enter", {}};
  for (auto _ : state) {
    for (int i = 0; i < kMoves; ++i) {
      move.take(key_to_flip_us(i % 4 < 2 ? kDown : kUp));
      if (!MoveAndIconEnded(state)) return;
    }
    for (int i = 0; i < kOpenings; ++i) {
      key_to_flip_us(kExit);
      open.take(key_to_flip_us(kMenu));
      if (!MoveAndIconEnded(state)) return;
      enter.take(key_to_flip_us(kOk));
      if (!MoveAndIconEnded(state)) return;
      key_to_flip_us(kReturn);
      if (!MoveAndIconEnded(state)) return;
    }
  }
  key_to_flip_us(kExit);
  report(state, move);
  report(state, open);
  report(state, enter);
}
BENCHMARK(KeyToFlipMenuFocusMove)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The whole process's CPU use over `seconds` with nothing to do.
double idle_cpu_percent(int seconds) {
  double start = cpu_seconds();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 100.0 * (cpu_seconds() - start) / seconds;
}

// The process idling on television, then the menus opened, ten moves of the
// main menu (three in a quick run) and the menus closed, and the process idling again: once the
// menus have closed it is back at its idle CPU use (no animation keeps the
// GUI loop stepping every 10 ms).
void IdleBeforeAndAfterTheMenus(benchmark::State& state) {
  const int kSeconds = bench_app::repeats(20, 1);
  const int kMoves = bench_app::repeats(10, 3);
  bench_app::WatchingTelevision television;
  if (!television.ready()) {
    state.SkipWithError("the set-up did not end");
    return;
  }
  // Each measure once the screens have come to rest.
  if (!MoveAndIconEnded(state)) return;
  double before = 0, after = 0;
  for (auto _ : state) {
    before = idle_cpu_percent(kSeconds);
    key_to_flip_us(kMenu);
    for (int i = 0; i < kMoves; ++i) {
      if (!MoveAndIconEnded(state)) return;
      key_to_flip_us(i % 3 == 2 ? kUp : kDown);
    }
    key_to_flip_us(kExit);
    if (!MoveAndIconEnded(state)) return;
    after = idle_cpu_percent(kSeconds);
  }
  state.counters["cpu_percent_before"] = before;
  state.counters["cpu_percent_after"] = after;
  std::printf("Idle CPU of the whole process: %.2f %% before the menus, %.2f %% after them.\n", before, after);
}
BENCHMARK(IdleBeforeAndAfterTheMenus)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The application group on a headless 960 x 540 root over the simulated set,
// with the shared services wired as the application root wires them, on the
// manual clock.
class HeadlessMenus {
 public:
  HeadlessMenus() {
    set_.Make("tvbench-menus");
    set_.Use();
    char error[256] = "";
    XPMSIM_LoadLineup(XPMSIM_DefaultLineupPath(), error, sizeof error);
    XPMSIM_ResetSettings();
    XPMSIM_ResetTVState();
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    EwSetTickSource(&Ew::ManualClock::Ticks);
    GenInitGlyphCache(20000);
    GenRegisterFont(TV_FONT_DIR "/tt7268m_803.ttf");
    root_ = Keep(Ew::New<Core::Root>());
    root_->Initialize(XPoint{960, 540});
    auto* widgets = Keep(Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager));
    auto* agent = Keep(Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent));
    auto* store = Keep(Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData));
    auto* events = Keep(Ew::GetAutoObject<SkinBin::EventAgent>(MainApp::EventAgent));
    device_ = Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
    auto* database = Keep(Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB));
    store->Initialize(EwNewStringAnsi("/mnt/nvram/APP_NVRAM.dat"));
    device_->Initialize();
    events->Wrapper = device_;
    events->WidgetManager = widgets;
    events->MessageAgent = agent;
    events->PersistentData = store;
    device_->PersistentData = store;
    device_->EventAgent = events;
    device_->OptionDB = database;
    widgets_ = widgets;
    auto* app = Keep(Ew::New<MainApp::ActiveApp>());
    app->Initialize(Primitives::NewRoutingParameter(root_));
    app->Open();
    root_->OnSetFocus(app);
    app_ = app;
    Step(10);
  }
  ~HeadlessMenus() {
    for (XObject* object : kept_) EwUnlockObject(object);
    EwReclaimMemory();
    EwSetTickSource(nullptr);
    GenDoneGlyphCache();
    XPMSIM_ResetTVState();
    set_.Remove();
  }
  void Press(uint16_t code) {
    auto* key = Ew::New<Events::XPM_EVENT_KEY>();
    key->Initialize(code, true);
    root_->DispatchEvent(key);
    EwProcessSignals();
  }
  // One pass of the GUI loop after `ms` of the clock: timers, signals, the
  // redraw of the dirty areas.
  void Step(uint32_t ms) {
    Ew::ManualClock::Now += ms;
    EwProcessTimers();
    EwProcessSignals();
    root_->Update();
    EwReclaimMemory();
  }
  MenuSystem::DornMainMenu* MainMenu() {
    return Ew::Cast<MenuSystem::DornMainMenu>(widgets_->FindForm(WinIDs::WIN_ID_MainMenu));
  }
  // The animated main menu, opened as the console opens it.
  MenuSystem::MainMenu* OpenCarousel() {
    app_->OnSetFocus(app_->MenuSystem.get());
    MenuSystem::OpenAnimatedMainMenu(app_->MenuSystem.get());
    EwProcessSignals();
    return Ew::Cast<MenuSystem::MainMenu>(widgets_->FindForm(WinIDs::WIN_ID_MainMenu));
  }

 private:
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  TestSupport::ScratchSetRoot set_;
  std::vector<XObject*> kept_;
  Core::Root* root_ = nullptr;
  SkinBin::Wrapper* device_ = nullptr;
  SkinBin::WidgetManager* widgets_ = nullptr;
  MainApp::ActiveApp* app_ = nullptr;
};

// CPU time of the calling thread, in microseconds.
double thread_cpu_us() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void report_steps(benchmark::State& state, const char* name, std::vector<double>& steps) {
  std::sort(steps.begin(), steps.end());
  if (steps.empty()) return;
  std::string prefix = name;
  state.counters[prefix + "_median_us"] = steps[steps.size() / 2];
  state.counters[prefix + "_p99_us"] = steps[std::min(steps.size() - 1, steps.size() * 99 / 100)];
  state.counters[prefix + "_max_us"] = steps.back();
}

// One 50 ms step of a move of the main menu's column: every visible entry
// slides, one fades in and one out, and the screen is redrawn; the step that
// ends a move also focuses the new entry and opens or closes the page beside
// it. A new move starts (untimed) whenever the last one has ended. With
// range(0) 1 the steps are paced 50 ms apart in real time, as the GUI loop
// runs them, so that a CPU quota is shared out as on the set; with 0 they run
// back to back. Wall and thread CPU time are reported per step.
void MenuAnimationStep(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  HeadlessMenus menus;
  menus.Press(Core::Menu);
  for (int i = 0; i < 30; ++i) menus.Step(50);
  MenuSystem::DornMainMenu* main = menus.MainMenu();
  if (!main) {
    state.SkipWithError("the main menu did not open");
    return;
  }
  std::vector<double> wall, cpu;
  int moves = 0;
  auto next = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (!main->Animating || paced) {
      state.PauseTiming();
      if (!main->Animating) {
        // The icon of the entry the last move landed on plays to its end first.
        for (int i = 0; i < 20; ++i) menus.Step(50);
        menus.Press(++moves % 4 < 2 ? Core::Down : Core::Up);
      }
      if (paced) {
        next += std::chrono::milliseconds(50);
        std::this_thread::sleep_until(next);
      }
      state.ResumeTiming();
    }
    double startCpu = thread_cpu_us();
    auto start = std::chrono::steady_clock::now();
    menus.Step(50);
    wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(thread_cpu_us() - startCpu);
  }
  report_steps(state, "step_wall", wall);
  report_steps(state, "step_cpu", cpu);
  state.counters["moves"] = moves;
  state.SetLabel(paced ? "paced 50 ms apart" : "back to back");
}
BENCHMARK(MenuAnimationStep)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(bench_app::min_time(2.0));
BENCHMARK(MenuAnimationStep)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(bench_app::repeats(600, 20));

// MENU from television: the key, the menus built with the page beside the
// column, and the first frame drawn; the menus were closed, their objects
// collected, before each. The thread's CPU time, which on a TV's processor
// is what the key waits for.
void MenuOpenFromTelevision(benchmark::State& state) {
  HeadlessMenus menus;
  menus.Press(Core::Menu);
  for (int i = 0; i < 30; ++i) menus.Step(50);
  std::vector<double> cpu;
  for (auto _ : state) {
    state.PauseTiming();
    menus.Press(Core::Exit);
    for (int i = 0; i < 10; ++i) menus.Step(50);
    state.ResumeTiming();
    double startCpu = thread_cpu_us();
    menus.Press(Core::Menu);
    menus.Step(10);
    cpu.push_back(thread_cpu_us() - startCpu);
    state.PauseTiming();
    if (!menus.MainMenu()) state.SkipWithError("the main menu did not open");
    for (int i = 0; i < 30; ++i) menus.Step(50);
    state.ResumeTiming();
  }
  report_steps(state, "open_cpu", cpu);
}
BENCHMARK(MenuOpenFromTelevision)->Unit(benchmark::kMicrosecond)->Iterations(bench_app::repeats(100, 3));

// One 50 ms tick of the animated main menu's carousel turning: five icons
// slide, the spare icon fades in and the leaving one out, and the screen is
// redrawn; the tick that ends a turn also focuses the new icon and the tick
// after it opens that icon's arc. A new turn starts (untimed) once the last
// one and the focused icon's animation have ended.
void CarouselTurnTick(benchmark::State& state) {
  HeadlessMenus menus;
  MenuSystem::MainMenu* carousel = menus.OpenCarousel();
  if (!carousel) {
    state.SkipWithError("the animated main menu did not open");
    return;
  }
  for (int i = 0; i < 40; ++i) menus.Step(50);
  std::vector<double> wall, cpu;
  int turns = 0;
  for (auto _ : state) {
    if (!carousel->Animating) {
      state.PauseTiming();
      for (int i = 0; i < 40; ++i) menus.Step(50);
      menus.Press(++turns % 4 < 2 ? Core::Left : Core::Right);
      state.ResumeTiming();
    }
    double startCpu = thread_cpu_us();
    auto start = std::chrono::steady_clock::now();
    menus.Step(50);
    wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    cpu.push_back(thread_cpu_us() - startCpu);
  }
  report_steps(state, "tick_wall", wall);
  report_steps(state, "tick_cpu", cpu);
  state.counters["turns"] = turns;
}
BENCHMARK(CarouselTurnTick)->Unit(benchmark::kMicrosecond)->MinTime(bench_app::min_time(2.0));

}  // namespace

BENCHMARK_MAIN();
