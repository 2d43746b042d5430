/*
 * Runs the set-up screens as a chain of states. ChangeState creates a form from its class,
 * initialises, places and opens it; the dialogs answer through four slots, and StepForward and
 * StepBackward follow the NextState or PrevState the dialog holds. SetupStep follows the opened
 * dialogs in memory and reaches the store only as 9. Finishing and aborting both signal
 * OnCompleteSetup, and the help bar opens through the same ChangeState.
 */
#include "units/InitialSetup/InitialSetup.h"

#include "units/Core/Geometry.h"
#include "units/InitialSetup/HelpBar.h"
#include "units/InitialSetup/SetupDialog.h"
#include "units/InitialSetup/StepDialogs.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MainApp::InitialSetup, SubSystem::SubSystemClass)

namespace MainApp {

namespace {

constexpr int32_t kSetupComplete = 9;
using WinIDs::WIN_ID_HelpBar;
constexpr XPoint kScreen{960, 540};
constexpr int32_t kPopupLift = 18;

// Shifts by the difference of the corners, so the size stays: (0, 0) to (500, 230) moved to (230,
// 155) ends at (730, 385).
XRect MovedTo(XRect bounds, XPoint origin) { return Core::RectMove(bounds, Core::PointSub(origin, bounds.Point1)); }

XPoint CentreOf(XRect bounds) {
  return DeviceInterface()->GetCenterPosition(kScreen, XPoint{Core::RectWidth(bounds), Core::RectHeight(bounds)});
}

SubSystem::State* RequestFor(XClass screen) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = screen;
  return state;
}

}  // namespace

InitialSetup::InitialSetup(XObject* link, XHandle argument) : SubSystem::SubSystemClass(link, argument) {
  StepClasses[1] = &::InitialSetup::LanguageDialog::EwClass;
  StepClasses[2] = &::InitialSetup::TimeZoneDialog::EwClass;
  StepClasses[3] = &::InitialSetup::DaylightSavingDialog::EwClass;
  StepClasses[4] = &::InitialSetup::TunerSelectDialog::EwClass;
}

void InitialSetup::OnSetSetupStep(int32_t value) {
  SetupStep = value;
  // Other steps change only the member; the store keeps what it had.
  if (value != kSetupComplete) return;
  PersistentData::PersistentData* store = Store();
  if (store->GetInteger(Text("SetupStep")) == kSetupComplete) return;
  store->PutInteger(Text("SetupStep"), kSetupComplete);
  store->Backup();
}

void InitialSetup::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::SubSystemClass::Initialize(parameter);
  OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  SetupStep = Store()->GetInteger(Text("SetupStep"));
  XClass first = StepClasses[1];
  // Entries 5 to 9 of StepClasses are not filled by the constructor, so a stored 9 opens the
  // language screen, as does a value outside 1 to 9.
  if (SetupStep >= 1 && SetupStep <= kSetupComplete && StepClasses[SetupStep]) first = StepClasses[SetupStep];
  ChangeState(RequestFor(first));
}

void InitialSetup::Close() {
  for (Core::View* view = FirstView; view;) {
    // Read before Close, which may take the view out of the list.
    Core::View* next = view->NextView;
    if (auto* dialog = Ew::Cast<::InitialSetup::InitialSetupDialog>(view)) dialog->Close();
    view = next;
  }
  SubSystem::SubSystemClass::Close();
}

Primitives::KeyRoutingForm* InitialSetup::ChangeState(SubSystem::State* state) {
  if (!state || !state->Class) return nullptr;
  Primitives::KeyRoutingForm* form = state->Form;
  if (!form) form = Ew::Cast<Primitives::KeyRoutingForm>(EwNewObjectIndirect(state->Class, 0));
  if (!form) return nullptr;
  // A form belonging to another group is handed back without being initialised or opened.
  if (form->SubSystemClass != &InitialSetup::EwClass) return form;
  // Fills only gaps: a neighbour the form already chose for itself wins over the request's.
  if (state->PrevState && !form->PrevState) form->PrevState = state->PrevState;
  if (state->NextState && !form->NextState) form->NextState = state->NextState;
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());

  if (auto* dialog = Ew::Cast<::InitialSetup::InitialSetupDialog>(form)) {
    // Must precede Initialize, where dialogs read the tuner choice from the group.
    dialog->InitialSetup = this;
    dialog->Initialize(parameter);
    // Placed after Initialize, so that the size it leaves is the one centred.
    dialog->OnSetBounds(MovedTo(dialog->Bounds, CentreOf(dialog->Bounds)));
    dialog->OnNextStep = Ew::MakeSlot<&InitialSetup::StepForward>(this);
    dialog->OnPrevStep = Ew::MakeSlot<&InitialSetup::StepBackward>(this);
    dialog->OnAbortSetup = Ew::MakeSlot<&InitialSetup::AbortSetup>(this);
    dialog->OnCompleteSetup = Ew::MakeSlot<&InitialSetup::SetupDone>(this);
    dialog->Open();
    OnSetFocus(dialog);
    OnSetSetupStep(dialog->SetupStep);
    return form;
  }
  if (auto* widget = Ew::Cast<NonMenuSystem::WidgetClass>(form)) {
    widget->Initialize(parameter);
    XPoint origin = widget->WidgetOrigin;
    // An origin of (-1, -1) asks for the centre, raised by 18 pixels: a centred top of 170 becomes
    // 152. One coordinate other than -1 is enough to make it a fixed place.
    if (origin.X != -1 || origin.Y != -1) {
      widget->OnSetBounds(MovedTo(widget->Bounds, origin));
    } else {
      XPoint centre = CentreOf(widget->Bounds);
      widget->OnSetBounds(MovedTo(widget->Bounds, XPoint{centre.X, centre.Y - kPopupLift}));
    }
    widget->Open();
    if (widget->FocusOnOpen) OnSetFocus(widget);
    return form;
  }
  return form;
}

void InitialSetup::StepForward(XObject* sender) {
  auto* dialog = Ew::Cast<::InitialSetup::InitialSetupDialog>(sender);
  if (dialog && dialog->NextState) {
    ChangeState(RequestFor(dialog->NextState));
    return;
  }
  // A dialog without a next screen is the last one, so the set-up is completed.
  EwSignal(Ew::MakeSlot<&InitialSetup::SetupDone>(this), this);
}

void InitialSetup::StepBackward(XObject* sender) {
  auto* dialog = Ew::Cast<::InitialSetup::InitialSetupDialog>(sender);
  if (dialog && dialog->PrevState) ChangeState(RequestFor(dialog->PrevState));
}

void InitialSetup::AbortSetup(XObject*) {
  // Step 1 is not stored, and a completion stored earlier remains.
  OnSetSetupStep(1);
  EwSignal(OnCompleteSetup, this);
}

void InitialSetup::SetupDone(XObject*) {
  OnSetSetupStep(kSetupComplete);
  DeviceInterface()->SetExtOutputMute(false);
  EwSignal(OnCompleteSetup, this);
}

void InitialSetup::UpdateHelp(int32_t mask, const Ew::String& text) {
  // The cast rejects a help bar of another class found under the same ID, and the set-up's own is
  // then opened.
  auto* bar = Ew::Cast<::InitialSetup::HelpBar>(Widgets()->FindForm(WIN_ID_HelpBar));
  if (!bar) bar = Ew::Cast<::InitialSetup::HelpBar>(ChangeState(RequestFor(&::InitialSetup::HelpBar::EwClass)));
  if (!bar) return;
  bar->HelpButtonMask = mask;
  bar->HelpStringList = text;
  bar->UpdateHelp();
}

void InitialSetup::ClearHelpBar() {
  Primitives::KeyRoutingForm* form = Widgets()->FindForm(WIN_ID_HelpBar);
  // Casting to the base class closes the pop-ups' help bar as well as the set-up's.
  if (Ew::Cast<NonMenuSystem::HelpBar>(form)) form->Close();
}

}  // namespace MainApp
