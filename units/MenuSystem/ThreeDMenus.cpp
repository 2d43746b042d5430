/*
 * The 3D option pages are built with fixed rows, and two of them then fit those rows to the state
 * of the device. Their Initialize runs the base loading first, greys or redirects rows, and last
 * moves the focus off a greyed one. Change slots repeat the greying while a page is open. Rows
 * that lead to PIN and confirmation dialogs carry a kind number in OptionType, which the base page
 * passes on as the dialog's Value.
 */
#include "units/MenuSystem/ThreeDMenus.h"

#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/ThreeDPopups.h"
#include "units/MenuSystem/ThreeDWizard.h"
#include "units/NonMenuSystem/AdjustmentBar.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/Strings/Strings.h"
#include "units/ThreeD/Texts.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(ThreeD::ThreeDMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(ThreeD::ThreeDSafetyMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(ThreeD::ThreeDPinMenu, MenuSystem::ThirdMenu)

namespace ThreeD {

namespace {

// A row bound to an option is captioned with the option's name.
XString OptionCaption(int32_t optionId) {
  OptionDatabase::OptionDataClass* option = ::MenuSystem::RowOption(optionId);
  // An id without an option gives a null caption, so the row is still added and keeps its place.
  return option ? static_cast<XString>(option->Name) : nullptr;
}

// A row greyed while the page opened gives the focus to the first row that is not.
void KeepFocusOnAnEnabledRow(::MenuSystem::ThirdMenu& page) {
  auto* row = Ew::Cast<::MenuSystem::SubMenuItem>(page.Focus.get());
  // A focused row that is still enabled is left alone, which preserves the row the base page
  // restored for this level.
  if (!row || !row->IsDisabled) return;
  if (Forms::Ctrl* first = page.GetFirstCtrl()) page.OnSetFocus(first);
}

}  // namespace

// ThreeDMenu

ThreeDMenu::ThreeDMenu(XObject* link, XHandle argument) : ::MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ThreeDMenu;
  PrevState = &::MenuSystem::PreferencesMenu::EwClass;
  MenuLevel = 4;
  // ItemsNum and the Rows array share RowCount, so a further row means raising the constant and
  // filling the new entry.
  ItemsNum = RowCount;
  OnSetCaption(Text3D(TxtThreeDSetup));
  auto* depth = AddRow<::MenuSystem::AdjustItemSlider>(OptionCaption(SkinBin::OPTION_TYPE_2D_3D_DEPTH),
                                                        SkinBin::OPTION_TYPE_2D_3D_DEPTH,
                                                        &NonMenuSystem::AdjustmentBar::EwClass);
  // The base page copies this setting into the parameter of the adjustment bar, so the bar is
  // drawn without a centre mark too.
  depth->OnSetSliderMiddlePoint(false);
  auto* autoStart = AddRow<::MenuSystem::SubMenuItemValueSelect>(OptionCaption(SkinBin::OPTION_TYPE_3D_AUTO_START),
                                                                 SkinBin::OPTION_TYPE_3D_AUTO_START);
  autoStart->OnSetOnValueChanged(Ew::MakeSlot<&ThreeDMenu::RefreshGrayout>(this));
  Rows[0] = depth;
  Rows[1] = autoStart;
  // This target is provisional: Initialize chooses between two dialogs once it knows whether a PIN
  // is stored.
  Rows[2] = AddRow<::MenuSystem::SubMenuItem>(Strings::Text(Strings::SID_3D_PIN), 0, &ThreeDPinMenu::EwClass);
  Rows[3] = AddRow<::MenuSystem::SubMenuItem>(Text3D(TxtSafetySettings), NonMenuSystem::PinType3DSafety,
                                              &NonMenuSystem::EnterPinDialog::EwClass);
  Rows[4] = AddRow<::MenuSystem::SubMenuItem>(Text3D(TxtImportantInfo), 0, &ImportantInfoDialog::EwClass);
  OnSetFocus(Rows[0]);
}

void ThreeDMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Opened without a page above it, Back leaves the menus.
  if (!PrevState) IsShortcut = true;
  ::MenuSystem::ThirdMenu::Initialize(parameter);
  RefreshGrayout();
  bool pinStored = NonMenuSystem::Device()->Is3DPinExisting();
  // The row leads to a dialog that asks for the PIN, so it stays greyed until there is one.
  Rows[3]->OnSetIsDisabled(!pinStored);
  if (pinStored) {
    // The target and its kind number change together, because activation reads both from the row
    // at that moment. Changing one alone would open a dialog with the other's argument.
    Rows[2]->NextState = &NonMenuSystem::EnterPinDialog::EwClass;
    Rows[2]->OptionType = NonMenuSystem::PinType3DPin;
  } else {
    // A first PIN is set without asking for one.
    Rows[2]->NextState = &NonMenuSystem::ChangePinDialog::EwClass;
    Rows[2]->OptionType = 2;
  }
  // The focus is settled last, after the greying and the base page's choice of row.
  KeepFocusOnAnEnabledRow(*this);
}

void ThreeDMenu::RefreshGrayout(XObject*) {
  // The state is held by reference, so the fields tested below are those that RefreshState has
  // just updated. Both conditions must hold: DisplayState 3 with any Mode but 1 still greys the
  // depth row.
  SkinBin::Setup3D& state = NonMenuSystem::Device()->ThreeDState;
  EwSignal(Ew::MakeSlot<&SkinBin::Setup3D::RefreshState>(&state), this);
  // Never enabled again while the page stays open.
  if (state.DisplayState != 3 || state.Mode != 1) Rows[0]->OnSetIsDisabled(true);
}

// ThreeDSafetyMenu

ThreeDSafetyMenu::ThreeDSafetyMenu(XObject* link, XHandle argument) : ::MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ThreeDSafetyMenu;
  PrevState = &ThreeDMenu::EwClass;
  MenuLevel = 5;
  ItemsNum = RowCount;
  OnSetCaption(Text3D(TxtSafetySettings));
  // The order here fixes the row positions: RefreshGrayout relies on index 2 being the timer lock,
  // and the slot below on index 1 being the lock.
  static constexpr int32_t kOptions[RowCount] = {SkinBin::OPTION_TYPE_3D_START_MESSAGE, SkinBin::OPTION_TYPE_3D_LOCK,
                                                 SkinBin::OPTION_TYPE_3D_TIMER_LOCK, SkinBin::OPTION_TYPE_ENABLE_3D_TIMER};
  for (int32_t i = 0; i < RowCount; ++i)
    Rows[i] = AddRow<::MenuSystem::SubMenuItemValueSelect>(OptionCaption(kOptions[i]), kOptions[i]);
  Rows[1]->OnSetOnValueChanged(Ew::MakeSlot<&ThreeDSafetyMenu::RefreshGrayout>(this));
  OnSetFocus(Rows[0]);
}

void ThreeDSafetyMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ::MenuSystem::ThirdMenu::Initialize(parameter);
  RefreshGrayout();
  KeepFocusOnAnEnabledRow(*this);
}

void ThreeDSafetyMenu::RefreshGrayout(XObject*) {
  SkinBin::Wrapper* device = NonMenuSystem::Device();
  // Any value but 0 counts as locked.
  bool locked = device->OnGetThreeDLock() != 0;
  if (!locked) {
    // The timer lock is cleared in the device and not just greyed, and the reload makes its row
    // show that. This also happens when the page opens unlocked.
    device->OnSetThreeDTimerLock(0);
    LoadSettings();
  }
  // Unlike the depth row of the set-up page, this one is enabled again as soon as the lock is
  // turned on, but the cleared timer lock is not restored.
  Rows[2]->OnSetIsDisabled(!locked);
}

// ThreeDPinMenu

ThreeDPinMenu::ThreeDPinMenu(XObject* link, XHandle argument) : ::MenuSystem::ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ThreeDPinMenu;
  PrevState = &ThreeDMenu::EwClass;
  MenuLevel = 5;
  ItemsNum = 2;
  OnSetCaption(Strings::Text(Strings::SID_3D_PIN));
  // The dialog gets the same argument, 2, as when the set-up page opens it for a first PIN.
  ChangeRow = AddRow<::MenuSystem::SubMenuItem>(Text3D(TxtChangePin), 2, &NonMenuSystem::ChangePinDialog::EwClass);
  // Deleting goes through a confirmation dialog, and the kind number tells it what is to be
  // confirmed.
  DeleteRow = AddRow<::MenuSystem::SubMenuItem>(Strings::Text(Strings::SID_CONFIRM_DELETE_PIN_CAPTION),
                                                NonMenuSystem::ConfirmTypeDelete3DPin,
                                                &NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
  OnSetFocus(ChangeRow);
}

}  // namespace ThreeD
