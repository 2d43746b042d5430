/*
 * Builds the preferences page and the pages below it from constant row tables that give each row's
 * label, kind, number and target page. A constructor turns its table into Rows, and EwReInit reads
 * the labels from the same table again; the no-signal page instead makes its rows in Initialize,
 * one per source. Rows are picked by named index, so table order and index names must agree.
 * Initialize adds or drops rows before the base call and greys them after it, from the device
 * state. Some target classes come from setters, which must run before the page that reads them is
 * constructed.
 */
#include "units/MenuSystem/PreferencesPages.h"

#include <cctype>
#include <string>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/EventCodes.h"
#include "units/Constants/Messages.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/KeyEvents.h"
#include "units/Fonts/Fonts.h"
#include "units/Media/MediaWrapper.h"
#include "units/MenuSystem/MediaScreens.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/MenuSystem/ThreeDMenus.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/OptionDatabase/OptionModule.h"
#include "units/ParentalLocks/RatingLimits.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::PreferencesMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::CECSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::NetworkSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::NetflixSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::ChBrowserSetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AVConnectionMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::HDMISettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::HDMIInputModeMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::AutoInputMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::EnergySavingSettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::NoSignalPowerDownMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::DisplaySettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::PINSettingMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::ParentalLocksMenu, MenuSystem::ThirdMenu)

namespace MenuSystem {

namespace {

using PK = PageRowKind;
namespace OD = OptionDatabase;
namespace NMS = NonMenuSystem;

// The confirm rows share this one dialog class, so the number in the row's third column is what
// tells the dialog which question it stands for. In Choice rows the same column holds an option
// id, and in the PIN rows a PIN type.
XClass const kPrefConfirm = &NMS::ConfirmMultiOptionDialog::EwClass;

// Rows whose screens are not part of this set yet open nothing (a null NextState).
const PageRow kPreferencesRows[PreferencesMenu::RowCount] = {
    {&PrefPage3DSetup, PK::Entry, 0, &ThreeD::ThreeDMenu::EwClass},
    {&PrefPageCECSetup, PK::Entry, 0, &CECSetupMenu::EwClass},
    {&PrefPageNetworkSetup, PK::Entry, 0, &NetworkSetupMenu::EwClass},
    {&PrefPageNetflixSetup, PK::Entry, 0, &NetflixSetupMenu::EwClass},
    {&PrefPageVuduDeactivation, PK::Entry, NMS::ConfirmTypeVuduDeactivation, kPrefConfirm},
    {&PrefPageResetYahoo, PK::Entry, NMS::ConfirmTypeYahooReset, kPrefConfirm},
    {&PrefPageTVPowerOnControl, PK::Choice, SkinBin::OPTION_TYPE_TV_POWERON_CONTROL, nullptr},
    {&PrefPageMediaRendererSetup, PK::Entry, 0, nullptr},
    {&PrefPageWallpaperSetup, PK::Entry, 0, nullptr},
    {&PrefPageChBrowserSetup, PK::Entry, 0, &ChBrowserSetupMenu::EwClass},
    {&PrefPagePINSetting, PK::Entry, NMS::PinTypePINSetting, nullptr},
    {&PrefPageParentalControl, PK::Entry, NMS::PinTypeParentalLocks, &NMS::EnterPinDialog::EwClass},
    {&PrefPageDisplaySettings, PK::Entry, 0, &DisplaySettingsMenu::EwClass},
    {&PrefPageAVConnection, PK::Entry, 0, &AVConnectionMenu::EwClass},
    {&PrefPageAutoInput, PK::Entry, NMS::ConfirmTypeResetAutoInput, &AutoInputMenu::EwClass},
    {&PrefPageIRControl, PK::Choice, SkinBin::OPTION_TYPE_IR_CONTROL, nullptr},
    {&PrefPageEnergySaving, PK::Entry, 0, &EnergySavingSettingsMenu::EwClass},
    {&PrefPageHDMIInformationDisplay, PK::Choice, SkinBin::OPTION_TYPE_HDMI_INFORMATION_DISPLAY, nullptr},
    {&PrefPagePowerLED, PK::Choice, SkinBin::OPTION_TYPE_POWER_LED, nullptr},
};

const PageRow kCECRows[CECSetupMenu::RowCount] = {
    {&PrefPageEnableCEC, PK::ChoiceFocusOnly, OD::OPTION_TYPE_ENABLE_CEC, nullptr},
    {&PrefPageTVAutoPower, PK::ChoiceFocusOnly, OD::OPTION_TYPE_TV_AUTO_POWER, nullptr},
    {&PrefPageAutoStandby, PK::ChoiceFocusOnly, OD::OPTION_TYPE_AUTO_STANDBY, nullptr},
    {&PrefPageAmplifierControl, PK::ChoiceFocusOnly, OD::OPTION_TYPE_AMPLIFIER_CONTROL, nullptr},
    {&PrefPageSpeakerPreference, PK::ChoiceFocusOnly, OD::OPTION_TYPE_SPEAKER_PREFERENCE, nullptr},
};

// The three Entry rows have no target here because the constructor fills them from NetworkPages().
const PageRow kNetworkRows[NetworkSetupMenu::RowCount] = {
    {&PrefPageNetworkType, PK::ChoiceFocusOnly, OD::OPTION_TYPE_NETWORK_TYPE, nullptr},
    {&PrefPageWirelessSetup, PK::Entry, 0, nullptr},
    {&PrefPageAdvancedNetworkSetup, PK::Entry, 0, nullptr},
    {&PrefPageNetworkConnectionTest, PK::Entry, 0, nullptr},
};

// The null target of the first row is replaced in the constructor by the registered
// DeviceIdentifier class.
const PageRow kNetflixRows[NetflixSetupMenu::RowCount] = {
    {&PrefPageESN, PK::Entry, 0, nullptr},
    {&PrefPageDeactivation, PK::Entry, NMS::ConfirmTypeNetflixDeactivation, kPrefConfirm},
};

// The reset row has to stay last: Refresh places it in the room left below the CEC list row.
const PageRow kChBrowserRows[ChBrowserSetupMenu::RowCount] = {
    {&PrefPageNavigation, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_NAVIGATION, nullptr},
    {&PrefPageHistoryList, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_HISTORY_LIST, nullptr},
    {&PrefPageAntCableList, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_ANT_CABLE_LIST, nullptr},
    {&PrefPageInputsList, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_INPUTS_LIST, nullptr},
    {&PrefPageFavoritesList, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_FAVORITES_LIST, nullptr},
    {&PrefPageCECList, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_ULMAR_LINK_LIST, nullptr},
    {&OptReset, PK::Entry, NMS::ConfirmTypeResetChBrowser, kPrefConfirm},
};

// The series decides which audio rows survive Initialize: the side, rear and PC rows belong to
// series 1 to 3, the Video1 and PC/HDMI3 rows to series 0.
const PageRow kAVConnectionRows[AVConnectionMenu::RowCount] = {
    {&PrefPageInputLabeling, PK::Entry, 0, &NMS::InputLabelingDialog::EwClass},
    {&PrefPageSideSharedAudio, PK::Choice, SkinBin::OPTION_TYPE_SIDE_AUDIO, nullptr},
    {&PrefPageRearSharedAudio, PK::Choice, SkinBin::OPTION_TYPE_REAR_AUDIO, nullptr},
    {&PrefPageSharedPCInput, PK::Choice, SkinBin::OPTION_TYPE_PC_INPUT, nullptr},
    {&PrefPageVideo1HD1Audio, PK::Choice, SkinBin::OPTION_TYPE_VIDEO1_HD1_AUDIO, nullptr},
    {&PrefPagePCHDMI3Audio, PK::Choice, SkinBin::OPTION_TYPE_PC_HDMI3_AUDIO, nullptr},
    {&PrefPageHDMISettings, PK::Entry, 0, &HDMISettingsMenu::EwClass},
    {&PrefPageDigitalAudioOutput, PK::Choice, SkinBin::OPTION_TYPE_DIGITAL_OUTPUT, nullptr},
};

const PageRow kHDMIRows[HDMISettingsMenu::RowCount] = {
    {&PrefPageQuillet, PK::Choice, SkinBin::OPTION_TYPE_QUILLET, nullptr},
    {&PrefPageRGBRange, PK::Choice, SkinBin::OPTION_TYPE_RGB_RANGE, nullptr},
};

const PageRow kHDMIInputModeRows[1] = {
    {&PrefPageHDMIInputMode, PK::Choice, SkinBin::OPTION_TYPE_HDMI_INPUT_MODE, nullptr},
};

// The constructor builds this table in two parts, everything up to AUX and then Reset, so a new
// row must go before AUX or the split must change with it.
const PageRow kAutoInputRows[AutoInputMenu::RowCount] = {
    {&PrefPageEnableAutoInput, PK::Choice, SkinBin::OPTION_TYPE_AUTO_INPUT_ENABLE, nullptr},
    {&PrefPageAutoInputTV, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_AUTO_INPUT_TV, nullptr},
    {&PrefPageAutoInputCableSat, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_AUTO_INPUT_CABLE_SAT, nullptr},
    {&PrefPageAutoInputBDDVD, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_AUTO_INPUT_BD_DVD, nullptr},
    {&PrefPageAutoInputAUX, PK::ChoiceFocusOnly, SkinBin::OPTION_TYPE_AUTO_INPUT_AUX, nullptr},
    {&OptReset, PK::Entry, NMS::ConfirmTypeResetAutoInput, kPrefConfirm},
};

const PageRow kEnergySavingRows[EnergySavingSettingsMenu::RowCount] = {
    {&PrefPageAutomaticPowerDown, PK::Choice, SkinBin::OPTION_TYPE_AUTOMATIC_POWER_DOWN, nullptr},
    {&PrefPageNoSignalPowerDown, PK::Entry, 0, &NoSignalPowerDownMenu::EwClass},
};

const PageRow kDisplayRows[DisplaySettingsMenu::RowCount] = {
    {&PrefPageAutoAspect, PK::Choice, OD::OPTION_TYPE_AUTO_ASPECT, nullptr},
    {&PrefPageStretch43, PK::ChoiceNoHooks, OD::OPTION_TYPE_4_3_STRETCH, nullptr},
    {&PrefPagePicturePosition, PK::Entry, 0, &PicturePositionMenu::EwClass},
    {&PrefPagePCSettings, PK::Entry, 0, &PCSettingsMenu::EwClass},
};

// Neither row asks for the current PIN itself; PreferencesMenu::DoActivate puts the PIN dialog in
// front of this whole page when a PIN exists.
const PageRow kPINRows[PINSettingMenu::RowCount] = {
    {&PrefPageChangePIN, PK::Entry, NMS::PinTypePINSetting, &NMS::ChangePinDialog::EwClass},
    {&PrefPageDeletePIN, PK::Entry, NMS::ConfirmTypeDeletePin, kPrefConfirm},
};

const PageRow kParentalRows[ParentalLocksMenu::RowCount] = {
    {&PrefPageEnableRatingBlocking, PK::Choice, SkinBin::OPTION_TYPE_ENABLE_RATING_BLOCK, nullptr},
    {&PrefPageEditRatingLimits, PK::Entry, 0, &ParentalLocks::EditRatingLimits::EwClass},
    {&PrefPageInputLock, PK::Choice, SkinBin::OPTION_TYPE_INPUT_LOCK, nullptr},
    {&PrefPagePanelLock, PK::Choice, OD::OPTION_TYPE_PANEL_LOCK, nullptr},
    {&PrefPagePallix, PK::Choice, SkinBin::OPTION_TYPE_PALLIX, nullptr},
};

// Doubles as the fallback when the network type cannot be read, which leaves the wireless row
// greyed.
constexpr int32_t kWiredNetwork = 0;
// The two app types for which NetflixSetupMenu goes on to look at the app's name.
constexpr int32_t kFlashApp = 3, kFlashAppAlt = 4;
constexpr int32_t kFullPageHeight = 258;
constexpr int32_t kResetButtonWidth = 140;
constexpr int32_t kAutoInputPageHeight = 320;
// The mask holds one bit per source id, 0 to 31.
constexpr int32_t kMaskBits = 32;

SkinBin::Wrapper* PrefDevice() { return MainApp::DeviceInterface(); }

// Moves only the bottom edge, so the page keeps its place and width. With a top of 40 and a height
// of 258 the bottom becomes 298.
void SetPrefPageHeight(ThirdMenu* page, int32_t height) {
  XRect bounds = page->Bounds;
  bounds.Point2.Y = bounds.Point1.Y + height;
  page->OnSetBounds(bounds);
}

bool PrefFormOpen(int32_t windowId) { return MainApp::Widgets()->FindForm(windowId) != nullptr; }

// The match ignores case and accepts the word anywhere in the name. Characters that have no ANSI
// form become '?', which cannot produce a false match.
bool ContainsNetflix(XString name) {
  char text[512] = "";
  EwStringToAnsi(name, text, static_cast<int32_t>(sizeof text), '?');
  std::string lower(text);
  // The cast to unsigned char is needed because tolower is undefined for negative values, and a
  // plain char above 127 may be negative.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("netflix") != std::string::npos;
}

}  // namespace

// PreferencesMenu

PreferencesMenu::PreferencesMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_PreferencesMenu;
  // MenuLevel is the nesting depth: a page that names a PrevState has a level one higher than that
  // page, for example 4 for CEC setup, 5 for HDMI settings and 6 for the HDMI input mode. Keep the
  // two in step when a page is moved.
  MenuLevel = 3;
  OnSetCaption(PageText(PrefPageCaption));
  BuildPageRows(this, kPreferencesRows, RowCount, Rows);
  // The tables are constant, so classes registered at run time are patched into the rows here.
  // They are read once per construction: registering a class later does not reach a page that
  // already exists.
  Rows[WallpaperSetup]->NextState = RegisteredMediaScreens().WallpaperSetup;
  Rows[MediaRendererSetup]->NextState = GetMediaRendererSetupClass();
}

// Uses the same table and count as the constructor, so labels stay matched to their rows. The
// other pages built from tables follow the same pattern.
void PreferencesMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageCaption));
  RetextPageRows(kPreferencesRows, RowCount, Rows);
}

// Rows are dropped before the base Initialize so that it starts from the final set, and the
// greying and retargeting of rows follow it. The PIN and app states are sampled here and are not
// followed while the page stays open.
void PreferencesMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = PrefDevice();
  int32_t series = device->OnGetSeriesType();
  // Series 3 keeps the 3D, IR and power LED rows, series 2 loses only the power LED row, and any
  // other series loses all three.
  if (series != 2 && series != 3) {
    DropPageRow(this, Rows[ThreeDSetup]);
    DropPageRow(this, Rows[IRControl]);
  }
  if (series != 3) DropPageRow(this, Rows[PowerLED]);
  DropPageRow(this, Rows[TVPowerOnControl]);
  if (!MainApp::MediaServices()->IsDmrConfiged()) DropPageRow(this, Rows[MediaRendererSetup]);
  ThirdMenu::Initialize(parameter);
  // Without a PIN there is nothing to ask for: the locks row is greyed and the PIN row opens the
  // dialog that sets one. With a PIN both rows go through EnterPinDialog, and DoActivate then
  // tells the dialog where to lead.
  bool pin = device->IsPinExisting();
  Rows[ParentalControl]->OnSetIsDisabled(!pin);
  Rows[PINSetting]->NextState = pin ? &NMS::EnterPinDialog::EwClass : &NMS::ChangePinDialog::EwClass;
  Rows[PINSetting]->OptionType = NMS::PinTypePINSetting;
  if (NetAppInFront()) DisableRows({Rows[MediaRendererSetup], Rows[WallpaperSetup]}, true);
  if (device->IsVuduDock()) Rows[VuduDeactivation]->OnSetIsDisabled(true);
}

// Both PIN rows open the same dialog class, so the row alone cannot name the final page. The base
// call opens the dialog, which is then found by its window id and given its target. If no such
// form is found, nothing is set.
void PreferencesMenu::DoActivate(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItem>(sender);
  // Worked out before the base call, from the row's state at the moment of the press. Testing
  // NextState leaves out the case without a PIN, where the PIN row opens ChangePinDialog and needs
  // no further page.
  bool asksPin = row && !row->IsDisabled && row->NextState == &NMS::EnterPinDialog::EwClass &&
                 (row == Rows[PINSetting].get() || row == Rows[ParentalControl].get());
  ThirdMenu::DoActivate(sender);
  if (!asksPin) return;
  // The right PIN leads on to the page the row stands for.
  if (auto* pin = Ew::Cast<NMS::EnterPinDialog>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PinEntry)))
    pin->NextState = row == Rows[PINSetting].get() ? &PINSettingMenu::EwClass : &ParentalLocksMenu::EwClass;
}

// CECSetupMenu

CECSetupMenu::CECSetupMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_CECSetupMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageCECSetup));
  BuildPageRows(this, kCECRows, RowCount, Rows);
  // The two hooks follow the dependency between the rows: enabling CEC affects the rows below it,
  // while the amplifier setting affects only the speaker row.
  OnRowValueChanged(Rows[EnableCEC], Ew::MakeSlot<&CECSetupMenu::RefreshGrayout>(this));
  OnRowValueChanged(Rows[AmplifierControl], Ew::MakeSlot<&CECSetupMenu::RefreshSpeaker>(this));
}

void CECSetupMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageCECSetup));
  RetextPageRows(kCECRows, RowCount, Rows);
}

void CECSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  // The hooks run only when a value changes, so the first greying has to be done by hand, after
  // the base class has set up the rows.
  RefreshGrayout(this);
}

// Greys the dependent rows unless CEC is on, then leaves the speaker row to RefreshSpeaker, which
// needs a second condition as well. The channel browser's device list is switched off in the store
// together with CEC, and turning CEC on again does not switch it back on here.
void CECSetupMenu::RefreshGrayout(XObject*) {
  bool on = PrefDevice()->OnGetEnableUlmar() == 1;
  DisableRows({Rows[TVAutoPower], Rows[AutoStandby], Rows[AmplifierControl]}, !on);
  RefreshSpeaker(this);
  // Without HDMI-CEC the channel browser has no devices to list.
  if (!on) PrefDevice()->OnSetUlmarLinkList(0);
}

// The speaker row is usable only with both CEC and amplifier control on. The stored preference is
// cleared on the amplifier's state alone: with CEC off but amplifier control at 1 the row is grey,
// yet its value is kept.
void CECSetupMenu::RefreshSpeaker(XObject*) {
  SkinBin::Wrapper* device = PrefDevice();
  bool cec = device->OnGetEnableUlmar() == 1;
  bool amplifier = device->OnGetAmplifierControl() == 1;
  Rows[SpeakerPreference]->OnSetIsDisabled(!(cec && amplifier));
  // A preference of 1 makes no sense without the amplifier, so it is put back to 0. LoadSettings
  // comes after the write so that the row shows the new value; when the value is already 0, both
  // steps are skipped.
  if (!amplifier && device->OnGetSpeakerPreference() == 1) {
    device->OnSetSpeakerPreference(0);
    LoadSettings();
  }
}

// NetworkSetupMenu

namespace {
// A local static is constructed on first use, so the classes can be registered from start-up code
// in any order.
NetworkPageClasses& NetworkPages() {
  static NetworkPageClasses classes;
  return classes;
}
}  // namespace

// Replaces the whole set, so fields the caller leaves unset overwrite earlier ones. To change one
// class, start from a copy of GetNetworkPageClasses().
void SetNetworkPageClasses(const NetworkPageClasses& classes) { NetworkPages() = classes; }

// Returns a reference to the live set, not a snapshot: a later SetNetworkPageClasses shows through
// it.
const NetworkPageClasses& GetNetworkPageClasses() { return NetworkPages(); }

namespace {
// Starts as null, so the media renderer row opens nothing until a class has been registered.
XClass& RendererSetupPage() {
  static XClass page = nullptr;
  return page;
}
}  // namespace

void SetMediaRendererSetupClass(XClass page) { RendererSetupPage() = page; }

XClass GetMediaRendererSetupClass() { return RendererSetupPage(); }

NetworkSetupMenu::NetworkSetupMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetworkSetupMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageNetworkSetup));
  BuildPageRows(this, kNetworkRows, RowCount, Rows);
  // The targets are copied from the registered set at construction, so SetNetworkPageClasses has
  // to come first.
  Rows[AdvancedNetworkSetup]->NextState = NetworkPages().AdvancedNetworkSetup;
  Rows[WirelessSetup]->NextState = NetworkPages().WirelessSetup;
  Rows[NetworkConnectionTest]->NextState = NetworkPages().ConnectionTestPage;
  OnRowValueChanged(Rows[NetworkType], Ew::MakeSlot<&NetworkSetupMenu::RefreshGrayout>(this));
}

void NetworkSetupMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageNetworkSetup));
  RetextPageRows(kNetworkRows, RowCount, Rows);
}

void NetworkSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  // Opened from the network menu: Back returns there.
  if (PrefFormOpen(WinIDs::WIN_ID_NetworkMenu)) IsShortcut = true;
  // Sets the wireless row for the current network type, since the value hook alone would leave it
  // untouched until the first change.
  RefreshGrayout(this);
}

// Reads the type through the option's own reference instead of the row, so it works before the
// user has touched the row. Only the wireless row depends on the type; the advanced and test rows
// stay as they are.
void NetworkSetupMenu::RefreshGrayout(XObject*) {
  OptionDatabase::OptionDataClass* option = RowOption(OptionDatabase::OPTION_TYPE_NETWORK_TYPE);
  // The option, its object and its getter are all checked before the read, because EwOnGetInt32
  // works through them. If one is missing, the type counts as wired and the wireless row is
  // greyed.
  int32_t type = option && option->RefValue.Object && option->RefValue.OnGet ? EwOnGetInt32(option->RefValue)
                                                                               : kWiredNetwork;
  Rows[WirelessSetup]->OnSetIsDisabled(type == kWiredNetwork);
}

// NetflixSetupMenu

NetflixSetupMenu::NetflixSetupMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_NetflixSetupMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageNetflixSetup));
  BuildPageRows(this, kNetflixRows, RowCount, Rows);
  Rows[ESN]->NextState = NetworkPages().DeviceIdentifier;
}

void NetflixSetupMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageNetflixSetup));
  RetextPageRows(kNetflixRows, RowCount, Rows);
}

// Deactivation is greyed while Netflix is the active app. The type alone is not enough, so the
// name is checked too, and a null status leaves the row as it was. The state is sampled when the
// page opens.
void NetflixSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  Structures::ActiveAppStatus* app = PrefDevice()->GetActiveNetAppStatus();
  bool netflix = app && (app->AppType == kFlashApp || app->AppType == kFlashAppAlt) && ContainsNetflix(app->Name);
  if (netflix) Rows[Deactivation]->OnSetIsDisabled(true);
}

// ChBrowserSetupMenu

ChBrowserSetupMenu::ChBrowserSetupMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ChBrowserSetupMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  ItemInterval = 3;
  OnSetCaption(PageText(PrefPageChBrowserSetup));
  BuildPageRows(this, kChBrowserRows, RowCount, Rows);
  Rows[Reset]->OnSetTextAlignH(1);
}

void ChBrowserSetupMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageChBrowserSetup));
  RetextPageRows(kChBrowserRows, RowCount, Rows);
}

void ChBrowserSetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  // Refresh centres the reset button using the page height, so this height decides where the
  // button ends up at the next layout.
  SetPrefPageHeight(this, kFullPageHeight);
  // Matches CECSetupMenu::RefreshGrayout, which clears this list when CEC is turned off; greying
  // the row keeps the user from turning it back on meanwhile.
  Rows[CECList]->OnSetIsDisabled(PrefDevice()->OnGetEnableUlmar() != 1);
}

// The base class lays the rows out first; the reset row is then taken out of the column and placed
// as a button. If either row is missing, the base layout stands.
void ChBrowserSetupMenu::Refresh() {
  ThirdMenu::Refresh();
  SubMenuItem* button = Rows[Reset];
  SubMenuItem* last = Rows[CECList];
  if (!button || !last) return;
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  int32_t height = Core::RectHeight(button->Bounds);
  // Centres the button across the page and in the gap between the last list row and the page
  // bottom. With a width of 540, x is 200. With the last row ending at 200, a page height of 258
  // and a button height of 25, y is 433 / 2 = 216, which leaves 16 above and 17 below.
  int32_t x = (w - kResetButtonWidth) / 2;
  int32_t y = (last->Bounds.Point2.Y + h - height) / 2;
  button->OnSetBounds(Core::MakeRect(x, y, x + kResetButtonWidth, y + height));
}

// AVConnectionMenu

AVConnectionMenu::AVConnectionMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_AVConnectionMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageAVConnection));
  BuildPageRows(this, kAVConnectionRows, RowCount, Rows);
}

void AVConnectionMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageAVConnection));
  RetextPageRows(kAVConnectionRows, RowCount, Rows);
}

// The two series tests are separate, so there are three outcomes: series 0 keeps the Video1 and
// PC/HDMI3 rows, series 1 to 3 keep the shared audio and PC input rows, and any other value loses
// both groups.
void AVConnectionMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  int32_t series = PrefDevice()->OnGetSeriesType();
  if (series != 1 && series != 2 && series != 3) {
    DropPageRow(this, Rows[SideSharedAudio]);
    DropPageRow(this, Rows[RearSharedAudio]);
    DropPageRow(this, Rows[SharedPCInput]);
  }
  if (series != 0) {
    DropPageRow(this, Rows[Video1HD1Audio]);
    DropPageRow(this, Rows[PCHDMI3Audio]);
  }
  ThirdMenu::Initialize(parameter);
  // The HDMI page is reachable only while one of the two HDMI source types is current. This is
  // decided at opening and not updated if the source changes behind the page.
  int32_t type = CurrentSourceType();
  Rows[HDMISettings]->OnSetIsDisabled(type != Constants::SOURCE_TYPE_HDMI && type != Constants::SOURCE_TYPE_HDMI_OTHER);
}

// HDMISettingsMenu

HDMISettingsMenu::HDMISettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_HDMISettingsMenu;
  MenuLevel = 5;
  PrevState = &AVConnectionMenu::EwClass;
  OnSetCaption(PageText(PrefPageHDMISettings));
  BuildPageRows(this, kHDMIRows, RowCount, Rows);
}

void HDMISettingsMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageHDMISettings));
  RetextPageRows(kHDMIRows, RowCount, Rows);
}

// The key combination is tested before the base class sees the event, so the rows cannot use up
// the key first. Returning this page reports the event as handled, and other events take the
// normal path.
XObject* HDMISettingsMenu::DispatchEvent(Core::Event* event) {
  if (IsPanelCombination(event, HiddenPressedKey, HiddenHeldKey)) {
    ShowInputModeMenu();
    return this;
  }
  return ThirdMenu::DispatchEvent(event);
}

void HDMISettingsMenu::ShowInputModeMenu() { ReplaceWithPage(&HDMIInputModeMenu::EwClass); }

// HDMIInputModeMenu

HDMIInputModeMenu::HDMIInputModeMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_HDMIInputModeMenu;
  MenuLevel = 6;
  PrevState = &HDMISettingsMenu::EwClass;
  // The one row stands where the constructor puts it.
  ArrangeMode = 2;
  OnSetCaption(PageText(PrefPageHDMIInputMode));
  BuildPageRows(this, kHDMIInputModeRows, 1, Rows);
  // With the arranging mode set above, this rectangle is the row's final place: 490 wide and 25
  // high.
  Rows[0]->OnSetBounds(Core::MakeRect(20, 70, 510, 95));
}

void HDMIInputModeMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageHDMIInputMode));
  RetextPageRows(kHDMIInputModeRows, 1, Rows);
}

// AutoInputMenu

AutoInputMenu::AutoInputMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_AutoInputMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetBounds(Core::MakeRect(0, 0, 756, kAutoInputPageHeight));
  PageArea = Core::MakeRect(0, 0, 756, kAutoInputPageHeight);
  ItemXOffset = 240;
  ItemYOffset = 110;
  ItemInterval = 3;
  Background.OnSetColor(MenuColors::Black);
  OnSetCaption(PageText(PrefPageAutoInput));
  // The rows are built in two calls with the description added between them, which fixes the order
  // in which the children join the page. The second call offsets both the table and Rows by Reset,
  // so the last entry still lands in its own slot.
  BuildPageRows(this, kAutoInputRows, AUX + 1, Rows);
  Description.OnSetBounds(Core::MakeRect(35, 32, 580, 90));
  Description.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  Description.OnSetColor(MenuColors::StandardTextColor);
  Description.OnSetAutoSize(false);
  Description.OnSetAlignV(1);
  Description.OnSetString(PageText(PrefPageAutoInputText));
  Add(&Description, 0);
  BuildPageRows(this, kAutoInputRows + Reset, 1, Rows + Reset);
  DevicePicture.OnSetBounds(Core::MakeRect(30, 130, 218, 260));
  DevicePicture.OnSetAutoSize(true);
  DevicePicture.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::AutoInputBase));
  Add(&DevicePicture, 0);
  // The same corner as the one Initialize uses for series 2; change both together.
  RemotePicture.OnSetBounds(Core::MakeRect(163, 178, 200, 202));
  RemotePicture.OnSetAutoSize(true);
  RemotePicture.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::RCU_Light));
  Add(&RemotePicture, 0);
  OnRowValueChanged(Rows[EnableAutoInput], Ew::MakeSlot<&AutoInputMenu::RefreshGrayout>(this));
}

void AutoInputMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageAutoInput));
  RetextPageRows(kAutoInputRows, RowCount, Rows);
  Description.OnSetString(PageText(PrefPageAutoInputText));
}

// The height must be set before the remote picture is placed, because the other series take their
// position from the page's size.
void AutoInputMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  RefreshGrayout(this);
  SetPrefPageHeight(this, kAutoInputPageHeight);
  // Keeps the picture's current size, as only its corner moves. For series other than 2 the corner
  // is the page size, for example (756, 320), so the picture starts just beyond the bottom right
  // corner and is not seen.
  XPoint size = Core::RectSize(RemotePicture.Bounds);
  // Only series 2 has the remote that shows its light.
  XPoint origin = PrefDevice()->OnGetSeriesType() == 2 ? XPoint{163, 178} : Core::RectSize(Bounds);
  RemotePicture.OnSetBounds(Core::MakeRect(origin.X, origin.Y, origin.X + size.X, origin.Y + size.Y));
}

// Adjusts the base layout: the first row is lifted clear of the others and the reset row is set 20
// below AUX. MoveView takes an offset, so each call passes target minus current top: a first row
// at 110 moves by -15 to reach 95.
void AutoInputMenu::Refresh() {
  ThirdMenu::Refresh();
  SubMenuItem* first = Rows[EnableAutoInput];
  SubMenuItem* fifth = Rows[AUX];
  SubMenuItem* reset = Rows[Reset];
  if (first) first->MoveView(XPoint{0, 95 - first->Bounds.Point1.Y});
  if (fifth && reset) reset->MoveView(XPoint{0, fifth->Bounds.Point2.Y + 20 - reset->Bounds.Point1.Y});
}

// Starts from the base picture, so focus on the enable or reset row brings it back. Only the four
// device rows replace it.
void AutoInputMenu::DoFocus(XObject* sender) {
  ThirdMenu::DoFocus(sender);
  const auto* picture = &Bitmaps::AutoInputBase;
  if (sender == Rows[TV].get()) picture = &Bitmaps::AutoInputTV;
  if (sender == Rows[CableSat].get()) picture = &Bitmaps::AutoInputCable;
  if (sender == Rows[BDDVD].get()) picture = &Bitmaps::AutoInputBD;
  if (sender == Rows[AUX].get()) picture = &Bitmaps::AutoInputAUX;
  DevicePicture.OnSetBitmap(SkinBin::Art::Bitmap(*picture));
}

// The enable row is left out of the list, otherwise the feature could not be turned on again once
// it was off.
void AutoInputMenu::RefreshGrayout(XObject*) {
  bool off = PrefDevice()->OnGetEnableAutoInput() == 0;
  DisableRows({Rows[TV], Rows[CableSat], Rows[BDDVD], Rows[AUX], Rows[Reset]}, off);
}

// EnergySavingSettingsMenu

EnergySavingSettingsMenu::EnergySavingSettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_EnergySavingSettingsMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageEnergySaving));
  BuildPageRows(this, kEnergySavingRows, RowCount, Rows);
}

void EnergySavingSettingsMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageEnergySaving));
  RetextPageRows(kEnergySavingRows, RowCount, Rows);
}

void EnergySavingSettingsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  Rows[AutomaticPowerDown]->OnSetIsDisabled(PrefDevice()->OnGetLocation() != 0);
}

// NoSignalPowerDownMenu

NoSignalPowerDownMenu::NoSignalPowerDownMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_EnergySavingSettingsMenu;
  MenuLevel = 5;
  PrevState = &EnergySavingSettingsMenu::EwClass;
  // The rows depend on the device's sources and are made in Initialize. Until then the count is 0,
  // so LoadSettings has nothing to walk through.
  ItemsNum = 0;
  OnSetCaption(PageText(PrefPageNoSignalPowerDown));
}

void NoSignalPowerDownMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageNoSignalPowerDown));
}

// Makes one row per valid source, named after it. ItemTag holds the position in the source list,
// not the source id; LoadSettings and ChangeNoSignal translate it with GetSourceId, so the list
// must keep its order while the page is open.
void NoSignalPowerDownMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SkinBin::Wrapper* device = PrefDevice();
  int32_t count = device->GetValidSourceNum();
  for (int32_t i = 0; i < count; ++i) {
    auto* row = AddRow<SubMenuItemValueSelect>(device->GetSourceName(device->GetSourceId(i)),
                                               SkinBin::OPTION_TYPE_NO_SIGNAL_POWERDOWN);
    row->ItemTag = i;
    // The rows share one option type, which cannot say whose bit to change. Value changes
    // therefore go to ChangeNoSignal, which finds the source from the row's tag, and the
    // activation slot is emptied.
    row->OnSetOnActivate(XSlot{});
    row->OnSetOnValueChanged(Ew::MakeSlot<&NoSignalPowerDownMenu::ChangeNoSignal>(this));
  }
  // Set before the base Initialize, since LoadSettings uses it as its loop bound. A negative count
  // from the device becomes 0.
  ItemsNum = count < 0 ? 0 : count;
  ThirdMenu::Initialize(parameter);
}

// Does without the base version, because here one stored mask supplies the value of every row. The
// mask is read once, and each row takes the bit of its own source.
void NoSignalPowerDownMenu::LoadSettings() {
  SkinBin::Wrapper* device = PrefDevice();
  int32_t mask = device->OnGetNoSignalPowerDown();
  XSlot resetTimeout = Ew::MakeSlot<&Primitives::KeyRoutingForm::ResetTimeout>(this);
  for (int32_t i = 0; i < ItemsNum; ++i) {
    auto* row = Ew::Cast<SubMenuItemValue>(GetCtrlAt(i));
    if (!row) continue;
    row->OnResetTimeout = resetTimeout;
    OptionDatabase::OptionDataClass* option = RowOption(row->OptionType);
    if (!option) continue;
    int32_t id = device->GetSourceId(row->ItemTag);
    // A source id the mask has no bit for cannot be switched: it shows off,
    // as the set treats it.
    bool storable = id >= 0 && id < kMaskBits;
    // The order matters: the option is set up for the row before Num is read, Value is set before
    // Val2Id turns it into Id, and GetData comes before its text is taken. The option is looked up
    // by the shared type, so each row copies its results before the loop moves on.
    option->Initialize(row);
    row->ChoiceCount = option->Num;
    // With a mask of 8, source id 3 reads as 1 and id 2 as 0.
    option->Value = device->IsBitSet(mask, id) ? 1 : 0;
    row->Value = option->Value;
    option->Val2Id(row);
    row->ChoiceIndex = option->Id;
    option->GetData(row);
    if (auto* courier = Ew::Cast<OptionDatabase::OptionCourier>(option->Data.get())) row->OnSetValueString(courier->Text);
    // Uses the same range as the check in ChangeNoSignal, so a row that cannot be stored is also
    // one that cannot be changed.
    row->OnSetIsDisabled(!storable);
  }
}

// Writes one row's choice into the mask. The mask is read afresh for each change, so the bits of
// the other sources are kept.
void NoSignalPowerDownMenu::ChangeNoSignal(XObject* sender) {
  auto* row = Ew::Cast<SubMenuItemValueSelect>(sender);
  if (!row) return;
  SkinBin::Wrapper* device = PrefDevice();
  int32_t id = device->GetSourceId(row->ItemTag);
  if (id < 0 || id >= kMaskBits) return;
  // For a stored mask of 5, which is ids 0 and 2, switching id 1 on gives 7, and switching id 2
  // off gives 1.
  int32_t mask = device->SetBit(device->OnGetNoSignalPowerDown(), id, row->Value != 0);
  device->OnSetNoSignalPowerDown(mask);
}

// DisplaySettingsMenu

DisplaySettingsMenu::DisplaySettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_DisplaySettingsMenu;
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageDisplaySettings));
  BuildPageRows(this, kDisplayRows, RowCount, Rows);
  OnRowValueChanged(Rows[AutoAspect], Ew::MakeSlot<&DisplaySettingsMenu::RefreshGrayout>(this));
}

void DisplaySettingsMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageDisplaySettings));
  RetextPageRows(kDisplayRows, RowCount, Rows);
}

void DisplaySettingsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  RefreshGrayout(this);
  SkinBin::Wrapper* device = PrefDevice();
  int32_t type = CurrentSourceType();
  int32_t viewMode = device->OnGetViewMode();
  // Picture position needs view mode 3 or 4 and is ruled out for VGA and EXT sources. On a tuner
  // source a digital channel rules it out too, while an analogue channel or a null channel leaves
  // the first answer standing.
  bool position = (viewMode == 3 || viewMode == 4) && type != Constants::SOURCE_TYPE_VGA &&
                  type != Constants::SOURCE_TYPE_EXT;
  if (Constants::IsTunerSourceType(type)) {
    Structures::VirtualChannel* channel = device->GetCurrentChannel();
    if (channel && device->IsDigitalChannel(channel->Major, channel->Minor)) position = false;
  }
  Rows[PicturePosition]->OnSetIsDisabled(!position);
  // PC settings need more than a VGA source: the main window's last acquisition must be for the
  // current source and have ended with SOURCE_OK. An event for another source, a failed one or
  // none at all leaves the row greyed.
  bool pc = false;
  if (type == Constants::SOURCE_TYPE_VGA) {
    auto* acquired = Ew::Cast<Events::XPM_EVENT_SOURCE_ACQUIRED>(MainApp::EventQueue()->GetMainWindowAcquiredEvent());
    pc = acquired && acquired->SourceId == device->GetCurrentSource(0) && acquired->Status == Constants::SOURCE_OK;
  }
  Rows[PCSettings]->OnSetIsDisabled(!pc);
}

// The 4:3 stretch depends on auto aspect. Turning auto aspect off also resets a stored stretch to
// 0, and LoadSettings follows the write so that the greyed row does not go on showing the old
// value.
void DisplaySettingsMenu::RefreshGrayout(XObject*) {
  SkinBin::Wrapper* device = PrefDevice();
  bool autoAspect = device->OnGetAutoAspect() != 0;
  Rows[Stretch43]->OnSetIsDisabled(!autoAspect);
  if (!autoAspect && device->OnGetStretch43() != 0) {
    device->OnSetStretch43(0);
    LoadSettings();
  }
}

// PINSettingMenu

PINSettingMenu::PINSettingMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_PINSettingMenu;
  // Opened through the PIN dialog, whose NextState PreferencesMenu::DoActivate sets to this class.
  // PrevState still names the preferences page, so going back skips the dialog.
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPagePINSetting));
  BuildPageRows(this, kPINRows, RowCount, Rows);
}

void PINSettingMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPagePINSetting));
  RetextPageRows(kPINRows, RowCount, Rows);
}

// ParentalLocksMenu

ParentalLocksMenu::ParentalLocksMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ParentalLocks;
  // Reached like the PIN page, by way of the PIN dialog. Its PrevState is the preferences page, so
  // the PIN is not asked for on the way back.
  MenuLevel = 4;
  PrevState = &PreferencesMenu::EwClass;
  OnSetCaption(PageText(PrefPageParentalControl));
  BuildPageRows(this, kParentalRows, RowCount, Rows);
}

void ParentalLocksMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(PrefPageParentalControl));
  RetextPageRows(kParentalRows, RowCount, Rows);
}

void ParentalLocksMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  // The shortcut flag is set after the base call and is only ever raised here, so a value that is
  // already true stays in force when the timer menu is not open.
  ThirdMenu::Initialize(parameter);
  // Opened from the timer menu: Back returns there.
  if (PrefFormOpen(WinIDs::WIN_ID_TimerMenu)) IsShortcut = true;
}

}  // namespace MenuSystem
