/*
 * Works out the week days, day masks and clock ranges of recording timers, and keeps a stored
 * timer and its schedule row in step. The saving and undoing functions act on the wrapper's
 * EditedTimer, which HoldActiveTimer fills when it is empty. SaveSchedule writes the row for that
 * record and puts the timer back when the database refuses; TakeBackSchedule undoes a save that
 * went through. For an edited timer both restore from `original`, so that copy has to be taken
 * before the edit changes the held record.
 */
#include "units/Record/TimerRules.h"

#include <cstdio>

#include "platform/xpm_channels.h"
#include "units/Agent/MessageAgent.h"
#include "units/Channels/GuideDialog.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Record/TimerTexts.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace Record {

namespace {

constexpr int32_t kMinutesPerDay = 1440;

// The double modulo lets callers pass a neighbouring day without wrapping it: day -1 becomes 6,
// Saturday, and day 7 becomes 0, Sunday.
bool Scheduled(int32_t days, int32_t day) { return (days >> ((day % 7 + 7) % 7) & 1) != 0; }

XString RuleAnsi(const char* text) { return EwNewStringAnsi(text); }

XString RangeAnsi(SkinBin::Wrapper* device, int32_t fromHour, int32_t fromMinute, int32_t toHour, int32_t toMinute) {
  XString text = EwConcatString(device->GetTimeAMPM(fromHour, fromMinute), RuleAnsi(" - "));
  return EwConcatString(text, device->GetTimeAMPM(toHour, toMinute));
}

}  // namespace

int32_t GetWeekDay(int32_t year, int32_t month, int32_t day) {
  // The formula counts January and February as months 13 and 14 of the year before, which puts the
  // leap day at the end of its year.
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  int32_t century = year / 100, within = year % 100;
  // Zeller: 0 is Saturday; shifted so that 0 is Sunday.
  int32_t h = day + 13 * (month + 1) / 5 + within + within / 4 + century / 4 + 5 * century;
  h %= 7;
  if (h < 0) h += 7;
  // 30 May 2011 sums to 30 + 15 + 11 + 2 + 5 + 100 = 163, which leaves 2, and (2 + 6) % 7 is 1,
  // Monday.
  return (h + 6) % 7;
}

int32_t WeekDayOf(const Structures::LocalTime* time) {
  return time ? GetWeekDay(time->Year + 1900, time->Month + 1, time->Day) : 0;
}

// Bit 0 is Sunday, so 0x3E holds Monday to Friday and 0x41 Sunday and Saturday. A null start
// counts as Sunday and gives the mask 1 for Once and Weekly.
int32_t DaysOfWeekFor(int32_t timesType, const Structures::LocalTime* start, int32_t current) {
  switch (timesType) {
    case TimesEveryday: return 0x7F;
    case TimesWeekdays: return 0x3E;
    case TimesWeekend: return 0x41;
    case TimesOnce:
    case TimesWeekly: return 1 << WeekDayOf(start);
    default: return current;
  }
}

bool StartsAtOnce(const TimerSlot& slot) {
  int32_t endMinute = slot.startMinute + (slot.duration + slot.endDelay) / 60;
  int32_t earlyMinutes = slot.startEarly / 60;
  bool today = Scheduled(slot.days, slot.today);
  if (slot.startMinute < earlyMinutes) {
    // The early start falls on the day before.
    if (today) return slot.nowMinute <= endMinute;
    // A start at 00:05 with a margin of ten minutes begins at 5 + 1440 - 10 = 1435, 23:55 of the
    // day before, so it is tomorrow's bit that counts.
    return Scheduled(slot.days, slot.today + 1) && slot.nowMinute >= slot.startMinute + kMinutesPerDay - earlyMinutes;
  }
  // An end at exactly 1440, midnight, still belongs to the same day.
  if (endMinute <= kMinutesPerDay) return today && slot.startMinute <= slot.nowMinute && slot.nowMinute <= endMinute;
  // The recording runs past midnight.
  if (today) return slot.nowMinute >= slot.startMinute;
  // The clock is counted on from the start of yesterday: 23:30 for an hour ends at minute 1470,
  // and 00:20 is 1460, still inside.
  return Scheduled(slot.days, slot.today - 1) && slot.nowMinute + kMinutesPerDay <= endMinute;
}

Structures::LocalTime* OccurrenceStart(const Structures::LocalTime* start) {
  if (!start) return nullptr;
  return SkinBin::Wrapper::LocalTimeOfNetworkSeconds(SkinBin::Wrapper::NetworkSecondsOf(start));
}

XString TimeRangeText(SkinBin::Wrapper* device, const Structures::LocalTime* start, int32_t duration) {
  if (!start) return nullptr;
  // A recording runs its length in real time, a daylight-saving change between
  // its start and end too.
  const int64_t instant = SkinBin::Wrapper::NetworkSecondsOf(start);
  Structures::LocalTime* from = SkinBin::Wrapper::LocalTimeOfNetworkSeconds(instant);
  Structures::LocalTime* to = SkinBin::Wrapper::LocalTimeOfNetworkSeconds(instant + duration);
  return RangeAnsi(device, from->Hour, from->Minute, to->Hour, to->Minute);
}

XString ScheduleRangeText(SkinBin::Wrapper* device, int32_t timesType, const Structures::LocalTime* start,
                          int32_t duration) {
  if (!start) return nullptr;
  if (timesType == TimesOnce) return TimeRangeText(device, start, duration);
  // Most days have no change of the clock: on those the timer records from
  // the time typed for its length.
  int32_t minute = start->Minute + duration / 60 % 60;
  // For 23:30 and 5400 seconds, minute is 30 + 30 = 60 and hour is 23 + 1 + 1 = 25, which ends as
  // hour 1, minute 0. Taking off 24 once is enough for a duration under a day.
  int32_t hour = start->Hour + duration / 3600 + minute / 60;
  if (hour > 23) hour -= 24;
  return RangeAnsi(device, start->Hour, start->Minute, hour, minute % 60);
}

Structures::TimerData* CopyOfHeldTimer(SkinBin::Wrapper* device) {
  auto* copy = Ew::New<Structures::TimerData>();
  SkinBin::Wrapper::CopyTimerData(copy, device->EditedTimer);
  return copy;
}

void HoldActiveTimer(SkinBin::Wrapper* device) {
  // A record already held may carry edits, so it is kept as it is.
  if (device->EditedTimer) return;
  auto* timer = Ew::New<Structures::TimerData>();
  timer->TimerId = device->OnGetActiveTimerId();
  timer->TimesType = TimesOnce;
  timer->StartTime = Ew::New<Structures::LocalTime>();
  timer->Duration = 3600;
  device->EditedTimer = timer;
}

void ScheduleTexts(SkinBin::Wrapper* device, int32_t kind, XString* title, XString* description) {
  *title = RuleAnsi("---");
  *description = RuleAnsi("---");
  if (kind == KindOnAir) {
    if (Structures::EventInfo* program = device->DB_GetCurrentProgramInfo()) {
      *title = program->Title;
      *description = program->Description;
    }
  } else if (kind == KindGuide) {
    auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    // Without a widget manager or an open guide the cast yields null and the dashes stay.
    if (auto* guide = Ew::Cast<Channels::FullEPGDialog>(widgets ? widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog)
                                                                : nullptr)) {
      *title = guide->GetFocusedProgramTitle();
      *description = guide->GetFocusedProgramSubtitle();
    }
  }
}

int32_t SaveSchedule(SkinBin::Wrapper* device, bool isUpdate, Structures::TimerData* original, int32_t kind,
                     XString title, XString description) {
  Structures::TimerData* held = device->EditedTimer;
  if (!held) return 0;
  int32_t status = 0;
  if (isUpdate) {
    status = device->DB_UpdateScheduledData(original, held);
  } else {
    // A null title makes ScheduleTexts fill both texts, replacing a description passed along with
    // it.
    if (!title) ScheduleTexts(device, kind, &title, &description);
    status = device->DB_InsertScheduledData(held, title, description);
    // The id is checked out only once its row exists, so a refused insert leaves nothing to check
    // in again.
    if (status == 0) device->DB_CheckOutTimerId(device->OnGetActiveTimerId());
  }
  if (status == 0) return 0;
  EwTrace("%s%i%s%i", u"The schedule row of timer ", held->TimerId, u" was refused: ", status);
  // Without its row the timer must not record: the edit goes back to what
  // was stored, a new timer is stored switched off.
  auto* restore = Ew::New<Structures::TimerData>();
  SkinBin::Wrapper::CopyTimerData(restore, isUpdate && original ? original : held);
  // The copy takes the held id so that SetTimer writes over the timer just stored.
  restore->TimerId = held->TimerId;
  if (!isUpdate) restore->Enable = false;
  device->SetTimer(restore);
  return status;
}

int32_t StartHeldRecording(SkinBin::Wrapper* device, NonMenuSystem::NonMenuSystem* popups) {
  int32_t source = device->OnGetTimerSource();
  // Source 0 records on tuner 0, any other source on tuner 1.
  int32_t tuner = source != 0 ? 1 : 0;
  int32_t id = device->OnGetActiveTimerId();
  device->SetTimerRecordValid(tuner, true, id, device->OnGetTimerStartEarly());
  device->SetWakeState(id, false);
  auto* channel = Ew::New<Structures::VirtualChannel>();
  if (Structures::TimerData* held = device->EditedTimer) {
    channel->Major = held->Major;
    channel->Minor = held->Minor;
  }
  int32_t status = device->StartRecord(tuner, channel);
  if (status == 0 || !popups) return status;
  popups->ShowMessage(NonMenuSystem::RecordRefusalMessage(status));
  return status;
}

void TakeBackHeldTimer(SkinBin::Wrapper* device) {
  int32_t id = device->OnGetActiveTimerId();
  // The row is looked up by timer id before the reset, so the lookup does not depend on what
  // ResetTimer leaves behind. A result of 0 means there is no row to delete.
  int32_t schedule = device->GetScheduleIdByTimerId(id);
  device->ResetTimer(id);
  if (schedule != 0) device->DB_DeleteScheduledRecord(schedule);
  device->DB_CheckInTimerId(id);
}

void TakeBackSchedule(SkinBin::Wrapper* device, bool isUpdate, Structures::TimerData* original) {
  if (!isUpdate || !original) {
    TakeBackHeldTimer(device);
    return;
  }
  auto* restore = Ew::New<Structures::TimerData>();
  SkinBin::Wrapper::CopyTimerData(restore, original);
  if (Structures::TimerData* held = device->EditedTimer) restore->TimerId = held->TimerId;
  device->TimerEditing = false;
  // DB_UpdateScheduledData takes the record before and after the change, as in SaveSchedule, so
  // the stored one is fetched before SetTimer replaces it. TimerEditing is off for these calls and
  // is left on afterwards, whatever it was before.
  Structures::TimerData* written = device->GetTimer(restore->TimerId);
  device->SetTimer(restore);
  device->DB_UpdateScheduledData(written, restore);
  device->TimerEditing = true;
}

int32_t RefusalMessage(int32_t status) {
  switch (status) {
    case TimerBadDuration: return NonMenuSystem::DirectMsgTypeInvalidTimerDuration;
    case TimerFull: return NonMenuSystem::DirectMsgTypeInvalidTimerId;
    case TimerStartPassed: return NonMenuSystem::DirectMsgTypeInvalidTimerStarttime;
    // TimerOverlap ends here too, so a caller has to deal with an overlap itself.
    default: return 0;
  }
}

void SendToAll(int32_t id, int32_t parameter) {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  if (!agent) return;
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  agent->Dispatch(message, nullptr);
}

XString StoreErrorText(int32_t status) {
  XString text = EwGetVariantOfString(&TimerStoreError);
  static const XChar kMark[] = {'%', 'd', 0};
  int32_t at = EwStringFind(text, kMark, 0);
  if (at < 0) return text;
  XString before = EwStringLeft(text, at);
  // The two characters of the marker are skipped: in "Error %d!" it is found at 6, and the rest
  // starts at 8 with length 9 - 6 - 2 = 1. A later marker would stay in the text.
  XString after = EwStringMiddle(text, at + 2, EwGetStringLength(text) - at - 2);
  return EwConcatString(EwConcatString(before, EwNewStringInt(status, 0)), after);
}

}  // namespace Record
