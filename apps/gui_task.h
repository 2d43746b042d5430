// The GUI task "ew_task": the only thread that creates, changes or draws GUI
// objects. It sets up the fonts and the root, then loops in three phases
// under the GUI lock: OSD state, one event, timers, signals, redraw and
// collection.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "runtime/ewvalue.h"

struct _IDirectFBSurface;

namespace Core {
class Event;
class Root;
}  // namespace Core

namespace shell {

// Makes "ew_task" the GUI task of the start sequences and routes the
// bridge's events into event objects; also stops the watchdog being
// refreshed once the GUI thread halted on a panic.
void install_gui_task();

void ew_task(void* argument);

// The root of the running GUI task, null outside it.
Core::Root* root_object();

// Hands an event to the root while the set is on.
void DispatchEvent(Core::Event* event);

// Redraws the root's dirty areas and flips the changed part of the window.
void UpdateRoot(Core::Root* root);
// The GUI loop's caption arbitration with its own UI.
void handleCC();

// Set once the window surface was cleared the first time; stays set.
extern std::atomic<int> First_Blit;
// Set whenever a loop pass waits with an enabled timer.
extern std::atomic<int> update_time;

// How long phase B waits for an event: 10 ms while an animation runs or
// signals are pending; with an enabled timer until it is due, at most
// 500 ms; else 1000 ms. `next_timer_ms` as EwNextTimerExpiration answers.
int gui_wait_ms(bool animation_or_signals, std::int32_t next_timer_ms);

// The flip area of a redrawn rectangle: one line more above and below,
// not past the top or `screen_height`. Empty in, empty out.
XRect grown_flip_area(XRect drawn, std::int32_t screen_height);

// Runs `work` on the GUI thread at the end of the next redraw (GUI thread only).
void run_after_next_redraw(std::function<void()> work);

// Observers for tests and measurements, called on the GUI thread.
using DispatchObserver = void (*)(Core::Event* event);
void set_dispatch_observer(DispatchObserver observer);
using FlipObserver = void (*)(XRect area);
void set_flip_observer(FlipObserver observer);

}  // namespace shell
