/*
 * Puts screens and top-level groups into a parent group and takes them out again, runs their
 * count-down timers, and turns activation keys and focus changes into slot signals. Initialize
 * supplies the parent; Open does nothing without one, and Close acts only while the object still
 * sits in it.
 */
#include "units/Primitives/KeyRouting.h"

#include "units/Agent/MessageAgent.h"
#include "units/CoreRoot/Root.h"

EW_DEFINE_CLASS(Primitives::KeyRoutingParameter, XObject)
EW_DEFINE_CLASS(Primitives::KeyRoutingCtrl, Forms::Ctrl)
EW_DEFINE_CLASS(Primitives::KeyRoutingForm, Forms::Form)
EW_DEFINE_CLASS(Primitives::KeyRoutingGroup, Core::Group)

namespace Primitives {

namespace {

// The message agent reaches forms before groups: a class registered first wins.
struct MessageReceivers {
  MessageReceivers() {
    Agent::RegisterMessageReceiver(&KeyRoutingForm::EwClass, [](XObject* receiver, Structures::Message* message) {
      static_cast<KeyRoutingForm*>(receiver)->HandleMessage(message);
    });
    Agent::RegisterMessageReceiver(&KeyRoutingGroup::EwClass, [](XObject* receiver, Structures::Message* message) {
      static_cast<KeyRoutingGroup*>(receiver)->HandleMessage(message);
    });
  }
} messageReceivers;

bool IsEmpty(const XSlot& slot) { return !slot.Object || !slot.Proc; }

// A one-shot timer with the given delay, optionally restarting a running count-down.
void SetOneShot(Core::Timer& timer, int32_t ms) {
  // A negative delay counts as 0 here, while TimeOutValue keeps the number it was given.
  timer.OnSetBegin(ms < 0 ? 0 : ms);
  timer.OnSetPeriod(0);
}

}  // namespace

XObject* KeyRoutingCtrl::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // With an empty OnActivate the key is reported as unhandled, so it is not swallowed without
  // effect.
  if (key && key->IsDown && key->KeyCode == ActivateKey && !IsEmpty(OnActivate)) {
    EwSignal(OnActivate, this);
    return this;
  }
  return nullptr;
}

void KeyRoutingCtrl::HandleFocus(bool focused) {
  Forms::Ctrl::HandleFocus(focused);
  EwSignal(focused ? OnFocus : OnUnfocus, this);
}

KeyRoutingForm::KeyRoutingForm(XObject* link, XHandle argument) : Forms::Form(link, argument) {
  SetOneShot(TimeOutTimer, TimeOutValue);
  TimeOutTimer.OnSetOnTrigger(Ew::MakeSlot<&KeyRoutingForm::TimeOutSlot>(this));
}

void KeyRoutingForm::Initialize(KeyRoutingParameter* parameter) {
  // A null parameter keeps the present Parent; a parameter whose Parent is null clears it.
  if (parameter) Parent = parameter->Parent.get();
}

void KeyRoutingForm::Open() {
  if (!Parent) return;
  Parent->Add(this, 0);
  // The form is inserted before the root is asked for, and Close undoes the steps in reverse,
  // ending the modal state while the form is still in its parent.
  if (IsModal)
    if (Core::Root* root = GetRoot()) root->BeginModal(this, nullptr);
  SetTimeout(true);
}

void KeyRoutingForm::Close() {
  // Covers a Close without Open and a second Close. Parent must stay the same while the form is
  // open, or this test fails and the form stays inserted.
  if (!Parent || ParentGroup.get() != Parent.get()) return;
  SetTimeout(false);
  if (IsModal)
    if (Core::Root* root = GetRoot()) root->EndModalOf(this, nullptr);
  Parent->Remove(this);
}

// OnTimeOut is read when the timer fires, so it may be set at any time after construction.
void KeyRoutingForm::TimeOutSlot(XObject*) { EwSignal(OnTimeOut, this); }

void KeyRoutingForm::SetTimeout(bool enabled) {
  // Asking for the state the timer already has leaves a running count-down alone; ResetTimeout is
  // the way to restart it.
  if (TimeOutTimer.Enabled != enabled) TimeOutTimer.OnSetEnabled(enabled);
}

void KeyRoutingForm::ResetTimeout(XObject*) {
  if (!TimeOutTimer.Enabled) return;
  TimeOutTimer.OnSetEnabled(false);
  TimeOutTimer.OnSetEnabled(true);
}

void KeyRoutingForm::OnSetTimeOutValue(int32_t ms) {
  TimeOutValue = ms;
  SetOneShot(TimeOutTimer, ms);
}

KeyRoutingGroup::KeyRoutingGroup(XObject* link, XHandle argument) : Core::Group(link, argument) {
  SetOneShot(TimeOutTimer, TimeOutValue);
  // The trigger is the slot's value now (empty); a later OnTimeOut does not reach it.
  TimeOutTimer.OnSetOnTrigger(OnTimeOut);
}

void KeyRoutingGroup::Initialize(KeyRoutingParameter* parameter) {
  if (parameter) Parent = parameter->Parent.get();
}

void KeyRoutingGroup::Open() {
  if (!Parent) return;
  Parent->Add(this, 0);
  TimeOutTimer.OnSetEnabled(true);
}

void KeyRoutingGroup::Close() {
  if (!Parent || ParentGroup.get() != Parent.get()) return;
  TimeOutTimer.OnSetEnabled(false);
  Parent->Remove(this);
}

void KeyRoutingGroup::ResetTimeout(XObject*) {
  if (!TimeOutTimer.Enabled) return;
  TimeOutTimer.OnSetEnabled(false);
  TimeOutTimer.OnSetEnabled(true);
}

void KeyRoutingGroup::OnSetTimeOutValue(int32_t ms) {
  TimeOutValue = ms;
  SetOneShot(TimeOutTimer, ms);
}

}  // namespace Primitives
