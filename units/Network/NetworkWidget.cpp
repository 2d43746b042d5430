#include "units/Network/NetworkWidget.h"

#include "units/Agent/MessageAgent.h"
#include "units/Core/Geometry.h"
#include "units/Events/PowerEvents.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(Network::NetworkWidgetClass, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(Network::WyrNetworkWidgetClass, NonMenuSystem::WyrWidgetClass)

namespace Network {

namespace {

XClass& StandbyReceiver() {
  static XClass receiver = nullptr;
  return receiver;
}

// A modal page cancels its work first, so that the standby request finds
// nothing running; the power-state group then gets the event.
template <class Page>
XObject* CancelForStandby(Page* page, Core::Event* event) {
  if (!page->IsModal || !Ew::Cast<Events::XPM_EVENT_STANDBY>(event)) return nullptr;
  page->DoCancel(page);
  auto* message = Ew::New<Structures::Message>();
  message->Id = SkinBin::MSG_EVENT_CACHED;
  message->Object = event;
  XClass receiver = StandbyReceiver();
  message->TargetClass = receiver;
  if (receiver) Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, receiver);
  return page;
}

}  // namespace

void SetStandbyReceiverClass(XClass receiver) { StandbyReceiver() = receiver; }

XClass GetStandbyReceiverClass() { return StandbyReceiver(); }

// NetworkWidgetClass

NetworkWidgetClass::NetworkWidgetClass(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 526, 150));
  WinID = WinIDs::WIN_ID_NetworkWidget;
  IsModal = true;
  OnSetTimeOutValue(0);
}

XObject* NetworkWidgetClass::HandleEvent(Core::Event* event) {
  if (XObject* handled = CancelForStandby(this, event)) return handled;
  return NonMenuSystem::WidgetClass::HandleEvent(event);
}

// These pages keep their own time-out when opened from a menu.
void NetworkWidgetClass::OnSetMenuTriggered(bool value) { MenuTriggered = value; }

void NetworkWidgetClass::DoCancel(XObject*) {
  ShowWaiting = 0;
  Close();
}

// WyrNetworkWidgetClass

WyrNetworkWidgetClass::WyrNetworkWidgetClass(XObject* link, XHandle argument)
    : NonMenuSystem::WyrWidgetClass(link, argument) {
  IsModal = true;
  OnSetFrameWidth(0);
}

XObject* WyrNetworkWidgetClass::HandleEvent(Core::Event* event) {
  if (XObject* handled = CancelForStandby(this, event)) return handled;
  return NonMenuSystem::WyrWidgetClass::HandleEvent(event);
}

void WyrNetworkWidgetClass::DoCancel(XObject*) {
  ShowWaiting = 0;
  Close();
}

}  // namespace Network
