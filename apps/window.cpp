#include "apps/window.h"

#include <SDL2/SDL.h>
#include <directfb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "apps/screen_composition.h"
#include "apps/window_keys.h"
#include "apps/window_x11.h"
#include "platform/control.h"
#include "platform/xpm_video_plane.h"

namespace shell {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr Uint64 kLongestWaitMs = 500;
constexpr int kMostEarlyWakes = 1000;
// How long the end of the set waits for the window's task: a frame of a film
// whose disk stopped answering may hold it in a read for good.
constexpr std::chrono::milliseconds kLongestTaskEnd{2000};

struct Window {
  std::thread task;
  // Ready once the task has ended.
  std::shared_future<void> ended;
  std::atomic<bool> open{false};
  // The SDL event that tells the task a new frame is waiting, and the one that ends it.
  Uint32 frame_event = 0;
  std::atomic<bool> frame_pending{false};
  // The on-screen display as last flipped, with its transparency.
  std::mutex osd_mutex;
  std::vector<std::uint32_t> osd = std::vector<std::uint32_t>(kWidth * kHeight, 0);
  // The composed frame; the task's own.
  std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kWidth * kHeight, 0xFF000000u);
};

Window window;
std::mutex open_mutex;
// Set when the X connection was lost: the window's task is parked for good
// inside Xlib and is left behind, not joined.
std::atomic<bool> connection_lost{false};

// Set when another client destroyed the window: nothing more is drawn into
// it, and SDL is not asked to hide or destroy it (hiding waits for an unmap
// that a destroyed window never sends).
std::atomic<bool> window_destroyed{false};

// Set when the window's task did not end in time and was left behind.
std::atomic<bool> task_left_behind{false};

// The X connection is gone (apps/window_x11.h): the window shows nothing more.
void x_connection_lost() {
  connection_lost.store(true);
  window.open.store(false);
}

void x_window_destroyed() {
  window_destroyed.store(true);
  window.open.store(false);
}

void push_event(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

// Asks the task for a new frame unless one is already asked for.
void want_frame() {
  if (!window.frame_pending.exchange(true)) push_event(window.frame_event);
}

// The set's state changed under the video plane; called with the set's lock
// held, so it only asks.
void video_plane_changed(void*) { want_frame(); }

// Composes and shows a frame; returns the milliseconds until the video
// plane moves by itself, -1 when it stands still.
std::int32_t show_frame(SDL_Renderer* renderer, SDL_Texture* texture) {
  window.frame_pending.store(false);
  if (window_destroyed.load()) return -1;
  // The plane is drawn outside the lock that the GUI thread's flips take.
  std::int32_t next = XPMSIM_DrawVideoPlane(window.frame.data(), kWidth, kHeight, kWidth);
  {
    std::lock_guard<std::mutex> lock(window.osd_mutex);
    lay_over(window.osd.data(), kWidth, kWidth, kHeight, window.frame.data());
  }
  SDL_UpdateTexture(texture, nullptr, window.frame.data(), kWidth * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  return next;
}

// Everything of SDL happens on this task: its video and its events belong
// to the thread that initialised them.
void run_window(std::promise<std::string> started, std::promise<void> ended) {
  struct End {
    std::promise<void>& ended;
    ~End() { ended.set_value(); }
  } end{ended};
  // The process keeps its own signal handling (the crash reporter, the console).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // One 960 x 540 copy a frame needs no OpenGL; SDL's own renderer spares
  // loading (and unloading) the X server's GL driver into the process.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  // Nor does the window's own frame buffer: with OpenGL behind it, SDL makes
  // the window twice while it starts, and draws seconds long into one that
  // another client destroyed.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Before SDL starts: SDL passes the errors it does not expect on to these.
  install_x_error_handlers(x_connection_lost, x_window_destroyed);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    started.set_value(SDL_GetError());
    return;
  }
  SDL_Window* sdl_window = SDL_CreateWindow("LCD TV", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                            kHeight, 0);
  SDL_Renderer* renderer = sdl_window ? SDL_CreateRenderer(sdl_window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
               : nullptr;
  Uint32 events = SDL_RegisterEvents(2);
  if (texture == nullptr || events == static_cast<Uint32>(-1)) {
    std::string why = SDL_GetError();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (sdl_window) SDL_DestroyWindow(sdl_window);
    SDL_Quit();
    started.set_value(why.empty() ? "the window cannot be created" : why);
    return;
  }
  window.frame_event = events;
  const Uint32 quit_event = events + 1;
  window.open.store(true);
  XPMSIM_SetVideoPlaneListener(video_plane_changed, nullptr);
  started.set_value("");
  // When the video plane's moving element is next due to step; 0 while it stands still.
  Uint64 due = 0;
  auto show = [&] {
    std::int32_t next = show_frame(renderer, texture);
    due = next < 0 ? 0 : SDL_GetTicks64() + static_cast<Uint64>(next);
  };
  show();

  // The window sleeps until an event, or until the video plane's moving
  // element is due to step. SDL wakes this task through the window, and a
  // window that another client destroyed wakes nothing: the task looks at
  // least twice a second whether its window is gone, and then ends.
  SDL_Event event;
  int early_wakes = 0;
  while (!window_destroyed.load()) {
    const Uint64 now = SDL_GetTicks64();
    const Uint64 wait = due == 0 ? kLongestWaitMs : std::min<Uint64>(due > now ? due - now : 0, kLongestWaitMs);
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)) == 0) {
      // No event: the time ran out, or SDL woke early (it may, by a tick),
      // or it failed. Only a failure that keeps coming ends the window;
      // ending on one early wake took the window away from a running set.
      const Uint64 later = SDL_GetTicks64();
      early_wakes = later < now + wait ? early_wakes + 1 : 0;
      if (connection_lost.load() || early_wakes > kMostEarlyWakes) break;
      if (due != 0 && later >= due) show();
      continue;
    }
    early_wakes = 0;
    if (event.type == quit_event) break;
    if (event.type == window.frame_event) {
      show();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      show();
    } else if (event.type == SDL_QUIT) {
      // Closing the window switches the set off for good, as terminate does.
      TVCTL_ServiceManagerShutdown();
    } else {
      handle_window_event(event);
    }
  }
  XPMSIM_SetVideoPlaneListener(nullptr, nullptr);
  window.open.store(false);
  if (window_destroyed.load()) return;
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(sdl_window);
  // No SDL_Quit: the window closes only as the process ends, and unloading
  // the X libraries SDL loaded would orphan what they keep for the process.
}

}  // namespace

std::string open_window() {
  std::lock_guard<std::mutex> lock(open_mutex);
  if (window.task.joinable()) return "";
  std::promise<std::string> started;
  std::future<std::string> result = started.get_future();
  std::promise<void> ended;
  window.ended = ended.get_future().share();
  window.task = std::thread(run_window, std::move(started), std::move(ended));
  std::string why = result.get();
  if (!why.empty()) window.task.join();
  return why;
}

void close_window() {
  std::lock_guard<std::mutex> lock(open_mutex);
  if (!window.task.joinable()) return;
  if (connection_lost.load()) {
    window.task.detach();
    return;
  }
  push_event(window.frame_event + 1);
  if (window.ended.valid() && window.ended.wait_for(kLongestTaskEnd) != std::future_status::ready) {
    window.task.detach();
    task_left_behind.store(true);
    return;
  }
  window.task.join();
}

bool window_task_left_behind() { return task_left_behind.load(); }

bool window_open() { return window.open.load(); }

bool window_connection_lost() { return connection_lost.load(); }

void present_flipped_area(IDirectFBSurface* surface, XRect area) {
  if (!window.open.load() || surface == nullptr) return;
  int x1 = std::clamp(area.Point1.X, 0, kWidth);
  int y1 = std::clamp(area.Point1.Y, 0, kHeight);
  int x2 = std::clamp(area.Point2.X, 0, kWidth);
  int y2 = std::clamp(area.Point2.Y, 0, kHeight);
  int width = 0;
  int height = 0;
  surface->GetSize(surface, &width, &height);
  x2 = std::min(x2, width);
  y2 = std::min(y2, height);
  if (x1 >= x2 || y1 >= y2) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (surface->Lock(surface, DSLF_READ, &pixels, &pitch) != DFB_OK) return;
  {
    std::lock_guard<std::mutex> lock(window.osd_mutex);
    for (int y = y1; y < y2; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) + y * pitch);
      std::copy(row + x1, row + x2, window.osd.data() + y * kWidth + x1);
    }
  }
  surface->Unlock(surface);
  want_frame();
}

}  // namespace shell
