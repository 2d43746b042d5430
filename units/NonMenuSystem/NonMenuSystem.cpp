#include "units/NonMenuSystem/NonMenuSystem.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/SkinBin/Records.h"
#include "units/SkinBin/ScreenQueries.h"
#include "units/SkinBin/WidgetManager.h"
#include "units/SubSystem/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(NonMenuSystem::NonMenuSystem, SubSystem::SubSystemClass)

namespace NonMenuSystem {

namespace {
constexpr int32_t kPopupLayers = 0x1E0;
constexpr XPoint kScreenSize{960, 540};
constexpr int32_t kCentreLift = 18;
constexpr int32_t kAppearanceFocus = 3;

SkinBin::WidgetManager* Manager() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }
Agent::MessageAgent* Messages() { return Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent); }

void MoveTo(Primitives::KeyRoutingForm* form, XPoint origin) { form->OnSetBounds(Core::RectAt(form->Bounds, origin)); }

int32_t MessageTypeShown(XObject* manager) {
  auto* widgets = Ew::Cast<::WidgetManager::WidgetManager>(manager);
  auto* bar = widgets ? Ew::Cast<DirectMessageBar>(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar)) : nullptr;
  return bar ? bar->MessageType : -1;
}

XObject* NewConfirmDialogState(XObject* parameter) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &ConfirmMultiOptionDialog::EwClass;
  state->Parameter = parameter;
  return state;
}
}  // namespace

void RegisterScreenQueries() {
  SkinBin::ScreenQueries queries = SkinBin::GetScreenQueries();
  queries.DirectMessageType = &MessageTypeShown;
  queries.PopupSystemClass = &NonMenuSystem::EwClass;
  queries.NewConfirmDialogState = &NewConfirmDialogState;
  SkinBin::SetScreenQueries(queries);
}

void NonMenuSystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::SubSystemClass::Initialize(parameter);
  OnSetBounds(Core::MakeRect(0, 0, kScreenSize.X, kScreenSize.Y));
  Messages()->Register(this);
  RegisterScreenQueries();
}

void NonMenuSystem::Close() {
  SubSystem::SubSystemClass::Close();
  Messages()->UnRegister(this);
}

template <class T>
T* NonMenuSystem::OpenForm(int32_t winId) const {
  return Ew::Cast<T>(Manager()->FindForm(winId));
}

void NonMenuSystem::TakeFocus() {
  if (ParentGroup) ParentGroup->OnSetFocus(this);
}

Primitives::KeyRoutingForm* NonMenuSystem::OpenState(XClass formClass, XObject* parameter) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = formClass;
  state->Parameter = parameter;
  return ChangeState(state);
}

void NonMenuSystem::HandleMessage(Structures::Message* message) {
  if (!message) return;
  switch (message->Id) {
    case Constants::MSG_CLEAR_ALL:
      Manager()->CloseLayers(kPopupLayers);
      break;
    case Constants::MSG_CHANGE_STATE:
      TakeFocus();
      ChangeState(Ew::Cast<SubSystem::State>(message->Object));
      break;
    case Constants::MSG_SHOW_MESSAGE:
      ShowMessage(message->Parameter);
      break;
    case Constants::MSG_CLEAR_MESSAGE: {
      auto* bar = OpenForm<DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
      if (bar && (bar->MessageType == DirectMsgTypeChannelSourceWarning ||
                  bar->MessageType == DirectMsgTypeAudioNotSelected))
        bar->Close();
      break;
    }
    case Constants::MSG_RECORD_SLEEP_WARNING:
      ClearAll(this);
      ShowConfirmDialog(ConfirmTypeRecordSleepWarning, Constants::MSG_FROM_NONMENUSYSTEM);
      break;
    case Constants::MSG_UPDATE_HELP_BAR: {
      auto* bar = OpenForm<HelpBar>(WinIDs::WIN_ID_HelpBar);
      if (!bar) bar = Ew::Cast<HelpBar>(OpenState(&HelpBar::EwClass, nullptr));
      if (!bar) break;
      bar->OnSetHelpButtonMask(message->Parameter);
      if (auto* texts = Ew::Cast<Structures::RefString>(message->Object)) bar->OnSetHelpStringList(texts->Value);
      bar->UpdateHelp();
      MoveTo(bar, bar->WidgetOrigin);
      break;
    }
    case Constants::MSG_CLEAR_HELP_BAR:
      if (auto* bar = OpenForm<HelpBar>(WinIDs::WIN_ID_HelpBar)) bar->Close();
      break;
    case Constants::MSG_CHANGE_APPEARANCE:
      if (message->Parameter == kAppearanceFocus) TakeFocus();
      break;
    default:
      break;
  }
}

Primitives::KeyRoutingForm* NonMenuSystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::SubSystemClass::ChangeState(state);
  auto* widget = Ew::Cast<WidgetClass>(form);
  if (!widget || widget->SubSystemClass != EwClassOf(this)) return form;
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());
  widget->OwnerSubSystem = this;
  widget->Initialize(parameter);
  XPoint size = Core::RectSize(widget->Bounds);
  XPoint origin = widget->WidgetOrigin;
  if (origin.X == -1 && origin.Y == -1)
    origin = XPoint{(kScreenSize.X - size.X) / 2, (kScreenSize.Y - size.Y) / 2 - kCentreLift};
  MoveTo(widget, origin);
  widget->Open();
  if (widget->FocusOnOpen) OnSetFocus(widget);
  return form;
}

void NonMenuSystem::ClearAll(XObject*) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_ALL;
  Messages()->Dispatch(message, nullptr);
}

void NonMenuSystem::ShowMessage(int32_t type) {
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = type;
  OpenState(&DirectMessageBar::EwClass, parameter);
}

void NonMenuSystem::ShowConfirmDialog(int32_t type, int32_t mode) {
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->Value = type;
  parameter->OpenMode = mode;
  OpenState(&ConfirmMultiOptionDialog::EwClass, parameter);
}

void NonMenuSystem::UpdateHelp(int32_t mask, XString texts) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_UPDATE_HELP_BAR;
  message->Parameter = mask;
  auto* list = Ew::New<Structures::RefString>();
  list->Value = texts;
  message->Object = list;
  HandleMessage(message);
}

void NonMenuSystem::ClearHelpBar() {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_HELP_BAR;
  HandleMessage(message);
}

}  // namespace NonMenuSystem
