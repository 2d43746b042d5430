/*
 * Builds the schedule list screen and keeps its detail pane, two pop-over panels and delete action
 * in step with the focused row. The list signals UpdateRecordInfo when its program changes, and
 * that method copies the list's fields into the pane's values. Deleting takes two steps:
 * DeleteFocused only asks, and HandleMessage does the work when the confirmation's message
 * arrives, checking the row again because its state may have changed meanwhile. InfoPanel and
 * HistoryPanel are null while closed; the key handler closes one before toggling the other, so its
 * keys never leave both open.
 */
#include "units/Record/UpcomingDialog.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RecordLists/ListTexts.h"
#include "units/SkinControls/SkinArt.h"
#include "units/Strings/Strings.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Record::ScheduledRecordDialog, Record::RecordListScreen)

namespace Record {

using Core::MakeRect;

namespace {

constexpr int32_t kMessageDeleteInRecording = 50;

// A label and its value on one line of the detail pane: the value starts at
// its place, or after a longer label.
void SetUpDetail(Views::Text& label, XRect labelBounds, const XVariant<XStringConst>& text, Views::Text& value,
                 XRect valueBounds, bool fixed) {
  // The label must be fitted before its right edge is read below, since the width of the text
  // depends on the language. With the program title, a label ending at 200 moves the value's left
  // edge from 185 to 200, while one ending at 160 leaves it at 185.
  SetUpScreenText(label, labelBounds, Strings::Text(text), TitleColor);
  FitScreenText(label, labelBounds.Point1.X);
  int32_t left = std::max(valueBounds.Point1.X, label.Bounds.Point2.X);
  // The right edge is never left of the left one: a label ending at 600 beside a value meant for
  // 185 to 580 gives an empty box at 600, not an inverted one.
  SetUpScreenText(value, MakeRect(left, valueBounds.Point1.Y, std::max(left, valueBounds.Point2.X),
                                  valueBounds.Point2.Y),
                  nullptr, SkinBin::Art::WhiteColor);
  // A fixed value keeps its box and cuts long text with an ellipsis. ShowDetail reads the same
  // AutoSize flag later to decide whether to fit the box again.
  if (fixed) {
    value.OnSetAutoSize(false);
    value.OnSetEllipsis(true);
  }
}

// Passing null empties the value. Boxes that size themselves are fitted again from their present
// left edge, so they grow or shrink only to the right.
void ShowDetail(Views::Text& value, XString text) {
  value.OnSetString(text);
  if (value.AutoSize) FitScreenText(value, value.Bounds.Point1.X);
}

}  // namespace

ScheduledRecordDialog::ScheduledRecordDialog(XObject* link, XHandle argument) : RecordListScreen(link, argument) {
  WinID = WinIDs::WIN_ID_ScheduledRecordDialog;
  // HandleEvent tests PrevState on the Green key, so whether this is null decides what Green does.
  PrevState = GetRecordListsMenu();
  const XVariant<XStringConst>* days[7] = {&RecordLists::Sunday,   &RecordLists::Monday, &RecordLists::Tuesday,
                                           &RecordLists::Wednesday, &RecordLists::Thursday, &RecordLists::Friday,
                                           &RecordLists::Saturday};
  for (int32_t i = 0; i < 7; ++i) DayNames[i] = Strings::Text(*days[i]);
  Names.Load();
  SetUpScreenFrame(TitleFrame, MakeRect(10, 51, 310, 85), Bitmaps::ScheduledListCaptionBg);
  SetUpScreenText(TitleText, MakeRect(25, 55, 293, 82), Strings::Text(RecordLists::UpcomingTitle), TitleColor);
  TitleText.OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont1));
  // The caption box takes the title's width in every language.
  FitScreenText(TitleText, 25);
  // The box keeps 17 pixels to the right of the title: a title ending at 340 gives a box to 357,
  // and one ending at 293 or earlier keeps the usual 310.
  TitleFrame.OnSetBounds(MakeRect(10, 51, std::max(310, TitleText.Bounds.Point2.X + 17), 85));
  SetUpScreenFrame(ListFrame, MakeRect(10, 85, 950, 530), Bitmaps::ScheduledListBg);
  Add(&TitleFrame, 0);
  Add(&TitleText, 0);
  Add(&ListFrame, 0);
  const struct {
    const XVariant<XStringConst>* text;
    int32_t x1, x2;
  } headings[7] = {{&RecordLists::HeadingChannelName, 178, 290}, {&RecordLists::HeadingDate, 429, 464},
                   {&RecordLists::HeadingTime, 540, 578},        {&RecordLists::HeadingDuration, 615, 681},
                   {&RecordLists::HeadingStatus, 717, 766},      {&RecordLists::HeadingType, 796, 832},
                   {&RecordLists::HeadingActive, 858, 905}};
  for (int32_t i = 0; i < 7; ++i) {
    SetUpScreenText(Headings[i], MakeRect(headings[i].x1, 93, headings[i].x2, 117), Strings::Text(*headings[i].text),
                    SkinBin::Art::WhiteColor);
    Add(&Headings[i], 0);
  }
  SetUpScreenLine(UpperRule, XPoint{20, 121}, XPoint{940, 121});
  List.OnSetBounds(MakeRect(35, 132, 925, 341));
  // Moving through the list counts as use of the screen and restarts its time-out; the slot below
  // refreshes the detail pane.
  List.OnSetFocusMove(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  List.OnSetOnProgramChanged(Ew::MakeSlot<&ScheduledRecordDialog::UpdateRecordInfo>(this));
  SetUpScreenLine(LowerRule, XPoint{20, 350}, XPoint{940, 350});
  SetUpDetail(TitleLabel, MakeRect(45, 370, 169, 394), RecordLists::ProgramTitleLabel, TitleValue,
              MakeRect(185, 370, 580, 394), true);
  SetUpDetail(ActiveLabel, MakeRect(598, 370, 750, 394), RecordLists::CurrentScheduleLabel, ActiveValue,
              MakeRect(765, 370, 812, 394), false);
  SetUpDetail(TimeLabel, MakeRect(45, 410, 212, 434), RecordLists::ScheduleTimeLabel, TimeValue,
              MakeRect(225, 410, 815, 434), true);
  SetUpDetail(StartLabel, MakeRect(45, 450, 145, 474), RecordLists::StartTimeLabel, StartValue,
              MakeRect(155, 450, 202, 474), false);
  SetUpDetail(EndLabel, MakeRect(321, 450, 413, 474), RecordLists::EndTimeLabel, EndValue,
              MakeRect(431, 450, 540, 474), false);
  SetUpDetail(MethodLabel, MakeRect(599, 450, 759, 474), RecordLists::MethodLabel, MethodValue,
              MakeRect(775, 450, 822, 474), false);
  InfoImage.OnSetBounds(MakeRect(884, 369, 927, 412));
  InfoImage.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::RecordTimerInfo));
  SetUpScreenLine(HelpRule, XPoint{13, 489}, XPoint{947, 489});
  for (Core::View* view : std::initializer_list<Core::View*>{
           &UpperRule, &List, &LowerRule, &TitleLabel, &TitleValue, &ActiveLabel, &ActiveValue, &TimeLabel,
           &TimeValue, &StartLabel, &StartValue, &EndLabel, &EndValue, &MethodLabel, &MethodValue, &InfoImage,
           &HelpRule})
    Add(view, 0);
  // The same word goes in front of both the page-up and the page-down text, with no separator
  // added here.
  XString page = Strings::Text(RecordLists::Page);
  const HelpEntry help[HelpEntries] = {
      {&Bitmaps::HelpBarUpDown, 85, Strings::Text(RecordLists::Select), 120},
      {&Bitmaps::HelpBarOk, 203, Strings::Text(RecordLists::Update), 238},
      {&Bitmaps::HelpBarRedBall, 322, Strings::Text(RecordLists::Delete), 357},
      {&Bitmaps::HelpBarBlueBall, 437, Strings::Text(RecordLists::RecHistory), 472},
      {&Bitmaps::HelpBarPageUp, 572, EwConcatString(page, Strings::Text(RecordLists::PageUp)), 609},
      {&Bitmaps::HelpBarPageDown, 692, EwConcatString(page, Strings::Text(RecordLists::PageDown)), 729},
      {&Bitmaps::HelpBarExit, 815, Strings::Text(RecordLists::Exit), 852}};
  for (int32_t i = 0; i < HelpEntries; ++i) {
    HelpIcons[i].OnSetBitmap(SkinBin::Art::Bitmap(*help[i].Icon));
    // Icons are 28 pixels square, so the first one spans 85 to 113 and its text starts at 120. A
    // changed icon size must still fit before TextX.
    HelpIcons[i].OnSetBounds(MakeRect(help[i].IconX, 495, help[i].IconX + 28, 495 + 28));
    SetUpScreenText(HelpTexts[i], MakeRect(help[i].TextX, 500, help[i].TextX + 40, 520), help[i].Text,
                    SkinBin::Art::WhiteColor);
    HelpTexts[i].OnSetFont(SkinBin::Art::Font(Fonts::EPGListFont0));
    Add(&HelpIcons[i], 0);
    Add(&HelpTexts[i], 0);
  }
  OnSetFocus(&List);
}

void ScheduledRecordDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  RecordListScreen::Initialize(parameter);
  List.Initialize(nullptr);
}

// The sender is ignored; the values come from the list's own fields, which describe the focused
// schedule.
void ScheduledRecordDialog::UpdateRecordInfo(XObject*) {
  // The empty table's row has no schedule to tell of.
  if (!List.FocusedSchedule()) {
    for (Views::Text* value : {&TitleValue, &TimeValue, &StartValue, &EndValue, &MethodValue})
      ShowDetail(*value, nullptr);
    return;
  }
  if (XString time = ScheduleTimeText(List.TimesType, List.RecordStartTime, List.RecordDuration, Names))
    ShowDetail(TimeValue, time);
  ShowDetail(TitleValue, List.ProgramTitle);
  ShowDetail(StartValue, StartEarlyText(List.StartEarly));
  ShowDetail(EndValue, EndDelayText(List.EndDelay));
  ShowDetail(MethodValue, MethodText(List.SourceType));
  ShowDetail(ActiveValue, Strings::Text(List.Active ? RecordLists::HeadingActive : RecordLists::InActive));
}

// Nothing is deleted here. The row is not remembered either: HandleMessage takes whichever
// schedule is focused when the answer comes.
void ScheduledRecordDialog::DeleteFocused() {
  ListForm::ScheduledRecordListItem* row = List.FocusedSchedule();
  if (!row || !OwnerSubSystem) return;
  // A schedule that is being recorded gets a message instead of the question.
  if (row->Status == Constants::XPM_RECORD_STATUS_RECORDING) {
    OwnerSubSystem->ShowMessage(kMessageDeleteInRecording);
    return;
  }
  OwnerSubSystem->ShowConfirmDialog(NonMenuSystem::ConfirmTypeDeleteScheduledRecord,
                                    Constants::MSG_FROM_NONMENUSYSTEM);
}

void ScheduledRecordDialog::HandleMessage(Structures::Message* message) {
  if (!message) return;
  // The list sees every non-null message first, including those this screen then ignores.
  List.HandleMessage(message);
  if (message->Id != Constants::MSG_DELETE_ITEM || message->Parameter != NonMenuSystem::DeleteItemScheduledRecord)
    return;
  // The focus is looked up afresh, and an answer that finds no focused schedule does nothing.
  ListForm::ScheduledRecordListItem* row = List.FocusedSchedule();
  if (!row) return;
  // A schedule that started recording since the question keeps running.
  if (row->Status == Constants::XPM_RECORD_STATUS_RECORDING) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // The timer is dealt with before the database entry goes, and the row's TimerId and EntryKey are
  // read before the list is loaded again below. ResetTimer is called only for ids from 0 up.
  device->DB_CheckInTimerId(row->TimerId);
  if (row->TimerId >= 0) device->ResetTimer(row->TimerId);
  device->DB_DeleteScheduledRecord(row->EntryKey);
  List.Initialize(nullptr);
  SkinBin::DB_ScheduledInfo* table = device->ScheduledRecordList;
  // The count is taken after the deletion, so 0 means the last schedule has just gone and the pane
  // must not keep showing its details.
  if (table && table->GetNumEvents() == 0) {
    for (Views::Text* value : {&TitleValue, &TimeValue, &StartValue, &EndValue, &MethodValue})
      ShowDetail(*value, nullptr);
  }
}

// A second call closes the panel and drops the reference, so the next one builds a new panel that
// reads current data.
void ScheduledRecordDialog::ToggleInfoPanel() {
  if (InfoPanel) {
    InfoPanel->Close();
    InfoPanel = nullptr;
    return;
  }
  auto* panel = Ew::New<ScheduledRecordInfo>();
  InfoPanel = panel;
  XPoint origin = panel->OnGetWidgetOrigin();
  // The panel's bounds are shifted by its own widget origin before it gets its parent and opens.
  panel->OnSetBounds(Core::RectMove(panel->Bounds, origin));
  panel->OnSetParent(this);
  panel->Open();
  // The index has to be set before UpdateBanner, which fills the panel. Without a focused schedule
  // the panel keeps its own initial index.
  if (List.FocusedSchedule()) panel->RecordIndex = List.ItemIndex;
  panel->UpdateBanner();
}

// Works like ToggleInfoPanel, but the history panel needs no row index because it does not depend
// on the focused schedule.
void ScheduledRecordDialog::ToggleHistoryPanel() {
  if (HistoryPanel) {
    HistoryPanel->Close();
    HistoryPanel = nullptr;
    return;
  }
  auto* panel = Ew::New<Last3RecordShowsDialog>();
  HistoryPanel = panel;
  XPoint origin = panel->OnGetWidgetOrigin();
  panel->OnSetBounds(Core::RectMove(panel->Bounds, origin));
  panel->OnSetParent(this);
  panel->Open();
}

// Clearing the references as well as closing matters: the toggles take a non-null reference for an
// open panel and would otherwise need an extra key press.
void ScheduledRecordDialog::ClosePanels() {
  if (InfoPanel) InfoPanel->Close();
  if (HistoryPanel) HistoryPanel->Close();
  InfoPanel = nullptr;
  HistoryPanel = nullptr;
}

void ScheduledRecordDialog::Close() {
  // The panels are children of this screen, so they are closed before the screen itself.
  ClosePanels();
  RecordListScreen::Close();
}

XObject* ScheduledRecordDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Only key presses are handled here; releases and other events go straight to the base. Cases
  // that break out of the switch restart the time-out and consume the key.
  if (!key || !key->IsDown) return RecordListScreen::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Red:
      DeleteFocused();
      break;
    case Core::Green:
      if (!PrevState) {
        // This path returns at once, without restarting the time-out of a screen that is being
        // cleared.
        ClearAll(this);
        return this;
      }
      break;
    case Core::Blue:
      // The information panel gives way first, so the history panel does not open on top of it.
      // Info does the same the other way round.
      if (InfoPanel) {
        InfoPanel->Close();
        InfoPanel = nullptr;
      }
      ToggleHistoryPanel();
      break;
    case Core::Info:
      if (HistoryPanel) {
        HistoryPanel->Close();
        HistoryPanel = nullptr;
      }
      ToggleInfoPanel();
      break;
    default:
      // A volume key that was handled counts as use and restarts the time-out; anything else is
      // left to the base.
      if (!HandleVolumeKey(key->KeyCode)) return RecordListScreen::HandleEvent(event);
      break;
  }
  ResetTimeout(this);
  return this;
}

}  // namespace Record
