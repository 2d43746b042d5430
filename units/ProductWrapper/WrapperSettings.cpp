// Time-zone abbreviations, language names, the country in the register
// table, the on-timer as minutes from now, and the guide-data service's
// selection, line-up, account and set-up keys.
#include <string.h>

#include <cstdio>
#include <string>

#include "platform/xpm_guide.h"
#include "platform/xpm_status.h"
#include "units/ProductWrapper/AnsiText.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

namespace SkinBin {

namespace {

constexpr int32_t OnTimerOff = 10;
constexpr int32_t OnTimerLimitMinutes = 720;
constexpr int32_t OnTimerTimesOnce = 4;
// How long after the on-timer's start a timer wake-up still counts as its.
constexpr int64_t OnTimerWakeSeconds = 300;
// The guide-data service takes 8-bit texts of at most 63 characters.
constexpr size_t ServiceTextSize = 64;
// The clock's automatic update: bit 0 from the channel, bit 1 from the network.
constexpr int32_t AutoTimeFromChannel = 1;
constexpr int32_t AutoTimeFromNetwork = 2;


std::string LowerAnsi(XString text) {
  std::string out;
  for (const XChar* c = text; c && *c; ++c)
    out += static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c > 0xFF ? '?' : *c);
  return out;
}

void TraceTime(const char* text, Structures::LocalTime* time) {
  if (time) EwTrace("%s%i%s%i", Text(text), time->Hour, Text(":"), time->Minute);
}

// An 8-bit copy of a text for the service, wiped when it goes.
struct ServiceText {
  char bytes[ServiceTextSize] = {};
  explicit ServiceText(XString text) { EwStringToAnsi(text, bytes, ServiceTextSize, '?'); }
  ~ServiceText() { explicit_bzero(bytes, sizeof bytes); }
  ServiceText(const ServiceText&) = delete;
  ServiceText& operator=(const ServiceText&) = delete;
};

}  // namespace

XString Wrapper::GetTimeZoneAbbrev() {
  static const char* const Zones[] = {"AK", "HA", "P", "M", "C", "E", "A", "N", "S"};
  if (TimeZone < 0 || TimeZone > 8) return nullptr;
  std::string text = std::string(Zones[TimeZone]) + (DaylightSavingTime == 1 ? "DT" : "ST");
  return Text(text.c_str());
}

XString Wrapper::LanguageFromXPM(XString code) {
  if (!code || !*code) return nullptr;
  std::string lower = LowerAnsi(code);
  if (lower == "eng") return Strings::Text(Strings::SID_LANGUAGE_ENGLISH);
  if (lower == "spa") return Strings::Text(Strings::SID_LANGUAGE_SPANISH);
  if (lower == "fre") return Strings::Text(Strings::SID_LANGUAGE_FRENCH);
  return lower[0] >= 'a' && lower[0] <= 'z' ? code : nullptr;
}

XString Wrapper::GetFullLangName(XString code) {
  // Named in the menu language, as the other language names are.
  static const struct {
    const char* code;
    const XVariant<XStringConst>* name;
  } Names[] = {{"fre", &Strings::SID_LANGUAGE_FRENCH}, {"spa", &Strings::SID_LANGUAGE_SPANISH},
               {"eng", &Strings::SID_LANGUAGE_ENGLISH}, {"ger", &Strings::SID_LANGUAGE_GERMAN},
               {"ita", &Strings::SID_LANGUAGE_ITALIAN}, {"dut", &Strings::SID_LANGUAGE_DUTCH}};
  std::string lower = LowerAnsi(code);
  for (const auto& entry : Names)
    if (lower == entry.code) return Strings::Text(*entry.name);
  return nullptr;
}

int32_t Wrapper::SetCountry(int32_t country) {
  Country = country;
  const char* two = country == 1 ? "CA" : country == 2 ? "MX" : "US";
  const char* three = country == 1 ? "CAN" : country == 2 ? "MEX" : "USA";
  int32_t result = 0;
  for (auto [key, value] : {std::pair{"COUNTRY_2", two}, std::pair{"COUNTRY_3", three}})
    if (EwCompString(GetStringFromRegisterTable(Text(key)), Text(value)) != 0)
      result = PutStringToRegisterTable(Text(key), Text(value));
  return result;
}

void Wrapper::OnSetOnTimerTime(int32_t minutes) {
  OnTimerTime = minutes;
  if (minutes <= 0) return;
  Structures::LocalTime* now = GetCurrentTime();
  if (!now) return;
  // Minutes of real time: the set wakes that many minutes after now on every
  // night of the year, and the record's start carries its daylight flag.
  int64_t due = NetworkSecondsOf(now) + int64_t{minutes} * 60;
  Structures::LocalTime* start = LocalTimeOfNetworkSeconds(due);
  TraceTime("curr timer ", now);
  TraceTime("new timer ", start);
  OnSetTimerHour(start->Hour);
  OnSetTimerMin(start->Minute);
  // The middleware wakes the set on the on-timer's record: its start follows,
  // once. The page's Done writes a record it holds; any other is written here.
  if (TimerEditing && EditedTimer && EditedTimer->TimerId == OnTimerId) {
    EditedTimer->StartTime = start;
    EditedTimer->TimesType = OnTimerTimesOnce;
  } else {
    // Reading timer 0 must not take the place of another timer being edited.
    bool editing = TimerEditing;
    TimerEditing = false;
    Structures::TimerData* timer = GetTimer(OnTimerId);
    TimerEditing = editing;
    if (timer) {
      timer->StartTime = start;
      timer->TimesType = OnTimerTimesOnce;
      SetTimer(timer);
    }
  }
  // Kept as the instant (network seconds), which a change of the clock's
  // daylight time or of the zone does not move.
  if (Store()) Store()->PutInteger(Text("OnTimer_Time"), static_cast<int32_t>(due));
}

bool Wrapper::OnTimerJustDue() {
  int64_t due = Store() ? Store()->GetInteger(Text("OnTimer_Time")) : 0;
  if (due == 0) return false;
  Structures::LocalTime* now = GetCurrentTime();
  int64_t late = now ? NetworkSecondsOf(now) - due : -1;
  return late >= 0 && late <= OnTimerWakeSeconds;
}

int32_t Wrapper::OnGetOnTimerTime() {
  // A start set while the on-timer is off still reads back; with none, or
  // one gone by, the default shows.
  bool enabled = OnGetEnableTimer() != 0;
  int64_t stored = Store() ? Store()->GetInteger(Text("OnTimer_Time")) : 0;
  if (!enabled && stored == 0) return OnTimerOff;
  Structures::LocalTime* now = GetCurrentTime();
  int64_t current = now ? NetworkSecondsOf(now) : 0;
  int64_t difference = stored - current;
  EwTrace("%s%i%s%i", Text("currtick "), static_cast<int32_t>(current), Text(" tick "), static_cast<int32_t>(stored));
  int64_t minutes = difference % 60 == 0 ? difference / 60 : (difference + 60) / 60;
  if (minutes > OnTimerLimitMinutes || minutes < 0) {
    if (enabled) OnSetEnableTimer(0);
    minutes = OnTimerOff;
  }
  OnTimerTime = static_cast<int32_t>(minutes);
  return OnTimerTime;
}

void Wrapper::OnSetEPGSelection(int32_t selection) {
  EPGSelection = selection;
  XPM_Set_EPG_Selection(selection);
  // The broadcast guide keeps the clock on broadcast time; a guide service
  // sets it from the network.
  SetAutoTimeUpdateStatus(selection == 0 ? AutoTimeFromChannel : AutoTimeFromNetwork);
}

int32_t Wrapper::OnGetEPGSelection() {
  int32_t selection = 0;
  XPM_Get_EPG_Selection(&selection);
  EPGSelection = selection;
  return EPGSelection;
}

XString Wrapper::GetCountryLineup() {
  char country[XPM_TMS_TEXT_SIZE] = "", system[XPM_TMS_TEXT_SIZE] = "", lineup[XPM_TMS_TEXT_SIZE] = "";
  if (XPM_Get_TMS_Lineup(1, country, system, lineup) != 0) return nullptr;
  return Text(std::string(lineup, strnlen(lineup, sizeof lineup)).c_str());
}

void Wrapper::SetCountryLineup(XString country, XString lineup) {
  ServiceText countryText(country), lineupText(lineup);
  XPM_Set_TMS_Country_SysType_Lineup(countryText.bytes, "LocalBroadcast", lineupText.bytes);
}

int32_t Wrapper::SetUsernamePassword(XString user, XString password) {
  int status = 0;
  {
    ServiceText userText(user), passwordText(password);
    status = XPM_Setup_TMS_Account(userText.bytes, passwordText.bytes);
  }
  if (status == 0) status = XPM_Check_TMS_Account();
  std::puts(status == 0 ? "the account is ok" : "autherization is failed");
  return status;
}

// The guide-service set-up keys: persistent ints, 0 when absent.
#define TV_PERSISTENT_INT(Name)                                   \
  int32_t Wrapper::OnGet##Name() {                                \
    if (Store()) Name = Store()->GetInteger(Text(#Name));         \
    return Name;                                                  \
  }                                                               \
  void Wrapper::OnSet##Name(int32_t value) {                      \
    Name = value;                                                 \
    if (Store()) Store()->PutInteger(Text(#Name), value);         \
  }

TV_PERSISTENT_INT(IsEPGZIPCodeSetup)
TV_PERSISTENT_INT(IsEPGAccountSetup)
TV_PERSISTENT_INT(EPGDataService)
TV_PERSISTENT_INT(EPGTuningMode)
TV_PERSISTENT_INT(EPGMedium)
TV_PERSISTENT_INT(EPGCountry)
TV_PERSISTENT_INT(USBSDAutoStart)
TV_PERSISTENT_INT(AddDigital)
TV_PERSISTENT_INT(AddAnalog)
TV_PERSISTENT_INT(AdditiveScan)

#undef TV_PERSISTENT_INT

}  // namespace SkinBin
