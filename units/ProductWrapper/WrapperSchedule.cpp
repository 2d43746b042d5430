// The recording database's scheduled-show rows of the recording timers: the
// row written with a new timer, later edits carried over field by field,
// the timer ids, the on-timer's cancellation and the write-back of the
// timers in conflict.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/db_records.h"
#include "platform/db_schedule.h"
#include "platform/xpm_channels.h"
#include "runtime/ewdebug.h"
#include "runtime/ewstring.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Wrapper/TimerRecord.h"

namespace SkinBin {

namespace {

// Keeps the scheduled-show rows in step with the timer records. A new timer's row is built from
// its record, channel name and programme text; an edit compares the old and new records and sends
// the database just the fields that differ. Writing back conflicting timers joins the two halves:
// it reads each stored timer, saves its replacement and passes both to the comparison. A channel
// whose name cannot be found is written with the placeholder text.
constexpr int32_t TimesTypeOnce = 4;
const char* const Unknown = "---";

// A line of the schedule's trace: on the traces' stream, never among the
// console's replies on standard output.
__attribute__((format(printf, 1, 2))) void TraceSchedule(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  // Text beyond 255 characters is cut. The finished line is then passed on as an argument, so a
  // percent sign in a channel name or title is not read as a format.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  EwTrace("%s", EwNewStringAnsi(line));
}

// An 8-bit copy of a text cut to its buffer; empty for none.
template <size_t N>
struct ScheduleAnsi {
  char bytes[N] = {};
  explicit ScheduleAnsi(XString text) {
    if (text) EwStringToAnsi(text, bytes, N, '?');
  }
};

// The row keeps no start-early and end-delay of its own.
XPM_TimerRecord RowRecord(const Structures::TimerData* timer) { return ::Wrapper::TimerRecordOf(timer); }

}  // namespace

int32_t Wrapper::DB_InsertScheduledData(Structures::TimerData* timer, XString title, XString description) {
  if (!timer) return 1;
  Structures::ChannelData* channel = GetChannelInfo(timer->Major, timer->Minor);
  ScheduleAnsi<DB_CHANNEL_NAME_SIZE> name(channel ? static_cast<XString>(channel->Name) : EwNewStringAnsi(Unknown));
  ScheduleAnsi<DB_SCHEDULE_TITLE_SIZE> titleText(title);
  ScheduleAnsi<DB_DESCRIPTION_SIZE> descriptionText(description);
  // A timer set by hand names the guide's programme at its channel and time.
  if (!titleText.bytes[0] || std::strcmp(titleText.bytes, Unknown) == 0) {
    // The programme is taken only if the timer starts inside it, with the end excluded: one
    // starting at second 72000 and lasting 30 minutes ends at 73800, so a timer at 73799 matches
    // and one at 73800 does not.
    DB_ProgramInfo program{};
    int64_t start = NetworkSecondsOf(timer->StartTime);
    if (DB_Get_Program_Info(timer->Major, timer->Minor, start, timer->Source != 0, AntCableIn, &program) == 0 &&
        program.title[0] && program.start_seconds <= start &&
        start < program.start_seconds + int64_t{program.duration} * 60) {
      // The length is bounded by the source array, so a title that fills it without a terminator
      // is not read past its end.
      std::snprintf(titleText.bytes, sizeof titleText.bytes, "%.*s",
                    static_cast<int>(strnlen(program.title, sizeof program.title)), program.title);
      std::snprintf(descriptionText.bytes, sizeof descriptionText.bytes, "%.*s",
                    static_cast<int>(strnlen(program.description, sizeof program.description)),
                    program.description);
    }
  }
  return DB_Insert_Scheduled_Data(timer->TimerId, RowRecord(timer), 0, 0, name.bytes, titleText.bytes,
                                  descriptionText.bytes);
}

int32_t Wrapper::DB_UpdateScheduledData(Structures::TimerData* old, Structures::TimerData* fresh) {
  if (!old || !fresh || old->TimerId != fresh->TimerId) return 1;
  int32_t id = fresh->TimerId;
  // Compared as seconds because each record points to a time object; the pointers could differ for
  // equal times.
  int64_t oldStart = SecondsOfLocalTime(old->StartTime), newStart = SecondsOfLocalTime(fresh->StartTime);
  if (old->TimesType != fresh->TimesType) DB_Update_Scheduled_Show_Dayofweek(id, fresh->TimesType);
  if (old->Duration != fresh->Duration) DB_Update_Scheduled_Show_Duration(id, fresh->Duration);
  if (oldStart != newStart) DB_Update_Scheduled_Show_Starttime(id, newStart);
  if (old->Source != fresh->Source) DB_Update_Scheduled_Show_TunerId(id, fresh->Source != 0);
  if (old->Major != fresh->Major || old->Minor != fresh->Minor || old->Source != fresh->Source) {
    TraceSchedule("DB_UpdateScheduledData: update schedule channel %d.%d", fresh->Major, fresh->Minor);
    DB_Update_Scheduled_Show_Channel(id, fresh->Major, fresh->Minor);
    char name[DB_STATION_SIZE];
    // The placeholder goes in first, so a failed lookup overwrites the old channel's name rather
    // than leaving it on the row; the title below works the same way.
    std::snprintf(name, sizeof name, "%s", Unknown);
    XPM_ChannelInfo info{};
    if (XPM_GetChannelInfo(fresh->Major, fresh->Minor, &info) == 0) {
      std::snprintf(name, sizeof name, "%.*s", static_cast<int>(strnlen(info.name, sizeof info.name)), info.name);
      TraceSchedule("DB_UpdateScheduledData: channel name from channel info is %s", name);
    }
    TraceSchedule("DB_UpdateScheduledData: update schedule channel name %s", name);
    DB_Update_Scheduled_Show_Station(id, name);
    char title[DB_PROGRAM_TITLE_SIZE];
    std::snprintf(title, sizeof title, "%s", Unknown);
    DB_ProgramInfo program{};
    if (DB_Get_Program_Info(fresh->Major, fresh->Minor, NetworkSecondsOf(fresh->StartTime), fresh->Source != 0,
                            AntCableIn, &program) == 0) {
      std::snprintf(title, sizeof title, "%.*s", static_cast<int>(strnlen(program.title, sizeof program.title)),
                    program.title);
      TraceSchedule("DB_UpdateScheduledData: channel title from database is %s", title);
    }
    TraceSchedule("DB_UpdateScheduledData: update schedule channel title %s", title);
    DB_Update_Scheduled_Show_Title(id, title);
  }
  if (old->Enable != fresh->Enable) DB_Update_Scheduled_Show_Active(id, fresh->Enable);
  return 0;
}

// Ids run from 0 to DB_TIMER_ID_COUNT - 1; any other gets 1 without reaching the database.
int32_t Wrapper::DB_CheckInTimerId(int32_t id) {
  return id >= 0 && id < DB_TIMER_ID_COUNT ? DB_CheckIn_Timer(id) : 1;
}

int32_t Wrapper::DB_CheckOutTimerId(int32_t id) {
  return id >= 0 && id < DB_TIMER_ID_COUNT ? DB_CheckOut_Timer(id) : 1;
}

int32_t Wrapper::GetScheduleIdByTimerId(int32_t timerId) {
  // Stays 0 if the lookup writes no id, as its status is not passed on.
  int32_t id = 0;
  DB_Get_ScheduledID(timerId, &id);
  return id;
}

void Wrapper::CancelOnTimer(bool flag) {
  if (flag && EditedTimer && EditedTimer->TimesType == TimesTypeOnce) {
    // The record must be disabled before SetTimer(nullptr), which stands for the edited record. A
    // timer of another TimesType stays enabled.
    EditedTimer->Enable = false;
    SetTimer(nullptr);
    DB_Update_Scheduled_Show_Active(EditedTimer->TimerId, 0);
  }
  XString key = EwNewStringAnsi("OnTimer_Time");
  // Runs whatever the flag: without the stored instant, OnTimerJustDue no longer reports a due
  // on-timer.
  if (Store() && Store()->GetInteger(key) != 0) Store()->RemoveString(key);
}

void ConflictTimerInfo::UpdateAllTimers(Wrapper* device) {
  if (!device || NumEvents < 1) return;
  // The stored timers are read as they are, not as a screen may be editing them.
  device->TimerEditing = false;
  for (int32_t i = 0; i < NumEvents && i < Capacity; ++i) {
    ConflictTimerData* entry = Events[i];
    if (!entry || !entry->Timer) continue;
    // Read before SetTimer replaces it, since the update needs the old values to find what
    // changed. If none is stored, DB_UpdateScheduledData returns 1 and touches no row.
    Structures::TimerData* stored = device->GetTimer(entry->TimerId);
    device->SetTimer(entry->Timer);
    device->DB_UpdateScheduledData(stored, entry->Timer);
  }
  device->TimerEditing = true;
}

}  // namespace SkinBin
