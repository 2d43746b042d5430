/*
 * Turns the raw numbers of recordings and schedules into the strings and bitmaps that rows show.
 * Dates take their words from a RowNames that has to be loaded first, durations come in seconds
 * and are cut to whole minutes, and codes select a text or a mark. Values without a match mostly
 * give null, which leaves the view empty.
 */
#include "units/Record/RowTexts.h"
#include "units/Record/TimerRules.h"

#include <cstdio>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideForms.h"
#include "units/Constants/EventCodes.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RecordLists/ListTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"

namespace Record {

namespace {

// The format must take exactly one int. snprintf cuts anything longer than the buffer instead of
// writing past it.
XString Number(const char* format, int32_t value) {
  char text[24];
  std::snprintf(text, sizeof text, format, static_cast<int>(value));
  return EwNewStringAnsi(text);
}

// Starts from null, which counts as an empty string, so a null part such as an unknown name simply
// adds nothing.
XString Concat(std::initializer_list<XString> parts) {
  XString text = nullptr;
  for (XString part : parts) text = EwConcatString(text, part);
  return text;
}

// An index outside the table gives null instead of reading past the names.
XString Name(const Ew::String* names, int32_t count, int32_t index) {
  return index >= 0 && index < count ? static_cast<XString>(names[index]) : nullptr;
}


}  // namespace

void RowNames::Load() { Channels::LoadClockNames(Days, Months); }

XString ScheduleDateText(const RowNames& names, const Structures::LocalTime* time) {
  if (!time) return nullptr;
  return Concat({Name(names.Days, 7, time->WeekDay), EwNewStringAnsi(", "), Name(names.Months, 12, time->Month),
                 Number(" %02d", time->Day)});
}

XString ShowDateText(const RowNames& names, const Structures::LocalTime* time) {
  if (!time) return nullptr;
  // Month counts from 0: 11 picks the twelfth name, and day 5 is padded to " 05".
  return Concat({Name(names.Months, 12, time->Month), Number(" %02d", time->Day)});
}

XString DurationText(int32_t seconds) {
  int32_t hours = seconds / 3600;
  // Takes the full hours out of the total minutes: 5430 seconds are 90 minutes, less 60 for one
  // hour, giving "01:30". The odd 30 seconds are dropped.
  int32_t minutes = seconds / 60 - hours * 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes));
  return EwNewStringAnsi(text);
}

XString StartEarlyText(int32_t seconds) {
  int32_t minutes = seconds / 60;
  // Anything under a full minute counts as on time, as the division drops the remainder; 299
  // seconds give 4 minutes. Above 10 minutes there is no text.
  if (minutes == 0) return Strings::Text(RecordLists::OnTime);
  if (minutes >= 1 && minutes <= 10) return Concat({Number("%d", minutes), Strings::Text(RecordLists::MinutesEarly)});
  return nullptr;
}

XString EndDelayText(int32_t seconds) {
  int32_t minutes = seconds / 60;
  if (minutes == 0) return Strings::Text(RecordLists::OnTime);
  // Works like StartEarlyText but accepts up to 60 minutes, so 3600 seconds still get a text and
  // 3660 get null.
  if (minutes >= 1 && minutes <= 60) return Concat({Number("%d", minutes), Strings::Text(RecordLists::MinutesDelay)});
  return nullptr;
}

XString MethodText(int32_t method) {
  if (method == 1) return Strings::Text(RecordLists::MethodTimer);
  if (method == 2) return Strings::Text(RecordLists::MethodGuide);
  return nullptr;
}

XString ScheduleTimeText(int32_t timesType, const Structures::LocalTime* start, int32_t seconds,
                         const RowNames& names) {
  if (!start) return nullptr;
  static const XVariant<XStringConst>* const kDays[7] = {
      &RecordLists::Sunday,   &RecordLists::Monday, &RecordLists::Tuesday, &RecordLists::Wednesday,
      &RecordLists::Thursday, &RecordLists::Friday, &RecordLists::Saturday};
  int32_t year = start->Year + 1900;
  // Year counts from 1900 and Month from 0, so both are shifted for the call. The weekday is
  // worked out from the date, not read from the time's WeekDay, and it indexes kDays, which starts
  // at Sunday.
  int32_t weekDay = GetWeekDay(year, start->Month + 1, start->Day);
  XString dayName = Strings::Text(*kDays[weekDay]);
  XString prefix = nullptr;
  switch (timesType) {
    case 1:
      prefix = Strings::Text(RecordLists::EveryDay);
      break;
    case 2:
      prefix = Strings::Text(RecordLists::MondayToFriday);
      break;
    case 3:
      prefix = Strings::Text(RecordLists::SaturdayAndSunday);
      break;
    case 4:
      prefix = Concat({dayName, EwNewStringAnsi(" "), Name(names.Months, 12, start->Month),
                       Number(" %02d", start->Day), Number(", %04d", year)});
      break;
    case 5:
      prefix = Concat({Strings::Text(RecordLists::Every), dayName});
      break;
    // An unknown type gets no prefix, but the time range still follows.
    default:
      break;
  }
  // Dividing and multiplying by 60 drops the odd seconds: 5430 becomes 5400.
  return Concat({prefix, Strings::Text(RecordLists::At),
                 ScheduleRangeText(MainApp::DeviceInterface(), timesType, start, seconds / 60 * 60)});
}

Resources::Bitmap* RepeatBitmap(int32_t timesType) {
  // The order follows the type codes 1 to 5, read at timesType - 1, so a new mark must keep to
  // that order and widen the range check below.
  static const XVariant<XResourceData>* const kMarks[5] = {
      &Bitmaps::EPG_RecordTypeEveryday, &Bitmaps::EPG_RecordTypeDaily, &Bitmaps::EPG_RecordTypeWeekendly,
      &Bitmaps::EPG_RecordTypeOnce, &Bitmaps::EPG_RecordTypeWeekly};
  if (timesType < 1 || timesType > 5) return nullptr;
  return SkinBin::Art::Bitmap(*kMarks[timesType - 1]);
}

Resources::Bitmap* ScheduleStatusBitmap(int32_t status) {
  switch (status) {
    case Constants::XPM_RECORD_STATUS_RECORDING:
      return SkinBin::Art::Bitmap(Bitmaps::RecordStatusInRecording);
    case Constants::XPM_RECORD_STATUS_USB_NOT_CONNECT:
      return SkinBin::Art::Bitmap(Bitmaps::RecordStatusNoUSB);
    case Constants::XPM_RECORD_STATUS_USB_NO_ENOUGH_SPACE:
      return SkinBin::Art::Bitmap(Bitmaps::RecordStatusNoSize);
    case Constants::XPM_RECORD_STATUS_WILL_RECORD:
      return SkinBin::Art::Bitmap(Bitmaps::RecordStatusWillRecord);
    default:
      // Codes 6 to 12 share the failed mark unless a case above has already claimed the value; the
      // rest show none.
      return status >= 6 && status <= 12 ? SkinBin::Art::Bitmap(Bitmaps::RecordStatusFailed) : nullptr;
  }
}

// Shows on the disk have a mark only for stopped or complete; for any other status the null bitmap
// empties the image.
Resources::Bitmap* ShowStatusBitmap(int32_t status) {
  if (status == Constants::XPM_RECORD_STATUS_STOP) return SkinBin::Art::Bitmap(Bitmaps::RecordStatusStop);
  if (status == Constants::XPM_RECORD_STATUS_COMPLETE) return SkinBin::Art::Bitmap(Bitmaps::RecordStatusComplete);
  return nullptr;
}

}  // namespace Record
