#include "units/Constants/Messages.h"
#include "units/Events/UpdateEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"

namespace NonMenuSystem {

namespace {
// Confirmation types of the update questions.
constexpr int32_t kConfirmUpdateStart = 6;
constexpr int32_t kConfirmUpdateExist = 49;
}  // namespace

void NonMenuSystem::HandleUBNEvent(Core::Event* event) {
  if (Ew::Cast<Events::XPM_EVENT_UBN_UPDATE_REMIND>(event)) {
    ShowConfirmDialog(kConfirmUpdateExist, Constants::MSG_FROM_NONMENUSYSTEM);
    return;
  }
  auto* medium = Ew::Cast<Events::XPM_EVENT_UBN_MEDIA_INSERTED>(event);
  if (!medium) return;
  EwTrace("%s%s", u"Nonmenusystem handled XPM_EVENT_UBN_MEDIA_INSERTED, path ", static_cast<XString>(medium->Path));
  auto* device = Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper);
  if (auto* store = device->PersistentData.get()) store->PutString(EwNewStringAnsi("USBUpdate"), medium->Path);
  ShowConfirmDialog(kConfirmUpdateStart, Constants::MSG_FROM_NONMENUSYSTEM);
}

}  // namespace NonMenuSystem
