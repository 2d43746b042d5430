// The mini guide that the Info key opens on a digital channel: its steps,
// its banner's icons and texts, and its time-out.
#include "guide_fixture.h"

#include "units/Bitmaps/Bitmaps.h"

namespace GuideTests {
namespace {

TEST_F(GuideTest, ThreeInfoKeysShowTheBannerThenTheDescriptionThenClose) {
  Key(Core::Info);
  Channels::MiniGuideDialog* mini = MiniGuide();
  ASSERT_NE(nullptr, mini);
  ASSERT_NE(nullptr, mini->Banner.get());
  // Null until the second Info key, so tests that read the description have to press Info twice.
  EXPECT_EQ(nullptr, mini->Description.get());
  Channels::ProgramForm* banner = mini->Banner;
  EXPECT_EQ("2-1", A(banner->ChannelNumberText.String));
  EXPECT_EQ("WCBS-HD", A(banner->ChannelNameText.String));
  EXPECT_EQ("Sun, Jan 1, 08:00AM", A(banner->DateText.String));
  EXPECT_EQ((std::vector<std::string>{"Football Preview", "Matinee", "Late Morning News"}), Rows(banner->ProgramList));
  EXPECT_TRUE(banner->SignalIndicator.Visible);
  EXPECT_EQ(5, banner->SignalIndicator.ImageNumber) << "2-1 comes in at 82";
  EXPECT_EQ("TV-G", A(banner->RatingText.String));

  Key(Core::Info);
  // The second key extends the open dialog instead of opening a new one, so the banner pointer
  // taken above stays usable.
  ASSERT_EQ(mini, MiniGuide());
  ASSERT_NE(nullptr, mini->Description.get());
  EXPECT_EQ("The day's games.", A(mini->Description->DescriptionText));
  Key(Core::Down);
  EXPECT_EQ(1, banner->FocusedIndex);
  EXPECT_EQ("A comedy.", A(mini->Description->DescriptionText)) << "the description follows the focus";

  Key(Core::Info);
  EXPECT_EQ(nullptr, MiniGuide());
  // The mini guide and the info banner share one window id, and Open tells them apart by class.
  // Both checks are needed to show that the third key closed one without opening the other.
  EXPECT_EQ(nullptr, Open<NonMenuSystem::InfoBanner>(WinIDs::WIN_ID_InfoBanner));
}

TEST_F(GuideTest, OnAnAnalogChannelTheInfoKeyOpensTheBanner) {
  ASSERT_EQ(0, device->SetChannel(3, 0, true, false));
  Key(Core::Info);
  EXPECT_EQ(nullptr, MiniGuide());
  EXPECT_NE(nullptr, Open<NonMenuSystem::InfoBanner>(WinIDs::WIN_ID_InfoBanner));
}

TEST_F(GuideTest, TheMiniGuideClosesAloneFifteenSecondsAfterTheLastKey) {
  Key(Core::Info);
  Key(Core::Info);
  ASSERT_NE(nullptr, MiniGuide());
  // Puts a second pop-up on screen, so the last check can tell the mini guide closing alone from
  // all pop-ups being cleared.
  popups->UpdateHelp(NonMenuSystem::HelpExit, S("Exit"));
  Cycle();
  ASSERT_NE(nullptr, Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar));
  Wait(10000);
  // The paging keys restart the count, with or without a description to page.
  Key(Core::FastForward);
  // Had the key not restarted the count, the dialog would have closed 5 seconds into this wait. It
  // has to last 14999 ms and go at 15000.
  Wait(14999);
  EXPECT_NE(nullptr, MiniGuide());
  Wait(1);
  EXPECT_EQ(nullptr, MiniGuide());
  EXPECT_NE(nullptr, Open<NonMenuSystem::HelpBar>(WinIDs::WIN_ID_HelpBar)) << "other pop-ups stay";
}

TEST_F(GuideTest, WithoutGuideDataTheMiniGuideSaysSo) {
  ASSERT_EQ(0, device->SetChannel(13, 1, true, false));
  Key(Core::Info);
  Key(Core::Info);
  Channels::MiniGuideDialog* mini = MiniGuide();
  ASSERT_NE(nullptr, mini);
  EXPECT_EQ((std::vector<std::string>{"No Information Available"}), Rows(mini->Banner->ProgramList));
  EXPECT_EQ("No Information Available", A(mini->Description->DescriptionText));
  auto* row = Ew::Cast<ListForm::MiniGuideListItem>(mini->Banner->ProgramList.GetCtrlAt(0));
  ASSERT_NE(nullptr, row);
  EXPECT_EQ("", A(row->TimeText.String)) << "a row without a programme shows no time";
}

TEST_F(GuideTest, SignalStrengthPicksTheIndicatorImage) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {1, 1},  {19, 1},  {20, 2},  {39, 2}, {40, 3},
                                               {99, 5}, {100, 5}, {120, 5}, {-3, 0}};
  // The pairs 19 and 20, and 39 and 40, fix where the image changes. Values outside 0 to 100 take
  // the image of the nearer end: 120 gives 5 and -3 gives 0.
  for (auto [strength, image] : cases) EXPECT_EQ(image, Channels::ProgramForm::SignalImage(strength)) << strength;
}

TEST_F(GuideTest, RegionRatingsAreListedWithoutATrailingSeparator) {
  // Zeroed, so the middle entry has an empty text. It must be skipped along with its separator,
  // giving "A, B" and not "A, , B".
  XPM_RatingDimension entries[3] = {};
  std::snprintf(entries[0].level_text1, sizeof entries[0].level_text1, "A");
  std::snprintf(entries[2].level_text1, sizeof entries[2].level_text1, "B");
  XPMSIM_SetChannelRating(0, 0, entries, 3);
  Key(Core::Info);
  Channels::MiniGuideDialog* mini = MiniGuide();
  ASSERT_NE(nullptr, mini);
  EXPECT_TRUE(mini->Banner->RegionRatingText.Visible);
  EXPECT_EQ("A, B", A(mini->Banner->RegionRatingText.String));
}

TEST_F(GuideTest, OnAnotherInputTheBannerShowsNoIcons) {
  Key(Core::Info);
  Channels::MiniGuideDialog* mini = MiniGuide();
  ASSERT_NE(nullptr, mini);
  Channels::ProgramForm* banner = mini->Banner;
  ASSERT_EQ(0, device->SetSource(0, 15));
  // Long enough for one reload after the change of input, yet well below the fifteen seconds after
  // which the mini guide closes.
  Wait(2000);
  ASSERT_EQ(mini, MiniGuide()) << "it reloads every two seconds";
  // The members are of different classes, so the list names their common base; a bare brace list
  // would have no single type to deduce.
  for (Core::View* view :
       std::initializer_list<Core::View*>{&banner->DolbyIcon, &banner->AudioIcon, &banner->VideoIcon,
                                          &banner->ResolutionIcon, &banner->CaptionIcon, &banner->RatingText,
                                          &banner->LiveStateIcon, &banner->RegionRatingText,
                                          &banner->SignalIndicator})
    EXPECT_FALSE(view->Visible);
}

}  // namespace
}  // namespace GuideTests
