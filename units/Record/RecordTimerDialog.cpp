/*
 * Lets the viewer set up or change one recording timer, and supplies the small dialog that picks
 * its length. The form edits the timer held by the device: the buttons open pickers, whose results
 * come back through the Update methods or DoValueChange and go to the device straight away.
 * Openers create the form, set its fields and then call ApplySourceType, which brings form and
 * device into step and keeps a copy in OriginalTimer. DoneSlot stores the held timer, saves the
 * schedule and, when its time has come, starts the recording. That copy is what the later steps
 * use to undo a change or settle a conflict.
 */
#include <algorithm>
#include <cstdio>

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/GuideDialog.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/OptionPopups.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/TimerLook.h"
#include "units/Record/TimerRules.h"
#include "units/Record/TimerTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::RecordTimerDialog, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(Record::TimerDurationDialog, NonMenuSystem::WyrWidgetClass)

namespace Record {

namespace {

using Core::MakeRect;
namespace Art = SkinBin::Art;

constexpr XColor kDividerGrey{0x78, 0x78, 0x78, 0xFF};
constexpr XColor kHelpGrey{0xC8, 0xC8, 0xC8, 0xFF};
// Replaces the form's time-out when it was opened from the menu system.
constexpr int32_t kMenuTimeOut = 60000;

XString ManualAnsi(const char* text) { return EwNewStringAnsi(text); }

// Art of the three sizes of dialog button.
enum class ButtonArt { Wide, Narrow, Duration };

void ManualButton(SkinBin::Button& button, XRect bounds, const char* text, const char* help, ButtonArt art) {
  button.OnSetBounds(bounds);
  button.OnSetText(ManualAnsi(text));
  button.OnSetHelpString(ManualAnsi(help));
  switch (art) {
    case ButtonArt::Wide:
      button.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonNonfocus));
      button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonFocus));
      break;
    case ButtonArt::Narrow:
      button.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonNonfocus1));
      button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonFocus1));
      break;
    case ButtonArt::Duration:
      button.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonNonfocus0));
      button.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::DialogButtonFocus0));
      break;
  }
  button.OnSetNonfocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
  button.OnSetFocused_TextFont(Art::Font(Fonts::BannerBasicInfo));
}

// Indexed by the zero-based month of LocalTime, so January is 0.
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by the result of WeekDayOf, so Sunday has to stay first.
constexpr const char* kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

// RecordTimerDialog

RecordTimerDialog::RecordTimerDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_RecordTimerDialog;
  Layer = 128;
  OnSetBounds(MakeRect(0, 0, 760, 300));
  OnSetCaption(ManualAnsi("Record Schedule Timer"));
  OnSetFrameWidth(0);
  // The form starts as a shortcut; openers that want Return to lead to PrevState switch this off.
  IsShortcut = true;
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  XSlot focus = Ew::MakeSlot<&RecordTimerDialog::DoFocus>(this);
  XSlot activate = Ew::MakeSlot<&RecordTimerDialog::DoActivate>(this);

  SetUpTimerLabel(DateLabel, MakeRect(304, 50, 339, 74), TimerText(TimerDate));
  SetUpTimerLabel(TimeLabel, MakeRect(416, 50, 454, 74), TimerText(TimerTime));
  ManualButton(DateButton, MakeRect(270, 90, 380, 117), "Jan 30, 2011", "Select the date for recording.",
               ButtonArt::Wide);
  // DoActivate opens whatever class NextState names, so a button gets its picker here and not in
  // the handler.
  DateButton.OnSetNextState(&NonMenuSystem::DateSettingDialog::EwClass);
  // 92 wide: "08:00PM" needs more than 80 in the button font.
  ManualButton(TimeButton, MakeRect(390, 90, 482, 117), "12:00PM", "Select the time for recording.",
               ButtonArt::Narrow);
  TimeButton.OnSetNextState(&NonMenuSystem::TimeSettingDialog::EwClass);
  ActiveCheckBox.OnSetBounds(MakeRect(40, 90, 67, 117));
  ActiveCheckBox.OnSetText(TimerText(TimerActive));
  ActiveCheckBox.OnSetHelpString(
      ManualAnsi("Select Active to enable this schedule, or Inactive to temporarily disable it."));
  // The check box changes the timer directly and opens no picker, so it does not go through
  // DoActivate.
  ActiveCheckBox.OnSetOnActivate(Ew::MakeSlot<&RecordTimerDialog::SetTimerActive>(this));
  ActiveCheckBox.OnSetOnFocus(focus);
  SetUpTimerLabel(TypeLabel, MakeRect(608, 50, 644, 74), TimerText(TimerType));
  ManualButton(TypeButton, MakeRect(572, 90, 682, 117), "Everyday",
               "5 types of recording options to select from Once, Weekly and more.", ButtonArt::Wide);
  TypeButton.OnSetOptionType(SkinBin::OPTION_TYPE_TIMER_TIMES_TYPE);
  SetUpTimerLabel(InputLabel, MakeRect(102, 50, 143, 74), TimerText(TimerInput));
  SetUpTimerLabel(ChannelLabel, MakeRect(183, 50, 244, 74), ManualAnsi("Ch Num"));
  ManualButton(InputButton, MakeRect(90, 90, 170, 117), "Tuner 1", "Select the RF input for recording.",
               ButtonArt::Narrow);
  InputButton.OnSetOptionType(SkinBin::OPTION_TYPE_ONTIMER_INPUT);
  ManualButton(ChannelButton, MakeRect(180, 90, 260, 117), "222-222",
               "Select the desired digital channel for recording.", ButtonArt::Narrow);
  ChannelButton.OnSetOptionType(SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
  // These three share one list dialog. Their OptionType, passed along by DoActivate, tells it
  // which option to show.
  for (Network::OptionButton* button : {&TypeButton, &InputButton, &ChannelButton})
    button->OnSetNextState(&NonMenuSystem::OptionDialog::EwClass);
  SetUpTimerLabel(DurationLabel, MakeRect(494, 50, 560, 74), TimerText(TimerDuration));
  ManualButton(DurationButton, MakeRect(492, 90, 562, 117), "1:00", "Select the schedule duration for recording.",
               ButtonArt::Duration);
  DurationButton.OnSetNextState(&TimerDurationDialog::EwClass);
  ManualButton(DoneButton, MakeRect(420, 190, 530, 217), "", "Press OK key to save the current schedule.",
               ButtonArt::Wide);
  DoneButton.OnSetText(TimerText(TimerDone));
  DoneButton.OnSetOnActivate(Ew::MakeSlot<&RecordTimerDialog::DoneSlot>(this));
  for (SkinBin::Button* button : {&DateButton, &TimeButton, static_cast<SkinBin::Button*>(&TypeButton),
                                  static_cast<SkinBin::Button*>(&InputButton),
                                  static_cast<SkinBin::Button*>(&ChannelButton), &DurationButton, &DoneButton}) {
    button->OnSetOnFocus(focus);
    // Done keeps the DoneSlot set above; the shared handler would replace it and look for a picker
    // to open.
    if (button != &DoneButton) button->OnSetOnActivate(activate);
  }
  for (int32_t i = 0; i < 12; ++i) MonthNames[i] = ManualAnsi(kMonths[i]);
  for (int32_t i = 0; i < 7; ++i) WeekdayNames[i] = ManualAnsi(kWeekdays[i]);
  SetUpTimerLabel(ActiveLabel, MakeRect(30, 50, 77, 74), TimerText(TimerActive));
  UpperDivider.OnSetBounds(MakeRect(10, 80, 750, 81));
  UpperDivider.OnSetColor(kDividerGrey);
  InfoIcon.OnSetBitmap(Art::Bitmap(Bitmaps::RecordTimerInfo));
  // Just the size of this rectangle, 43 by 43, lasts. Refresh moves the icon to the lower right
  // corner of the form.
  InfoIcon.OnSetBounds(MakeRect(820, 350, 863, 393));
  LowerDivider.OnSetBounds(MakeRect(10, 240, 750, 241));
  LowerDivider.OnSetColor(kDividerGrey);
  HelpText.OnSetBounds(MakeRect(90, 170, 830, 285));
  SetUpHelpText(HelpText);
  // Gives the form a time object to work with before ApplySourceType or an opener supplies the
  // real start.
  StartTime = Ew::New<Structures::LocalTime>();
  for (Core::View* view : std::initializer_list<Core::View*>{
           &DateLabel, &TimeLabel, &DateButton, &TimeButton, &ActiveCheckBox, &TypeLabel, &TypeButton, &InputLabel,
           &ChannelLabel, &InputButton, &ChannelButton, &DurationLabel, &DurationButton, &DoneButton, &ActiveLabel,
           &UpperDivider, &InfoIcon, &LowerDivider, &HelpText})
    Add(view, 0);
  OnSetFocus(&ActiveCheckBox);
  Refresh();
}

// Changes the label of the Done button as well as the flag. It has to be set before
// ApplySourceType, which treats a stored timer and a new one differently.
void RecordTimerDialog::OnSetIsUpdate(bool value) {
  IsUpdate = value;
  DoneButton.OnSetText(TimerText(value ? TimerUpdate : TimerDone));
}

// Reads the schedule kind and the open mode from the parameter; without one the form keeps the
// kind it has. The timer's own values are not shown yet, since the opener sets them afterwards and
// then calls ApplySourceType.
void RecordTimerDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  if (auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr) {
    ScheduleKind = open->Value;
    if (open->OpenMode == Constants::MSG_FROM_MENUSYSTEM) OnSetTimeOutValue(kMenuTimeOut);
  }
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  // Any one of these three forms being open is enough to change the background.
  for (int32_t id : {WinIDs::WIN_ID_FullEPGDialog, WinIDs::WIN_ID_RecordedShowsDialog,
                     WinIDs::WIN_ID_ScheduledRecordDialog})
    if (widgets && widgets->FindForm(id)) BackgroundFrame.OnSetBitmap(Art::Bitmap(Bitmaps::MediaQuickMenuBg));
  // Remembered so that Close can switch back after the viewer has tried another input.
  SourceAtOpen = NonMenuSystem::Device()->GetCurrentSource(0);
  // The option buttons read the held record.
  HoldActiveTimer(NonMenuSystem::Device());
  // While IsLoading is set, LoadOptionItem also initializes the option behind each button.
  // Clearing it afterwards lets later calls refresh the text without starting the option over.
  if (IsLoading) {
    LoadOptionItem(TypeButton);
    LoadOptionItem(InputButton);
    LoadOptionItem(ChannelButton);
    IsLoading = false;
  }
}

// Brings the form and the held timer into step, and has to run after the opener has set the kind,
// the update flag, the start and the duration. A manual timer is written from the form to the
// device, with a new one starting from the current time. A guide or on-air timer is read from the
// device for an update and written to it when new.
void RecordTimerDialog::ApplySourceType() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  HoldActiveTimer(device);
  RefreshGrayout();
  device->OnSetTimerSourceType(1);
  if (ScheduleKind == KindManual) {
    for (Forms::Ctrl* button : {static_cast<Forms::Ctrl*>(&InputButton), static_cast<Forms::Ctrl*>(&ChannelButton),
                                static_cast<Forms::Ctrl*>(&DurationButton)})
      SetButtonEnable(*button, true);
    // A new manual timer takes the present minute and one hour, replacing whatever StartTime and
    // Duration held. An update keeps the values its opener set.
    if (!IsUpdate) {
      StartTime = device->GetCurrentTime();
      // A timer starts on the minute.
      StartTime->Second = 0;
      Duration = 3600;
    }
    device->OnSetTimerStartTime(StartTime);
    device->OnSetTimerDuration(Duration);
    if (IsUpdate) {
      ActiveCheckBox.OnSetIsChecked(device->OnGetEnableTimer() != 0);
    } else {
      ActiveCheckBox.OnSetIsChecked(true);
      // Called directly so that the device's enable flag matches the box that was just checked.
      SetTimerActive(this);
    }
  } else if (ScheduleKind == KindGuide || ScheduleKind == KindOnAir) {
    if (IsUpdate) {
      // If the device returns no start time, the form keeps its own.
      if (Structures::LocalTime* stored = device->OnGetTimerStartTime()) StartTime = stored;
      Duration = device->OnGetTimerDuration();
      ActiveCheckBox.OnSetIsChecked(device->OnGetEnableTimer() != 0);
    } else {
      ActiveCheckBox.OnSetIsChecked(true);
      SetTimerActive(this);
      device->OnSetTimerStartTime(StartTime);
      // A new recording lasts at least 300 seconds: a programme with 120 seconds left is stored
      // with 300, while one with 1800 keeps them. The duration dialog holds to the same five
      // minutes.
      Duration = std::max(Duration, 300);
      device->OnSetTimerDuration(Duration);
    }
  }
  ShowDate();
  ShowStart();
  ShowDuration();
  // The days follow from the repeat type and the start date, so they are worked out after both are
  // known. DoneSlot does this again, because either may have changed by then.
  device->OnSetTimerDaysOfWeek(DaysOfWeekFor(device->OnGetTimerTimesType(), StartTime, device->OnGetTimerDaysOfWeek()));
  device->OnSetTimerStartEarly(SkinBin::Wrapper::GetDefaultStartEarly());
  device->OnSetTimerEndDelay(SkinBin::Wrapper::GetDefaultEndDelay());
  // Taken last, so the copy includes the values written above. Saving, taking back and the
  // conflict dialog all receive it as the state before the viewer's changes.
  OriginalTimer = CopyOfHeldTimer(device);
}

// The month counts from 0 and the year from 1900: month 0, day 30 and year 111 read "Jan 30,
// 2011". The clamp keeps the index inside MonthNames even for a month out of range.
void RecordTimerDialog::ShowDate() {
  if (!StartTime) return;
  int32_t month = std::clamp(StartTime->Month, 0, 11);
  char numbers[32];
  std::snprintf(numbers, sizeof numbers, " %d, %04d", static_cast<int>(StartTime->Day),
                static_cast<int>(StartTime->Year + 1900));
  DateButton.OnSetText(EwConcatString(MonthNames[month], ManualAnsi(numbers)));
}

void RecordTimerDialog::ShowStart() {
  if (StartTime) TimeButton.OnSetText(NonMenuSystem::Device()->GetTimeAMPM(StartTime->Hour, StartTime->Minute));
}

// Shows hours and minutes from a length in seconds: 5400 / 3600 = 1 and 5400 / 60 % 60 = 30 give
// "01:30".
void RecordTimerDialog::ShowDuration() {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(Duration / 3600),
                static_cast<int>(Duration / 60 % 60));
  DurationButton.OnSetText(ManualAnsi(text));
}

// Sets the skin's disabled look and the control's own flag together, so that a greyed button
// cannot keep accepting input. A button already in the wanted state is left alone.
void RecordTimerDialog::SetButtonEnable(Forms::Ctrl& button, bool enabled) {
  auto* skin = Ew::Cast<::Button::ButtonClass>(&button);
  bool current = button.Enabled;
  if (current == enabled) return;
  if (skin) skin->OnSetIsDisabled(!enabled);
  button.OnSetEnabled(enabled);
}

// Decides which buttons can be used from the schedule kind and the repeat type. The date can be
// changed just for a manual timer that runs once or weekly, since the other types take their days
// from the type itself. A guide recording has its duration locked, while an on-air one can be
// lengthened or shortened.
void RecordTimerDialog::RefreshGrayout() {
  int32_t type = NonMenuSystem::Device()->OnGetTimerTimesType();
  SetButtonEnable(DateButton, ScheduleKind == KindManual && (type == TimesOnce || type == TimesWeekly));
  if (ScheduleKind == KindGuide || ScheduleKind == KindOnAir) {
    SetButtonEnable(TimeButton, true);
    SetButtonEnable(InputButton, true);
    SetButtonEnable(ChannelButton, true);
    SetButtonEnable(DurationButton, ScheduleKind == KindOnAir);
  } else if (ScheduleKind == KindManual) {
    for (Forms::Ctrl* button : {static_cast<Forms::Ctrl*>(&TimeButton), static_cast<Forms::Ctrl*>(&InputButton),
                                static_cast<Forms::Ctrl*>(&ChannelButton),
                                static_cast<Forms::Ctrl*>(&DurationButton)})
      SetButtonEnable(*button, true);
  }
}

// Brings an option up to date with the timer and shows its text on the button. With IsLoading set
// the option is initialized first. Nothing happens when the database, the button's option type or
// the option is absent.
void RecordTimerDialog::LoadOptionItem(Network::OptionButton& button) {
  auto* database = Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB);
  ::OptionDatabase::OptionDataClass* option =
      database && button.OptionType ? database->GetOptionData(button.OptionType) : nullptr;
  if (!option) return;
  if (IsLoading) option->Initialize(option);
  // An option bound to a property reads its value from there, writes it back and converts it to an
  // id before GetData fetches the text. One without an object keeps the value it has.
  if (option->RefValue.Object) {
    option->Value = EwOnGetInt32(option->RefValue);
    EwOnSetInt32(option->RefValue, option->Value);
    option->Val2Id(option);
  }
  option->GetData(option);
  if (auto* courier = Ew::Cast<::OptionDatabase::OptionCourier>(option->Data.get())) button.OnSetText(courier->Text);
}

// Opens the picker belonging to the pressed button and hands it the present values. The
// ChangeState result is tested by type, because each picker takes different settings.
void RecordTimerDialog::DoActivate(XObject* sender) {
  auto* button = Ew::Cast<SkinBin::Button>(sender);
  if (!button || !OwnerSubSystem) return;
  ResetTimeout(this);
  auto* state = Ew::New<SubSystem::State>();
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->OpenMode = NextOpenMode();
  state->Parameter = parameter;
  // Asked first because an option button is also a plain button; the general branch would drop its
  // option type.
  if (auto* option = Ew::Cast<Network::OptionButton>(button)) {
    state->Class = option->NextState;
    parameter->Value = option->OptionType;
  } else {
    state->Class = button->NextState;
  }
  if (!state->Class) return;
  Primitives::KeyRoutingForm* form = OwnerSubSystem->ChangeState(state);
  if (auto* list = Ew::Cast<NonMenuSystem::OptionDialog>(form)) {
    list->OnSetOnValueChanged(Ew::MakeSlot<&RecordTimerDialog::DoValueChange>(this));
  } else if (auto* date = Ew::Cast<NonMenuSystem::DateSettingDialog>(form)) {
    date->OnSetOwner(this);
    // The month goes over counting from 0 but the year in full, and UpdateDateSettings expects
    // them back in the same form.
    date->OnSetMonthVal(StartTime->Month);
    date->OnSetDateVal(StartTime->Day);
    date->OnSetYearVal(StartTime->Year + 1900);
  } else if (auto* time = Ew::Cast<NonMenuSystem::TimeSettingDialog>(form)) {
    time->OnSetOwner(this);
    // The time dialog works with twelve hours and a half of the day, 0 for AM and 1 for PM: 19:05
    // is passed as 7, 5 and 1.
    Structures::AMPMHour* twelve = NonMenuSystem::Device()->Convert24HourToAMPM(StartTime->Hour);
    time->OnSetMinVal(StartTime->Minute);
    time->OnSetHourVal(twelve->Hour);
    time->OnSetAMPMVal(twelve->IsAM ? 0 : 1);
  } else if (auto* length = Ew::Cast<TimerDurationDialog>(form)) {
    length->OnSetOwner(this);
    // The hours go first, because they decide the lowest minute value the dialog accepts.
    length->OnSetHourVal(Duration / 3600);
    length->OnSetMinVal(Duration / 60 % 60);
  }
}

// Runs when a list picker changes its value, and refreshes the buttons that depend on that option.
// A new repeat type can lock or unlock the date, and a new input needs a new channel.
void RecordTimerDialog::DoValueChange(XObject* sender) {
  auto* list = Ew::Cast<NonMenuSystem::OptionDialog>(sender);
  if (!list) return;
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  int32_t option = list->OptionType;
  if (option == SkinBin::OPTION_TYPE_TIMER_TIMES_TYPE) {
    LoadOptionItem(TypeButton);
    RefreshGrayout();
  } else if (option == SkinBin::OPTION_TYPE_ONTIMER_INPUT) {
    LoadOptionItem(InputButton);
    // The order matters: the source is switched first, then the timer takes the current channel of
    // that source, and just then is the channel button reloaded.
    device->SetSourceRecord(device->OnGetTimerSource());
    ApplyCurrentChannel();
    // Raised for this one call so that LoadOptionItem initializes the channel option again for the
    // new input.
    IsLoading = true;
    LoadOptionItem(ChannelButton);
    IsLoading = false;
  } else if (option == SkinBin::OPTION_TYPE_ONTIMER_CHANNEL) {
    LoadOptionItem(ChannelButton);
  }
}

// Gives the timer the channel that belongs to its present source and antenna or cable setting,
// with major and minor joined into one number.
void RecordTimerDialog::ApplyCurrentChannel() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  Structures::VirtualChannel* channel =
      device->GetTempCurrentChannel(device->OnGetTimerSource() != 0, device->OnGetTimerMapId() != 0);
  device->OnSetTimerChannel(device->UniteChannelNum(channel->Major, channel->Minor));
}

// Builds the sentence shown while Done has the focus, from the repeat type and the time range. A
// single recording on January 30, 2011 begins with "Sunday Jan 30, 2011", a weekly one with "Every
// Sunday". The single case takes its date from the text of DateButton, so ShowDate must have run
// after the last change of date.
XString RecordTimerDialog::ScheduleSummary() {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  XString repeat = nullptr;
  int32_t weekday = WeekDayOf(StartTime);
  switch (device->OnGetTimerTimesType()) {
    case TimesEveryday: repeat = ManualAnsi("Every day"); break;
    case TimesWeekdays: repeat = ManualAnsi("Monday to Friday"); break;
    case TimesWeekend: repeat = ManualAnsi("Saturday and Sunday"); break;
    case TimesOnce: repeat = EwConcatString(EwConcatString(WeekdayNames[weekday], ManualAnsi(" ")), DateButton.Text); break;
    case TimesWeekly: repeat = EwConcatString(ManualAnsi("Every "), WeekdayNames[weekday]); break;
    default: break;
  }
  XString text = EwConcatString(ManualAnsi("The new schedule time:   "), repeat);
  text = EwConcatString(text, ManualAnsi(" at "));
  return EwConcatString(text, ScheduleRangeText(device, device->OnGetTimerTimesType(), StartTime, Duration));
}

void RecordTimerDialog::DoFocus(XObject* sender) {
  // Done gets its text built anew at each focus, since the settings may have changed since the
  // last time. The other controls show their fixed help.
  if (sender == &DoneButton) {
    XString text = EwConcatString(ScheduleSummary(), ManualAnsi("\n"));
    HelpText.OnSetString(EwConcatString(text, DoneButton.HelpString));
  } else if (sender == &ActiveCheckBox) {
    HelpText.OnSetString(ActiveCheckBox.HelpString);
  } else if (auto* button = Ew::Cast<SkinBin::Button>(sender)) {
    HelpText.OnSetString(button->HelpString);
  }
}

// Takes a month from 0 to 11 and a full year, so 2011 is stored as 111. A month outside that range
// leaves the whole date as it was; day and year are not checked.
void RecordTimerDialog::UpdateDateSettings(int32_t month, int32_t day, int32_t year) {
  if (month < 0 || month > 11) return;
  StartTime->Day = day;
  StartTime->Month = month;
  StartTime->Year = year - 1900;
  ShowDate();
  NonMenuSystem::Device()->OnSetTimerStartTime(StartTime);
}

void RecordTimerDialog::UpdateTimeSettings(int32_t hour, int32_t minute, XString ampm) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(hour), static_cast<int>(minute));
  TimeButton.OnSetText(EwConcatString(ManualAnsi(text), ampm));
  bool pm = EwCompString(ampm, Strings::Text(Strings::SID_PM)) == 0;
  StartTime->Minute = minute;
  // Twelve is the special case of the twelve-hour clock: 12 AM is hour 0 and 12 PM is hour 12.
  // Otherwise PM adds 12, so 7 PM becomes 19 and 7 AM stays 7.
  if (hour == 12)
    StartTime->Hour = pm ? 12 : 0;
  else
    StartTime->Hour = pm ? hour + 12 : hour;
  NonMenuSystem::Device()->OnSetTimerStartTime(StartTime);
}

// Stores the length in seconds, so 1 hour and 30 minutes become 5400, and passes it to the device
// at once.
void RecordTimerDialog::UpdateDurationSettings(int32_t hours, int32_t minutes) {
  Duration = hours * 3600 + minutes * 60;
  ShowDuration();
  NonMenuSystem::Device()->OnSetTimerDuration(Duration);
}

void RecordTimerDialog::SetTimerActive(XObject*) {
  NonMenuSystem::Device()->OnSetEnableTimer(ActiveCheckBox.IsChecked ? 1 : 0);
  ResetTimeout(this);
}

// Tells the viewer why the timer was not stored: in a pop-up if the status has a message,
// otherwise in the form's help line. The form stays open so that the settings can be corrected.
void RecordTimerDialog::Refused(int32_t status) {
  if (int32_t message = RefusalMessage(status)) {
    if (OwnerSubSystem) OwnerSubSystem->ShowMessage(message);
    return;
  }
  HelpText.OnSetString(StoreErrorText(status));
}

// Stores the timer in steps that each depend on the one before: the channel check, SetTimer,
// SaveSchedule and, if its time has come, the start of the recording. A failure before the start
// leaves the form open for another try. Once the schedule is saved the form closes, whether or not
// the recording starts.
void RecordTimerDialog::DoneSlot(XObject*) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  ResetTimeout(this);
  device->OnSetTimerDaysOfWeek(DaysOfWeekFor(device->OnGetTimerTimesType(), StartTime, device->OnGetTimerDaysOfWeek()));
  Structures::TimerData* held = device->EditedTimer;
  // A major number below 1 means that no usable channel has been chosen.
  if (held && held->Major < 1) {
    if (OwnerSubSystem) OwnerSubSystem->ShowMessage(NonMenuSystem::DirectMsgTypeInvalidTimerChannel);
    return;
  }
  int32_t status = device->SetTimer(nullptr);
  if (status == TimerOverlap) {
    XString caption = nullptr;
    if (Structures::EventInfo* program = device->DB_GetCurrentProgramInfo()) caption = program->Title;
    // The form stays open behind the conflict dialog and leaves through ConflictSettled.
    OpenConflictDialog(OwnerSubSystem, this, ScheduleKind, IsUpdate, StartTime, Duration, caption, OriginalTimer);
    return;
  }
  if (status != TimerStored) return Refused(status);
  if (int32_t stored = SaveSchedule(device, IsUpdate, OriginalTimer, ScheduleKind); stored != 0) {
    HelpText.OnSetString(StoreErrorText(stored));
    return;
  }
  SendToAll(Constants::MSG_UPDATE_RECORD_TYPE);
  // An on-air recording starts at once in any case. A manual timer does so if it is enabled and
  // StartsAtOnce finds that its time has come; a guide timer is just stored here.
  bool atOnce = ScheduleKind == KindOnAir;
  if (ScheduleKind == KindManual && device->OnGetEnableTimer() != 0) {
    Structures::LocalTime* now = device->GetCurrentTime();
    Structures::LocalTime* start = device->OnGetTimerStartTime();
    TimerSlot slot;
    // Times are compared as minutes since midnight: 14:07 is 14 * 60 + 7 = 847.
    slot.nowMinute = now->Hour * 60 + now->Minute;
    slot.today = WeekDayOf(now);
    slot.startMinute = start ? start->Hour * 60 + start->Minute : 0;
    slot.duration = device->OnGetTimerDuration();
    slot.endDelay = device->OnGetTimerEndDelay();
    slot.startEarly = device->OnGetTimerStartEarly();
    slot.days = device->OnGetTimerDaysOfWeek();
    atOnce = StartsAtOnce(slot);
  }
  // A schedule whose time has come is kept only with its recording: one
  // the set refuses takes back what Done stored, and the viewer is told why.
  if (atOnce && StartRecord() != 0) {
    TakeBackSchedule(device, IsUpdate, OriginalTimer);
    SendToAll(Constants::MSG_UPDATE_RECORD_TYPE);
  } else if (ScheduleKind == KindOnAir) {
    SendToAll(Constants::MSG_RECORD_CURRENT_SHOW);
  }
  // A shortcut form goes back the way it came. Any other form just closes after Done, and does not
  // reopen PrevState as the Return key does.
  if (IsShortcut)
    EwSignal(Ew::MakeSlot<&RecordTimerDialog::EnterPrevState>(this), this);
  else
    Close();
}

int32_t RecordTimerDialog::StartRecord() { return StartHeldRecording(NonMenuSystem::Device(), OwnerSubSystem); }

void RecordTimerDialog::ConflictSettled() { EnterPrevState(this); }

// Tells EnterPrevState which value to pass to the reopened form: 1 for the record options, 0 for
// any other form or none.
int32_t RecordTimerDialog::GetPrevStateType() const {
  return PrevState && PrevState == &RecordOptionsDialog::EwClass ? 1 : 0;
}

// Handles the keys of the form itself. Key releases and Exit, Clear and Green go to the base
// class; every other key press ends here, even one without an action, and restarts the time-out.
XObject* RecordTimerDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return WyrWidgetClass::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Exit:
    case Core::Clear:
    case Core::Green:
      return WyrWidgetClass::HandleEvent(event);
    case Core::Return:
      ResetTimeout(this);
      EwSignal(Ew::MakeSlot<&RecordTimerDialog::EnterPrevState>(this), this);
      return this;
    case Core::Up: SelectUpper(); break;
    case Core::Down: SelectLower(); break;
    case Core::Left:
      // Left from the time and Right from the channel are set by hand, because the date button
      // between them may be locked. With the date locked, Right goes from the channel straight to
      // the time.
      if (Focus.get() == &TimeButton && DateButton.Enabled)
        OnSetFocus(&DateButton);
      else
        SelectLeft();
      break;
    case Core::Right:
      if (Focus.get() == &ChannelButton && !DateButton.Enabled)
        OnSetFocus(&TimeButton);
      else
        SelectRight();
      break;
    case Core::Blue:
      // Clearing everything is offered just in a form that edits no stored timer and has no form
      // to go back to.
      if (!PrevState && !IsUpdate) {
        ClearAll(this);
        return this;
      }
      break;
    default: break;
  }
  ResetTimeout(this);
  return this;
}

// Goes back to the form this one was opened from. What the reopened form needs is copied before
// Close, and the new state is requested after it. The guide is not opened again from here; in that
// case closing is all that happens.
void RecordTimerDialog::EnterPrevState(XObject* sender) {
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  if (IsShortcut) {
    WyrWidgetClass::EnterPrevState(sender);
    return;
  }
  XClass previous = PrevState;
  NonMenuSystem::NonMenuSystem* popups = OwnerSubSystem;
  int32_t value = GetPrevStateType();
  int32_t mode = NextOpenMode();
  Close();
  if (!previous || previous == &Channels::FullEPGDialog::EwClass || !popups) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = previous;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = value;
  parameter->OpenMode = mode;
  state->Parameter = parameter;
  popups->ChangeState(state);
}

// Undoes a switch of input made while the form was open, so that the set returns to the source it
// had in Initialize. A form without a parent group is not on screen and leaves the source alone.
void RecordTimerDialog::Close() {
  bool wasOpen = ParentGroup.get() != nullptr;
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  if (wasOpen && SourceAtOpen != device->OnGetTimerSource()) device->SetSourceRecord(SourceAtOpen);
  WyrWidgetClass::Close();
}

// Places the lower part of the form from its size. With 760 by 300 and no frame the lower divider
// is at 300 - 54 = 246, the icon starts at 760 - 43 - 11 = 706, and the 110 wide Done button is
// centred at 325, 40 above the divider. The help text fills the room left of the icon.
void RecordTimerDialog::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds), f = FrameWidth;
  int32_t lower = h - f - 54;
  UpperDivider.OnSetBounds(MakeRect(10, UpperDivider.Bounds.Point1.Y, w - f - 10, UpperDivider.Bounds.Point1.Y + 1));
  LowerDivider.OnSetBounds(MakeRect(10, lower, w - f - 10, lower + 1));
  XPoint icon = Core::RectSize(InfoIcon.Bounds);
  int32_t iconX = w - f - icon.X - 11;
  InfoIcon.OnSetBounds(MakeRect(iconX, lower + 5, iconX + icon.X, lower + 5 + icon.Y));
  HelpText.OnSetBounds(MakeRect(20, lower + 5, iconX - 10, lower + 5 + kHelpHeight));
  XPoint done = Core::RectSize(DoneButton.Bounds);
  int32_t doneX = (w - 2 * f - done.X) / 2;
  DoneButton.OnSetBounds(MakeRect(doneX, lower - 40, doneX + done.X, lower - 40 + done.Y));
}

// TimerDurationDialog

TimerDurationDialog::TimerDurationDialog(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  Layer = 256;
  OnSetBounds(MakeRect(0, 0, 260, 160));
  OnSetHasCaption(false);
  OnSetFrameWidth(0);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::Exit>(this);
  XSlot changed = Ew::MakeSlot<&TimerDurationDialog::ValueChanged>(this);
  HourSpinner.OnSetBounds(MakeRect(17, 32, 87, 62));
  HourSpinner.OnSetMinimum(0);
  HourSpinner.OnSetMaximum(23);
  MinuteSpinner.OnSetBounds(MakeRect(105, 32, 175, 62));
  MinuteSpinner.OnSetMinimum(0);
  MinuteSpinner.OnSetMaximum(59);
  for (NonMenuSystem::NumberSpinner* spinner : {&HourSpinner, &MinuteSpinner}) {
    spinner->OnSetUp(true);
    spinner->OnSetDown(true);
    // Both spinners share one pair of arrows.
    spinner->OnSetNavigator(&SpinArrows);
    spinner->OnSetOnValueChange(changed);
    // Pressing OK on a spinner just leaves the dialog; there is nothing to confirm, because
    // ValueChanged has already passed each change to the owner.
    spinner->OnSetOnActivate(Ew::MakeSlot<&WidgetClass::Exit>(this));
  }
  SpinArrows.OnSetBounds(MakeRect(51, 59, 121, 106));
  SpinArrows.OnSetUpOffset(XPoint{0, -3});
  SpinArrows.OnSetDownOffset(XPoint{0, 6});
  SpinArrows.OnSetClientBounds(MakeRect(0, 0, 70, 30));
  SetUpTimerLabel(Separator, MakeRect(94, 36, 99, 60), ManualAnsi(":"));
  Separator.OnSetColor(kHelpGrey);
  Separator.OnSetAutoSize(false);
  Add(&HourSpinner, 0);
  Add(&SpinArrows, 0);
  Add(&MinuteSpinner, 0);
  Add(&Separator, 0);
  OnSetFocus(&HourSpinner);
}

// Keeps the length at five minutes or more. With 0 hours the minutes start at 5, so 0:03 becomes
// 0:05; from 1 hour on they may be 0 again. It has to run after every change of the hours.
void TimerDurationDialog::ApplyMinuteMinimum() {
  bool noHours = HourSpinner.Current == 0;
  MinuteSpinner.OnSetMinimum(noHours ? 5 : 0);
  if (noHours && MinuteSpinner.Current < 5) MinuteSpinner.OnSetCurrent(5);
}

// Reads the minutes back from the spinner, because setting the hours to 0 can raise them.
void TimerDurationDialog::OnSetHourVal(int32_t hours) {
  HourVal = hours;
  HourSpinner.OnSetCurrent(hours);
  ApplyMinuteMinimum();
  MinVal = MinuteSpinner.Current;
}

void TimerDurationDialog::OnSetMinVal(int32_t minutes) {
  MinVal = minutes;
  MinuteSpinner.OnSetCurrent(minutes);
  ApplyMinuteMinimum();
}

void TimerDurationDialog::ValueChanged(XObject*) {
  ResetTimeout(this);
  // Applied before the values are read, so that the owner never gets a length below the minimum:
  // going from 1:00 to 0 hours sends 0 and 5, which is 300 seconds.
  ApplyMinuteMinimum();
  HourVal = HourSpinner.Current;
  MinVal = MinuteSpinner.Current;
  if (Owner) Owner->UpdateDurationSettings(HourSpinner.Current, MinuteSpinner.Current);
}

XObject* TimerDurationDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    if (key->KeyCode == Core::Right || key->KeyCode == Core::Left) {
      // Two spinners: the next one either way.
      OnSetFocus(Focus.get() == &HourSpinner ? static_cast<Core::View*>(&MinuteSpinner) : &HourSpinner);
      ResetTimeout(this);
      return this;
    }
    // Return closes the dialog without undoing anything; the owner keeps the last values it was
    // sent.
    if (key->KeyCode == Core::Return) {
      Close();
      return this;
    }
  }
  return WyrWidgetClass::HandleEvent(event);
}

}  // namespace Record
