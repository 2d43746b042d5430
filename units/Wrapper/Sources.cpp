// Sources, windows, the tuner medium and picture-in-picture.
#include "platform/xpm_sources.h"
#include "units/Constants/SourceTypes.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Whether a window shows a tuner source; a failing call counts as not.
bool WindowShowsTuner(int32_t window) {
  // Two lookups are chained, from window to source and from source to type, and the type decides.
  int source = 0, type = 0;
  if (XPM_GetCurrentSource(XPM_WINDOW(window), &source) != 0) return false;
  if (XPM_GetSourceType(source, &type) != 0) return false;
  return Constants::IsTunerSourceType(type);
}

}  // namespace

int32_t Wrapper::SetSource(int32_t window, int32_t source) {
  if (GetOSDLock()) return 1;
  TraceLine::Pair("set source ", source, "in Window ", window);
  // Read before the switch, because afterwards window 0 would report the new source. It is window
  // 0 that is remembered, whichever window is being changed.
  int32_t shown = GetCurrentSource(0);
  int32_t type = GetSourceType(shown);
  // Media sources are left through SetLastSource and never remembered.
  if (source != shown && type != 7 && type != 9) LastSource = shown;
  return XPM_SetSource(XPM_WINDOW(window), source);
}

// True means that a remembered source was requested, not that the switch succeeded. SetSource
// remembers the source being left, so repeated calls alternate: with 5 shown and 3 remembered, the
// first call asks for 3 and remembers 5, unless 5 is a media source.
bool Wrapper::SetLastSource() {
  if (LastSource == -1) return false;
  SetSource(0, LastSource);
  return true;
}

int32_t Wrapper::GetCurrentSource(int32_t window) {
  int source = 0;
  if (XPM_GetCurrentSource(XPM_WINDOW(window), &source) != 0) return 0;
  return source;
}

int32_t Wrapper::GetSourceType(int32_t source) {
  int type = 1;
  // An unreadable type counts as 1, the type SetMainWindowToTuner looks for. WindowShowsTuner
  // makes its own call and treats the same failure as no tuner.
  if (XPM_GetSourceType(source, &type) != 0) return 1;
  return type;
}

bool Wrapper::IsTunerSource() { return WindowShowsTuner(Window); }

// Window 0 wins when both windows show a tuner; -1 means that neither does, which callers test as
// a negative window.
int32_t Wrapper::GetTunerWindow() {
  if (WindowShowsTuner(0)) return 0;
  if (WindowShowsTuner(1)) return 1;
  return -1;
}

int32_t Wrapper::SetMainWindowToTuner() {
  // The first source of type 1, searched from the start of the list.
  int32_t tuner = GetSourceByType(0, 1, 1);
  int32_t shown = GetCurrentSource(0);
  // Without a tuner in the list there is nothing to switch to, and the
  // remembered source must not change.
  if (tuner == -1 || tuner == shown) return -1;
  SetSource(0, tuner);
  // The caller gets the source that was replaced, so -1 stands for no switch.
  return shown;
}

int32_t Wrapper::GetNumSources() {
  int count = 10;
  // When the count cannot be read, the walks below still try ten positions.
  if (XPM_GetNumSources(&count) != 0) return 10;
  return count;
}

int32_t Wrapper::GetSourceId(int32_t position) {
  int source = 0;
  if (XPM_GetSourceID(position, &source) != 0) return 0;
  return source;
}

// Three special results: -1 for source -1, 0 for any other source when the list is empty, and the
// count, one past the last position, for a source not found.
int32_t Wrapper::GetSourceIndex(int32_t source) {
  int32_t count = GetNumSources();
  if (count < 1) return source == -1 ? -1 : 0;
  if (source == -1) return -1;
  for (int32_t position = 0; position < count; ++position)
    if (GetSourceId(position) == source) return position;
  return count;
}

// Finds the n-th source of a type at or after start. A start beyond the end is moved back to the
// last position, and n below 1 counts as 1.
int32_t Wrapper::GetSourceByType(int32_t start, int32_t type, int32_t n) {
  int32_t count = GetNumSources();
  if (count < 1) return -1;
  if (start < 0) start = 0;
  if (start >= count) start = count - 1;
  if (n < 1) n = 1;
  for (int32_t position = start; position < count; ++position) {
    int32_t source = GetSourceId(position);
    int32_t found = GetSourceType(source);
    // Type 10 is counted as 5, so a search for 5 finds either. With types 1, 5, 10, 1 and n = 2,
    // the 5 lowers n to 1 and the 10 lowers it to 0, which returns the third source.
    if (found == 10) found = 5;
    if (found == type && --n == 0) return source;
  }
  return -1;
}

bool Wrapper::IsSourceSelectable(int32_t a, int32_t b) {
  int selectable = 1;
  if (XPM_IsSourceSelectable(a, b, &selectable) != 0) return false;
  return selectable != 0;
}

int32_t Wrapper::SwapSource() {
  if (GetOSDLock()) return 1;
  return XPM_SwapSources();
}

void Wrapper::OnSetAntCableIn(int32_t medium) {
  AntCableIn = medium;
  SetMedium(medium);
}

int32_t Wrapper::OnGetAntCableIn() { return GetMedium(); }

bool Wrapper::SetMedium(int32_t medium) {
  XPM_SetMedium(medium);
  // Changing the medium also clears the last-channel memory; the result comes from that reset, not
  // from XPM_SetMedium.
  return ResetLastChannel();
}

int32_t Wrapper::GetMedium() {
  int medium = 1;
  if (XPM_GetMedium(&medium) != 0) return 1;
  return medium;
}

int32_t Wrapper::SetPIP(int32_t mode) { return XPM_SetDualWindow(mode); }

int32_t Wrapper::GetPIPState() {
  int mode = 0;
  if (XPM_GetDualWindowMode(&mode) != 0) return 0;
  return mode;
}

bool Wrapper::GetPipAudio() {
  int follows = 0;
  if (XPM_GetSecondaryWindowAudio(&follows) != 0) return false;
  return follows != 0;
}

int32_t Wrapper::SetPipAudio(bool on) { return XPM_SetSecondaryWindowAudio(on ? 1 : 0); }

int32_t Wrapper::GetPipPosition() {
  int position = 0;
  if (XPM_GetPipPosition(&position) != 0) return 0;
  return position;
}

int32_t Wrapper::SetPipPosition(int32_t position) { return XPM_SetPipPosition(position); }

int32_t Wrapper::SetDisplayWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  return XPM_SetDisplayWindow(0, x, y, width, height);
}

int32_t Wrapper::SetVideoWindow(int32_t a, int32_t b, int32_t c, int32_t d) { return XPM_SetVideoWindow(a, b, c, d); }

}  // namespace Wrapper
