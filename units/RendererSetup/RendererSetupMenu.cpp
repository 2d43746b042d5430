/*
 * Builds the two pages of the renderer's set-up from constant row tables and links them: the first
 * page's controller row opens the second, whose PrevState leads back. RegisterRendererSetup hands
 * the first page's class to the menu system and fills part of the shared RendererScreens holder.
 * Constructors create the rows and tie value changes to slots; those slots then read the setting
 * from the device interface, which may be null and is checked at each use.
 */
#include "units/RendererSetup/RendererSetupMenu.h"

#include "units/Constants/Messages.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/OptionPageRows.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/Texts.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RendererSetup/ControllerDialogs.h"
#include "units/RendererSetup/MaximumVolume.h"
#include "units/RendererSetup/RendererDialogs.h"
#include "units/RendererSetup/RendererTexts.h"

EW_DEFINE_CLASS(MediaPlayer::MediaRenderSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MediaPlayer::MediaControllerSetupMenu, MenuSystem::ThirdMenu)

namespace MediaPlayer {

namespace {

using PK = MenuSystem::PageRowKind;

// The entries must stand in the order of the Row enum, because the code picks rows as
// Rows[MediaRenderer] and the like. The array has RowCount (5) elements but four initialisers, so
// only the first kTableRows (4) are passed on and the blank fifth is left out.
const MenuSystem::PageRow kRendererRows[MediaRenderSetupMenu::RowCount] = {
    {&RendererSetup::TextInstallation, PK::Entry, 0, &MediaRendererOnOffDialog::EwClass},
    {&RendererSetup::TextMediaRenderer, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_MEDIA_RENDERER, nullptr},
    {&RendererSetup::TextDeviceNameSetup, PK::Entry, 0, &DeviceNameSetupDialog::EwClass},
    {&RendererSetup::TextMediaControllerSetup, PK::Entry, 0, &MediaControllerSetupMenu::EwClass},
};
// The maximum volume's row is of its own class, added after the table's.
constexpr int32_t kTableRows = MediaRenderSetupMenu::MaximumVolume;

// The second row has no target class here; the page's constructor sets its NextState from
// RendererScreens, whose content is known only at run time.
const MenuSystem::PageRow kControllerRows[MediaControllerSetupMenu::RowCount] = {
    {&RendererSetup::TextAccessControl, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_DMC_ACCESS_CONTROL, nullptr},
    {&RendererSetup::TextSelectMediaController, PK::Entry, 0, nullptr},
};

}  // namespace

// The holder is created on the first call and shared by all callers, so registration and pages see
// the same class pointers.
RendererScreenClasses& RendererScreens() {
  static RendererScreenClasses classes;
  return classes;
}

MediaRenderSetupMenu::MediaRenderSetupMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  MenuLevel = 4;
  PrevState = &MenuSystem::DornMediaMenu::EwClass;
  BuildPageRows(this, kRendererRows, kTableRows, Rows);
  auto* volume = AddRow<MaxVolSeptupItem>(RendererText(RendererSetup::TextMaximumVolumeSetup),
                                          SkinBin::OPTION_TYPE_MAX_VOLUME_SETUP, &MaximumVolumeSetupDialog::EwClass);
  volume->OnSetOnIsEditChanged(Ew::MakeSlot<&MediaRenderSetupMenu::DoNumberEditChange>(this));
  // The table builder was given only rows 0 to 3, so this fifth row has to be stored under its
  // index and counted by hand.
  Rows[MaximumVolume] = volume;
  ++ItemsNum;
  OnRowValueChanged(Rows[MediaRenderer], Ew::MakeSlot<&MediaRenderSetupMenu::RenderEnable>(this));
  SetTexts();
}

void MediaRenderSetupMenu::SetTexts() { OnSetCaption(MenuSystem::PageText(MenuSystem::PrefPageMediaRendererSetup)); }

void MediaRenderSetupMenu::EwReInit() {
  MenuSystem::ThirdMenu::EwReInit();
  SetTexts();
  RetextPageRows(kRendererRows, kTableRows, Rows);
  // This row is not covered by the table, so RetextPageRows does not reach it and its text is
  // fetched separately.
  Rows[MaximumVolume]->OnSetText(RendererText(RendererSetup::TextMaximumVolumeSetup));
}

void MediaRenderSetupMenu::DoNumberEditChange(XObject* sender) {
  // Other senders give a null cast and are ignored. For the volume row the focus handler runs
  // again, although the focus itself has not moved.
  if (Ew::Cast<MaxVolSeptupItem>(sender)) DoFocus(sender);
}

void MediaRenderSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MenuSystem::ThirdMenu::Initialize(parameter);
  // Clears the flag that DoActivate sets when the installation row is chosen.
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsMediaRenderInstallation(false);
}

void MediaRenderSetupMenu::DoActivate(XObject* sender) {
  // The flag is raised before the base class handles the activation, so it already holds when the
  // base acts on the row.
  if (sender == Rows[Installation].get())
    if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsMediaRenderInstallation(true);
  MenuSystem::ThirdMenu::DoActivate(sender);
}

void MediaRenderSetupMenu::RenderEnable(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Any non-zero value counts as on; a missing device interface counts as off.
  ApplyRenderer(device && device->OnGetMediaRenderer() != 0);
}

// MediaControllerSetupMenu

MediaControllerSetupMenu::MediaControllerSetupMenu(XObject* link, XHandle argument)
    : MenuSystem::ThirdMenu(link, argument) {
  MenuLevel = 5;
  PrevState = &MediaRenderSetupMenu::EwClass;
  BuildPageRows(this, kControllerRows, RowCount, Rows);
  // The class is read once, when the page is built, so the holder must be filled before then; a
  // later change does not reach this page.
  Rows[SelectController]->NextState = RendererScreens().ControllerSetup;
  OnRowValueChanged(Rows[AccessControl], Ew::MakeSlot<&MediaControllerSetupMenu::RefreshGrayout>(this));
  OnSetCaption(RendererText(RendererSetup::TextMediaControllerSetup));
}

void MediaControllerSetupMenu::EwReInit() {
  MenuSystem::ThirdMenu::EwReInit();
  OnSetCaption(RendererText(RendererSetup::TextMediaControllerSetup));
  RetextPageRows(kControllerRows, RowCount, Rows);
}

void MediaControllerSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MenuSystem::ThirdMenu::Initialize(parameter);
  // The slot runs only when the access-control value changes, so the row's first state is set
  // here. The argument is not used.
  RefreshGrayout(this);
}

void MediaControllerSetupMenu::RefreshGrayout(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Disabled only when a device answers 0; with value 1, or without a device, the row stays
  // enabled.
  Rows[SelectController]->OnSetIsDisabled(device && device->OnGetDMC_AccessControl() == 0);
}

void RegisterRendererSetup() {
  RegisterControllerDialogs();
  RendererScreens().AccessControl = &AccessControlSelectDialog::EwClass; MenuSystem::SetMediaRendererSetupClass(&MediaRenderSetupMenu::EwClass);
  RendererScreens().MaximumVolume = &MaximumVolumeSetupDialog::EwClass;
}

}  // namespace MediaPlayer
