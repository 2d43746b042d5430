/*
 * Answers questions about inputs, the two video windows, picture-in-picture and the tuner medium
 * from the shared line-up model, and applies changes to it. An XPM_ call takes the line-up lock,
 * opens a log entry and gives back an injected status before it touches the model; then it checks
 * its arguments, acts and closes the entry through Done. Changes that affect the picture tell the
 * video plane once the model holds the new values. A source change or swap is completed later, by
 * a delayed report that the window was acquired.
 */
#include "platform/xpm_sources.h"

#include <cstdio>
#include <utility>

#include "platform/siblings.h"
#include "platform/xpm_3d.h"
#include "platform/sim_state.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_video_plane.h"

namespace {

constexpr uint32_t SourceAcquireMs = 500;

typedef std::lock_guard<std::recursive_mutex> Guard;

// Null gives 0, the main window. The value is not checked here, so a caller must turn away
// anything but 0 and 1 before using it as an index.
int WindowNumber(void* window) { return static_cast<int>(reinterpret_cast<intptr_t>(window)); }

}  // namespace

extern "C" {

int XPM_GetCurrentSource(void* window, int* source) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_GetCurrentSource", "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (!source || w < 0 || w > 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The sub window shows nothing while picture-in-picture is off.
  if (w == 1 && m.dual_mode == 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *source = m.windows[w].source;
  call.Out("%d", *source);
  return call.Done(0);
}

// The new source is stored at once; the acquired report follows after SourceAcquireMs. Bad windows
// and unknown sources are refused before the scan is looked at, so they give the argument error
// even during a scan. Choosing the source already shown still takes a new generation and reports
// again.
int XPM_SetSource(void* window, int source) {
  Guard guard(lineup::Lock());
  int w = WindowNumber(window);
  lineup::Call call("XPM_SetSource", "%d, %d", w, source);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  // The streaming applications' own sources are not inputs of the line-up.
  bool application = w == 0 && (source == profile_agent_get_ext_source() ||
                                source == profile_agent_get_multimedia_source());
  if (w < 0 || w > 1 || (!m.FindSource(source) && !application)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (w == 1 && m.dual_mode == 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // The full scan and the single-channel discovery block the change; a guide scan, state 3, does
  // not.
  if (m.scan.state == 1 || m.scan.state == 2) return call.Done(XPM_ERR_BUSY);
  lineup::Window& shown = w == 0 ? m.windows[0] : m.windows[1];
  // Compared before the assignment below, after which the old source is gone and no change could
  // be seen.
  bool main_changes = w == 0 && shown.source != source;
  shown.source = source;
  // The media player's sources are its sessions, not where the set returns.
  if (const lineup::Source* input = m.FindSource(source); input && input->type != 7 && input->type != 9)
    shown.watched = source;
  if (w == 0) platform::record_request("XPM_SetSource %d", source);
  if (main_changes) platform::threed_main_source_changed();
  // The delayed report goes out only if the number it captured is still the window's. With the
  // count at 4, two changes 200 ms apart take 5 and 6: the first report finds 6 instead of 5 and
  // is dropped, so only the second change is reported, 500 ms after it was made.
  uint32_t generation = ++shown.tune_generation;
  lineup::After(SourceAcquireMs, [w, generation] {
    if (lineup::State().windows[w].tune_generation == generation) lineup::ReportWindowAcquired(w);
  });
  platform::video_plane_changed();
  return call.Done(0);
}

// Writes no log entry. A name longer than the buffer is cut and still terminated; an unknown
// source, a null buffer or size 0 gives -1 and writes nothing.
int XPMSIM_GetSourceName(int source, char* name, size_t size) {
  Guard guard(lineup::Lock());
  const lineup::Source* found = lineup::State().FindSource(source);
  if (!found || !name || size == 0) return -1;
  std::snprintf(name, size, "%s", found->name.c_str());
  return 0;
}

int XPM_GetNumSources(int* count) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetNumSources");
  if (call.Injected()) return call.Done(call.Injected());
  if (!count) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *count = static_cast<int>(lineup::State().sources.size());
  call.Out("%d", *count);
  return call.Done(0);
}

// Positions run from 0 to one less than the count XPM_GetNumSources gives, in the order of the
// line-up's list; the id found there is what the other source calls take. With 3 sources, position
// 2 is the last and 3 is refused.
int XPM_GetSourceID(int position, int* source) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetSourceID", "%d", position);
  if (call.Injected()) return call.Done(call.Injected());
  const auto& sources = lineup::State().sources;
  if (!source || position < 0 || static_cast<size_t>(position) >= sources.size())
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *source = sources[static_cast<size_t>(position)].id;
  call.Out("%d", *source);
  return call.Done(0);
}

int XPM_GetSourceType(int source, int* type) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetSourceType", "%d", source);
  if (call.Injected()) return call.Done(call.Injected());
  const lineup::Source* s = lineup::State().FindSource(source);
  if (!type || !s) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *type = s->type;
  call.Out("%d", *type);
  return call.Done(0);
}

int XPM_IsSourceSelectable(int source, int purpose, int* selectable) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_IsSourceSelectable", "%d, %d", source, purpose);
  if (call.Injected()) return call.Done(call.Injected());
  const lineup::Source* s = lineup::State().FindSource(source);
  if (!selectable || !s) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Media sources are entered from the media player only.
  *selectable = s->type != 7 && s->type != 9;
  call.Out("%d", *selectable);
  return call.Done(0);
}

int XPM_SwapSources(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SwapSources");
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (m.dual_mode == 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Whole window records change places, so the channel, the watched source and the tune generation
  // move along with the source.
  std::swap(m.windows[0], m.windows[1]);
  for (int w = 0; w < 2; ++w) {
    uint32_t generation = ++m.windows[w].tune_generation;
    lineup::After(SourceAcquireMs, [w, generation] {
      if (lineup::State().windows[w].tune_generation == generation) lineup::ReportWindowAcquired(w);
    });
  }
  platform::video_plane_changed();
  return call.Done(0);
}

int XPM_GetMedium(int* medium) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetMedium");
  if (call.Injected()) return call.Done(call.Injected());
  if (!medium) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *medium = lineup::State().medium;
  call.Out("%d", *medium);
  return call.Done(0);
}

// Setting the medium already in use succeeds and leaves the channels alone. A bad medium is
// refused before the scan check, and a full scan or a discovery keeps the medium from changing
// under it.
int XPM_SetMedium(int medium) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetMedium", "%d", medium);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::Model& m = lineup::State();
  if (medium != 0 && medium != 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (m.scan.state == 1 || m.scan.state == 2) return call.Done(XPM_ERR_BUSY);
  if (m.medium != medium) {
    m.medium = medium;
    // Both windows give up their channel before the retune, since a channel of the old medium
    // means nothing in the new one's map.
    for (lineup::Window& w : m.windows) w.channel = {-2, -2};
    lineup::RetuneToFirstChannel();
    platform::video_plane_changed();
  }
  return call.Done(0);
}

int XPM_SetDualWindow(int mode) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetDualWindow", "%d", mode);
  if (call.Injected()) return call.Done(call.Injected());
  if (mode < 0 || mode > 3) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::Model& m = lineup::State();
  bool was_on = m.dual_mode != 0;
  m.dual_mode = mode;
  // Only the step from off to on reports the sub window, at once and without the delay of a source
  // change: 0 to 2 reports it, 2 to 3 does not.
  if (!was_on && mode != 0) lineup::ReportWindowAcquired(1);
  platform::video_plane_changed();
  return call.Done(0);
}

int XPM_GetDualWindowMode(int* mode) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetDualWindowMode");
  if (call.Injected()) return call.Done(call.Injected());
  if (!mode) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *mode = lineup::State().dual_mode;
  call.Out("%d", *mode);
  return call.Done(0);
}

int XPM_GetSecondaryWindowAudio(int* follows_sub_window) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetSecondaryWindowAudio");
  if (call.Injected()) return call.Done(call.Injected());
  if (!follows_sub_window) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *follows_sub_window = lineup::State().pip_audio;
  call.Out("%d", *follows_sub_window);
  return call.Done(0);
}

int XPM_SetSecondaryWindowAudio(int follows_sub_window) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetSecondaryWindowAudio", "%d", follows_sub_window);
  if (call.Injected()) return call.Done(call.Injected());
  lineup::State().pip_audio = follows_sub_window != 0;
  return call.Done(0);
}

int XPM_GetPipPosition(int* position) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetPipPosition");
  if (call.Injected()) return call.Done(call.Injected());
  if (!position) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *position = lineup::State().pip_position;
  call.Out("%d", *position);
  return call.Done(0);
}

int XPM_SetPipPosition(int position) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetPipPosition", "%d", position);
  if (call.Injected()) return call.Done(call.Injected());
  // Four corners.
  if (position < 0 || position > 3) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  lineup::State().pip_position = position;
  platform::video_plane_changed();
  return call.Done(0);
}

// The model holds one rectangle together with the window it belongs to, so setting one for the sub
// window replaces the main window's.
int XPM_SetDisplayWindow(int window, int x, int y, int width, int height) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetDisplayWindow", "%d, %d, %d, %d, %d", window, x, y, width, height);
  if (call.Injected()) return call.Done(call.Injected());
  // The right and bottom edges may touch the limits: x 480 with width 480 makes 960 and passes, x
  // 481 does not.
  if (window < 0 || window > 1 || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > 960 ||
      y + height > 540)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  int* display = lineup::State().display;
  display[0] = window;
  display[1] = x;
  display[2] = y;
  display[3] = width;
  display[4] = height;
  platform::video_plane_changed();
  return call.Done(0);
}

int XPM_GetDisplayWindow(int window, int* x, int* y, int* width, int* height) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetDisplayWindow", "%d", window);
  if (call.Injected()) return call.Done(call.Injected());
  if (window < 0 || window > 1 || !x || !y || !width || !height) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const int* display = lineup::State().display;
  // No rectangle is kept for this window: the main window is then taken to fill the screen, while
  // the sub window has no default and gets an error.
  if (display[0] != window) {
    if (window != 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
    *x = 0;
    *y = 0;
    *width = 960;
    *height = 540;
    return call.Done(0);
  }
  *x = display[1];
  *y = display[2];
  *width = display[3];
  *height = display[4];
  return call.Done(0);
}

int XPM_SetVideoWindow(int a, int b, int c, int d) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_SetVideoWindow", "%d, %d, %d, %d", a, b, c, d);
  if (call.Injected()) return call.Done(call.Injected());
  int* values = lineup::State().video_window;
  values[0] = a;
  values[1] = b;
  values[2] = c;
  values[3] = d;
  return call.Done(0);
}

}  // extern "C"
