// The set-up, preferences and applications option pages: what each page
// holds, what its rows open, the rows each page greys or drops for the
// series, the PIN, the source and the application in front, the launches,
// the caption sample, the no-signal switches; reference pictures and the
// text-fit check of every page.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "units/SkinControls/SkinArt.h"
#include "menu_support.h"
#include "platform/control.h"
#include "platform/paths.h"
#include "platform/xpm_3d.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_timer.h"
#include "tests/support/set_root.h"
#include "tests/support/text_fit.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Channels/AutoTuning.h"
#include "units/Channels/ChannelSettings.h"
#include "units/Channels/ManualTuning.h"
#include "units/Constants/Messages.h"
#include "units/Events/KeyEvents.h"
#include "units/Constants/SourceTypes.h"
#include "units/Media/MediaWrapper.h"
#include "units/MediaSetup/PhotoFrame.h"
#include "units/MediaSetup/SetupMenu.h"
#include "units/MenuSystem/ApplicationPages.h"
#include "units/Record/DeviceSelectDialog.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/NetworkMenus/AddressMenus.h"
#include "units/NetworkMenus/ConnectionTest.h"
#include "units/NetworkMenus/DeviceIdentifier.h"
#include "units/NetworkMenus/WirelessSetup.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/ThreeDMenus.h"
#include "units/MenuSystem/SetItems.h"
#include "units/MenuSystem/SetupPages.h"
#include "units/NonMenuSystem/ChBrowserDialog.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/NonMenuSystem/UpdateDialogs.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ParentalLocks/RatingLimits.h"
#include "units/ProductOptions/OptionIds.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;
namespace MS = MenuSystem;
namespace NMS = NonMenuSystem;
namespace OD = OptionDatabase;

// One expected row of a page. The option has two uses: on a choice row it names the setting the
// row edits, and on an Entry row it is the value handed to the screen that opens. Auto Tuning
// lists 3, for instance, and the confirmation it opens is later checked to have type 3. A null
// next means the freshly built row opens no screen by itself.
struct RowCase {
  const char* text;
  XClass kind;
  int32_t option;
  XClass next;
};

// One expected page. A null previous marks the pages at level 3; each other page stands one level
// below the page it names, as HDMI Input Mode at 6 does below HDMI Settings at 5. The window
// number alone does not identify a page, since No Signal Power Down uses that of Energy Saving
// Settings.
struct PageCase {
  XClass page;
  int32_t window;
  int32_t level;
  XClass previous;
  const char* caption;
  std::vector<RowCase> rows;
};

// Shorthands for the table. Entry and Choice are row classes and go in the kind column, while
// Confirm is a dialog and goes in the next column.
XClass const Entry = &MS::SubMenuItem::EwClass;
XClass const Choice = &MS::SubMenuItemValueSelect::EwClass;
// Several rows open this one dialog, so their option value is what tells the questions apart:
// Quick Setup passes 2, VUDU Deactivation 5 and Reset TV 33.
XClass const Confirm = &NMS::ConfirmMultiOptionDialog::EwClass;

// Every page of the family as its constructor builds it.
std::vector<PageCase> PageTable() {
  // The table describes pages that have been built but not opened, so it also lists rows that
  // opening may drop, such as POWER LED. PIN Setting has no next screen yet because opening the
  // page chooses one, and No Signal Power Down is empty because its rows come from the sources of
  // the set. The table is built on each call, and must not be built before the application has
  // started, or the media renderer class would not yet be entered.
  return {
      {&MS::SetupMenu::EwClass, WinIDs::WIN_ID_SetupMenu, 3, nullptr, "SETUP",
       {{"Menu Language", Choice, OD::OPTION_TYPE_MENU_LANGUAGE, nullptr},
        {"ANT/CABLE In", Choice, OD::OPTION_TYPE_ANT_CABLE_IN, nullptr},
        {"Auto Tuning", Entry, 3, &Channels::AutoTuningConfirmDialog::EwClass},
        {"Manual Tuning", Entry, 0, &Channels::ManualTuningDialog::EwClass},
        {"TV Settings", Entry, 0, &MS::TVSettingsMenu::EwClass},
        {"Quick Setup", Entry, 2, Confirm},
        {"Location", Choice, SkinBin::OPTION_TYPE_LOCATION, nullptr},
        {"Software Upgrade", Entry, 0, &Update::CheckingMessage::EwClass},
        {"Software Licences", Entry, 0, &NMS::SoftwareLicencesDialog::EwClass},
        {"System Information", Entry, 0, &NMS::SystemInfoDialog::EwClass},
        {"Reset TV", Entry, 33, Confirm}}},
      {&MS::TVSettingsMenu::EwClass, WinIDs::WIN_ID_TVSettingsMenu, 4, &MS::SetupMenu::EwClass, "TV Settings",
       {{"Channel Options", Entry, 0, &Channels::ChannelOptionDialog::EwClass},
        {"Closed Captions Settings", Entry, 0, &MS::ClosedCaptionMenu::EwClass},
        {"Local Time Setting", Entry, 0, &MS::LocalTimeMenu::EwClass},
        {"Channel Tuning Mode", Choice, SkinBin::OPTION_TYPE_CHANNEL_TUNING_MODE, nullptr}}},
      {&MS::LocalTimeMenu::EwClass, WinIDs::WIN_ID_LocalTimeMenu, 5, &MS::TVSettingsMenu::EwClass,
       "Local Time Setting",
       {{"Time Zone", Choice, OD::OPTION_TYPE_TIME_ZONE, nullptr},
        {"Daylight Saving Time", Choice, OD::OPTION_TYPE_DAYLIGHT_SAVING_TIME, nullptr}}},
      {&MS::ClosedCaptionMenu::EwClass, WinIDs::WIN_ID_ClosedCaptionMenu, 5, &MS::TVSettingsMenu::EwClass,
       "Closed Captions Settings",
       {{"Closed Captions", Choice, SkinBin::OPTION_TYPE_CLOSED_CAPTION_STATE, nullptr},
        {"Analog CC Mode", Choice, OD::OPTION_TYPE_BASIC_CC_MODE, nullptr},
        {"Digital CC Settings", Entry, 0, &MS::DigitalCCMenu::EwClass}}},
      {&MS::DigitalCCMenu::EwClass, WinIDs::WIN_ID_DigitalCCMenu, 6, &MS::ClosedCaptionMenu::EwClass,
       "Digital CC Settings",
       {{"Caption Size", Choice, OD::OPTION_TYPE_CC_FONT_SIZE, nullptr},
        {"Caption Text Type", Choice, OD::OPTION_TYPE_CC_FONT_STYLE, nullptr},
        {"Caption Text Edge", Choice, OD::OPTION_TYPE_CC_EDGE_TYPE, nullptr},
        {"Caption Text Color", Choice, OD::OPTION_TYPE_CC_FG_COLOR, nullptr},
        {"Text Foreground Opacity", Choice, OD::OPTION_TYPE_CC_FG_OPACITY, nullptr},
        {"Background Color", Choice, OD::OPTION_TYPE_CC_BG_COLOR, nullptr},
        {"Text Background Opacity", Choice, OD::OPTION_TYPE_CC_BG_OPACITY, nullptr},
        {"Caption Text Edge Color", Choice, OD::OPTION_TYPE_CC_EDGE_COLOR, nullptr},
        {"Reset", Entry, 40, Confirm}}},
      {&MS::PreferencesMenu::EwClass, WinIDs::WIN_ID_PreferencesMenu, 3, nullptr, "PREFERENCES",
       {{"3D Setup", Entry, 0, &ThreeD::ThreeDMenu::EwClass},
        {"HDMI-CEC Control Setup", Entry, 0, &MS::CECSetupMenu::EwClass},
        {"Network Setup", Entry, 0, &MS::NetworkSetupMenu::EwClass},
        {"Netflix Setup", Entry, 0, &MS::NetflixSetupMenu::EwClass},
        {"VUDU Deactivation", Entry, 5, Confirm},
        {"Reset Yahoo! TV Widgets", Entry, 43, Confirm},
        {"TV Power On Control", Choice, SkinBin::OPTION_TYPE_TV_POWERON_CONTROL, nullptr},
        // The page a later unit entered when the application started.
        {"Media Renderer Setup", Entry, 0, MS::GetMediaRendererSetupClass()},
        {"Wallpaper Setup", Entry, 0, &MediaPlayer::PhotoFrameSetup::EwClass},
        {"Channel Browser Setup", Entry, 0, &MS::ChBrowserSetupMenu::EwClass},
        {"PIN Setting", Entry, 1, nullptr},
        {"Parental Control and Locks", Entry, 2, &NMS::EnterPinDialog::EwClass},
        {"Display Settings", Entry, 0, &MS::DisplaySettingsMenu::EwClass},
        {"AV Connection", Entry, 0, &MS::AVConnectionMenu::EwClass},
        {"Auto Input", Entry, 37, &MS::AutoInputMenu::EwClass},
        {"IR Control", Choice, SkinBin::OPTION_TYPE_IR_CONTROL, nullptr},
        {"Energy Saving Settings", Entry, 0, &MS::EnergySavingSettingsMenu::EwClass},
        {"HDMI Information Display", Choice, SkinBin::OPTION_TYPE_HDMI_INFORMATION_DISPLAY, nullptr},
        {"POWER LED", Choice, SkinBin::OPTION_TYPE_POWER_LED, nullptr}}},
      {&MS::CECSetupMenu::EwClass, WinIDs::WIN_ID_CECSetupMenu, 4, &MS::PreferencesMenu::EwClass,
       "HDMI-CEC Control Setup",
       {{"Enable HDMI-CEC Control", Choice, OD::OPTION_TYPE_ENABLE_CEC, nullptr},
        {"TV Auto Power", Choice, OD::OPTION_TYPE_TV_AUTO_POWER, nullptr},
        {"Auto Standby", Choice, OD::OPTION_TYPE_AUTO_STANDBY, nullptr},
        {"Amplifier Control", Choice, OD::OPTION_TYPE_AMPLIFIER_CONTROL, nullptr},
        {"Speaker Preference", Choice, OD::OPTION_TYPE_SPEAKER_PREFERENCE, nullptr}}},
      {&MS::NetworkSetupMenu::EwClass, WinIDs::WIN_ID_NetworkSetupMenu, 4, &MS::PreferencesMenu::EwClass,
       "Network Setup",
       {{"Network Type", Choice, OD::OPTION_TYPE_NETWORK_TYPE, nullptr},
        {"Wireless Setup", Entry, 0, &Network::WirelessSetupMenu::EwClass},
        {"Advanced Network Setup", Entry, 0, &Network::AdvancedNetworkSetupMenu::EwClass},
        {"Network Connection Test", Entry, 0, &Network::NetworkConnectionTest::EwClass}}},
      {&MS::NetflixSetupMenu::EwClass, WinIDs::WIN_ID_NetflixSetupMenu, 4, &MS::PreferencesMenu::EwClass,
       "Netflix Setup", {{"ESN", Entry, 0, &Network::ESNDialog::EwClass}, {"Deactivation", Entry, 3, Confirm}}},
      {&MS::ChBrowserSetupMenu::EwClass, WinIDs::WIN_ID_ChBrowserSetupMenu, 4, &MS::PreferencesMenu::EwClass,
       "Channel Browser Setup",
       {{"Navigation", Choice, SkinBin::OPTION_TYPE_NAVIGATION, nullptr},
        {"History List", Choice, SkinBin::OPTION_TYPE_HISTORY_LIST, nullptr},
        {"ANT/CABLE List", Choice, SkinBin::OPTION_TYPE_ANT_CABLE_LIST, nullptr},
        {"Inputs List", Choice, SkinBin::OPTION_TYPE_INPUTS_LIST, nullptr},
        {"Favorites List", Choice, SkinBin::OPTION_TYPE_FAVORITES_LIST, nullptr},
        {"HDMI-CEC List", Choice, SkinBin::OPTION_TYPE_ULMAR_LINK_LIST, nullptr},
        {"Reset", Entry, 39, Confirm}}},
      {&MS::AVConnectionMenu::EwClass, WinIDs::WIN_ID_AVConnectionMenu, 4, &MS::PreferencesMenu::EwClass,
       "AV Connection",
       {{"Input Labeling", Entry, 0, &NMS::InputLabelingDialog::EwClass},
        {"Side Shared Audio", Choice, SkinBin::OPTION_TYPE_SIDE_AUDIO, nullptr},
        {"Rear Shared Audio", Choice, SkinBin::OPTION_TYPE_REAR_AUDIO, nullptr},
        {"Shared PC Input", Choice, SkinBin::OPTION_TYPE_PC_INPUT, nullptr},
        {"Video1/Nerith HD1 Audio", Choice, SkinBin::OPTION_TYPE_VIDEO1_HD1_AUDIO, nullptr},
        {"PC/HDMI3 Audio", Choice, SkinBin::OPTION_TYPE_PC_HDMI3_AUDIO, nullptr},
        {"HDMI Settings", Entry, 0, &MS::HDMISettingsMenu::EwClass},
        {"Digital Audio Output", Choice, SkinBin::OPTION_TYPE_DIGITAL_OUTPUT, nullptr}}},
      {&MS::HDMISettingsMenu::EwClass, WinIDs::WIN_ID_HDMISettingsMenu, 5, &MS::AVConnectionMenu::EwClass,
       "HDMI Settings",
       {{"QUILLET™", Choice, SkinBin::OPTION_TYPE_QUILLET, nullptr},
        {"RGB Range", Choice, SkinBin::OPTION_TYPE_RGB_RANGE, nullptr}}},
      {&MS::HDMIInputModeMenu::EwClass, WinIDs::WIN_ID_HDMIInputModeMenu, 6, &MS::HDMISettingsMenu::EwClass,
       "HDMI Input Mode", {{"HDMI Input Mode", Choice, SkinBin::OPTION_TYPE_HDMI_INPUT_MODE, nullptr}}},
      {&MS::AutoInputMenu::EwClass, WinIDs::WIN_ID_AutoInputMenu, 4, &MS::PreferencesMenu::EwClass, "Auto Input",
       {{"Enable Auto Input", Choice, SkinBin::OPTION_TYPE_AUTO_INPUT_ENABLE, nullptr},
        {"TV", Choice, SkinBin::OPTION_TYPE_AUTO_INPUT_TV, nullptr},
        {"CABLE/SAT", Choice, SkinBin::OPTION_TYPE_AUTO_INPUT_CABLE_SAT, nullptr},
        {"BD/DVD", Choice, SkinBin::OPTION_TYPE_AUTO_INPUT_BD_DVD, nullptr},
        {"AUX", Choice, SkinBin::OPTION_TYPE_AUTO_INPUT_AUX, nullptr},
        {"Reset", Entry, 37, Confirm}}},
      {&MS::EnergySavingSettingsMenu::EwClass, WinIDs::WIN_ID_EnergySavingSettingsMenu, 4,
       &MS::PreferencesMenu::EwClass, "Energy Saving Settings",
       {{"Automatic Power Down", Choice, SkinBin::OPTION_TYPE_AUTOMATIC_POWER_DOWN, nullptr},
        {"No Signal Power Down", Entry, 0, &MS::NoSignalPowerDownMenu::EwClass}}},
      {&MS::NoSignalPowerDownMenu::EwClass, WinIDs::WIN_ID_EnergySavingSettingsMenu, 5,
       &MS::EnergySavingSettingsMenu::EwClass, "No Signal Power Down", {}},
      {&MS::DisplaySettingsMenu::EwClass, WinIDs::WIN_ID_DisplaySettingsMenu, 4, &MS::PreferencesMenu::EwClass,
       "Display Settings",
       {{"Auto Aspect", Choice, OD::OPTION_TYPE_AUTO_ASPECT, nullptr},
        {"4:3 Stretch", Choice, OD::OPTION_TYPE_4_3_STRETCH, nullptr},
        {"Picture Position", Entry, 0, &MS::PicturePositionMenu::EwClass},
        {"PC Settings", Entry, 0, &MS::PCSettingsMenu::EwClass}}},
      {&MS::PINSettingMenu::EwClass, WinIDs::WIN_ID_PINSettingMenu, 4, &MS::PreferencesMenu::EwClass, "PIN Setting",
       {{"Change PIN", Entry, 1, &NMS::ChangePinDialog::EwClass}, {"Delete PIN", Entry, 34, Confirm}}},
      {&MS::ParentalLocksMenu::EwClass, WinIDs::WIN_ID_ParentalLocks, 4, &MS::PreferencesMenu::EwClass,
       "Parental Control and Locks",
       {{"Enable Rating Blocking", Choice, SkinBin::OPTION_TYPE_ENABLE_RATING_BLOCK, nullptr},
        {"Edit Rating Limits", Entry, 0, &ParentalLocks::EditRatingLimits::EwClass},
        {"Input Lock", Choice, SkinBin::OPTION_TYPE_INPUT_LOCK, nullptr},
        {"Panel Lock", Choice, OD::OPTION_TYPE_PANEL_LOCK, nullptr},
        {"Pallix", Choice, SkinBin::OPTION_TYPE_PALLIX, nullptr}}},
      {&MS::ApplicationsMenu::EwClass, WinIDs::WIN_ID_ApplicationsMenu, 3, nullptr, "APPLICATIONS",
       {{"Widgets", Entry, 0, nullptr},
        {"Kestrin", Entry, 0, nullptr},
        {"Dummy", Entry, 0, &MS::DummyMenu::EwClass},
        {"Media Player", Entry, 0, &MS::AppMediaPlayerMenu::EwClass},
        {"Channel Browser", Entry, 0, &NMS::ChBrowserDialog::EwClass},
        {"Favorites Browser", Entry, 0, &NMS::ChBrowserDialog::EwClass},
        {"On Timer", Entry, 0, &MS::OnTimerMenu::EwClass},
        {"Sleep Timer", &MS::TimerSetItem::EwClass, SkinBin::OPTION_TYPE_SLEEP_TIMER, nullptr},
        {"Auto Demo", Entry, 0, &MS::AutoDemoMenu::EwClass}}},
      {&MS::DummyMenu::EwClass, WinIDs::WIN_ID_DummyMenu, 4, &MS::ApplicationsMenu::EwClass, "Dummy",
       {{"Netflix", Entry, 0, nullptr},
        {"VUDU", Entry, 0, nullptr},
        {"YouTube", Entry, 0, nullptr},
        {"Skype", Entry, 0, nullptr},
        {"CinemaNow Blue", Entry, 0, nullptr},
        {"Blockbuster", Entry, 0, nullptr},
        {"Napster", Entry, 0, nullptr},
        {"Pandora", Entry, 0, nullptr}}},
      {&MS::AppMediaPlayerMenu::EwClass, WinIDs::WIN_ID_AppMediaPlayerMenu, 4, &MS::ApplicationsMenu::EwClass,
       "Media Player",
       {{"Photo", Entry, 2, &MediaPlayer::MediaDeviceSelectDialog::EwClass},
        {"Movie", Entry, 3, &MediaPlayer::MediaDeviceSelectDialog::EwClass},
        {"Music", Entry, 1, &MediaPlayer::MediaDeviceSelectDialog::EwClass}, {"Setup", Entry, 0, &MediaPlayer::MediaPlayerSetupMenu::EwClass}}},
      {&MS::OnTimerMenu::EwClass, WinIDs::WIN_ID_OnTimerMenu, 4, &MS::ApplicationsMenu::EwClass, "On Timer",
       {{"Enable On Timer", Choice, OD::OPTION_TYPE_ENABLE_ON_TIMER, nullptr},
        {"Input", Choice, SkinBin::OPTION_TYPE_ONTIMER_INPUT, nullptr},
        {"Channel", &MS::ChannelSetItem::EwClass, SkinBin::OPTION_TYPE_ONTIMER_CHANNEL, nullptr},
        {"Volume", &MS::VolumeSetItem::EwClass, SkinBin::OPTION_TYPE_ONTIMER_VOLUME, nullptr},
        {"Time until Power On ", &MS::TimerSetItem::EwClass, SkinBin::OPTION_TYPE_ONTIMER_TIME, nullptr},
        {"Done", Entry, 0, nullptr}}},
      {&MS::AutoDemoMenu::EwClass, WinIDs::WIN_ID_AutoDemoMenu, 4, &MS::ApplicationsMenu::EwClass, "Auto Demo",
       {{"Sticker Demo", Choice, SkinBin::OPTION_TYPE_STICKER_DEMO, nullptr},
        {"Country", Choice, SkinBin::OPTION_TYPE_COUNTRY, nullptr},
        {"Start Demo", Entry, 0, nullptr}}},
  };
}

// Helpers shared by the tests below. A typical test prepares the device and the store, opens a
// page, acts on a row through PressOn and then reads rows, device values or forms back. The
// preparation has to come before the opening, because the pages settle their rows as they open.
class SetupPagesTest : public PageTest {
 protected:
  // Opens the page of the given class and returns it as that class. A form of another class, or
  // none, gives null, which is why callers assert the result before they use it.
  template <class Page>
  Page* Open() {
    return Ew::Cast<Page>(OpenPage(&Page::EwClass));
  }
  // The captions of the rows the page shows, top to bottom.
  static std::vector<std::string> RowTexts(MS::ThirdMenu* page) {
    // Walks the controls in index order, so a comparison with this list checks the order of the
    // rows as well as their presence. Controls that are not menu rows are passed over.
    std::vector<std::string> rows;
    for (int32_t i = 0; i < page->GetCount(); ++i)
      if (auto* row = Ew::Cast<MS::SubMenuItem>(page->GetCtrlAt(i))) rows.push_back(TestSupport::A(row->Text));
    return rows;
  }
  // Captions of the greyed rows, in page order. Only rows still among the page's controls are
  // looked at, so a dropped row does not show up here even when it is disabled. Choice rows are
  // included because their class derives from SubMenuItem.
  static std::vector<std::string> DisabledRows(MS::ThirdMenu* page) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < page->GetCount(); ++i)
      if (auto* row = Ew::Cast<MS::SubMenuItem>(page->GetCtrlAt(i)); row && row->IsDisabled)
        rows.push_back(TestSupport::A(row->Text));
    return rows;
  }
  // Focuses the row of that caption and presses a key on it.
  void PressOn(MS::ThirdMenu* page, MS::SubMenuItem* row, uint16_t key) {
    // The focus moves first and is left to settle, since the key goes to whatever holds the focus
    // when it arrives. Passing 0 as the key is how a test moves the focus without operating the
    // row.
    page->OnSetFocus(row);
    Settle();
    Press(key);
    Settle();
  }
  // Shows the first source of that type in the main window; false when the set has none.
  bool ShowSourceOfType(int32_t type) {
    // Sources are numbered by index but addressed by id, so the index is turned into an id before
    // the type is asked for.
    for (int32_t i = 0; i < device->GetNumSources(); ++i) {
      int32_t id = device->GetSourceId(i);
      if (device->GetSourceType(id) == type) {
        device->SetSource(0, id);
        Settle();
        // The type is read back from the main window instead of assuming that the switch took
        // effect. Only the first source of the type is tried: if the window does not end up on
        // that type, the result is false and later sources are not attempted.
        return device->GetSourceType(device->GetCurrentSource(0)) == type;
      }
    }
    return false;
  }
  // The digits must match the keys the tests type into the PIN dialog. Call this before opening
  // the page under test: a page already open keeps the rows it chose without a PIN.
  void SetPin() { store->PutPin(S("Password"), S("2468")); }
  // The form open under that window number, or null when there is none. Where different dialogs
  // share a number, as the PIN dialogs do, the caller tells them apart with a cast.
  Primitives::KeyRoutingForm* Popup(int32_t window) { return widgets->FindForm(window); }
  // The launch requests the service manager was sent: kind, name and mode.
  struct Launch {
    // The fields in the order they lie in the event block: kind in bytes 0 to 3, name in bytes 4
    // to 515 and mode in bytes 516 to 519.
    int32_t kind;
    std::string name;
    int32_t mode;
  };
  // Rebuilds the list from the whole event log on each call. The log keeps growing during a test,
  // so callers note the size beforehand and look at the difference or at the last element.
  static std::vector<Launch> Launches() {
    std::vector<Launch> launches;
    for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
      TVCTL_AsyncEvent event{};
      // The 520 bytes are 4 for the kind, 512 for the name and 4 for the mode. An event that
      // stored fewer is skipped, because the copies below would otherwise read bytes that were not
      // stored.
      if (!TVCTL_GetAsyncEvent(i, &event) || event.event != 21 || event.stored < 520) continue;
      Launch launch{};
      std::memcpy(&launch.kind, event.block, 4);
      // The length is limited to the 512 bytes of the field, so a name that fills it without a
      // terminating zero does not run on into the mode.
      launch.name.assign(reinterpret_cast<const char*>(event.block + 4), strnlen(reinterpret_cast<const char*>(event.block + 4), 512));
      // Copied bytewise, as the kind is, so that reading an integer out of a byte block depends on
      // neither alignment nor a pointer cast.
      std::memcpy(&launch.mode, event.block + 516, 4);
      launches.push_back(launch);
    }
    return launches;
  }
};

// Compares each page with the table as its constructor leaves it. The pages are created directly
// and not opened, so neither the series, the PIN nor the source has changed their rows yet.
TEST_F(SetupPagesTest, EveryPageHoldsItsRowsWithTheirKindsOptionsAndScreens) {
  Start();
  // The table is a temporary, but the range-for keeps it alive until the loop ends, so the
  // references to its cases stay valid.
  for (const PageCase& c : PageTable()) {
    auto* page = Hold(Ew::Cast<MS::ThirdMenu>(EwNewObjectIndirect(c.page, 0)));
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(page->WinID, c.window);
    EXPECT_EQ(page->MenuLevel, c.level);
    EXPECT_EQ(page->PrevState, c.previous);
    EXPECT_EQ(TestSupport::A(page->Caption), c.caption);
    // Asserted before the rows are compared: with a row missing or added, the positions below
    // would no longer correspond and each later row would be reported as wrong.
    ASSERT_EQ(page->GetCount(), static_cast<int32_t>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      auto* row = Ew::Cast<MS::SubMenuItem>(page->GetCtrlAt(static_cast<int32_t>(i)));
      ASSERT_NE(row, nullptr) << i;
      SCOPED_TRACE(c.rows[i].text);
      // Row captions are compared as UTF-8 because one of them, with its trademark sign, goes
      // beyond plain ASCII.
      EXPECT_EQ(TestSupport::Utf8(row->Text), c.rows[i].text);
      // The exact class is compared. The cast above is not enough for this, as a choice row also
      // passes as a SubMenuItem.
      EXPECT_EQ(EwClassOf(row), c.rows[i].kind);
      EXPECT_EQ(row->OptionType, c.rows[i].option);
      EXPECT_EQ(row->NextState, c.rows[i].next);
    }
  }
}

// Checks the pages that do not simply stack their rows. Distances are given as numbers where the
// page fixes them and relative to a neighbouring row where the position is computed from it.
TEST_F(SetupPagesTest, PagesThatPlaceTheirRowsKeepThemWhereTheyPutThem) {
  Start();
  auto* captions = Open<MS::DigitalCCMenu>();
  ASSERT_NE(captions, nullptr);
  // ItemsNum counts the eight choice rows only, although the button is a control of the page too
  // and brings the count in the table to nine.
  EXPECT_EQ(captions->ItemsNum, 8) << "the Reset button is no row";
  for (int32_t i = 0; i < 8; ++i) {
    // The rows are 29 apart, starting at 40, so the eighth begins at 40 + 29 * 7 = 243. The button
    // at 310 stands clear of that sequence.
    EXPECT_EQ(captions->Rows[i]->Bounds.Point1.Y, 40 + 29 * i) << i;
    EXPECT_EQ(captions->Rows[i]->Bounds.Point1.X, 18) << i;
  }
  EXPECT_EQ(captions->Rows[MS::DigitalCCMenu::Reset]->Bounds.Point1.X, 202);
  EXPECT_EQ(captions->Rows[MS::DigitalCCMenu::Reset]->Bounds.Point1.Y, 310);
  captions->Close();

  auto* timer = Open<MS::OnTimerMenu>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(Core::RectHeight(timer->Bounds), 240);
  // Here the step is 26, which puts the fifth row at 40 + 26 * 4 = 144. Done does not continue the
  // sequence, where it would be at 170, but stands at 191.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(timer->Rows[i]->Bounds.Point1.Y, 40 + 26 * i) << i;
  EXPECT_EQ(timer->Rows[MS::OnTimerMenu::Done]->Bounds.Point1.X, 120);
  EXPECT_EQ(timer->Rows[MS::OnTimerMenu::Done]->Bounds.Point1.Y, 191);
  timer->Close();

  auto* browser = Open<MS::ChBrowserSetupMenu>();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(Core::RectHeight(browser->Bounds), 258);
  XRect button = browser->Rows[MS::ChBrowserSetupMenu::Reset]->Bounds;
  EXPECT_EQ(Core::RectWidth(button), 140);
  // Centred across a width of 526, which gives 193 on either side of the button.
  EXPECT_EQ(button.Point1.X, (526 - 140) / 2);
  int32_t lastBottom = browser->Rows[MS::ChBrowserSetupMenu::CECList]->Bounds.Point2.Y;
  // Centred between the bottom of the last row and the bottom of the page. If the last row ended
  // at 200 and the button were 30 high, it would begin at (200 + 258 - 30) / 2 = 214, with 14
  // above and 14 below it.
  EXPECT_EQ(button.Point1.Y, (lastBottom + 258 - Core::RectHeight(button)) / 2);
  browser->Close();

  auto* autoInput = Open<MS::AutoInputMenu>();
  ASSERT_NE(autoInput, nullptr);
  EXPECT_EQ(Core::RectHeight(autoInput->Bounds), 320);
  EXPECT_EQ(autoInput->Rows[MS::AutoInputMenu::EnableAutoInput]->Bounds.Point1.Y, 95);
  // Measured from the bottom of the AUX row, so the expectation holds whatever the height of a row
  // is.
  EXPECT_EQ(autoInput->Rows[MS::AutoInputMenu::Reset]->Bounds.Point1.Y,
            autoInput->Rows[MS::AutoInputMenu::AUX]->Bounds.Point2.Y + 20);
  autoInput->Close();
}

TEST_F(SetupPagesTest, PreferencesDropsRowsBySeriesAndThePinDecidesThePinRows) {
  // The PIN and the series are varied separately. Series 2 without a PIN and series 1 with one
  // show that the dropped rows depend on the series alone and the PIN rows on the PIN alone. Going
  // from 3 back to 1 also shows that rows gained earlier disappear again.
  struct Case {
    int32_t series;
    bool pin;
    bool threeD, irControl, powerLed;
  } cases[] = {{0, false, false, false, false}, {2, false, true, true, false}, {3, true, true, true, true},
               {1, true, false, false, false}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("series " + std::to_string(c.series) + (c.pin ? " with a PIN" : " without a PIN"));
    // Both the series and the PIN are in place before the page opens, since that is when it
    // decides which rows to keep and what they lead to.
    device->OnSetSeriesType(static_cast<uint16_t>(c.series));
    if (c.pin) {
      SetPin();
    } else {
      store->PutPin(S("Password"), S(""));
    }
    auto* page = Open<MS::PreferencesMenu>();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> rows = RowTexts(page);
    auto has = [&](const char* text) { return std::find(rows.begin(), rows.end(), text) != rows.end(); };
    EXPECT_EQ(has("3D Setup"), c.threeD);
    EXPECT_EQ(has("IR Control"), c.irControl);
    EXPECT_EQ(has("POWER LED"), c.powerLed);
    EXPECT_FALSE(has("TV Power On Control"));
    EXPECT_FALSE(has("Media Renderer Setup")) << "this set has no media renderer";
    // The page's own count has to shrink with the rows it drops, or it would disagree with the
    // rows that can be reached.
    EXPECT_EQ(page->ItemsNum, static_cast<int32_t>(rows.size()));
    // Rows is indexed by the constants of the page and not by position on the screen. It therefore
    // still finds the right row after others above it were dropped, which GetCtrlAt with a fixed
    // number would not.
    EXPECT_EQ(page->Rows[MS::PreferencesMenu::ParentalControl]->IsDisabled, !c.pin);
    // Only the screen differs between the two cases; the option value stays the same and is read
    // by whichever dialog opens.
    EXPECT_EQ(page->Rows[MS::PreferencesMenu::PINSetting]->NextState,
              c.pin ? &NMS::EnterPinDialog::EwClass : &NMS::ChangePinDialog::EwClass);
    EXPECT_EQ(page->Rows[MS::PreferencesMenu::PINSetting]->OptionType, NMS::PinTypePINSetting);
    page->Close();
  }
}

TEST_F(SetupPagesTest, WithoutAPinPinSettingCreatesOneAndWithOneItAsksForItBeforeItsPage) {
  Start();
  auto* page = Open<MS::PreferencesMenu>();
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MS::PreferencesMenu::PINSetting], Core::Ok);
  // Creating and entering a PIN use the same window number, so it is the cast that proves which of
  // the two dialogs came up.
  auto* create = Ew::Cast<NMS::ChangePinDialog>(Popup(WinIDs::WIN_ID_PinEntry));
  ASSERT_NE(create, nullptr) << "PIN creation";
  // The same 1 that the table lists as the option of the PIN Setting row.
  EXPECT_EQ(create->ChangePinType, 1);
  create->Close();
  Settle();

  // The page is opened again after the PIN is stored, because its rows were directed to PIN
  // creation when it was opened without one.
  SetPin();
  page = Open<MS::PreferencesMenu>();
  ASSERT_NE(page, nullptr);
  // Parental control: the PIN, then the locks page.
  PressOn(page, page->Rows[MS::PreferencesMenu::ParentalControl], Core::Ok);
  auto* ask = Ew::Cast<NMS::EnterPinDialog>(Popup(WinIDs::WIN_ID_PinEntry));
  ASSERT_NE(ask, nullptr);
  // This type tells the dialog what the PIN is asked for. The same dialog leads to the locks page
  // here and to the PIN page further down.
  EXPECT_EQ(ask->EnterPinType, NMS::PinTypeParentalLocks);
  // No OK follows the digits: the dialog acts on the fourth one by itself.
  for (uint16_t key : {Core::Key2, Core::Key4, Core::Key6, Core::Key8}) Press(key);
  Settle();
  auto* locks = Ew::Cast<MS::ParentalLocksMenu>(widgets->FindForm(WinIDs::WIN_ID_ParentalLocks));
  ASSERT_NE(locks, nullptr);
  // The rating limits editor opens from the locks page.
  PressOn(locks, locks->Rows[MS::ParentalLocksMenu::EditRatingLimits], Core::Ok);
  // The editor is searched for by class among the popup views and not by a window number. If the
  // list is empty the flag stays false and the test fails.
  bool editor = false;
  for (Core::View* view = popups->FirstView; view; view = view->NextView)
    editor = editor || Ew::Cast<ParentalLocks::EditRatingLimits>(view) != nullptr;
  EXPECT_TRUE(editor);
  Press(Core::Exit);
  Settle();

  page = Open<MS::PreferencesMenu>();
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MS::PreferencesMenu::PINSetting], Core::Ok);
  ask = Ew::Cast<NMS::EnterPinDialog>(Popup(WinIDs::WIN_ID_PinEntry));
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->EnterPinType, NMS::PinTypePINSetting);
  for (uint16_t key : {Core::Key2, Core::Key4, Core::Key6, Core::Key8}) Press(key);
  Settle();
  // The cast makes sure that the PIN led on to the PIN page itself, and not merely to some form
  // under that number.
  EXPECT_NE(Ew::Cast<MS::PINSettingMenu>(widgets->FindForm(WinIDs::WIN_ID_PINSettingMenu)), nullptr);
}

TEST_F(SetupPagesTest, AutoTuningHandsTheScanConfirmationValueThreeAndAPinGuardsItAndTheReset) {
  Start();
  auto* page = Open<MS::SetupMenu>();
  ASSERT_NE(page, nullptr);
  // A precondition for the rest: off a tuner the Auto Tuning row is greyed, and the key press
  // below would have nothing to open.
  ASSERT_TRUE(device->IsTunerSource());
  EXPECT_EQ(DisabledRows(page), std::vector<std::string>{});
  EXPECT_EQ(page->Rows[MS::SetupMenu::ResetTV]->NextState, Confirm);
  EXPECT_EQ(page->Rows[MS::SetupMenu::ResetTV]->OptionType, NMS::ConfirmTypeResetTV);
  PressOn(page, page->Rows[MS::SetupMenu::AutoTuning], Core::Ok);
  auto* confirm = Ew::Cast<Channels::AutoTuningConfirmDialog>(Popup(WinIDs::WIN_ID_AutoTuningConfirmDialog));
  ASSERT_NE(confirm, nullptr);
  // The 3 is the option value of the Auto Tuning row in the table, handed on to the dialog as its
  // type.
  EXPECT_EQ(confirm->ConfirmType, 3);
  Press(Core::Exit);
  Settle();

  SetPin();
  page = Open<MS::SetupMenu>();
  ASSERT_NE(page, nullptr);
  // With a PIN the next screen and the option value change together. The value is read by the
  // dialog that opens, so a confirmation type passed to the PIN dialog would ask for the PIN on
  // the wrong purpose.
  EXPECT_EQ(page->Rows[MS::SetupMenu::ResetTV]->NextState, &NMS::EnterPinDialog::EwClass);
  EXPECT_EQ(page->Rows[MS::SetupMenu::ResetTV]->OptionType, NMS::PinTypeResetTV);
  PressOn(page, page->Rows[MS::SetupMenu::AutoTuning], Core::Ok);
  auto* ask = Ew::Cast<NMS::EnterPinDialog>(Popup(WinIDs::WIN_ID_PinEntry));
  ASSERT_NE(ask, nullptr);
  // The PIN step is put in front of the confirmation and does not replace it: once the digits are
  // accepted, the same confirmation opens as without a PIN.
  EXPECT_EQ(ask->EnterPinType, NMS::PinTypeChannelScan);
  for (uint16_t key : {Core::Key2, Core::Key4, Core::Key6, Core::Key8}) Press(key);
  Settle();
  EXPECT_NE(Popup(WinIDs::WIN_ID_AutoTuningConfirmDialog), nullptr);
}

TEST_F(SetupPagesTest, OffATunerTheTuningRowsAndTheTunerOnlyRowsAreGreyed) {
  Start();
  ASSERT_TRUE(ShowSourceOfType(Constants::SOURCE_TYPE_HDMI));
  auto* setup = Open<MS::SetupMenu>();
  ASSERT_NE(setup, nullptr);
  // The extra parentheses around the expected list are required. The preprocessor splits macro
  // arguments at commas inside braces, but not at commas inside parentheses.
  EXPECT_EQ(DisabledRows(setup),
            (std::vector<std::string>{"ANT/CABLE In", "Auto Tuning", "Manual Tuning", "Quick Setup"}));
  setup->Close();
  auto* tv = Open<MS::TVSettingsMenu>();
  ASSERT_NE(tv, nullptr);
  EXPECT_EQ(DisabledRows(tv),
            (std::vector<std::string>{"Channel Options", "Closed Captions Settings", "Channel Tuning Mode"}));
  tv->Close();
  auto* av = Open<MS::AVConnectionMenu>();
  ASSERT_NE(av, nullptr);
  // With HDMI in front nothing on this page is greyed, although the same source greys rows on the
  // two pages before.
  EXPECT_EQ(DisabledRows(av), std::vector<std::string>{}) << "HDMI settings on an HDMI input";
}

TEST_F(SetupPagesTest, ANetApplicationInFrontGreysWhatWouldDisturbIt) {
  TVCTL_AddActiveApp(3, "netflix", 0);
  Start();
  // The device is made to read the application list again before a page opens, so that the pages
  // find the added application when they decide what to grey.
  device->RefreshActiveAppStatus();
  // The applications page drops Auto Demo at location 0. It has to be present here, since the
  // expected list names it among the greyed rows.
  device->OnSetLocation(1);
  struct Case {
    XClass page;
    std::vector<std::string> disabled;
  } cases[] = {
      {&MS::SetupMenu::EwClass, {"Software Upgrade", "Reset TV"}},
      {&MS::PreferencesMenu::EwClass, {"Wallpaper Setup", "Parental Control and Locks"}},
      {&MS::ApplicationsMenu::EwClass, {"Media Player", "Channel Browser", "Favorites Browser", "Auto Demo"}},
      {&MS::NetflixSetupMenu::EwClass, {"Deactivation"}},
  };
  for (const Case& c : cases) {
    MS::ThirdMenu* page = OpenPage(c.page);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(TestSupport::A(page->Caption));
    // The whole list is compared, so the test also fails when a page greys a row that the
    // application does not affect.
    EXPECT_EQ(DisabledRows(page), c.disabled);
    page->Close();
  }
}

TEST_F(SetupPagesTest, AnApplicationLaunchLogsItsIdAndModeAndClosesEveryMenu) {
  Start();
  struct Case {
    // The row to press, and the kind and name the service manager must receive. The name is not
    // always the caption in lower case: the YouTube row launches under another one.
    int32_t row;
    int32_t kind;
    const char* name;
  } cases[] = {{MS::DummyMenu::YouTube, 2, "ytleanback"}, {MS::DummyMenu::VUDU, 4, "vudu"},
               {MS::DummyMenu::Pandora, 2, "pandora"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t before = Launches().size();
    auto* page = Open<MS::DummyMenu>();
    ASSERT_NE(page, nullptr);
    PressOn(page, page->Rows[c.row], Core::Ok);
    std::vector<Launch> launches = Launches();
    // Exactly one more than before: a press that launched twice would fail just as one that
    // launched nothing.
    ASSERT_EQ(launches.size(), before + 1);
    EXPECT_EQ(launches.back().kind, c.kind);
    EXPECT_EQ(launches.back().name, c.name);
    EXPECT_EQ(launches.back().mode, 2) << "mode flag false";
    // For the VUDU row this gives "TVSM_LaunchApp 4 vudu 2". The event shows what was sent, and
    // this line shows that the service manager took it in.
    std::string logged = "TVSM_LaunchApp " + std::to_string(c.kind) + " " + c.name + " 2";
    EXPECT_TRUE(TVCTL_HasRequest(logged.c_str())) << "the service manager logs the launch";
    EXPECT_FALSE(menus->MenuOpen());
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DummyMenu), nullptr);
  }
  // The widgets from the applications page; in 3D only the message.
  size_t before = Launches().size();
  auto* apps = Open<MS::ApplicationsMenu>();
  ASSERT_NE(apps, nullptr);
  // This row launches straight from the applications page, without a page in between, and has to
  // close the menus in the same way.
  PressOn(apps, apps->Rows[MS::ApplicationsMenu::Kestrin], Core::Ok);
  ASSERT_EQ(Launches().size(), before + 1);
  EXPECT_EQ(Launches().back().name, "kestrinmenu");
  EXPECT_FALSE(menus->MenuOpen());
}

// The setting is one 32-bit mask with a bit for each source id. The test loads a lineup of its
// own, presses Right once on each row and checks after each press that one bit changed and the
// others did not.
TEST_F(SetupPagesTest, TheNoSignalPageTogglesExactlyTheBitOfEachSource) {
  // Six sources; in the second set one has an id the 32-bit mask has no bit for.
  struct Case {
    const char* name;
    std::vector<int32_t> ids;
  } cases[] = {{"ids below 32", {0, 29, 5, 15, 21, 31}}, {"an id of 40", {0, 29, 5, 15, 21, 40}}};
  // The types by position, shared by both lineups, so that the two differ only in the last id.
  const int32_t types[] = {1, 12, 2, 5, 6, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char path[512] = "";
    // Turns the path as the set knows it into one that can be opened here; the simulator is then
    // given the same result to load.
    ASSERT_EQ(0, TV_PrepareSetPath("/mnt/nvram/six_sources.txt", path, sizeof path));
    {
      std::FILE* file = std::fopen(path, "w");
      ASSERT_NE(file, nullptr);
      // One line per source with its id, its type, a 1 and a numbered name. The second source of
      // either lineup becomes "source 29 12 1 Input 2".
      for (size_t i = 0; i < c.ids.size(); ++i) std::fprintf(file, "source %d %d 1 Input %zu\n", c.ids[i], types[i], i + 1);
      std::fprintf(file, "range ant 2 36\nrange cable 2 99\n");
      // Closing writes out what is still buffered, so it has to come before the simulator reads
      // the file.
      std::fclose(file);
    }
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(path, error, sizeof error)) << error;
    // The application is started anew after the lineup is loaded, so that it takes its sources
    // from the new file. The count below confirms that it did.
    Stop();
    Start();
    ASSERT_EQ(device->GetValidSourceNum(), 6);
    // In this pattern the bits 0, 5, 15, 21, 29 and 31 are clear, so each row that can be stored
    // begins at 0 and is switched to 1. Set bits next to them, such as 4 and 30, would reveal a
    // change to a neighbour.
    const int32_t start = 0x5A5A5A5A;
    device->OnSetNoSignalPowerDown(start);
    auto* page = Open<MS::NoSignalPowerDownMenu>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->ItemsNum, 6);
    EXPECT_EQ(page->GetCount(), 6);
    // Each missing row takes 26 off the full height of 258, so six rows leave 258 - 52 = 206.
    EXPECT_EQ(Core::RectHeight(page->Bounds), 258 - 2 * 26) << "two rows short of a full page";
    // Collects the bits the loop has switched, for the comparison of the whole mask at the end.
    uint32_t toggled = 0;
    for (int32_t i = 0; i < 6; ++i) {
      auto* row = Ew::Cast<MS::SubMenuItemValueSelect>(page->GetCtrlAt(i));
      ASSERT_NE(row, nullptr);
      int32_t id = c.ids[static_cast<size_t>(i)];
      SCOPED_TRACE(id);
      EXPECT_EQ(TestSupport::A(row->Text), TestSupport::A(device->GetSourceName(id)));
      // Shifting a 32-bit value by 40 is undefined in C++, so this is settled before each shift
      // that uses the id, here and below.
      bool storable = id < 32;
      int32_t expected = storable ? (static_cast<uint32_t>(start) >> id) & 1u : 0;
      EXPECT_EQ(row->Value, expected);
      // The row of such a source is still listed, but greyed, because there is no bit to hold its
      // value.
      EXPECT_EQ(row->IsDisabled, !storable);
      int32_t before = device->OnGetNoSignalPowerDown();
      PressOn(page, row, Core::Right);
      int32_t after = device->OnGetNoSignalPowerDown();
      if (storable) {
        // The exclusive or of the mask before and after leaves just the bits that changed. For id
        // 5 that must be 0x20 and nothing else. The comparison is unsigned because with bit 31 set
        // the mask is negative as a signed number.
        EXPECT_EQ(static_cast<uint32_t>(before ^ after), 1u << id) << "exactly this source's bit";
        EXPECT_EQ(row->Value, 1 - expected);
        toggled |= 1u << id;
      } else {
        EXPECT_EQ(after, before) << "no other source's bit is touched";
      }
    }
    // In the first lineup the six presses add up to 0xA0208021, which turns 0x5A5A5A5A into
    // 0xFA7ADA7B. In the second, bit 31 is not among them because id 40 has no bit.
    EXPECT_EQ(static_cast<uint32_t>(device->OnGetNoSignalPowerDown()), static_cast<uint32_t>(start) ^ toggled)
        << "bits of ids without an item are kept";
    page->Close();
    Settle();
  }
}

TEST_F(SetupPagesTest, ACaptionColourEqualToItsBackgroundIsSkippedAndTheSampleGoesWithThePage) {
  Start();
  auto* page = Open<MS::DigitalCCMenu>();
  ASSERT_NE(page, nullptr);
  int shown = 0, x = 0, y = 0;
  char text[32] = "";
  XPMSIM_GetSampleCaption(&shown, text, sizeof text, &x, &y);
  // Opening the page is enough to show the sample; no row has been touched yet.
  EXPECT_EQ(shown, 1);
  EXPECT_STREQ(text, "ABC123");
  EXPECT_EQ(x, 350);
  EXPECT_EQ(y, 50);

  // The rows are held as plain menu rows, and the choice index and count belong to the derived
  // class, hence the casts.
  auto* textRow = Ew::Cast<MS::SubMenuItemValueSelect>(page->Rows[MS::DigitalCCMenu::CaptionTextColor].get());
  auto* backgroundRow = Ew::Cast<MS::SubMenuItemValueSelect>(page->Rows[MS::DigitalCCMenu::BackgroundColor].get());
  ASSERT_NE(textRow, nullptr);
  ASSERT_NE(backgroundRow, nullptr);
  // With four choices or more, index 3 exists for the step past the background, and the last index
  // differs from the 2 used first.
  ASSERT_GE(textRow->ChoiceCount, 4);
  int32_t last = textRow->ChoiceCount - 1;
  // Background on 2, text on 1: one step on lands past the background.
  while (backgroundRow->ChoiceIndex != 2) PressOn(page, backgroundRow, Core::Right);
  while (textRow->ChoiceIndex != 1) PressOn(page, textRow, Core::Right);
  // The next index would be 2, which the background holds, so the step goes on to 3. The press to
  // the left below crosses the same gap from 3 back to 1.
  PressOn(page, textRow, Core::Right);
  EXPECT_EQ(textRow->ChoiceIndex, 3) << "forward past the background";
  PressOn(page, textRow, Core::Left);
  EXPECT_EQ(textRow->ChoiceIndex, 1) << "back past the background";
  // Background on the last colour, text on 0: Left wraps onto it and skips back.
  while (backgroundRow->ChoiceIndex != last) PressOn(page, backgroundRow, Core::Right);
  while (textRow->ChoiceIndex != 0) PressOn(page, textRow, Core::Left);
  PressOn(page, textRow, Core::Left);
  // Left from 0 wraps to the last index. The background is there, so the step continues in the
  // same direction to the one before it.
  EXPECT_EQ(textRow->ChoiceIndex, last - 1);
  EXPECT_NE(textRow->ChoiceIndex, backgroundRow->ChoiceIndex);

  page->Close();
  Settle();
  XPMSIM_GetSampleCaption(&shown, text, sizeof text, &x, &y);
  EXPECT_EQ(shown, 0);
  // However the page closes, the sample goes.
  struct Way {
    // A key of 0 stands for pressing nothing and letting the page time out.
    const char* name;
    uint16_t key;
  } ways[] = {{"Back", Core::Return}, {"EXIT", Core::Exit}, {"time-out", 0}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    page = Open<MS::DigitalCCMenu>();
    ASSERT_NE(page, nullptr);
    XPMSIM_GetSampleCaption(&shown, text, sizeof text, &x, &y);
    ASSERT_EQ(shown, 1);
    // Without a key the wait is the page's own time-out plus 100, so the test follows the page if
    // its time-out is changed.
    if (way.key != 0)
      Press(way.key);
    else
      Wait(page->TimeOutValue + 100);
    Settle();
    // Checked before the sample, to show that the page really went away in the manner being tried.
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DigitalCCMenu), nullptr);
    XPMSIM_GetSampleCaption(&shown, text, sizeof text, &x, &y);
    EXPECT_EQ(shown, 0);
  }
}

TEST_F(SetupPagesTest, ControllingRowsGreyTheirDependentsAtOnce) {
  Start();
  // HDMI-CEC off: its three rows, the speaker and the browser's device list.
  device->OnSetEnableUlmar(1);
  // The dependent values are switched on before the page opens; otherwise their being off later
  // would prove nothing.
  device->OnSetAmplifierControl(1);
  device->OnSetUlmarLinkList(1);
  auto* cec = Open<MS::CECSetupMenu>();
  ASSERT_NE(cec, nullptr);
  EXPECT_EQ(DisabledRows(cec), std::vector<std::string>{});
  PressOn(cec, cec->Rows[MS::CECSetupMenu::EnableCEC], Core::Right);
  EXPECT_EQ(device->OnGetEnableUlmar(), 0);
  // Read from the page that is still open: the rows have to be greyed by the switch itself,
  // without the page being opened again.
  EXPECT_EQ(DisabledRows(cec), (std::vector<std::string>{"TV Auto Power", "Auto Standby", "Amplifier Control",
                                                         "Speaker Preference"}));
  // The device list of the channel browser is changed on the device itself, although its row
  // belongs to a different page.
  EXPECT_EQ(device->OnGetUlmarLinkList(), 0);
  cec->Close();

  // Auto aspect off switches the stretch off and greys it.
  device->OnSetAutoAspect(1);
  device->OnSetStretch43(1);
  auto* display = Open<MS::DisplaySettingsMenu>();
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->Rows[MS::DisplaySettingsMenu::Stretch43]->IsDisabled);
  PressOn(display, display->Rows[MS::DisplaySettingsMenu::AutoAspect], Core::Right);
  EXPECT_EQ(device->OnGetAutoAspect(), 0);
  // Greying the row is not enough: the stretch value is reset too, so it does not stay in effect
  // where the viewer can no longer change it.
  EXPECT_EQ(device->OnGetStretch43(), 0);
  EXPECT_TRUE(display->Rows[MS::DisplaySettingsMenu::Stretch43]->IsDisabled);
  display->Close();

  // Auto input: its rows follow the switch, the picture the focused row.
  device->OnSetEnableAutoInput(0);
  auto* autoInput = Open<MS::AutoInputMenu>();
  ASSERT_NE(autoInput, nullptr);
  EXPECT_EQ(DisabledRows(autoInput), (std::vector<std::string>{"TV", "CABLE/SAT", "BD/DVD", "AUX", "Reset"}));
  PressOn(autoInput, autoInput->Rows[MS::AutoInputMenu::EnableAutoInput], Core::Right);
  EXPECT_EQ(DisabledRows(autoInput), std::vector<std::string>{});
  // The key is 0 because only the focus matters here: the picture follows the focused row, not its
  // value.
  PressOn(autoInput, autoInput->Rows[MS::AutoInputMenu::BDDVD], 0);
  EXPECT_EQ(autoInput->DevicePicture.Bitmap.get(), SkinBin::Art::Bitmap(Bitmaps::AutoInputBD));
  // Reset stands for no device, so focusing it brings back the base picture in place of the one
  // for BD/DVD.
  autoInput->OnSetFocus(autoInput->Rows[MS::AutoInputMenu::Reset]);
  Settle();
  EXPECT_EQ(autoInput->DevicePicture.Bitmap.get(), SkinBin::Art::Bitmap(Bitmaps::AutoInputBase));
  autoInput->Close();

  // The on-timer: off leaves only the switch and Done.
  device->OnSetEnableTimer(0);
  auto* timer = Open<MS::OnTimerMenu>();
  ASSERT_NE(timer, nullptr);
  // The space at the end of the last caption belongs to the text of the row, as in the table, and
  // the comparison is exact.
  EXPECT_EQ(DisabledRows(timer), (std::vector<std::string>{"Input", "Channel", "Volume", "Time until Power On "}));
}

TEST_F(SetupPagesTest, AVConnectionKeepsTheAudioRowsOfItsSeries) {
  Start();
  struct Case {
    // The series and the rows it leaves, in page order. Of the eight rows in the table, series 0
    // keeps two audio rows, series 2 three others, and series 5 neither group; the remaining three
    // rows are common to them.
    int32_t series;
    std::vector<std::string> rows;
  } cases[] = {
      {0, {"Input Labeling", "Video1/Nerith HD1 Audio", "PC/HDMI3 Audio", "HDMI Settings", "Digital Audio Output"}},
      {2, {"Input Labeling", "Side Shared Audio", "Rear Shared Audio", "Shared PC Input", "HDMI Settings",
           "Digital Audio Output"}},
      {5, {"Input Labeling", "HDMI Settings", "Digital Audio Output"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.series);
    device->OnSetSeriesType(static_cast<uint16_t>(c.series));
    auto* page = Open<MS::AVConnectionMenu>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(RowTexts(page), c.rows);
    // The page's own count must agree with the rows it really shows after the others are dropped.
    EXPECT_EQ(page->ItemsNum, static_cast<int32_t>(c.rows.size()));
    page->Close();
  }
}

TEST_F(SetupPagesTest, InThreeDTheWidgetsOnlyShowWhyNot) {
  Start();
  // 3D is switched on before the row is pressed. The widgets row itself stays usable in 3D; what
  // changes is what pressing it does.
  XPM_3DTV_SetMode(3);
  XPM_3DTV_SetOutput(1);
  size_t before = Launches().size();
  auto* apps = Open<MS::ApplicationsMenu>();
  ASSERT_NE(apps, nullptr);
  PressOn(apps, apps->Rows[MS::ApplicationsMenu::Widgets], Core::Ok);
  EXPECT_EQ(Launches().size(), before) << "nothing launched";
  // The menus close here as they do after a launch, so the message bar is not covered by them.
  EXPECT_FALSE(menus->MenuOpen());
  auto* bar = Ew::Cast<NMS::DirectMessageBar>(Popup(WinIDs::WIN_ID_DirectMessageBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, 32);
  // Mode and output are kept by the platform and not by the page, so the test puts them back
  // itself.
  XPM_3DTV_SetOutput(0);
  XPM_3DTV_SetMode(1);
}

TEST_F(SetupPagesTest, ApplicationRowsFollowTheSetsListsMediaAndLocation) {
  Start();
  // At home there is no demo; the browsers need their lists.
  device->OnSetLocation(0);
  device->OnSetFavoritesList(0);
  auto* apps = Open<MS::ApplicationsMenu>();
  ASSERT_NE(apps, nullptr);
  // Compared with the table, Dummy and Auto Demo are missing, while the other seven rows keep
  // their order.
  EXPECT_EQ(RowTexts(apps), (std::vector<std::string>{"Widgets", "Kestrin", "Media Player", "Channel Browser",
                                                      "Favorites Browser", "On Timer", "Sleep Timer"}));
  EXPECT_TRUE(apps->Rows[MS::ApplicationsMenu::FavoritesBrowser]->IsDisabled);
  // The number of lists depends on the set, so the expectation is derived from the device and not
  // written down as a fixed value.
  EXPECT_EQ(apps->Rows[MS::ApplicationsMenu::ChannelBrowser]->IsDisabled, device->GetCBListsNum() == 0);
  apps->Close();
  device->OnSetFavoritesList(1);
  // Starts from a list other than the favourites, so that the 3 found afterwards can only come
  // from pressing the row.
  device->OnSetCurrentCBList(0);
  apps = Open<MS::ApplicationsMenu>();
  ASSERT_NE(apps, nullptr);
  ASSERT_FALSE(apps->Rows[MS::ApplicationsMenu::FavoritesBrowser]->IsDisabled);
  PressOn(apps, apps->Rows[MS::ApplicationsMenu::FavoritesBrowser], Core::Ok);
  EXPECT_EQ(device->OnGetCurrentCBList(), 3) << "the favourites list";
  EXPECT_NE(Popup(WinIDs::WIN_ID_ChBrowserDialog), nullptr);
  Press(Core::Exit);
  Settle();

  // Without a medium the media kinds are greyed; Setup is not.
  auto* media = Open<MS::AppMediaPlayerMenu>();
  ASSERT_NE(media, nullptr);
  auto* bridge = Ew::GetAutoObject<Media::MediaWrapper>(Media::Wrapper);
  // Local media and registered servers count together: a single server with no medium plugged in
  // is enough to free the three rows.
  bool none = bridge->GetMediumCount() + bridge->GetRegisteredServerCount() < 1;
  EXPECT_EQ(media->Rows[MS::AppMediaPlayerMenu::Photo]->IsDisabled, none);
  EXPECT_EQ(media->Rows[MS::AppMediaPlayerMenu::Movie]->IsDisabled, none);
  EXPECT_EQ(media->Rows[MS::AppMediaPlayerMenu::Music]->IsDisabled, none);
  EXPECT_FALSE(media->Rows[MS::AppMediaPlayerMenu::Setup]->IsDisabled);
  media->Close();

  // The demo starts only with the sticker demo on, and closes the menus.
  device->OnSetStickerDemo(0);
  auto* demo = Open<MS::AutoDemoMenu>();
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(demo->Rows[MS::AutoDemoMenu::StartDemo]->IsDisabled);
  // Switching the sticker demo on must free the start row on the open page, since the next press
  // relies on it.
  PressOn(demo, demo->Rows[MS::AutoDemoMenu::StickerDemo], Core::Right);
  ASSERT_FALSE(demo->Rows[MS::AutoDemoMenu::StartDemo]->IsDisabled);
  PressOn(demo, demo->Rows[MS::AutoDemoMenu::StartDemo], Core::Ok);
  EXPECT_TRUE(device->OnGetStartDemo());
  EXPECT_FALSE(menus->MenuOpen());
  // The demo flag sits on the device, so it is cleared here and not left set after the test.
  device->OnSetStartDemo(false);
}

TEST_F(SetupPagesTest, DoneWritesTheOnTimerAndLeavesThePage) {
  Start();
  device->OnSetEnableTimer(0);
  auto* page = Open<MS::OnTimerMenu>();
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MS::OnTimerMenu::Done], Core::Ok);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_OnTimerMenu), nullptr) << "Done leaves as Back does";
  // Done also writes when the timer is off. The stored start is then 0, which distinguishes it
  // from the instant written for an enabled timer.
  EXPECT_EQ(store->GetInteger(S("OnTimer_Time")), 0) << "a disabled timer keeps no start";
  // Seven set bits, one for each day of the week.
  EXPECT_EQ(device->OnGetTimerDaysOfWeek(), 0x7F) << "every day";
  EXPECT_EQ(device->OnGetTimerDuration(), 0);

  // Enabling it frees its rows; the channel only for the timer's tuner input.
  page = Open<MS::OnTimerMenu>();
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MS::OnTimerMenu::EnableOnTimer], Core::Right);
  ASSERT_EQ(device->OnGetEnableTimer(), 1);
  // Each round first compares the Channel row with the input now chosen and then moves on to the
  // next input. The second round thus checks that the row followed the change made by the first.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    // Source 0 is the timer's tuner input, the only one for which a channel has a meaning.
    bool tuner = device->OnGetTimerSource() == 0;
    EXPECT_EQ(DisabledRows(page), tuner ? std::vector<std::string>{} : std::vector<std::string>{"Channel"});
    PressOn(page, page->Rows[MS::OnTimerMenu::Input], Core::Right);
  }
}

// The page edits the on-timer, whichever timer a recording dialog chose
// last, and Done gives the middleware's record the start it wakes the set at.
TEST_F(SetupPagesTest, DoneWritesTheOnTimersStartIntoItsRecordAndNoOtherTimer) {
  Start();
  // Reads the record of a timer as 32-bit words. The list is filled with -99 beforehand, so a
  // timer that could not be read differs from one whose record is all zeros.
  auto words = [](int id) {
    XPM_TimerRecord record{};
    std::vector<int32_t> out(XPM_TIMER_RECORD_SIZE / 4, -99);
    if (XPM_GetTimer(id, &record) == 0) std::memcpy(out.data(), record.bytes, XPM_TIMER_RECORD_SIZE);
    return out;
  };
  constexpr int kRecording = 3;
  XPM_TimerRecord blank{};
  // A blank record is stored first, so that the later comparison is made on a timer that exists.
  ASSERT_EQ(XPM_SetTimer(kRecording, blank), 0);
  // Leaves the recording timer as the active one, as a recording dialog would. If the page wrote
  // to the active timer, this record would be the one to change.
  device->OnSetActiveTimerId(kRecording);
  const std::vector<int32_t> recording = words(kRecording);
  device->OnSetEnableTimer(0);
  auto* page = Open<MS::OnTimerMenu>();
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MS::OnTimerMenu::EnableOnTimer], Core::Right);
  // The start is computed from the current time at some point during the press. Taking the time on
  // both sides of it gives limits that hold however long the press takes.
  const int64_t before = device->GetCurrentTime()->GetTicks();
  PressOn(page, page->Rows[MS::OnTimerMenu::Done], Core::Ok);
  const int64_t after = device->GetCurrentTime()->GetTicks();
  EXPECT_EQ(words(kRecording), recording) << "the recording timer is left as it was";
  // Timer 0 is the record of the on-timer, whichever timer is active.
  const std::vector<int32_t> on = words(0);
  auto* start = Ew::New<Structures::LocalTime>();
  // The start is put together from its words in the record, so that it can be compared as one
  // point in time. Comparing hours and minutes separately would fail when the ten minutes pass an
  // hour or midnight.
  start->Second = on[2], start->Minute = on[3], start->Hour = on[4], start->Day = on[5], start->Month = on[6],
  start->Year = on[7], start->DaylightSaving = on[10];
  EXPECT_EQ(on[1], 1) << "enabled";
  EXPECT_EQ(on[19], 4) << "once";
  EXPECT_EQ(on[14], 0x7F) << "every day";
  // "Time until Power On" shows 00:10 on a timer that was off.
  EXPECT_GE(start->GetTicks(), before + 600);
  EXPECT_LE(start->GetTicks(), after + 600);
  // The store and the timer record each hold the start, in different forms. Converting the record
  // to network seconds shows that both name the same moment.
  EXPECT_EQ(store->GetInteger(S("OnTimer_Time")), device->NetworkSecondsOf(start)) << "the start's instant";
}

TEST_F(SetupPagesTest, CaptionAndNetworkRowsFollowTheirSwitches) {
  Start();
  struct Case {
    int32_t state;
    std::vector<std::string> disabled;
  } cases[] = {{2, {"Analog CC Mode", "Digital CC Settings"}}, {1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    device->SetCCState(c.state);
    auto* page = Open<MS::ClosedCaptionMenu>();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> disabled = DisabledRows(page);
    // In state 2 both dependent rows are greyed, so the list is known in advance. In state 1 which
    // one is greyed depends on the channel, so only the number and the exclusion of the switch
    // itself can be checked.
    if (c.state == 2) {
      EXPECT_EQ(disabled, c.disabled);
    } else {
      // One of the two sub-rows, by the channel watched.
      ASSERT_EQ(disabled.size(), 1u);
      EXPECT_NE(disabled[0], "Closed Captions");
    }
    page->Close();
  }

  auto* network = Open<MS::NetworkSetupMenu>();
  ASSERT_NE(network, nullptr);
  OD::OptionDataClass* type = MS::RowOption(OD::OPTION_TYPE_NETWORK_TYPE);
  ASSERT_NE(type, nullptr);
  // The starting value is read from the option behind the row instead of being assumed. A value of
  // 0 means wired, and an option without an object behind it counts as not wired.
  bool wired = type->RefValue.Object && EwOnGetInt32(type->RefValue) == 0;
  EXPECT_EQ(network->Rows[MS::NetworkSetupMenu::WirelessSetup]->IsDisabled, wired);
  PressOn(network, network->Rows[MS::NetworkSetupMenu::NetworkType], Core::Right);
  // One step to the right moves to the other kind of network, so the wireless row must now be in
  // the opposite state, on the same open page.
  EXPECT_EQ(network->Rows[MS::NetworkSetupMenu::WirelessSetup]->IsDisabled, !wired);
}

TEST_F(SetupPagesTest, TheHiddenHdmiPageOpensOnlyFromTheFrontPanelCombination) {
  Start();
  auto* page = Open<MS::HDMISettingsMenu>();
  ASSERT_NE(page, nullptr);
  // The pressed key of the pair from the remote, or without its partner held, is an ordinary key.
  for (bool frontPanel : {false, true}) {
    auto* key = Ew::New<Events::XPM_EVENT_KEY>();
    // The event is built by hand because the page looks at where the key came from as well as at
    // its code. The loop first sends it as from the remote and then as from the front panel with
    // no other key held.
    key->Initialize(MS::HDMISettingsMenu::HiddenPressedKey, true);
    key->FrontPanel = frontPanel ? 1 : 0;
    page->DispatchEvent(key);
    Settle();
    EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HDMIInputModeMenu), nullptr) << frontPanel;
  }
  // Right from the front panel while the panel's MENU is held.
  page->OnSetFocus(page->Rows[MS::HDMISettingsMenu::RGBRange]);
  Settle();
  // The partner key has to be held before the event is dispatched, because the page looks at its
  // state while handling the pressed key. It is released straight afterwards so that the following
  // keys are ordinary ones.
  ASSERT_EQ(TVCTL_HoldPanelKey(260, 1), 0);
  auto* combination = Ew::New<Events::XPM_EVENT_KEY>();
  combination->Initialize(MS::HDMISettingsMenu::HiddenPressedKey, true);
  combination->FrontPanel = 1;
  // Getting the page itself back means that it took the key, and that the focused row did not use
  // it to change its value.
  EXPECT_EQ(page->DispatchEvent(combination), page);
  TVCTL_HoldPanelKey(260, 0);
  Settle();
  auto* hidden = Ew::Cast<MS::HDMIInputModeMenu>(widgets->FindForm(WinIDs::WIN_ID_HDMIInputModeMenu));
  ASSERT_NE(hidden, nullptr);
  // The hidden page takes the place of the HDMI page instead of lying on top of it, so Back has to
  // open that page again.
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HDMISettingsMenu), nullptr);
  EXPECT_EQ(hidden->Rows[0]->Bounds.Point1.X, 20);
  EXPECT_EQ(hidden->Rows[0]->Bounds.Point1.Y, 70);
  // Back returns to the HDMI page on the row it left.
  Press(Core::Return);
  Settle();
  auto* back = Ew::Cast<MS::HDMISettingsMenu>(widgets->FindForm(WinIDs::WIN_ID_HDMISettingsMenu));
  ASSERT_NE(back, nullptr);
  // The focus was put on this row before the combination, so finding it there shows that the page
  // remembered it although it had been closed.
  EXPECT_EQ(back->Focus.get(), back->Rows[MS::HDMISettingsMenu::RGBRange].get());
}

TEST_F(SetupPagesTest, ANewMenuLanguageRelabelsTheSetupPageAndItsHelp) {
  Start();
  auto* page = Open<MS::SetupMenu>();
  ASSERT_NE(page, nullptr);
  PressOn(page, page->Rows[MS::SetupMenu::MenuLanguage], Core::Right);
  Settle();
  // The next language of the choice is Spanish.
  EXPECT_EQ(TestSupport::Utf8(page->Caption), "CONFIGURACIÓN");
  EXPECT_EQ(TestSupport::Utf8(page->Rows[MS::SetupMenu::AutoTuning]->Text), "Sintonía automática");
  // The help texts are stored on each row and have to be renewed as well. They differ by kind of
  // row: a choice row offers to edit, an entry row to enter.
  EXPECT_EQ(TestSupport::A(page->Rows[MS::SetupMenu::MenuLanguage]->HelpString), "Editar,Regresar");
  EXPECT_EQ(TestSupport::A(page->Rows[MS::SetupMenu::AutoTuning]->HelpString), "Entrar,Regresar");
  PressOn(page, page->Rows[MS::SetupMenu::MenuLanguage], Core::Left);
  Settle();
  EXPECT_EQ(TestSupport::A(page->Caption), "SETUP");
  // The language belongs to the runtime and not to the page, so it is set back explicitly for
  // whatever runs next.
  EwSetLanguage(0);
}

// Every page as the viewer sees it, and its texts in every language.
std::vector<XClass> AllPages() {
  // Taken from the table, so a page added there is covered by the picture and text checks without
  // further changes.
  std::vector<XClass> pages;
  for (const PageCase& c : PageTable()) pages.push_back(c.page);
  return pages;
}

// "option_page_" and the caption in lower case, words joined by "_".
std::string ReferenceName(MS::ThirdMenu* page) {
  // Runs of other characters become a single underscore: "HDMI-CEC Control Setup" gives
  // "option_page_hdmi_cec_control_setup". The name follows the caption, so it only matches the
  // reference pictures while the menus are in English, and two pages with the same caption would
  // share a picture.
  std::string name = "option_page";
  // True at the start, so the first word is also set off from the prefix. The underscore is
  // written only when a further letter or digit comes, so the name does not end in one.
  bool gap = true;
  for (char c : TestSupport::A(page->Caption)) {
    // The cast is needed because these functions are undefined for negative values, which a plain
    // char can hold for accented letters.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap) name += '_';
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

TEST_F(SetupPagesTest, EveryPageAsTheViewerSeesIt) {
  Start();
  // Series 3 keeps the 3D, IR Control and POWER LED rows, and the location below keeps Auto Demo,
  // so the pictures show the pages with these rows present.
  device->OnSetSeriesType(3);
  device->OnSetLocation(1);
  // Sets the lowest 22 bits, so the switches on the no-signal page start from a known state and
  // its picture does not depend on a stored value.
  device->OnSetNoSignalPowerDown(0x3FFFFF);
  for (XClass pageClass : AllPages()) {
    MS::ThirdMenu* page = OpenPage(pageClass);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(TestSupport::A(page->Caption));
    Settle();
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), ReferenceName(page).c_str()));
    // Closed before the next one opens, so that no page is left in the next picture.
    page->Close();
    Settle();
  }
}

TEST_F(SetupPagesTest, EveryTextFitsInEachLanguage) {
  Start();
  device->OnSetSeriesType(3);
  device->OnSetLocation(1);
  // The language is set before the pages are opened, so each page is checked with the texts it
  // builds in that language.
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    for (XClass pageClass : AllPages()) {
      MS::ThirdMenu* page = OpenPage(pageClass);
      ASSERT_NE(page, nullptr);
      SCOPED_TRACE(TestSupport::A(page->Caption));
      // Each row is focused in turn, because moving the focus can change what the page shows. The
      // whole page is checked each time, and the index in the message tells which row had the
      // focus.
      for (int32_t i = 0; i < page->GetCount(); ++i) {
        page->OnSetFocus(page->GetCtrlAt(i));
        Settle();
        EXPECT_EQ(TestSupport::TextsThatDoNotFit(page), std::vector<std::string>{}) << i;
      }
      page->Close();
      Settle();
    }
  }
  EwSetLanguage(0);
}

}  // namespace
}  // namespace MenuFlowTests
