/*
 * Shows the set's date and time, opens a spinner pop-up to change either, and switches the
 * automatic time sources on and off. DateTimeDialog reads the clock into one LocalTime record when
 * it is initialized, and hands that record's values to DateSettingDialog or TimeSettingDialog when
 * a button is pressed. Every spinner step comes back through UpdateDateSettings or
 * UpdateTimeSettings, which change only the record and the button text. The clock itself is
 * written when the pop-up closes and signals OnClose to LocalTimeChanged. The automatic sources
 * work differently: each toggle goes to the device at once, and the two buttons are disabled while
 * either source is on.
 */
#include "units/NonMenuSystem/DateTimeDialog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "runtime/ewdebug.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"

EW_DEFINE_CLASS(NonMenuSystem::NumberSpinner, ::Button::NumberSpinner)
EW_DEFINE_CLASS(NonMenuSystem::TextSpinner, ::Button::TextSpinner)
EW_DEFINE_CLASS(NonMenuSystem::DateSettingDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::TimeSettingDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::DateTimeDialog, NonMenuSystem::WyrWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;
namespace Art = SkinBin::Art;

namespace {

constexpr int32_t kPopupLayer = 256;
constexpr XColor kFocusedSpinnerText{0xF9, 0xBC, 0x28, 0xFF};
// Months count from 0 throughout this code, in the spinner, in the record and in the name tables,
// so February is 1.
constexpr int32_t kFebruary = 1;
// The ends of the year spinner. As it wraps, a step up from 2030 comes to 2010.
constexpr int32_t kFirstYear = 2010;
constexpr int32_t kLastYear = 2030;
// Bits of the auto-update status, which can be combined: 0 is neither source, 1 the channel, 2 the
// network and 3 both.
constexpr int32_t kAutoUpdateChannel = 1;
constexpr int32_t kAutoUpdateNetwork = 2;

// The position is the month number from 0, so the order matters: the month spinner and ShowDate
// both index by it.
const XVariant<XStringConst>* const kMonthIds[12] = {
    &Strings::SID_MONTH_JAN, &Strings::SID_MONTH_FEB, &Strings::SID_MONTH_MAR, &Strings::SID_MONTH_APR,
    &Strings::SID_MONTH_MAY, &Strings::SID_MONTH_JUN, &Strings::SID_MONTH_JUL, &Strings::SID_MONTH_AUG,
    &Strings::SID_MONTH_SEP, &Strings::SID_MONTH_OCT, &Strings::SID_MONTH_NOV, &Strings::SID_MONTH_DEC};


void SetUpLabel(Views::Text& text, XRect bounds, XString string) {
  text.OnSetBounds(bounds);
  text.OnSetString(string);
  text.OnSetFont(Art::Font(Fonts::EPGListFont));
  text.OnSetAlignH(0);
  text.OnSetAlignV(1);
  text.OnSetAutoSize(true);
  text.OnSetColor(SkinBin::Art::StandardTextColor);
}

template <class Spinner>
void SetUpSpinnerLook(Spinner& spinner) {
  // Only the size matters for now; JoinSpinner gives each spinner its real position later. It is
  // the same 70 x 30 that SetUpArrows uses.
  spinner.OnSetBounds(MakeRect(0, 0, 70, 30));
  spinner.OnSetUseBgImageFrame(false);
  spinner.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::ChannelLockButtonNonfocus));
  spinner.OnSetNonfocused_TextColor(Art::StandardTextColor);
  spinner.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::ChannelLockButtonFocus));
  spinner.OnSetFocused_TextColor(kFocusedSpinnerText);
  spinner.OnSetNonfocused_TextFont(Art::Font(Fonts::MediumFont));
  spinner.OnSetFocused_TextFont(Art::Font(Fonts::EPGListFont));
  spinner.OnSetWrapAround(true);
}

// What every spinner of the two pop-ups shares: OK closes, the arrows show
// at the focused one, a change goes to the pop-up.
template <class Spinner, class Popup>
void JoinSpinner(Popup* popup, Spinner& spinner, XRect bounds, SkinBin::Navigator& arrows) {
  spinner.OnSetBounds(bounds);
  // OK needs no separate confirmation step, because every change has already been reported to the
  // owner by the time the pop-up closes.
  spinner.OnSetOnActivate(Ew::MakeSlot<&WidgetClass::Exit>(popup));
  spinner.OnSetUp(true);
  spinner.OnSetDown(true);
  // The spinners of a pop-up share one pair of arrows, so those belong to the pop-up and must live
  // as long as its spinners.
  spinner.OnSetNavigator(&arrows);
  spinner.OnSetOnValueChange(Ew::MakeSlot<&Popup::ValueChanged>(popup));
}

void SetUpArrows(SkinBin::Navigator& arrows, XRect bounds) {
  arrows.OnSetBounds(bounds);
  // Negative is upwards: the up arrow sits 3 pixels higher and the down arrow 6 pixels lower than
  // without the offsets.
  arrows.OnSetUpOffset(XPoint{0, -3});
  arrows.OnSetDownOffset(XPoint{0, 6});
  arrows.OnSetClientBounds(MakeRect(0, 0, 70, 30));
}

// RIGHT and LEFT go round the spinners; BACK closes the pop-up.
XObject* MoveAmongSpinners(WidgetClass* popup, Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Null means "not handled", and the caller then passes the event to its base class. That covers
  // key releases and everything that isn't a key.
  if (!key || !key->IsDown) return nullptr;
  if (key->KeyCode == Core::Right) {
    // A selection that can't go further reports false, and the focus then jumps to the other end:
    // RIGHT on the last spinner goes to the first.
    if (!popup->SelectNext()) popup->SelectFirst();
  } else if (key->KeyCode == Core::Left) {
    if (!popup->SelectPrev()) popup->SelectLast();
  } else if (key->KeyCode == Core::Return) {
    popup->Close();
  } else {
    return nullptr;
  }
  // A handled key counts as activity, so the pop-up doesn't time out while the user moves between
  // spinners without changing a value.
  popup->ResetTimeout(popup);
  return popup;
}

XString DateTimeDialogAnsi(const char* text) { return EwNewStringAnsi(text); }

// The date a pop-up starts from when the set's clock cannot be read: the
// host's, rather than a date of zeros no spinner can show.
Structures::LocalTime* HostDate() {
  // Uses the same conventions as the set's record: months from 0 and years since 1900, which is
  // how struct tm counts too. The fields can therefore be copied without conversion.
  auto* now = Ew::New<Structures::LocalTime>();
  std::time_t seconds = std::time(nullptr);
  // gmtime_r gives UTC, so the hour can differ from local time. If it fails, the new record is
  // returned as it was created.
  std::tm broken{};
  if (!gmtime_r(&seconds, &broken)) return now;
  now->Second = broken.tm_sec;
  now->Minute = broken.tm_min;
  now->Hour = broken.tm_hour;
  now->Day = broken.tm_mday;
  now->Month = broken.tm_mon;
  now->Year = broken.tm_year;
  now->WeekDay = broken.tm_wday;
  now->YearDay = broken.tm_yday;
  return now;
}

}  // namespace

// NumberSpinner, TextSpinner

NumberSpinner::NumberSpinner(XObject* link, XHandle argument) : ::Button::NumberSpinner(link, argument) {
  SetUpSpinnerLook(*this);
}

TextSpinner::TextSpinner(XObject* link, XHandle argument) : ::Button::TextSpinner(link, argument) {
  SetUpSpinnerLook(*this);
}

// DateSettingDialog

DateSettingDialog::DateSettingDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  Layer = kPopupLayer;
  OnSetBounds(MakeRect(0, 0, 340, 160));
  OnSetFrameWidth(0);
  OnSetHasCaption(false);
  // An unattended pop-up leaves the same way as OK does, so changes made before the time-out are
  // kept.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  JoinSpinner(this, MonthSpinner, MakeRect(21, 32, 91, 62), SpinArrows);
  MonthSpinner.OnSetMinimum(0);
  MonthSpinner.OnSetMaximum(11);
  SetUpArrows(SpinArrows, MakeRect(55, 59, 125, 106));
  JoinSpinner(this, DaySpinner, MakeRect(101, 32, 171, 62), SpinArrows);
  DaySpinner.OnSetMinimum(1);
  // Only a starting limit; LimitDays sets the real one as soon as a month, a year or a day is
  // handed in.
  DaySpinner.OnSetMaximum(31);
  DaySpinner.OnSetHasLeadingZeros(false);
  JoinSpinner(this, YearSpinner, MakeRect(181, 32, 251, 62), SpinArrows);
  YearSpinner.OnSetMaximum(kLastYear);
  YearSpinner.OnSetMinimum(kFirstYear);
  Add(&MonthSpinner, 0);
  Add(&SpinArrows, 0);
  Add(&DaySpinner, 0);
  Add(&YearSpinner, 0);
  OnSetFocus(&MonthSpinner);
  for (int32_t i = 0; i < 12; ++i) MonthSpinner.ItemTexts[i] = Strings::Text(*kMonthIds[i]);
  // Start values until the opener hands in the real date after the form has been created.
  MonthSpinner.OnSetCurrent(0);
  DaySpinner.OnSetCurrent(1);
  YearSpinner.OnSetCurrent(kFirstYear);
}

// The opener hands in month, day and year one by one: the day shown is always
// the one handed in, limited to the month only once month and year are known,
// so that 29 February survives a year set after the day.
void DateSettingDialog::OnSetDateVal(int32_t value) {
  DateVal = value;
  ShowDay();
}

void DateSettingDialog::OnSetYearVal(int32_t value) {
  YearVal = value;
  // The spinner must hold the new year before ShowDay runs, because the leap-year test reads the
  // spinner and not YearVal.
  YearSpinner.OnSetCurrent(value);
  ShowDay();
}

void DateSettingDialog::OnSetMonthVal(int32_t value) {
  MonthVal = value;
  MonthSpinner.OnSetCurrent(value);
  ShowDay();
}

// Shows DateVal as far as the month allows, without changing DateVal. For 29 February 2012 the
// opener sets the month, then the day, then the year: while the spinner still stands at 2010 the
// day is shown as 28, and once 2012 arrives the limit is 29 and the remembered 29 appears.
void DateSettingDialog::ShowDay() {
  // Has to come first, since the next line reads the maximum that this call sets.
  LimitDays();
  // A day past the month shown is its last day, not the wrap to the first.
  DaySpinner.OnSetCurrent(std::min(DateVal, DaySpinner.Maximum));
}

// Years divisible by 4 are leap years except full centuries, unless 400 divides them: 2012 and
// 2000 are, 2100 isn't. Works on the year shown in the spinner.
bool DateSettingDialog::IsLeapYear() const {
  int32_t year = YearSpinner.Current;
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

void DateSettingDialog::LimitDays() {
  // The clamp keeps the table index within 0 to 11 whatever the spinner holds.
  int32_t month = std::clamp(MonthSpinner.Current, 0, 11);
  int32_t days = DaysInMonth[month];
  if (IsLeapYear() && month == kFebruary) days = 29;
  DaySpinner.OnSetMaximum(days);
  // A day beyond the new limit is pulled back: from 31 January, a step to February 2011 gives 28.
  // When the user then goes on to March the day stays 28, as DateVal isn't consulted here.
  if (days < DaySpinner.Current) DaySpinner.OnSetCurrent(days);
}

void DateSettingDialog::ValueChanged(XObject* sender) {
  ResetTimeout(this);
  // The day is limited before the owner is told, so the owner doesn't receive a date such as 31
  // April. A change of the day itself can't alter the limit.
  if (sender == &MonthSpinner || sender == &YearSpinner) LimitDays();
  // An owner that isn't a DateTimeOwner is simply not informed; the pop-up works without one.
  if (auto* owner = dynamic_cast<DateTimeOwner*>(Owner.get()))
    owner->UpdateDateSettings(MonthSpinner.Current, DaySpinner.Current, YearSpinner.Current);
}

XObject* DateSettingDialog::HandleEvent(Core::Event* event) {
  // The shared key handling goes first, so LEFT, RIGHT and BACK don't reach the base class; UP and
  // DOWN do.
  if (XObject* handled = MoveAmongSpinners(this, event)) return handled;
  return WyrWidgetClass::HandleEvent(event);
}

void DateSettingDialog::Close() {
  // Must be read before the base class closes the form, since closing can take it out of its
  // group. Closing a pop-up that isn't in a group sends no signal, so the owner doesn't write the
  // clock for it.
  bool wasOpen = ParentGroup.get() != nullptr;
  WyrWidgetClass::Close();
  if (wasOpen) EwSignal(OnClose, this);
}

// TimeSettingDialog

TimeSettingDialog::TimeSettingDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  Layer = kPopupLayer;
  OnSetBounds(MakeRect(0, 0, 340, 160));
  OnSetFrameWidth(0);
  OnSetHasCaption(false);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  JoinSpinner(this, HourSpinner, MakeRect(17, 32, 87, 62), SpinArrows);
  // A 12-hour clock has no hour 0: midnight and noon are both 12, told apart by the AM/PM spinner.
  HourSpinner.OnSetMinimum(1);
  HourSpinner.OnSetMaximum(12);
  SetUpArrows(SpinArrows, MakeRect(51, 59, 121, 106));
  JoinSpinner(this, MinuteSpinner, MakeRect(105, 32, 175, 62), SpinArrows);
  MinuteSpinner.OnSetMinimum(0);
  MinuteSpinner.OnSetMaximum(59);
  JoinSpinner(this, AMPMSpinner, MakeRect(185, 32, 255, 62), SpinArrows);
  // Item 0 is AM and item 1 is PM. DoActivate chooses by this index, while UpdateTimeSettings
  // compares the text, so both have to stay in step with this order.
  AMPMSpinner.ItemTexts[0] = Strings::Text(Strings::SID_AM);
  AMPMSpinner.ItemTexts[1] = Strings::Text(Strings::SID_PM);
  AMPMSpinner.OnSetMinimum(0);
  AMPMSpinner.OnSetMaximum(1);
  SetUpLabel(ColonText, MakeRect(94, 36, 99, 60), DateTimeDialogAnsi(":"));
  Add(&HourSpinner, 0);
  Add(&SpinArrows, 0);
  Add(&MinuteSpinner, 0);
  Add(&AMPMSpinner, 0);
  Add(&ColonText, 0);
  OnSetFocus(&HourSpinner);
  HourSpinner.OnSetCurrent(12);
  MinuteSpinner.OnSetCurrent(0);
  AMPMSpinner.OnSetCurrent(0);
}

// The three time values don't limit each other, so unlike the date they can be handed in in any
// order.
void TimeSettingDialog::OnSetMinVal(int32_t value) {
  MinVal = value;
  MinuteSpinner.OnSetCurrent(value);
}

void TimeSettingDialog::OnSetAMPMVal(int32_t value) {
  AMPMVal = value;
  AMPMSpinner.OnSetCurrent(value);
}

void TimeSettingDialog::OnSetHourVal(int32_t value) {
  HourVal = value;
  HourSpinner.OnSetCurrent(value);
}

// Reports all three values whichever spinner changed. AM or PM goes out as the text shown, not as
// an index.
void TimeSettingDialog::ValueChanged(XObject*) {
  ResetTimeout(this);
  if (auto* owner = dynamic_cast<DateTimeOwner*>(Owner.get()))
    owner->UpdateTimeSettings(HourSpinner.Current, MinuteSpinner.Current, AMPMSpinner.Text);
}

XObject* TimeSettingDialog::HandleEvent(Core::Event* event) {
  if (XObject* handled = MoveAmongSpinners(this, event)) return handled;
  return WyrWidgetClass::HandleEvent(event);
}

void TimeSettingDialog::Close() {
  // Read before the base class closes, for the same reason as in DateSettingDialog::Close.
  bool wasOpen = ParentGroup.get() != nullptr;
  WyrWidgetClass::Close();
  if (wasOpen) EwSignal(OnClose, this);
}

// DateTimeDialog

namespace {
// "Auto-Update Time NTP(Network)" and its French and Spanish texts need more
// than the buttons' width in the medium font: the check boxes keep the
// labels' left edge and as wide a margin on the right.
constexpr int32_t kCheckBoxLeft = 26;
// 380 pixels of dialog width less the left margin of 26.
constexpr int32_t kCheckBoxRight = 354;
}  // namespace

DateTimeDialog::DateTimeDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  // Without a frame first: dropping the frame shrinks the bounds, and the
  // dialog is 380 x 310 on screen.
  OnSetFrameWidth(0);
  OnSetBounds(MakeRect(0, 0, 380, 310));
  IsShortcut = true;
  OnSetCaption(Strings::Text(Strings::SID_DATE_AND_TIME));
  SetUpLabel(TodaysDateLabel, MakeRect(26, 56, 124, 80), Strings::Text(Strings::SID_TODAYS_DATE));
  SetUpLabel(CurrentTimeLabel, MakeRect(176, 56, 275, 80), Strings::Text(Strings::SID_CURRENT_TIME));
  // One action serves both buttons; DoActivate tells them apart by the NextState set on each
  // below.
  XSlot activate = Ew::MakeSlot<&DateTimeDialog::DoActivate>(this);
  struct Row {
    SkinBin::Button& Button;
    XRect Bounds;
    const char* Text;
    XClass Next;
  };
  // 130 wide rather than 110: a date such as "Sep 30, 2030" needs the room.
  for (const Row& row : {Row{DateButton, MakeRect(26, 86, 156, 113), "Jan 30, 2011", &DateSettingDialog::EwClass},
                         Row{TimeButton, MakeRect(176, 86, 306, 113), "12:00 PM", &TimeSettingDialog::EwClass}}) {
    row.Button.OnSetBounds(row.Bounds);
    // Sample texts only; Initialize replaces them with the set's date and time.
    row.Button.OnSetText(DateTimeDialogAnsi(row.Text));
    row.Button.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonNonfocus));
    row.Button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonFocus));
    row.Button.OnSetFocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
    row.Button.OnSetOnActivate(activate);
    row.Button.OnSetNextState(row.Next);
  }
  ChannelUpdateCheckBox.OnSetBounds(MakeRect(kCheckBoxLeft, 136, kCheckBoxRight, 163));
  ChannelUpdateCheckBox.OnSetText(Strings::Text(Strings::SID_AUTO_UPDATE_TIME_CHANNEL));
  ChannelUpdateCheckBox.OnSetNonfocused_BackgroundColor(XColor{0, 0, 0, 0});
  ChannelUpdateCheckBox.OnSetOnActivate(Ew::MakeSlot<&DateTimeDialog::SetAutoUpdateNet>(this));
  NTPUpdateCheckBox.OnSetBounds(MakeRect(kCheckBoxLeft, 176, kCheckBoxRight, 203));
  NTPUpdateCheckBox.OnSetText(Strings::Text(Strings::SID_AUTO_UPDATE_TIME_NETWORK));
  NTPUpdateCheckBox.OnSetNonfocused_BackgroundColor(XColor{0, 0, 0, 0});
  NTPUpdateCheckBox.OnSetOnActivate(Ew::MakeSlot<&DateTimeDialog::SetAutoUpdateNTP>(this));
  Add(&TodaysDateLabel, 0);
  Add(&CurrentTimeLabel, 0);
  Add(&DateButton, 0);
  Add(&TimeButton, 0);
  Add(&ChannelUpdateCheckBox, 0);
  Add(&NTPUpdateCheckBox, 0);
  // The check boxes stay usable in every state, while Initialize may disable the date and time
  // buttons above them.
  OnSetFocus(&ChannelUpdateCheckBox);
  for (int32_t i = 0; i < 12; ++i) MonthNames[i] = Strings::Text(*kMonthIds[i]);
}

void DateTimeDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  // Takes over the set's status without writing it back: this sets the two flags directly instead
  // of going through OnSetAutoUpdateNet and OnSetAutoUpdateNTP, which call the device.
  SetAutoUpdateStatus(device->GetAutoTimeUpdateStatus());
  // From here on this record holds the user's edits. The two flags below tell LocalTimeChanged
  // which half of it was really changed.
  LocalTime = device->GetCurrentTime();
  // A read that failed leaves a day of 0, which no date has.
  if (LocalTime->Day == 0) LocalTime = HostDate();
  DateChanged = TimeChanged = false;
  // The record counts years from 1900, so 111 becomes 2011.
  ShowDate(LocalTime->Month, LocalTime->Day, LocalTime->Year + 1900);
  TimeButton.OnSetText(device->GetTimeAMPM(LocalTime->Hour, LocalTime->Minute));
}

void DateTimeDialog::ShowDate(int32_t month, int32_t day, int32_t year) {
  char numbers[32];
  // The leading space separates the month name from the day: month 8, day 30 and 2030 read "Sep
  // 30, 2030". Two ints of any size fit the buffer.
  std::snprintf(numbers, sizeof numbers, " %d, %d", static_cast<int>(day), static_cast<int>(year));
  // A month outside 0 to 11 is shown without a name instead of reading past the table.
  XString name = month >= 0 && month < 12 ? MonthNames[month].get() : nullptr;
  DateButton.OnSetText(EwConcatString(name, DateTimeDialogAnsi(numbers)));
}

void DateTimeDialog::SetAutoUpdateStatus(int32_t status) {
  // The two bits allow only 0 to 3. Any other value is traced and leaves both flags and check
  // boxes as they were.
  if (status >= 0 && status <= 3) {
    AutoUpdateNet = (status & kAutoUpdateChannel) != 0;
    AutoUpdateNTP = (status & kAutoUpdateNetwork) != 0;
    ChannelUpdateCheckBox.OnSetIsChecked(AutoUpdateNet);
    NTPUpdateCheckBox.OnSetIsChecked(AutoUpdateNTP);
  } else {
    EwTrace("%s", u"ERROR for autoupdate status!!!!!");
  }
  OnSetIsAutoUpdate(status != 0);
}

// More than a getter: it also enables or disables the date and time buttons to match the flags.
// The two setters below depend on that and don't do it themselves.
int32_t DateTimeDialog::GetAutoUpdateStatus() {
  int32_t status = (AutoUpdateNet ? kAutoUpdateChannel : 0) + (AutoUpdateNTP ? kAutoUpdateNetwork : 0);
  OnSetIsAutoUpdate(status != 0);
  return status;
}

// Setting the time by hand is possible only while both sources are off, as a source would
// overwrite it.
void DateTimeDialog::OnSetIsAutoUpdate(bool value) {
  IsAutoUpdate = value;
  for (SkinBin::Button* button : {&DateButton, &TimeButton}) {
    button->OnSetEnabled(!value);
    button->OnSetIsDisabled(value);
  }
}

void DateTimeDialog::SetAutoUpdateNet(XObject*) {
  // Each press flips the flag, and the setter passes the new status to the device straight away.
  OnSetAutoUpdateNet(!AutoUpdateNet);
  ResetTimeout(this);
}

void DateTimeDialog::SetAutoUpdateNTP(XObject*) {
  OnSetAutoUpdateNTP(!AutoUpdateNTP);
  ResetTimeout(this);
}

void DateTimeDialog::OnSetAutoUpdateNet(bool value) {
  // The flag must be stored before the status is built from it. Switching the channel on while the
  // network is already on gives 1 + 2 = 3, so the other source is kept.
  AutoUpdateNet = value;
  int32_t status = GetAutoUpdateStatus();
  EwTrace("%s%i", u"Calling XPM_SetAutoTimeUpdate with Net = ", status);
  Device()->SetAutoTimeUpdateStatus(status);
}

void DateTimeDialog::OnSetAutoUpdateNTP(bool value) {
  // The counterpart for the network bit: switching it off while the channel is on leaves a status
  // of 1.
  AutoUpdateNTP = value;
  int32_t status = GetAutoUpdateStatus();
  EwTrace("%s%i", u"Calling XPM_SetAutoTimeUpdate with NTP = ", status);
  Device()->SetAutoTimeUpdateStatus(status);
}

XObject* DateTimeDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Relies on the four arrow codes lying together from Up to Right; other keys and key releases go
  // to the base class.
  if (!key || !key->IsDown || key->KeyCode < Core::Up || key->KeyCode > Core::Right)
    return WyrWidgetClass::HandleEvent(event);
  Core::View* focus = Focus;
  Core::View* next = nullptr;
  switch (key->KeyCode) {
    case Core::Up:
      // With automatic time on, the buttons are disabled and UP stays on the check box, so the
      // focus can't land on a button that doesn't respond.
      if (focus == &ChannelUpdateCheckBox && DateButton.Enabled) next = &DateButton;
      if (focus == &NTPUpdateCheckBox) next = &ChannelUpdateCheckBox;
      break;
    case Core::Down:
      if (focus == &DateButton || focus == &TimeButton) next = &ChannelUpdateCheckBox;
      if (focus == &ChannelUpdateCheckBox) next = &NTPUpdateCheckBox;
      break;
    case Core::Left:
      if (focus == &TimeButton) next = &DateButton;
      break;
    // RIGHT, the one arrow not named above.
    default:
      if (focus == &DateButton) next = &TimeButton;
      break;
  }
  if (next) OnSetFocus(next);
  // An arrow that leads nowhere is still consumed and still restarts the time-out.
  ResetTimeout(this);
  return this;
}

void DateTimeDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  // Without a record there is nothing to hand to a pop-up, so a press before Initialize is
  // ignored.
  if (!button || !button->NextState || !OwnerSubSystem || !LocalTime) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = button->NextState;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->OpenMode = NextOpenMode();
  state->Parameter = parameter;
  // The form must exist before values can be handed to it, so the state change comes first. The
  // type of the form that comes back decides which values it gets.
  Primitives::KeyRoutingForm* form = OwnerSubSystem->ChangeState(state);
  XSlot closed = Ew::MakeSlot<&DateTimeDialog::LocalTimeChanged>(this);
  if (auto* date = Ew::Cast<DateSettingDialog>(form)) {
    date->OnSetOwner(this);
    // ShowDay runs again after each of these three calls, so the final display doesn't depend on
    // their order.
    date->OnSetMonthVal(LocalTime->Month);
    date->OnSetDateVal(LocalTime->Day);
    date->OnSetYearVal(LocalTime->Year + 1900);
    date->OnSetOnClose(closed);
  } else if (auto* time = Ew::Cast<TimeSettingDialog>(form)) {
    time->OnSetOwner(this);
    // The record keeps 24 hours and the spinners show 12, so hour 15 is handed in as 3 with item 1
    // for PM.
    Structures::AMPMHour* twelve = Device()->Convert24HourToAMPM(LocalTime->Hour);
    time->OnSetMinVal(LocalTime->Minute);
    time->OnSetHourVal(twelve->Hour);
    time->OnSetAMPMVal(twelve->IsAM ? 0 : 1);
    time->OnSetOnClose(closed);
  }
}

// Called for every spinner step while the pop-up is open. It leaves the clock alone, so turning
// through several values doesn't set the clock to each of them.
void DateTimeDialog::UpdateDateSettings(int32_t month, int32_t day, int32_t year) {
  if (month < 0 || month > 11 || !LocalTime) return;
  ShowDate(month, day, year);
  LocalTime->Day = day;
  // The reverse of the opening conversion: 2011 is stored as 111.
  LocalTime->Year = year - 1900;
  LocalTime->Month = month;
  DateChanged = true;
}

void DateTimeDialog::UpdateTimeSettings(int32_t hour, int32_t minute, XString ampm) {
  if (!LocalTime) return;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d ", static_cast<int>(hour), static_cast<int>(minute));
  TimeButton.OnSetText(EwConcatString(DateTimeDialogAnsi(text), ampm));
  // The comparison uses the same string the AM/PM spinner was filled with; any text other than PM
  // counts as AM.
  bool pm = EwCompString(ampm, Strings::Text(Strings::SID_PM)) == 0;
  LocalTime->Minute = minute;
  // Twelve is the exception in both halves: 12 AM is hour 0 and 12 PM is hour 12. Otherwise PM
  // adds 12, so 3 PM becomes 15, and AM hours stay as they are.
  if (hour == 12)
    LocalTime->Hour = pm ? 12 : 0;
  else
    LocalTime->Hour = pm ? hour + 12 : hour;
  TimeChanged = true;
}

// Writing back the whole record read at opening would turn the clock back
// by the minutes the dialog was open, even when nothing was changed. So a
// close without a change writes nothing, and a change is laid over the clock
// as it reads now.
void DateTimeDialog::LocalTimeChanged(XObject*) {
  // The focus returns to this dialog even when nothing was changed, so it comes before the early
  // return.
  if (OwnerSubSystem) OwnerSubSystem->OnSetFocus(this);
  if ((!DateChanged && !TimeChanged) || !LocalTime) return;
  SkinBin::Wrapper* device = Device();
  Structures::LocalTime* now = device->GetCurrentTime();
  // When the clock can't be read there is nothing to lay the change over, and the edited record is
  // written whole.
  if (now->Day == 0) now = LocalTime;
  // Only the changed half is copied. If the dialog opened at 10:00 and just the date was changed
  // by 10:05, the time written is 10:05.
  if (DateChanged) {
    now->Day = LocalTime->Day;
    now->Month = LocalTime->Month;
    now->Year = LocalTime->Year;
  }
  if (TimeChanged) {
    now->Hour = LocalTime->Hour;
    now->Minute = LocalTime->Minute;
    // The spinners have no seconds, so a time set by hand starts at the full minute.
    now->Second = 0;
  }
  device->SetCurrentTime(now);
  // The next pop-up starts from what was just written. The flags are cleared so that closing it
  // without a change doesn't write the clock again.
  LocalTime = now;
  DateChanged = TimeChanged = false;
}

}  // namespace NonMenuSystem
