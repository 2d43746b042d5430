#include "units/MenuSystem/DornMediaMenu.h"

#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/DornLeafRows.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/Texts.h"
#include "units/ProductOptions/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornMediaMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

enum MediaRow { kMediaRecordings, kMediaVideo, kMediaPhoto, kMediaMusic, kMediaRenderer };

// The kinds of media the device selection browses.
constexpr int32_t kMediaMusicKind = 1, kMediaPhotoKind = 2, kMediaMovieKind = 3, kMediaRecordKind = 4;

// The media player's screens come later: their rows open nothing yet.
const LeafRow kMediaRows[DornMediaMenu::RowCount] = {
    {&MediaRecordings, LeafKind::Dialog, nullptr, kMediaRecordKind},
    {&MediaVideo, LeafKind::Dialog, nullptr, kMediaMovieKind},
    {&MediaPhoto, LeafKind::Dialog, nullptr, kMediaPhotoKind},
    {&MediaMusic, LeafKind::Dialog, nullptr, kMediaMusicKind},
    {&MediaRendererSetup, LeafKind::Dialog, nullptr, 0},
    {&MediaForwardSkip, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_FORWARD_SKIP_TIME},
    {&MediaBackwardSkip, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_BACKWARD_SKIP_TIME},
    {&MediaUSBPopup, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_POP_MESSAGE},
};

}  // namespace

DornMediaMenu::DornMediaMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kMediaRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornMainMenu::EwClass;
  NeedAdjustCurrentItemIndex = true;
  OnSetLabelstring(LeafText(MediaTitle));
}

void DornMediaMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(LeafText(MediaTitle));
  RecaptionLeafRows(kMediaRows, RowCount, Rows);
}

void DornMediaMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  CurrentItemIndex = RememberedRow(*this);
  if (!Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper)->IsDmrConfiged()) {
    DropRow(Rows[kMediaRenderer]);
    if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  }
  DornSubMenu::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (device->GetActiveNetAppStatus() && !device->IsDemoFlash()) Rows[kMediaRenderer]->OnSetIsDisabled(true);
  EwSignal(Ew::MakeSlot<&DornMediaMenu::ApplyCurrentItemIndex>(this), this);
}

}  // namespace MenuSystem
