// Guide queries of the current channel: the programme on now, the one after
// a programme, and the event the channel announces.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/bkni.h"
#include "platform/db_records.h"
#include "platform/xpm_channel_info.h"
#include "platform/xpm_guide.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/ProductWrapper/AnsiText.h"

namespace SkinBin {

namespace {

constexpr int32_t AnalogChannel = 0;

// Hands back a fresh object the event can own, so later changes to the source time do not reach
// it. A null source still yields an object, left as Ew::New made it.
Structures::LocalTime* CopyOf(const Structures::LocalTime* time) {
  auto* copy = Ew::New<Structures::LocalTime>();
  if (time) {
    copy->Second = time->Second;
    copy->Minute = time->Minute;
    copy->Hour = time->Hour;
    copy->Day = time->Day;
    copy->Month = time->Month;
    copy->Year = time->Year;
    copy->WeekDay = time->WeekDay;
    copy->YearDay = time->YearDay;
    copy->DaylightSaving = time->DaylightSaving;
  }
  return copy;
}

}  // namespace

// Returns null without a current channel or when the lookup reports a non-zero status, so callers
// must check before reading the event.
Structures::EventInfo* Wrapper::DB_GetCurrentProgramInfo() {
  Structures::VirtualChannel* channel = GetCurrentChannel();
  if (!channel) return nullptr;
  DB_ProgramInfo info{};
  if (DB_Get_Program_Info(channel->Major, channel->Minor, XPM_GetCurrentNetworkTime(), GetCurrentTunerId(),
                          AntCableIn, &info) != 0)
    return nullptr;
  return NewProgramEvent(info);
}

Structures::EventInfo* Wrapper::DB_GetNextProgramInfo(Structures::EventInfo* event) {
  Structures::VirtualChannel* channel = GetCurrentChannel();
  if (!event || !channel) return nullptr;
  DB_ProgramInfo info{};
  // The search key is the start time of the given event converted to network seconds, on the
  // channel current now. An event taken from another channel is therefore looked up on the wrong
  // one.
  if (DB_Get_Program_Info_Next(channel->Major, channel->Minor, NetworkSecondsOf(event->StartTime),
                               GetCurrentTunerId(), AntCableIn, &info) != 0)
    return nullptr;
  return NewProgramEvent(info);
}

// The event is filled with defaults first and then overwritten by whichever lookup succeeds.
// Callers get an object even when both fail, with no text and a duration of 0.
Structures::EventInfo* Wrapper::GetEventInfoByTime(Structures::LocalTime* time) {
  auto* event = Ew::New<Structures::EventInfo>();
  event->StartTime = CopyOf(time ? time : GetCurrentTime());
  event->Duration = 0;
  event->Title = EwNewStringAnsi("");
  event->Description = EwNewStringAnsi("");
  XPM_CurrentChannelInfo record{};
  bool known = XPM_GetCurrentChannelInfo(0, &record) == 0;
  if (known && record.channel_type == AnalogChannel) {
    XPM_EventInformation* info = nullptr;
    // Only a zero status together with a non-null record counts as an answer.
    if (XPM_GetCurrentEventInformation(&info) == 0 && info) {
      event->Title = BoundedText(info->title, info->title_length);
      event->Description = BoundedText(info->text, info->text_length);
      event->RatingWord1 = info->number1;
      event->RatingWord2 = info->number2;
      event->Duration = info->duration;
      event->Flag1 = true;
      event->Flag2 = info->flag != 0;
    }
    // This sits outside the success test, so a record handed over by a failing call is freed too.
    // The two texts go first because their pointers live inside the record.
    if (info) {
      if (info->title) BKNI_Free(info->title);
      if (info->text) BKNI_Free(info->text);
      BKNI_Free(info);
    }
  } else {
    int32_t major = record.major, minor = record.minor;
    // Without channel information the record is still all zeros, so the numbers come from the
    // current channel, or are -1 when there is none.
    if (!known) {
      Structures::VirtualChannel* current = GetCurrentChannel();
      major = current ? current->Major : -1;
      minor = current ? current->Minor : -1;
    }
    XPM_EventList* events = nullptr;
    if (XPM_GetEventsByFixedCount(major, minor, XPM_GetCurrentNetworkTime(), 1, &events) == 0 && events) {
      int32_t count = 0;
      XPM_GetEventCount(events, &count);
      for (int32_t i = 0; i < count; ++i) {
        XPM_EventInfo info{};
        // An unreadable entry is skipped, and the first readable one ends the loop. Its start
        // replaces the default set above.
        if (XPM_GetEventInfo(events, i, &info) != 0) continue;
        event->StartTime = LocalTimeOfNetworkSeconds(info.start);
        event->Title = TextOf(info.title);
        event->Description = TextOf(info.text);
        event->Duration = info.duration;
        event->Flag2 = info.flag != 0;
        break;
      }
    }
    // The list is released whenever one was handed over, even if the request failed.
    if (events) XPM_ReleaseEvents(events);
  }
  // A description that equals the title is blanked, so the same line is not shown twice.
  if (event->Description && event->Title && EwCompString(event->Description, event->Title) == 0)
    event->Description = EwNewStringAnsi("");
  return event;
}

}  // namespace SkinBin
