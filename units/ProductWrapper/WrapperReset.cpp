// The product's factory reset and its TV-timer record handling.
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Wrapper.h"

namespace SkinBin {

namespace {


// Returns the set to its defaults and keeps the on-timer's volume beside the timer records. The
// reset goes ahead only while the OSD lock is off: live settings come first, then the stored keys
// in one batch, then the history and the base class's own reset. GetTimer and SetTimer wrap the
// base class and pass Aux1 through the store's OnTimer_Volume, a key that falls under the reset's
// OnTimer_ prefix.
constexpr const char* ResetKeys[] = {"OSDLockStatus",   "Language",         "RRTRegion",
                                     "RetailMode",      "Lorvex",           "NetworkType",
                                     "InputLock",       "PallixActivated",  "EnableAutoInput",
                                     "PIN3D",           "AutomaticPowerDown", "AutomaticPowerDown_User",
                                     "MainMenuIndex",   "HDMIInformationDisplay"};
constexpr const char* ResetPrefixes[] = {"ThreeD_", "CB_", "ResetMark_", "OnTimer_"};

}  // namespace

void Wrapper::ResetAll() {
  // The base refuses under the OSD lock; removing the keys first would leave
  // a half-reset set.
  if (GetOSDLock()) return;
  OnSetTVForceOn(true);
  ResetMediaRenderer();
  if (EventAgent) EventAgent->Clear();
  WB_Reset();
  ResetBacklightAdjustment();
  OnSetPallixIndex(0);
  if (auto* store = Store()) {
    // With automatic syncing off, the removals below gather in the store; SyncData follows only
    // after OnLoadDefaultData has been signalled. An early exit in between would leave syncing
    // off.
    store->AutoSyncData = false;
    // The multimedia keys go in the same batch, so the store is written once.
    RemoveMMSettings(store);
    store->RemoveString(Text("Password"));
    store->RemoveStrings(Text("Source"));
    for (const char* key : ResetKeys) store->RemoveString(Text(key));
    for (const char* prefix : ResetPrefixes) store->RemoveStrings(Text(prefix));
    EwSignal(store->OnLoadDefaultData, this);
    store->AutoSyncData = true;
    store->SyncData();
  }
  History.DeleteAllHistory();
  OnSetMenuLanguage(0);
  ::Wrapper::Wrapper::ResetAll();
}

Structures::TimerData* Wrapper::GetTimer(int32_t id) {
  Structures::TimerData* timer = ::Wrapper::Wrapper::GetTimer(id);
  // The volume sits under one store key with no timer id in it, and replaces the Aux1 the base
  // class returned.
  if (timer && Store()) timer->Aux1 = Store()->GetInteger(Text("OnTimer_Volume"));
  return timer;
}

int32_t Wrapper::SetTimer(Structures::TimerData* timer) {
  int32_t status = ::Wrapper::Wrapper::SetTimer(timer);
  // A null timer means the record being edited, so its volume is the one saved; outside editing,
  // null stores nothing.
  Structures::TimerData* written = timer ? timer : (TimerEditing ? EditedTimer.get() : nullptr);
  if (written && Store()) Store()->PutInteger(Text("OnTimer_Volume"), written->Aux1);
  return status;
}

void Wrapper::CopyTimerData(Structures::TimerData* destination, Structures::TimerData* source) {
  if (!destination || !source) return;
  // The destination gets a start time of its own, so later edits to one record do not move the
  // other. A source without a start time still leaves the destination with a newly made one, not
  // null.
  auto* start = Ew::New<Structures::LocalTime>();
  if (const Structures::LocalTime* from = source->StartTime) {
    start->Second = from->Second;
    start->Minute = from->Minute;
    start->Hour = from->Hour;
    start->Day = from->Day;
    start->Month = from->Month;
    start->Year = from->Year;
    start->WeekDay = from->WeekDay;
    start->YearDay = from->YearDay;
    start->DaylightSaving = from->DaylightSaving;
  }
  destination->StartTime = start;
  destination->Enable = source->Enable;
  destination->TimerId = source->TimerId;
  destination->DaysOfWeek = source->DaysOfWeek;
  destination->Duration = source->Duration;
  destination->Source = source->Source;
  destination->Major = source->Major;
  destination->Minor = source->Minor;
  destination->Aux1 = source->Aux1;
  destination->TimesType = source->TimesType;
  destination->Aux2 = source->Aux2;
  destination->Aux3 = source->Aux3;
  destination->SourceType = source->SourceType;
  destination->MapId = source->MapId;
  destination->StartEarly = source->StartEarly;
  destination->EndDelay = source->EndDelay;
}

}  // namespace SkinBin
