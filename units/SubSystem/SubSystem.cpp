/*
 * Turns a request for a screen into a form, and passes the request on by message when another
 * subsystem class owns that form. It also reports forms to the widget manager as they are added
 * and removed, and steers the focus toward forms that claim it.
 */
#include "units/SubSystem/SubSystem.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"

EW_DEFINE_CLASS(SubSystem::State, XObject)
EW_DEFINE_CLASS(SubSystem::SubSystemClass, Primitives::KeyRoutingGroup)
EW_DEFINE_CLASS(SubSystem::MenuSystemClass, SubSystem::SubSystemClass)

namespace SubSystem {

namespace {

bool PrefersFocus(Core::View* view) {
  auto* form = Ew::Cast<Primitives::KeyRoutingForm>(view);
  return form && form->PreemptiveFocus;
}

::WidgetManager::WidgetManager* Widgets() {
  return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
}

}  // namespace

Core::View* SubSystemClass::FindFocusable(Core::View* view) {
  if (!view) return nullptr;
  // The view itself is not tested here; the base class decides once no neighbour on either side
  // claims the focus.
  for (Core::View* above = view->NextView; above; above = above->NextView)
    if (PrefersFocus(above)) return above;
  for (Core::View* below = view->PrevView; below; below = below->PrevView)
    if (PrefersFocus(below)) return below;
  return Primitives::KeyRoutingGroup::FindFocusable(view);
}

void SubSystemClass::Add(Core::View* view, int32_t order) {
  Primitives::KeyRoutingGroup::Add(view, order);
  if (auto* form = Ew::Cast<Primitives::KeyRoutingForm>(view); form && ManageWidget) Widgets()->InsertForm(form);
}

void SubSystemClass::Remove(Core::View* view) {
  Primitives::KeyRoutingGroup::Remove(view);
  // ManageWidget should not change between adding and removing a form, since this step is skipped
  // while it is off.
  if (auto* form = Ew::Cast<Primitives::KeyRoutingForm>(view); form && ManageWidget) Widgets()->DeleteForm(form);
}

Primitives::KeyRoutingForm* SubSystemClass::ChangeState(State* state) {
  // Class is required even when Form already supplies the object.
  if (!state || !state->Class) return nullptr;
  XObject* object = state->Form ? static_cast<XObject*>(state->Form.get()) : EwNewObjectIndirect(state->Class, 0);
  auto* form = Ew::Cast<Primitives::KeyRoutingForm>(object);
  if (!form) return nullptr;
  if (form->SubSystemClass == EwClassOf(this)) {
    // Values the form already has win; the request only fills empty ones.
    if (state->PrevState && !form->PrevState) form->PrevState = state->PrevState;
    if (state->NextState && !form->NextState) form->NextState = state->NextState;
    return form;
  }
  if (form->SubSystemClass) {
    // Stored before the dispatch, so that a ChangeState call with this state reuses the form
    // instead of creating a second one.
    state->Form = form;
    auto* message = Ew::New<Structures::Message>();
    message->Id = Constants::MSG_CHANGE_STATE;
    message->Object = state;
    Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, form->SubSystemClass);
  }
  return form;
}

}  // namespace SubSystem
