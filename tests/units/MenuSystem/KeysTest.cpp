// The menu controller in the application: MENU, EXIT and key 45 from live
// television, what keeps MENU from the menus, the remembered root entry
// across a restart, the tear-down and its side effects, the menu time-out
// and the events the controller passes on.
#include "menu_fixture.h"
#include "units/Constants/Messages.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/MediaEvents.h"

namespace MenuFlowTests {

using namespace MenuTests;

// A screen of another group that is open on the screen, such as a media view.
class OpenScreen : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  OpenScreen(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) {
    // The tests set WinID from outside before Initialize, so this one class can play a window of
    // whatever id a case needs.
    IsPersistent = false;
    FocusOnOpen = false;
    OnSetTimeOutValue(0);
  }
};

// Keeps the messages that reach it.
class Listener : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  Listener(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {}
  // One message appends one element to each of the three vectors, so the same index in all of them
  // describes the same message. Objects holds plain pointers for comparison by address.
  void HandleMessage(Structures::Message* message) override {
    Ids.push_back(message->Id);
    Parameters.push_back(message->Parameter);
    Objects.push_back(message->Object.get());
  }
  std::vector<int32_t> Ids;
  std::vector<int32_t> Parameters;
  std::vector<XObject*> Objects;
};

}  // namespace MenuFlowTests

// The macro is used at global scope with fully qualified names, which is why the namespace closes
// above and reopens below. The second argument repeats the direct C++ base class.
EW_DEFINE_CLASS(MenuFlowTests::OpenScreen, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(MenuFlowTests::Listener, Primitives::KeyRoutingForm)

namespace MenuFlowTests {
namespace {

class MenuKeysTest : public MenuTest {
 protected:
  // Opens the screen directly instead of through ChangeState on the pop-ups. The id has to be in
  // place before Open, since the tests look screens up by it and the controller's answer to MENU
  // depends on it.
  void OpenOther(int32_t winId) {
    auto* screen = Ew::New<OpenScreen>();
    screen->WinID = winId;
    screen->Initialize(Primitives::NewRoutingParameter(popups));
    screen->Open();
    Cycle();
  }
  // A key handed to the controller alone.
  XObject* OfferToMenus(uint16_t code, bool frontPanel = false) {
    // Calls HandleEvent on the controller itself, so a non-null result means that the controller
    // took the key and not some form in front of it. Nothing is cycled here: callers run Cycle
    // before they check what opened or closed.
    auto* key = Ew::New<Events::XPM_EVENT_KEY>();
    key->Initialize(code, true);
    key->FrontPanel = frontPanel ? 1 : 0;
    return menus->HandleEvent(key);
  }
  // Counts over the whole list of reported events and removes nothing from it. A caller that wants
  // the requests of one step takes the count before and after and compares the two.
  int TerminateRequests() {
    constexpr int kTerminateWidgets = 31;
    int count = 0;
    for (int i = 0; i < TVCTL_AsyncEventCount(); ++i) {
      TVCTL_AsyncEvent report{};
      if (TVCTL_GetAsyncEvent(i, &report) && report.event == kTerminateWidgets) ++count;
    }
    return count;
  }
};

TEST_F(MenuKeysTest, MenuOpensTheRootMenuOnTheRememberedEntryAndMenuAgainClosesEverything) {
  // The store counts root entries from 0 and the menu from 1, so the 3 written here is expected
  // back as focused entry 4. It is written before Start so that the controller finds it when it
  // comes up.
  store->PutInteger(S("MainMenuIndex"), 3);
  Start();
  OpenOther(WinIDs::WIN_ID_InfoBanner);

  EXPECT_EQ(Press(Core::Menu), menus);
  MenuSystem::DornMainMenu* main = MainMenu();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Bounds.Point1.X, 0);
  EXPECT_EQ(main->Bounds.Point1.Y, 0);
  EXPECT_EQ(FocusedEntry(), 4);
  // The focus is a chain from the application group to the controller and from there to the page,
  // so both links are checked.
  EXPECT_EQ(app->Focus.get(), menus);
  EXPECT_EQ(menus->Focus.get(), main);
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_InfoBanner), nullptr) << "MENU cleared the pop-ups";

  EXPECT_EQ(Press(Core::Menu), menus);
  EXPECT_EQ(widgets->Length(), 0) << "every menu closed and the screen is empty";
  EXPECT_FALSE(menus->MenuOpen());
}

TEST_F(MenuKeysTest, ExitAndKey45CloseAnOpenMenuAndAreLeftAloneOtherwise) {
  Start();
  // The second key starts from the closed state that the first one left behind, so both run
  // through the same sequence: refused without a menu, then taken with one open.
  for (uint16_t exit : {Core::Exit, Core::Clear}) {
    SCOPED_TRACE(exit);
    EXPECT_EQ(OfferToMenus(exit), nullptr) << "no menu: the key goes on";
    Press(Core::Menu);
    ASSERT_TRUE(menus->MenuOpen());
    EXPECT_EQ(OfferToMenus(exit), menus);
    Cycle();
    EXPECT_FALSE(menus->MenuOpen());
    EXPECT_EQ(MainMenu(), nullptr);
  }
}

TEST_F(MenuKeysTest, WhatKeepsMenuFromTheMenus) {
  // The fields up to infoHeld set the scene and opens is the expected result. The application of
  // type 2 is the one case that must also be asked to end before the menu comes up.
  struct Case {
    const char* what;
    int appType;  // 0: none
    const char* appName;
    int32_t openWindow;  // 0: none
    const char* factoryMode;
    bool frontPanel;
    bool infoHeld;
    bool opens;
  } cases[] = {
      {"nothing in the way", 0, "", 0, "", false, false, true},
      {"a media-player view", 0, "", WinIDs::WIN_ID_MovieListView, "", false, false, false},
      {"a net application in front", 3, "Kestrin", 0, "", false, false, false},
      {"the retail demo in front", 3, "ZELK demo", 0, "", false, false, true},
      {"the widgets in front, which end", 2, "Widgets", 0, "", false, false, true},
      {"front panel in service mode", 0, "", 0, "S", true, false, false},
      {"remote control in service mode", 0, "", 0, "S", false, false, true},
      {"front panel with INFO held", 0, "", 0, "", true, true, false},
      {"front panel, nothing held", 0, "", 0, "", true, false, true},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list of active applications is rebuilt first and the device refreshed afterwards, so
    // that its status matches the new list. Factory mode and the INFO key are set in every round
    // too, so no case inherits them from the one before.
    TVCTL_ClearActiveApps();
    if (c.appType) TVCTL_AddActiveApp(c.appType, c.appName, 0);
    device->RefreshActiveAppStatus();
    device->FactoryMode = S(c.factoryMode);
    HoldInfoKey(c.infoHeld);
    if (c.openWindow) OpenOther(c.openWindow);
    int terminated = TerminateRequests();

    XObject* consumer = OfferToMenus(Core::Menu, c.frontPanel);
    Cycle();
    EXPECT_EQ(consumer != nullptr, c.opens);
    EXPECT_EQ(MainMenu() != nullptr, c.opens);
    // Compares with the count taken before the key. If one request is already in the list, a later
    // case that adds none gives 1 - 1 = 0.
    EXPECT_EQ(TerminateRequests() - terminated, c.appType == 2 ? 1 : 0);

    // This must also remove a media view in front of which no menu opened. The assertion stops the
    // loop otherwise, because a screen left over would decide the next case.
    menus->ClearAll();
    Cycle();
    ASSERT_EQ(widgets->Length(), 0);
  }
}

TEST_F(MenuKeysTest, TheRootEntryLeftOnSurvivesARestartAndDeeperLevelsAreForgotten) {
  Start();
  EXPECT_EQ(menus->GetMenuIndex(1), 1) << "a new set starts on the first entry";
  Press(Core::Menu);
  EXPECT_EQ(FocusedEntry(), 1);
  // Three moves lead from entry 1 to entry 4. Each has to finish before the next key, because the
  // main menu swallows keys pressed while it rolls.
  for (int move = 0; move < 3; ++move) {
    Press(Core::Down);
    FinishMove();
  }
  EXPECT_EQ(FocusedEntry(), 4);
  menus->SetMenuIndex(3, 5);
  Press(Core::Exit);
  // Closing with EXIT writes the focused entry 4 as 4 - 1 = 3, while the item set for level 3
  // falls back to 1.
  EXPECT_EQ(store->GetInteger(S("MainMenuIndex")), 3);
  EXPECT_EQ(menus->GetMenuIndex(3), 1);

  Stop();
  Start();
  Press(Core::Menu);
  EXPECT_EQ(FocusedEntry(), 4);
}

TEST_F(MenuKeysTest, TearingDownSwitchesThePictureTestAidsOff) {
  struct Case {
    const char* what;
    void (*turnOn)(SkinBin::Wrapper*);
  } cases[] = {
      {"test pattern", [](SkinBin::Wrapper* d) { d->OnSetTestPattern(1); }},
      {"white-balance window", [](SkinBin::Wrapper* d) { d->OnSetWB_WindowDisplay(1); }},
      {"RGB filter", [](SkinBin::Wrapper* d) { d->SetRGBFilter(0x110011); }},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(Core::Menu);
    c.turnOn(device);
    // Makes sure the case has really changed something, so that the checks after EXIT cannot pass
    // on a device that was in its resting state all along. For the filter that state is 0x111111,
    // not zero.
    ASSERT_TRUE(device->OnGetTestPattern() != 0 || device->OnGetWB_WindowDisplay() != 0 ||
                device->GetRGBFilter() != 0x111111);
    Press(Core::Exit);
    EXPECT_EQ(device->OnGetTestPattern(), 0);
    EXPECT_EQ(device->OnGetWB_WindowDisplay(), 0);
    EXPECT_EQ(device->GetRGBFilter(), 0x111111);
  }
}

TEST_F(MenuKeysTest, AMenuLeftAloneForAMinuteClosesTheWholeTree) {
  Start();
  Press(Core::Menu);
  Settle();
  Press(Core::Ok);
  Settle();
  ASSERT_NE(OpenPage(), nullptr);
  ASSERT_EQ(menus->Focus.get(), OpenPage()) << "the picture page has the focus";
  // Two waits of 59 s with a key between them exceed a minute in total but not since the last key.
  // The 2 s that follow bring the time since that key to at least 61 s, and the tree closes.
  Wait(59000);
  Press(Core::Down);  // restarts the page's time-out
  FinishMove();
  Wait(59000);
  EXPECT_NE(MainMenu(), nullptr) << "each key restarts the count-down";
  Wait(2000);
  EXPECT_EQ(MainMenu(), nullptr);
  EXPECT_EQ(widgets->Length(), 0);
  EXPECT_FALSE(menus->MenuOpen());
}

TEST_F(MenuKeysTest, TheControllerQueuesRatingRegionsAndForwardsMediaStatus) {
  Start();
  auto* listener = Ew::New<Listener>();
  Keep(listener);
  agent->Register(listener);

  auto* status = Ew::New<Events::StatusEvent>();
  status->Code = 18;
  EXPECT_EQ(menus->HandleEvent(status), menus);
  // An assertion rather than an expectation, because the next lines read element 0 of each vector.
  ASSERT_EQ(listener->Ids.size(), 1u);
  EXPECT_EQ(listener->Ids[0], Constants::MSG_MM_STATUS_INFO);
  EXPECT_EQ(listener->Parameters[0], 18);
  // The message carries the very event object that was handed in, and its code 18 travels as the
  // parameter.
  EXPECT_EQ(listener->Objects[0], status);

  auto* region = Ew::New<Events::XPM_EVENT_RATING_REGION_UPDATED>();
  region->Region = 5;
  EXPECT_EQ(menus->HandleEvent(region), menus);
  EXPECT_TRUE(region->Handled) << "the event agent took it at once";
  // RRTRegion is also the key that decides whether the ratings locks menu offers its downloadable
  // ratings.
  EXPECT_EQ(store->GetInteger(S("RRTRegion")), 5);

  auto* release = Ew::New<Core::KeyEvent>();
  release->Initialize(Core::Menu, false);
  EXPECT_EQ(menus->HandleEvent(release), nullptr) << "a key release is nobody's";
  agent->UnRegister(listener);
}

TEST_F(MenuKeysTest, HelpBarServicesReachThePopUps) {
  Start();
  // The request goes to the menu controller, but the bar is looked up in the widget manager, which
  // shows that the controller passed it on. The services are combined as bits and the text gives
  // one label for each, parted by a comma.
  menus->UpdateHelp(NonMenuSystem::HelpOk | NonMenuSystem::HelpReturn, S("Enter,Back"));
  Cycle();
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr);
  menus->ClearHelpBar();
  Cycle();
  EXPECT_EQ(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr);
  menus->UpdateHelp(NonMenuSystem::HelpOk, S(""));
  Cycle();
  EXPECT_NE(widgets->FindForm(WinIDs::WIN_ID_HelpBar), nullptr) << "an empty text still opens the bar";
}

}  // namespace
}  // namespace MenuFlowTests
