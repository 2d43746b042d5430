/*
 * Turns the middleware's recorded and scheduled shows into records the screens can hold. Each
 * loader first empties the slots of the previous load, then fills Events and NumEvents again. The
 * two recorded loaders fetch a list of ids and then read each show by id, sharing FillRecorded,
 * while the scheduled one steps from show to show, using the last one read as its cursor. Times
 * pass through SetTime, which breaks seconds into calendar fields without a zone shift.
 */
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/AnsiText.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/db_records.h"

EW_DEFINE_CLASS(SkinBin::UserRefInt, XObject)
EW_DEFINE_CLASS(SkinBin::EPGSetupTMSAccount, XObject)
EW_DEFINE_CLASS(SkinBin::RecordIds, XObject)
EW_DEFINE_CLASS(SkinBin::RecordData, XObject)
EW_DEFINE_CLASS(SkinBin::RecordedShowData, SkinBin::RecordData)
EW_DEFINE_CLASS(SkinBin::RecordPlaybackData, SkinBin::RecordData)
EW_DEFINE_CLASS(SkinBin::ScheduledRecordData, SkinBin::RecordData)
EW_DEFINE_CLASS(SkinBin::DB_RecordedInfo, XObject)
EW_DEFINE_CLASS(SkinBin::DB_RecordPlaybackInfo, XObject)
EW_DEFINE_CLASS(SkinBin::DB_ScheduledInfo, XObject)
EW_DEFINE_CLASS(SkinBin::RecordPlaybackStatus, XObject)
EW_DEFINE_CLASS(SkinBin::USBDiskStatus, XObject)
EW_DEFINE_CLASS(SkinBin::ClosedCaptionService, XObject)
EW_DEFINE_CLASS(SkinBin::CurrentAudioServiceInfo, XObject)
EW_DEFINE_CLASS(SkinBin::CurrentChannelInfo, XObject)
EW_DEFINE_CLASS(SkinBin::VirtualChannels, XObject)

namespace SkinBin {

namespace {

// Copies the tm fields as they are, so Month counts from 0 and Year from 1900: 0 seconds gives Day
// 1, Month 0, Year 70, WeekDay 4. The seconds must already be local time, since gmtime_r applies
// no zone. A value it cannot convert leaves the record untouched.
void SetTime(Structures::LocalTime* time, int64_t seconds) {
  std::time_t value = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!gmtime_r(&value, &tm)) return;
  time->Second = tm.tm_sec;
  time->Minute = tm.tm_min;
  time->Hour = tm.tm_hour;
  time->Day = tm.tm_mday;
  time->Month = tm.tm_mon;
  time->Year = tm.tm_year;
  time->WeekDay = tm.tm_wday;
  time->YearDay = tm.tm_yday;
  time->DaylightSaving = tm.tm_isdst;
}

// A template because Info2, RecordId and Info3 are declared separately in the two recorded classes
// and not in RecordData. SetTime writes into the time objects that the RecordData constructor
// creates, so they must not be null.
template <class Show>
void FillRecorded(Show* record, const XPM_RecordedShow& show, int32_t id) {
  record->TunerId = show.tuner_id;
  record->AntCable = show.ant_cable;
  record->Major = show.major;
  record->Minor = show.minor;
  record->ChannelName = TextOf(show.channel_name);
  SetTime(record->StartTime, show.start_seconds);
  record->Duration = show.duration;
  record->Title = TextOf(show.title);
  record->Description = TextOf(show.description);
  record->Rating = show.rating;
  record->StatusIcon = show.status_icon != 0;
  record->Info3 = TextOf(show.info3);
  record->Info1 = show.info1;
  SetTime(record->RecordStartTime, show.record_start);
  record->RecordDuration = show.record_duration;
  record->Info2 = static_cast<uint8_t>(show.info2 & 0xFF);
  record->RecordId = id;
}

ScheduledRecordData* NewScheduled(const DB_ScheduledShow& show) {
  auto* record = Ew::New<ScheduledRecordData>();
  record->Major = show.major;
  record->Minor = show.minor;
  record->TunerId = show.tuner_id;
  record->AntCable = show.ant_cable;
  record->ScheduleKey = show.schedule_key;
  SetTime(record->StartTime, show.start_seconds);
  record->Duration = show.duration;
  record->Title = TextOf(show.title);
  record->Description = TextOf(show.description);
  record->Rating = show.rating;
  record->StatusIcon = show.status_icon != 0;
  record->Info6 = show.info6;
  record->Info1 = show.info1;
  record->Info5 = show.info5;
  record->Info2 = static_cast<uint8_t>(show.info2 & 0xFF);
  record->Info7 = show.info7;
  record->ChannelName = TextOf(show.channel_name);
  return record;
}

// The id count of a count call: 0 when the call failed, at most the capacity.
int32_t CheckedCount(int status, int32_t reported, int32_t capacity) {
  // A failed call counts as empty whatever it reported; otherwise 1200 becomes 1000 for a capacity
  // of 1000, and a negative count becomes 0.
  if (status != 0) return 0;
  return std::clamp<int32_t>(reported, 0, capacity);
}

}  // namespace

Structures::LocalTime* LocalTimeOfSeconds(int64_t seconds) {
  auto* time = Ew::New<Structures::LocalTime>();
  SetTime(time, seconds);
  return time;
}

RecordData::RecordData(XObject* link, XHandle argument) : XObject(link, argument) {
  RecordStartTime = Ew::New<Structures::LocalTime>();
  StartTime = Ew::New<Structures::LocalTime>();
}

USBDiskStatus::USBDiskStatus(XObject* link, XHandle argument) : XObject(link, argument) {
  MountPoint = EwNewStringAnsi("---");
  FileSystem = EwNewStringAnsi("---");
}

CurrentAudioServiceInfo::CurrentAudioServiceInfo(XObject* link, XHandle argument) : XObject(link, argument) {
  Name = EwNewStringAnsi("WBC");
  Language = EwNewStringAnsi("WBC");
}

CurrentChannelInfo::CurrentChannelInfo(XObject* link, XHandle argument) : XObject(link, argument) {
  ChannelName = EwNewStringAnsi("WBC");
}

void DB_RecordedInfo::GetEventInfoByCount(int32_t) {
  // Releases the old records, so a show that fails to load below leaves an empty slot and not a
  // stale record.
  for (int32_t i = 0; i < std::min(NumEvents, Capacity); ++i) Events[i] = nullptr;
  auto* ids = Ew::New<RecordIds>();
  int32_t reported = 0;
  // RecordIds has the same capacity as this list, which the middleware is told as the limit;
  // change both together.
  int status = XPM_Get_All_Recorded_Show_Counts(&reported, ids->Ids, Capacity);
  int32_t count = CheckedCount(status, reported, Capacity);
  // The middleware lists the oldest first: the preview shows the three
  // most recent, newest first.
  int32_t first = 0, step = 1;
  if (PreviewOnly && count > 0) {
    // Takes the last index before the count is cut to 3: with 5 ids the loop reads indexes 4, 3
    // and 2.
    first = count - 1;
    step = -1;
    count = std::min(count, 3);
  }
  NumEvents = count;
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = ids->Ids[first + step * i];
    XPM_RecordedShow show{};
    if (XPM_Get_Recorded_Show(id, &show) != 0) continue;
    auto* record = Ew::New<RecordedShowData>();
    FillRecorded(record, show, id);
    Events[i] = record;
  }
}

void DB_RecordPlaybackInfo::GetEventInfoByCount(int32_t) {
  for (int32_t i = 0; i < std::min(NumEvents, Capacity); ++i) Events[i] = nullptr;
  // The folder goes to the middleware as an 8-bit text of at most 64 bytes.
  char path[64] = {};
  // The limit of 63 leaves the last zero byte in place, so the path stays terminated.
  EwStringToAnsi(Path, path, sizeof path - 1, '?');
  auto* ids = Ew::New<RecordIds>();
  int32_t reported = 0;
  int status = XPM_Get_All_Recorded_Show_Counts_with_Path(path, SortType, &reported, ids->Ids, Capacity);
  int32_t count = CheckedCount(status, reported, Capacity);
  NumEvents = count;
  for (int32_t i = 0; i < count; ++i) {
    XPM_RecordedShow show{};
    if (XPM_Get_Recorded_Show_with_Path(path, ids->Ids[i], &show) != 0) continue;
    auto* record = Ew::New<RecordPlaybackData>();
    FillRecorded(record, show, ids->Ids[i]);
    record->Info4 = show.info4;
    Events[i] = record;
  }
}

void DB_ScheduledInfo::GetEventInfoByCount(int32_t count, int64_t now) {
  for (int32_t i = 0; i < std::min(NumEvents, Capacity); ++i) Events[i] = nullptr;
  // Zeroed before the early returns, so a count of 0 or a failed first read leaves a valid empty
  // list.
  NumEvents = 0;
  DB_Delete_Scheduled_Event_Via_Starttime(now);
  XPM_Check_Update_Scheduled_Data_Status();
  int32_t wanted = std::min(count, Capacity);
  if (wanted <= 0) return;
  DB_ScheduledShow show{};
  if (DB_Get_First_Scheduled_Show(now, &show) != 0) return;
  Events[0] = NewScheduled(show);
  NumEvents = 1;
  while (NumEvents < wanted) {
    DB_ScheduledShow next{};
    // The start time and key of the last show find the next; without the copy at the end of the
    // loop the same show would be fetched again and again. A failure ends the list here, so it has
    // no gaps.
    if (DB_Get_Scheduled_Show_Next(show.start_seconds, show.schedule_key, &next) != 0) break;
    Events[NumEvents++] = NewScheduled(next);
    show = next;
  }
}

}  // namespace SkinBin
