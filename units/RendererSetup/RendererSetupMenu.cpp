#include "units/RendererSetup/RendererSetupMenu.h"

#include "units/Constants/Messages.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/OptionPageRows.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/Texts.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/RendererSetup/RendererDialogs.h"
#include "units/RendererSetup/RendererTexts.h"

EW_DEFINE_CLASS(MediaPlayer::MediaRenderSetupMenu, MenuSystem::ThirdMenu)

namespace MediaPlayer {

namespace {

using PK = MenuSystem::PageRowKind;

const MenuSystem::PageRow kRendererRows[MediaRenderSetupMenu::RowCount] = {
    {&RendererSetup::TextInstallation, PK::Entry, 0, &MediaRendererOnOffDialog::EwClass},
    {&RendererSetup::TextMediaRenderer, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_MEDIA_RENDERER, nullptr},
    {&RendererSetup::TextDeviceNameSetup, PK::Entry, 0, &DeviceNameSetupDialog::EwClass},
    {&RendererSetup::TextMediaControllerSetup, PK::Entry, 0, nullptr},
    {&RendererSetup::TextMaximumVolumeSetup, PK::Volume, SkinBin::OPTION_TYPE_MAX_VOLUME_SETUP, nullptr},
};

}  // namespace

RendererScreenClasses& RendererScreens() {
  static RendererScreenClasses classes;
  return classes;
}

MediaRenderSetupMenu::MediaRenderSetupMenu(XObject* link, XHandle argument) : MenuSystem::ThirdMenu(link, argument) {
  MenuLevel = 4;
  PrevState = &MenuSystem::DornMediaMenu::EwClass;
  BuildPageRows(this, kRendererRows, RowCount, Rows);
  Rows[ControllerSetup]->NextState = RendererScreens().ControllerSetup;
  OnRowValueChanged(Rows[MediaRenderer], Ew::MakeSlot<&MediaRenderSetupMenu::RenderEnable>(this));
  SetTexts();
}

void MediaRenderSetupMenu::SetTexts() { OnSetCaption(MenuSystem::PageText(MenuSystem::PrefPageMediaRendererSetup)); }

void MediaRenderSetupMenu::EwReInit() {
  MenuSystem::ThirdMenu::EwReInit();
  SetTexts();
  RetextPageRows(kRendererRows, RowCount, Rows);
}

void MediaRenderSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  MenuSystem::ThirdMenu::Initialize(parameter);
  if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsMediaRenderInstallation(false);
}

void MediaRenderSetupMenu::DoActivate(XObject* sender) {
  if (sender == Rows[Installation].get())
    if (SkinBin::Wrapper* device = MainApp::DeviceInterface()) device->OnSetIsMediaRenderInstallation(true);
  MenuSystem::ThirdMenu::DoActivate(sender);
}

void MediaRenderSetupMenu::RenderEnable(XObject*) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  ApplyRenderer(device && device->OnGetMediaRenderer() != 0);
}

void RegisterRendererSetup() { MenuSystem::SetMediaRendererSetupClass(&MediaRenderSetupMenu::EwClass); }

}  // namespace MediaPlayer
