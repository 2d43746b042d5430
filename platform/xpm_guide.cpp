/*
 * Answers the television guide calls from state in memory: clock conversions, the analog
 * programme, event lists copied out of the guide database, and the guide-data service's selection,
 * line-up and account. Each C function takes lineup::Lock(), which guards the one GuideState they
 * share. Most XPM_ calls open a lineup::Call, and an injected result returns before arguments are
 * checked or state is touched. An account check needs XPM_Setup_TMS_Account first, then
 * XPM_Check_TMS_Account, whose verdict arrives later as a report. SaveState and LoadState carry
 * just the three line-up texts across runs.
 */
#include "platform/xpm_guide.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/bkni.h"
#include "platform/db_records.h"
#include "platform/guide_internal.h"
#include "platform/xpm_event_kinds.h"
#include "platform/xpm_lineup.h"
#include "platform/xpm_settings_state.h"
#include "platform/xpm_status.h"

// Complete only here: callers hold a bare pointer and go through the count, info and release
// calls. The events are copies, so later changes to the database don't reach a list already handed
// out.
struct XPM_EventList {
  std::vector<XPM_EventInfo> events;
};

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

struct GuideState {
  bool analog = false;
  std::string title, text;
  int32_t duration = 0, flag = 0;
  int32_t selection = 0;
  std::string country = "US", system_type = "LocalBroadcast", lineup;
  // What the set has submitted but the service has not yet judged; the service_ fields below hold
  // what it is judged against.
  std::string pending_user, pending_password;
  bool service_known = false;
  std::string service_user, service_password;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The reference is returned without locking; callers hold the lock while they use it.
GuideState& GuideData() {
  static GuideState state;
  return state;
}

void Wipe(std::string& secret) {
  // Writes through a volatile pointer must be carried out; plain ones could be dropped as dead
  // stores just before the clear.
  volatile char* bytes = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) bytes[i] = 0;
  secret.clear();
}

// Null fails, an empty text passes. The scan stops at XPM_TMS_TEXT_SIZE bytes, so an unterminated
// text is not read beyond that, and an accepted text leaves room for its terminator.
bool ShortText(const char* text) { return text && strnlen(text, XPM_TMS_TEXT_SIZE) < XPM_TMS_TEXT_SIZE; }

// Allocates with BKNI_Malloc because the receiver releases the text with BKNI_Free. An empty text
// still gets a one-byte block; null means the allocation failed.
char* Copy(const std::string& text) {
  auto* bytes = static_cast<char*>(BKNI_Malloc(text.size() + 1));
  if (bytes) std::memcpy(bytes, text.c_str(), text.size() + 1);
  return bytes;
}

}  // namespace

extern "C" {

uint32_t XPM_GetCurrentNetworkTime(void) {
  Guard guard(lineup::Lock());
  const int64_t now = settings::InstantSeconds();
  // Instants that 32 bits cannot hold become 0, the value for an unreadable clock, rather than
  // wrapping round to a plausible time.
  return now < 0 || now > UINT32_MAX ? 0 : static_cast<uint32_t>(now);
}

int XPM_NetworkSeconds2LocalTime(uint32_t seconds, XPM_LocalTime* time) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_NetworkSeconds2LocalTime", "%u", seconds);
  if (call.Injected()) return call.Done(call.Injected());
  if (!time) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *time = settings::LocalTimeAt(seconds);
  return call.Done(0);
}

int XPM_LocalTime2NetworkSeconds(XPM_LocalTime time, uint32_t* seconds) {
  Guard guard(lineup::Lock());
  // The year counts from 1900 and the month from 0, so year 110, month 2, day 14 is logged as
  // 2010-03-14.
  lineup::Call call("XPM_LocalTime2NetworkSeconds", "%04d-%02d-%02d %02d:%02d:%02d, %d", time.year + 1900,
                    time.month + 1, time.day, time.hour, time.minute, time.second, time.daylight_saving);
  if (call.Injected()) return call.Done(call.Injected());
  if (!seconds) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  const int64_t instant = settings::InstantOfLocalTime(time);
  // Checked while still 64 bits wide, before the narrowing cast; on failure *seconds is left
  // unwritten.
  if (instant < 0 || instant > UINT32_MAX) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *seconds = static_cast<uint32_t>(instant);
  call.Out("%u", *seconds);
  return call.Done(0);
}

int XPM_GetCurrentEventInformation(XPM_EventInformation** info) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetCurrentEventInformation");
  if (call.Injected()) return call.Done(call.Injected());
  const GuideState& s = GuideData();
  if (!info) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *info = nullptr;
  if (!s.analog) return call.Done(XPM_ERR_NO_SUCH_CHANNEL);
  auto* record = static_cast<XPM_EventInformation*>(BKNI_Malloc(sizeof(XPM_EventInformation)));
  if (!record) return call.Done(XPM_ERR_BUSY);
  *record = {};
  // The announcement carries no terminator: only the lengths bound the texts.
  record->title = Copy(s.title);
  record->title_length = static_cast<uint16_t>(s.title.size());
  record->text = Copy(s.text);
  record->text_length = static_cast<uint16_t>(s.text.size());
  record->number1 = 0x20000000;
  record->number2 = 0;
  record->duration = s.duration;
  record->flag = s.flag;
  *info = record;
  call.Out("\"%s\", %d", s.title.c_str(), s.duration);
  return call.Done(0);
}

// Builds the list by walking the database: the first lookup starts at `from`, each later one at
// the start of the event just found. The first non-zero status ends the walk without failing the
// call, so fewer than `count` events, or an empty list, is still success. The caller owns the
// list.
int XPM_GetEventsByFixedCount(int32_t major, int32_t minor, uint32_t from, int32_t count, XPM_EventList** events) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetEventsByFixedCount", "%d, %d, %u, %d", major, minor, from, count);
  if (call.Injected()) return call.Done(call.Injected());
  if (!events || count < 1) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  auto* list = new XPM_EventList;
  DB_ProgramInfo program{};
  int64_t last = 0;
  // The middleware carries the same guide the database keeps.
  for (int32_t i = 0; i < count; ++i) {
    int status = i == 0 ? DB_Get_Program_Info(major, minor, from, 0, 0, &program)
                        : DB_Get_Program_Info_Next(major, minor, last, 0, 0, &program);
    if (status != 0) break;
    last = program.start_seconds;
    XPM_EventInfo event{};
    event.start = static_cast<uint32_t>(program.start_seconds);
    // The database keeps minutes and the event carries seconds: 30 becomes 1800.
    event.duration = program.duration * 60;
    // The precision stops the read at the end of the database field even if that has no
    // terminator; snprintf cuts a longer title to fit and terminates it.
    std::snprintf(event.title, sizeof event.title, "%.*s", static_cast<int>(sizeof program.title), program.title);
    std::snprintf(event.text, sizeof event.text, "%.*s", static_cast<int>(sizeof program.description),
                  program.description);
    event.flag = program.flag2;
    list->events.push_back(event);
  }
  *events = list;
  call.Out("%zu", list->events.size());
  return call.Done(0);
}

int XPM_GetEventCount(const XPM_EventList* events, int32_t* count) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetEventCount");
  if (call.Injected()) return call.Done(call.Injected());
  if (!events || !count) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *count = static_cast<int32_t>(events->events.size());
  call.Out("%d", *count);
  return call.Done(0);
}

// Copies the whole event, so the result outlives the list. Valid indexes run from 0 to the count
// less one; an empty list refuses them all.
int XPM_GetEventInfo(const XPM_EventList* events, int32_t index, XPM_EventInfo* info) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_GetEventInfo", "%d", index);
  if (call.Injected()) return call.Done(call.Injected());
  if (!events || !info || index < 0 || index >= static_cast<int32_t>(events->events.size()))
    return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *info = events->events[static_cast<size_t>(index)];
  return call.Done(0);
}

// Does not consult an injected result, so the list is freed in any case. Null is harmless, as
// delete ignores it.
void XPM_ReleaseEvents(XPM_EventList* events) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_ReleaseEvents");
  delete events;
  call.Done(0);
}

// Any value is stored as given, without a range check.
int XPM_Set_EPG_Selection(int32_t selection) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Set_EPG_Selection", "%d", selection);
  if (call.Injected()) return call.Done(call.Injected());
  GuideData().selection = selection;
  return call.Done(0);
}

int XPM_Get_EPG_Selection(int32_t* selection) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_EPG_Selection");
  if (call.Injected()) return call.Done(call.Injected());
  if (!selection) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  *selection = GuideData().selection;
  call.Out("%d", *selection);
  return call.Done(0);
}

int XPM_Get_TMS_Lineup(int32_t kind, char* country, char* system_type, char* lineup) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Get_TMS_Lineup", "%d", kind);
  if (call.Injected()) return call.Done(call.Injected());
  // Kind 1 is the only one answered. Each buffer must hold XPM_TMS_TEXT_SIZE bytes, since that
  // size bounds the copies below.
  if (kind != 1 || !country || !system_type || !lineup) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  std::snprintf(country, XPM_TMS_TEXT_SIZE, "%s", GuideData().country.c_str());
  std::snprintf(system_type, XPM_TMS_TEXT_SIZE, "%s", GuideData().system_type.c_str());
  std::snprintf(lineup, XPM_TMS_TEXT_SIZE, "%s", GuideData().lineup.c_str());
  call.Out("\"%s\", \"%s\", \"%s\"", country, system_type, lineup);
  return call.Done(0);
}

int XPM_Set_TMS_Country_SysType_Lineup(const char* country, const char* system_type, const char* lineup) {
  Guard guard(lineup::Lock());
  // Null is logged as an empty text, because %s must not be given a null pointer; the precision
  // bounds what is read before the lengths are checked.
  lineup::Call call("XPM_Set_TMS_Country_SysType_Lineup", "\"%.63s\", \"%.63s\", \"%.63s\"", country ? country : "",
                    system_type ? system_type : "", lineup ? lineup : "");
  if (call.Injected()) return call.Done(call.Injected());
  // All three are checked before the first is stored, so a refused call leaves the old line-up
  // whole.
  if (!ShortText(country) || !ShortText(system_type) || !ShortText(lineup)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  GuideData().country = country;
  GuideData().system_type = system_type;
  GuideData().lineup = lineup;
  return call.Done(0);
}

int XPM_Setup_TMS_Account(const char* user_name, const char* password) {
  Guard guard(lineup::Lock());
  // The password is a secret: the log names the account only.
  lineup::Call call("XPM_Setup_TMS_Account", "\"%.63s\"", user_name ? user_name : "");
  if (call.Injected()) return call.Done(call.Injected());
  if (!ShortText(user_name) || !ShortText(password)) return call.Done(XPM_ERR_INVALID_ARGUMENT);
  // Overwritten before the assignment, which may move to a larger block and release the old one
  // with its contents.
  Wipe(GuideData().pending_password);
  GuideData().pending_user = user_name;
  GuideData().pending_password = password;
  return call.Done(0);
}

int XPM_Check_TMS_Account(void) {
  Guard guard(lineup::Lock());
  lineup::Call call("XPM_Check_TMS_Account");
  if (call.Injected()) return call.Done(call.Injected());
  GuideState& s = GuideData();
  // The service answers later: 0 for a known account, a negative status for
  // a wrong one or for no service to ask.
  int32_t status = !s.service_known ? XPM_TMS_NO_SERVICE
                   : !s.pending_user.empty() && s.pending_user == s.service_user &&
                           s.pending_password == s.service_password
                       ? 0
                       : XPM_TMS_WRONG_ACCOUNT;
  // Has to come before the wipe below, which empties the password passed here. The set's account
  // thus changes at once, ahead of the report.
  if (status == 0) XPMSIM_SetTMSAccount(s.pending_user.c_str(), s.pending_password.c_str());
  // The password serves one check. Repeating the check without a new setup compares an empty
  // password, while the user name stays.
  Wipe(s.pending_password);
  lineup::After(XPM_TMS_CHECK_MS, [status] { lineup::ReportWords(XPM_KIND_CHECK_TMS_ACCOUNT, {status}); });
  return call.Done(0);
}

void XPMSIM_SetAnalogEvent(const char* title, const char* text, int32_t duration, int32_t flag) {
  Guard guard(lineup::Lock());
  GuideState& s = GuideData();
  // Null, not empty, means no programme: XPM_GetCurrentEventInformation then returns
  // XPM_ERR_NO_SUCH_CHANNEL, whereas "" is announced as a programme with an empty title.
  s.analog = title != nullptr;
  s.title = title ? title : "";
  s.text = text ? text : "";
  s.duration = duration;
  s.flag = flag;
}

void XPMSIM_SetTMSServiceAccount(const char* user_name, const char* password) {
  Guard guard(lineup::Lock());
  GuideState& s = GuideData();
  Wipe(s.service_password);
  // Both parts are needed; with either one null, checks report XPM_TMS_NO_SERVICE.
  s.service_known = user_name && password;
  s.service_user = user_name ? user_name : "";
  s.service_password = password ? password : "";
}

void XPMSIM_ResetGuide(void) {
  Guard guard(lineup::Lock());
  // Both passwords are overwritten first, since assigning a fresh state does not promise to erase
  // the old characters.
  Wipe(GuideData().pending_password);
  Wipe(GuideData().service_password);
  GuideData() = GuideState{};
}

}  // extern "C"

namespace guide {

void SaveState(state_text::Writer& out) {
  const GuideState& s = GuideData();
  out.Text("guide.country", s.country);
  out.Text("guide.system_type", s.system_type);
  out.Text("guide.lineup", s.lineup);
}

void LoadState(state_text::Reader& in) {
  GuideState& s = GuideData();
  // Each pair holds a pointer into the state, so the texts are read straight into place. The keys
  // must match those SaveState writes, and the limit leaves room for the terminator
  // XPM_Get_TMS_Lineup adds.
  for (auto [key, text] : {std::pair{"guide.country", &s.country}, std::pair{"guide.system_type", &s.system_type},
                           std::pair{"guide.lineup", &s.lineup}})
    in.Text(key, *text, XPM_TMS_TEXT_SIZE - 1);
}

}  // namespace guide
