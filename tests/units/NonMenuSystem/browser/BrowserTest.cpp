// The channel browser: how the browser keys open it, how UP and DOWN switch
// the lists and keep the current one, the status row, the messages of what
// was tuned, and how it closes.
#include "browser_fixture.h"
#include "units/Constants/EventCodes.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/ProductWrapper/EventAgent.h"

namespace BrowserTests {
namespace {

using NonMenuSystem::ChBrowserDialog;
using NonMenuSystem::HelpBar;

// A null object gives a null class, so a check made with no strip open fails its comparison and
// does not dereference null.
XClass ClassOf(XObject* object) { return object ? EwClassOf(object) : nullptr; }

// Strips among the browser's views: only one may be open at a time.
int StripsIn(ChBrowserDialog* browser) {
  int count = 0;
  // Walks the sibling chain from the first view to the null at its end. The cast to the common
  // base CBListClass matches the history, input, channel and favourites strips alike and gives
  // null for texts and icons.
  for (Core::View* view = browser->FirstView; view; view = view->NextView)
    if (Ew::Cast<ListForm::CBListClass>(view)) ++count;
  return count;
}

// The browser-list keys choose the list themselves: Favorites List 1 on the tuner, the history on
// an HDMI input. Key 110 acts like ChannelList.
TEST_F(BrowserTest, BrowserKeysPickTheListByTheInputAndCloseTheOtherPopUps) {
  struct Case {
    int32_t source;
    int32_t key;
    int32_t stored;
    XClass strip;
    const char* title;
    // The two masks differ by 0x3000, two bits, just as the favourites help has two entries more
    // than the history help: Delete and Add.
    int32_t helpMask;
    const char* help;
  } cases[] = {
      {kTuner, Core::ChannelList, 3, &ListForm::CBFavoritesList::EwClass, "Favorites List 1", 0x83300,
       "Select,Tune,Delete,Add,Exit"},
      {kTuner, 110, 3, &ListForm::CBFavoritesList::EwClass, "Favorites List 1", 0x83300,
       "Select,Tune,Delete,Add,Exit"},
      {kHdmi, Core::ChannelList, 0, &ListForm::CBHistoryList::EwClass, "History List", 0x80300, "Select,Tune,Exit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // List 2 is the result of none of the cases, so the stored value checked below can only come
    // from the key's own choice.
    store->PutInteger(S("CB_CurrentList"), 2);
    Watch(c.source);
    // A message is put up first; without it the check that the other pop-ups closed would pass
    // with nothing to close.
    popups->ShowMessage(NonMenuSystem::DirectMsgTypePleaseWait);
    Cycle();
    ChBrowserDialog* browser = OpenBrowser(c.key);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(MessageShown(), -1) << "the other pop-ups closed";
    EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), c.stored);
    EXPECT_EQ(ClassOf(Strip()), c.strip);
    EXPECT_EQ(A(browser->ListTitle.String), c.title);
    EXPECT_EQ(browser->Bounds, Core::MakeRect(51, 407, 910, 503));
    EXPECT_EQ(Origin(Strip()), (XPoint{6, 44}));
    // The strip must hold the focus for LEFT and RIGHT to reach it.
    EXPECT_EQ(browser->Focus.get(), Strip());
    auto* help = Open<HelpBar>(WinIDs::WIN_ID_HelpBar);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->HelpButtonMask, c.helpMask);
    EXPECT_EQ(A(help->HelpStringList), c.help);
  }
}

// The favourites key reads CB_CurrentList and leaves it alone, unlike ChannelList. With an empty
// list mask there is nothing to open: the call returns null and a "not available" message shows
// instead.
TEST_F(BrowserTest, FavoritesKeyOpensTheStoredListAndRefusesWithNoListSwitchedOn) {
  store->PutInteger(S("CBListMask"), 0);
  EXPECT_EQ(popups->OpenChannelBrowser(Core::Favorites), nullptr);
  Cycle();
  EXPECT_EQ(Browser(), nullptr);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeNotAvailable);

  // Bit n of the mask switches list n on: 111 = 1 + 2 + 4 + 8 + 32 + 64, lists 0, 1, 2, 3, 5 and
  // 6, without 4.
  store->PutInteger(S("CBListMask"), 111);
  store->PutInteger(S("CB_CurrentList"), 2);
  ChBrowserDialog* browser = OpenBrowser(Core::Favorites);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(ClassOf(Strip()), &ListForm::CBInputList::EwClass);
  EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), 2) << "key 99 keeps the stored list";

  // Any key that does not open the browser gives null, even while a browser is already open.
  EXPECT_EQ(popups->OpenChannelBrowser(Core::Ok), nullptr) << "not a browser key";
}

// The lists form a ring in which those not offered are skipped. The walk starts on list 3: DOWN
// goes to 5, past 4, then to 6 and round to 0; UP from 0 goes back to 6.
TEST_F(BrowserTest, UpAndDownStepThroughTheOfferedListsAndKeepTheCurrentOne) {
  // On the tuner every switched-on list is offered: 0, 1, 2, 3, 5, 6.
  ChBrowserDialog* browser = OpenBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->ListCount, 6);
  struct Step {
    uint16_t key;
    int32_t list;
    const char* title;
    XClass strip;
  } steps[] = {
      {Core::Down, 5, "Favorites List 2", &ListForm::CBFavoritesList::EwClass},
      {Core::Down, 6, "Favorites List 3", &ListForm::CBFavoritesList::EwClass},
      {Core::Down, 0, "History List", &ListForm::CBHistoryList::EwClass},
      {Core::Up, 6, "Favorites List 3", &ListForm::CBFavoritesList::EwClass},
      {Core::Up, 5, "Favorites List 2", &ListForm::CBFavoritesList::EwClass},
      {Core::Up, 3, "Favorites List 1", &ListForm::CBFavoritesList::EwClass},
      {Core::Up, 2, "Inputs List", &ListForm::CBInputList::EwClass},
      {Core::Up, 1, "Channels List", &ListForm::CBChannelList::EwClass},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.title);
    EXPECT_EQ(Key(step.key), browser);
    // The choice is stored at every step, not on closing, so the browser reopens on this list
    // however it was closed.
    EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), step.list);
    EXPECT_EQ(browser->ListType, step.list);
    EXPECT_EQ(A(browser->ListTitle.String), step.title);
    EXPECT_EQ(ClassOf(Strip()), step.strip);
    // A switch has to take the old strip out of the view chain as well as add the new one.
    EXPECT_EQ(StripsIn(browser), 1);
    EXPECT_EQ(browser->Focus.get(), Strip());
  }
  auto* favorites = Ew::Cast<ListForm::CBFavoritesList>(Strip());
  // From list 1, where the steps ended, three presses pass 2 and 3 and stop on 5. That is
  // Favorites List 2, so its strip must work on ring 2.
  Key(Core::Down);
  Key(Core::Down);
  Key(Core::Down);
  favorites = Ew::Cast<ListForm::CBFavoritesList>(Strip());
  ASSERT_NE(favorites, nullptr);
  EXPECT_EQ(favorites->FavoriteRing, 2);

  // On an HDMI input only the history and the inputs are offered; the
  // favourites stored as current show as the first offered list.
  browser->Close();
  Watch(kHdmi);
  store->PutInteger(S("CB_CurrentList"), 3);
  browser = OpenBrowser(Core::Favorites);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->ListCount, 2);
  EXPECT_EQ(A(browser->ListTitle.String), "History List");
  EXPECT_EQ(ClassOf(Strip()), &ListForm::CBHistoryList::EwClass);
  // With two lists offered, UP from the first wraps to the last, the inputs, and stores it over
  // the old value.
  Key(Core::Up);
  EXPECT_EQ(ClassOf(Strip()), &ListForm::CBInputList::EwClass);
  EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), 2);
}

// A ring of one list leads back to itself: the browser still takes the key, but must not build the
// strip anew.
TEST_F(BrowserTest, WithOneListUpAndDownKeepIt) {
  store->PutInteger(S("CBListMask"), 1 << 2);
  store->PutInteger(S("CB_CurrentList"), 2);
  ChBrowserDialog* browser = OpenBrowser(Core::Favorites);
  ASSERT_NE(browser, nullptr);
  // Kept to compare the pointer: an equal one after each key means the same strip stayed, with
  // nothing rebuilt.
  ListForm::CBListClass* strip = Strip();
  for (uint16_t key : {Core::Up, Core::Down}) {
    EXPECT_EQ(Key(key), browser);
    EXPECT_EQ(Strip(), strip);
    EXPECT_EQ(store->GetInteger(S("CB_CurrentList")), 2);
  }
}

TEST_F(BrowserTest, StatusRowShowsTheChannelOrTheInput) {
  device->SetChannel(2, 1, true, true);
  ChBrowserDialog* browser = OpenBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(A(browser->SourceText.String), "ANT");
  EXPECT_TRUE(browser->ChannelNumberText.Visible);
  EXPECT_EQ(A(browser->ChannelNumberText.String), "2-1");
  EXPECT_EQ(browser->ChannelNumberText.Bounds.Point1.X, 537);
  EXPECT_EQ(A(browser->ChannelNameText.String), "WCBS-HD");
  EXPECT_NE(browser->SourceIcon.Bitmap.get(), nullptr);
  // A channel with logo index 0 shows no logo.
  EXPECT_FALSE(browser->ChannelLogo.Visible);
  EXPECT_EQ(browser->ChannelLogo.Bitmap.get(), nullptr);

  // A logo pushes the number right of it.
  device->SetChannelLogoIndex(2, 1, 3);
  // The row is filled from the device's state on this call, so it is needed after each change made
  // behind the open browser.
  browser->UpdateBanner();
  EXPECT_TRUE(browser->ChannelLogo.Visible);
  EXPECT_NE(browser->ChannelLogo.Bitmap.get(), nullptr);
  EXPECT_EQ(browser->ChannelLogo.Bounds, Core::MakeRect(537, 5, 573, 32));
  // The logo ends at 573 and the number starts 10 pixels further, at 583; without a logo the
  // number takes the logo's left edge, 537.
  EXPECT_EQ(browser->ChannelNumberText.Bounds.Point1.X, 583);

  // On an HDMI input: its name, its label, no number.
  device->SetSourceLabel(kHdmi, S("Blu-ray"));
  Watch(kHdmi);
  browser->UpdateBanner();
  EXPECT_EQ(A(browser->SourceText.String), "HDMI");
  EXPECT_EQ(A(browser->ChannelNameText.String), "Blu-ray");
  EXPECT_FALSE(browser->ChannelNumberText.Visible);
  // Channel 2-1 still has its logo index, so it is the input that hides the logo here.
  EXPECT_FALSE(browser->ChannelLogo.Visible);
}

// One browser stays open through all the cases and gets each event directly. A lock still counts
// as a picture with a resolution; a failed acquisition leaves the text empty.
TEST_F(BrowserTest, AcquisitionsSetTheResolutionAndShowTheirMessages) {
  struct Case {
    const char* name;
    int32_t source;
    bool channel;
    // Goes into Reason of a channel event or Status of a source event, as the channel flag says.
    int32_t reason;
    bool resolution;
    // -1 means no message. Whether a lock is announced depends on the input: an input lock is on
    // HDMI but not on source 22, a rating lock is on the component input but not on HDMI.
    int32_t message;
  } cases[] = {
      {"channel ok", kTuner, true, Constants::CHANNEL_OK, true, -1},
      {"channel lock", kTuner, true, Constants::CHANNEL_CHANNEL_LOCK, true, NonMenuSystem::DirectMsgTypeChannelLock},
      {"rating lock", kTuner, true, Constants::CHANNEL_RATING_LOCK, true, NonMenuSystem::DirectMsgTypeRatingLock},
      {"no tuner lock", kTuner, true, 1, false, -1},
      {"source ok", kHdmi, false, Constants::SOURCE_OK, true, -1},
      {"input lock", kHdmi, false, Constants::SOURCE_SOURCE_LOCK, true, NonMenuSystem::DirectMsgTypeInputLock},
      {"input lock, media player", 22, false, Constants::SOURCE_SOURCE_LOCK, true, -1},
      {"rating-locked component", kComponent, false, Constants::SOURCE_RATING_LOCK, true,
       NonMenuSystem::DirectMsgTypeRatingLock},
      {"rating-locked HDMI", kHdmi, false, Constants::SOURCE_RATING_LOCK, true, -1},
      {"no signal", kHdmi, false, 0x11, false, -1},
  };
  ChBrowserDialog* browser = OpenBrowser();
  ASSERT_NE(browser, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watch(c.source);
    // Seeds a text that no acquisition produces, so the event has to replace it or clear it; a
    // browser that ignored the event would be caught in either kind of case.
    browser->ResolutionText.OnSetString(S("stale"));
    Core::Event* event = nullptr;
    if (c.channel) {
      auto* acquired = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
      acquired->Reason = c.reason;
      event = acquired;
    } else {
      auto* acquired = Ew::New<Events::XPM_EVENT_SOURCE_ACQUIRED>();
      acquired->SourceId = c.source;
      acquired->Status = c.reason;
      event = acquired;
    }
    EXPECT_EQ(browser->HandleEvent(event), nullptr) << "the base goes on with the event";
    Cycle();
    EXPECT_EQ(EwGetStringLength(browser->ResolutionText.String) > 0, c.resolution);
    EXPECT_NE(A(browser->ResolutionText.String), "stale");
    EXPECT_EQ(MessageShown(), c.message);
    // Closes the message so that the next case starts without one; a leftover would break the
    // cases that expect -1.
    if (auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar)) bar->Close();
  }
}

// The lock happened before the browser existed, so no event reaches it: it has to find the
// acquisition in the event agent when it opens.
TEST_F(BrowserTest, OpeningOnALockedChannelShowsLockedAtOnce) {
  auto* events = Ew::GetAutoObject<SkinBin::EventAgent>(MainApp::EventAgent);
  // The lock keeps the shared agent, and the event put into it, alive until the test has finished
  // with them.
  EwLockObject(events);
  auto* locked = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
  locked->Reason = Constants::CHANNEL_CHANNEL_LOCK;
  locked->RetryCount = 2;
  events->InsertEvent(locked);
  ASSERT_NE(OpenBrowser(), nullptr);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeChannelLock);
  // Taken out again while the agent is still locked, so that no later reader finds this channel
  // lock.
  events->DeleteEvent(locked);
  EwUnlockObject(events);
}

TEST_F(BrowserTest, ClosesOnItsTimeOutWhichEveryMoveRestarts) {
  ASSERT_NE(OpenBrowser(), nullptr);
  Wait(10000);
  Key(Core::Right);  // a move in the strip
  Wait(10000);
  ASSERT_NE(Browser(), nullptr);
  Key(Core::Down);  // a list switch
  Wait(14900);
  ASSERT_NE(Browser(), nullptr);
  Wait(200);
  EXPECT_EQ(Browser(), nullptr);
  EXPECT_EQ(Open<HelpBar>(WinIDs::WIN_ID_HelpBar), nullptr);
}

TEST_F(BrowserTest, BackAndExitCloseTheBrowserAndItsHelp) {
  for (uint16_t key : {Core::Return, Core::Exit}) {
    SCOPED_TRACE(key);
    ASSERT_NE(OpenBrowser(), nullptr);
    // The help bar is checked before the key too, so its absence afterwards shows that the key
    // closed it.
    ASSERT_NE(Open<HelpBar>(WinIDs::WIN_ID_HelpBar), nullptr);
    Key(key);
    EXPECT_EQ(Browser(), nullptr);
    EXPECT_EQ(Open<HelpBar>(WinIDs::WIN_ID_HelpBar), nullptr);
  }
}

}  // namespace
}  // namespace BrowserTests
