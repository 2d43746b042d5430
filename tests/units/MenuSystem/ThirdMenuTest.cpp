// The option page: its height by its number of rows, Up and Down with
// wrap-around and the arrows that show while rows lie beyond the page,
// loading the rows from their options, opening the screen a row names and
// going back, the quick-menu mode, a key handed on by the screen that
// reopens the page, the help bar and the time-out; reference pictures and
// the text-fit check.
#include <string>

#include "menu_fixture.h"
#include "menu_support.h"
#include "units/MenuSystem/MenuItemArt.h"
#include "units/MenuSystem/MenuServices.h"
#include "tests/support/text_fit.h"
#include "units/Constants/Messages.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;
using MenuSystem::SubMenuItem;

// Adds readers of a page's state and builders for its opening message to PageTest. The readers
// return plain strings and pairs, so a failed expectation prints captions and arrow states instead
// of pointers.
class ThirdMenuTest : public PageTest {
 protected:
  // A null page, an empty focus and a focus that is no SubMenuItem all give "none", so a
  // comparison with a caption fails as text and doesn't crash.
  std::string FocusedCaption(MenuSystem::ThirdMenu* page) {
    auto* row = page ? Ew::Cast<SubMenuItem>(page->Focus.get()) : nullptr;
    return row ? TestSupport::A(row->Text) : std::string("none");
  }
  // The pair is up first, then down: {false, true} means rows are hidden below only. The page is
  // dereferenced unchecked, so callers assert it first.
  std::pair<bool, bool> Arrows(MenuSystem::ThirdMenu* page) { return {page->UpArrow.Visible, page->DownArrow.Visible}; }
  // The rows drawn, top to bottom.
  std::vector<std::string> VisibleRows(MenuSystem::ThirdMenu* page) {
    // Rows scrolled out of the window stay children of the page with Visible off. The list follows
    // child order, so front() and back() are the edges of the window, and children of other types
    // are skipped.
    std::vector<std::string> rows;
    for (int32_t i = 0; i < page->GetCount(); ++i)
      if (auto* row = Ew::Cast<SubMenuItem>(page->GetCtrlAt(i)); row && row->Visible)
        rows.push_back(TestSupport::A(row->Text));
    return rows;
  }
  // Builds the message a page is opened with. Key 0 leaves Trigger as it was constructed; another
  // key is stored as a key-down event, which the opened page then handles itself.
  SkinBin::UserRefInt* OpenMode(int32_t mode, uint16_t key = 0) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->OpenMode = mode;
    if (key != 0) open->Trigger = Ew::New<Core::KeyEvent>()->Initialize(key, true);
    return open;
  }
  // The probe stays registered with the agent until the test that asked for it unregisters it, so
  // that call belongs at the end of the test.
  MessageProbe* Probe() {
    auto* probe = Hold(Ew::New<MessageProbe>());
    agent->Register(probe);
    return probe;
  }
};

TEST_F(ThirdMenuTest, APageOfFewerThanEightRowsIsShorterByARowPerMissingRow) {
  Start();
  // Eight rows of 26 take 208; the first row starts at 40 and 10 remain below the last, which
  // gives 258. ChildPage has three rows, five short of eight, so 258 - 130 = 128. ParentPage has
  // ten rows and stays at 258, because the rest scroll.
  struct Case {
    XClass page;
    int32_t height;
  } cases[] = {{&ChildPage::EwClass, 258 - 5 * 26}, {&ParentPage::EwClass, 258}};
  for (const Case& c : cases) {
    MenuSystem::ThirdMenu* page = OpenPage(c.page);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(TestSupport::A(page->Caption));
    EXPECT_EQ(Core::RectHeight(page->Bounds), c.height);
    EXPECT_EQ(Core::RectWidth(page->Bounds), 526);
    EXPECT_EQ(page->Bounds.Point1.X, 160) << "pages stand beside the menus";
    EXPECT_EQ(page->Bounds.Point1.Y, 0);
    // Child areas count from the page's own corner, so the frame's lower edge equals the page
    // height. It has to shrink along with a short page.
    EXPECT_EQ(page->Frame.Bounds.Point2.Y, c.height);
    EXPECT_EQ(page->CaptionBand.Bounds.Point2.Y, 35);
    EXPECT_EQ(page->Background.Bounds.Point1.Y, 35);
    EXPECT_EQ(page->GetCtrlAt(0)->Bounds.Point1.Y, 40);
    // One row height of 26 below the first row at 40.
    EXPECT_EQ(page->GetCtrlAt(1)->Bounds.Point1.Y, 66);
    EXPECT_EQ(page->GetCtrlAt(0)->Bounds.Point1.X, 18);
    page->Close();
  }
}

TEST_F(ThirdMenuTest, UpAndDownWrapRoundAndTheArrowsShowWhileRowsAreHidden) {
  Start();
  MenuSystem::ThirdMenu* page = OpenPage(&ParentPage::EwClass);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(menus->Focus.get(), page);
  EXPECT_EQ(FocusedCaption(page), "Row 1");
  // ParentPage has ten rows, but the window holds eight: rows 1 to 8 show and two lie below, hence
  // the down arrow alone.
  EXPECT_EQ(VisibleRows(page).size(), 8u);
  EXPECT_EQ(Arrows(page), std::make_pair(false, true));

  // Up on the first row focuses the last, which scrolls in.
  EXPECT_EQ(Press(Core::Up), page);
  EXPECT_EQ(FocusedCaption(page), "Row 10");
  // With Row 10 at the lower edge, a window of eight starts at 10 - 8 + 1 = 3.
  EXPECT_EQ(VisibleRows(page).front(), "Row 3");
  EXPECT_EQ(VisibleRows(page).back(), "Row 10");
  EXPECT_EQ(Arrows(page), std::make_pair(true, false));
  EXPECT_TRUE(page->UpArrow.Visible);

  // Down on the last focuses the first again.
  EXPECT_EQ(Press(Core::Down), page);
  EXPECT_EQ(FocusedCaption(page), "Row 1");
  EXPECT_EQ(Arrows(page), std::make_pair(false, true));

  // Walking down: the page scrolls once the ninth row is reached.
  struct Step {
    // Each entry is the state after one more Down, starting from Row 1. Up to Row 8 the window
    // stays on rows 1 to 8. At Row 9 it holds rows 2 to 9, with one row hidden at either end, so
    // both arrows show. At Row 10 it holds rows 3 to 10 and only the up arrow is left.
    const char* focused;
    bool up, down;
  } steps[] = {{"Row 2", false, true}, {"Row 3", false, true}, {"Row 4", false, true}, {"Row 5", false, true},
               {"Row 6", false, true}, {"Row 7", false, true}, {"Row 8", false, true}, {"Row 9", true, true},
               {"Row 10", true, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.focused);
    Press(Core::Down);
    EXPECT_EQ(FocusedCaption(page), step.focused) << "a disabled row takes the focus too";
    EXPECT_EQ(Arrows(page), std::make_pair(step.up, step.down));
    EXPECT_EQ(VisibleRows(page).size(), 8u);
  }

  MenuSystem::ThirdMenu* child = OpenPage(&ChildPage::EwClass);
  ASSERT_NE(child, nullptr);
  // Three rows fit into the window, so nothing is hidden and neither arrow shows. Wrapping doesn't
  // depend on scrolling: Up on the first row still reaches the last.
  EXPECT_EQ(Arrows(child), std::make_pair(false, false));
  EXPECT_EQ(Press(Core::Up), child);
  EXPECT_EQ(FocusedCaption(child), "Child 3");
  EXPECT_EQ(Arrows(child), std::make_pair(false, false));
}

TEST_F(ThirdMenuTest, ThePageTakesTheKeysItsRowsLeaveAndLetsTheOthersGoOn) {
  Start();
  MenuSystem::ThirdMenu* page = OpenPage(&ParentPage::EwClass);
  ASSERT_NE(page, nullptr);
  // taken says whether HandleEvent returns an object for the key-down event. Null means the page
  // leaves the key to whoever comes next.
  struct Case {
    uint16_t key;
    bool taken;
  } cases[] = {{Core::Left, true},  {Core::Right, true}, {Core::Key3, false}, {Core::Red, false},
               {Core::SkipBack, false}, {0, false}, {Core::Menu, false}};
  // The events go straight to the page and not through Press, so the result is the page's own
  // answer and no other handler can take the key. Each key is sent pressed and then released; a
  // release is left alone even when the press was taken.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(c.key, true)) != nullptr, c.taken);
    EXPECT_EQ(page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(c.key, false)), nullptr);
  }
  // OK on a row without a screen to open ends at the page as well.
  EXPECT_EQ(page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true)), page);
  // EXIT reaches the controller, which closes every menu.
  Press(Core::Exit);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(menus->MenuOpen());
}

TEST_F(ThirdMenuTest, LoadingFillsEachRowFromItsOptionAndKeepsTheOthers) {
  // The counters are set up and given their values before Start, so the options already hold 1 and
  // 60 when the page loads. These SetValue calls don't count as writes, since the total is
  // expected to be 0 at the end.
  OptionWriteCounter aspect(OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
  aspect.SetValue(1);
  OptionWriteCounter contrast(OptionDatabase::OPTION_TYPE_CONTRAST);
  contrast.SetValue(60);
  Start();
  auto* page = Hold(Ew::New<FixturePage>());
  auto* choice = page->AddRow<MenuSystem::SubMenuItemValue>(S("Aspect"), OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
  auto* slider = page->AddRow<MenuSystem::AdjustItemSlider>(S("Contrast"), OptionDatabase::OPTION_TYPE_CONTRAST);
  // One row gets no option id and the next an id that is expected to load nothing. Both get a
  // value of their own before the page opens, so a load that overwrote them would show.
  auto* unbound = page->AddRow<MenuSystem::SubMenuItemValue>(S("Unbound"));
  auto* unknown = page->AddRow<MenuSystem::SubMenuItemAdjust>(S("Unknown"), 0x81FFFFFF);
  unbound->OnSetValueString(S("Kept"));
  unknown->OnSetValue(7);
  OpenForm(page);

  OptionDatabase::OptionDataClass* option = SkinBin::OptionOf(OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
  EXPECT_EQ(choice->ChoiceCount, option->Num);
  // Value carries the option's stored value, while ChoiceIndex carries its Id, the position among
  // the choices. The two are checked separately because they need not be equal.
  EXPECT_EQ(choice->Value, 1);
  EXPECT_EQ(choice->ChoiceIndex, option->Id);
  EXPECT_EQ(TestSupport::A(choice->ValueString), TestSupport::A(MenuSystem::RowChoiceText(option)));
  OptionDatabase::OptionDataClass* range = SkinBin::OptionOf(OptionDatabase::OPTION_TYPE_CONTRAST);
  // GetData comes before Data is read, as the limits of the range are taken from the courier found
  // there.
  range->GetData();
  auto* courier = Ew::Cast<OptionDatabase::SliderCourier>(range->Data.get());
  ASSERT_NE(courier, nullptr);
  EXPECT_EQ(slider->Max, courier->Max);
  EXPECT_EQ(slider->Min, courier->Min);
  EXPECT_EQ(slider->Step, courier->Step);
  EXPECT_EQ(slider->Slider.Max, courier->Max);
  // The slider row holds the option's Id and not the raw 60. The expected number therefore comes
  // from the option's own Val2Id, which turns Value into Id, and no position is written into the
  // test.
  range->Value = 60;
  range->Val2Id();
  EXPECT_EQ(slider->Value, range->Id);
  EXPECT_EQ(slider->Slider.Value, range->Id);
  EXPECT_EQ(TestSupport::A(unbound->ValueString), "Kept");
  EXPECT_EQ(unknown->Value, 7);
  EXPECT_EQ(aspect.Writes() + contrast.Writes(), 0) << "loading writes nothing";
  // Every value and adjust row restarts the page's time-out, bound or not.
  for (XSlot slot : {choice->OnResetTimeout, slider->OnResetTimeout, unbound->OnResetTimeout, unknown->OnResetTimeout})
    EXPECT_EQ(slot.Object, page);
}

TEST_F(ThirdMenuTest, ARowOpensItsScreenAndBackReturnsToTheRowItWasOpenedFrom) {
  Start();
  MenuSystem::ThirdMenu* parent = OpenPage(&ParentPage::EwClass);
  ASSERT_NE(parent, nullptr);
  Press(Core::Down);
  Press(Core::Down);
  ASSERT_EQ(FocusedCaption(parent), "Row 3");
  // Press returns the object that took the key. Here it is the row itself, child index 2 for Row
  // 3, because the row has a screen to open; OK on a row without one comes back from the page.
  EXPECT_EQ(Press(Core::Ok), parent->GetCtrlAt(2));
  auto* child = Ew::Cast<ChildPage>(Shown());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(parent->ParentGroup.get(), nullptr) << "the page closes for the one it opens";
  EXPECT_EQ(child->PrevState, &ParentPage::EwClass);
  // Menu indices are kept by level and count from 1, unlike GetCtrlAt. The page stored Row 3 for
  // level 3 as it closed, and Back relies on that to find the row again.
  EXPECT_EQ(menus->GetMenuIndex(3), 3);
  EXPECT_EQ(menus->Focus.get(), child);
  EXPECT_FALSE(child->FromQuickMenu);

  // Back from level 4 reopens the parent on the row the child came from.
  Press(Core::Down);
  EXPECT_EQ(Press(Core::Return), child);
  EXPECT_EQ(child->ParentGroup.get(), nullptr);
  MenuSystem::ThirdMenu* again = Shown();
  ASSERT_NE(Ew::Cast<ParentPage>(again), nullptr);
  // The reopened page starts at the index remembered for level 3, while leaving the child resets
  // only level 4. The Down pressed in the child had moved it off its first row, so the 1 expected
  // below isn't just an untouched start value.
  EXPECT_EQ(FocusedCaption(again), "Row 3");
  EXPECT_EQ(menus->GetMenuIndex(4), 1) << "the child starts at its first row next time";
  EXPECT_EQ(menus->Focus.get(), again);

  // The disabled row names the child too, but opens nothing.
  Press(Core::Down);
  Press(Core::Down);
  ASSERT_EQ(FocusedCaption(again), "Row 5");
  Press(Core::Ok);
  EXPECT_EQ(Shown(), again);
}

TEST_F(ThirdMenuTest, TheOpenedScreenHearsWhichRowOpenedItAndFromWhere) {
  Start();
  // The first number is the mode the page is opened with, the second the mode its child must
  // receive. Mode 0 stands for opening with no message at all, and the child is then told the same
  // as from the menu system.
  struct Case {
    int32_t mode;
    int32_t passed;
  } modes[] = {{0, Constants::MSG_FROM_MENUSYSTEM},
               {Constants::MSG_FROM_MENUSYSTEM, Constants::MSG_FROM_MENUSYSTEM},
               {Constants::MSG_FROM_QUICKMENU, Constants::MSG_FROM_QUICKMENU}};
  // OK opens from a plain row, Right from a slider row, which hands on its centre mark.
  struct Row {
    int32_t position;
    uint16_t key;
    int32_t value;
    bool flag;
  } rows[] = {{1, Core::Ok, 42, false}, {2, Core::Right, 77, true}};
  for (const Case& c : modes) {
    for (const Row& r : rows) {
      SCOPED_TRACE("mode " + std::to_string(c.mode) + ", row " + std::to_string(r.position));
      auto* page = Hold(Ew::New<FixturePage>());
      // The two rows carry different values, 42 and 77, so the value that arrives tells which row
      // opened the screen.
      page->AddRow<SubMenuItem>(S("Opens"), 42, &ProbeScreen::EwClass);
      page->AddRow<MenuSystem::AdjustItemSlider>(S("Slider"), 77, &ProbeScreen::EwClass);
      OpenForm(page, c.mode != 0 ? OpenMode(c.mode) : nullptr);
      EXPECT_EQ(page->FromQuickMenu, c.mode == Constants::MSG_FROM_QUICKMENU);
      // Positions count from 1 and the focus starts on the first row, so only the second row needs
      // a Down.
      if (r.position == 2) Press(Core::Down);
      Press(r.key);
      auto* screen = Ew::Cast<ProbeScreen>(menus->Focus.get());
      ASSERT_NE(screen, nullptr);
      EXPECT_EQ(page->ParentGroup.get(), nullptr) << "the page closes for the screen it opens";
      EXPECT_EQ(screen->PrevState, &FixturePage::EwClass);
      ASSERT_NE(screen->Opened.get(), nullptr);
      EXPECT_EQ(screen->Opened->Value, r.value);
      EXPECT_EQ(screen->Opened->OpenMode, c.passed);
      EXPECT_EQ(screen->Opened->Flag, r.flag);
      EXPECT_EQ(menus->GetMenuIndex(3), r.position) << "the page remembers the row";
      screen->Close();
      // The page has just stored its row for level 3. Without going back to 1, the round after a
      // slider round would open on row 2, and its OK would go to the slider row instead of the
      // plain one.
      menus->SetMenuIndex(3, 1);
    }
  }
}

TEST_F(ThirdMenuTest, BackOnAFirstPageShowsTheMenusAgainOrReturnsToTheQuickMenu) {
  Start();
  MessageProbe* probe = Probe();
  MenuSystem::ThirdMenu* page = OpenPage(&ParentPage::EwClass);
  ASSERT_NE(page, nullptr);
  Press(Core::Down);
  // A value other than 1 is planted, so the 1 expected after Back shows that leaving a first page
  // resets the index.
  menus->SetMenuIndex(3, 4);
  EXPECT_EQ(Press(Core::Return), page);
  EXPECT_EQ(Shown(), nullptr) << "no page reopens";
  EXPECT_EQ(menus->GetMenuIndex(3), 1);
  bool shown = false;
  // Other messages may arrive in between, so the whole list is searched for the one pair of id and
  // parameter instead of comparing a position.
  for (auto [id, parameter] : probe->Received)
    shown = shown || (id == Constants::MSG_CHANGE_APPEARANCE && parameter == MenuSystem::AppearanceShow);
  EXPECT_TRUE(shown) << "the menus the page hid show again";

  // In quick-menu mode Back opens the previous screen instead.
  probe->Received.clear();
  page = OpenPage(&ParentPage::EwClass, OpenMode(Constants::MSG_FROM_QUICKMENU));
  ASSERT_NE(page, nullptr);
  // Set after opening, as Back reads PrevState only when the key arrives. The same page without
  // quick-menu mode reopened nothing above.
  page->PrevState = &ChildPage::EwClass;
  Press(Core::Return);
  EXPECT_NE(Ew::Cast<ChildPage>(Shown()), nullptr);
  // Nothing may be broadcast here: the menus must stay hidden while another page takes over. The
  // empty list also lets the shortcut case below prove that its own Back sent something.
  EXPECT_TRUE(probe->Received.empty());

  // A shortcut of level 4 leaves like a first page.
  auto* shortcut = Hold(Ew::New<ChildPage>());
  shortcut->OnSetIsShortcut(true);
  OpenForm(shortcut);
  Press(Core::Return);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(probe->Received.empty());
  agent->UnRegister(probe);
}

TEST_F(ThirdMenuTest, BackOnADeeperPageWithoutAPreviousScreenDoesNothing) {
  Start();
  auto* page = Hold(Ew::New<ChildPage>());
  // A ChildPage otherwise goes back to ParentPage, so the previous screen is cleared before the
  // page opens.
  page->PrevState = nullptr;
  OpenForm(page);
  // The page still takes the key, so Back ends here and isn't passed on, even though the page
  // stays open and focused.
  EXPECT_EQ(Press(Core::Return), page);
  EXPECT_EQ(Shown(), page);
  EXPECT_EQ(menus->Focus.get(), page);
}

TEST_F(ThirdMenuTest, AChildInQuickMenuModeReturnsToItsParentInThatMode) {
  Start();
  // The child is opened directly, with no parent page before it. The parent that Back creates can
  // therefore know the quick-menu mode only from what the child hands on.
  MenuSystem::ThirdMenu* child = OpenPage(&ChildPage::EwClass, OpenMode(Constants::MSG_FROM_QUICKMENU));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->FromQuickMenu);
  Press(Core::Return);
  MenuSystem::ThirdMenu* parent = Shown();
  ASSERT_NE(Ew::Cast<ParentPage>(parent), nullptr);
  EXPECT_TRUE(parent->FromQuickMenu);
}

TEST_F(ThirdMenuTest, TheKeyThatReopensAPageActsOnItAtOnce) {
  Start();
  menus->SetMenuIndex(3, 8);
  MenuSystem::ThirdMenu* page = OpenPage(&ParentPage::EwClass, OpenMode(Constants::MSG_FROM_MENUSYSTEM, Core::Down));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(FocusedCaption(page), "Row 9") << "the remembered row, then one down";
  EXPECT_EQ(VisibleRows(page).back(), "Row 9");
  // The window has moved by one to rows 2 to 9, leaving Row 1 above and Row 10 below.
  EXPECT_EQ(Arrows(page), std::make_pair(true, true));
  page->Close();
  // Starting from the first row makes the handed-on Up wrap round, so Row 10 is expected and not a
  // row next to the old one.
  menus->SetMenuIndex(3, 1);
  page = OpenPage(&ParentPage::EwClass, OpenMode(Constants::MSG_FROM_MENUSYSTEM, Core::Up));
  EXPECT_EQ(FocusedCaption(page), "Row 10");
}

TEST_F(ThirdMenuTest, TheFocusedRowPutsItsKeysInTheHelpBar) {
  Start();
  auto* page = Hold(Ew::New<FixturePage>());
  page->AddRow<SubMenuItem>(S("Plain"));
  auto* volume = page->AddRow<MenuSystem::VolumeSetItem>(S("Volume"));
  OpenForm(page);
  // The bar is looked up once and read again after the focus moves, so the same form must be
  // updated in place. After Back it is looked up anew, as the form is gone by then.
  auto* bar = Ew::Cast<NonMenuSystem::HelpBar>(widgets->FindForm(WinIDs::WIN_ID_HelpBar));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->HelpButtonMask, 0x40200);
  Press(Core::Down);
  ASSERT_EQ(page->Focus.get(), volume);
  EXPECT_EQ(bar->HelpButtonMask, MenuSystem::SetItemHelpMask);
  EXPECT_EQ(TestSupport::A(bar->HelpStringList), "Input,Edit,Back");
  // Back on a first page clears the help bar with the page.
  Press(Core::Return);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr);
}

TEST_F(ThirdMenuTest, AnUntouchedPageClosesEveryMenuAfterAMinute) {
  Start();
  MenuSystem::ThirdMenu* page = OpenPage(&ParentPage::EwClass);
  ASSERT_NE(page, nullptr);
  // Times are in milliseconds. The two waits add up to 100 seconds since opening, but only 50
  // since the Down between them, so the page must still be there. Another 11 make 61 seconds
  // without a key, just past the minute.
  Wait(50000);
  Press(Core::Down);
  Wait(50000);
  EXPECT_EQ(Shown(), page) << "each key starts the minute again";
  Wait(11000);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_FALSE(menus->MenuOpen());
}

TEST_F(ThirdMenuTest, ThePagesAsTheViewerSeesThem) {
  Start();
  MenuSystem::ThirdMenu* page = OpenPage(&ParentPage::EwClass);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "option_page_top"));
  // Up wraps from Row 1 to Row 10 for the picture of the lower end. The three Downs that follow
  // wrap back to Row 1 and go on to Row 3, the row that opens the child.
  Press(Core::Up);
  Settle();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "option_page_bottom"));
  Press(Core::Down);
  Press(Core::Down);
  Press(Core::Down);
  Press(Core::Ok);
  Settle();
  ASSERT_NE(Ew::Cast<ChildPage>(Shown()), nullptr);
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "option_page_short"));
}

// Every row kind on two pages, with a disabled row on each.
FixturePage* RowsPage(int32_t which) {
  // The page is returned without being held, so callers wrap it in Hold. AddRow returns the new
  // row, which lets a setter be chained to it.
  auto* page = Ew::New<FixturePage>();
  // The first page has eight rows, exactly one window, so they all show in a single picture
  // without scrolling. Any value other than 0 builds the second page, with six.
  if (which == 0) {
    page->OnSetCaption(S("Rows"));
    page->AddRow<SubMenuItem>(S("Plain"));
    page->AddRow<MenuSystem::SubMenuItemValue>(S("Value"), OptionDatabase::OPTION_TYPE_AUTO_ASPECT);
    page->AddRow<MenuSystem::SubMenuItemValueSelect>(S("Select"), SkinBin::OPTION_TYPE_COUNTRY);
    page->AddRow<MenuSystem::SubMenuItemAdjust>(S("Adjust"), OptionDatabase::OPTION_TYPE_BRIGHTNESS);
    page->AddRow<MenuSystem::AdjustItemArrow>(S("Arrow"), OptionDatabase::OPTION_TYPE_SHARPNESS);
    page->AddRow<MenuSystem::AdjustItemArrowSelect>(S("Arrow select"), OptionDatabase::OPTION_TYPE_TINT)
        ->OnSetIsDisabled(true);
    page->AddRow<MenuSystem::AdjustItemSlider>(S("Slider"), OptionDatabase::OPTION_TYPE_CONTRAST)
        ->OnSetSliderMiddlePoint(false);
    page->AddRow<MenuSystem::AdjustItemSliderSelect>(S("Slider select"), OptionDatabase::OPTION_TYPE_COLOR);
  } else {
    page->OnSetCaption(S("More rows"));
    page->AddRow<MenuSystem::TimerSetItem>(S("Time"), SkinBin::OPTION_TYPE_ONTIMER_TIME);
    page->AddRow<MenuSystem::ChannelSetItem>(S("Channel"), SkinBin::OPTION_TYPE_ONTIMER_CHANNEL);
    page->AddRow<MenuSystem::VolumeSetItem>(S("Volume"), SkinBin::OPTION_TYPE_ONTIMER_VOLUME);
    page->AddRow<MenuSystem::BaseColorAdjustItem>(S("Red"), SkinBin::OPTION_TYPE_BASECOLOR_ADJUST_RED_HUE)
        ->OnSetBaseColor(MenuSystem::MenuColors::Red);
    page->AddRow<MenuSystem::RGBFilterOptionItem>(S("Red filter"), SkinBin::OPTION_TYPE_RED_FILTER);
    page->AddRow<MenuSystem::RGBFilterSliderItem>(S("Red slider"), OptionDatabase::OPTION_TYPE_RED_GAIN)
        ->OnSetIsDisabled(true);
  }
  return page;
}

TEST_F(ThirdMenuTest, EveryRowKindAsTheViewerSeesIt) {
  Start();
  // focusMoves is the number of Downs from the first row: two reach "Select" on the first page,
  // one reaches "Channel" on the second.
  struct Case {
    int32_t page;
    int32_t focusMoves;
    const char* reference;
  } cases[] = {{0, 2, "option_rows_1"}, {1, 1, "option_rows_2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    FixturePage* page = Hold(RowsPage(c.page));
    OpenForm(page);
    for (int32_t move = 0; move < c.focusMoves; ++move) Press(Core::Down);
    // The digit goes to the focused row, so it has to come after the moves that put the focus on
    // the channel row.
    if (c.page == 1) Press(Core::Key4);  // the channel row typing
    Settle();
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), c.reference));
    page->Close();
  }
}

TEST_F(ThirdMenuTest, EveryTextFitsInEachLanguage) {
  Start();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    // The language is switched before the pages are built, so their texts are made in the language
    // under test.
    EwSetLanguage(language);
    for (int32_t which : {0, 1}) {
      FixturePage* page = Hold(RowsPage(which));
      OpenForm(page);
      for (int32_t i = 0; i < page->GetCount(); ++i) {
        // The focus is set directly and not by keys, which visits every child in turn. The whole
        // page is measured each time, because a row can show more or wider text while it has the
        // focus.
        page->OnSetFocus(page->GetCtrlAt(i));
        Settle();
        // Comparing with an empty list makes a failure print the texts that are too long, together
        // with the index of the focused row.
        EXPECT_EQ(TestSupport::TextsThatDoNotFit(page), std::vector<std::string>{}) << i;
      }
      page->Close();
    }
    MenuSystem::ThirdMenu* parent = OpenPage(&ParentPage::EwClass);
    EXPECT_EQ(TestSupport::TextsThatDoNotFit(parent), std::vector<std::string>{});
    parent->Close();
  }
  // The loop leaves language 2 set; this puts back 0 for whatever runs next.
  EwSetLanguage(0);
}

}  // namespace
}  // namespace MenuFlowTests
