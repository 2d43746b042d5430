#include "units/NonMenuSystem/NonMenuSystem.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/SkinBin/WidgetManager.h"
#include "units/SubSystem/AutoObjects.h"

EW_DEFINE_CLASS(NonMenuSystem::WidgetClass, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(NonMenuSystem::NonMenuSystem, SubSystem::SubSystemClass)

namespace NonMenuSystem {

namespace {
constexpr int32_t kPopupLayers = 0x1E0;
constexpr XPoint kScreenSize{960, 540};
constexpr int32_t kCentreLift = 18;
}  // namespace

WidgetClass::WidgetClass(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  OnSetTimeOutValue(6000);
  OnTimeOut = Ew::MakeSlot<&WidgetClass::ClearAll>(this);
  Layer = 0x20;
  SubSystemClass = &NonMenuSystem::EwClass;
}

void WidgetClass::ClearAll(XObject*) {
  if (OwnerSubSystem) OwnerSubSystem->ClearAll(this);
}

void NonMenuSystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::SubSystemClass::Initialize(parameter);
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Register(this);
}

void NonMenuSystem::HandleMessage(Structures::Message* message) {
  if (!message) return;
  if (message->Id == Constants::MSG_CHANGE_STATE) {
    if (ParentGroup) ParentGroup->OnSetFocus(this);
    ChangeState(Ew::Cast<SubSystem::State>(message->Object));
  } else if (message->Id == Constants::MSG_CLEAR_ALL) {
    ClearAll(this);
  }
}

Primitives::KeyRoutingForm* NonMenuSystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::SubSystemClass::ChangeState(state);
  auto* widget = Ew::Cast<WidgetClass>(form);
  if (!widget || widget->SubSystemClass != EwClassOf(this)) return form;
  auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
  parameter->Parent = this;
  parameter->Data = state->Parameter.get();
  widget->OwnerSubSystem = this;
  widget->Initialize(parameter);
  XRect bounds = widget->Bounds;
  XPoint size{Core::RectWidth(bounds), Core::RectHeight(bounds)};
  XPoint origin = widget->WidgetOrigin;
  if (origin.X == -1 && origin.Y == -1)
    origin = XPoint{(kScreenSize.X - size.X) / 2, (kScreenSize.Y - size.Y) / 2 - kCentreLift};
  widget->OnSetBounds(Core::MakeRect(origin.X, origin.Y, origin.X + size.X, origin.Y + size.Y));
  widget->Open();
  if (widget->FocusOnOpen) OnSetFocus(widget);
  return form;
}

void NonMenuSystem::ClearAll(XObject*) {
  Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->CloseLayers(kPopupLayers);
}

}  // namespace NonMenuSystem
