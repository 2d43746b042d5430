/*
 * Runs the pop-ups around a page's work and around a join. A busy page hands itself to the cancel
 * question, which either cancels it or shows it again and passes on a completion that arrived
 * meanwhile. The two-button confirmation runs its Yes slot first and moves on to the status dialog
 * unless the slot refused. The status dialog then waits for the connect event, and its flags
 * decide whether closing must still end the join or remove the waiting circle.
 */
#include "units/Network/NetworkDialogs.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/Network/NetworkTexts.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::CancelDialog, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(Network::NetworkConfirmDialog, NonMenuSystem::ConfirmOptionDialog)
EW_DEFINE_CLASS(Network::NetworkStatusDialog, NonMenuSystem::ConfirmOneOptionDialog)

namespace Network {

using Core::MakeRect;

namespace {

constexpr int32_t kQuestionLayer = 128;
constexpr int32_t kQuestionTimeOut = 60000;
constexpr int32_t kConnectComplete = 2;

Core::KeyEvent* PressedKeyOf(Core::Event* event) {
  // A key release gives null, so one press acts once and the release goes on to the base class.
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

}  // namespace

// CancelDialog

CancelDialog::CancelDialog(XObject* link, XHandle argument) : NetworkWidgetClass(link, argument) {
  OnSetBounds(MakeRect(0, 0, 420, 130));
  Layer = kQuestionLayer;
  OnSetTimeOutValue(kQuestionTimeOut);
  // A time-out counts as "No": the page comes back and its work goes on.
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  OnSetCaption(Load(TextEasySetupPBC));
  HelpString = HelpTexts({&TextHelpSelect, &TextHelpEnter, &TextHelpBack});
  HelpMask = 0x40204;
  OnSetInfo(Load(TextWantToCancel));
  ChoiceButton.OnSetBounds(MakeRect(50, 80, 370, 112));
  ChoiceButton.OnSetOptionType(OptionDatabase::OPTION_TYPE_YES_NO);
  ChoiceButton.OnSetOnActivate(Ew::MakeSlot<&CancelDialog::DoActivate>(this));
  ChoiceButton.OnSetOnResetTimeout(Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this));
  Add(&ChoiceButton, 0);
  OnSetFocus(&ChoiceButton);
  // Hides the circle while the question is up. The page's own ShowWaiting stays as it was, which
  // lets UndoCancel bring the circle back.
  OnSetShowWaiting(WaitingAsking);
}

void CancelDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NetworkWidgetClass::Initialize(parameter);
  // Each question starts on "No", whatever the last one was answered.
  ChoiceButton.CurrentChoice = 0;
  // DoActivate takes choice 0 as "Yes", so the toggle away from 0 is what puts the question on
  // "No".
  ChoiceButton.ToggleOption(true);
  // CheckCancel passes the page itself as the parameter. Without one the question keeps the
  // caption from the constructor and has nothing to cancel or restore.
  auto* page = parameter ? Ew::Cast<NetworkWidgetClass>(parameter->Data.get()) : nullptr;
  if (!page) return;
  OnSetCaption(page->Caption);
  Page = page;
}

XObject* CancelDialog::HandleEvent(Core::Event* event) {
  if (Ew::Cast<Events::WlanConnectCompleteEvent>(event) || Ew::Cast<Events::WlanScanCompleteEvent>(event)) {
    // Only the latest completion is kept. EnterPrevState passes it to the page, DoCancel drops it.
    PendingEvent = event;
    return this;
  }
  // Exit closes every pop-up, the hidden page with them: what it started
  // would go on unseen.
  auto* key = PressedKeyOf(event);
  if (key && (key->KeyCode == Core::Exit || key->KeyCode == Core::Clear)) {
    // The base class would not cancel here: this dialog's state is asking, not busy, so its key
    // table would just clear the pop-ups. The cancel must come before ClearAll, while Page still
    // leads to the hidden page.
    DoCancel(this);
    ClearAll(this);
    return this;
  }
  return NetworkWidgetClass::HandleEvent(event);
}

void CancelDialog::DoCancel(XObject* sender) {
  NetworkWidgetClass::DoCancel(sender);
  PendingEvent = nullptr;
  // Page is emptied before the call, so a second DoCancel on this dialog finds no page and cannot
  // cancel the same work twice.
  NetworkWidgetClass* page = Page;
  Page = nullptr;
  if (page) page->DoCancel(page);
}

void CancelDialog::DoActivate(XObject* sender) {
  if (!OwnerSubSystem || !Ew::Cast<SkinBin::OptionButtonClass>(sender)) return;
  if (ChoiceButton.CurrentChoice == 0)
    EnterNextState(sender);
  else
    EnterPrevState(sender);
}

void CancelDialog::EnterNextState(XObject* sender) {
  // Cancels the hidden page before the next screen opens. NextState is meant to be the page's
  // previous screen, which CheckCancel hands over, so "Yes" leads back to where the page came
  // from.
  DoCancel(sender);
  if (!NextState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  OwnerSubSystem->ChangeState(state);
}

void CancelDialog::EnterPrevState(XObject*) {
  Close();
  NetworkWidgetClass* page = Page;
  Page = nullptr;
  if (!page) return;
  // The page must be visible and focused again before it gets the held event, since its handler
  // may close it or move on at once. PendingEvent is cleared before the dispatch, so the event is
  // delivered a single time.
  page->UndoCancel();
  if (Core::Event* pending = PendingEvent) {
    PendingEvent = nullptr;
    page->DispatchEvent(pending);
  }
}

// NetworkConfirmDialog

NetworkConfirmDialog::NetworkConfirmDialog(XObject* link, XHandle argument)
    : NonMenuSystem::ConfirmOptionDialog(link, argument) {
  // Cancel simply goes back unless an owner sets another slot. The Yes slot stays unset here; the
  // WPS dialogs point it at their ConnectAp.
  OnNoSlot = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  NonMenuSystem::SetUpDialogButton(FirstButton, MakeRect(140, 130, 250, 157), Load(TextOK),
                                   Ew::MakeSlot<&NetworkConfirmDialog::DoActivate>(this), Bitmaps::DialogButtonNonfocus,
                                   Bitmaps::DialogButtonFocus);
  NonMenuSystem::SetUpDialogButton(SecondButton, MakeRect(270, 130, 380, 157), Load(TextCancel),
                                   Ew::MakeSlot<&NetworkConfirmDialog::DoActivate>(this), Bitmaps::DialogButtonNonfocus,
                                   Bitmaps::DialogButtonFocus);
  Add(&FirstButton, 0);
  Add(&SecondButton, 0);
  WinID = WinIDs::WIN_ID_ConfirmMultiOptionsDialog;
  NextState = &NetworkStatusDialog::EwClass;
  IsShortcut = true;
  OnSetCaption(Load(TextWiFiSetup));
  OnSetFrameWidth(0);
  WarningText.OnSetBounds(MakeRect(53, 81, 480, 120));
  WarningText.OnSetColor(SkinBin::Art::StandardTextColor);
  OnSetItemWidth(110);
  OnSetItemHeight(27);
  OnSetBounds(MakeRect(0, 0, 530, 200));
  // The focus starts on Cancel, so an unthinking OK press starts nothing. A dialog with a PIN row
  // moves it to that row's button.
  OnSetFocus(&SecondButton);
}

XObject* NetworkConfirmDialog::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = PressedKeyOf(event);
  if (!key) return NonMenuSystem::ConfirmOptionDialog::HandleEvent(event);
  switch (key->KeyCode) {
    case Core::Up:
      SelectPrev();
      break;
    case Core::Down:
      SelectNext();
      break;
    case Core::Left:
      // Left and Right stop at the outer buttons instead of wrapping round. The key still counts
      // as handled there and restarts the time-out.
      if (Focus.get() == &SecondButton) OnSetFocus(&FirstButton);
      break;
    case Core::Right:
      if (Focus.get() == &FirstButton) OnSetFocus(&SecondButton);
      break;
    default:
      return NonMenuSystem::ConfirmOptionDialog::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

void NetworkConfirmDialog::HandleFocus(bool focused) {
  NonMenuSystem::ConfirmOptionDialog::HandleFocus(focused);
  // Clears the help left by the page before, as this dialog shows none of its own.
  if (focused && OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
}

void NetworkConfirmDialog::Refresh() {
  NonMenuSystem::ConfirmOptionDialog::Refresh();
  XPoint size = Core::RectSize(Bounds);
  // Centres two buttons with a gap of 20 and leaves 25 below them. At 530 by 200 with items of 110
  // by 27 and no frame, left is 145, the second button starts at 275 and both tops are at 148.
  // This replaces the positions from the constructor whenever the size changes.
  int32_t left = (size.X - 2 * ItemWidth - 20) / 2;
  int32_t top = size.Y - ItemHeight - FrameWidth - 25;
  FirstButton.OnSetBounds(MakeRect(left, top, left + ItemWidth, top + ItemHeight));
  int32_t second = left + ItemWidth + 20;
  SecondButton.OnSetBounds(MakeRect(second, top, second + ItemWidth, top + ItemHeight));
}

void NetworkConfirmDialog::OnSetConfirmType(int32_t type) { NonMenuSystem::ConfirmOptionDialog::OnSetConfirmType(type); }

void NetworkConfirmDialog::DoActivate(XObject* sender) {
  if (sender == &SecondButton)
    EwSignal(OnNoSlot, this);
  else if (sender == &FirstButton)
    DoYesMethod();
}

void NetworkConfirmDialog::DoYesMethod() {
  // Reset on each press, because a slot sets it only to refuse. The slot has run by the time it is
  // tested, so a refused answer keeps the dialog open with its reason showing.
  YesRefused = false;
  EwSignal(OnYesSlot, this);
  if (!YesRefused) EnterNextState(this);
}

void NetworkConfirmDialog::EnterNextState(XObject*) {
  Close();
  if (!NextState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  // Names this question as the state to return to, so that Cancel on the status dialog can lead
  // back to it.
  state->PrevState = EwClassOf(this);
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  open->Text = NetworkName;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

// NetworkStatusDialog

NetworkStatusDialog::NetworkStatusDialog(XObject* link, XHandle argument)
    : NonMenuSystem::ConfirmOneOptionDialog(link, argument) {
  OnSetFrameWidth(0);
  OnSetItemWidth(110);
  NonMenuSystem::SetUpDialogButton(OkButton, OkButton.Bounds, Load(TextCancel),
                                   Ew::MakeSlot<&NetworkStatusDialog::DoActivate>(this), Bitmaps::DialogButtonNonfocus,
                                   Bitmaps::DialogButtonFocus);
  // The label doubles as the dialog's state: DoActivate compares it with the loaded texts to
  // choose between cancelling and moving on. With any other text the button does nothing.
  OnSetYesButtonLabel(Load(TextCancel));
  OnSetBounds(MakeRect(0, 0, 450, 330));
}

void NetworkStatusDialog::DoActivate(XObject*) {
  if (EwCompString(YesButtonLabel, Load(TextDone)) == 0) {
    if (NextState || !MenuTriggered) {
      EnterNextState(this);
      return;
    }
    // A join started from the menus ends back on them, as its question's
    // Cancel does.
    Close();
    if (OwnerSubSystem) OwnerSubSystem->ClearHelpBar();
    ReturnToMenus();
  } else if (EwCompString(YesButtonLabel, Load(TextCancel)) == 0) {
    EnterPrevState(this);
  }
}

void NetworkStatusDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::ConfirmOneOptionDialog::Initialize(parameter);
  // The join may already have been answered before the dialog is initialized; a circle shown then
  // would have no event left to remove it.
  if (!WaitsForJoin || JoinAnswered || !OwnerSubSystem) return;
  CircleShown = true;
  TellWaitingCircle(WaitingBusy);
}

void NetworkStatusDialog::ShowJoinResult(bool joined) {
  // From here on Close must not quit the network: a finished join, good or bad, is no longer this
  // dialog's to end.
  JoinAnswered = true;
  if (CircleShown) {
    CircleShown = false;
    TellWaitingCircle(WaitingIdle);
  }
  // The box keeps its size: the message takes the room the circle's wait had.
  WarningInfo = Load(joined ? TextJoinComplete : TextJoinFailed);
  WarningText.OnSetString(WarningInfo);
  // The join is over either way: the button leaves instead of cancelling.
  OnSetYesButtonLabel(Load(TextDone));
}

void NetworkStatusDialog::Close() {
  // Read before the base Close runs. JoinAnswered is set before the network is told to quit, so a
  // repeated Close does not quit it again.
  bool open = Parent && ParentGroup.get() == Parent.get();
  if (open && WaitsForJoin && !JoinAnswered) {
    JoinAnswered = true;
    if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->Network.WLAN_QuitNetwork();
  }
  if (CircleShown) {
    CircleShown = false;
    TellWaitingCircle(WaitingIdle);
  }
  NonMenuSystem::ConfirmOneOptionDialog::Close();
}

XObject* NetworkStatusDialog::HandleEvent(Core::Event* event) {
  if (auto* connect = Ew::Cast<Events::WlanConnectCompleteEvent>(event)) {
    EwTrace("%s%i", u"------- WIRELESS CONNECT COMPLETE -------- EVENT STATUS ", connect->Status);
    // Must be read before the flag is set on the next line, or the result would not be shown. A
    // second completion finds it false and leaves the message alone.
    bool waited = WaitsForJoin && !JoinAnswered;
    JoinAnswered = true;
    if (waited) ShowJoinResult(connect->Status == kConnectComplete);
    // A successful completion stops here. A failed one is shown and still goes on to the base
    // class.
    if (connect->Status == kConnectComplete) {
      EwTrace("%s", u"------- WIRELESS CONNECT COMPLETE in status DIALOG");
      return this;
    }
  }
  return NonMenuSystem::ConfirmOneOptionDialog::HandleEvent(event);
}

}  // namespace Network
