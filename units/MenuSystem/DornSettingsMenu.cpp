#include "units/MenuSystem/DornSettingsMenu.h"

#include "units/MenuSystem/DornCCMenu.h"
#include "units/MenuSystem/DornLeafRows.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornSettingsMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornInputMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornCECMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornScaleWindowMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

enum SettingsRow {
  kSettingsInput,
  kSettingsInputLabels,
  kSettingsScaleWindow,
  kSettingsClosedCaptions,
  kSettingsPictureInPicture,
  kSettingsScreenSaver,
  kSettingsTimers,
  kSettingsDateTime,
  kSettingsMenuLanguage,
  kSettingsSystemInfo,
  kSettingsNetworking,
  kSettingsHomeNetwork,
  kSettingsFrontPanelLED,
  kSettingsResetAll
};

const LeafRow kSettingsRows[DornSettingsMenu::RowCount] = {
    {&SettingsInput, LeafKind::Page, &DornInputMenu::EwClass, 0},
    {&SettingsInputLabels, LeafKind::Dialog, &NonMenuSystem::InputLabelingDialog::EwClass, 0},
    {&SettingsScaleWindow, LeafKind::Page, &DornScaleWindowMenu::EwClass, 0},
    {&SettingsClosedCaptions, LeafKind::Page, &DornCCMenu::EwClass, 0},
    {&SettingsPictureInPicture, LeafKind::Page, &DornPIPMenu::EwClass, 0},
    {&SettingsScreenSaver, LeafKind::Page, &DornScreenSaverMenu::EwClass, 0},
    {&SettingsTimers, LeafKind::Inert, nullptr, 0},
    {&SettingsDateTime, LeafKind::Page, &DornDateTimeMenu::EwClass, 0},
    {&SettingsMenuLanguage, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_MENU_LANGUAGE},
    {&SettingsSystemInfo, LeafKind::Dialog, &NonMenuSystem::WyrSystemInfoDialog::EwClass, 0},
    {&SettingsNetworking, LeafKind::Page, &DornNetworkingMenu::EwClass, 0},
    {&SettingsHomeNetwork, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_ENABLE_DLNA},
    {&SettingsFrontPanelLED, LeafKind::Choice, nullptr, SkinBin::OPTION_TYPE_DISPLAY_LED},
    {&SettingsResetAll, LeafKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetTV},
};

const LeafRow kInputRows[DornInputMenu::RowCount] = {
    {&SettingsInputLabels, LeafKind::Dialog, &NonMenuSystem::InputLabelingDialog::EwClass, 0},
    {&CECEnable, LeafKind::Page, &DornCECMenu::EwClass, 0},
};

enum CECRow { kCECEnable, kCECAutoPowerOn, kCECDevAutoPowerOff, kCECDeckControl, kCECDeviceDiscovery };

const LeafRow kCECRows[DornCECMenu::RowCount] = {
    {&CECEnable, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ENABLE_CEC},
    {&CECAutoPowerOn, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_TV_AUTO_POWER},
    {&CECDevAutoPowerOff, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_AUTO_STANDBY},
    {&CECDeckControl, LeafKind::Inert, nullptr, 0},
    {&CECDeviceDiscovery, LeafKind::Inert, nullptr, 0},
};

const LeafRow kScaleWindowRows[DornScaleWindowMenu::RowCount] = {
    {&ScaleHPosition, LeafKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_HPOS},
    {&ScaleVPosition, LeafKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_VPOS},
    {&ScaleHSize, LeafKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_HSIZE},
    {&ScaleVSize, LeafKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_VSIZE},
    {&ScaleReset, LeafKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetScaleWindow},
};

}  // namespace

// DornSettingsMenu

DornSettingsMenu::DornSettingsMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kSettingsRows, RowCount, Rows);
  // The "Input" row is never offered, and never counted.
  ItemsNum = RowCount - 1;
  PrevState = &DornMainMenu::EwClass;
  OnSetLabelstring(LeafText(EntrySettings));
}

void DornSettingsMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(LeafText(EntrySettings));
  RecaptionLeafRows(kSettingsRows, RowCount, Rows);
}

void DornSettingsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->IsPipEnabled()) DropRow(Rows[kSettingsPictureInPicture]);
  if (Rows[kSettingsInput]->ParentGroup.get() == this) Remove(Rows[kSettingsInput]);
  DropRow(Rows[kSettingsScreenSaver]);
  DropRow(Rows[kSettingsTimers]);
  DornSubMenu::Initialize(parameter);
  // Decided at each opening: a PIN set while the page is open counts from the next.
  DornSubMenuItem* reset = Rows[kSettingsResetAll];
  if (device->IsPinExisting()) {
    reset->OnSetNextState(&NonMenuSystem::EnterPinDialog::EwClass);
    reset->OnSetOptionType(NonMenuSystem::PinTypeResetTV);
  } else {
    reset->OnSetNextState(&NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
    reset->OnSetOptionType(NonMenuSystem::ConfirmTypeResetTV);
  }
}

// DornInputMenu

namespace {
XString InputTitle() { return JoinedTitle(EntrySettings, SettingsInput); }
}  // namespace

DornInputMenu::DornInputMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kInputRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornSettingsMenu::EwClass;
  MenuLevel = 3;
  OnSetLabelstring(InputTitle());
}

void DornInputMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(InputTitle());
  RecaptionLeafRows(kInputRows, RowCount, Rows);
}

// DornCECMenu

namespace {
XString CECMenuTitle() { return JoinedTitle(SettingsInput, CECTitle); }
}  // namespace

DornCECMenu::DornCECMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kCECRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornInputMenu::EwClass;
  MenuLevel = 4;
  OnSetLabelstring(CECMenuTitle());
}

void DornCECMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(CECMenuTitle());
  RecaptionLeafRows(kCECRows, RowCount, Rows);
}

void DornCECMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  DropRow(Rows[kCECDeckControl]);
  DropRow(Rows[kCECDeviceDiscovery]);
  DornSubMenu::Initialize(parameter);
}

// DornScaleWindowMenu

namespace {
XString ScaleWindowTitle() { return JoinedTitle(EntrySettings, SettingsScaleWindow); }
}  // namespace

DornScaleWindowMenu::DornScaleWindowMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kScaleWindowRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornSettingsMenu::EwClass;
  MenuLevel = 3;
  OnSetLabelstring(ScaleWindowTitle());
}

void DornScaleWindowMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(ScaleWindowTitle());
  RecaptionLeafRows(kScaleWindowRows, RowCount, Rows);
}

}  // namespace MenuSystem
