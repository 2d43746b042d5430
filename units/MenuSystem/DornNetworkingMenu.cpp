/*
 * Builds three nested pages, network, wireless and WPS-PIN, from constant row tables. Each
 * constructor hands its table to BuildRows, then fills in the dialog classes that are only known
 * at run time, and names the page to go back to in PrevState. The wireless and PIN pages need
 * nothing more, while the network page reshapes its column in LoadSettings: the wireless row joins
 * or leaves it with the network type.
 */
#include "units/MenuSystem/DornNetworkingMenu.h"

#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/Texts.h"
#include "units/Network/AddressSetup.h"
#include "units/Network/WpsDialogs.h"
#include "units/NonMenuSystem/UpdateDialogs.h"
#include "units/OptionDatabase/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornNetworkingMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornWirelessSetup, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornWPSPinMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

// These are indexes into the row tables below, as TableRow takes them, so enum and table must keep
// the same order.
enum NetworkingRow { kNetworkType, kNetworkWireless, kNetworkSetup, kNetworkTest, kNetworkUpgrade };
enum WirelessRow { kWirelessScan, kWirelessAdvance, kWirelessPushButton, kWirelessPin };
enum WPSPinRow { kWPSPinMode, kWPSPinStartScan };

// The test's and the scan's dialogs belong to a unit above this one, which
// makes them known.
const RowSpec kNetworkingRows[DornNetworkingMenu::RowCount] = {
    {&NetworkType, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_NETWORK_TYPE},
    {&NetworkWirelessSetupRow, RowKind::Page, &DornWirelessSetup::EwClass, 0},
    {&NetworkSetup, RowKind::Dialog, &Network::NetworkSetupDialog::EwClass, 0},
    {&NetworkTestConnection, RowKind::Dialog, nullptr, 0},
    {&NetworkSoftwareUpgrade, RowKind::Dialog, &Update::CheckingMessage::EwClass, 0},
};

// The scan screen learns from its open value whether WPS-PIN asked for it.
constexpr int32_t kWPSPinScan = 1;

const RowSpec kWirelessRows[DornWirelessSetup::RowCount] = {
    {&WirelessScan, RowKind::Dialog, nullptr, 0},
    {&WirelessAdvance, RowKind::Dialog, nullptr, 0},
    {&WirelessPushButton, RowKind::Dialog, &Network::WPSPBCDialog::EwClass, 0},
    {&WirelessPin, RowKind::Page, &DornWPSPinMenu::EwClass, 0},
};

// For a choice row the last column is the option id; for a dialog it is the open value, so Start
// Scan opens the scan dialog with 1 where the wireless page's scan row passes 0.
const RowSpec kWPSPinRows[DornWPSPinMenu::RowCount] = {
    {&WPSPinMode, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_WPS_PIN_MODE},
    {&WPSPinStartScan, RowKind::Dialog, nullptr, kWPSPinScan},
};

}  // namespace

// DornNetworkingMenu

DornNetworkingMenu::DornNetworkingMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kNetworkingRows, RowCount);
  TableRow(kNetworkTest)->OnSetNextState(GetNetworkPageClasses().ConnectionTestDialog);
  PrevState = &DornSettingsMenu::EwClass;
  MenuLevel = 3;
  SetTitle(&EntrySettings, &SettingsNetworking);
}

void DornNetworkingMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  DropTableRow(kNetworkUpgrade);
  DornSubMenu::Initialize(parameter);
}

void DornNetworkingMenu::LoadSettings() {
  DornSubMenu::LoadSettings();
  DornSubMenuItem* wireless = TableRow(kNetworkWireless);
  if (MainApp::DeviceInterface()->OnGetNetworkType() != 0) {
    wireless->OnSetIsDisabled(false);
    wireless->OnSetEnabled(true);
    wireless->OnSetVisible(true);
    // Five table rows less the dropped upgrade row; a row added to the table has to be counted
    // here and in the other branch as well.
    ItemsNum = 4;
    // Back into table order behind an earlier move of the wireless row.
    RestackTop(TableRow(kNetworkSetup));
    // RestackTop moves a row to the end. From type, setup, test, wireless the two calls give type,
    // wireless, setup, test again.
    RestackTop(TableRow(kNetworkTest));
  } else {
    wireless->OnSetIsDisabled(true);
    wireless->OnSetEnabled(false);
    wireless->OnSetVisible(false);
    ItemsNum = 3;
    // Behind the rows that remain, out of the positions of the column.
    RestackTop(wireless);
  }
  // Equal counts make the ring use the wrap item for the row that wraps.
  VisibleCount = ItemsNum;
  // Entries are found by child index below ItemsNum, so the wrap item has to go behind them again;
  // it is left alone when it is not in this page.
  if (DornSubMenuItem* wrap = WrapItem; wrap && wrap->ParentGroup.get() == this) RestackTop(wrap);
  for (int32_t position = StartPosition; position < StartPosition + VisibleCount; ++position)
    Ring::DefineItemBounds(*this, PositionIndexToItemIndex(position), position);
}

// DornWirelessSetup

DornWirelessSetup::DornWirelessSetup(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kWirelessRows, RowCount);
  TableRow(kWirelessScan)->OnSetNextState(GetNetworkPageClasses().WirelessScanDialog);
  TableRow(kWirelessAdvance)->OnSetNextState(GetNetworkPageClasses().WirelessAdvancedDialog);
  PrevState = &DornNetworkingMenu::EwClass;
  MenuLevel = 4;
  SetTitle(&EntrySettings, &WirelessSetupTitle);
}

// DornWPSPinMenu

DornWPSPinMenu::DornWPSPinMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kWPSPinRows, RowCount);
  TableRow(kWPSPinStartScan)->OnSetNextState(GetNetworkPageClasses().WirelessScanDialog);
  PrevState = &DornWirelessSetup::EwClass;
  MenuLevel = 5;
  SetTitle(&WirelessSetupTitle, &WPSPinTitle);
}

}  // namespace MenuSystem
