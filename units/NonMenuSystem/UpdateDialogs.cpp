/*
 * Leads a software update through two windows, one that starts the check and waits for its answer
 * and one that follows the progress of the update. Both take the answer from the same result event
 * and guard the wait with a timer that cancels the update and passes NoAnswerResult to TakeResult,
 * so silence ends like a failure. They then close and let OwnerSubSystem open what follows, a
 * message bar being centred over the closed window. From Initialize on, UpdatingDialog holds the
 * application's critical section and keeps the power key off; its Ended flag makes sure that only
 * one path winds this up.
 */
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/UpdateDialogs.h"

#include <algorithm>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/UpdateEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(Update::CheckingMessage, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(Update::UpdatingDialog, NonMenuSystem::WidgetClass)

namespace Update {

using Core::MakeRect;

namespace {

constexpr XPoint kScreenSize{960, 540};
constexpr XColor kBlockColor{23, 27, 28, 255};
constexpr int32_t kPollPeriod = 1000;
constexpr int32_t kLayer = 32;
constexpr int32_t kDialogHeight = 135;
// The height the warning has in a dialog of kDialogHeight.
constexpr int32_t kTextHeight = 81;

// Does nothing when the device has no store.
void RemoveSetting(const char* key) {
  if (auto* store = NonMenuSystem::Device()->PersistentData.get()) store->RemoveString(EwNewStringAnsi(key));
}

XPoint SizeOf(const Core::Group& view) { return Core::RectSize(view.Bounds); }

// A message bar that replaces a closed dialog sits centred over its area.
void CentreOver(Primitives::KeyRoutingForm* form, XRect area) {
  // The form may be null or of another class, such as the confirmation dialog; those stay where
  // they are.
  auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(form);
  if (!bar) return;
  // The offset counts from the corner of the area, so that corner is added: an area at 230,230 and
  // an offset of 100,20 put the bar at 330,250.
  XPoint offset = NonMenuSystem::Device()->GetCenterPosition(Core::RectSize(area), SizeOf(*bar));
  XPoint at{area.Point1.X + offset.X, area.Point1.Y + offset.Y};
  bar->OnSetBounds(Core::RectAt(bar->Bounds, at));
}

// Value carries the message type when a message bar is opened.
SubSystem::State* NewState(XClass formClass, int32_t value, int32_t openMode) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = formClass;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = value;
  parameter->OpenMode = openMode;
  state->Parameter = parameter;
  return state;
}

bool IsKeyPress(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown;
}

}  // namespace

// CheckingMessage

CheckingMessage::CheckingMessage(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 500, 80));
  WidgetOrigin = XPoint{130, 310};
  // The way on after a good check; TakeResult replaces it with the message bar on a failure.
  NextState = &NonMenuSystem::ConfirmMultiOptionDialog::EwClass;
  WinID = WinIDs::WIN_ID_UBN_Message;
  MessageText.OnSetBounds(MakeRect(60, 9, 470, 189));
  MessageText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  MessageText.OnSetAutoSize(true);
  MessageText.OnSetColor(SkinBin::Art::StandardTextColor);
  MessageText.OnSetAlignV(0);
  MessageText.OnSetString(Strings::Text(Strings::SID_CHECK_TV_SOFTWARE_VERSION));
  Add(&MessageText, 0);
  // A period of 0 makes the timer fire once after the waiting time.
  AnswerTimer.OnSetBegin(CheckAnswerTime);
  AnswerTimer.OnSetPeriod(0);
  AnswerTimer.OnSetOnTrigger(Ew::MakeSlot<&CheckingMessage::AnswerTimeOut>(this));
  Refresh();
}

void CheckingMessage::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  // Cleared after the base class has set itself up: this window ends by a result or by
  // AnswerTimer, not by the form's own time-out.
  OnTimeOut = XSlot{};
  // Passed on when the check succeeds; each failure sets a type of its own.
  NextMessageType = 50;
  WidgetOrigin = NonMenuSystem::Device()->GetCenterPosition(kScreenSize, SizeOf(*this));
  // A version confirmed earlier is forgotten before the new check starts.
  RemoveSetting("ConfirmedVersion");
  NonMenuSystem::Device()->StartUpdateCheck(1, nullptr);
  if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
  AnswerTimer.OnSetEnabled(true);
}

XObject* CheckingMessage::HandleEvent(Core::Event* event) {
  // Key presses are used up here, so none reaches the base class while the check runs.
  if (IsKeyPress(event)) return this;
  if (auto* result = Ew::Cast<Events::XPM_EVENT_UBN_RESULT>(event)) {
    TakeResult(result->Result);
    return this;
  }
  return NonMenuSystem::WidgetClass::HandleEvent(event);
}

void CheckingMessage::TakeResult(int32_t result) {
  // Stopped first, so that the timer cannot cancel an update whose check has already been
  // answered.
  AnswerTimer.OnSetEnabled(false);
  // As an unsigned number a negative result is a failure too: -1 becomes 4294967295, whose
  // remainder of 295 makes it a network error. The remainder is tested first, so 5001 is a network
  // error, 5000 means unavailable and 3000 is a download error.
  auto code = static_cast<uint32_t>(result);
  if (code != 0) {
    NextState = &NonMenuSystem::DirectMessageBar::EwClass;
    if (code % 1000 != 0) NextMessageType = NonMenuSystem::DirectMsgTypeUpdateNetworkError;
    else if (code >= 5000 && code <= 5999) NextMessageType = NonMenuSystem::DirectMsgTypeUpdateUnavailable;
    else NextMessageType = NonMenuSystem::DirectMsgTypeUpdateDownloadError;
  }
  EwSignal(Ew::MakeSlot<&CheckingMessage::EnterNextState>(this), this);
}

void CheckingMessage::AnswerTimeOut(XObject*) {
  // The late answer, should one come, must not start anything.
  NonMenuSystem::Device()->CancelUpdate();
  TakeResult(NoAnswerResult);
}

void CheckingMessage::Close() {
  // A window that is gone must not cancel an update later through its timer.
  AnswerTimer.OnSetEnabled(false);
  NonMenuSystem::WidgetClass::Close();
}

void CheckingMessage::EnterNextState(XObject*) {
  // Copied before closing, as the message bar is placed by it afterwards.
  XRect area = Bounds;
  Close();
  if (!NextState || !OwnerSubSystem) return;
  auto* state = NewState(NextState, NextMessageType, Constants::MSG_FROM_NONMENUSYSTEM);
  CentreOver(OwnerSubSystem->ChangeState(state), area);
}

// UpdatingDialog

UpdatingDialog::UpdatingDialog(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 541, 135));
  OnTimeOut = XSlot{};
  WinID = WinIDs::WIN_ID_UBN_Updating;
  Background.OnSetColor(XColor{9, 10, 11, 255});
  BackgroundFrame.OnSetVisible(false);
  Layer = kLayer;
  // These bounds and those of the text and the bar are provisional; the Refresh at the end works
  // them out again from the dialog's size.
  ProgressBlock.OnSetBounds(MakeRect(20, 90, 510, 120));
  ProgressBlock.OnSetColor(kBlockColor);
  MessageText.OnSetBounds(MakeRect(10, 10, 520, 88));
  MessageText.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  MessageText.OnSetAlignH(1);
  MessageText.OnSetAlignV(1);
  MessageText.OnSetColor(SkinBin::Art::StandardTextColor);
  MessageText.OnSetString(EwConcatString(EwConcatString(Strings::Text(Strings::SID_UPGRADING_TITLE), EwNewStringAnsi("\n")),
                                         Strings::Text(Strings::SID_SWU_MSG_PROGRESS)));
  ProgressBar.OnSetBounds(MakeRect(160, 70, 346, 79));
  ProgressBar.OnSetMax(100);
  ProgressBar.OnSetValue(0);
  ProgressBar.OnSetBgFrameBitmap(SkinBin::Art::Bitmap(Bitmaps::ScanSliderBackground));
  ProgressBar.OnSetIndicatorFrameBitmap(SkinBin::Art::Bitmap(Bitmaps::ScanSliderIndicator));
  ProgressBar.OnSetStretchIndicator(::Progress::Bar);
  ProgressBar.OnSetIndicatorTopLeft(XPoint{0, 0});
  // The bar only displays; its value comes from the device through Slot.
  ProgressBar.OnSetIncreaseKey(0);
  ProgressBar.OnSetDecreaseKey(0);
  Add(&ProgressBlock, 0);
  Add(&MessageText, 0);
  Add(&ProgressBar, 0);
  PollTimer.OnSetBegin(kPollPeriod);
  PollTimer.OnSetPeriod(kPollPeriod);
  PollTimer.OnSetOnTrigger(Ew::MakeSlot<&UpdatingDialog::Slot>(this));
  // Fires once if left alone; Slot restarts it whenever the progress changes.
  SilenceTimer.OnSetBegin(UpdateSilenceTime);
  SilenceTimer.OnSetPeriod(0);
  SilenceTimer.OnSetOnTrigger(Ew::MakeSlot<&UpdatingDialog::SilenceTimeOut>(this));
  Refresh();
}

void UpdatingDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  FitText();
  // The block and the bar stay hidden until the device reports progress above 0.
  ShowWaiting(false);
  // Whatever is taken here has to be given back: the critical section by StopScan or an early
  // Close, the power key by TakeResult after a failure or by an early Close.
  NonMenuSystem::Device()->EnterAppCriticalSection(true);
  NonMenuSystem::Device()->PowerKeyControl(false);
  PollTimer.OnSetEnabled(true);
  SilenceTimer.OnSetEnabled(true);
}

void UpdatingDialog::ShowWaiting(bool show) {
  ProgressBlock.OnSetVisible(show);
  ProgressBar.OnSetVisible(show);
}

void UpdatingDialog::Slot(XObject*) {
  int32_t progress = NonMenuSystem::Device()->GetUpdateProgress();
  ProgressBar.OnSetValue(progress);
  if (ProgressBar.Value > 0) ShowWaiting(true);
  // Only a change counts as a sign of life: of the readings 40, 40, 41 the second does not restart
  // the silence timer, so an update that hangs at one value is still given up.
  if (progress != LastProgress) {
    LastProgress = progress;
    SilenceTimer.Activate();
  }
}

void UpdatingDialog::StopScan(XObject*) {
  NonMenuSystem::Device()->ExitAppCriticalSection();
  EwSignal(Ew::MakeSlot<&UpdatingDialog::EnterNextState>(this), this);
  EwSignal(OnStop, this);
}

// Every event is used up, keys included, so the user cannot leave the dialog while the update
// runs.
XObject* UpdatingDialog::HandleEvent(Core::Event* event) {
  if (auto* result = Ew::Cast<Events::XPM_EVENT_UBN_RESULT>(event)) TakeResult(result->Result);
  return this;
}

void UpdatingDialog::TakeResult(int32_t code) {
  // Only the first result counts; one that arrives after the silence time-out changes nothing.
  if (Ended) return;
  // Set before StopScan, which leads to Close: with Ended still false, Close would leave the
  // critical section a second time and turn the power key on even after a success.
  Ended = true;
  PollTimer.OnSetEnabled(false);
  SilenceTimer.OnSetEnabled(false);
  ProgressBar.OnSetValue(100);
  XRect area = Bounds;
  EwSignal(Ew::MakeSlot<&UpdatingDialog::StopScan>(this), this);
  int32_t type = NonMenuSystem::DirectMsgTypeUpdateDone;
  // An error code decides alone; the USB message is for a successful update only.
  if (code != 0) type = NonMenuSystem::DirectMsgTypeUpdateError;
  else if (NonMenuSystem::Device()->IsUSBUpdate()) type = NonMenuSystem::DirectMsgTypeUSBUpdateDone;
  // Only a failure gives the power key back; after a success it stays off here.
  if (code != 0) NonMenuSystem::Device()->PowerKeyControl(true);
  if (OwnerSubSystem) {
    auto* state = NewState(&NonMenuSystem::DirectMessageBar::EwClass, type, 0);
    CentreOver(OwnerSubSystem->ChangeState(state), area);
  }
  // Removed after success and failure alike, once the message type has been chosen.
  RemoveSetting("USBUpdate");
  RemoveSetting("ConfirmedVersion");
}

void UpdatingDialog::SilenceTimeOut(XObject*) {
  // The write is given up: a late success must not stage an image nobody saw.
  NonMenuSystem::Device()->CancelUpdate();
  TakeResult(NoAnswerResult);
}

void UpdatingDialog::EnterNextState(XObject*) {
  Close();
  if (!NextState || !OwnerSubSystem) return;
  int32_t mode = MenuTriggered ? Constants::MSG_FROM_MENUSYSTEM : Constants::MSG_FROM_NONMENUSYSTEM;
  OwnerSubSystem->ChangeState(NewState(NextState, 0, mode));
}

void UpdatingDialog::Close() {
  // Read before the base class closes the dialog, so that a Close on a dialog that is not on
  // screen gives nothing back.
  bool open = ParentGroup && ParentGroup.get() == Parent.get();
  PollTimer.OnSetEnabled(false);
  SilenceTimer.OnSetEnabled(false);
  NonMenuSystem::WidgetClass::Close();
  // Cleared away before the end: nothing else would give the set its power
  // key and its time-outs back.
  if (open && !Ended) {
    Ended = true;
    NonMenuSystem::Device()->ExitAppCriticalSection();
    NonMenuSystem::Device()->PowerKeyControl(true);
  }
}

// The warning is long in French: the dialog grows downwards until it holds
// every line, the progress block staying at its foot.
void UpdatingDialog::FitText() {
  int32_t w = Core::RectWidth(Bounds);
  // Auto-size is switched on just to measure the text at this width, then off again so that
  // Refresh can set the final bounds. A text 108 high exceeds the 81 available by 27, and the
  // dialog grows from 135 to 162.
  MessageText.OnSetBounds(MakeRect(15, 10, w - 15, 91));
  MessageText.OnSetAutoSize(true);
  int32_t needed = Core::RectHeight(MessageText.Bounds);
  MessageText.OnSetAutoSize(false);
  int32_t height = kDialogHeight + std::max(0, needed - kTextHeight);
  XPoint at = Bounds.Point1;
  OnSetBounds(MakeRect(at.X, at.Y, at.X + w, at.Y + height));
  Refresh();
}

void UpdatingDialog::Refresh() {
  NonMenuSystem::WidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // The block starts 39 above the foot: at 96 in a dialog 135 high, which leaves the text 10 to
  // 91, the 81 of kTextHeight. At a height of 162 it starts at 123 and the text gets 108. A change
  // to these margins has to be matched in FitText.
  int32_t top = h - (kDialogHeight - 96);
  XRect block = MakeRect(20, top, w - 20, top + 28);
  ProgressBlock.OnSetBounds(block);
  MessageText.OnSetBounds(MakeRect(15, 10, w - 15, block.Point1.Y - 5));
  // Centres the bar, 10 high, in the block's 28: with the block at 96 it runs from 105 to 115.
  int32_t y = block.Point1.Y + (28 - 10) / 2;
  ProgressBar.OnSetBounds(MakeRect(block.Point1.X + 66, y, 434, y + 10));
}

}  // namespace Update
