// The guide lists' link to the full guide and to the recording-timer dialog,
// and the recording marks of their rows.
#include "units/ListForm/GuideLists.h"

#include "runtime/ewresource.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(ListForm::GuideRecordRequest, XObject)

namespace ListForm {

namespace {

// Message types handed to the ShowMessage hook when ToggleGuideRecord refuses to open the dialog.
constexpr int32_t kMessageNoFreeTimer = 44;
constexpr int32_t kMessageTimerInUse = 51;
constexpr int32_t kKindOnAir = 3;
constexpr int32_t kKindLater = 2;

// One set of hooks serves every list. As a function-local static it is built on the first call, so
// a setter may run during static initialisation too.
GuideHostHooks& HostHooks() {
  static GuideHostHooks hooks;
  return hooks;
}

GuideRecordOpener& RecordOpener() {
  static GuideRecordOpener opener = nullptr;
  return opener;
}

}  // namespace

void SetGuideHostHooks(const GuideHostHooks& hooks) { HostHooks() = hooks; }
const GuideHostHooks& GetGuideHostHooks() { return HostHooks(); }
void SetGuideRecordOpener(GuideRecordOpener opener) { RecordOpener() = opener; }
GuideRecordOpener GetGuideRecordOpener() { return RecordOpener(); }

// Climbs two levels, from the list to its owner to the guide, and answers null if a parent is
// missing, a needed hook is unset or the grandparent is not of the FullGuide class. Callers take
// null to mean that the list is not shown inside the full guide.
XObject* GuidePopupSystemOf(Core::Group* list) {
  const GuideHostHooks& hooks = HostHooks();
  Core::Group* owner = list ? list->ParentGroup.get() : nullptr;
  Core::Group* guide = owner ? owner->ParentGroup.get() : nullptr;
  if (!guide || !hooks.FullGuide || !hooks.PopupSystemOf || !EwCastObject(guide, hooks.FullGuide)) return nullptr;
  return hooks.PopupSystemOf(guide);
}

void GuideWaitingCircle(Core::Group* list, int32_t mode, int32_t image) {
  XObject* popups = GuidePopupSystemOf(list);
  if (popups && HostHooks().ShowWaitingCircle) HostHooks().ShowWaitingCircle(popups, mode, image);
}

// Refusals come first, so the active timer id changes only when a request will really be made.
// Outside the full guide nothing happens at all.
void ToggleGuideRecord(Core::Group* list, int32_t recordType, int32_t timerId, int32_t itemIndex,
                       Structures::LocalTime* start, int32_t minutes, XString title, bool presetChannel) {
  XObject* popups = GuidePopupSystemOf(list);
  if (!popups) return;
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  auto message = [&](int32_t type) {
    if (HostHooks().ShowMessage) HostHooks().ShowMessage(popups, type);
  };
  int32_t freeTimer = device->GetFirstAvailableTimerId();
  if (recordType == 0 && freeTimer < 0) return message(kMessageNoFreeTimer);
  // Only a row with a recording has a timer that may be recording now; the
  // answer 0 means no timer records, and timer 0 is the on-timer.
  if (recordType > 0 && timerId > 0 && (timerId == device->GetActiveTimer(0) || timerId == device->GetActiveTimer(1)))
    return message(kMessageTimerInUse);
  // An existing recording is edited, so its timer becomes the active one before the request goes
  // out; the request itself carries no timer id.
  if (recordType > 0) device->OnSetActiveTimerId(timerId);
  auto* request = Ew::New<GuideRecordRequest>();
  request->ScheduleKind = itemIndex == 0 ? kKindOnAir : kKindLater;
  request->OpenMode = Constants::MSG_FROM_NONMENUSYSTEM;
  request->IsUpdate = recordType > 0;
  request->CanDelete = recordType > 0;
  request->StartTime = start;
  // Rows hold whole minutes and the request holds seconds: 90 becomes 5400.
  request->Duration = minutes * 60;
  request->Caption = title;
  request->HasPresetChannel = presetChannel;
  if (GuideRecordOpener opener = RecordOpener()) {
    opener(popups, request);
  } else {
    EwTrace("%s%i", u"The guide recording-timer dialog is not part of this build; kind ", request->ScheduleKind);
  }
}

// Type 0 clears the mark, and a type outside 1 to 5 keeps the previous bitmap. Otherwise the type
// less one is the index: type 4 takes entry 3, the Once mark. Both tables must keep the same order
// and length.
Resources::Bitmap* RecordMarkBitmap(int32_t recordType, bool active, Resources::Bitmap* previous) {
  static const XVariant<XResourceData>* const kActive[] = {
      &Bitmaps::EPG_RecordTypeEveryday, &Bitmaps::EPG_RecordTypeDaily, &Bitmaps::EPG_RecordTypeWeekendly,
      &Bitmaps::EPG_RecordTypeOnce, &Bitmaps::EPG_RecordTypeWeekly};
  static const XVariant<XResourceData>* const kInactive[] = {
      &Bitmaps::EPG_RecordTypeEveryday0, &Bitmaps::EPG_RecordTypeDaily0, &Bitmaps::EPG_RecordTypeWeekendly0,
      &Bitmaps::EPG_RecordTypeOnce0, &Bitmaps::EPG_RecordTypeWeekly0};
  if (recordType == 0) return nullptr;
  if (recordType < 1 || recordType > 5) return previous;
  return SkinBin::Art::Bitmap(*(active ? kActive : kInactive)[recordType - 1]);
}

}  // namespace ListForm
