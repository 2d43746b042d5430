/*
 * Fills the list records from the guide database and the middleware. The guide and theme lists
 * load a first batch with GetEventInfoByCount and continue with GetEventInfoByPage, which relies
 * on the cursor the earlier calls left: LastStart for a channel's guide, Loaded and ProgramIds for
 * a theme. Complete tells the caller that no further page is to be read. Reloads first release the
 * old entries, then bound the reported counts by the array capacity.
 */
#include "units/ProductWrapper/ListRecords.h"

#include "units/ProductWrapper/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "platform/db_records.h"
#include "platform/xpm_status.h"
#include "platform/xpm_guide.h"
#include "platform/xpm_time.h"
#include "platform/xpm_usb.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(SkinBin::ThemeProgramIds, XObject)
EW_DEFINE_CLASS(SkinBin::ConflictTimerIds, XObject)
EW_DEFINE_CLASS(SkinBin::ConflictTimerData, XObject)
EW_DEFINE_CLASS(SkinBin::ConflictTimerInfo, XObject)
EW_DEFINE_CLASS(SkinBin::EPGEventsInfo_DB, XObject)
EW_DEFINE_CLASS(SkinBin::DB_EPGThemeData, Structures::EventInfo)
EW_DEFINE_CLASS(SkinBin::DB_EPGThemeInfo, XObject)
EW_DEFINE_CLASS(SkinBin::TimeshiftStatus, XObject)
EW_DEFINE_CLASS(SkinBin::ModelInfo, XObject)
EW_DEFINE_CLASS(SkinBin::UsAlternateRatingInfo, XObject)
EW_DEFINE_CLASS(SkinBin::USBMountedInfo, XObject)

namespace SkinBin {

namespace {

// The middleware's clock in the seconds of the guide database; 0 when it
// cannot be read.
int64_t NetworkNow() { return XPM_GetCurrentNetworkTime(); }

// A network time of the middleware as a local time.
Structures::LocalTime* NetworkTime(int64_t seconds) { return ::Wrapper::Wrapper::LocalTimeOfNetworkSeconds(seconds); }

}  // namespace

// The database counts programme lengths in minutes; the records hold seconds.
Structures::EventInfo* NewProgramEvent(const DB_ProgramInfo& info) {
  auto* event = Ew::New<Structures::EventInfo>();
  event->StartTime = NetworkTime(info.start_seconds);
  // A 30-minute programme becomes 1800.
  event->Duration = info.duration * 60;
  event->Title = TextOf(info.title);
  event->Description = TextOf(info.description);
  event->Flag2 = info.flag2 != 0;
  event->RatingWord1 = info.number1;
  event->RatingWord2 = info.number2;
  event->Value1 = info.value4;
  event->Value2 = info.value6;
  event->Value3 = info.value10;
  return event;
}

namespace {

Structures::EventInfo* NewEvent(const DB_ProgramInfo& info) { return NewProgramEvent(info); }

}  // namespace

int64_t SecondsOfLocalTime(Structures::LocalTime* time) {
  if (!time) return 0;
  std::tm tm{};
  tm.tm_sec = time->Second;
  tm.tm_min = time->Minute;
  tm.tm_hour = time->Hour;
  tm.tm_mday = time->Day;
  // Month and Year go in unconverted and are therefore read as tm counts them, months from 0 and
  // years from 1900: day 1, month 0, year 70 at midnight gives 0. A null time also gives 0.
  tm.tm_mon = time->Month;
  tm.tm_year = time->Year;
  return static_cast<int64_t>(timegm(&tm));
}

void ConflictTimerInfo::GetEventInfoByCount(Wrapper* device, int32_t) {
  // The old entries are released while NumEvents still holds the old count; after the reload a
  // shorter list would leave stale entries behind its end.
  for (int32_t i = 0; i < std::min(NumEvents, Capacity); ++i) Events[i] = nullptr;
  auto* ids = Ew::New<ConflictTimerIds>();
  // The call below takes no buffer size, so the array must hold exactly as many ids as the
  // middleware may write.
  static_assert(ConflictTimerIds::Capacity == XPM_CONFLICT_TIMER_MAX);
  int32_t reported = 0;
  int status = XPM_GetConflictTimers(&reported, ids->Ids);
  // A failed call counts as no conflicts, and a report of 40 is cut to 32.
  NumEvents = status == 0 ? std::clamp<int32_t>(reported, 0, Capacity) : 0;
  // Leaving here, before TimerEditing is cleared, keeps an empty result from switching editing
  // off.
  if (NumEvents == 0) return;
  // The timers are read as stored, not as a screen may be editing them.
  if (device) device->TimerEditing = false;
  for (int32_t i = 0; i < NumEvents; ++i) {
    auto* entry = Ew::New<ConflictTimerData>();
    entry->TimerId = ids->Ids[i];
    // Without a device the entries carry only their ids; SetTimerActiveState skips them because
    // their Timer is null.
    if (device) {
      entry->Title = device->GetTitleByTimerId(entry->TimerId);
      entry->Timer = device->GetTimer(entry->TimerId);
    }
    Events[i] = entry;
  }
  if (device) device->TimerEditing = true;
}

void EPGEventsInfo_DB::GetEventInfoByCount(Structures::VirtualChannel* channel, int32_t count, int32_t tunerId,
                                           int32_t medium) {
  for (int32_t i = 0; i < std::min(NumEvents, Capacity); ++i) Events[i] = nullptr;
  Complete = false;
  NumEvents = 0;
  CurrentEventSet = 0;
  Loaded = 1;
  int32_t wanted = std::clamp<int32_t>(count, 0, Capacity);
  if (!channel || wanted == 0) return;
  DB_ProgramInfo info{};
  // When even the current programme is missing, the list stays empty and Complete keeps
  // GetEventInfoByPage from asking again.
  if (DB_Get_Program_Info(channel->Major, channel->Minor, NetworkNow(), tunerId, medium, &info) != 0) {
    Complete = true;
    return;
  }
  Events[NumEvents++] = NewEvent(info);
  // The start of the last programme read is the cursor: the next query, here or in
  // GetEventInfoByPage, asks for the programme that follows it.
  LastStart = static_cast<int32_t>(info.start_seconds);
  while (NumEvents < wanted) {
    DB_ProgramInfo next{};
    if (DB_Get_Program_Info_Next(channel->Major, channel->Minor, LastStart, tunerId, medium, &next) != 0) {
      Complete = true;
      break;
    }
    Events[NumEvents++] = NewEvent(next);
    LastStart = static_cast<int32_t>(next.start_seconds);
  }
  // A full table takes no further page, whatever the database still holds.
  if (NumEvents >= Capacity) Complete = true;
  CurrentEventSet = 1;
}

void EPGEventsInfo_DB::GetEventInfoByPage(Structures::VirtualChannel* channel, int32_t tunerId, int32_t medium) {
  // A page follows the programmes loaded so far, so that a short first load
  // leaves no empty entries and an ended guide keeps its count.
  int32_t first = std::min(NumEvents, Capacity);
  int32_t read = 0;
  // With 5 programmes loaded a page fills slots 5 to 12 and NumEvents becomes 13. With 996 loaded
  // it stops after four, at the end of the array.
  while (!Complete && channel && read < ProgrammesPerPage && first + read < Capacity) {
    DB_ProgramInfo next{};
    if (DB_Get_Program_Info_Next(channel->Major, channel->Minor, LastStart, tunerId, medium, &next) != 0) {
      Complete = true;
      break;
    }
    Events[first + read++] = NewEvent(next);
    LastStart = static_cast<int32_t>(next.start_seconds);
  }
  NumEvents = std::min(first + read, Capacity);
  if (NumEvents >= Capacity) Complete = true;
  // Counts the calls, even one that read nothing.
  ++CurrentEventSet;
}

void DB_EPGThemeInfo::ReadPrograms(Wrapper* device, int32_t first, int32_t count, bool withNumbers) {
  char theme[DB_THEME_SIZE] = {};
  EwStringToAnsi(Theme, theme, sizeof theme, '?');
  for (int32_t i = first; i < first + count && i < std::min(NumEvents, Capacity); ++i) {
    DB_ThemeProgram program{};
    // An unreadable programme leaves its slot as it was, null after a reload. Slots stay aligned
    // with ProgramIds, so users of Events must expect gaps.
    if (DB_Get_Theme_Program_Info(ProgramIds[i], theme, &program) != 0) continue;
    auto* data = Ew::New<DB_EPGThemeData>();
    data->StartTime = NetworkTime(program.start_seconds);
    data->Flag1 = program.flag1 != 0;
    data->Flag2 = program.flag2 != 0;
    data->Duration = program.duration * 60;
    data->Title = TextOf(program.title);
    data->Description = TextOf(program.description);
    data->RatingWord1 = program.rating_word1;
    data->RatingWord2 = program.rating_word2;
    data->Major = program.major;
    data->Minor = program.minor;
    if (device)
      if (Structures::ChannelData* channel = device->GetChannelInfo(program.major, program.minor))
        data->ChannelName = channel->Name;
    data->Genre = TextOf(program.genre);
    data->SubTitle = TextOf(program.subtitle);
    data->Extra = TextOf(program.extra);
    // Only the first load passes true; programmes from later pages keep 0 in both fields.
    if (withNumbers) {
      data->Info1 = program.info1;
      data->Info2 = program.info2;
    }
    Events[i] = data;
  }
}

void DB_EPGThemeInfo::GetEventInfoByPage(Wrapper* device) {
  // With 20 ids and one page loaded, first is 8 and remaining 12, so slots 8 to 15 are read. The
  // next call has 4 remaining, sets Complete and reads 16 to 19. A call after that finds a
  // negative remainder and reads nothing.
  int32_t first = Loaded * ProgrammesPerLoad;
  int32_t remaining = NumEvents - first;
  if (remaining <= ProgrammesPerLoad) Complete = true;
  if (remaining > 0) ReadPrograms(device, first, std::min(remaining, ProgrammesPerLoad), false);
  ++Loaded;
}

void DB_EPGThemeInfo::GetEventInfoByCount(Wrapper* device) {
  for (int32_t i = 0; i < std::min(NumEvents, Capacity); ++i) Events[i] = nullptr;
  Complete = false;
  NumEvents = 0;
  // The database takes the theme as an 8-bit text of at most 31 characters.
  char theme[DB_THEME_SIZE] = {};
  EwStringToAnsi(Theme, theme, sizeof theme, '?');
  // Without a From time the listing starts now.
  int64_t from = From ? ::Wrapper::Wrapper::NetworkSecondsOf(From) : NetworkNow();
  auto* ids = Ew::New<ThemeProgramIds>();
  int32_t reported = 0;
  if (DB_Get_All_Theme_Counts(theme, Offset, 0, from, &reported, ids->Ids, ThemeProgramIds::Capacity) == 0)
    NumEvents = std::clamp<int32_t>(reported, 0, Capacity);
  if (device) {
    // The listing covers the channels of both aerial inputs; a programme on a
    // channel that the line-up being watched does not hold could be neither
    // tuned nor recorded, and would show without a channel name.
    std::map<std::pair<int32_t, int32_t>, bool> held;
    // The ids are compacted in place; kept never exceeds i, so no id is overwritten before it is
    // read. If the second of three ids is on a channel not held, the third moves to index 1 and
    // NumEvents becomes 2.
    int32_t kept = 0;
    for (int32_t i = 0; i < NumEvents; ++i) {
      DB_ThemeProgram program{};
      // A programme whose record cannot be read is kept, as its channel is unknown.
      if (DB_Get_Theme_Program_Info(ids->Ids[i], theme, &program) == 0) {
        auto channel = std::make_pair(program.major, program.minor);
        // The answer is remembered per channel, so many programmes on one channel cost a single
        // look-up.
        auto known = held.find(channel);
        if (known == held.end())
          known = held.emplace(channel, device->GetChannelInfo(program.major, program.minor) != nullptr).first;
        if (!known->second) continue;
      }
      ids->Ids[kept++] = ids->Ids[i];
    }
    NumEvents = kept;
  }
  // ReadPrograms works from ProgramIds and NumEvents, so both must be final before it runs.
  // Exactly 8 ids are read in full here, which is why 8 already counts as complete.
  std::copy_n(ids->Ids, NumEvents, ProgramIds);
  ReadPrograms(device, 0, std::min(NumEvents, ProgrammesPerLoad), true);
  Loaded = 1;
  Complete = NumEvents <= ProgrammesPerLoad;
}

// Changes the loaded timer records only; writing them back is left to UpdateAllTimers.
void ConflictTimerInfo::SetTimerActiveState(bool active) {
  for (int32_t i = 0; i < NumEvents && i < Capacity; ++i)
    if (Events[i] && Events[i]->Timer) Events[i]->Timer->Enable = active;
}

void USBMountedInfo::GetUSBMountedPoints() {
  for (auto& path : Path) path = nullptr;
  int devices = 0, count = 0;
  char first[XPM_USB_PATH_SIZE] = "";
  char second[XPM_USB_PATH_SIZE] = "";
  if (XPM_Get_USB_MountPoint_Count(&devices, &count, first, second) != 0) count = 0;
  // MountedNum keeps the middleware's count while at most two paths are filled: for a count of 3,
  // Path[2] stays empty. A failed call counts as 0.
  MountedNum = count;
  // The buffers are the middleware's; do not trust a terminator.
  if (count >= 1) Path[0] = TextOf(first);
  if (count >= 2) Path[1] = TextOf(second);
}

}  // namespace SkinBin
