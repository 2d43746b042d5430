// TV timers: the middleware's 100-byte timer record, the active timer and the
// edit buffer through which a dialog changes several fields and writes once.
#include <cstring>

#include "platform/xpm_timer.h"
#include "units/Wrapper/TimerRecord.h"
#include "units/Wrapper/Trace.h"
#include "units/Wrapper/Wrapper.h"

namespace Wrapper {

namespace {

// Converts timers between objects and the middleware's byte record, and offers single timer fields
// as properties. While TimerEditing is set and an EditedTimer exists, property setters change that
// object alone, and SetTimer with null writes it in one go. Otherwise each setter reads the timer
// named by ActiveTimerId, changes one field and writes the record back. The getters choose their
// timer the same way and fall back on the last cached value when none can be read.
constexpr int32_t NothingToWrite = 1;

// The record's words are little-endian whatever the host.
int32_t Word(const XPM_TimerRecord& record, int offset) {
  const uint8_t* b = record.bytes + offset;
  // Each byte is widened to unsigned before its shift, so a high top byte cannot overflow a signed
  // int. Bytes 2C 01 00 00 give 300.
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                              static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
}

void PutWord(XPM_TimerRecord& record, int offset, int32_t value) {
  // Unsigned bits make the shifts well defined for negative values; -1 is written as four FF
  // bytes.
  auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) record.bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Reads the timer without a null test, so callers check it first.
void TraceTimer(const Structures::TimerData* timer) {
  EwTrace("%s%i%s%i%s%i%s%i%s%i%s%i%s%i%s%i", EwNewStringAnsi("Timer"), timer->TimerId, EwNewStringAnsi(" duration "),
          timer->Duration, EwNewStringAnsi(" days "), timer->DaysOfWeek, EwNewStringAnsi(" source "), timer->Source,
          EwNewStringAnsi(" major "), timer->Major, EwNewStringAnsi(" minor "), timer->Minor,
          EwNewStringAnsi(" enable "), timer->Enable ? 1 : 0, EwNewStringAnsi(" map "), timer->MapId);
}

}  // namespace

XPM_TimerRecord TimerRecordOf(const Structures::TimerData* timer) {
  // Zero-filled, so bytes not written below, such as 44 to 51, go out as 0. So do the start-time
  // bytes 8 to 43 when the timer has no StartTime.
  XPM_TimerRecord record{};
  PutWord(record, 0, timer->Aux3);
  PutWord(record, 4, timer->Enable ? 1 : 0);
  if (const Structures::LocalTime* start = timer->StartTime) {
    const int32_t words[9] = {start->Second,  start->Minute,  start->Hour,    start->Day,           start->Month,
                              start->Year,    start->WeekDay, start->YearDay, start->DaylightSaving};
    // The order of the nine words must match the offsets GetTimer reads. Year, at index 5, lands
    // at 8 + 20 = 28.
    for (int i = 0; i < 9; ++i) PutWord(record, 8 + 4 * i, words[i]);
  }
  PutWord(record, 52, timer->Duration);
  PutWord(record, 56, timer->DaysOfWeek);
  PutWord(record, 60, timer->Source);
  PutWord(record, 64, timer->Major);
  PutWord(record, 68, timer->Minor);
  PutWord(record, 72, timer->Aux1);
  PutWord(record, 76, timer->TimesType);
  PutWord(record, 80, timer->Aux2);
  PutWord(record, 84, timer->SourceType);
  PutWord(record, 88, timer->MapId);
  return record;
}

Structures::TimerData* Wrapper::GetTimer(int32_t id) {
  XPM_TimerRecord record{};
  // A failed read returns null and leaves the edit buffer as it was.
  if (XPM_GetTimer(id, &record) != 0) return nullptr;
  auto* timer = Ew::New<Structures::TimerData>();
  auto* start = Ew::New<Structures::LocalTime>();
  timer->TimerId = id;
  timer->StartTime = start;
  timer->Aux3 = Word(record, 0);
  // Only the lowest byte of this word is tested, the one in which TimerRecordOf puts its 1.
  timer->Enable = static_cast<int8_t>(record.bytes[4]) != 0;
  start->Second = Word(record, 8);
  start->Minute = Word(record, 12);
  start->Hour = Word(record, 16);
  start->Day = Word(record, 20);
  start->Month = Word(record, 24);
  start->Year = Word(record, 28);
  start->WeekDay = Word(record, 32);
  start->YearDay = Word(record, 36);
  start->DaylightSaving = Word(record, 40);
  timer->Duration = Word(record, 52);
  timer->DaysOfWeek = Word(record, 56);
  timer->Source = Word(record, 60);
  // The low 16 bits are sign-extended, so FFFF in the record comes back as -1.
  timer->Major = static_cast<int16_t>(Word(record, 64) & 0xFFFF);
  timer->Minor = static_cast<int16_t>(Word(record, 68) & 0xFFFF);
  timer->Aux1 = Word(record, 72);
  timer->TimesType = Word(record, 76);
  timer->Aux2 = Word(record, 80);
  timer->SourceType = Word(record, 84);
  timer->MapId = Word(record, 88);
  timer->StartEarly = Word(record, 92);
  timer->EndDelay = Word(record, 96);
  // While editing, a timer read here becomes the edit buffer, and the setters that follow act on
  // it.
  if (TimerEditing) EditedTimer = timer;
  TraceTimer(timer);
  EwTrace("%s%i%s%i%s%i%s%i%s%i%s%i", EwNewStringAnsi("Timer.StartTime"), start->Year + 1900, EwNewStringAnsi("-"),
          start->Month, EwNewStringAnsi("-"), start->Day, EwNewStringAnsi(" "), start->Hour, EwNewStringAnsi(":"),
          start->Minute, EwNewStringAnsi(":"), start->Second);
  return timer;
}

int32_t Wrapper::SetTimer(Structures::TimerData* timer) {
  // A refused write must not look like a written timer.
  if (GetOSDLock()) return Refused;
  // Null stands for the edit buffer and is accepted only while editing with a buffer present;
  // otherwise nothing is sent.
  if (!timer) {
    if (!TimerEditing || !EditedTimer) return NothingToWrite;
    timer = EditedTimer;
  }
  TraceTimer(timer);
  XPM_TimerRecord record = TimerRecordOf(timer);
  // TimerRecordOf leaves both margins at 0. Without these two lines every write would clear them.
  PutWord(record, 92, timer->StartEarly);
  PutWord(record, 96, timer->EndDelay);
  return XPM_SetTimer(timer->TimerId, record);
}

Structures::TimerData* Wrapper::OnSetActiveTimerId(int32_t id) {
  ActiveTimerId = id;
  Structures::TimerData* timer = GetTimer(id);
  // Set whether or not editing is on, unlike in GetTimer. A failed read clears the buffer, so
  // edits cannot land in the previous timer.
  EditedTimer = timer;
  if (timer) timer->TimerId = id;
  return timer;
}

// On success the new id also becomes the active timer; on failure -1 is returned and the active
// timer stays.
int32_t Wrapper::GetFirstAvailableTimerId() {
  int id = 0;
  if (DB_Get_TimerId(&id) != 0) return -1;
  OnSetActiveTimerId(id);
  return id;
}

bool Wrapper::IsTimerValid(int32_t id) {
  Structures::TimerData* timer = GetTimer(id);
  // A timer without any day set counts as not valid, even though its record can be read.
  return timer && timer->DaysOfWeek != 0;
}

int32_t Wrapper::GetDaysOfWeek(bool sunday, bool monday, bool tuesday, bool wednesday, bool thursday, bool friday,
                               bool saturday) const {
  const bool days[7] = {sunday, monday, tuesday, wednesday, thursday, friday, saturday};
  int32_t mask = 0;
  // Bit 0 is Sunday and bit 6 Saturday, so Monday and Friday give 2 + 32 = 34.
  for (int day = 0; day < 7; ++day)
    if (days[day]) mask |= 1 << day;
  return mask;
}

// The cached member changes first and keeps the value even if no timer can be read; the next
// successful get replaces it.
void Wrapper::SetTimerProperty(int32_t& cached, int32_t value, TimerWrite write) {
  cached = value;
  if (TimerEditing && EditedTimer) {
    write(EditedTimer, value);
    return;
  }
  // The whole timer is read first because SetTimer writes a whole record; the other fields go back
  // as they came.
  Structures::TimerData* active = GetTimer(ActiveTimerId);
  if (!active) return;
  write(active, value);
  SetTimer(active);
}

int32_t Wrapper::GetTimerProperty(int32_t& cached, TimerRead read) {
  const Structures::TimerData* timer = TimerEditing && EditedTimer ? EditedTimer.get() : GetTimer(ActiveTimerId);
  if (timer) cached = read(timer);
  return cached;
}

void Wrapper::OnSetEnableTimer(int32_t value) {
  SetTimerProperty(EnableTimer, value, [](Structures::TimerData* t, int32_t v) { t->Enable = v != 0; });
}
// Reads back 0 or 1, so a value of 5 set before returns as 1.
int32_t Wrapper::OnGetEnableTimer() {
  return GetTimerProperty(EnableTimer, [](const Structures::TimerData* t) -> int32_t { return t->Enable ? 1 : 0; });
}
void Wrapper::OnSetTimerSource(int32_t value) {
  SetTimerProperty(TimerSource, value, [](Structures::TimerData* t, int32_t v) { t->Source = v; });
}
int32_t Wrapper::OnGetTimerSource() {
  return GetTimerProperty(TimerSource, [](const Structures::TimerData* t) { return t->Source; });
}
void Wrapper::OnSetTimerDuration(int32_t value) {
  SetTimerProperty(TimerDuration, value, [](Structures::TimerData* t, int32_t v) { t->Duration = v; });
}
int32_t Wrapper::OnGetTimerDuration() {
  return GetTimerProperty(TimerDuration, [](const Structures::TimerData* t) { return t->Duration; });
}
void Wrapper::OnSetTimerDaysOfWeek(int32_t value) {
  SetTimerProperty(TimerDaysOfWeek, value, [](Structures::TimerData* t, int32_t v) { t->DaysOfWeek = v; });
}
int32_t Wrapper::OnGetTimerDaysOfWeek() {
  return GetTimerProperty(TimerDaysOfWeek, [](const Structures::TimerData* t) { return t->DaysOfWeek; });
}
void Wrapper::OnSetTimerChannel(int32_t packed) {
  SetTimerProperty(TimerChannel, packed, [](Structures::TimerData* t, int32_t v) {
    // The upper half holds the major number and the lower the minor: 327681 is 5 * 65536 + 1,
    // channel 5.1. The cast below sign-extends the lower half, so FFFF becomes -1.
    t->Major = v >> 16;
    t->Minor = static_cast<int16_t>(v & 0xFFFF);
  });
}
int32_t Wrapper::OnGetTimerChannel() {
  return GetTimerProperty(TimerChannel, [](const Structures::TimerData* t) {
    // The mask keeps a negative minor out of the major half: 5 and -1 pack to 0005FFFF. Shifting
    // as unsigned avoids trouble with a negative major.
    return static_cast<int32_t>(static_cast<uint32_t>(t->Major) << 16 | (static_cast<uint32_t>(t->Minor) & 0xFFFFu));
  });
}
void Wrapper::OnSetTimerTimesType(int32_t value) {
  SetTimerProperty(TimerTimesType, value, [](Structures::TimerData* t, int32_t v) { t->TimesType = v; });
}
int32_t Wrapper::OnGetTimerTimesType() {
  return GetTimerProperty(TimerTimesType, [](const Structures::TimerData* t) { return t->TimesType; });
}
void Wrapper::OnSetTimerSourceType(int32_t value) {
  SetTimerProperty(TimerSourceType, value, [](Structures::TimerData* t, int32_t v) { t->SourceType = v; });
}
int32_t Wrapper::OnGetTimerSourceType() {
  return GetTimerProperty(TimerSourceType, [](const Structures::TimerData* t) { return t->SourceType; });
}
void Wrapper::OnSetTimerMapId(int32_t value) {
  SetTimerProperty(TimerMapId, value, [](Structures::TimerData* t, int32_t v) { t->MapId = v; });
}
int32_t Wrapper::OnGetTimerMapId() {
  return GetTimerProperty(TimerMapId, [](const Structures::TimerData* t) { return t->MapId; });
}
void Wrapper::OnSetTimerStartEarly(int32_t value) {
  SetTimerProperty(TimerStartEarly, value, [](Structures::TimerData* t, int32_t v) { t->StartEarly = v; });
}
int32_t Wrapper::OnGetTimerStartEarly() {
  return GetTimerProperty(TimerStartEarly, [](const Structures::TimerData* t) { return t->StartEarly; });
}
void Wrapper::OnSetTimerEndDelay(int32_t value) {
  SetTimerProperty(TimerEndDelay, value, [](Structures::TimerData* t, int32_t v) { t->EndDelay = v; });
}
int32_t Wrapper::OnGetTimerEndDelay() {
  return GetTimerProperty(TimerEndDelay, [](const Structures::TimerData* t) { return t->EndDelay; });
}

// The start time is an object: the record's own object is shared, not copied.
void Wrapper::OnSetTimerStartTime(Structures::LocalTime* time) {
  TimerStartTime = time;
  if (TimerEditing && EditedTimer) {
    // Nothing is sent yet. Later changes to this object also show in the edit buffer, and so in
    // the record written from it.
    EditedTimer->StartTime = time;
    return;
  }
  Structures::TimerData* active = GetTimer(ActiveTimerId);
  if (!active) return;
  active->StartTime = time;
  SetTimer(active);
}

Structures::LocalTime* Wrapper::OnGetTimerStartTime() {
  Structures::TimerData* timer = TimerEditing && EditedTimer ? EditedTimer.get() : GetTimer(ActiveTimerId);
  // Hands out the timer's own object. While editing, changing it changes the edit buffer;
  // otherwise it belongs to a freshly read timer, and a change reaches the middleware only through
  // a write.
  if (timer) TimerStartTime = timer->StartTime;
  return TimerStartTime;
}

}  // namespace Wrapper
