// The pages beside the main menu and the choice pop-up: the picture page
// the "Picture" entry shows, moving into it and back, a choice row's pop-up
// that applies each choice once and the row that shows it, the reset row
// that hides the menus for its confirmation, and the page each entry shows.
#include <algorithm>

#include "menu_fixture.h"
#include "menu_support.h"
#include "units/Channels/AutoTuning.h"
#include "units/Channels/ChannelSettings.h"
#include "units/MenuSystem/DornAudioMenu.h"
#include "units/MenuSystem/DornChannelsMenu.h"
#include "units/MenuSystem/DornMediaMenu.h"
#include "units/MenuSystem/DornRecordMenu.h"
#include "units/MenuSystem/DornSettingsMenu.h"
#include "units/MenuSystem/PinMenus.h"
#include "units/NonMenuSystem/ConfirmDialogs.h"
#include "units/NonMenuSystem/PinDialogs.h"
#include "units/OptionDatabase/OptionIds.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;

// Drives the menus with simulated keys and checks where the focus lands, which pages, choices and
// dialogs are open and what gets written. The helpers walk to a page or row and read its items, so
// a test can begin at the state it is about. Whatever a test swaps or stores beforehand, such as
// an option's property or a PIN, is in place before Start, and only then do keys go in. Moves are
// ended with FinishMove, and Settle lets queued pages, choices and dialogs open before they are
// looked at. ChannelPageTest reuses the same helpers for another entry.
class PagesTest : public MenuTest {
 protected:
  // MENU, into the picture page and down to the row of that caption.
  MenuSystem::DornSubMenu* OpenPictureRow(const std::string& caption) {
    Press(Core::Menu);
    Settle();
    Press(Core::Ok);
    Settle();
    MenuSystem::DornSubMenu* page = OpenPage();
    // Stops on the caption, after six moves, or at once when no page opened, so an unknown caption
    // cannot loop for ever. The page may then rest on another row, which is why callers assert
    // FocusedRow before going on.
    for (int move = 0; page && move < 6 && FocusedRow(page) != caption; ++move) {
      Press(Core::Down);
      FinishMove();
    }
    Settle();
    return page;
  }
  // Gives the captions in screen order, whatever order the items were added in. Hidden rows are
  // skipped, and every item must be a DornSubMenuItem because the cast is used unchecked.
  std::vector<std::string> RowsTopDown(MenuSystem::DornSubMenu* page) {
    std::vector<std::pair<int32_t, std::string>> byY;
    for (int32_t i = 0; i < page->ItemsNum; ++i) {
      auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(i));
      if (row->Visible) byY.emplace_back(row->Bounds.Point1.Y, TestSupport::A(row->Text));
    }
    // Pairs compare by Y first and by caption only on a tie, so rows at 90, 0 and 45 come out as
    // 0, 45, 90.
    std::sort(byY.begin(), byY.end());
    std::vector<std::string> rows;
    for (const auto& [y, text] : byY) rows.push_back(text);
    return rows;
  }
  // Finds the first item with exactly this caption, hidden ones included, and gives null when
  // there is none.
  MenuSystem::DornSubMenuItem* Row(MenuSystem::DornSubMenu* page, const std::string& caption) {
    for (int32_t i = 0; i < page->ItemsNum; ++i)
      if (auto* row = Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(i));
          row && TestSupport::A(row->Text) == caption)
        return row;
    return nullptr;
  }
};

TEST_F(PagesTest, PictureShowsItsPageBesideTheColumnWithoutTheFocus) {
  Start();
  Press(Core::Menu);
  Settle();
  MenuSystem::DornSubMenu* page = OpenPage();
  ASSERT_NE(Ew::Cast<MenuSystem::DornPictureMenu>(page), nullptr);
  EXPECT_EQ(page->Bounds.Point1.X, 160);
  EXPECT_EQ(page->Bounds.Point1.Y, 0);
  EXPECT_EQ(menus->Focus.get(), MainMenu()) << "the focus stays on the entry";
  EXPECT_EQ(TestSupport::A(page->Title.String), "Picture");
  EXPECT_EQ(RowsTopDown(page), (std::vector<std::string>{"Picture Settings", "Advanced Settings", "Auto Aspect",
                                                         "View Mode", "RESET PICTURE", "HDMI Output Resolution"}));
  // ItemsNum counts hidden rows too, while RowsTopDown leaves them out. Six in both means the page
  // holds no row that is merely invisible.
  EXPECT_EQ(page->ItemsNum, 6) << "colour temperature settings and HV-size are never offered";
  EXPECT_EQ(OpenChoices(), nullptr);
}

TEST_F(PagesTest, OkOrRightMovesIntoThePageAndAChoiceRowShowsItsChoicesBesideIt) {
  Start();
  // Both rounds run on the same started menus, so the Exit that ends the first has to close them
  // for the next MENU to open them afresh on "Picture Settings".
  for (uint16_t enter : {Core::Ok, Core::Right}) {
    SCOPED_TRACE(enter);
    Press(Core::Menu);
    Settle();
    Press(enter);
    MenuSystem::DornSubMenu* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(menus->Focus.get(), page);
    EXPECT_EQ(FocusedRow(page), "Picture Settings");
    Press(Core::Down);
    FinishMove();
    Press(Core::Down);
    FinishMove();
    EXPECT_EQ(FocusedRow(page), "Auto Aspect");
    // The focus reaches the row before its choices open; they are queued and appear only once the
    // menus settle.
    Settle();
    MenuSystem::DornOptionMenu* choices = OpenChoices();
    ASSERT_NE(choices, nullptr) << "a choice row opens its choices without a key";
    EXPECT_EQ(choices->Bounds.Point1.X, 710);
    EXPECT_EQ(choices->Bounds.Point1.Y, 95);
    EXPECT_EQ(Core::RectWidth(choices->Bounds), 212);
    EXPECT_EQ(Core::RectHeight(choices->Bounds), 95) << "two choices";
    EXPECT_EQ(menus->Focus.get(), page) << "the choices do not take the focus";
    // Moving on closes them at once.
    EwLockObject(choices);
    // The lock keeps the garbage collector from reclaiming the closed choices, so their
    // ParentGroup can still be read below. A null parent shows they really left the screen and
    // were not just forgotten by the page.
    Press(Core::Down);
    EXPECT_EQ(OpenChoices(), nullptr);
    EXPECT_EQ(choices->ParentGroup.get(), nullptr);
    EwUnlockObject(choices);
    FinishMove();
    Press(Core::Exit);
  }
}

TEST_F(PagesTest, TheChoicesWriteEachMoveOnceThroughTheOptionAndTheRowFollows) {
  OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
  ASSERT_NE(option, nullptr);
  // The original property is kept so that it can be put back; the counting one takes its place
  // before Start, so the page reads from it from the first time it opens.
  XRef property = option->RefValue;
  auto* counter = Keep(Ew::New<CountingProperty>());
  counter->Value = 0;
  option->RefValue = Ew::MakeRef<&CountingProperty::OnGetValue, &CountingProperty::OnSetValue>(counter);
  // The destructor puts the property back on every way out, including the early return of a failed
  // ASSERT, so the option does not go on pointing at this test's counter.
  struct Restore {
    OptionDatabase::OptionDataClass* option;
    XRef property;
    ~Restore() { option->RefValue = property; }
  } restore{option, property};

  Start();
  MenuSystem::DornSubMenu* page = OpenPictureRow("Auto Aspect");
  ASSERT_EQ(FocusedRow(page), "Auto Aspect");
  MenuSystem::DornSubMenuItem* row = Row(page, "Auto Aspect");
  EXPECT_EQ(TestSupport::A(row->ValueString), "Off");
  // Loaded beside the page, without the focus, the choices report their
  // current one to the open pages and write nothing.
  auto* probe = Keep(Ew::New<MessageProbe>());
  agent->Register(probe);
  // The choices already opened while walking to the row, before the probe was registered. Closing
  // and launching them again makes them load, and report, while it listens.
  page->CloseOptionMenu();
  page->LaunchOptionMenu();
  Settle();
  agent->UnRegister(probe);
  ASSERT_NE(OpenChoices(), nullptr);
  EXPECT_EQ(menus->Focus.get(), page);
  // Exactly one report is expected: none would leave the row without news of the choice, two would
  // mean the load was announced twice.
  EXPECT_EQ(std::count(probe->Received.begin(), probe->Received.end(), std::make_pair(Constants::MSG_OPTION_CHANGE, -1)), 1);
  EXPECT_EQ(counter->Writes, 0);
  EXPECT_EQ(TestSupport::A(row->ValueString), "Off");
  Press(Core::Ok);
  MenuSystem::DornOptionMenu* choices = OpenChoices();
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(menus->Focus.get(), choices);
  EXPECT_EQ(counter->Writes, 0) << "the current choice is not written again";

  // With two choices the moves wrap at both ends: from 0, Down gives 1 and Down again wraps to 0,
  // then Up wraps to 1 and Up again gives 0.
  struct Step {
    uint16_t key;
    int32_t value;
    const char* shown;
  } steps[] = {{Core::Down, 1, "On"}, {Core::Down, 0, "Off"}, {Core::Up, 1, "On"}, {Core::Up, 0, "Off"}};
  int32_t writes = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(Press(step.key), choices);
    // The expected count goes up by one per key, reaching 4 after the last step, so a missed or
    // doubled write fails at the key that caused it.
    EXPECT_EQ(counter->Writes, ++writes) << "one write per key";
    EXPECT_EQ(counter->Value, step.value);
    EXPECT_EQ(TestSupport::A(row->ValueString), step.shown);
  }

  // Left hands the focus back with the choices shown; Left again to the column.
  Press(Core::Left);
  EXPECT_EQ(menus->Focus.get(), page);
  // Comparing the pointer shows that the same choices stayed open and were not closed and launched
  // again.
  EXPECT_EQ(OpenChoices(), choices);
  Press(Core::Left);
  EXPECT_EQ(menus->Focus.get(), MainMenu());
  EXPECT_EQ(OpenChoices(), nullptr);
  EXPECT_EQ(OpenPage(), page) << "the page stays beside the column";
  // Still 4: handing back the focus and closing the choices write nothing.
  EXPECT_EQ(counter->Writes, writes);
}

TEST_F(PagesTest, OkBeforeTheQueuedChoicesOpenedOpensThemAtOnce) {
  Start();
  MenuSystem::DornSubMenu* page = OpenPictureRow("View Mode");
  ASSERT_EQ(FocusedRow(page), "View Mode");
  // As in the two cycles between the focus arriving and the choices opening.
  page->CloseOptionMenu();
  // Ok has to open the choices itself here, and it also moves the focus into them, without waiting
  // for the queued opening.
  Press(Core::Ok);
  MenuSystem::DornOptionMenu* choices = OpenChoices();
  ASSERT_NE(choices, nullptr);
  EXPECT_EQ(menus->Focus.get(), choices);
  EXPECT_EQ(page->ParentGroup.get(), menus) << "the page stays open behind its choices";
  Press(Core::Return);
  EXPECT_EQ(menus->Focus.get(), page);
}

TEST_F(PagesTest, BackFromThePageReturnsToTheColumnAndBackFromTheColumnClosesAll) {
  Start();
  Press(Core::Menu);
  Settle();
  Press(Core::Ok);
  MenuSystem::DornSubMenu* page = OpenPage();
  ASSERT_EQ(menus->Focus.get(), page);
  // Return goes back one level at a time: the first only moves the focus and leaves the page open,
  // the second empties the widget group.
  Press(Core::Return);
  EXPECT_EQ(menus->Focus.get(), MainMenu());
  EXPECT_EQ(OpenPage(), page);
  Press(Core::Return);
  EXPECT_EQ(widgets->Length(), 0);
  EXPECT_FALSE(menus->MenuOpen());
}

TEST_F(PagesTest, ResetHidesTheMenusForItsConfirmationAndBackBringsThemBack) {
  Start();
  MenuSystem::DornSubMenu* page = OpenPictureRow("RESET PICTURE");
  ASSERT_EQ(FocusedRow(page), "RESET PICTURE");
  Press(Core::Ok);
  auto* confirm = Ew::Cast<NonMenuSystem::ConfirmMultiOptionDialog>(
      widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog));
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->ConfirmType, NonMenuSystem::ConfirmTypeResetAllPicture);
  EXPECT_EQ(confirm->PrevState, &MenuSystem::DornPictureMenu::EwClass);
  // The menus are hidden, not closed. The same page object is shown again after Return, and that
  // is how it still has its focused row.
  EXPECT_FALSE(MainMenu()->Visible);
  EXPECT_FALSE(page->Visible);
  // The keys now go to the popups group; menus must get the application focus back once the dialog
  // closes.
  EXPECT_EQ(app->Focus.get(), popups);

  Press(Core::Return);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ConfirmMultiOptionsDialog), nullptr);
  EXPECT_TRUE(MainMenu()->Visible);
  EXPECT_TRUE(page->Visible);
  EXPECT_EQ(app->Focus.get(), menus);
  EXPECT_EQ(menus->Focus.get(), page);
  EXPECT_EQ(FocusedRow(page), "RESET PICTURE");
}

TEST_F(PagesTest, EveryEntryShowsItsPageBesideTheColumn) {
  const XClass pages[] = {&MenuSystem::DornPictureMenu::EwClass, &MenuSystem::DornAudioMenu::EwClass,
                          &MenuSystem::DornChannelsMenu::EwClass, &MenuSystem::DornSettingsMenu::EwClass,
                          &MenuSystem::ChangePinMenu::EwClass,   &MenuSystem::DornMediaMenu::EwClass,
                          &MenuSystem::DornRecordMenu::EwClass};
  Start();
  Press(Core::Menu);
  Settle();
  // Entries count from 1 and the array from 0, so entry 3 is checked against pages[2], the
  // channels page. The array must keep the order of the column.
  for (int32_t entry = 1; entry <= 7; ++entry) {
    SCOPED_TRACE(entry);
    ASSERT_EQ(FocusedEntry(), entry);
    // Must stop the test here, since the class of the open page is read on the next line.
    ASSERT_NE(OpenPage(), nullptr);
    EXPECT_EQ(EwClassOf(OpenPage()), pages[entry - 1]);
    EXPECT_EQ(menus->Focus.get(), MainMenu()) << "the page shows without the focus";
    Press(Core::Down);
    FinishMove();
    Settle();
  }
}


class ChannelPageTest : public PagesTest {
 protected:
  // MENU, down to "Channel" and into its page.
  MenuSystem::DornSubMenu* OpenChannelPage() {
    Press(Core::Menu);
    Settle();
    // Two moves down lead from entry 1 to entry 3, each finished before the next key; Ok then
    // moves the focus into the page.
    Press(Core::Down);
    FinishMove();
    Press(Core::Down);
    FinishMove();
    Settle();
    Press(Core::Ok);
    Settle();
    return OpenPage();
  }
};

TEST_F(ChannelPageTest, ChannelShowsTheRowsThisProductOffersAndOpensTheChannelDialogs) {
  Start();
  auto* page = Ew::Cast<MenuSystem::DornChannelsMenu>(OpenChannelPage());
  ASSERT_NE(page, nullptr);
  std::vector<std::string> rows;
  // Reads the items in the order they are held and includes hidden ones, unlike RowsTopDown, so
  // the list also shows that nothing extra was added.
  for (int32_t i = 0; i < page->ItemsNum; ++i)
    rows.push_back(TestSupport::A(Ew::Cast<MenuSystem::DornSubMenuItem>(page->GetCtrlAt(i))->Text));
  EXPECT_EQ(rows, (std::vector<std::string>{"Master List", "Favorites", "Tuner", "Scan Channels", "Find Channel",
                                            "EPG Tuning Mode", "Channel Logo Setting"}));
  // The target depends on the stored PIN: without one the row leads straight to the scan
  // confirmation, with one the PIN dialog comes first.
  EXPECT_EQ(Row(page, "Scan Channels")->NextState, &Channels::AutoTuningConfirmDialog::EwClass) << "no PIN set";
  EXPECT_EQ(Row(page, "Scan Channels")->OptionType, 3);
  ASSERT_EQ(FocusedRow(page), "Master List");
  Press(Core::Ok);
  Settle();
  auto* options = Ew::Cast<Channels::ChannelOptionDialog>(widgets->FindForm(WinIDs::WIN_ID_ChannelOptionDialog));
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->MenuTriggered);
  EXPECT_FALSE(MainMenu()->Visible) << "the menus hide behind the dialog";
  Press(Core::Return);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_ChannelOptionDialog), nullptr);
  EXPECT_TRUE(MainMenu()->Visible) << "Back returns to the menus";
}

TEST_F(ChannelPageTest, FavoritesPicksTheBrowserListOfTheInputWatched) {
  Start();
  MenuSystem::DornSubMenu* page = OpenChannelPage();
  ASSERT_NE(page, nullptr);
  // Starts from a list other than the expected one, so the 3 below can only come from activating
  // the row.
  device->OnSetCurrentCBList(0);
  page->DoActivate(Row(page, "Favorites"));
  Settle();
  EXPECT_EQ(device->OnGetCurrentCBList(), 3) << "the favourites on the tuner";
  // The choice has to reach the store as well as the device.
  EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), 3);
}


using ChannelScanPinTest = ChannelPageTest;

TEST_F(ChannelScanPinTest, WithAParentalPinScanChannelsAsksForItAndThenLeadsToTheScan) {
  // Stored before Start, so the PIN is already there when the channel page is built and its scan
  // row gets its target.
  store->PutPin(S("Password"), S("2468"));
  Start();
  MenuSystem::DornSubMenu* page = OpenChannelPage();
  ASSERT_NE(page, nullptr);
  // "Scan Channels" is the fourth row, so three moves are enough; the limit only ends the loop if
  // the row is missing.
  for (int move = 0; move < 6 && FocusedRow(page) != "Scan Channels"; ++move) {
    Press(Core::Down);
    FinishMove();
  }
  ASSERT_EQ(FocusedRow(page), "Scan Channels");
  Press(Core::Ok);
  Settle();
  ASSERT_NE(Ew::Cast<NonMenuSystem::EnterPinDialog>(widgets->FindForm(WinIDs::WIN_ID_PinEntry)), nullptr);
  // No Ok follows the digits: the fourth one completes the entry, and the dialog goes on to the
  // scan confirmation by itself.
  for (uint16_t key : {Core::Key2, Core::Key4, Core::Key6, Core::Key8}) Press(key);
  Settle();
  EXPECT_NE(Ew::Cast<Channels::AutoTuningConfirmDialog>(widgets->FindForm(WinIDs::WIN_ID_AutoTuningConfirmDialog)),
            nullptr);
}

}  // namespace
}  // namespace MenuFlowTests
