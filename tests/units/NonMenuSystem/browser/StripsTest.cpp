// The channel-browser strips over the simulated set: tuning in browse and
// select mode, the favourites keys, the history, locked inputs, empty and
// one-entry strips, and the data an entry hands on when the strip scrolls.
#include <fstream>

#include "browser_fixture.h"
#include "platform/xpm_channels.h"
#include "units/Constants/EventCodes.h"
#include "units/Events/AcquisitionEvents.h"

// The shared pop-up fixture's application group, defined once per program.
EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace BrowserTests {
namespace {

// These numbers serve both as the value stored under CB_CurrentList and as bit positions in
// CBListMask. The fixture's mask 111 is 1+2+4+8+32+64, so it lacks 16 = 1 << kDevices, and a test
// of the device strip has to change the mask before it opens the browser.
constexpr int32_t kHistory = 0, kChannels = 1, kInputs = 2, kFavorites = 3, kDevices = 4;

// The usual path is to put tuner, ring or inputs in place, open the browser through OpenOn, send
// keys or let time pass, and then read the strip's entries and the call log.
class StripTest : public BrowserTest {
 protected:
  // The browser on one list in the navigation mode given (0 select, 1 browse).
  NonMenuSystem::ChBrowserDialog* OpenOn(int32_t list, int32_t navigation) {
    // Mode and list are stored before the browser opens, since the tests expect both to be in
    // force from the first cycle. The Favorites key used to open it does not override the stored
    // list.
    device->OnSetNavigation(navigation);
    store->PutInteger(S("CB_CurrentList"), list);
    auto* browser = OpenBrowser(Core::Favorites);
    // Drops the calls made by the preparation and by the opening itself, so that a later count
    // covers only what the test's own keys and waits cause.
    XPMSIM_ClearCalls();
    return browser;
  }
  // Asks the middleware rather than the strip. A failed query gives -1, so it cannot be mistaken
  // for an empty ring, which gives 0.
  int RingSize(int ring) {
    int count = 0;
    return XPM_GetNumChannelsInRing(static_cast<int8_t>(ring), &count) == 0 ? count : -1;
  }
};

TEST_F(StripTest, ALockNoteLeavesTheKeysWithTheBrowserAndAClosedBrowserTunesNothing) {
  device->SetChannel(2, 1, true, true);
  auto* browser = OpenOn(kChannels, 1);
  ASSERT_NE(browser, nullptr);
  // The event goes straight to the browser, without a tune that fails, so the call log stays empty
  // for the last check of the test.
  auto* locked = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
  locked->Reason = Constants::CHANNEL_CHANNEL_LOCK;
  browser->HandleEvent(locked);
  Cycle();
  ASSERT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeChannelLock);
  EXPECT_EQ(popups->Focus.get(), browser) << "the note is read, the browser keeps the keys";
  Key(Core::Right);
  EXPECT_EQ(FocusedEntry(), "2-2|StartTV");
  // The focus has moved one entry on, yet the note is still up: a move does not take it down.
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeChannelLock);

  // A move starts the dwell count; closing the browser ends it untuned.
  Key(Core::Right);
  popups->ClearAll(popups);
  Cycle();
  ASSERT_EQ(Browser(), nullptr);
  // Far longer than the dwell of 300 that the next test measures, so a count still running after
  // the close would show up as a tune.
  Wait(2000);
  // Without the opening bracket the prefix also matches longer names that begin the same way,
  // which makes this check for silence wider than one with "XPM_SetChannel(".
  EXPECT_EQ(Calls("XPM_SetChannel"), std::vector<std::string>{});
}

TEST_F(StripTest, BrowseModeTunesOnceWhenTheFocusHasRested) {
  device->SetChannel(2, 1, true, true);
  auto* browser = OpenOn(kChannels, 1);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(FocusedEntry(), "2-1|WCBS-HD");
  // Three quick steps: nothing is tuned on the way.
  for (int step = 0; step < 3; ++step) {
    // Each step starts the dwell again. When the loop ends, 3 x 100 = 300 have passed since the
    // first step but only 100 since the last, and nothing may be tuned yet.
    Key(Core::Right);
    Wait(100);
  }
  EXPECT_EQ(FocusedEntry(), "4-1|WNBC-HD");
  EXPECT_EQ(Calls("XPM_SetChannel"), std::vector<std::string>{});
  // 100 from the loop and 199 here make 299 since the last step; the 1 that follows completes the
  // dwell of 300.
  Wait(199);
  EXPECT_EQ(Calls("XPM_SetChannel"), std::vector<std::string>{});
  Wait(1);
  std::vector<std::string> tuned = Calls("XPM_SetChannel(");
  ASSERT_EQ(tuned.size(), 1u);
  // rfind with position 0 is a test for "starts with"; it leaves out the result that the log
  // appends to the call. The numbers 4, 1 are the major and minor of the focused entry.
  EXPECT_EQ(tuned[0].rfind("XPM_SetChannel(0, 4, 1)", 0), 0u) << tuned[0];
  EXPECT_EQ(A(browser->ChannelNameText.String), "WNBC-HD") << "the tune refreshes the banner";
  Wait(2000);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 1u) << "the dwell timer fires once";

  // OK is not the strip's in browse mode.
  EXPECT_EQ(Key(Core::Ok), app);
}

TEST_F(StripTest, BrowseModeScrollsPastTheSixthEntryAndWrapsAround) {
  device->SetChannel(2, 1, true, true);
  auto* browser = OpenOn(kChannels, 1);
  ASSERT_NE(browser, nullptr);
  ListForm::CBListClass* strip = Strip();
  int32_t rows = strip->DataSource->Num;
  // The test needs more entries than the six that fit, otherwise the right indicator would have
  // nothing to announce and the strip would not scroll.
  ASSERT_GT(rows, 6);
  EXPECT_FALSE(strip->LeftIndicator.Enabled);
  EXPECT_TRUE(strip->RightIndicator.Enabled);
  // The cursor starts at 0, so rows - 1 steps reach the last entry and one more wraps to 0. No
  // wait separates the steps, so the dwell does not run out on an entry in between.
  for (int32_t step = 0; step < rows - 1; ++step) Key(Core::Right);
  EXPECT_EQ(strip->DataSource->Cursor, rows - 1);
  EXPECT_TRUE(strip->LeftIndicator.Enabled);
  EXPECT_FALSE(strip->RightIndicator.Enabled);
  Key(Core::Right);
  EXPECT_EQ(strip->DataSource->Cursor, 0);
  EXPECT_EQ(FocusedEntry(), "2-1|WCBS-HD");
  // Waits the full dwell, so the empty log comes from the focus being back on the channel already
  // tuned, not from looking too early.
  Wait(300);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 0u) << "the channel on screen is not tuned again";
}

TEST_F(StripTest, SelectModeTunesOnOkOnly) {
  device->SetChannel(2, 1, true, true);
  auto* browser = OpenOn(kChannels, 0);
  ASSERT_NE(browser, nullptr);
  Key(Core::Right);
  Key(Core::Right);
  // More than three times the browse dwell: in select mode resting on an entry has no effect,
  // whatever the time.
  Wait(1000);
  EXPECT_EQ(Calls("XPM_SetChannel"), std::vector<std::string>{});
  EXPECT_EQ(FocusedEntry(), "3|");
  EXPECT_NE(Key(Core::Ok), nullptr);
  ASSERT_EQ(Calls("XPM_SetChannel(").size(), 1u);
  // The entry "3|" has neither a minor number nor a label; its minor is handed to the tuner as 0.
  EXPECT_EQ(Calls("XPM_SetChannel(")[0].rfind("XPM_SetChannel(0, 3, 0)", 0), 0u);
  EXPECT_EQ(A(browser->ChannelNumberText.String), "3");

  // The channel strip does not tune the channel on screen again; the
  // favourites strip does.
  XPMSIM_ClearCalls();
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 0u);
  // Channel 3 is not in the favourites ring, so 2-1 is tuned again to have the focused favourite
  // equal the channel on screen. This call is not counted below, because OpenOn clears the log
  // afterwards.
  device->SetChannel(2, 1, true, true);
  browser->Close();
  OpenOn(kFavorites, 0);
  EXPECT_EQ(FocusedEntry(), "2-1|WCBS-HD");
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 1u);
}

TEST_F(StripTest, FavoritesGreenAddsTheChannelOnScreenAndRedRemovesTheFocusedOne) {
  // 2-2 is chosen because it is not among the four favourites, which leaves green something to
  // add.
  device->SetChannel(2, 2, true, true);
  ASSERT_NE(OpenOn(kFavorites, 0), nullptr);
  const std::vector<std::string> ring = {"2-1|WCBS-HD", "4-1|WNBC-HD", "7-1|WABC-HD", "13-1|WNET-HD"};
  EXPECT_EQ(Entries(), ring);
  EXPECT_EQ(RingSize(1), 4);

  Key(Core::Green);
  EXPECT_EQ(RingSize(1), 5);
  // The new entry takes its place by channel number, between 2-1 and 4-1, and is not appended.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"2-1|WCBS-HD", "2-2|StartTV", "4-1|WNBC-HD", "7-1|WABC-HD",
                                                 "13-1|WNET-HD"}));
  EXPECT_EQ(FocusedEntry(), "2-2|StartTV") << "the focus goes to the channel on screen";

  // Green left the focus on 2-2, so red takes out just that entry and the ring is back to its
  // first four.
  Key(Core::Red);
  EXPECT_EQ(RingSize(1), 4);
  EXPECT_EQ(Entries(), ring);

  // Off the tuner green changes nothing.
  Watch(kHdmi);
  Key(Core::Green);
  EXPECT_EQ(RingSize(1), 4);
  EXPECT_EQ(Entries(), ring);
}

TEST_F(StripTest, FavoritesKeysRestartTheBrowserTimeOutAndRedOnAnEmptyRingOnlyRefreshes) {
  store->PutInteger(S("CB_CurrentList"), 6);
  // List 6 shows ring 3, which has to start empty for the test to mean anything.
  ASSERT_EQ(RingSize(3), 0);
  ASSERT_NE(OpenOn(6, 0), nullptr);
  EXPECT_EQ(Entries(), std::vector<std::string>{});
  // The waits before and after red add up to 20000. The check holds only with a time-out above
  // 10000 and not above 20000: one wait must fit into it, two must not.
  Wait(10000);
  Key(Core::Red);
  EXPECT_EQ(Entries(), std::vector<std::string>{});
  EXPECT_EQ(Calls("XPM_RemoveChannelFromRing").size(), 0u);
  Wait(10000);
  ASSERT_NE(Browser(), nullptr) << "red counted as a move";
  EXPECT_TRUE(Strip()->EmptyText.Visible);
  // The test tunes nothing itself, so the entry added, 2-1, is the channel the set starts on.
  Key(Core::Green);
  EXPECT_EQ(Entries(), std::vector<std::string>{"2-1|WCBS-HD"});
  EXPECT_FALSE(Strip()->EmptyText.Visible);
  Wait(10000);
  EXPECT_NE(Browser(), nullptr) << "green counted as a move";
}

// A channel or favourites strip without entries says "No Channel"; OK and
// the dwell tune nothing, and the first favourite added replaces the text.
TEST_F(StripTest, EmptyChannelAndFavoritesStripsSaySoAndTuneNothing) {
  const std::string path = scratch_.path() + "/lineup.txt";
  // The stream is a temporary and closes at the end of this statement, so the text is on disk
  // before the line-up is loaded. It names two sources and no channel.
  std::ofstream(path) << "source 0 1 1 Tuner 1\nsource 15 5 1 HDMI\n";
  char error[200] = {};
  ASSERT_EQ(XPMSIM_LoadLineup(path.c_str(), error, sizeof error), 0) << error;
  // 127 is the usual 111 plus 16, the bit of the device list, which the last case opens.
  store->PutInteger(S("CBListMask"), 127);
  const struct {
    int32_t list, navigation;
    bool saysSo;
  } cases[] = {{kChannels, 0, true}, {kChannels, 1, true}, {kFavorites, 0, true},
               {kFavorites, 1, true}, {kDevices, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("list " + std::to_string(c.list) + ", navigation " + std::to_string(c.navigation));
    auto* browser = OpenOn(c.list, c.navigation);
    ASSERT_NE(browser, nullptr);
    ListForm::CBListClass* strip = Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(Entries(), std::vector<std::string>{});
    EXPECT_EQ(strip->EmptyText.Visible, c.saysSo);
    EXPECT_EQ(A(strip->EmptyText.String), c.saysSo ? "No Channel" : "");
    // OK is the way to tune in select mode, a move followed by a rest the way in browse mode; both
    // are tried in each case.
    Key(Core::Ok);
    Key(Core::Right);
    Wait(1000);
    EXPECT_EQ(Calls("XPM_SetChannel"), std::vector<std::string>{});
    EXPECT_EQ(Calls("XPM_SetSource"), std::vector<std::string>{});
    // The browser has to be gone before the next case, which stores another list and mode and
    // opens a new one.
    browser->Close();
    Cycle();
  }
}

TEST_F(StripTest, FavoritesRingFollowsTheCurrentList) {
  // Lists 3, 5 and 6 have rings 1, 2 and 3; a list that is not a favourites list, such as 0 or 4,
  // falls back to ring 1.
  const struct {
    int32_t list;
    uint8_t ring;
  } cases[] = {{3, 1}, {5, 2}, {6, 3}, {0, 1}, {4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    store->PutInteger(S("CB_CurrentList"), c.list);
    // A new strip is made for each case after the list is stored, and the ring is read once
    // Initialize has run; no browser is needed.
    auto* strip = Ew::New<ListForm::CBFavoritesList>();
    strip->Initialize(Primitives::NewRoutingParameter(app));
    EXPECT_EQ(strip->FavoriteRing, c.ring);
  }
}

TEST_F(StripTest, FavoritesBrowserKeysStepToTheNextEntry) {
  ASSERT_NE(OpenOn(kFavorites, 0), nullptr);
  EXPECT_EQ(FocusedEntry(), "2-1|WCBS-HD");
  Key(Core::ChannelList);
  EXPECT_EQ(FocusedEntry(), "4-1|WNBC-HD");
  // This key, given by number, moves the focus forward just as the one before: 2-1, 4-1, 7-1 in
  // ring order.
  Key(110);
  EXPECT_EQ(FocusedEntry(), "7-1|WABC-HD");
}

TEST_F(StripTest, EmptyAndOneEntryStrips) {
  // Offers the device list alone. The simulated set has devices of its own, so they are cleared to
  // get an empty strip.
  store->PutInteger(S("CBListMask"), 1 << kDevices);
  XPMSIM_ClearCecDevices();
  auto* browser = OpenOn(kDevices, 0);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(Entries(), std::vector<std::string>{});
  EXPECT_EQ(FocusedEntry(), "none");
  Key(Core::Right);
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetSource").size(), 0u);
  browser->Close();

  // One device at address 4 on the HDMI input: the caption comes from the input, the label from
  // the device name.
  ASSERT_EQ(XPMSIM_SetCecDevice(4, kHdmi, "BluRay", 1), 0);
  ASSERT_NE(OpenOn(kDevices, 0), nullptr);
  EXPECT_EQ(Entries(), std::vector<std::string>{"HDMI|BluRay"});
  Key(Core::Right);
  EXPECT_EQ(FocusedEntry(), "HDMI|BluRay") << "the one entry wraps onto itself";
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_HdmiCecSetAddrEx(15, 4"), std::vector<std::string>{"XPM_HdmiCecSetAddrEx(15, 4, 0) = 0"});
  EXPECT_EQ(device->GetCurrentSource(0), kHdmi);
}

TEST_F(StripTest, DeviceStripOpensOnTheDeviceShownAndSelectsTheOneTuned) {
  store->PutInteger(S("CBListMask"), 1 << kDevices);
  device->OnSetEnableUlmar(1);
  // Input and address are set before the opening, because the strip picks its first focus from
  // them: the second entry, index 1.
  Watch(17);
  device->CecData.SetHdmiCecAddr(17, 5);
  ASSERT_NE(OpenOn(kDevices, 0), nullptr);
  EXPECT_EQ(Entries().size(), 2u);
  ASSERT_EQ(Strip()->DataSource->Cursor, 1) << "the device shown on HDMI 3";
  // One step left is the device at address 4 on the first HDMI input, so OK must change the source
  // as well as select the device.
  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_EQ(device->GetCurrentSource(0), kHdmi);
  EXPECT_EQ(Calls("XPM_HdmiCecSetAddrEx(15, 4").size(), 1u);
}

TEST_F(StripTest, HistoryOpensOnTheLatestEntryAndMovesATunedEntryToTheEnd) {
  // The order of these three changes is the order of the history expected below, oldest first.
  device->SetChannel(2, 1, true, true);
  device->SetChannel(7, 1, true, true);
  Watch(kComposite);
  auto* browser = OpenOn(kHistory, 0);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"2-1|WCBS-HD", "7-1|WABC-HD", "CVBS|CVBS"}));
  EXPECT_EQ(FocusedEntry(), "CVBS|CVBS") << "the input on screen was recorded last";

  Key(Core::Left);
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetChannel(").size(), 1u);
  // Still three entries: 7-1 is moved behind CVBS, not recorded a second time, and the focus
  // follows it.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"2-1|WCBS-HD", "CVBS|CVBS", "7-1|WABC-HD"}));
  EXPECT_EQ(FocusedEntry(), "7-1|WABC-HD");

  // An input entry goes back to the end at once, not after the usual 5 s.
  Key(Core::Left);
  // The first OK put CVBS in the middle, so one step left of 7-1 reaches it.
  Key(Core::Ok);
  EXPECT_EQ(device->GetCurrentSource(0), kComposite);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"2-1|WCBS-HD", "7-1|WABC-HD", "CVBS|CVBS"}));
  EXPECT_EQ(FocusedEntry(), "CVBS|CVBS");
  EXPECT_EQ(A(browser->SourceText.String), "CVBS");
}

TEST_F(StripTest, LockedInputIsNotShownAndTheBrowserSaysSo) {
  device->OnSetInputLock(1);
  auto* browser = OpenOn(kInputs, 0);
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(FocusedEntry(), "Tuner 1|");
  Key(Core::Right);
  EXPECT_EQ(FocusedEntry(), "Tuner 2|") << "a tuner: no locked input";
  Key(Core::Right);
  // The third entry is the first that is not a tuner. OK on it must raise the note and leave the
  // source alone.
  Key(Core::Ok);
  EXPECT_EQ(Calls("XPM_SetSource").size(), 0u);
  EXPECT_EQ(device->GetCurrentSource(0), kTuner);
  EXPECT_EQ(MessageShown(), NonMenuSystem::DirectMsgTypeInputLock);

  // Without the lock the input is shown.
  device->OnSetInputLock(0);
  browser->Close();
  ASSERT_NE(OpenOn(kInputs, 0), nullptr);
  Key(Core::Right);
  Key(Core::Right);
  Key(Core::Ok);
  EXPECT_EQ(device->GetCurrentSource(0), kComposite);
}

TEST_F(StripTest, EntriesHandOnEverythingTheyShow) {
  auto* history = Ew::New<ListForm::CBFavHistoryListCourier>();
  history->Text = S("HDMI");
  history->ItemIndex = 4;
  history->LabelText = S("BluRay");
  history->SourceType = 5;
  history->SourceId = 15;
  history->IsDigital = 1;
  history->IsCecDevice = 1;
  history->CecAddress = 4;
  history->Major = 7;
  history->Minor = 2;
  // Text is left unset here: the caption "13-2" has to be made from Major and Minor.
  auto* channel = Ew::New<ListForm::CBChannelListCourier>();
  channel->ItemIndex = 2;
  channel->LabelText = S("KIDS");
  channel->SourceType = 1;
  channel->IsDigital = 1;
  channel->Major = 13;
  channel->Minor = 2;
  auto* input = Ew::New<ListForm::CBInputListCourier>();
  input->Text = S("Component");
  input->LabelText = S("DVD");
  input->SourceType = 4;
  input->SourceId = 12;
  auto* cec = Ew::New<ListForm::CBCECListCourier>();
  cec->Text = S("HDMI 3");
  cec->LabelText = S("Console");
  cec->SourceType = 5;
  cec->SourceId = 17;
  cec->CecAddress = 8;

  // Pairs an entry with the courier of its kind. The order matters, as the checks after the loop
  // use indices 0 and 3.
  struct Case {
    ListForm::CBListItem* item;
    ListForm::CBListCourier* courier;
    const char* caption;
  } cases[] = {
      {Ew::New<ListForm::CBFavHistoryListItem>(), history, "HDMI"},
      {Ew::New<ListForm::CBChannelListItem>(), channel, "13-2"},
      {Ew::New<ListForm::CBInputListItem>(), input, "Component"},
      {Ew::New<ListForm::CBCECListItem>(), cec, "HDMI 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    c.item->SetData(c.courier);
    EXPECT_EQ(A(c.item->Text), c.caption);
    EXPECT_EQ(A(c.item->LabelTextView.String), A(c.courier->LabelText));
    EXPECT_NE(c.item->SourceImage.Bitmap.get(), nullptr);
    auto* back = Ew::Cast<ListForm::CBListCourier>(c.item->GetData(nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(EwClassOf(back), EwClassOf(c.courier));
    // A second entry filled from what the first hands on shows the same.
    auto* next = Ew::Cast<ListForm::CBListItem>(EwNewObjectIndirect(EwClassOf(c.item), 0));
    next->SetData(back);
    auto* again = Ew::Cast<ListForm::CBListCourier>(next->GetData(nullptr));
    // For the channel entry this shows that the caption made from the numbers is handed on as
    // text, although the first courier had none.
    EXPECT_EQ(A(again->Text), c.caption);
    EXPECT_EQ(A(again->LabelText), A(c.courier->LabelText));
    EXPECT_EQ(again->SourceType, c.courier->SourceType);
    EXPECT_EQ(again->SourceId, c.courier->SourceId);
    EXPECT_EQ(again->ItemIndex, c.courier->ItemIndex);
  }
  auto* favorite = Ew::Cast<ListForm::CBFavHistoryListCourier>(cases[0].item->GetData(nullptr));
  EXPECT_EQ(favorite->Major, 7);
  EXPECT_EQ(favorite->Minor, 2);
  EXPECT_EQ(favorite->IsCecDevice, 1);
  EXPECT_EQ(favorite->CecAddress, 4);
  EXPECT_EQ(Ew::Cast<ListForm::CBCECListCourier>(cases[3].item->GetData(nullptr))->CecAddress, 8);

  // A tuner entry of the history shows its channel number as caption; a
  // type without an icon shows none.
  history->SourceType = 12;
  // The same courier still carries the text "HDMI", yet the caption becomes "7-2": the source type
  // decides which of the two is shown.
  cases[0].item->SetData(history);
  EXPECT_EQ(A(cases[0].item->Text), "7-2");
  // The entry had an icon from its earlier type, so filling it again must take the old one away.
  history->SourceType = 9;
  cases[0].item->SetData(history);
  EXPECT_EQ(cases[0].item->SourceImage.Bitmap.get(), nullptr);
}

}  // namespace
}  // namespace BrowserTests
