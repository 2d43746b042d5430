#include "units/FactorySystem/FactorySystem.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(FactorySystem::WidgetClass, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(FactorySystem::FactorySystem, SubSystem::SubSystemClass)

namespace FactorySystem {

using Core::MakeRect;

namespace {
// Layers 0x1000 and 0x8000; the mode indicator and the status check on 0x2000 stay.
constexpr int32_t kFactoryLayers = 0x9000;
constexpr XPoint kScreenSize{960, 540};

}  // namespace

// WidgetClass

WidgetClass::WidgetClass(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  OnSetTimeOutValue(10000);
  Layer = 0x1000;
  SubSystemClass = &FactorySystem::EwClass;
  Background.OnSetBounds(MakeRect(0, 0, 200, 150));
  Background.OnSetColor(XColor{11, 10, 9, 255});
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, 200, 150));
  Add(&Background, 0);
  Add(&BackgroundFrame, 0);
}

FactorySystem* WidgetClass::OnGetFactorySystem() const { return OwnerSubSystem; }

void WidgetClass::OnSetFactorySystem(FactorySystem* value) { OwnerSubSystem = value; }

void WidgetClass::OnSetBounds(XRect value) {
  XPoint before = Core::RectSize(Bounds);
  Primitives::KeyRoutingForm::OnSetBounds(value);
  XPoint after = Core::RectSize(Bounds);
  if (before.X != after.X || before.Y != after.Y) EwPostSignal(Ew::MakeSlot<&WidgetClass::RefreshSlot>(this));
}

void WidgetClass::Refresh() {
  XPoint size = Core::RectSize(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
  BackgroundFrame.OnSetBounds(MakeRect(0, 0, size.X, size.Y));
}

// FactorySystem

void FactorySystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::SubSystemClass::Initialize(parameter);
  OnSetBounds(MakeRect(0, 0, kScreenSize.X, kScreenSize.Y));
  MainApp::Messages()->Register(this);
}

void FactorySystem::Close() {
  SubSystem::SubSystemClass::Close();
  MainApp::Messages()->UnRegister(this);
}

// Requests forwarded here by message are not taken up: factory screens are
// opened by the subsystem itself.
void FactorySystem::HandleMessage(Structures::Message* message) {
  if (message && message->Id == Constants::MSG_CLEAR_ALL)
    Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager)->CloseLayers(kFactoryLayers);
}

Primitives::KeyRoutingForm* FactorySystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::SubSystemClass::ChangeState(state);
  auto* widget = Ew::Cast<WidgetClass>(form);
  if (!widget || widget->SubSystemClass != EwClassOf(this)) return form;
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());
  widget->OwnerSubSystem = this;
  widget->Initialize(parameter);
  widget->OnSetBounds(Core::RectAt(widget->Bounds, widget->WidgetOrigin));
  widget->Open();
  OnSetFocus(widget);
  return form;
}

void FactorySystem::ClearAll(XObject*) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CLEAR_ALL;
  MainApp::Messages()->Dispatch(message, nullptr);
}

}  // namespace FactorySystem
