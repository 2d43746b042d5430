/*
 * Builds the set-up pages from constant row tables and keeps their rows in step with the input
 * source, the PINs and the caption state. Each constructor hands its table to BuildPageRows, which
 * fills Rows, and EwReInit renews the texts from the same table. Initialize runs the base class
 * first and then greys or redirects rows for the current state. Slots on single rows handle what
 * must follow a change at once: the menu language, the caption greying and the caption sample. The
 * pages form a chain through PrevState, from the caption style page back to the set-up page.
 */
#include "units/MenuSystem/SetupPages.h"

#include "units/Channels/AutoTuning.h"
#include "units/Channels/ChannelSettings.h"
#include "units/Channels/ManualTuning.h"
#include "units/Constants/SourceTypes.h"
#include "units/Core/Geometry.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/MenuSystem/Texts.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/NonMenuSystem/UpdateDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::SetupMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::TVSettingsMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::LocalTimeMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::ClosedCaptionMenu, MenuSystem::ThirdMenu)
EW_DEFINE_CLASS(MenuSystem::DigitalCCMenu, MenuSystem::ThirdMenu)

namespace MenuSystem {

namespace {

using K = PageRowKind;
namespace OD = OptionDatabase;

// The scan row carries the PIN type from the start, so Initialize can put the PIN dialog before
// the scan by changing NextState alone.
constexpr int32_t kScanValue = NonMenuSystem::PinTypeChannelScan;

// The order must match SetupMenu::Row, because the code picks rows by those names. The array size
// rejects a surplus line, but a swapped or missing one still compiles. The third column is the
// option type of a choice row; for an entry row it is a value for the screen it opens, which is
// how one ConfirmMultiOptionDialog serves both the quick set-up and the reset.
const PageRow kSetupRows[SetupMenu::RowCount] = {
    {&SetupPageMenuLanguage, K::Choice, OD::OPTION_TYPE_MENU_LANGUAGE, nullptr},
    {&SetupPageAntCableIn, K::Choice, OD::OPTION_TYPE_ANT_CABLE_IN, nullptr},
    {&SetupPageAutoTuning, K::Entry, kScanValue, &Channels::AutoTuningConfirmDialog::EwClass},
    {&SetupPageManualTuning, K::Entry, 0, &Channels::ManualTuningDialog::EwClass},
    {&SetupPageTVSettings, K::Entry, 0, &TVSettingsMenu::EwClass},
    {&SetupPageQuickSetup, K::Entry, NonMenuSystem::ConfirmTypeQuickSetup,
     &NonMenuSystem::ConfirmMultiOptionDialog::EwClass},
    {&SetupPageLocation, K::Choice, SkinBin::OPTION_TYPE_LOCATION, nullptr},
    {&SetupPageSoftwareUpgrade, K::Entry, 0, &Update::CheckingMessage::EwClass},
    {&SetupPageSoftwareLicences, K::Entry, 0, &NonMenuSystem::SoftwareLicencesDialog::EwClass},
    {&SetupPageSystemInformation, K::Entry, 0, &NonMenuSystem::SystemInfoDialog::EwClass},
    {&SetupPageResetTV, K::Entry, NonMenuSystem::ConfirmTypeResetTV, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass},
};

const PageRow kTVSettingsRows[TVSettingsMenu::RowCount] = {
    {&SetupPageChannelOptions, K::Entry, 0, &Channels::ChannelOptionDialog::EwClass},
    {&SetupPageClosedCaptionsSettings, K::Entry, 0, &ClosedCaptionMenu::EwClass},
    {&SetupPageLocalTimeSetting, K::Entry, 0, &LocalTimeMenu::EwClass},
    {&SetupPageChannelTuningMode, K::ChoiceFocusOnly, SkinBin::OPTION_TYPE_CHANNEL_TUNING_MODE, nullptr},
};

const PageRow kLocalTimeRows[LocalTimeMenu::RowCount] = {
    {&SetupPageTimeZone, K::Choice, OD::OPTION_TYPE_TIME_ZONE, nullptr},
    {&SetupPageDaylightSavingTime, K::Choice, OD::OPTION_TYPE_DAYLIGHT_SAVING_TIME, nullptr},
};

const PageRow kClosedCaptionRows[ClosedCaptionMenu::RowCount] = {
    {&SetupPageClosedCaptions, K::Choice, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE, nullptr},
    {&SetupPageAnalogCCMode, K::Choice, OD::OPTION_TYPE_BASIC_CC_MODE, nullptr},
    {&SetupPageDigitalCCSettings, K::Entry, 0, &DigitalCCMenu::EwClass},
};

// Reset has to stay last: the constructor treats the rows before it as style rows and leaves it
// out of ItemsNum.
const PageRow kDigitalCCRows[DigitalCCMenu::RowCount] = {
    {&SetupPageCaptionSize, K::Choice, OD::OPTION_TYPE_CC_FONT_SIZE, nullptr},
    {&SetupPageCaptionTextType, K::Choice, OD::OPTION_TYPE_CC_FONT_STYLE, nullptr},
    {&SetupPageCaptionTextEdge, K::Choice, OD::OPTION_TYPE_CC_EDGE_TYPE, nullptr},
    {&SetupPageCaptionTextColor, K::Choice, OD::OPTION_TYPE_CC_FG_COLOR, nullptr},
    {&SetupPageTextForegroundOpacity, K::Choice, OD::OPTION_TYPE_CC_FG_OPACITY, nullptr},
    {&SetupPageBackgroundColor, K::Choice, OD::OPTION_TYPE_CC_BG_COLOR, nullptr},
    {&SetupPageTextBackgroundOpacity, K::Choice, OD::OPTION_TYPE_CC_BG_OPACITY, nullptr},
    {&SetupPageCaptionTextEdgeColor, K::Choice, OD::OPTION_TYPE_CC_EDGE_COLOR, nullptr},
    {&OptReset, K::Entry, NonMenuSystem::ConfirmTypeResetDigitalCC,
     &NonMenuSystem::ConfirmMultiOptionDialog::EwClass},
};

// The value of the device's closed caption state at which both sub-rows are greyed.
constexpr int32_t kCaptionsOff = 2;
constexpr const char* kCaptionSampleText = "ABC123";

// False on a source that is not a tuner and also when there is no current channel, so callers
// treat both like an analogue channel.
bool WatchingDigitalChannel() {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  if (!Constants::IsTunerSourceType(CurrentSourceType())) return false;
  Structures::VirtualChannel* channel = device->GetCurrentChannel();
  return channel && device->IsDigitalChannel(channel->Major, channel->Minor);
}

// A row that holds no value counts as choice 0, which ShowSampleCC never takes for a clash.
int32_t CaptionChoiceOf(SubMenuItem* row) {
  auto* value = Ew::Cast<SubMenuItemValue>(row);
  return value ? value->ChoiceIndex : 0;
}

}  // namespace

// SetupMenu

SetupMenu::SetupMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_SetupMenu;
  MenuLevel = 3;
  OnSetCaption(PageText(SetupPageCaption));
  BuildPageRows(this, kSetupRows, RowCount, Rows);
  // The slot is tied to the row object. EwReInit only renews texts and does not build rows again,
  // so the connection lasts.
  OnRowValueChanged(Rows[MenuLanguage], Ew::MakeSlot<&SetupMenu::UpdateMenuLanguage>(this));
}

void SetupMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(SetupPageCaption));
  RetextPageRows(kSetupRows, RowCount, Rows);
}

void SetupMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  bool tuner = device->IsTunerSource();
  // Passing the negated flag works both ways: the four rows are greyed off a tuner and freed again
  // on one.
  DisableRows({Rows[AntCableIn], Rows[AutoTuning], Rows[ManualTuning], Rows[QuickSetup]}, !tuner);
  if (NetAppInFront()) DisableRows({Rows[SoftwareUpgrade], Rows[ResetTV]}, true);
  bool parentalPin = device->IsPinExisting();
  // Neither PIN is set, so scan and reset lead straight to their confirmations. The targets are
  // written back explicitly because an earlier Initialize may have pointed them at the PIN dialog.
  if (!parentalPin && !device->Is3DPinExisting()) {
    Rows[AutoTuning]->NextState = &Channels::AutoTuningConfirmDialog::EwClass;
    Rows[ResetTV]->NextState = &NonMenuSystem::ConfirmMultiOptionDialog::EwClass;
    Rows[ResetTV]->OptionType = NonMenuSystem::ConfirmTypeResetTV;
    return;
  }
  // Either PIN guards the reset. Its OptionType changes along with NextState, since the
  // confirmation and the PIN dialog each expect a type of their own.
  Rows[ResetTV]->NextState = &NonMenuSystem::EnterPinDialog::EwClass;
  Rows[ResetTV]->OptionType = NonMenuSystem::PinTypeResetTV;
  // Only the parental PIN guards the scan: with just the 3D PIN set, the reset asks for a PIN and
  // the scan does not.
  if (parentalPin) Rows[AutoTuning]->NextState = &NonMenuSystem::EnterPinDialog::EwClass;
}

void SetupMenu::DoActivate(XObject* sender) {
  // Worked out before the base class acts on the row, as the dialog can only be looked up once
  // that call has opened it. A disabled row opens nothing and is ruled out here.
  bool askedForScan = sender == Rows[AutoTuning].get() && !Rows[AutoTuning]->IsDisabled &&
                      Rows[AutoTuning]->NextState == &NonMenuSystem::EnterPinDialog::EwClass;
  ThirdMenu::DoActivate(sender);
  if (!askedForScan) return;
  // The PIN dialog knows no channel screen: the right PIN leads on to the scan.
  if (auto* pin = Ew::Cast<NonMenuSystem::EnterPinDialog>(MainApp::Widgets()->FindForm(WinIDs::WIN_ID_PinEntry)))
    pin->NextState = &Channels::AutoTuningConfirmDialog::EwClass;
}

// Help strings are joined once and stored in the rows, so a new language does not reach them by
// itself. Rows with a choice get the edit hint and the others the enter hint; controls that are
// not menu rows are passed over.
void SetupMenu::UpdateMenuLanguage(XObject*) {
  LoadSettings();
  for (int32_t i = 0; i < GetCount(); ++i) {
    auto* row = Ew::Cast<SubMenuItem>(GetCtrlAt(i));
    if (!row) continue;
    bool choice = Ew::Cast<SubMenuItemValueSelect>(row) != nullptr;
    row->HelpString = choice ? JoinHelpTexts({&Strings::SID_EDIT, &Strings::SID_BACK})
                             : JoinHelpTexts({&Strings::SID_ENTER, &Strings::SID_BACK});
  }
  // The help bar shows a copy sent earlier, so the focused row has to send its new text again.
  if (auto* focused = Ew::Cast<SubMenuItem>(Focus.get())) SendRowHelp(focused);
}

// TVSettingsMenu

TVSettingsMenu::TVSettingsMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_TVSettingsMenu;
  // Levels count the depth of the page: 3 for set-up, 4 here, 5 for local time and captions, 6 for
  // the caption style. PrevState names the page one level up.
  MenuLevel = 4;
  PrevState = &SetupMenu::EwClass;
  OnSetCaption(PageText(SetupPageTVSettings));
  BuildPageRows(this, kTVSettingsRows, RowCount, Rows);
}

void TVSettingsMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(SetupPageTVSettings));
  RetextPageRows(kTVSettingsRows, RowCount, Rows);
}

void TVSettingsMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  int32_t type = CurrentSourceType();
  bool tuner = Constants::IsTunerSourceType(type);
  Rows[ChannelOptions]->OnSetIsDisabled(!tuner);
  // On these four source types the whole caption page is closed off; on others it can be opened,
  // and that page then chooses between its analogue and digital rows.
  bool noCaptions = type == Constants::SOURCE_TYPE_HDMI || type == Constants::SOURCE_TYPE_HDMI_OTHER ||
                    type == Constants::SOURCE_TYPE_VGA || type == Constants::SOURCE_TYPE_EXT;
  Rows[ClosedCaptionsSettings]->OnSetIsDisabled(noCaptions);
  // Needs both a tuner source and an antenna/cable setting of 0. The tuner test comes first, so
  // the setting is not even read on other sources.
  Rows[ChannelTuningMode]->OnSetIsDisabled(!(tuner && MainApp::DeviceInterface()->OnGetAntCableIn() == 0));
}

// LocalTimeMenu

LocalTimeMenu::LocalTimeMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_LocalTimeMenu;
  MenuLevel = 5;
  PrevState = &TVSettingsMenu::EwClass;
  OnSetCaption(PageText(SetupPageLocalTimeSetting));
  // This page has no Initialize of its own, so nothing here greys its two rows by source.
  BuildPageRows(this, kLocalTimeRows, RowCount, Rows);
}

void LocalTimeMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(SetupPageLocalTimeSetting));
  RetextPageRows(kLocalTimeRows, RowCount, Rows);
}

// ClosedCaptionMenu

ClosedCaptionMenu::ClosedCaptionMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_ClosedCaptionMenu;
  MenuLevel = 5;
  PrevState = &TVSettingsMenu::EwClass;
  OnSetCaption(PageText(SetupPageClosedCaptionsSettings));
  BuildPageRows(this, kClosedCaptionRows, RowCount, Rows);
  // Switching captions on or off regreys the two rows below at once, without reopening the page.
  OnRowValueChanged(Rows[ClosedCaptions], Ew::MakeSlot<&ClosedCaptionMenu::RefreshGrayout>(this));
}

void ClosedCaptionMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(SetupPageClosedCaptionsSettings));
  RetextPageRows(kClosedCaptionRows, RowCount, Rows);
}

void ClosedCaptionMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  // The slot fires only on a change, so the first greying is done by hand.
  RefreshGrayout(this);
}

void ClosedCaptionMenu::RefreshGrayout(XObject*) {
  // The state comes from the device and not from the row, so the row must have stored its choice
  // before it reports the change.
  if (MainApp::DeviceInterface()->OnGetClosedCaptionState() == kCaptionsOff) {
    DisableRows({Rows[AnalogCCMode], Rows[DigitalCCSettings]}, true);
    return;
  }
  // At most one of the two rows stays open. A digital channel greys the analogue mode; an analogue
  // channel, or a source without a tuner, greys the digital settings.
  bool digital = WatchingDigitalChannel();
  Rows[AnalogCCMode]->OnSetIsDisabled(digital);
  Rows[DigitalCCSettings]->OnSetIsDisabled(!digital);
}

// DigitalCCMenu

DigitalCCMenu::DigitalCCMenu(XObject* link, XHandle argument) : ThirdMenu(link, argument) {
  WinID = WinIDs::WIN_ID_DigitalCCMenu;
  MenuLevel = 6;
  PrevState = &ClosedCaptionMenu::EwClass;
  ArrangeMode = 2;
  OnSetBounds(Core::MakeRect(0, 0, 526, 360));
  PageArea = Core::MakeRect(18, 40, 508, 350);
  OnSetCaption(PageText(SetupPageDigitalCCSettings));
  BuildPageRows(this, kDigitalCCRows, RowCount, Rows);
  // The button is not one of the page's rows.
  ItemsNum = RowCount - 1;
  // Eight rows, 25 high at a pitch of 29: the first spans 40 to 65 and the last, with i at 7, 243
  // to 268. That leaves the button at 310 clear of them and inside the page area, which ends at
  // 350.
  for (int32_t i = 0; i < Reset; ++i) {
    Rows[i]->OnSetBounds(Core::MakeRect(18, 40 + 29 * i, 508, 65 + 29 * i));
    // Each style row redraws the sample, but only the two colour rows can trigger the extra step
    // in ShowSampleCC.
    OnRowValueChanged(Rows[i], Ew::MakeSlot<&DigitalCCMenu::ShowSampleCC>(this));
  }
  Rows[Reset]->OnSetBounds(Core::MakeRect(202, 310, 322, 340));
  Rows[Reset]->OnSetTextAlignH(1);
}

void DigitalCCMenu::EwReInit() {
  ThirdMenu::EwReInit();
  OnSetCaption(PageText(SetupPageDigitalCCSettings));
  RetextPageRows(kDigitalCCRows, RowCount, Rows);
}

void DigitalCCMenu::Initialize(Primitives::KeyRoutingParameter* parameter) {
  ThirdMenu::Initialize(parameter);
  // With the page itself as sender no colour is stepped; the call records both colours as the
  // starting point and puts up the first sample.
  ShowSampleCC(this);
}

void DigitalCCMenu::ShowSampleCC(XObject* sender) {
  // The step below reports its own change; the outer call finishes the work.
  if (Stepping) return;
  SubMenuItem* textRow = Rows[CaptionTextColor];
  SubMenuItem* backgroundRow = Rows[BackgroundColor];
  int32_t text = CaptionChoiceOf(textRow), background = CaptionChoiceOf(backgroundRow);
  bool colourRow = sender == textRow || sender == backgroundRow;
  // Only a colour row the user has just moved is stepped on. Equal colours are let through when
  // both are choice 0.
  if (colourRow && text == background && background != 0) {
    auto* row = Ew::Cast<SubMenuItemValueSelect>(sender);
    int32_t previous = sender == textRow ? LastTextColor : LastBackgroundColor;
    int32_t now = CaptionChoiceOf(row);
    // Wrapping from the first choice to the last is a step back.
    bool wrappedBack = previous == 0 && row && now == row->ChoiceCount - 1;
    // The extra step keeps the user's direction. With the background at 3, text going from 2 to 3
    // is pushed forward, and from 4 to 3 it is pushed back. With 8 choices, 0 to 7 looks like a
    // rise but is a wrap, so it also goes back.
    bool forward = previous < now && !wrappedBack;
    // Set around the toggle only, so the change it reports returns at the top and cannot start a
    // second step.
    Stepping = true;
    if (row) row->ToggleOption(forward);
    Stepping = false;
    // Read again because the toggle has moved one of them; the old values would spoil the next
    // direction test.
    text = CaptionChoiceOf(textRow);
    background = CaptionChoiceOf(backgroundRow);
  }
  // Kept on each completed call, not just after a clash, since the next change is judged against
  // these values.
  LastTextColor = text;
  LastBackgroundColor = background;
  // Takes down the sample already on show, so each show call to the device is preceded by the
  // matching hide.
  HideSample();
  SampleShown = true;
  MainApp::DeviceInterface()->ShowSampleCCText(true, EwNewStringAnsi(kCaptionSampleText), SampleX, SampleY);
}

void DigitalCCMenu::HideSample() {
  // Makes repeated calls harmless: the device is told to hide only a sample that was shown.
  if (!SampleShown) return;
  SampleShown = false;
  MainApp::DeviceInterface()->ShowSampleCCText(false, EwNewStringAnsi(kCaptionSampleText), SampleX, SampleY);
}

void DigitalCCMenu::Close() {
  ThirdMenu::Close();
  HideSample();
}

void DigitalCCMenu::ResetSlot(XObject*) {
  MainApp::DeviceInterface()->ResetAdvanceCaptionProperty();
  // Has to come between the reset and the redraw, because ShowSampleCC records the colours it
  // finds in the rows. As the page is the sender, the restored colours are left as they are.
  LoadSettings();
  ShowSampleCC(this);
}

}  // namespace MenuSystem
