/*
 * Describes the settings page and the pages under it as constant row tables, and turns those
 * tables into live rows through the DornSubMenu base class. Each constructor builds its rows,
 * names the page that Left or Return leads back to, and sets the title. An Initialize override
 * first takes out rows that are not offered, then lets the base lay out and load what is left.
 * Focus, keys, values and the opening of further pages are all handled by the base.
 */
#include "units/MenuSystem/DornSettingsMenu.h"

#include "units/MenuSystem/DornCCMenu.h"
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

// These values index kSettingsRows and, through TableRow, the rows built from it, so both lists
// must keep the same order. Dropping a row from the page does not shift the index of the others.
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

// Each entry holds caption, kind, the class to open and a number. For a Choice the number is the
// option to show and change, and the class is null because MakeRow supplies the option menu
// itself. For the reset dialog it is the confirmation type, handed over when the row is activated.
const RowSpec kSettingsRows[DornSettingsMenu::RowCount] = {
    {&SettingsInput, RowKind::Page, &DornInputMenu::EwClass, 0},
    {&SettingsInputLabels, RowKind::Dialog, &NonMenuSystem::InputLabelingDialog::EwClass, 0},
    {&SettingsScaleWindow, RowKind::Page, &DornScaleWindowMenu::EwClass, 0},
    {&SettingsClosedCaptions, RowKind::Page, &DornCCMenu::EwClass, 0},
    {&SettingsPictureInPicture, RowKind::Page, &DornPIPMenu::EwClass, 0},
    {&SettingsScreenSaver, RowKind::Page, &DornScreenSaverMenu::EwClass, 0},
    {&SettingsTimers, RowKind::Inert, nullptr, 0},
    {&SettingsDateTime, RowKind::Page, &DornDateTimeMenu::EwClass, 0},
    {&SettingsMenuLanguage, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_MENU_LANGUAGE},
    {&SettingsSystemInfo, RowKind::Dialog, &NonMenuSystem::WyrSystemInfoDialog::EwClass, 0},
    {&SettingsNetworking, RowKind::Page, &DornNetworkingMenu::EwClass, 0},
    {&SettingsHomeNetwork, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_ENABLE_DLNA},
    {&SettingsFrontPanelLED, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_DISPLAY_LED},
    {&SettingsResetAll, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetTV},
};

const RowSpec kInputRows[DornInputMenu::RowCount] = {
    {&SettingsInputLabels, RowKind::Dialog, &NonMenuSystem::InputLabelingDialog::EwClass, 0},
    {&CECEnable, RowKind::Page, &DornCECMenu::EwClass, 0},
};

// Same order as kCECRows; Initialize uses the last two to find the rows it drops.
enum CECRow { kCECEnable, kCECAutoPowerOn, kCECDevAutoPowerOff, kCECDeckControl, kCECDeviceDiscovery };

const RowSpec kCECRows[DornCECMenu::RowCount] = {
    {&CECEnable, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ENABLE_CEC},
    {&CECAutoPowerOn, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_TV_AUTO_POWER},
    {&CECDevAutoPowerOff, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_AUTO_STANDBY},
    {&CECDeckControl, RowKind::Inert, nullptr, 0},
    {&CECDeviceDiscovery, RowKind::Inert, nullptr, 0},
};

// The four sliders open nothing, so activating them has no effect; they are changed in place and
// written back by DoValueChanged.
const RowSpec kScaleWindowRows[DornScaleWindowMenu::RowCount] = {
    {&ScaleHPosition, RowKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_HPOS},
    {&ScaleVPosition, RowKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_VPOS},
    {&ScaleHSize, RowKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_HSIZE},
    {&ScaleVSize, RowKind::Slider, nullptr, SkinBin::OPTION_TYPE_WINDOW_VSIZE},
    {&ScaleReset, RowKind::Dialog, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass,
     NonMenuSystem::ConfirmTypeResetScaleWindow},
};

}  // namespace

// DornSettingsMenu

DornSettingsMenu::DornSettingsMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kSettingsRows, RowCount);
  // The "Input" row is never offered, and never counted.
  ItemsNum = RowCount - 1;
  // MenuLevel stays at the base's 2 here, so Left hands the focus to the main menu by message
  // instead of opening PrevState.
  PrevState = &DornMainMenu::EwClass;
  SetTitle(&EntrySettings);
}

// Rows must go before the base Initialize runs, because it lays out the page and loads values
// according to ItemsNum.
void DornSettingsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!device->IsPipEnabled()) DropTableRow(kSettingsPictureInPicture);
  // Removed directly, without touching ItemsNum, since the constructor has already left this row
  // out: 14 table rows, 13 counted. The parent test skips a row that is no longer on the page.
  if (DornSubMenuItem* input = TableRow(kSettingsInput); input->ParentGroup.get() == this) Remove(input);
  DropTableRow(kSettingsScreenSaver);
  DropTableRow(kSettingsTimers);
  DornSubMenu::Initialize(parameter);
  // Decided at each opening: a PIN set while the page is open counts from the next.
  DornSubMenuItem* reset = TableRow(kSettingsResetAll);
  // Class and number change together, because DoActivate passes the number to whichever class it
  // opens: a PIN type for the PIN dialog, a confirmation type for the confirm dialog.
  if (device->IsPinExisting()) {
    reset->OnSetNextState(&NonMenuSystem::EnterPinDialog::EwClass);
    reset->OnSetOptionType(NonMenuSystem::PinTypeResetTV);
  } else {
    reset->OnSetNextState(&NonMenuSystem::ConfirmMultiOptionDialog::EwClass);
    reset->OnSetOptionType(NonMenuSystem::ConfirmTypeResetTV);
  }
}

// DornInputMenu

DornInputMenu::DornInputMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kInputRows, RowCount);
  PrevState = &DornSettingsMenu::EwClass;
  // From level 3 on, Left and Return close the page and open PrevState. The level also selects the
  // slot in which the focused row is remembered.
  MenuLevel = 3;
  SetTitle(&EntrySettings, &SettingsInput);
}

// DornCECMenu

DornCECMenu::DornCECMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kCECRows, RowCount);
  PrevState = &DornInputMenu::EwClass;
  MenuLevel = 4;
  SetTitle(&SettingsInput, &CECTitle);
}

void DornCECMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // Both rows go before the base lays out the page; of the five table rows, three remain.
  DropTableRow(kCECDeckControl);
  DropTableRow(kCECDeviceDiscovery);
  DornSubMenu::Initialize(parameter);
}

// DornScaleWindowMenu

DornScaleWindowMenu::DornScaleWindowMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kScaleWindowRows, RowCount);
  PrevState = &DornSettingsMenu::EwClass;
  MenuLevel = 3;
  SetTitle(&EntrySettings, &SettingsScaleWindow);
}

}  // namespace MenuSystem
