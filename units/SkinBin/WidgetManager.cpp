#include "units/SkinBin/WidgetManager.h"

EW_DEFINE_CLASS(SkinBin::WidgetManager, WidgetManager::WidgetManager)

namespace SkinBin {

void WidgetManager::InsertForm(Primitives::KeyRoutingForm* form) {
  if (Empty()) FirstFormPending = true;
  ::WidgetManager::WidgetManager::InsertForm(form);
  EwPostSignal(Ew::MakeSlot<&WidgetManager::UpdateUIStatus>(this));
}

void WidgetManager::DeleteForm(Primitives::KeyRoutingForm* form) {
  ::WidgetManager::WidgetManager::DeleteForm(form);
  EwPostSignal(Ew::MakeSlot<&WidgetManager::UpdateUIStatus>(this));
}

// The report goes through the device interface's status calls, which come
// with the set's device interface; until then the update has nothing to send.
void WidgetManager::UpdateUIStatus(XObject*) {}

}  // namespace SkinBin
