// The main menu's rolling icon column: the entries and their slots, a move
// in six steps that swallows the keys pressed during it, the Locks entry
// that leaves while live television is paused or recorded, and the
// running-animation counter, which must be back at zero once the menu has
// closed so that the GUI loop returns to its idle wait.
#include "menu_fixture.h"

namespace MenuFlowTests {
namespace {

using namespace MenuTests;

class MainMenuTest : public MenuTest {
 protected:
  // The 1-based entries shown from the top visible slot down.
  std::vector<int32_t> ShownEntries() {
    MenuSystem::DornMainMenu* main = MainMenu();
    std::vector<std::pair<int32_t, int32_t>> byY;
    for (int32_t i = 0; i < main->ItemsNum; ++i) {
      Forms::Ctrl* entry = main->GetCtrlAt(i);
      if (entry->Visible && entry->Bounds.Point1.Y >= 0 && entry->Bounds.Point1.Y < 540)
        byY.emplace_back(entry->Bounds.Point1.Y, i + 1);
    }
    std::sort(byY.begin(), byY.end());
    std::vector<int32_t> shown;
    for (const auto& [y, entry] : byY) shown.push_back(entry);
    return shown;
  }
  std::vector<std::string> Captions() {
    MenuSystem::DornMainMenu* main = MainMenu();
    std::vector<std::string> captions;
    for (int32_t i = 0; i < main->ItemsNum; ++i)
      captions.push_back(TestSupport::A(Ew::Cast<Button::ButtonClass>(main->GetCtrlAt(i))->Text));
    return captions;
  }
};

TEST_F(MainMenuTest, TheFocusedEntryRestsInTheSecondSlotBelowTheEntryBeforeIt) {
  store->PutInteger(S("MainMenuIndex"), 0);
  Start();
  Press(Core::Menu);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Picture", "Audio", "Channel", "Settings", "Locks", "CC", "Record"}));
  EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{7, 1, 2, 3, 4, 5})) << "six of seven show, the seventh waits";
  MenuSystem::DornMainMenu* main = MainMenu();
  Forms::Ctrl* focused = Forms::AsCtrl(main->Focus);
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->Bounds.Point1.X, 60);
  EXPECT_EQ(focused->Bounds.Point1.Y, 100);
  EXPECT_EQ(main->WrapItem->ParentGroup.get(), nullptr) << "no wrap item while an entry is always hidden";
}

// A row that refreshes sets its state's font; the layout that follows is the
// refresh's own, and no post of it is refused with a printed line (on a set
// a line on the serial console at every MENU).
TEST_F(MainMenuTest, OpeningAndMovingThroughTheMenusRefusesNoSignal) {
  Start();
  testing::internal::CaptureStdout();
  Press(Core::Menu);
  Settle();
  Press(Core::Down);
  FinishMove();
  Press(Core::Ok);
  Settle();
  Press(Core::Down);
  FinishMove();
  Press(Core::Exit);
  Settle();
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("'postsignal' is failed"), std::string::npos) << printed;
}

TEST_F(MainMenuTest, AMoveRunsSixStepsAndSwallowsTheKeysPressedDuringIt) {
  Start();
  Press(Core::Menu);
  MenuSystem::DornMainMenu* main = MainMenu();
  Forms::Ctrl* picture = main->GetCtrlAt(0);
  Forms::Ctrl* entering = main->GetCtrlAt(5);  // "CC" comes in at the bottom
  ASSERT_EQ(FocusedEntry(), 1);

  EXPECT_EQ(Press(Core::Down), main);
  EXPECT_TRUE(main->Animating);
  EXPECT_EQ(main->Focus.get(), nullptr) << "no entry has the focus during a move";
  EXPECT_TRUE(entering->Visible);
  std::vector<int32_t> ys;
  for (int step = 0; step < 3; ++step) {
    Wait(50);
    ys.push_back(picture->Bounds.Point1.Y);
  }
  EXPECT_TRUE(ys[0] > 15 && ys[0] <= 100 && ys[1] < ys[0] && ys[2] < ys[1]) << ys[0] << " " << ys[1] << " " << ys[2];
  EXPECT_GT(entering->Opacity, 0);
  EXPECT_LT(entering->Opacity, 255) << "the entering entry fades in";

  // Keys during the move change nothing and do not extend it.
  EXPECT_EQ(Press(Core::Down), main);
  EXPECT_EQ(Press(Core::Up), main);
  FinishMove();
  EXPECT_FALSE(main->Animating);
  EXPECT_EQ(FocusedEntry(), 2);
  EXPECT_EQ(picture->Bounds.Point1.Y, 15);
  EXPECT_EQ(entering->Opacity, 255);
  EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));

  // Up from the first entry wraps to the last, Down from the last to the first.
  Press(Core::Up);
  FinishMove();
  Press(Core::Up);
  FinishMove();
  EXPECT_EQ(FocusedEntry(), 7);
  Press(Core::Down);
  FinishMove();
  EXPECT_EQ(FocusedEntry(), 1);
}

TEST_F(MainMenuTest, LocksLeavesWhileATunerPausesOrRecordsLiveTelevision) {
  struct Case {
    int32_t tuner;
    int32_t state;
    bool locks;
  } cases[] = {{0, 1, true}, {0, 2, false}, {0, 3, false}, {1, 3, false}, {1, 2, false}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE("tuner " + std::to_string(c.tuner) + " state " + std::to_string(c.state));
    XPMSIM_ResetTVState();
    XPMSIM_SetTVState(c.tuner, c.state);
    menus->SetMenuIndex(1, 7);
    Press(Core::Menu);
    std::vector<std::string> captions = Captions();
    bool hasLocks = std::find(captions.begin(), captions.end(), "Locks") != captions.end();
    EXPECT_EQ(hasLocks, c.locks);
    EXPECT_EQ(captions.size(), c.locks ? 7u : 6u);
    EXPECT_EQ(FocusedEntry(), c.locks ? 7 : 1) << "a remembered entry past the end falls back to the first";
    if (!c.locks) {
      // All six show; the wrap item carries the entry that wraps around.
      MenuSystem::DornMainMenu* main = MainMenu();
      EXPECT_EQ(main->WrapItem->ParentGroup.get(), main);
      EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{6, 1, 2, 3, 4, 5}));
      Press(Core::Up);
      Wait(100);
      EXPECT_TRUE(main->WrapItem->Visible) << "the wrap item comes in at the top";
      FinishMove();
      EXPECT_FALSE(main->WrapItem->Visible);
      EXPECT_EQ(FocusedEntry(), 6);
      EXPECT_EQ(ShownEntries(), (std::vector<int32_t>{5, 6, 1, 2, 3, 4}));
    }
    Press(Core::Exit);
  }
}

TEST_F(MainMenuTest, TheAnimationCounterIsZeroAgainAfterTheMenuClosed) {
  Start();
  // Open, ten moves in both directions, in and out of the page, and close.
  Press(Core::Menu);
  for (int move = 0; move < 10; ++move) {
    Press(move % 3 == 2 ? Core::Up : Core::Down);
    FinishMove();
  }
  Press(Core::Menu);
  EXPECT_EQ(device->AnimationCount, 0);

  // The same with the focus going back and forth between the main menu and
  // the picture page, and the menu torn down in mid-move.
  menus->SetMenuIndex(1, 1);
  Press(Core::Menu);
  Press(Core::Down);
  FinishMove();
  Press(Core::Up);
  FinishMove();
  Settle();
  for (uint16_t key : {Core::Ok, Core::Return, Core::Right, Core::Left}) {
    Press(key);
    Settle();
  }
  ASSERT_EQ(menus->Focus.get(), MainMenu());
  Press(Core::Down);
  Wait(100);
  ASSERT_NE(MainMenu(), nullptr);
  ASSERT_TRUE(MainMenu()->Animating);
  ASSERT_GT(device->AnimationCount, 0);
  Press(Core::Exit);
  EXPECT_EQ(device->AnimationCount, 0);
  Wait(1000);
  EXPECT_EQ(device->AnimationCount, 0) << "no step of the move ran on the closed menu";
  EXPECT_FALSE(device->IsAnimating());
  EXPECT_FALSE(EwAnyPendingSignals()) << "the GUI loop is back to its idle wait";
}

TEST_F(MainMenuTest, TheFocusedEntrysIconPlaysOnceAndIsCountedOnce) {
  Start();
  Press(Core::Menu);
  auto* entry = Ew::Cast<MenuSystem::DornMainMenuItem>(MainMenu()->Focus.get());
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->AnimationStopped);
  EXPECT_EQ(device->AnimationCount, 1);
  // A second focus gain while the icon plays does not count it again.
  entry->StartAnimation();
  EXPECT_EQ(device->AnimationCount, 1);
  Wait(1000);  // eight frames of 100 ms
  EXPECT_TRUE(entry->AnimationStopped);
  EXPECT_EQ(device->AnimationCount, 0);
  EXPECT_EQ(entry->IconImage.FrameNumber, 7);
}

}  // namespace
}  // namespace MenuFlowTests
