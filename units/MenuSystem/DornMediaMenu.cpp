/*
 * Builds the media page from a table and adapts its renderer row to the device when the page
 * opens. Four rows lead to one device selection dialog and differ in the kind of media they hand
 * it. Initialize restores the remembered row, drops or greys the renderer row, and applies the
 * focus last.
 */
#include "units/MenuSystem/DornMediaMenu.h"

#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/Texts.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/Record/DeviceSelectDialog.h"

EW_DEFINE_CLASS(MenuSystem::DornMediaMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

// Positions in the first five rows of kMediaRows; the two must stay in the same order, as
// kMediaRenderer addresses its row by number.
enum MediaRow { kMediaRecordings, kMediaVideo, kMediaPhoto, kMediaMusic, kMediaRenderer };

// The kinds of media the device selection browses.
constexpr int32_t kMediaMusicKind = 1, kMediaPhotoKind = 2, kMediaMovieKind = 3, kMediaRecordKind = 4;

// Each media row opens the device selection for its kind of media.
const RowSpec kMediaRows[DornMediaMenu::RowCount] = {
    {&MediaRecordings, RowKind::Dialog, &MediaPlayer::MediaDeviceSelectDialog::EwClass, kMediaRecordKind},
    {&MediaVideo, RowKind::Dialog, &MediaPlayer::MediaDeviceSelectDialog::EwClass, kMediaMovieKind},
    {&MediaPhoto, RowKind::Dialog, &MediaPlayer::MediaDeviceSelectDialog::EwClass, kMediaPhotoKind},
    {&MediaMusic, RowKind::Dialog, &MediaPlayer::MediaDeviceSelectDialog::EwClass, kMediaMusicKind},
    {&MediaRendererSetup, RowKind::Page, nullptr, 0},
    {&MediaForwardSkip, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_FORWARD_SKIP_TIME},
    {&MediaBackwardSkip, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_BACKWARD_SKIP_TIME},
    {&MediaUSBPopup, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_POP_MESSAGE},
};

}  // namespace

DornMediaMenu::DornMediaMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kMediaRows, RowCount);
  // The table holds no class for this row because it comes from a function call, made when the
  // page is built.
  TableRow(kMediaRenderer)->OnSetNextState(GetMediaRendererSetupClass());
  PrevState = &DornMainMenu::EwClass;
  NeedAdjustCurrentItemIndex = true;
  SetTitle(&MediaTitle);
}

void DornMediaMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  if (auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get()))
    CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  // The row goes before the base class initialises the page, and an index left beyond the
  // remaining rows returns to the first.
  if (!Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->IsDmrConfiged()) {
    DropTableRow(kMediaRenderer);
    if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  }
  DornSubMenu::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // An active network application greys the row but keeps it in place, except in demo mode.
  if (device->GetActiveNetAppStatus() && !device->IsDemoFlash()) TableRow(kMediaRenderer)->OnSetIsDisabled(true);
  EwSignal(Ew::MakeSlot<&DornMediaMenu::ApplyCurrentItemIndex>(this), this);
}

}  // namespace MenuSystem
