#include "apps/gui_task.h"

#include <directfb.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "apps/commands.h"
#include "apps/event_objects.h"
#include "factory/factory_command.h"
#include "apps/gui_lock.h"
#include "apps/root_binding.h"
#include "apps/shell_flags.h"
#include "apps/shell_trace.h"
#include "apps/start_checks.h"
#include "apps/startup.h"
#include "apps/window.h"
#include "ge/GenBitmap.h"
#include "ge/GenFont.h"
#include "platform/bkni.h"
#include "platform/psl.h"
#include "platform/tvsm.h"
#include "platform/xpm.h"
#include "runtime/ewdebug.h"
#include "runtime/ewslot.h"
#include "runtime/ewtimer.h"
#include "units/Core/Geometry.h"
#include "units/CoreRoot/Root.h"
#include "units/Graphics/Canvas.h"
#include "units/PersistentData/PersistentData.h"

namespace shell {

std::atomic<int> First_Blit{0};
std::atomic<int> update_time{0};

namespace {

constexpr XPoint kScreenSize{960, 540};
constexpr std::uint32_t kGlyphCacheSize = 20000;
constexpr int kBusyWaitMs = 10;
constexpr int kTimerWaitMs = 500;
constexpr int kIdleWaitMs = 1000;
constexpr std::int32_t kNoTimer = 0x7FFFFFFF;
constexpr std::uint32_t App_GFX_Handle = 0;

std::atomic<Core::Root*> current_root{nullptr};
std::atomic<DispatchObserver> dispatch_observer{nullptr};
std::atomic<FlipObserver> flip_observer{nullptr};

// The update record: the window surface, the origin of the last redrawn
// area and whether it still has to be flipped.
struct UpdateRecord {
  GenBitmap* surface = nullptr;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool dirty = false;
  XRect area{{0, 0}, {0, 0}};
};
struct FlipClip {
  std::int16_t x, y, width, height;
  std::int32_t reserved;
};
UpdateRecord App_Surf;
FlipClip clip{0, 0, 0, 0, 0};
BKNI_MutexHandle update_mutex = nullptr;

// Work that waits for the end of the next redraw (GUI thread only).
std::vector<std::function<void()>> after_redraw;
// The last UpdateRoot drew something (GUI thread only).
bool redrawn = false;

void register_font_file() {
  char directory[192];
  char path[256];
  std::string folder = data_folder();
  if (folder.empty()) {
    if (getcwd(directory, sizeof directory) == nullptr) {
      print("ew_task: the working directory does not fit its buffer; no font file registered\n");
      return;
    }
    folder = directory;
  }
  int length = std::snprintf(path, sizeof path, "%s/fonts/tt7268m_803.ttf", folder.c_str());
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
    print("ew_task: the font path does not fit its buffer; no font file registered\n");
    return;
  }
  GenRegisterFont(path);
}

void phase_osd_state(Core::Root* root) {
  int osd = XPM_GetOsdState();
  int shown = root_has_ui_on_screen(root);
  if (osd != shown) XPM_SetOsdState(shown);
}

void phase_wait(EventBuffer& buffer, Core::Root* root) {
  if (root_animation_active(root) || EwAnyPendingSignals()) {
    int notified = lastNotified.load();
    if (notified == 2 || notified == 0) lastNotified.store(1);
    handleEvent(buffer, kBusyWaitMs);
    return;
  }
  std::int32_t next_timer = EwNextTimerExpiration();
  // A media library answer falling due wakes the cycle like a timer.
  std::int32_t next_wake = next_timer;
  std::int64_t media_due_us = PslMediaNextDue();
  if (media_due_us >= 0) {
    auto media_due_ms = static_cast<std::int32_t>(std::min<std::int64_t>((media_due_us + 999) / 1000, kNoTimer - 1));
    next_wake = std::min(next_wake, media_due_ms);
  }
  handleCC();
  handleEvent(buffer, gui_wait_ms(false, next_wake));
  if (next_timer != kNoTimer) update_time.store(1);
}

// A pass that ran no code of the application and made no object leaves the
// objects as the last collection found them: a collection would reclaim
// nothing. While a media browser shows, the GUI passes every 10 ms, and most
// passes are such (a collection walks every field of every live object).
void collect_garbage(bool ran_application) {
  static std::uint64_t made_at_collection = 0;
  if (!ran_application && Ew::ObjectsMade() == made_at_collection) {
    EwDisposeStrings();
    return;
  }
  EwReclaimMemory();
  made_at_collection = Ew::ObjectsMade();
}

void phase_update(Core::Root* root) {
  bool ran = take_application_events();
  if (PslMediaDispatch(globalPsl) > 0) ran = true;
  if (EwProcessTimers() > 0) ran = true;
  if (EwProcessSignals()) ran = true;
  redrawn = false;
  UpdateRoot(root);
  if (redrawn) ran = true;
  std::vector<std::function<void()>> work;
  work.swap(after_redraw);
  for (auto& job : work) job();
  collect_garbage(ran || !work.empty());
}

// One pass of the loop; a phase whose lock cannot be taken ends the pass.
void run_pass(EventBuffer& buffer, Core::Root* root) {
  if (!AcquirePslQuonSem()) return;
  phase_osd_state(root);
  ReleasePslQuonSem();
  if (!AcquirePslQuonSem()) return;
  phase_wait(buffer, root);
  ReleasePslQuonSem();
  if (!AcquirePslQuonSem()) return;
  phase_update(root);
  ReleasePslQuonSem();
}


}  // namespace

int gui_wait_ms(bool animation_or_signals, std::int32_t next_timer_ms) {
  if (animation_or_signals) return kBusyWaitMs;
  if (next_timer_ms == kNoTimer) return kIdleWaitMs;
  return std::clamp(next_timer_ms, 0, kTimerWaitMs);
}

XRect grown_flip_area(XRect drawn, std::int32_t screen_height) {
  if (Core::IsEmpty(drawn)) return XRect{{0, 0}, {0, 0}};
  XRect area = drawn;
  if (area.Point1.Y > 0) --area.Point1.Y;
  if (area.Point2.Y < screen_height) ++area.Point2.Y;
  return area;
}

void set_dispatch_observer(DispatchObserver observer) { dispatch_observer.store(observer); }
void set_flip_observer(FlipObserver observer) { flip_observer.store(observer); }

Core::Root* root_object() { return current_root.load(); }

void run_after_next_redraw(std::function<void()> work) { after_redraw.push_back(std::move(work)); }

void DispatchEvent(Core::Event* event) {
  if (event == nullptr || !dispatch_allowed()) return;
  Core::Root* root = current_root.load();
  if (root == nullptr) return;
  if (DispatchObserver observer = dispatch_observer.load()) observer(event);
  CoreGroup__DispatchEvent(root, event);
}

void handleCC() { gui_caption_arbitration(root_has_ui_on_screen(current_root.load()) != 0); }

void UpdateRoot(Core::Root* root) {
  if (root == nullptr) return;
  GenBitmap* bitmap = root->Canvas ? root->Canvas->bitmap : nullptr;
  IDirectFBSurface* surface = bitmap != nullptr ? bitmap->Surface : nullptr;
  if (First_Blit.load() == 0) {
    if (surface != nullptr) {
      surface->Clear(surface, 0, 0, 0, 0);
      surface->Flip(surface, nullptr, DSFLIP_NONE);
      present_flipped_area(surface, XRect{{0, 0}, {Core::RectWidth(root->Bounds), Core::RectHeight(root->Bounds)}});
    }
    XPM_RenderClient(App_GFX_Handle, 2);
    First_Blit.store(1);
  }
  if (update_mutex != nullptr) BKNI_AcquireMutex(update_mutex);
  XRect area = grown_flip_area(root->Update(), Core::RectHeight(root->Bounds));
  if (!Core::IsEmpty(area)) {
    redrawn = true;
    clip = FlipClip{static_cast<std::int16_t>(area.Point1.X), static_cast<std::int16_t>(area.Point1.Y),
                    static_cast<std::int16_t>(Core::RectWidth(area)), static_cast<std::int16_t>(Core::RectHeight(area)),
                    0};
    App_Surf.x = area.Point1.X;
    App_Surf.y = area.Point1.Y;
    App_Surf.area = area;
    App_Surf.dirty = true;
  }
  if (update_mutex != nullptr) BKNI_ReleaseMutex(update_mutex);
  if (!App_Surf.dirty) return;
  if (surface != nullptr) {
    // Region corners are inclusive.
    DFBRegion region{App_Surf.area.Point1.X, App_Surf.area.Point1.Y, App_Surf.area.Point2.X - 1,
                     App_Surf.area.Point2.Y - 1};
    surface->Flip(surface, &region, DSFLIP_NONE);
    present_flipped_area(surface, App_Surf.area);
  }
  App_Surf.dirty = false;
  XPM_RenderClient(App_GFX_Handle, 1);
  if (FlipObserver observer = flip_observer.load()) observer(App_Surf.area);
}

// TV_BITMAP_CACHE_BYTES: how much decompressed artwork the set keeps between
// screens (the engine's own budget when unset; 0 keeps none).
void set_bitmap_cache_budget() {
  const char* given = std::getenv("TV_BITMAP_CACHE_BYTES");
  if (given == nullptr || *given == '\0') return;
  char* end = nullptr;
  errno = 0;
  unsigned long long bytes = std::strtoull(given, &end, 10);
  if (errno != 0 || *end != '\0' || given[0] == '-' || bytes > UINT32_MAX) {
    print("TV_BITMAP_CACHE_BYTES \"%s\" is not a number of bytes; the default stays\n", given);
    return;
  }
  GenSetBitmapCacheBudget(static_cast<std::uint32_t>(bytes));
}

void ew_task(void*) {
  gui_task_begin();
  GenInitGlyphCache(kGlyphCacheSize);
  set_bitmap_cache_budget();
  register_font_file();

  Core::Root* root = create_root(kScreenSize);
  EwLockObject(root);
  current_root.store(root);
  App_Surf = UpdateRecord{};
  App_Surf.surface = root->Canvas ? root->Canvas->bitmap : nullptr;
  BKNI_CreateMutex(&update_mutex);

  if (IDirectFBWindow* window = VekoMainWindow) {
    DFBWindowID id = 0;
    window->GetID(window, &id);
    TVSM_RegisterWindowID(1, id);
  } else {
    print("\n   %s:%d Can not create event buffer on  VekoMainWindow!!!!! \n\n", "InitDisplay", __LINE__);
  }
  root_set_tv101_state(1);

  std::shared_ptr<EventBuffer> buffer = current_event_buffer();
  // An answer a medium's reader made ready after it fell due
  // ends the cycle's wait, as an answer falling due does.
  PslMediaSetReadyCallback(
      [](void*) {
        if (std::shared_ptr<EventBuffer> installed = current_event_buffer()) installed->wake();
      },
      nullptr);
  do {
    run_pass(*buffer, root);
  } while (g_ewRunning.load() != 0);
  PslMediaSetReadyCallback(nullptr, nullptr);
  // Terminate: the settings file holds the last changes before the task
  // ends; the watchdog sees a save that never ends as a stuck cycle.
  gui_cycle_busy();
  PersistentData::PersistentData::WaitForAllSaves();

  after_redraw.clear();
  current_root.store(nullptr);
  EwUnlockObject(root);
  EwReclaimMemory();
  GenDoneGlyphCache();
  GenFlushBitmapCache();
  BKNI_DestroyMutex(update_mutex);
  update_mutex = nullptr;
  gui_task_end();
}

void install_gui_task() {
  set_event_sink(&gui_event_sink());
  // The GUI leaving factory mode leaves the interpreter's too.
  factory::InstallHooks();
  set_tv101_state_hook(root_set_tv101_state);
  set_gui_halted_probe(&Ew::Halted);
  set_gui_task(ew_task);
}

}  // namespace shell
