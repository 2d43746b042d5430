/*
 * Answers the television caption calls from one shared settings model: getters copy a value out,
 * setters check the argument and store it, and the service query builds its answer from fixed
 * rules and the services the window's channel carries. The functions written out in full here take
 * the line-up lock, open a call record and return an injected status before they change anything.
 * Their argument checks come next, and the model or the caller's output is written only once those
 * pass. The property calls share two helpers and differ in the table and count they hand over.
 */
#include "platform/xpm_caption.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/tracks_internal.h"
#include "platform/xpm_settings_state.h"

// The header gives these byte positions to callers, so a field added or resized ahead of them
// stops the build. Two int32 fields fill bytes 0-7, and the four language bytes put the first flag
// at 12.
static_assert(offsetof(XPM_CaptionServiceInfo, language) == 8, "language at byte 8");
static_assert(offsetof(XPM_CaptionServiceInfo, flag12) == 12, "flag at byte 12");
static_assert(offsetof(XPM_CaptionServiceInfo, flag16) == 16, "flag at byte 16");

namespace {

int GetProperty(const char* function, int property, int* value, int* table, int count) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d", property);
  // A non-zero injected status ends the call here, leaving the output untouched even when the
  // arguments are valid.
  if (call.Injected()) return call.Done(call.Injected());
  // The count has to belong to the table passed with it, because it is the only bound on the index
  // below. With 11 advanced properties the last one accepted is 10; with 4 basic ones it is 3.
  if (!value || property < 0 || property >= count) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *value = table[property];
  call.Out("0x%x", static_cast<unsigned>(*value));
  return call.Done(0);
}

int SetProperty(const char* function, int property, int value, int* table, int count) {
  settings::Guard guard(lineup::Lock());
  lineup::Call call(function, "%d, 0x%x", property, static_cast<unsigned>(value));
  if (call.Injected()) return call.Done(call.Injected());
  if (property < 0 || property >= count) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Only the index is checked; the value goes in as given.
  table[property] = value;
  return call.Done(0);
}

// The services a broadcast carries: CC1-CC4 and T1-T4, digital services 1-6.
const char* ServiceLanguage(bool advanced, int service) {
  // Numbers not named here fall through to English, so basic service 6 gives eng while basic 4
  // gives spa.
  if (advanced) return service == 2 ? "spa" : service == 3 ? "fre" : "eng";
  return service == 2 || service == 4 ? "spa" : "eng";
}

}  // namespace

extern "C" {

int XPM_GetCaptionRenderState(void* window, int* state) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetCaptionRenderState", "%d", w);
  if (call.Injected()) return call.Done(call.Injected());
  // The window number indexes the array below, so it must pass this check first.
  if (!state || !settings::ValidWindow(w)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *state = settings::State().caption_render[w];
  call.Out("%d", *state);
  return call.Done(0);
}

int XPM_SetCaptionRenderState(void* window, int state) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_SetCaptionRenderState", "%d, %d", w, state);
  if (call.Injected()) return call.Done(call.Injected());
  // States 0, 1 and 2 are accepted; -1 or 3 is refused and the old state stays.
  if (!settings::ValidWindow(w) || state < 0 || state > 2) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::State().caption_render[w] = state;
  return call.Done(0);
}

int XPM_GetCaptionDecodeMode(int* m) { return settings::GetField("XPM_GetCaptionDecodeMode", m, &settings::Model::caption_decode_mode); }
int XPM_SetCaptionDecodeMode(int m) {
  return settings::SetField("XPM_SetCaptionDecodeMode", m, &settings::Model::caption_decode_mode, 0, 3);
}
int XPM_GetPreferredBasicCaptionService(int* s) {
  return settings::GetField("XPM_GetPreferredBasicCaptionService", s, &settings::Model::basic_service);
}
int XPM_SetPreferredBasicCaptionService(int s) {
  return settings::SetField("XPM_SetPreferredBasicCaptionService", s, &settings::Model::basic_service, 1, XPM_BASIC_CAPTION_SERVICES);
}
int XPM_GetPreferredAdvancedCaptionService(int* s) {
  return settings::GetField("XPM_GetPreferredAdvancedCaptionService", s, &settings::Model::advanced_service);
}
int XPM_SetPreferredAdvancedCaptionService(int s) {
  return settings::SetField("XPM_SetPreferredAdvancedCaptionService", s, &settings::Model::advanced_service, 1,
                  XPM_ADVANCED_CAPTION_SERVICES);
}

int XPM_GetAdvancedCaptionProperty(int property, int* value) {
  return GetProperty("XPM_GetAdvancedCaptionProperty", property, value, settings::State().advanced_property,
                     XPM_ADVANCED_CAPTION_PROPERTIES);
}
int XPM_SetAdvancedCaptionProperty(int property, int value) {
  return SetProperty("XPM_SetAdvancedCaptionProperty", property, value, settings::State().advanced_property,
                     XPM_ADVANCED_CAPTION_PROPERTIES);
}
int XPM_GetBasicCaptionProperty(int property, int* value) {
  return GetProperty("XPM_GetBasicCaptionProperty", property, value, settings::State().basic_property,
                     XPM_BASIC_CAPTION_PROPERTIES);
}
int XPM_SetBasicCaptionProperty(int property, int value) {
  return SetProperty("XPM_SetBasicCaptionProperty", property, value, settings::State().basic_property,
                     XPM_BASIC_CAPTION_PROPERTIES);
}

int XPM_ShowAdvancedSampleCaptionText(int show, const char* text, int length, int x, int y) {
  settings::Guard guard(lineup::Lock());
  // Worked out ahead of the call record because the record prints the text. A null text passes
  // only with length 0; length 16 passes and 17 does not.
  bool valid = length >= 0 && length <= XPM_SAMPLE_CAPTION_MAX && (text || length == 0);
  // strnlen stops at the terminator or at the length, whichever comes first, so the text needs no
  // terminator: HELLO with length 3 becomes HEL, with length 16 it stays HELLO. With invalid
  // arguments the pointer is not read.
  std::string sample = valid && text ? std::string(text, strnlen(text, static_cast<size_t>(length))) : "";
  lineup::Call call("XPM_ShowAdvancedSampleCaptionText", "%d, \"%s\", %d, %d, %d", show, sample.c_str(), length, x, y);
  if (call.Injected()) return call.Done(call.Injected());
  if (!valid) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  settings::Model& m = settings::State();
  // Hiding stores the text and position too, so a call with show 0 replaces those of the call
  // before.
  m.sample_shown = show != 0;
  m.sample_text = sample;
  m.sample_x = x;
  m.sample_y = y;
  return call.Done(0);
}

int XPM_GetCaptionServiceInfo(void* window, XPM_CaptionServiceRequest request, XPM_CaptionServiceInfo* info) {
  settings::Guard guard(lineup::Lock());
  int w = settings::WindowNumber(window);
  lineup::Call call("XPM_GetCaptionServiceInfo", "%d, {%d, %d}", w, request.kind, request.service);
  if (call.Injected()) return call.Done(call.Injected());
  bool advanced = request.kind == 1;
  int services = advanced ? XPM_ADVANCED_CAPTION_SERVICES : XPM_BASIC_CAPTION_SERVICES;
  // The upper bound depends on the kind: service 7 is in range as basic but not as advanced.
  if (!info || !settings::ValidWindow(w) || (request.kind != 0 && request.kind != 1) || request.service < 1 ||
      request.service > services)
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // A channel whose line-up entry lists its services carries only those.
  std::vector<std::pair<int, int>> carried = tracks::CaptionServices(w);
  // An empty list sets no limit. If the list holds only {0, 1}, a request for {0, 2} fails
  // although its number is in range.
  if (!carried.empty() &&
      std::find(carried.begin(), carried.end(), std::make_pair(request.kind, request.service)) == carried.end())
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *info = XPM_CaptionServiceInfo{};
  info->kind = request.kind;
  info->service = request.service;
  // A three-letter code and its terminator fill the four bytes exactly.
  std::snprintf(info->language, sizeof info->language, "%s", ServiceLanguage(advanced, request.service));
  // Advanced service 4 sets only this flag, 5 and 6 set only the next, and basic services leave
  // both 0.
  info->flag12 = advanced && request.service == 4;
  info->flag16 = advanced && request.service >= 5;
  call.Out("%s, %u, %u", info->language, info->flag12, info->flag16);
  return call.Done(0);
}

}  // extern "C"
