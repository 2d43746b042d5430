#include "units/MediaSetup/SetupMenu.h"

#include "units/MainAppServiceAccess/Services.h"
#include "units/MediaSetup/ServerSetupDialog.h"
#include "units/MediaSetup/SetupTexts.h"
#include "units/MenuSystem/ApplicationPages.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"

EW_DEFINE_CLASS(MediaPlayer::MediaPlayerSetupMenu, MenuSystem::ThirdMenu)

namespace MediaPlayer {

namespace {

using MenuSystem::PageRowKind;

// The server row opens the server set-up, but the page drops the row every
// time it opens; the console opens that dialog instead.
const MenuSystem::PageRow kSetupRows[MediaPlayerSetupMenu::RowCount] = {
    {&MediaSetup::USBAutoStart, PageRowKind::Choice, SkinBin::OPTION_TYPE_USB_AUTO_START, nullptr},
    {&MediaSetup::MediaServerSetup, PageRowKind::Entry, 0, &MediaServerSetupDialog::EwClass},
};

}  // namespace

MediaPlayerSetupMenu::MediaPlayerSetupMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  MenuLevel = 5;
  PrevState = &MenuSystem::AppMediaPlayerMenu::EwClass;
  OnSetCaption(MenuSystem::PageText(MediaSetup::SetupCaption));
  BuildPageRows(this, kSetupRows, RowCount, Rows);
  Rows[ServerSetupItem]->OnSetIsDisabled(true);
  OnSetFocus(Rows[AutoStartItem]);
}

void MediaPlayerSetupMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(MenuSystem::PageText(MediaSetup::SetupCaption));
  RetextPageRows(kSetupRows, RowCount, Rows);
}

void MediaPlayerSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  bool networkUp = MainApp::DeviceInterface()->Network.LAN_GetActivatedDev() != -1;
  Rows[ServerSetupItem]->OnSetIsDisabled(!networkUp);
  // Off before the page lays itself out, so that it is one row high.
  DropPageRow(this, Rows[ServerSetupItem]);
  ThirdMenu::Initialize(parameter);
}

}  // namespace MediaPlayer
