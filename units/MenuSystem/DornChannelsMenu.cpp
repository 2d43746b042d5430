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

const XVariant<XStringConst>* const kChannelsCaptions[DornChannelsMenu::RowCount] = {
    &MasterList,    &Favorites,   &Tuner,       &AdditiveScan,   &AddAnalog,     &AddDigital,           &ScanChannels,
    &FindChannel,   &FullEPGScanRow, &EPGSetupRow, &EPGDataService, &EPGTuningMode, &ChannelLogoSettingRow};

// The channel browser's favourites list on a tuner, its history elsewhere.
constexpr int32_t kFavoritesList = 3;
constexpr int32_t kHistoryList = 0;
constexpr XColor kEnabledRowText{255, 255, 255, 255};

XString ChannelsText(const XVariant<XStringConst>& record) { return EwGetVariantOfString(&record); }

void MakeDialogRow(DornSubMenuItem* row, XClass dialog, int32_t value = 0) {
  row->OnSetNeedHideMenu(true);
  row->OnSetNextState(dialog);
  row->OnSetOptionType(value);
}

void MakeChannelsChoiceRow(DornSubMenuItem* row, int32_t option) {
  row->OnSetIsItemValue(true);
  row->OnSetNextState(&DornOptionMenu::EwClass);
  row->OnSetOptionType(option);
}

}  // namespace

DornChannelsMenu::DornChannelsMenu(XObject* link, XHandle argument) : DornSubMenu(link, argument) {
  for (int32_t i = 0; i < RowCount; ++i) Rows[i] = AddRow(ChannelsText(*kChannelsCaptions[i]));
  ItemsNum = RowCount;
  PrevState = &DornMainMenu::EwClass;
  NeedAdjustCurrentItemIndex = true;
  SetTexts();
  MakeDialogRow(Rows[kMasterList], &Channels::ChannelOptionDialog::EwClass);
  MakeDialogRow(Rows[kFavorites], &NonMenuSystem::ChBrowserDialog::EwClass);
  MakeChannelsChoiceRow(Rows[kTuner], OptionDatabase::OPTION_TYPE_ANT_CABLE_IN);
  MakeChannelsChoiceRow(Rows[kAdditiveScan], OptionDatabase::OPTION_TYPE_ADDITIVE_SCAN);
  MakeChannelsChoiceRow(Rows[kAddAnalog], OptionDatabase::OPTION_TYPE_ADD_ANALOG);
  MakeChannelsChoiceRow(Rows[kAddDigital], OptionDatabase::OPTION_TYPE_ADD_DIGITAL);
  MakeDialogRow(Rows[kScanChannels], &Channels::AutoTuningConfirmDialog::EwClass, NonMenuSystem::PinTypeChannelScan);
  MakeDialogRow(Rows[kFindChannel], &Channels::ManualTuningDialog::EwClass);
  MakeDialogRow(Rows[kFullEPGScan], &Channels::FullEPGScanConfirmDialog::EwClass);
  MakeDialogRow(Rows[kEPGSetup], &Channels::EPGLoginAccountDialog::EwClass);
  Rows[kEPGSetup]->OnSetDisabled_TextColor(SkinBin::Art::DisableTextColor);
  MakeChannelsChoiceRow(Rows[kEPGDataService], SkinBin::OPTION_TYPE_EPG_SERVICE);
  MakeChannelsChoiceRow(Rows[kEPGTuningMode], SkinBin::OPTION_TYPE_EPG_TUNING_MODE);
  MakeDialogRow(Rows[kChannelLogoSetting], &Channels::ChannelLogoSettingDialog::EwClass);
  Rows[kChannelLogoSetting]->OnSetDisabled_TextColor(SkinBin::Art::DisableTextColor);
}

void DornChannelsMenu::SetTexts() {
  OnSetLabelstring(ChannelsText(EntryChannel));
  for (int32_t i = 0; i < RowCount; ++i) Rows[i]->OnSetText(ChannelsText(*kChannelsCaptions[i]));
}

void DornChannelsMenu::EwReInit() {
  DornSubMenu::EwReInit();
  SetTexts();
}

void DornChannelsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  DropRow(Rows[kFullEPGScan]);
  if (!device->HasEPGTheme()) {
    DropRow(Rows[kEPGSetup]);
    DropRow(Rows[kEPGDataService]);
  }
  auto* menus = Ew::Cast<SubSystem::MenuSystemClass>(MenuSystem.get());
  if (menus) CurrentItemIndex = menus->GetMenuIndex(MenuLevel);
  DropRow(Rows[kAdditiveScan]);
  DropRow(Rows[kAddAnalog]);
  DropRow(Rows[kAddDigital]);
  // A row remembered from a longer page would leave this one without a focused row.
  if (CurrentItemIndex > ItemsNum) CurrentItemIndex = 1;
  DornSubMenu::Initialize(parameter);
  Rows[kScanChannels]->OnSetNextState(device->IsPinExisting() ? &NonMenuSystem::EnterPinDialog::EwClass
                                                              : &Channels::AutoTuningConfirmDialog::EwClass);
  EwSignal(Ew::MakeSlot<&DornChannelsMenu::ApplyCurrentItemIndex>(this), this);
}

void DornChannelsMenu::LoadSettings() {
  DornSubMenu::LoadSettings();
  bool selected = MainApp::DeviceInterface()->OnGetEPGSelection() != 0;
  DornSubMenuItem* setup = Rows[kEPGSetup];
  setup->OnSetNonfocused_TextColor(selected ? kEnabledRowText : SkinBin::Art::DisableTextColor);
  setup->OnSetIsEnabled(selected);
}

void DornChannelsMenu::DoActivate(XObject* sender) {
  if (sender == Rows[kFavorites].get()) {
    SkinBin::Wrapper* device = MainApp::DeviceInterface();
    int32_t type = device->GetSourceType(device->GetCurrentSource(0));
    bool tuner = type == Constants::SOURCE_TYPE_TUNER || type == Constants::SOURCE_TYPE_DIGITAL_TUNER;
    int32_t wanted = tuner ? kFavoritesList : kHistoryList;
    if (device->OnGetCurrentCBList() != wanted) device->OnSetCurrentCBList(wanted);
  }
  DornSubMenu::DoActivate(sender);
  if (sender == Rows[kScanChannels].get() && Rows[kScanChannels]->NextState == &NonMenuSystem::EnterPinDialog::EwClass) {
    // The PIN dialog knows no channel screen: the right PIN leads on to the scan.
    if (auto* pin = Ew::Cast<NonMenuSystem::EnterPinDialog>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PinEntry)))
      pin->NextState = &Channels::AutoTuningConfirmDialog::EwClass;
  }
}

}  // namespace MenuSystem
