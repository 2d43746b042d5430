// The full guide as the Guide key opens it over the simulated set: its
// banner, columns and panel, the video window, the volume keys, the channel
// column's dwell and tunes, and the information panel's icons.
#include "guide_fixture.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/ProductWrapper/ListRecords.h"

EW_DEFINE_CLASS(PopupTests::Application, Core::Group)

namespace GuideTests {
namespace {

// Loads a bitmap record so that a test can compare it with the one an image shows. The comparison
// is by pointer, so it relies on the loader handing out the same object for the same record.
Resources::Bitmap* Art(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&record, &Resources::Bitmap::EwClass));
}

// Names the channel of the row that has the focus, which while browsing can differ from both the
// channel tuned and the one whose programmes are listed. Gives "none" when the focused view is no
// channel row.
std::string FocusedChannel(Channels::FullEPGDialog* guide) {
  auto* item = Ew::Cast<ListForm::EPGChannelItem>(guide->ChannelForm.ChannelList.Focus.get());
  return item ? std::to_string(item->Major) + "-" + std::to_string(item->Minor) : "none";
}

// Names the channel a programme column was loaded for, or "none" before there is one. Compared
// with FocusedChannel it shows whether a load has caught up with the focus.
std::string Shown(const Structures::VirtualChannel* channel) {
  return channel ? std::to_string(channel->Major) + "-" + std::to_string(channel->Minor) : "none";
}

TEST_F(GuideTest, GuideKeyOpensTheGuideOverTheShrunkenPicture) {
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  EXPECT_FALSE(guide->IsShortcut) << "opened from television: Back closes it";
  // The whole list of calls is compared, so the picture has to be shrunk exactly once; a second
  // call with the same numbers would fail too.
  EXPECT_EQ((std::vector<std::string>{"XPM_SetDisplayWindow(0, 10, 324, 366, 206) = 0"}),
            Calls("XPM_SetDisplayWindow"));
  EXPECT_EQ("Tuner 1 - ANT", A(guide->TunerText.String));
  EXPECT_EQ("2-1", A(guide->ChannelNumberText.String));
  EXPECT_EQ("WCBS-HD", A(guide->ChannelNameText.String));
  EXPECT_EQ("Sun, Jan 1, 08:00AM", A(guide->DateText.String));
  EXPECT_EQ("2-1", FocusedChannel(guide)) << "the column opens on the channel watched";
  EXPECT_EQ((std::vector<std::string>{"Football Preview", "Matinee", "Late Morning News", "Midday Report"}),
            Rows(guide->ChannelForm.ProgramList));
  EXPECT_EQ("Football Preview", A(guide->GetFocusedProgramTitle()));
  EXPECT_EQ("The day's games.", A(guide->GetFocusedProgramSubtitle()));
  EXPECT_EQ("08:00AM - 10:00AM", A(guide->InfoForm.TimeRangeText.String));
  EXPECT_FALSE(guide->RecordFlagImage.Visible);

  // Another screen may have moved the picture: the guide shrinks it again.
  XPMSIM_ClearCalls();
  // The message is sent through the agent, as another screen would do it, and has to lead to the
  // same window as opening the guide did.
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_SET_VIDEO_PREVIEW_WINDOW;
  agent->Dispatch(message, nullptr);
  EXPECT_EQ((std::vector<std::string>{"XPM_SetDisplayWindow(0, 10, 324, 366, 206) = 0"}),
            Calls("XPM_SetDisplayWindow"));

  // Each way of closing gives the picture the screen again.
  for (uint16_t key : {Core::Guide, Core::Return, Core::Exit}) {
    SCOPED_TRACE(key);
    // The first key finds the guide still open from above; the later ones need a new one, because
    // the key before closed it.
    if (!Guide()) {
      ASSERT_NE(nullptr, OpenGuide());
    }
    // Cleared after opening, since opening sets the window as well and would add its own call to
    // the list.
    XPMSIM_ClearCalls();
    Key(key);
    EXPECT_EQ(nullptr, Guide());
    EXPECT_EQ((std::vector<std::string>{"XPM_SetDisplayWindow(0, 0, 0, 960, 540) = 0"}),
              Calls("XPM_SetDisplayWindow"));
  }
}

TEST_F(GuideTest, AGuideOnAChannelWithoutGuideDataSaysSo) {
  // Zero means the tune worked. It comes before the guide opens, because the column opens on the
  // channel being watched.
  ASSERT_EQ(0, device->SetChannel(13, 1, true, false));
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  EXPECT_EQ(0, guide->ChannelForm.ProgramList.ItemNum);
  EXPECT_EQ("No Information Available", A(guide->InfoForm.Title));
  EXPECT_EQ("No Information Available", A(guide->InfoForm.DescriptionText));
  // With no programme the time range has no text at all: the pointer is null, not an empty string.
  EXPECT_EQ(nullptr, guide->InfoForm.TimeRangeText.String.get());
}

TEST_F(GuideTest, VolumeKeysStepWithinTheRangeAndMuteShowsForTwoSeconds) {
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  struct Case {
    int32_t from;
    uint16_t key;
    int32_t to;
  } const cases[] = {{0, Core::VolumeUp, 1}, {100, Core::VolumeDown, 99}, {30, Core::VolumeUp, 31},
                     {30, Core::VolumeDown, 29}};
  // Each case sets the volume directly and then presses one key, so the text has to come from the
  // key and not from a value left by the case before. The first two start at the ends of the range
  // and step inwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    device->OnSetVolume(c.from);
    EXPECT_EQ(guide, Key(c.key));
    EXPECT_EQ(c.to, device->OnGetVolume());
    EXPECT_EQ("Volume: " + std::to_string(c.to), A(guide->VolumeText.String));
    EXPECT_TRUE(guide->VolumeText.Visible);
  }
  // The time counts from the last of the four keys: after 1999 ms the text still shows, and one
  // more millisecond hides it.
  Wait(1999);
  EXPECT_TRUE(guide->VolumeText.Visible);
  Wait(1);
  EXPECT_FALSE(guide->VolumeText.Visible) << "two seconds after the last volume key";

  Key(Core::Mute);
  EXPECT_NE(0, device->OnGetMute());
  EXPECT_EQ("Mute", A(guide->VolumeText.String));
  EXPECT_TRUE(guide->VolumeText.Visible);
  Wait(2000);
  EXPECT_FALSE(guide->VolumeText.Visible);
  EXPECT_NE(0, device->OnGetMute()) << "the text goes, the sound stays off";
  Key(Core::Mute);
  EXPECT_EQ(0, device->OnGetMute());
  // Turning the sound back on brings up no text, unlike turning it off.
  EXPECT_FALSE(guide->VolumeText.Visible);
  EXPECT_EQ(guide, Guide()) << "the sound keys keep the guide open";
}

TEST_F(GuideTest, ThreeQuickMovesReloadTheProgrammeColumnOnceAfterTheDwell) {
  // The guide data goes to 4-2 because that is where three moves down from 2-1 end: 2-2, 4-1, 4-2.
  DBSIM_GenerateGuide(4, 2, XPM_GetCurrentNetworkTime(), 20, 30, "Drama");
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  // Opening the guide loads programmes too, so the count is taken afterwards and the checks below
  // compare against it.
  int loads = DBSIM_CallCount("DB_Get_Program_Info");
  for (int move = 0; move < 3; ++move) {
    Key(Core::Down);
    Wait(100);
  }
  // The last move has already rested 100 ms in the loop, so 399 more make 499 and the next
  // millisecond completes the dwell of 500. The first two moves rest only 100 ms each before the
  // next key starts the dwell again.
  Wait(399);
  EXPECT_EQ(loads, DBSIM_CallCount("DB_Get_Program_Info")) << "nothing before the dwell has run out";
  Wait(1);
  EXPECT_EQ(loads + 1, DBSIM_CallCount("DB_Get_Program_Info")) << "one load, for the row focused last";
  EXPECT_EQ("4-2", Shown(guide->ChannelForm.ProgramList.m_channel));
  EXPECT_EQ("Programme 1", Rows(guide->ChannelForm.ProgramList).front());
  EXPECT_EQ("Programme 1", A(guide->InfoForm.Title));
  EXPECT_FALSE(guide->ChannelForm.ChannelList.Busy);
  EXPECT_EQ(nullptr, popups->Circle.get()) << "the waiting circle is gone";
  EXPECT_EQ("2-1", Tuned()) << "browsing tunes nothing";
  EXPECT_EQ("2-1", A(guide->ChannelNumberText.String)) << "the banner names the channel watched";
}

TEST_F(GuideTest, InTuningModeTheGuideWaitsForTheChannelToBeAcquired) {
  device->OnSetEPGTuningMode(1);
  DBSIM_GenerateGuide(2, 2, XPM_GetCurrentNetworkTime(), 20, 30, "Drama");
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  ListForm::EPGProgramList& programmes = guide->ChannelForm.ProgramList;
  Key(Core::Down);
  // The dwell runs out and the tune goes out, but the column keeps the programmes of 2-1 and stays
  // busy until an event reports the outcome.
  Wait(500);
  EXPECT_EQ("2-2", Tuned());
  EXPECT_TRUE(guide->ChannelForm.ChannelList.Busy);
  EXPECT_NE(nullptr, popups->Circle.get());
  EXPECT_EQ("2-1", Shown(programmes.m_channel)) << "until the channel is acquired";

  // Plays the platform's report for 2-2 by sending the event through the root, then runs a cycle
  // so that the guide can act on it. Reason 0 is success; 1 to 3 are the failures tried below.
  auto acquired = [&](int32_t reason) {
    auto* event = Ew::New<Events::XPM_EVENT_CHANNEL_ACQUIRED>();
    event->Channel.Major = 2;
    event->Channel.Minor = 2;
    event->Reason = reason;
    root->DispatchEvent(event);
    Cycle();
  };
  // Failures keep the programmes but end the waiting.
  for (int32_t reason : {1, 2, 3}) {
    SCOPED_TRACE(reason);
    // Each failure ends the waiting, so the busy flag and the circle are put back by hand before
    // the next one. Otherwise the second and third reason would pass without doing anything.
    guide->ChannelForm.ChannelList.Busy = true;
    popups->ShowWaitingCircle(NonMenuSystem::WaitingCircleShow, 1);
    acquired(reason);
    EXPECT_EQ("2-1", Shown(programmes.m_channel));
    EXPECT_FALSE(guide->ChannelForm.ChannelList.Busy);
    EXPECT_EQ(nullptr, popups->Circle.get());
  }
  // Success still counts after the failures: the programmes are loaded now, and the banner follows
  // because 2-2 is the channel being watched.
  acquired(0);
  EXPECT_EQ("2-2", Shown(programmes.m_channel));
  EXPECT_EQ("Programme 1", A(guide->InfoForm.Title));
  EXPECT_EQ("2-2", A(guide->ChannelNumberText.String));
  EXPECT_EQ("StartTV", A(guide->ChannelNameText.String));
}

TEST_F(GuideTest, AFailedTuneLeavesTheGuideFreeToMove) {
  device->OnSetEPGTuningMode(1);
  // The device interface reports the failed tune at once, through the root.
  device->Root = root;
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  // The failure is set once the guide is open, so that it hits the tune after the dwell and not
  // the opening. It is lifted again before the checks.
  XPMSIM_FailCall("XPM_SetChannel", 7);
  Key(Core::Down);
  Wait(500);
  XPMSIM_FailCall("XPM_SetChannel", 0);
  EXPECT_EQ("2-1", Tuned());
  EXPECT_FALSE(guide->ChannelForm.ChannelList.Busy);
  EXPECT_EQ(nullptr, popups->Circle.get());
  // The focus stayed on 2-2 although the tune to it failed, so one more Down lands on 4-1. A
  // column still busy would not have moved.
  Key(Core::Down);
  EXPECT_EQ("4-1", FocusedChannel(guide)) << "the column moves on";
}

TEST_F(GuideTest, HeldLiveTelevisionShowsTheRecordFlagAndOnlyBrowses) {
  device->OnSetEPGTuningMode(1);
  // State 2 stands for held live television here. It is set before opening, because the flag, the
  // lock and the icon are checked as soon as the guide is up.
  XPMSIM_SetTVState(0, 2);
  DBSIM_GenerateGuide(2, 2, XPM_GetCurrentNetworkTime(), 20, 30, "Drama");
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  EXPECT_TRUE(guide->RecordFlagImage.Visible);
  EXPECT_TRUE(guide->ChannelForm.ChannelList.TuneLocked);
  EXPECT_TRUE(guide->InfoForm.LiveStateIcon.Visible);
  EXPECT_EQ(Art(Bitmaps::BannerTimeshift), guide->InfoForm.LiveStateIcon.Bitmap.get());
  // Tuning mode is on, yet the lock wins: after the dwell the programmes of 2-2 load at once,
  // without a tune and without waiting for an event.
  Key(Core::Down);
  Wait(500);
  EXPECT_EQ("2-1", Tuned()) << "paused live television is not tuned away";
  EXPECT_EQ("2-2", Shown(guide->ChannelForm.ProgramList.m_channel));
  XPMSIM_SetTVState(0, 1);

  // Recording the show from the guide holds the tuner as well.
  guide->Close();
  // A new guide is opened after the state went back to 1, so the lock seen next can come only from
  // the message and not from the pause.
  guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  EXPECT_FALSE(guide->ChannelForm.ChannelList.TuneLocked);
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_RECORD_CURRENT_SHOW;
  agent->Dispatch(message, nullptr);
  EXPECT_TRUE(guide->ChannelForm.ChannelList.TuneLocked);
}

// The end is start plus duration, with one day taken off when it passes midnight. 23:30 plus 90
// minutes is 25:00, shown as 01:00AM. 22:00 plus 25 hours is 47:00, shown as 11:00PM, so a
// programme longer than a day reads like one of an hour.
TEST_F(GuideTest, ThePanelsTimeRangeWrapsOnce) {
  auto* panel = Ew::New<Channels::EPGInfoForm>();
  struct Case {
    int32_t hour, minute, duration;
    const char* range;
  } const cases[] = {{23, 30, 90, "11:30PM - 01:00AM"},
                     {10, 45, 15, "10:45AM - 11:00AM"},
                     {8, 0, 120, "08:00AM - 10:00AM"},
                     {22, 0, 25 * 60, "10:00PM - 11:00PM"}};
  for (const Case& c : cases) {
    auto* start = Ew::New<Structures::LocalTime>();
    start->Hour = c.hour;
    start->Minute = c.minute;
    // The text is read once both values are in. The panel is reused for each case, so after this
    // line alone it still holds the start time of the case before.
    panel->OnSetDuration(c.duration);
    panel->OnSetStartTime(start);
    EXPECT_EQ(c.range, A(panel->TimeRangeText.String));
  }
  panel->OnSetStartTime(nullptr);
  EXPECT_EQ(nullptr, panel->TimeRangeText.String.get());
}

TEST_F(GuideTest, ThePanelShowsTheLiveChannelsIconsAndRating) {
  auto* panel = Ew::New<Channels::EPGInfoForm>();
  // The rows sit on both sides of each limit: up to 600 lines gives the SD and 480 icons, 601 to
  // 800 HD with 720, and from 801 HD with 1080.
  struct Case {
    int32_t lines;
    const XVariant<XResourceData>* video;
    const XVariant<XResourceData>* resolution;
  } const cases[] = {{480, &Bitmaps::BannerSD, &Bitmaps::Banner480},
                     {600, &Bitmaps::BannerSD, &Bitmaps::Banner480},
                     {601, &Bitmaps::BannerHD, &Bitmaps::Banner720},
                     {800, &Bitmaps::BannerHD, &Bitmaps::Banner720},
                     {801, &Bitmaps::BannerHD, &Bitmaps::Banner1080}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // Of these words just the second, the number of lines, changes between the cases; those not
    // listed are zero.
    int32_t words[12] = {1280, c.lines, 2, 0, 3, 0, 4};
    XPMSIM_SetVideoContent(0, words);
    // The panel works without an open guide, and each call reads the video content afresh, so one
    // panel serves all the cases.
    panel->UpdateBanner();
    EXPECT_TRUE(panel->VideoIcon.Visible);
    EXPECT_EQ(Art(*c.video), panel->VideoIcon.Bitmap.get());
    EXPECT_EQ(Art(*c.resolution), panel->ResolutionIcon.Bitmap.get());
  }
  // The rating of the programme on air: 2-1 at 08:00 is rated TV-G.
  EXPECT_TRUE(panel->RatingText.Visible);
  EXPECT_EQ("TV-G", A(panel->RatingText.String));
  EXPECT_TRUE(panel->CaptionIcon.Visible) << "2-1 carries captions";

  // A programme rated in Canada alone shows its rating as well.
  UseListing(R"(<tv>
  <channel id="c"><display-name>2.1</display-name></channel>
  <programme start="20120101070000 -0500" stop="20120101100000 -0500" channel="c">
    <title>Hockey Night</title>
    <rating system="Canadian Parental Rating"><value>14+</value></rating>
  </programme>
</tv>)");
  // The new listing shows after another update. Its programme runs from 07:00 to 10:00 and so
  // covers the simulated time of 08:00, which makes its rating the one on air.
  panel->UpdateBanner();
  EXPECT_TRUE(panel->RatingText.Visible);
  EXPECT_EQ("14+", A(panel->RatingText.String));

  // An input that is no tuner shows none of them.
  ASSERT_EQ(0, device->SetSource(0, 15));
  panel->UpdateBanner();
  // The list type is spelled out because the icons and the text are of different classes; each
  // pointer is converted to the common view.
  for (Core::View* view : std::initializer_list<Core::View*>{&panel->DolbyIcon, &panel->AudioIcon, &panel->VideoIcon,
                                                             &panel->ResolutionIcon, &panel->CaptionIcon,
                                                             &panel->RatingText, &panel->LiveStateIcon})
    EXPECT_FALSE(view->Visible);
}

TEST_F(GuideTest, RecordKeyOnAProgrammeAsksForTheTimerDialogOrSaysNoTimerIsFree) {
  // The opener below captures nothing, so it needs a variable it can reach without a capture.
  // Being static, the list outlives the test and is emptied first in case the test runs again.
  static std::vector<int32_t> kinds;
  kinds.clear();
  // Takes the place of the timer dialog: it checks that it is handed the pop-up system, notes the
  // kind asked for and returns null, so no dialog opens and the guide keeps the keys.
  ListForm::SetGuideRecordOpener([](XObject* popupSystem, ListForm::GuideRecordRequest* request) -> XObject* {
    EXPECT_NE(nullptr, Ew::Cast<NonMenuSystem::NonMenuSystem>(popupSystem));
    kinds.push_back(request->ScheduleKind);
    return nullptr;
  });
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  Key(Core::Right);
  Key(Core::Record);
  Key(Core::Down);
  Key(Core::Record);
  // The programme on air asks for kind 3 and the one after it, which has not begun, for kind 2.
  EXPECT_EQ((std::vector<int32_t>{3, 2}), kinds);
  // Without a timer id the opener must not be called at all: the list stays at two entries and the
  // message takes the dialog's place.
  XPMSIM_FailCall("DB_Get_TimerId", 1);
  Key(Core::Record);
  XPMSIM_FailCall("DB_Get_TimerId", 0);
  EXPECT_EQ(2u, kinds.size());
  EXPECT_EQ(NonMenuSystem::DirectMsgTypeInvalidTimerId, MessageShown());
  EXPECT_EQ(guide, Guide()) << "the message shows over the guide";
  // The opener is removed again, so that a Record key in a later test does not run this one.
  ListForm::SetGuideRecordOpener(nullptr);
}

TEST_F(GuideTest, GreenSwitchesToTheThemeViewWhereARestingThemeLoads) {
  // Without the guide service's themes the guide leaves Green to the pop-ups.
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  EXPECT_FALSE(guide->InfoForm.ThemeLayout);
  Key(Core::Green);
  // The guide is looked up again because Green may have closed it, which would leave the old
  // pointer stale. Both outcomes are accepted, as long as the theme view does not show.
  guide = Guide();
  EXPECT_TRUE(guide == nullptr || !guide->ThemeForm.Visible);
  Key(Core::Exit);
  ASSERT_EQ(nullptr, Guide());

  // Offered before the guide opens, since the theme layout is already expected on the new guide.
  // The object is kept in a variable so that it lives until the test ends.
  ThemesOffered themes(device);
  // On 7-1, a channel of the line-up watched, which the theme view lists.
  DBSIM_GenerateGuide(7, 1, XPM_GetCurrentNetworkTime(), 20, 30, "News");
  guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  EXPECT_TRUE(guide->InfoForm.ThemeLayout);
  EXPECT_TRUE(guide->ChannelForm.Visible) << "the guide opens on its channels";
  Key(Core::Green);
  ASSERT_TRUE(guide->ThemeForm.Visible);
  EXPECT_FALSE(guide->ChannelForm.Visible);
  EXPECT_TRUE(guide->InfoForm.IsTheme);
  // A reference into the open guide, so it holds through the switches between the views below,
  // which hide a form but do not close the guide.
  ListForm::EPGThemeProgramList& programmes = guide->ThemeForm.ThemeProgramList;
  EXPECT_EQ("Movie", A(programmes.Theme));
  // This guide has no film from now on.
  EXPECT_EQ(0, programmes.DataSource->Num);
  EXPECT_EQ("No Information Available", A(guide->InfoForm.Title));

  // Through Sports and Children to News, which loads once the focus rests.
  int loads = DBSIM_CallCount("DB_Get_All_Theme_Counts");
  for (int move = 0; move < 3; ++move) {
    Key(Core::Down);
    Wait(100);
  }
  // The same dwell as in the channel column: 100 ms from the last move, 399 here and 1 more make
  // 500. The two themes passed on the way are not loaded.
  Wait(399);
  EXPECT_EQ(loads, DBSIM_CallCount("DB_Get_All_Theme_Counts"));
  Wait(1);
  EXPECT_EQ(loads + 1, DBSIM_CallCount("DB_Get_All_Theme_Counts")) << "one load, for the theme focused last";
  EXPECT_EQ("News", A(programmes.Theme));
  EXPECT_EQ(8, programmes.DataSource->Num);
  // Into the programmes, which page by eight.
  Key(Core::Right);
  // Eight moves from row 0 reach row 8, the first one past the first page, so a second page is
  // added: 8 and 8 make 16.
  for (int move = 0; move < 8; ++move) Key(Core::Down);
  EXPECT_EQ(16, programmes.DataSource->Num);
  EXPECT_EQ(8, programmes.FocusedIndex);
  // The panel has to follow the focus across the page border, so its title is compared with the
  // text of the focused row itself.
  EXPECT_EQ(A(guide->InfoForm.Title), A(Ew::Cast<ListForm::ListItem>(programmes.Focus.get())->Text));

  // Green again: back to the channels; the theme view keeps its theme.
  Key(Core::Green);
  EXPECT_TRUE(guide->ChannelForm.Visible);
  EXPECT_FALSE(guide->ThemeForm.Visible);
  Key(Core::Green);
  EXPECT_EQ("News", A(programmes.Theme));
}

}  // namespace
}  // namespace GuideTests
