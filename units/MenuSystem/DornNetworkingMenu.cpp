#include "units/MenuSystem/DornNetworkingMenu.h"

#include "units/MenuSystem/DornLeafRows.h"
#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/UpdateDialogs.h"
#include "units/OptionDatabase/OptionIds.h"

EW_DEFINE_CLASS(MenuSystem::DornNetworkingMenu, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornWirelessSetup, MenuSystem::DornSubMenu)
EW_DEFINE_CLASS(MenuSystem::DornWPSPinMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

enum NetworkingRow { kNetworkType, kNetworkWireless, kNetworkSetup, kNetworkTest, kNetworkUpgrade };

// The network set-up screens come later: their rows open nothing yet.
const LeafRow kNetworkingRows[DornNetworkingMenu::RowCount] = {
    {&NetworkType, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_NETWORK_TYPE},
    {&NetworkWirelessSetupRow, LeafKind::Page, &DornWirelessSetup::EwClass, 0},
    {&NetworkSetup, LeafKind::Dialog, nullptr, 0},
    {&NetworkTestConnection, LeafKind::Dialog, nullptr, 0},
    {&NetworkSoftwareUpgrade, LeafKind::Dialog, &Update::CheckingMessage::EwClass, 0},
};

// The scan screen learns from its open value whether WPS-PIN asked for it.
constexpr int32_t kWPSPinScan = 1;

const LeafRow kWirelessRows[DornWirelessSetup::RowCount] = {
    {&WirelessScan, LeafKind::Dialog, nullptr, 0},
    {&WirelessAdvance, LeafKind::Dialog, nullptr, 0},
    {&WirelessPushButton, LeafKind::Dialog, nullptr, 0},
    {&WirelessPin, LeafKind::Page, &DornWPSPinMenu::EwClass, 0},
};

const LeafRow kWPSPinRows[DornWPSPinMenu::RowCount] = {
    {&WPSPinMode, LeafKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_WPS_PIN_MODE},
    {&WPSPinStartScan, LeafKind::Dialog, nullptr, kWPSPinScan},
};

XString NetworkingTitle() { return JoinedTitle(EntrySettings, SettingsNetworking); }
XString WirelessTitle() { return JoinedTitle(EntrySettings, WirelessSetupTitle); }
XString WPSPinMenuTitle() { return JoinedTitle(WirelessSetupTitle, WPSPinTitle); }

}  // namespace

// DornNetworkingMenu

DornNetworkingMenu::DornNetworkingMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kNetworkingRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornSettingsMenu::EwClass;
  MenuLevel = 3;
  OnSetLabelstring(NetworkingTitle());
}

void DornNetworkingMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(NetworkingTitle());
  RecaptionLeafRows(kNetworkingRows, RowCount, Rows);
}

void DornNetworkingMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  DropRow(Rows[kNetworkUpgrade]);
  DornSubMenu::Initialize(parameter);
}

void DornNetworkingMenu::LoadSettings() {
  DornSubMenu::LoadSettings();
  DornSubMenuItem* wireless = Rows[kNetworkWireless];
  if (MainApp::DeviceInterface()->OnGetNetworkType() != 0) {
    wireless->OnSetIsDisabled(false);
    wireless->OnSetEnabled(true);
    wireless->OnSetVisible(true);
    ItemsNum = 4;
    // Back into table order behind an earlier move of the wireless row.
    RestackTop(Rows[kNetworkSetup]);
    RestackTop(Rows[kNetworkTest]);
  } else {
    wireless->OnSetIsDisabled(true);
    wireless->OnSetEnabled(false);
    wireless->OnSetVisible(false);
    ItemsNum = 3;
    // Behind the rows that remain, out of the positions of the column.
    RestackTop(wireless);
  }
  VisibleCount = ItemsNum;
  if (DornSubMenuItem* wrap = WrapItem; wrap && wrap->ParentGroup.get() == this) RestackTop(wrap);
  for (int32_t position = StartPosition; position < StartPosition + VisibleCount; ++position)
    Ring::DefineItemBounds(*this, PositionIndexToItemIndex(position), position);
}

// DornWirelessSetup

DornWirelessSetup::DornWirelessSetup(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kWirelessRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornNetworkingMenu::EwClass;
  MenuLevel = 4;
  OnSetLabelstring(WirelessTitle());
}

void DornWirelessSetup::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(WirelessTitle());
  RecaptionLeafRows(kWirelessRows, RowCount, Rows);
}

// DornWPSPinMenu

DornWPSPinMenu::DornWPSPinMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  AddLeafRows(*this, kWPSPinRows, RowCount, Rows);
  ItemsNum = RowCount;
  PrevState = &DornWirelessSetup::EwClass;
  MenuLevel = 5;
  OnSetLabelstring(WPSPinMenuTitle());
}

void DornWPSPinMenu::EwReInit() {
  DornSubMenu::EwReInit();
  OnSetLabelstring(WPSPinMenuTitle());
  RecaptionLeafRows(kWPSPinRows, RowCount, Rows);
}

}  // namespace MenuSystem
