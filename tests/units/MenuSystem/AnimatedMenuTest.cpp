// The animated main menu and its arcs: the icons rise one after the other,
// Left and Right turn the carousel with the entering icon fading in and the
// leaving one fading out, keys during a turn are swallowed, the GUI loop's
// fast wait lasts only while something moves, the arcs take and give back
// the focus, and their entries open what exists of their screens.
#include <algorithm>

#include "menu_fixture.h"
#include "menu_support.h"
#include "tests/support/text_fit.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/ThirdMenu.h"
#include "units/NonMenuSystem/PinDialogs.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;

class AnimatedMenuTest : public MenuTest {
 protected:
  void Open() {
    app->OnSetFocus(menus);
    MenuSystem::OpenAnimatedMainMenu(menus);
    Cycle();
  }
  MenuSystem::MainMenu* Carousel() {
    return Ew::Cast<MenuSystem::MainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  }
  template <class Menu>
  Menu* Arc(int32_t winId) {
    return Ew::Cast<Menu>(widgets->FindForm(winId));
  }
  MenuSystem::SecondaryMenu* OpenArc() {
    MenuSystem::MainMenu* main = Carousel();
    return main ? main->OpenSecondaryMenu.get() : nullptr;
  }
  // The opening, the focused icon's one animation and the arc's opening.
  void Rest() {
    Wait(2000);
    Settle();
  }
  // A turn or a slide, to its end.
  void FinishTurn() { Wait(450); }
  static std::string Caption(Core::View* view) {
    auto* button = Ew::Cast<Button::ButtonClass>(view);
    return button ? TestSupport::A(button->Text) : std::string("none");
  }
  // The captions of a menu's entries by their left edge, the visible ones.
  static std::vector<std::string> Row(SubSystem::MenuClass* menu) {
    std::vector<std::pair<int32_t, std::string>> shown;
    for (int32_t i = 0; i < menu->GetCount(); ++i) {
      Forms::Ctrl* item = menu->GetCtrlAt(i);
      if (item->Visible) shown.emplace_back(item->Bounds.Point1.X, Caption(item));
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> captions;
    for (const auto& [x, caption] : shown) captions.push_back(caption);
    return captions;
  }
  static XPoint Corner(Core::View* view) { return view->GetExtent().Point1; }
};

TEST_F(AnimatedMenuTest, TheIconsRiseOneAfterTheOtherIntoTheCarousel) {
  Start();
  Open();
  MenuSystem::MainMenu* main = Carousel();
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->Animating);
  EXPECT_EQ(main->FirstPosition, 0);
  EXPECT_EQ(main->VisibleCount, 5);
  // The middle position shows the current entry, the first one after opening.
  std::vector<Forms::Ctrl*> byPosition;
  for (int32_t p = 0; p < 5; ++p) byPosition.push_back(main->GetCtrlAt(main->PositionIndexToItemIndex(p)));
  EXPECT_EQ(Caption(byPosition[2]), "Settings");
  EXPECT_EQ(Caption(byPosition[0]), "Wallpaper");
  // All start below the screen's edge band; a 50 ms tick later only the
  // first has moved, and each tick starts the next.
  for (Forms::Ctrl* item : byPosition) EXPECT_GE(item->Bounds.Point1.Y, 540 - 214 + 40) << Caption(item);
  std::vector<int32_t> startY;
  for (Forms::Ctrl* item : byPosition) startY.push_back(item->Bounds.Point1.Y);
  for (int32_t tick = 1; tick <= 4; ++tick) {
    Wait(50);
    for (int32_t p = 0; p < 5; ++p) {
      bool moved = byPosition[p]->Bounds.Point1.Y < startY[p];
      EXPECT_EQ(moved, p < tick) << "tick " << tick << " position " << p;
    }
  }
  Wait(400);
  EXPECT_FALSE(main->Animating);
  // Resting places: the icon corners of the carousel, centred in their items.
  const XPoint rest[5] = {{203 - 24, 459 - 81}, {320 - 19, 427 - 76}, {444 - 14, 415 - 71},
                          {578 - 19, 427 - 76}, {705 - 24, 459 - 81}};
  for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(byPosition[p]->Bounds.Point1.X, rest[p].X) << p;
  for (int32_t p = 0; p < 5; ++p) EXPECT_EQ(byPosition[p]->Bounds.Point1.Y, rest[p].Y) << p;
  EXPECT_EQ(main->Focus.get(), byPosition[2]);
  auto* focused = Ew::Cast<MenuSystem::MainMenuItem>(byPosition[2]);
  EXPECT_EQ(focused->ImageSize, 4);
  EXPECT_EQ(Ew::Cast<MenuSystem::MainMenuItem>(byPosition[0])->ImageSize, 0);
  EXPECT_EQ(Ew::Cast<MenuSystem::MainMenuItem>(byPosition[1])->ImageSize, 1);
  // The focused entry's arc follows as a preview, without the focus.
  Settle();
  ASSERT_NE(OpenArc(), nullptr);
  EXPECT_EQ(EwClassOf(OpenArc()), &MenuSystem::SettingsMenu::EwClass);
  EXPECT_EQ(menus->Focus.get(), main);
}

TEST_F(AnimatedMenuTest, LeftAndRightTurnTheCarouselWithTheSpareIconFadingIn) {
  Start();
  Open();
  Rest();
  MenuSystem::MainMenu* main = Carousel();
  ASSERT_EQ(main->CurrentItemIndex, 1);
  ASSERT_EQ(Row(main), (std::vector<std::string>{"Wallpaper", "Timer", "Settings", "Network", "Media Player"}));
  MenuSystem::MainMenuItem* spare = main->SpareItem;

  // Left: every icon moves one place right; the rightmost one ("Media
  // Player") leaves while its copy comes in from the left.
  EXPECT_EQ(Press(Core::Left), main);
  EXPECT_TRUE(main->Animating);
  EXPECT_EQ(main->Focus.get(), nullptr);
  EXPECT_EQ(OpenArc(), nullptr) << "a turn closes the arc";
  EXPECT_TRUE(spare->Visible);
  EXPECT_EQ(Caption(spare), "Media Player");
  Forms::Ctrl* leaving = main->GetCtrlAt(2);
  std::vector<int32_t> spareOpacity, leavingOpacity;
  for (int step = 0; step < 3; ++step) {
    Wait(50);
    spareOpacity.push_back(spare->Opacity);
    leavingOpacity.push_back(leaving->Opacity);
  }
  EXPECT_EQ(spareOpacity, (std::vector<int32_t>{55, 95, 135})) << "15 + 40 a tick";
  EXPECT_EQ(leavingOpacity, (std::vector<int32_t>{215, 175, 135})) << "255 - 40 a tick";
  // Keys during the turn change nothing and do not prolong it.
  EXPECT_EQ(Press(Core::Left), main);
  EXPECT_EQ(Press(Core::Right), main);
  FinishTurn();
  EXPECT_FALSE(main->Animating);
  EXPECT_FALSE(spare->Visible);
  EXPECT_EQ(main->CurrentItemIndex, 5);
  EXPECT_EQ(main->LastItemIndex, 5);
  EXPECT_EQ(Caption(main->Focus), "Timer");
  EXPECT_EQ(Row(main), (std::vector<std::string>{"Media Player", "Wallpaper", "Timer", "Settings", "Network"}));
  EXPECT_EQ(leaving->Opacity, 255);

  // Right twice: back to Settings, then on to Network; Right on the last
  // entry comes round to the first.
  for (const char* expected : {"Settings", "Network", "Media Player", "Wallpaper", "Timer", "Settings"}) {
    Press(Core::Right);
    FinishTurn();
    EXPECT_EQ(Caption(main->Focus), expected);
  }
  EXPECT_EQ(main->CurrentItemIndex, 1);
}

TEST_F(AnimatedMenuTest, TheGuiLoopPollsFastOnlyWhileSomethingMoves) {
  Start();
  // Counts the 10 ms steps of the manual clock in which the GUI loop would
  // use its fast wait.
  auto fastTicks = [&](uint32_t ms) {
    int32_t ticks = 0;
    for (uint32_t t = 0; t < ms; t += 10) {
      Advance(10);
      Cycle();
      // What the application's root asks to choose the loop's 10 ms wait.
      if (device->IsAnimating()) ++ticks;
    }
    return ticks;
  };
  EXPECT_EQ(fastTicks(200), 0) << "nothing moves on live television";
  Open();
  EXPECT_GT(fastTicks(300), 20) << "the icons rise";
  fastTicks(2500);
  EXPECT_EQ(fastTicks(500), 0) << "at rest once the icons stand and the focused one has played";
  Press(Core::Right);
  EXPECT_GE(fastTicks(300), 28) << "a turn polls fast throughout";
  fastTicks(2500);
  EXPECT_EQ(fastTicks(500), 0) << "at rest again after the turn";
  EXPECT_EQ(device->AnimationCount, 0);
  // Torn down in mid-turn: nothing keeps the loop fast.
  Press(Core::Left);
  Wait(60);
  ASSERT_TRUE(Carousel()->Animating);
  Press(Core::Exit);
  EXPECT_EQ(fastTicks(1000), 0);
  EXPECT_EQ(device->AnimationCount, 0);
}

TEST_F(AnimatedMenuTest, TheArcTakesTheFocusAndGivesItBack) {
  Start();
  Open();
  Rest();
  MenuSystem::MainMenu* main = Carousel();
  auto* settings = Arc<MenuSystem::SettingsMenu>(WinIDs::WIN_ID_SettingsMenu);
  ASSERT_NE(settings, nullptr);
  // Five entries use positions 1 to 5 of the seven; PICTURE in the middle.
  EXPECT_EQ(settings->FirstPosition, 1);
  EXPECT_EQ(settings->VisibleCount, 5);
  EXPECT_EQ(Row(settings), (std::vector<std::string>{"PREFERENCES", "SETUP", "PICTURE", "SOUND", "APPLICATIONS"}));
  Forms::Ctrl* picture = settings->GetCtrlAt(0);
  EXPECT_EQ(Corner(picture).X, 451 - 31);
  EXPECT_EQ(picture->Bounds.Point1.Y, 272 - 61) << "the preview arc";

  // Up on the carousel's icon: both rows slide, the arc takes the focus.
  Press(Core::Up);
  EXPECT_TRUE(main->Animating);
  EXPECT_EQ(menus->Focus.get(), settings);
  Forms::Ctrl* focusedMain = Forms::AsCtrl(main->Focus);
  FinishTurn();
  EXPECT_EQ(picture->Bounds.Point1.Y, 303 - 61) << "the focused arc";
  EXPECT_EQ(focusedMain->Bounds.Point1.Y, 454 - 71) << "the lowered carousel";
  EXPECT_TRUE(Ew::Cast<MenuSystem::MainMenuItem>(focusedMain)->TextUp);
  EXPECT_EQ(Ew::Cast<MenuSystem::MainMenuItem>(focusedMain)->ImageSize, 3);
  EXPECT_EQ(main->LineImage.Bounds, MenuSystem::MainMenu::LoweredBand);
  EXPECT_EQ(settings->Focus.get(), picture);

  // The arc turns on its own; keys during the turn are swallowed.
  Press(Core::Right);
  EXPECT_TRUE(settings->Animating);
  EXPECT_EQ(Press(Core::Right), settings);
  FinishTurn();
  EXPECT_EQ(Caption(settings->Focus), "SOUND");
  // OK opens the sound page in place of both rows; Back on it brings them back.
  Press(Core::Ok);
  Settle();
  auto* sound = Ew::Cast<MenuSystem::ThirdMenu>(widgets->FindForm(WinIDs::WIN_ID_SoundMenu));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(menus->Focus.get(), sound);
  EXPECT_FALSE(settings->Visible);
  EXPECT_FALSE(main->Visible);
  Press(Core::Return);
  Settle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_SoundMenu), nullptr);
  EXPECT_TRUE(settings->Visible);
  EXPECT_TRUE(main->Visible);
  EXPECT_EQ(menus->Focus.get(), settings);
  EXPECT_EQ(Caption(settings->Focus), "SOUND");

  // Back: both rows return, the carousel has the focus again.
  Press(Core::Return);
  EXPECT_EQ(menus->Focus.get(), main);
  FinishTurn();
  EXPECT_EQ(focusedMain->Bounds.Point1.Y, 415 - 71);
  EXPECT_FALSE(Ew::Cast<MenuSystem::MainMenuItem>(focusedMain)->TextUp);
  EXPECT_EQ(main->LineImage.Bounds, MenuSystem::MainMenu::RaisedBand);
  EXPECT_EQ(main->Focus.get(), focusedMain);
  EXPECT_EQ(picture->Bounds.Point1.Y, 280 - 61) << "PICTURE back in the preview arc, left of SOUND";

  // Down on the carousel closes every menu.
  Press(Core::Down);
  EXPECT_EQ(Carousel(), nullptr);
  EXPECT_EQ(Arc<MenuSystem::SettingsMenu>(WinIDs::WIN_ID_SettingsMenu), nullptr);
  EXPECT_EQ(device->AnimationCount, 0);
}

TEST_F(AnimatedMenuTest, EachIconOpensItsArcAndWallpaperNone) {
  struct Case {
    int32_t turnsLeft;
    const char* caption;
    int32_t winId;
    std::vector<std::string> row;
    const char* reference;
  } cases[] = {
      {4, "Network", WinIDs::WIN_ID_NetworkMenu, {"KESTRIN", "Network Setup", "Wireless Information"},
       "animated_menu_network_arc"},
      {3, "Media Player", WinIDs::WIN_ID_MediaPlayerMenu, {"Photo", "Movie", "Music"}, "animated_menu_media_arc"},
      {2, "Wallpaper", 0, {}, nullptr},
      {1, "Timer", WinIDs::WIN_ID_TimerMenu, {"On Timer", "Sleep Timer", "Pallix"}, "animated_menu_timer_arc"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    menus->SetMenuIndex(1, 1);
    Open();
    Rest();
    for (int32_t turn = 0; turn < c.turnsLeft; ++turn) {
      Press(Core::Left);
      FinishTurn();
    }
    Rest();
    ASSERT_EQ(Caption(Carousel()->Focus), c.caption);
    MenuSystem::SecondaryMenu* arc = OpenArc();
    if (c.winId == 0) {
      EXPECT_EQ(arc, nullptr);
      Press(Core::Exit);
      continue;
    }
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->WinID, c.winId);
    // Three entries use positions 2 to 4; the middle one is the current one.
    EXPECT_EQ(arc->FirstPosition, 2);
    EXPECT_EQ(arc->VisibleCount, 3);
    EXPECT_EQ(Row(arc), (std::vector<std::string>{c.row[2], c.row[0], c.row[1]}));
    EXPECT_EQ(arc->GetCtrlAt(0)->Bounds.Point1.X, 451 - 31);
    // The arc raised, as the viewer meets it once Up moved into it.
    Press(Core::Up);
    Rest();
    EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), c.reference));
    Press(Core::Exit);
  }
}

TEST_F(AnimatedMenuTest, EntriesThatDependOnTheSetAreGreyed) {
  Start();
  // Wired network: no wireless information; no parental PIN: no Pallix.
  device->OnSetNetworkType(0);
  store->PutString(S("Password"), S(""));
  ASSERT_FALSE(device->IsPinExisting());
  Open();
  Rest();
  Press(Core::Right);
  FinishTurn();
  Rest();
  auto* network = Arc<MenuSystem::NetworkMenu>(WinIDs::WIN_ID_NetworkMenu);
  ASSERT_NE(network, nullptr);
  Settle();
  auto* wireless = Ew::Cast<MenuSystem::SecondaryMenuItem>(network->GetCtrlAt(2));
  EXPECT_TRUE(wireless->IsDisabled);
  EXPECT_FALSE(Ew::Cast<MenuSystem::SecondaryMenuItem>(network->GetCtrlAt(1))->IsDisabled);
  // Focused, the disabled entry's caption is grey and OK opens nothing.
  Press(Core::Up);
  FinishTurn();
  for (int turn = 0; turn < 2; ++turn) {
    Press(Core::Right);
    FinishTurn();
  }
  Settle();
  ASSERT_EQ(network->Focus.get(), wireless);
  EXPECT_EQ(wireless->Caption.Color.Red, 0x58);
  Press(Core::Ok);
  Settle();
  EXPECT_TRUE(network->Visible);
  Press(Core::Exit);

  // The timer arc: Pallix waits for a PIN.
  menus->SetMenuIndex(1, 5);
  Open();
  Rest();
  auto* timer = Arc<MenuSystem::TimerMenu>(WinIDs::WIN_ID_TimerMenu);
  ASSERT_NE(timer, nullptr);
  auto* pallix = Ew::Cast<MenuSystem::SecondaryMenuItem>(timer->GetCtrlAt(2));
  EXPECT_TRUE(pallix->IsDisabled);
  Press(Core::Exit);
}

TEST_F(AnimatedMenuTest, PallixAsksForThePinOnceAPinExists) {
  Start();
  store->PutPin(S("Password"), S("1234"));
  ASSERT_TRUE(device->IsPinExisting());
  menus->SetMenuIndex(1, 5);
  Open();
  Rest();
  auto* timer = Arc<MenuSystem::TimerMenu>(WinIDs::WIN_ID_TimerMenu);
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(Ew::Cast<MenuSystem::SecondaryMenuItem>(timer->GetCtrlAt(2))->IsDisabled);
  Press(Core::Up);
  FinishTurn();
  // On Timer, Sleep Timer, Pallix: two turns to the right.
  Press(Core::Right);
  FinishTurn();
  Press(Core::Right);
  FinishTurn();
  Settle();
  ASSERT_EQ(Caption(timer->Focus), "Pallix");
  Press(Core::Ok);
  Settle();
  auto* pin = Ew::Cast<NonMenuSystem::EnterPinDialog>(widgets->FindForm(WinIDs::WIN_ID_PinEntry));
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->EnterPinType, NonMenuSystem::PinTypeGameTimeLimit);
  EXPECT_FALSE(timer->Visible);
  EXPECT_FALSE(Carousel()->Visible);
  // The right PIN leads on to the parental-control page.
  for (uint16_t digit : {Core::Key1, Core::Key2, Core::Key3, Core::Key4}) Press(digit);
  Settle();
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_ParentalLocks), nullptr);
}

TEST_F(AnimatedMenuTest, SleepTimerOpensTheApplicationsPageOnItsSleepTimerRow) {
  Start();
  menus->SetMenuIndex(1, 5);
  Open();
  Rest();
  Press(Core::Up);
  FinishTurn();
  Press(Core::Right);
  FinishTurn();
  Settle();
  ASSERT_EQ(Caption(Arc<MenuSystem::TimerMenu>(WinIDs::WIN_ID_TimerMenu)->Focus), "Sleep Timer");
  Press(Core::Ok);
  Settle();
  auto* page = Ew::Cast<MenuSystem::ThirdMenu>(widgets->FindForm(WinIDs::WIN_ID_ApplicationsMenu));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TestSupport::A(Ew::Cast<Button::ButtonClass>(page->Focus.get())->Text), "Sleep Timer");
  EXPECT_FALSE(page->IsShortcut);
}

TEST_F(AnimatedMenuTest, WallpaperUnderANetApplicationSaysItIsNotAvailable) {
  Start();
  TVCTL_AddActiveApp(2, "store", 0);
  device->RefreshActiveAppStatus();
  ASSERT_NE(device->GetActiveNetAppStatus(), nullptr);
  menus->SetMenuIndex(1, 4);
  Open();
  Rest();
  ASSERT_EQ(Caption(Carousel()->Focus), "Wallpaper");
  Press(Core::Ok);
  Settle();
  EXPECT_EQ(Carousel(), nullptr) << "every menu closed";
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_DirectMessageBar), nullptr) << "NOT AVAILABLE";
}

TEST_F(AnimatedMenuTest, FramesOfTheOpeningAndOfATurn) {
  Start();
  Open();
  Wait(100);
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "animated_menu_opening"));
  Rest();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "animated_menu_rest"));
  Press(Core::Left);
  Wait(150);
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "animated_menu_turn"));
  FinishTurn();
  Press(Core::Right);
  FinishTurn();
  Rest();
  Press(Core::Up);
  FinishTurn();
  Rest();
  EXPECT_TRUE(ViewsTest::MatchesReference(Screen(), "animated_menu_settings_arc"));
}

TEST_F(AnimatedMenuTest, EveryTextFitsInEachLanguage) {
  Start();
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    menus->SetMenuIndex(1, 1);
    Open();
    Rest();
    // Every icon of the carousel at the middle, with its arc raised.
    for (int32_t entry = 0; entry < 5; ++entry) {
      SCOPED_TRACE(Caption(Carousel()->Focus));
      EXPECT_EQ(TestSupport::TextsThatDoNotFit(Carousel()), std::vector<std::string>{});
      if (MenuSystem::SecondaryMenu* arc = OpenArc()) {
        Press(Core::Up);
        FinishTurn();
        Settle();
        for (int32_t i = 0; i < arc->ItemsNum; ++i) {
          EXPECT_EQ(TestSupport::TextsThatDoNotFit(arc), std::vector<std::string>{});
          Press(Core::Right);
          FinishTurn();
        }
        EXPECT_EQ(TestSupport::TextsThatDoNotFit(Carousel()), std::vector<std::string>{}) << "lowered";
        Press(Core::Down);
        FinishTurn();
      }
      Press(Core::Right);
      FinishTurn();
      Rest();
    }
    Press(Core::Exit);
  }
  EwSetLanguage(0);
}

}  // namespace
}  // namespace MenuFlowTests
