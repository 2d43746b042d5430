#include "platform/xpm_3d.h"

#include <climits>
#include <cstring>

#include "platform/xpm_event_kinds.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_video_plane.h"

namespace {

// The board's model code, whose series says whether the panel shows 3D.
constexpr int kModelCodeProperty = 38;
constexpr int32_t kNoOverride = INT32_MIN;
// After an input change, when the set has looked at the new picture.
constexpr uint32_t kDetectionMs = 800;

struct ThreeD {
  // What a test said the input carries, until the input changes.
  int32_t input_override = kNoOverride;
  int32_t mode = 1;
  int32_t output = 0;
  int32_t reverse = 0;
  // The format the set last found on its input (and reported when it changed).
  int32_t detected = 1;
};

ThreeD& State3D() {
  static ThreeD state;
  return state;
}

using Guard = std::lock_guard<std::recursive_mutex>;

// Series 2 and 3 of the models have a 3D panel.
bool SetHas3D() {
  const auto& oem = lineup::State().device.oem;
  auto found = oem.find(kModelCodeProperty);
  int code = found == oem.end() ? 0 : found->second;
  switch (code) {
    case 0: case 2: case 3: case 12:
    case 9: case 10: case 11: return true;
    default: return false;
  }
}

// The 3D format of what the main window shows: the device's on an input
// that has one, 2D on a tuned channel with a signal, none otherwise.
int32_t InputFormat() {
  const ThreeD& s = State3D();
  if (s.input_override != kNoOverride) return s.input_override;
  lineup::Model& model = lineup::State();
  const lineup::Source* source = model.FindSource(model.windows[0].source);
  if (!source) return 0;
  if (model.IsTuner(0)) {
    const XPM_VirtualChannel tuned = model.windows[0].channel;
    const lineup::Channel* channel = model.Current().Find(tuned.major, tuned.minor);
    return channel && channel->signal > 0 ? 1 : 0;
  }
  return source->connected ? source->format3d : 0;
}

// The set tells whoever listens that the input's 3D format is now `format`.
void Report3DMode(int32_t source, int32_t format) {
  unsigned char record[10] = {};
  const int32_t words[2] = {0, source};
  std::memcpy(record, words, sizeof words);
  record[8] = static_cast<unsigned char>(static_cast<uint32_t>(format) >= 2 ? 1 : 0);
  record[9] = static_cast<unsigned char>(format);
  lineup::Report(XPM_KIND_REPORT_3DMODE, record, sizeof record);
}

// The set looked at its input: a format other than the last one found is reported.
void Detect(int32_t source, int32_t format) {
  ThreeD& s = State3D();
  if (format == s.detected) return;
  s.detected = format;
  Report3DMode(source, format);
}

}  // namespace

namespace platform {

void threed_main_source_changed() {
  Guard guard(lineup::Lock());
  ThreeD& s = State3D();
  // A new input starts in 2D, with what its device sends.
  s.input_override = kNoOverride;
  s.mode = 1;
  s.output = 0;
  if (!SetHas3D()) return;
  // The 3D format is found once the picture has come in.
  int32_t source = lineup::State().windows[0].source;
  lineup::After(kDetectionMs, [source] {
    if (lineup::State().windows[0].source != source) return;
    Detect(source, InputFormat());
  });
}

void threed_view(int32_t* mode, int32_t* output) {
  Guard guard(lineup::Lock());
  *mode = State3D().mode;
  *output = SetHas3D() ? State3D().output : 0;
}

}  // namespace platform

extern "C" {

int XPM_3DTV_GetVideoStatus(int32_t* input, int32_t* mode, int32_t* display) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_GetVideoStatus");
  if (call.Injected()) return call.Done(call.Injected());
  if (!input || !mode || !display) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!SetHas3D()) return call.Done(XPM_ERR_NOT_SUPPORTED);
  const ThreeD& s = State3D();
  *input = InputFormat();
  *mode = s.mode;
  // The display shows 3D while the output is on.
  *display = s.output ? 2 : 1;
  call.Out("%d, %d, %d", *input, *mode, *display);
  return call.Done(0);
}

int XPM_3DTV_SetMode(int32_t mode) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_SetMode", "%d", mode);
  if (call.Injected()) return call.Done(call.Injected());
  if (mode < 0) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!SetHas3D()) return call.Done(XPM_ERR_NOT_SUPPORTED);
  State3D().mode = mode;
  platform::video_plane_changed();
  return call.Done(0);
}

int XPM_3DTV_SetVideoStatus(int32_t input, int32_t mode, int32_t display) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_SetVideoStatus", "%d, %d, %d", input, mode, display);
  if (call.Injected()) return call.Done(call.Injected());
  return call.Done(0);
}

int XPM_3DTV_SetOutput(int32_t output) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_SetOutput", "%d", output);
  if (call.Injected()) return call.Done(call.Injected());
  if (output != 0 && output != 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  if (!SetHas3D()) return call.Done(XPM_ERR_NOT_SUPPORTED);
  State3D().output = output;
  platform::video_plane_changed();
  return call.Done(0);
}

int XPM_3DTV_Set3DLRReverse(int32_t reverse) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_3DTV_Set3DLRReverse", "%d", reverse);
  if (call.Injected()) return call.Done(call.Injected());
  if (!SetHas3D()) return call.Done(XPM_ERR_NOT_SUPPORTED);
  State3D().reverse = reverse != 0;
  return call.Done(0);
}

void XPMSIM_Set3DInput(int32_t input_format) {
  Guard guard(lineup::Lock());
  State3D().input_override = input_format;
  if (SetHas3D()) Detect(lineup::State().windows[0].source, input_format);
}

void XPMSIM_Get3DState(int32_t* mode, int32_t* output, int32_t* reverse) {
  Guard guard(lineup::Lock());
  const ThreeD& s = State3D();
  if (mode) *mode = s.mode;
  if (output) *output = s.output;
  if (reverse) *reverse = s.reverse;
}

void XPMSIM_Reset3D(void) {
  Guard guard(lineup::Lock());
  State3D() = ThreeD{};
}

}  // extern "C"
