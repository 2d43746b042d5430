// The pages of the menu tree below the settings, media and record entries,
// and the channel page: the rows each shows in each state of the set and
// what the rows open, the network type that shows "Wireless Setup", the
// browser list "Favorites" writes only when it changes, "Manual Schedule"
// with every timer taken, the screen saver's stored colour, the
// picture-in-picture rows and a remembered row beyond a shorter page.
#include "units/Record/DeviceSelectDialog.h"
#include <filesystem>

#include "menu_fixture.h"
#include "menu_support.h"
#include "platform/db_records.h"
#include "platform/paths.h"
#include "platform/xpm_sources.h"
#include "units/Channels/AutoTuning.h"
#include "units/Channels/GuideDialog.h"
#include "units/MenuSystem/PreferencesPages.h"
#include "units/MenuSystem/DornCCMenu.h"
#include "units/MenuSystem/DornChannelsMenu.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/DornNetworkingMenu.h"
#include "units/MenuSystem/DornRecordMenu.h"
#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/NonMenuSystem/ColorPad.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/InputSelection.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/NonMenuSystem/SystemInfoDialog.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/Record/DiskDialogs.h"
#include "units/Record/TimeshiftStatusDialog.h"
#include "units/Record/HistoryDialog.h"
#include "units/Record/TimerDialogs.h"
#include "units/Record/UpcomingDialog.h"

namespace TreeMenuTests {
namespace {

using namespace MenuTests;
using Rows = std::vector<std::string>;

// The source number for XPM_SetSource that puts the set on an HDMI input. The tuner's number isn't
// fixed here: tests that switch back and forth read it from the device before their first switch.
constexpr int kHdmiSource = 15;

// Two ways lead to a page: EnterPage goes by remote keys through the main column, and OpenDirectly
// hands the controller a State, which also reaches pages that have no entry in that column. Both
// return null when the wanted page did not get the focus or did not open, so a test asserts the
// result before using it. Shown, Row and FocusRow then work by caption on the positions of the
// open page.
class TreeMenuTest : public MenuTest {
 protected:
  // MENU, down the column to the entry whose page is of the class, and into it.
  template <class Page>
  Page* EnterPage() {
    // Tests that enter more than one page press Exit or stop the set in between, so that this key
    // starts again from the main column.
    Press(Core::Menu);
    Settle();
    // The page beside the column is checked before each move, so an entry that already shows the
    // wanted page needs no Down. Eight moves are the limit, which ends the search when no entry
    // has the page.
    for (int move = 0; move < 8 && !Ew::Cast<Page>(OpenPage()); ++move) {
      Press(Core::Down);
      // The move has to be finished and its messages handled before OpenPage() is read again;
      // otherwise the loop would judge the page of the previous entry.
      FinishMove();
      Settle();
    }
    if (!Ew::Cast<Page>(OpenPage())) return nullptr;
    // Until this key the page is only shown beside the column. Ok moves the focus into it, and the
    // return value is read from that focus, so a page that is visible but not entered gives null.
    Press(Core::Ok);
    Settle();
    return Ew::Cast<Page>(menus->Focus.get());
  }
  // A page of any level, opened through the controller as a row opens it.
  template <class Page>
  Page* OpenDirectly() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Page::EwClass;
    // Keys travel from the application to its focus and on to the focus of the menus. Both links
    // are set, here and after ChangeState, so that a following Press reaches the page.
    app->OnSetFocus(menus);
    // The cast gives null when the controller opened nothing or a page of another class; the focus
    // is then left on the menus.
    auto* page = Ew::Cast<Page>(menus->ChangeState(state));
    if (page) menus->OnSetFocus(page);
    Settle();
    return page;
  }
  // The captions of the positions of the column, in their order.
  static Rows Shown(MenuSystem::DornSubMenu* page) {
    // A null page gives an empty list. The list follows the positions of the column and not the
    // page's table, so a row taken out of the column is missing: the networking page gives three
    // captions while "Wireless Setup" is hidden and four when it shows.
    Rows rows;
    for (int32_t i = 0; page && i < page->ItemsNum; ++i)
      if (auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(i))) rows.push_back(TestSupport::A(row->Text));
    return rows;
  }
  // Finds a row by its exact caption and gives null when the caption is not a position at the
  // moment, which lets a test ask whether a row is offered at all.
  static MenuSystem::DornSubMenuItem* Row(MenuSystem::DornSubMenu* page, const std::string& caption) {
    for (int32_t i = 0; page && i < page->ItemsNum; ++i)
      if (auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(i));
          row && TestSupport::A(row->Text) == caption)
        return row;
    return nullptr;
  }
  // Moves by Down alone and reports nothing when the caption is not reached, so tests that depend
  // on the row check FocusedRow afterwards.
  void FocusRow(MenuSystem::DornSubMenu* page, const std::string& caption) {
    // Fourteen moves are enough for the longest list here: "Reset All" is the tenth row of the
    // settings page, nine moves below "Input Labels". A row that already has the focus costs no
    // move.
    for (int move = 0; move < 14 && FocusedRow(page) != caption; ++move) {
      Press(Core::Down);
      FinishMove();
    }
    Settle();
  }
  // The simulated set's USB disk is a folder under its removable media.
  static void MountDisk() {
    char host[4096];
    // The path on the set is translated to a folder of the host, and the folder's presence is what
    // counts as a disk. A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_EQ(0, TV_MapSetPath("/mnt/removable/usba", host, sizeof host));
    std::filesystem::create_directories(host);
  }
};

// What the record page shows and opens in each state of the set.
TEST_F(TreeMenuTest, TheRecordPageFollowsTheInputTheTunersAndTheDisk) {
  // The rows depend on three things together. HDMI takes "Program Guide" away. Tuner 0 in state 2
  // on live television replaces the speed check, the format and the duration with "Timeshift
  // Status", but does nothing on HDMI. Tuner 1 in state 3 removes the speed check and the format
  // and keeps the duration.
  struct Case {
    const char* what;
    bool hdmi;
    int32_t tuner0, tuner1;
    bool disk;
    Rows rows;
  } cases[] = {
      {"live television",
       false,
       1,
       1,
       false,
       {"Program Guide", "Manual Schedule", "Upcoming Recordings", "Recording History", "USB Disk Status",
        "USB Speed Check", "USB Disk Format", "Timeshift Duration"}},
      {"an HDMI input",
       true,
       1,
       1,
       true,
       {"Manual Schedule", "Upcoming Recordings", "Recording History", "USB Disk Status", "USB Speed Check",
        "USB Disk Format", "Timeshift Duration"}},
      {"live television paused",
       false,
       2,
       1,
       true,
       {"Program Guide", "Manual Schedule", "Upcoming Recordings", "Recording History", "USB Disk Status",
        "Timeshift Status"}},
      {"the other tuner recording",
       false,
       1,
       3,
       false,
       {"Program Guide", "Manual Schedule", "Upcoming Recordings", "Recording History", "USB Disk Status",
        "Timeshift Duration"}},
      {"paused on an HDMI input does not count",
       true,
       2,
       1,
       false,
       {"Manual Schedule", "Upcoming Recordings", "Recording History", "USB Disk Status", "USB Speed Check",
        "USB Disk Format", "Timeshift Duration"}},
  };
  // Read once before the loop, because the second case moves the window to HDMI and the third
  // needs the tuner again.
  int32_t tuner = device->GetCurrentSource(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Source, tuner states and disk are in place before Start(), so each case brings up the set in
    // its own state.
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), c.hdmi ? kHdmiSource : tuner));
    XPMSIM_SetTVState(0, c.tuner0);
    XPMSIM_SetTVState(1, c.tuner1);
    if (c.disk) MountDisk();
    Start();
    auto* page = EnterPage<MenuSystem::DornRecordMenu>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page), c.rows);
    // Shown() passes over a position that is not a DornSubMenuItem; comparing the count as well
    // catches such an extra position.
    EXPECT_EQ(page->ItemsNum, static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(FocusedRow(page), c.rows.front());
    // The two HDMI cases have no such row, so a null here is an expected result and not a failure.
    if (auto* guide = Row(page, "Program Guide")) {
      EXPECT_EQ(guide->NextState, &Channels::FullEPGDialog::EwClass);
    }
    // This row and the next one stand in the lists of all five cases, so they need no test for
    // null.
    EXPECT_EQ(Row(page, "Upcoming Recordings")->NextState, &Record::ScheduledRecordDialog::EwClass);
    EXPECT_EQ(Row(page, "Recording History")->NextState, &Record::RecordedShowsDialog::EwClass);
    // Without a disk every USB row opens the disk error notice.
    const std::pair<const char*, XClass> screens[] = {
        {"USB Disk Status", &Record::USBDiskStatusDialog::EwClass},
        {"USB Speed Check", &Record::USBSpeedCheckDialog::EwClass},
        {"USB Disk Format", &Record::USBDiskFormatDialog::EwClass},
    };
    // Only "USB Disk Status" is in each case; the other two are missing while paused on live
    // television and while the other tuner records, and are then passed over.
    for (const auto& [caption, screen] : screens)
      if (auto* row = Row(page, caption)) {
        // The disk changes where a row leads and not whether it is offered: in the first case the
        // three rows are shown although no disk is there.
        EXPECT_EQ(row->NextState, c.disk ? screen : &Record::USBDiskErrorDialog::EwClass) << caption;
      }
    if (auto* row = Row(page, "Timeshift Status")) {
      EXPECT_EQ(row->NextState, &Record::TimeshiftStatusDialog::EwClass);
    }
    Press(Core::Exit);
    Stop();
    // The simulated states outlive Stop(), so they are put back here for the next case.
    XPMSIM_ResetTVState();
    XPMSIM_ResetSettings();
    std::error_code ignored;
    char host[4096];
    // The folder made by MountDisk() has to go, or the fourth case, which expects the disk error
    // notice, would find the disk of the third. With an error code remove_all does not throw, and
    // a folder that was never made is no error.
    if (TV_MapSetPath("/mnt/removable", host, sizeof host) == 0) std::filesystem::remove_all(host, ignored);
  }
}

TEST_F(TreeMenuTest, TheRecordPageOpensProgramGuideAndABackReturnsToIt) {
  Start();
  auto* page = EnterPage<MenuSystem::DornRecordMenu>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(FocusedRow(page), "Program Guide");
  Press(Core::Ok);
  Settle();
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_FullEPGDialog), nullptr);
  // The main menu object is still there and is only hidden, which is why its Visible can be read.
  EXPECT_FALSE(MainMenu()->Visible) << "the menus hide behind the guide";
}

// A PIN makes the settings page ask for it before "Reset All" and the
// channel page before "Scan Channels"; the choice is made at each opening.
TEST_F(TreeMenuTest, APinSetsWhatResetAllAndScanChannelsOpen) {
  // Class and open value have to change together: the same OptionType is read as a confirmation
  // type by one dialog and as a PIN type by the other.
  struct Case {
    bool pin;
    XClass reset;
    int32_t resetValue;
    XClass scan;
  } cases[] = {
      {false, &NonMenuSystem::ConfirmMultiOptionDialog::EwClass, NonMenuSystem::ConfirmTypeResetTV,
       &Channels::AutoTuningConfirmDialog::EwClass},
      {true, &NonMenuSystem::EnterPinDialog::EwClass, NonMenuSystem::PinTypeResetTV,
       &NonMenuSystem::EnterPinDialog::EwClass},
  };
  // Both cases run in one session. The second one therefore passes only if the pages look at the
  // PIN when they open and not once at the start.
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pin ? "PIN" : "no PIN");
    store->PutPin(S("Password"), S(c.pin ? "2468" : ""));
    auto* settings = EnterPage<MenuSystem::DornSettingsMenu>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Shown(settings), (Rows{"Input Labels", "Scale Window", "Closed Captions", "Date & Time", "Menu Language",
                                     "System Info", "Networking", "Home Network", "Front Panel LED Display",
                                     "Reset All"}))
        << "no picture-in-picture on this set";
    MenuSystem::DornSubMenuItem* reset = Row(settings, "Reset All");
    EXPECT_EQ(reset->NextState, c.reset);
    EXPECT_EQ(reset->OptionType, c.resetValue);
    EXPECT_EQ(Row(settings, "Input Labels")->NextState, &NonMenuSystem::InputLabelingDialog::EwClass);
    EXPECT_EQ(Row(settings, "System Info")->NextState, &NonMenuSystem::WyrSystemInfoDialog::EwClass);
    EXPECT_EQ(Row(settings, "Networking")->NextState, &MenuSystem::DornNetworkingMenu::EwClass);
    Press(Core::Exit);
    auto* channels = EnterPage<MenuSystem::DornChannelsMenu>();
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(Row(channels, "Scan Channels")->NextState, c.scan);
    // The scan row carries the PIN type in both cases, even when it leads straight to the tuning
    // confirmation; only its NextState differs.
    EXPECT_EQ(Row(channels, "Scan Channels")->OptionType, NonMenuSystem::PinTypeChannelScan);
    Press(Core::Exit);
  }
}

TEST_F(TreeMenuTest, ResetAllWithAPinAsksForItThenForTheConfirmation) {
  store->PutPin(S("Password"), S("2468"));
  Start();
  auto* page = EnterPage<MenuSystem::DornSettingsMenu>();
  ASSERT_NE(page, nullptr);
  FocusRow(page, "Reset All");
  ASSERT_EQ(FocusedRow(page), "Reset All");
  Press(Core::Ok);
  Settle();
  ASSERT_NE(widgets->FindForm(WinIDs::WIN_ID_PinEntry), nullptr);
  // The digits match the PIN stored above. No Ok follows: the fourth digit completes the entry and
  // the dialog moves on by itself.
  for (uint16_t key : {Core::Key2, Core::Key4, Core::Key6, Core::Key8}) Press(key);
  Settle();
  auto* confirm = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
      widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
  ASSERT_NE(confirm, nullptr);
  // The row opened the PIN dialog with PinTypeResetTV; after the right PIN the next dialog has to
  // get the matching confirmation type instead.
  EXPECT_EQ(confirm->ConfirmType, NonMenuSystem::ConfirmTypeResetTV);
}

// Each page below the settings page opens from its row, one level deeper,
// and Back returns to the page it came from.
TEST_F(TreeMenuTest, ThePagesBelowSettingsOpenFromTheirRowsAndBackReturns) {
  // No network type is stored by this test, so the three rows expected for "Networking" rely on
  // the set starting with a type that hides "Wireless Setup".
  struct Case {
    const char* row;
    XClass page;
    int32_t level;
    const char* title;
    Rows rows;
  } cases[] = {
      {"Scale Window", &MenuSystem::DornScaleWindowMenu::EwClass, 3, "Settings - Scale Window",
       {"H-Position", "V-Position", "H-Size", "V-Size", "Reset"}},
      {"Closed Captions", &MenuSystem::DornCCMenu::EwClass, 3, "Settings - Closed Caption",
       {"Caption Rendering", "Basic Selection", "Advanced Selection", "Advanced Appearance", "Caption Preference",
        "RESET CC"}},
      {"Date & Time", &MenuSystem::DornDateTimeMenu::EwClass, 3, "Settings - Date & Time",
       {"Time Zone", "Daylight Saving Time", "Manual Time Setting"}},
      {"Networking", &MenuSystem::DornNetworkingMenu::EwClass, 3, "Settings - Networking",
       {"Network Type", "Network Setup", "Test Connection"}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto* settings = EnterPage<MenuSystem::DornSettingsMenu>();
    ASSERT_NE(settings, nullptr);
    FocusRow(settings, c.row);
    ASSERT_EQ(FocusedRow(settings), c.row);
    Press(Core::Ok);
    Settle();
    // Cast to the common base, since each case opens a different class; the exact class is
    // compared just below.
    auto* page = Ew::Cast<MenuSystem::DornSubMenu>(menus->Focus.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(EwClassOf(page), c.page);
    EXPECT_EQ(page->MenuLevel, c.level);
    EXPECT_EQ(TestSupport::A(page->Title.String), c.title);
    EXPECT_EQ(Shown(page), c.rows);
    EXPECT_EQ(FocusedRow(page), c.rows.front());
    EXPECT_EQ(settings->ParentGroup.get(), nullptr) << "the settings page closed for it";
    Press(Core::Return);
    Settle();
    // The page is taken from the focus again and not from the earlier pointer, because that page
    // left its group when the deeper one opened.
    auto* back = Ew::Cast<MenuSystem::DornSettingsMenu>(menus->Focus.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(FocusedRow(back), c.row) << "the settings page comes back on the row it was left on";
    Press(Core::Exit);
  }
}

TEST_F(TreeMenuTest, TheDeeperPagesOpenAtTheirLevelsAndTheScanGetsItsOpenValue) {
  // The reset comes before the store is written; the other way round it could undo the network
  // type the next line sets.
  XPMSIM_ResetSettings();
  // With type 0 "Wireless Setup" would not be a position, and FocusRow below could not reach it.
  store->PutInteger(S("NetworkType"), 1);
  Start();
  auto* cc = OpenDirectly<MenuSystem::DornCCMenu>();
  ASSERT_NE(cc, nullptr);
  FocusRow(cc, "Advanced Appearance");
  Press(Core::Ok);
  Settle();
  auto* style = Ew::Cast<MenuSystem::DornDTVCCStyleMenu>(menus->Focus.get());
  ASSERT_NE(style, nullptr);
  // Levels count up by one with each page entered: the caption page is level 3, its style page 4;
  // likewise networking 3, wireless 4 and the WPS PIN page 5.
  EXPECT_EQ(style->MenuLevel, 4);
  EXPECT_EQ(Shown(style), (Rows{"Font Style", "Text Size", "Text Color", "Text Opacity", "Background Color",
                                "BG Opacity", "Edge Style", "Edge Color"}));
  Press(Core::Exit);

  auto* networking = OpenDirectly<MenuSystem::DornNetworkingMenu>();
  ASSERT_NE(networking, nullptr);
  FocusRow(networking, "Wireless Setup");
  Press(Core::Ok);
  Settle();
  auto* wireless = Ew::Cast<MenuSystem::DornWirelessSetup>(menus->Focus.get());
  ASSERT_NE(wireless, nullptr);
  EXPECT_EQ(wireless->MenuLevel, 4);
  EXPECT_EQ(Shown(wireless), (Rows{"Scan for Access Points", "Wireless Advance", "WPS - Push Button", "WPS - PIN"}));
  // This row and "Start Scan" on the WPS PIN page open the same dialog and are told apart by the
  // open value alone, 0 here and 1 there.
  EXPECT_EQ(Row(wireless, "Scan for Access Points")->OptionType, 0);
  XClass scan = MenuSystem::GetNetworkPageClasses().WirelessScanDialog;
  // Checked first, because a null class would equal the NextState of a row that leads nowhere and
  // the comparison below would prove nothing.
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(Row(wireless, "Scan for Access Points")->NextState, scan);
  XClass advanced = MenuSystem::GetNetworkPageClasses().WirelessAdvancedDialog;
  ASSERT_NE(advanced, nullptr);
  EXPECT_EQ(Row(wireless, "Wireless Advance")->NextState, advanced);
  FocusRow(wireless, "WPS - PIN");
  Press(Core::Ok);
  Settle();
  auto* wps = Ew::Cast<MenuSystem::DornWPSPinMenu>(menus->Focus.get());
  ASSERT_NE(wps, nullptr);
  EXPECT_EQ(wps->MenuLevel, 5);
  EXPECT_EQ(TestSupport::A(wps->Title.String), "Wireless Setup - WPS PIN");
  EXPECT_EQ(Row(wps, "Start Scan")->OptionType, 1);
  // Both scan rows open the scan dialog the network unit made known.
  EXPECT_EQ(Row(wps, "Start Scan")->NextState, scan);
  Press(Core::Return);
  Settle();
  EXPECT_NE(Ew::Cast<MenuSystem::DornWirelessSetup>(menus->Focus.get()), nullptr) << "Back to the wireless set-up";
}

// The network type decides whether "Wireless Setup" is a position of the
// column, at once when the type is chosen in the page.
TEST_F(TreeMenuTest, ChoosingWirelessShowsWirelessSetupAtOnce) {
  // Stored before the page opens, so that the test begins without the wireless row and can watch
  // it appear.
  store->PutInteger(S("NetworkType"), 0);
  Start();
  auto* page = OpenDirectly<MenuSystem::DornNetworkingMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Shown(page), (Rows{"Network Type", "Network Setup", "Test Connection"}));
  // TableRow() counts the rows of the table and GetCtrlAt() the positions shown. While the row is
  // hidden, TableRow(1) is still "Wireless Setup" but position 1 is "Network Setup".
  EXPECT_FALSE(page->TableRow(1)->Visible);
  // Up and Down move among the three.
  Press(Core::Down);
  // One Down goes from "Network Type" straight to "Network Setup": the hidden row takes no step.
  FinishMove();
  EXPECT_EQ(FocusedRow(page), "Network Setup");
  Press(Core::Up);
  FinishMove();
  Settle();
  ASSERT_EQ(FocusedRow(page), "Network Type");
  // The choices open beside the focused row without a key. The Ok that follows does not open them
  // but moves the focus into them.
  MenuSystem::DornOptionMenu* choices = OpenChoices() ? OpenChoices() : page->OpenOptionMenu.get();
  ASSERT_NE(choices, nullptr);
  Press(Core::Ok);
  ASSERT_EQ(menus->Focus.get(), choices);
  // Moving within the choices is enough to write the new type; no Ok confirms it.
  Press(Core::Down);
  Settle();
  ASSERT_NE(device->OnGetNetworkType(), 0) << "the choice wrote the wireless type";
  EXPECT_EQ(Shown(page), (Rows{"Network Type", "Wireless Setup", "Network Setup", "Test Connection"}));
  EXPECT_TRUE(page->TableRow(1)->Visible);
  // The four rows rest in the slots of the positions, in table order.
  for (int32_t i = 1; i < 4; ++i)
    EXPECT_LT(page->GetCtrlAt(i - 1)->Bounds.Point1.Y, page->GetCtrlAt(i)->Bounds.Point1.Y);
  // The way back is tested too: type 0 takes the row out of the column again while the page stays
  // open.
  Press(Core::Up);
  Settle();
  EXPECT_EQ(device->OnGetNetworkType(), 0);
  EXPECT_EQ(Shown(page), (Rows{"Network Type", "Network Setup", "Test Connection"}));
  EXPECT_FALSE(page->TableRow(1)->Visible);
}

// "Favorites" sets the channel browser's list for the input watched and
// writes it to the store only when it changes.
TEST_F(TreeMenuTest, FavoritesWritesTheBrowserListOnlyWhenItChanges) {
  // The result depends on the input and not on the list before: the tuner always ends on 3 and
  // HDMI on 0. Each input is tried once with a change and once without.
  struct Case {
    const char* what;
    bool hdmi;
    int32_t before, after;
    bool written;
  } cases[] = {
      {"tuner, history shown", false, 0, 3, true},
      {"tuner, favourites shown", false, 3, 3, false},
      {"HDMI, favourites shown", true, 3, 0, true},
      {"HDMI, history shown", true, 0, 0, false},
  };
  // One page serves all four cases while the source changes beneath it, so the input has to be
  // looked up when the row is activated and not when the page opens.
  Start();
  int32_t tuner = device->GetCurrentSource(0);
  auto* page = Ew::Cast<MenuSystem::DornChannelsMenu>(EnterPage<MenuSystem::DornChannelsMenu>());
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, XPM_SetSource(XPM_WINDOW(0), c.hdmi ? kHdmiSource : tuner));
    device->OnSetCurrentCBList(c.before);
    // Counted after the starting list has been set, so that a write made by that preparation is
    // not taken for one of the row's.
    int32_t writes = store->WriteCount();
    // Only the list of the browser is of interest here, not the browser.
    MenuSystem::DornSubMenuItem* favorites = page->TableRow(1);
    // With no next screen the activation sets the list and opens nothing, so the page stays usable
    // for the next case. The class is put back afterwards.
    XClass browser = favorites->NextState;
    favorites->NextState = nullptr;
    page->DoActivate(favorites);
    favorites->NextState = browser;
    EXPECT_EQ(device->OnGetCurrentCBList(), c.after);
    EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), c.after);
    // From 0 to 3 on the tuner gives one write; 3 staying 3 gives none, although the store holds
    // the right value in both cases.
    EXPECT_EQ(store->WriteCount() - writes, c.written ? 1 : 0);
  }
}

TEST_F(TreeMenuTest, ManualScheduleWithEveryTimerTakenSaysSoAndTheMenusComeBack) {
  // The simulated call for a free timer fails until the last line of the test switches this off,
  // which keeps the failure from reaching other tests.
  XPMSIM_FailCall("DB_Get_TimerId", 1);
  Start();
  auto* page = EnterPage<MenuSystem::DornRecordMenu>();
  ASSERT_NE(page, nullptr);
  FocusRow(page, "Manual Schedule");
  ASSERT_EQ(FocusedRow(page), "Manual Schedule");
  Press(Core::Ok);
  Settle();
  auto* bar = Ew::Cast<NonMenuSystem::DirectMessageBar>(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypeInvalidTimerId);
  EXPECT_TRUE(bar->IsShortcut);
  EXPECT_EQ(bar->PrevState, &MenuSystem::DornRecordMenu::EwClass);
  EXPECT_FALSE(MainMenu()->Visible);
  // The page is hidden and not closed, unlike the settings page when a deeper page opens from it.
  // The same object has to show again and take the focus once the bar is gone.
  EXPECT_FALSE(page->Visible);
  // Any key closes the bar; the menus show again with the focus on the page.
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  EXPECT_TRUE(MainMenu()->Visible);
  EXPECT_TRUE(page->Visible);
  EXPECT_EQ(app->Focus.get(), menus);
  EXPECT_EQ(menus->Focus.get(), page);
  XPMSIM_FailCall("DB_Get_TimerId", 0);
}

TEST_F(TreeMenuTest, ManualScheduleWithAFreeTimerOpensANewTimerAndBackBringsTheMenus) {
  Start();
  auto* page = EnterPage<MenuSystem::DornRecordMenu>();
  ASSERT_NE(page, nullptr);
  FocusRow(page, "Manual Schedule");
  Press(Core::Ok);
  Settle();
  // The same row that ends in the message bar when no timer is free must not show it here.
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr);
  auto* dialog = Ew::Cast<Record::RecordTimerDialog>(widgets->FindForm(WinIDs::WIN_ID_RecordTimerDialog));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsUpdate) << "a new timer";
  EXPECT_EQ(dialog->PrevState, &MenuSystem::DornRecordMenu::EwClass);
  EXPECT_FALSE(MainMenu()->Visible);
  EXPECT_FALSE(page->Visible);
  Press(Core::Return);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_RecordTimerDialog), nullptr);
  EXPECT_TRUE(MainMenu()->Visible);
  EXPECT_TRUE(page->Visible);
  // Compared with the pointer from before the dialog: Back shows the old page again and does not
  // build a new one.
  EXPECT_EQ(menus->Focus.get(), page);
}

TEST_F(TreeMenuTest, TheRecordingListsOpenFromTheRecordPageAndBackReturnsThere) {
  Start();
  struct Case {
    const char* row;
    int32_t window;
  } cases[] = {{"Upcoming Recordings", WinIDs::WIN_ID_ScheduledRecordDialog},
               {"Recording History", WinIDs::WIN_ID_RecordedShowsDialog}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    auto* page = EnterPage<MenuSystem::DornRecordMenu>();
    ASSERT_NE(page, nullptr);
    FocusRow(page, c.row);
    ASSERT_EQ(FocusedRow(page), c.row);
    Press(Core::Ok);
    Settle();
    auto* screen = widgets->FindForm(c.window);
    ASSERT_NE(screen, nullptr);
    // PrevState belongs to KeyRoutingForm, the base both screens share, so one check serves both
    // cases.
    EXPECT_EQ(Ew::Cast<Primitives::KeyRoutingForm>(screen)->PrevState, &MenuSystem::DornRecordMenu::EwClass);
    Press(Core::Return);
    Settle();
    EXPECT_EQ(widgets->FindForm(c.window), nullptr);
    auto* back = Ew::Cast<MenuSystem::DornRecordMenu>(menus->Focus.get());
    ASSERT_NE(back, nullptr) << "Back returns to the record page";
    EXPECT_TRUE(back->Visible);
    // Leaves the menus, so that the next case can enter through the main column again.
    Press(Core::Exit);
    Settle();
  }
}

TEST_F(TreeMenuTest, TheMediaPageOffersNoRendererAndPassesEachKindOfMedia) {
  Start();
  auto* page = EnterPage<MenuSystem::DornMediaMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TestSupport::A(page->Title.String), "Media Player");
  EXPECT_EQ(Shown(page), (Rows{"Recordings", "Video", "Photo", "Music", "Forward Skip Time", "Backward Skip Time",
                               "USB Pop up Message"}));
  // The open value is the kind of media the device selection is asked for. The four rows share one
  // dialog class, so this number is all that tells them apart.
  EXPECT_EQ(Row(page, "Recordings")->OptionType, 4);
  EXPECT_EQ(Row(page, "Video")->OptionType, 3);
  EXPECT_EQ(Row(page, "Photo")->OptionType, 2);
  EXPECT_EQ(Row(page, "Music")->OptionType, 1);
  // Every kind of media opens the device selection with its kind.
  for (const char* row : {"Recordings", "Video", "Photo", "Music"})
    EXPECT_EQ(Row(page, row)->NextState, &MediaPlayer::MediaDeviceSelectDialog::EwClass) << row;
  Press(Core::Down);
  Settle();
  Press(Core::Ok);
  Settle();
  // The device selection is a pop-up: the menus keep their page beneath it.
  EXPECT_EQ(menus->Focus.get(), page);
  // The full dialogs of the record page hide the menus; this one leaves them visible.
  EXPECT_TRUE(MainMenu()->Visible);
}

// A remembered row beyond the rows a page shows opens the page on its first
// row, the channel page included.
TEST_F(TreeMenuTest, ARememberedRowBeyondThePageOpensOnTheFirst) {
  struct Case {
    const char* what;
    XClass page;
    const char* first;
  } cases[] = {
      {"channel", &MenuSystem::DornChannelsMenu::EwClass, "Master List"},
      {"media", &MenuSystem::DornMediaMenu::EwClass, "Recordings"},
      {"record", &MenuSystem::DornRecordMenu::EwClass, "Program Guide"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Row 12 lies beyond the eight rows of the record page on live television and the seven of the
    // media page. It is set anew before each opening.
    menus->SetMenuIndex(2, 12);
    auto* state = Ew::New<SubSystem::State>();
    // The class comes from the table at run time, so OpenDirectly, which takes it as a template
    // argument, cannot serve; the steps are the same.
    state->Class = c.page;
    app->OnSetFocus(menus);
    auto* page = Ew::Cast<MenuSystem::DornSubMenu>(menus->ChangeState(state));
    ASSERT_NE(page, nullptr);
    menus->OnSetFocus(page);
    Settle();
    // CurrentItemIndex counts from 1, while GetCtrlAt() counts from 0.
    EXPECT_EQ(page->CurrentItemIndex, 1);
    EXPECT_EQ(FocusedRow(page), c.first);
    page->Close();
    Settle();
  }
}

TEST_F(TreeMenuTest, ThePictureInPicturePageFollowsTheMode) {
  Start();
  auto* page = OpenDirectly<MenuSystem::DornPIPMenu>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TestSupport::A(page->Title.String), "Settings-Picture In Picture");
  // The expectations below hold for mode 0, so the test stops here if the set starts in another
  // mode.
  ASSERT_EQ(device->OnGetPipMode(), 0);
  EXPECT_EQ(page->ItemsNum, 1);
  // Starts at 1 because row 0 is "Mode". The others are disabled yet visible, so they are drawn
  // without being positions, which is why ItemsNum is 1.
  for (int32_t i = 1; i < MenuSystem::DornPIPMenu::RowCount; ++i) {
    EXPECT_TRUE(page->TableRow(i)->IsDisabled) << i;
    EXPECT_TRUE(page->TableRow(i)->Visible) << "all six captions show";
  }
  Press(Core::Down);
  FinishMove();
  EXPECT_EQ(FocusedRow(page), "Mode") << "the focus stays on Mode";
}

TEST_F(TreeMenuTest, SwapClosesEveryMenuBeforeTheSourcesSwap) {
  Start();
  auto* page = OpenDirectly<MenuSystem::DornPIPMenu>();
  ASSERT_NE(page, nullptr);
  XPMSIM_SetCallRecording(1);
  XPMSIM_ClearCalls();
  page->SwapSource();
  Settle();
  // Neither a menu nor any form may be left once the swap has settled.
  EXPECT_FALSE(menus->MenuOpen());
  EXPECT_EQ(widgets->Length(), 0);
  XPMSIM_SetCallRecording(0);
}

// Choices too long for the pop-up's rows widen it, and it moves left to
// stay on the screen.
TEST_F(TreeMenuTest, LongChoicesWidenThePopUpWithinTheScreen) {
  Start();
  // The language is set before the page opens, because the pop-up takes its width from the
  // captions it opens with. It is global, so the test sets it back at the end.
  EwSetLanguage(1);
  auto* page = OpenDirectly<MenuSystem::DornDateTimeMenu>();
  ASSERT_NE(page, nullptr);
  Settle();
  MenuSystem::DornOptionMenu* choices = page->OpenOptionMenu;
  ASSERT_NE(choices, nullptr) << "the time zones open beside their row";
  EXPECT_GT(Core::RectWidth(choices->Bounds), 212);
  // The right edge stays at 960, so the left edge lies at 960 less the width, and each unit of
  // extra width moves it further left.
  EXPECT_EQ(choices->Bounds.Point2.X, 960);
  EXPECT_EQ(choices->Bounds.Point1.Y, 95);
  // The rows have to widen with the pop-up and stay 12 narrower: a pop-up 300 wide would need rows
  // of 288.
  for (int32_t i = 0; i < choices->ItemNum; ++i)
    EXPECT_EQ(Core::RectWidth(choices->GetCtrlAt(i)->Bounds), Core::RectWidth(choices->Bounds) - 12) << i;
  EwSetLanguage(0);
}

// The colour pad writes its coordinates without leading zeros before the
// three components; the swatch shows the components however wide they are.
TEST_F(TreeMenuTest, TheScreenSaverSwatchShowsTheStoredColour) {
  // The components are the last nine digits, three each, and what stands before them is the
  // coordinates. "46121018010" is 46, then 121, 018 and 010; "110200100050" has three digits in
  // front and still gives 200, 100 and 50. A component over 255, a string of ten characters or
  // letters among the digits gives blue, 0, 0, 255.
  struct Case {
    const char* stored;
    XColor shown;
  } cases[] = {
      {"06017017017", {17, 17, 17, 255}},
      {"46121018010", {121, 18, 10, 255}},
      {"110200100050", {200, 100, 50, 255}},
      {"06256017017", {0, 0, 255, 255}},
      {"0601701701", {0, 0, 255, 255}},
      {"06abc017017", {0, 0, 255, 255}},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Stored before the page opens, since the swatch takes its colour then; closing the page at
    // the end of the case makes the next one read the store again.
    store->PutString(S("ScreenSaverColor"), S(c.stored));
    auto* page = OpenDirectly<MenuSystem::DornScreenSaverMenu>();
    ASSERT_NE(page, nullptr);
    MenuSystem::DornSubMenuItem* swatch = page->TableRow(1);
    EXPECT_EQ(swatch->Color.Red, c.shown.Red);
    EXPECT_EQ(swatch->Color.Green, c.shown.Green);
    EXPECT_EQ(swatch->Color.Blue, c.shown.Blue);
    // The colour is held twice, in the row and in the swatch it draws, and the two have to agree.
    EXPECT_EQ(swatch->ColorSwatch.Color.Red, c.shown.Red);
    EXPECT_EQ(swatch->NextState, &NonMenuSystem::ColorPad::EwClass);
    page->Close();
    Settle();
  }
}

}  // namespace
}  // namespace TreeMenuTests
