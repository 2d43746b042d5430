/*
 * Gives the network pages their shared handling of keys, standby, busy state and waiting circle.
 * An event is tried as a standby request first, then as a pressed key, and otherwise goes to the
 * base class. ShowWaiting decides what a key does: a busy page ignores OK, and on Exit or Back it
 * cancels its work or lets the cancel question decide. The two bases differ in their parent class,
 * so the common steps are templates over the page type.
 */
#include "units/Network/NetworkWidget.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Network/NetworkDialogs.h"
#include "units/Network/NetworkTexts.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::NetworkWidgetClass, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(Network::WyrNetworkWidgetClass, NonMenuSystem::WyrWidgetClass)

namespace Network {

namespace {

constexpr XColor kDialogBorder{0x58, 0x58, 0x58, 0xFF};

XClass& StandbyReceiver() {
  // One receiver serves both page bases; it is null until SetStandbyReceiverClass is called.
  static XClass receiver = nullptr;
  return receiver;
}

// A modal page cancels its work first, so that the standby request finds
// nothing running; the power-state group then gets the event.
template <class Page>
XObject* CancelForStandby(Page* page, Core::Event* event) {
  // Null tells HandleEvent to carry on with the event. The test is for a modal page, not a busy
  // one, so an idle modal page closes too. DoCancel is virtual: while the cancel question is up,
  // its override also ends the hidden page's work.
  if (!page->IsModal || !Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) return nullptr;
  page->DoCancel(page);
  auto* message = Ew::New<Structures::Message>();
  message->Id = SkinBin::MSG_EVENT_CACHED;
  message->Object = event;
  XClass receiver = StandbyReceiver();
  message->TargetClass = receiver;
  // With no receiver set the message goes nowhere, yet the event still counts as handled.
  if (receiver) Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, receiver);
  return page;
}

Core::KeyEvent* PressedKey(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  return key && key->IsDown ? key : nullptr;
}

// The key table both bases share. `ask` is null for pages that never ask
// before cancelling; it answers whether it asked.
template <class Page>
XObject* HandlePageKey(Page* page, Core::KeyEvent* key, bool (*ask)(Page*)) {
  // Read once before the keys are handled, because DoCancel sets ShowWaiting back to idle.
  bool busy = page->ShowWaiting == WaitingBusy;
  switch (key->KeyCode) {
    case Core::Ok:
      if (!busy) page->EnterNextState(page);
      break;
    case Core::Exit:
    case Core::Clear:
      // The question is put only when the page is busy and has a way to ask. Once it is up,
      // nothing more happens here: cancelling and leaving both wait for the answer. In other cases
      // busy work is cancelled before the pop-ups are cleared.
      if (!(busy && ask && ask(page))) {
        if (busy) page->DoCancel(page);
        page->ClearAll(page);
      }
      break;
    case Core::Return:
      if (!(busy && ask && ask(page))) {
        if (busy) page->DoCancel(page);
        page->EnterPrevState(page);
      }
      break;
    case Core::Up:
      page->SelectPrev();
      break;
    case Core::Down:
      page->SelectNext();
      break;
    default:
      break;
  }
  // Keys without a case of their own also end here: they restart the time-out and do not travel
  // on.
  page->ResetTimeout(page);
  return page;
}

// A page that asks first leaves the cancelling to the question.
bool AskBeforeCancelling(NetworkWidgetClass* page) {
  // False sends HandlePageKey on to cancel the work itself.
  if (!page->PromptCancel) return false;
  page->CheckCancel();
  return true;
}

}  // namespace

void TellWaitingCircle(int32_t value) {
  // A page that has not started yet leaves alone a circle that another page may be showing.
  if (value < 0) return;
  MainApp::SendMessage(Constants::MSG_SHOW_WAITING_CIRCLE, value, &NonMenuSystem::NonMenuSystem::EwClass);
}

void SetStandbyReceiverClass(XClass receiver) { StandbyReceiver() = receiver; }

XClass GetStandbyReceiverClass() { return StandbyReceiver(); }

// NetworkWidgetClass

NetworkWidgetClass::NetworkWidgetClass(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  Resources::Font* medium = SkinBin::Art::Font(Fonts::MediumFont);
  Frame.OnSetWidth(1);
  Frame.OnSetColor(kDialogBorder);
  Frame.OnSetBounds(Core::MakeRect(0, 0, 526, 150));
  CaptionText.OnSetBounds(Core::MakeRect(15, 0, 533, 40));
  CaptionText.OnSetFont(medium);
  CaptionText.OnSetAlignH(0);
  CaptionText.OnSetAlignV(1);
  CaptionText.OnSetColor(SkinBin::Art::StandardTextColor);
  InfoText.OnSetBounds(Core::MakeRect(20, 43, 496, 112));
  InfoText.OnSetFont(medium);
  InfoText.OnSetAlignH(0);
  InfoText.OnSetAlignV(0);
  InfoText.OnSetAutoSize(false);
  InfoText.OnSetColor(SkinBin::Art::StandardTextColor);
  Add(&Frame, 0);
  Add(&CaptionText, 0);
  Add(&InfoText, 0);
  OnSetCaption(Load(TextNetworkSetup));
  HelpString = Load(TextHelpBack);
  OnSetBounds(Core::MakeRect(0, 0, 526, 150));
  WinID = WinIDs::WIN_ID_NetworkWidget;
  // Makes a standby request pass through CancelForStandby.
  IsModal = true;
  OnSetTimeOutValue(0);
}

void NetworkWidgetClass::OnSetCaption(XString value) {
  Caption = value;
  CaptionText.OnSetString(value);
}

void NetworkWidgetClass::OnSetInfo(XString value) {
  // Kept beside the text view because EnterNextState passes it to the next screen and the cancel
  // question takes it as its own caption.
  Info = value;
  InfoText.OnSetString(value);
}

void NetworkWidgetClass::OnSetShowWaiting(int32_t value) {
  ShowWaiting = value;
  TellWaitingCircle(value);
}

void NetworkWidgetClass::ShowHelp() {
  if (OwnerSubSystem) OwnerSubSystem->UpdateHelp(HelpMask, HelpString);
}

void NetworkWidgetClass::Initialize(Primitives::KeyRoutingParameter* parameter) {
  NonMenuSystem::WidgetClass::Initialize(parameter);
  ShowHelp();
}

XObject* NetworkWidgetClass::HandleEvent(Core::Event* event) {
  // Standby comes before the keys and the base class, so the work has ended before the event can
  // reach anything else.
  if (XObject* handled = CancelForStandby(this, event)) return handled;
  if (Core::KeyEvent* key = PressedKey(event)) return HandlePageKey<NetworkWidgetClass>(this, key, &AskBeforeCancelling);
  return NonMenuSystem::WidgetClass::HandleEvent(event);
}

void NetworkWidgetClass::HandleFocus(bool focused) {
  NonMenuSystem::WidgetClass::HandleFocus(focused);
  SetTimeout(focused);
}

void NetworkWidgetClass::Refresh() {
  NonMenuSystem::WidgetClass::Refresh();
  XPoint size = Core::RectSize(Bounds);
  CaptionText.OnSetBounds(Core::MakeRect(20, CaptionText.Bounds.Point1.Y, size.X, CaptionText.Bounds.Point2.Y));
  Frame.OnSetBounds(Core::MakeRect(0, 0, size.X, size.Y));
  XRect info = InfoText.Bounds;
  // Keeps the top, bottom and left edges and fits the width to the page: at 420 wide the text runs
  // from 20 to 400, leaving 20 free on the right.
  InfoText.OnSetBounds(Core::MakeRect(info.Point1.X, info.Point1.Y, info.Point1.X + size.X - 40, info.Point2.Y));
}

// These pages keep their own time-out when opened from a menu.
void NetworkWidgetClass::OnSetMenuTriggered(bool value) { MenuTriggered = value; }

void NetworkWidgetClass::EnterNextState(XObject*) {
  // The page closes even when it has no next state, so OK on such a page simply leaves it.
  Close();
  if (!NextState || !OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = NextState;
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = NextOpenMode();
  open->Text = Caption;
  state->Parameter = open;
  OwnerSubSystem->ChangeState(state);
}

void NetworkWidgetClass::DoCancel(XObject*) {
  // Idle is 0, which removes the circle; this comes first so that a closed page leaves none
  // behind.
  OnSetShowWaiting(WaitingIdle);
  Close();
}

void NetworkWidgetClass::CheckCancel() {
  // The page is hidden but not closed, so its scan or join goes on while the question is up.
  OnSetVisible(false);
  if (!OwnerSubSystem) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &CancelDialog::EwClass;
  state->Parameter = this;
  // The page's previous screen becomes the question's next one, which is where "Yes" should lead.
  state->NextState = PrevState;
  OwnerSubSystem->ChangeState(state);
}

void NetworkWidgetClass::UndoCancel() {
  OnSetVisible(true);
  // Sets the value it already has, just to send it again: the question had hidden the circle, and
  // a page still busy needs it back. The help bar and the focus are restored for the same reason.
  OnSetShowWaiting(ShowWaiting);
  ShowHelp();
  if (ParentGroup) ParentGroup->OnSetFocus(this);
}

// WyrNetworkWidgetClass

WyrNetworkWidgetClass::WyrNetworkWidgetClass(XObject* link, XHandle argument)
    : NonMenuSystem::WyrWidgetClass(link, argument) {
  IsModal = true;
  OnSetFrameWidth(0);
}

void WyrNetworkWidgetClass::OnSetShowWaiting(int32_t value) {
  ShowWaiting = value;
  TellWaitingCircle(value);
}

XObject* WyrNetworkWidgetClass::HandleEvent(Core::Event* event) {
  if (XObject* handled = CancelForStandby(this, event)) return handled;
  // Null for the question means that Exit and Back on a busy page cancel at once.
  if (Core::KeyEvent* key = PressedKey(event))
    return HandlePageKey<WyrNetworkWidgetClass>(this, key, nullptr);
  return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
}

void WyrNetworkWidgetClass::DoCancel(XObject*) {
  OnSetShowWaiting(WaitingIdle);
  Close();
}

}  // namespace Network
