// The product's replacements of the clock, mute, timer-record and freeze
// accessors of the device interface.
#include "platform/tvsm.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {

constexpr int32_t NoSourceId = -1;
constexpr int32_t SourceNone = 30;
constexpr const char* GMTOffsetKey = "GMT_OFFSET";

}  // namespace

float Wrapper::GetFloatFromRegisterTable(const char* key) {
  float value = 0.0f;
  EwTrace("%s", EwNewStringAnsi("Get float from register table"));
  TVSM_RegisterTableGetFloat(key, &value);
  return value;
}

void Wrapper::PutFloatToRegisterTable(const char* key, float value) {
  EwTrace("%s", EwNewStringAnsi("Put Float to register table"));
  TVSM_RegisterTablePutFloat(key, value);
}

void Wrapper::UpdateGMTOffset(int32_t zone, int32_t daylight_saving) {
  float offset = static_cast<float>(GetGMTOffset(zone, daylight_saving == 1));
  if (offset != GetFloatFromRegisterTable(GMTOffsetKey)) PutFloatToRegisterTable(GMTOffsetKey, offset);
}

void Wrapper::OnSetTimeZone(int32_t zone) {
  ::Wrapper::Wrapper::OnSetTimeZone(zone);
  UpdateGMTOffset(zone, OnGetDaylightSavingTime());
}

void Wrapper::OnSetDaylightSavingTime(int32_t on) {
  ::Wrapper::Wrapper::OnSetDaylightSavingTime(on);
  UpdateGMTOffset(OnGetTimeZone(), on);
}

void Wrapper::OnSetMute(int32_t on) { ::Wrapper::Wrapper::OnSetMute(on); }

int32_t Wrapper::OnGetMute() { return ::Wrapper::Wrapper::OnGetMute(); }

// A timer record without a source takes the source the main window shows.
int32_t Wrapper::OnGetTimerSource() {
  int32_t source = ::Wrapper::Wrapper::OnGetTimerSource();
  if (source == NoSourceId || source == SourceNone) ::Wrapper::Wrapper::OnSetTimerSource(GetCurrentSource(0));
  return TimerSource;
}

// A map id other than antenna (0) or cable (1) takes the current medium.
int32_t Wrapper::OnGetTimerMapId() {
  if (::Wrapper::Wrapper::OnGetTimerMapId() > 1) ::Wrapper::Wrapper::OnSetTimerMapId(OnGetAntCableIn());
  return TimerMapId;
}

// The base keeps the state the middleware accepted; the product keeps the
// request and limits an accepted freeze.
void Wrapper::OnSetIsFrozen(bool frozen) {
  ::Wrapper::Wrapper::OnSetIsFrozen(frozen);
  if (frozen && IsFrozen)
    EwSignal(Ew::MakeSlot<&Core::Timer::Activate>(&FreezeTimer), this);
  else if (!frozen && !IsFrozen)
    FreezeTimer.OnSetEnabled(false);
  IsFrozenRequest = frozen;
}

void Wrapper::FreezeSlot(XObject*) { OnSetIsFrozen(false); }

}  // namespace SkinBin
