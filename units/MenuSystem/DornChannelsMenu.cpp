/*
 * Runs the channel page: its rows come from one table, and Initialize then drops some and picks
 * the row to start on. LoadSettings enables the guide setup row only while a guide selection is
 * set. DoActivate prepares the channel browser's list before the base class acts on the row, and
 * links the PIN dialog to the channel scan afterwards. The scan row's NextState, set in
 * Initialize, is what tells DoActivate whether a PIN is asked for.
 */
#include "units/MenuSystem/DornChannelsMenu.h"

#include "runtime/ewresource.h"
#include "units/Channels/AutoTuning.h"
#include "units/Channels/ChannelSettings.h"
#include "units/Channels/EPGSetup.h"
#include "units/Channels/GuideScan.h"
#include "units/Channels/ManualTuning.h"
#include "units/Constants/SourceTypes.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::DornChannelsMenu, MenuSystem::DornSubMenu)

namespace MenuSystem {

namespace {

// Positions in kChannelsRows, in the same order. They stay valid after rows are dropped, as
// Initialize still looks up the scan row by its position at the end.
enum ChannelsRow {
  kMasterList,
  kFavorites,
  kTuner,
  kAdditiveScan,
  kAddAnalog,
  kAddDigital,
  kScanChannels,
  kFindChannel,
  kFullEPGScan,
  kEPGSetup,
  kEPGDataService,
  kEPGTuningMode,
  kChannelLogoSetting
};

// The dialog given for the channel scan is only a default: Initialize puts the PIN dialog in its
// place when a PIN exists.
const RowSpec kChannelsRows[DornChannelsMenu::RowCount] = {
    {&MasterList, RowKind::Dialog, &Channels::ChannelOptionDialog::EwClass, 0},
    {&Favorites, RowKind::Dialog, &NonMenuSystem::ChBrowserDialog::EwClass, 0},
    {&Tuner, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ANT_CABLE_IN},
    {&AdditiveScan, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ADDITIVE_SCAN},
    {&AddAnalog, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ADD_ANALOG},
    {&AddDigital, RowKind::Choice, nullptr, OptionDatabase::OPTION_TYPE_ADD_DIGITAL},
    {&ScanChannels, RowKind::Dialog, &Channels::AutoTuningConfirmDialog::EwClass, NonMenuSystem::PinTypeChannelScan},
    {&FindChannel, RowKind::Dialog, &Channels::ManualTuningDialog::EwClass, 0},
    {&FullEPGScanRow, RowKind::Dialog, &Channels::FullEPGScanConfirmDialog::EwClass, 0},
    {&EPGSetupRow, RowKind::Dialog, &Channels::EPGLoginAccountDialog::EwClass, 0},
    {&EPGDataService, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_EPG_SERVICE},
    {&EPGTuningMode, RowKind::Choice, nullptr, SkinBin::OPTION_TYPE_EPG_TUNING_MODE},
    {&ChannelLogoSettingRow, RowKind::Dialog, &Channels::ChannelLogoSettingDialog::EwClass, 0},
};

// The channel browser's favourites list on a tuner, its history elsewhere.
constexpr int32_t kFavoritesList = 3;
// These two numbers are what the device takes as its current browser list.
constexpr int32_t kHistoryList = 0;
constexpr XColor kEnabledRowText{255, 255, 255, 255};

}  // namespace

DornChannelsMenu::DornChannelsMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  BuildRows(kChannelsRows, RowCount);
  PrevState = &DornMainMenu::EwClass;
  NeedAdjustCurrentItemIndex = true;
  SetTitle(&EntryChannel);
  TableRow(kEPGSetup)->OnSetDisabled_TextColor(SkinBin::Art::DisableTextColor);
  TableRow(kChannelLogoSetting)->OnSetDisabled_TextColor(SkinBin::Art::DisableTextColor);
}

void DornChannelsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  DropTableRow(kFullEPGScan);
  // Both guide rows depend on the product having a guide theme; without one they go together.
  if (!device->HasEPGTheme()) {
    DropTableRow(kEPGSetup);
    DropTableRow(kEPGDataService);
  }
  // The cast gives null if the menu system is of another class, and the page then keeps the index
  // it already has.
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (menus) CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  // The drops must be done before the index is checked, because the check compares it with the
  // rows that remain. Of 13 rows, 9 are left with a guide theme and 7 without, so a remembered
  // index of 9 falls back to 1 in the second case. The index counts from 1.
  DropTableRow(kAdditiveScan);
  DropTableRow(kAddAnalog);
  DropTableRow(kAddDigital);
  // A row remembered from a longer page would leave this one without a focused row.
  if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  DornSubMenu::Initialize(parameter);
  // Decided at each Initialize, so a PIN created or removed since the page was last opened is
  // taken into account.
  TableRow(kScanChannels)->OnSetNextState(device->IsPinExisting() ? &NonMenuSystem::EnterPinDialog::EwClass
                                                              : &Channels::AutoTuningConfirmDialog::EwClass);
  // EwSignal queues the slot instead of calling it, so the index is applied only after Initialize
  // has returned.
  EwSignal(Ew::MakeSlot<&DornChannelsMenu::ApplyCurrentItemIndex>(this), this);
}

void DornChannelsMenu::LoadSettings() {
  // The base class loads first, so that it cannot overwrite the state given to the setup row
  // below.
  DornSubMenu::LoadSettings();
  bool selected = MainApp::DeviceInterface()->OnGetEPGSelection() != 0;
  DornSubMenuItem* setup = TableRow(kEPGSetup);
  // Both colours are assigned explicitly, so a row greyed by an earlier load turns white again
  // once a selection exists.
  setup->OnSetNonfocused_TextColor(selected ? kEnabledRowText : SkinBin::Art::DisableTextColor);
  setup->OnSetIsEnabled(selected);
}

void DornChannelsMenu::DoActivate(XObject* sender) {
  // The list has to be chosen before the base class handles the activation, so that the browser
  // finds it set. On a tuner list 3 is wanted, on HDMI list 0; the setter is skipped when that
  // list is already current.
  if (sender == TableRow(kFavorites)) {
    SkinBin::Wrapper* device = MainApp::DeviceInterface();
    int32_t type = device->GetSourceType(device->GetCurrentSource(0));
    bool tuner = type == Constants::SOURCE_TYPE_TUNER || type == Constants::SOURCE_TYPE_DIGITAL_TUNER;
    int32_t wanted = tuner ? kFavoritesList : kHistoryList;
    if (device->OnGetCurrentCBList() != wanted) device->OnSetCurrentCBList(wanted);
  }
  DornSubMenu::DoActivate(sender);
  // This part must follow the base call, since the PIN dialog can be found by its window ID only
  // once it has been opened. If it is not found, the cast gives null and nothing is linked.
  DornSubMenuItem* scan = TableRow(kScanChannels);
  if (sender == scan && scan->NextState == &NonMenuSystem::EnterPinDialog::EwClass) {
    // The PIN dialog knows no channel screen: the right PIN leads on to the scan.
    if (auto* pin = Ew::Cast<NonMenuSystem::EnterPinDialog>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PinEntry)))
      pin->NextState = &Channels::AutoTuningConfirmDialog::EwClass;
  }
}

}  // namespace MenuSystem
