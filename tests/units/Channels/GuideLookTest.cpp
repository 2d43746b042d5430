// How the full guide, its information panel and the mini guide look, and
// that their texts fit in English, French and Spanish.
#include "guide_fixture.h"

#include "tests/support/text_fit.h"

namespace GuideTests {
namespace {

class GuideLook : public GuideTest {
 protected:
  // Gives the texts that do not fit their place. Comparing this list with an empty one, rather
  // than checking its size, makes a failure print the texts themselves.
  std::vector<std::string> Misfits(Core::Group* screen) { return TestSupport::TextsThatDoNotFit(screen); }
};

TEST_F(GuideLook, TheFullGuideAndItsInformationPanel) {
  ASSERT_EQ(0, device->SetChannel(4, 1, true, false));
  Channels::FullEPGDialog* guide = OpenGuide();
  ASSERT_NE(nullptr, guide);
  Key(Core::Right);
  Key(Core::Down);
  device->OnSetVolume(24);
  Key(Core::VolumeUp);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "full_guide"));
  // The panel alone, as the guide fills it, with a recording flag and a
  // description that pages.
  auto* panel = Ew::New<Channels::EPGInfoForm>();
  panel->OnSetThemeLayout(false);
  panel->OnSetTitle(guide->InfoForm.Title);
  panel->OnSetDescriptionText(S("Cowboys and the railway: a territory waits for the tracks, a town for its "
                                "first train, and a marshal for the man who robbed the payroll.\nIn colour."));
  panel->OnSetDuration(guide->InfoForm.Duration);
  panel->OnSetStartTime(guide->InfoForm.StartTime);
  // The state is changed before UpdateBanner so that the refresh meets it, and goes back to 1 only
  // after the picture has been compared.
  XPMSIM_SetTVState(0, 3);
  panel->UpdateBanner();
  EXPECT_TRUE(MatchesContactSheet({{"Information panel", panel}}, 1, 600, "guide_information_panel"));
  XPMSIM_SetTVState(0, 1);
}

TEST_F(GuideLook, TheThemeViewInEachLanguage) {
  // Its destructor takes the themes back when the test returns, a failed ASSERT included, and that
  // is before TearDown unlocks the device it points to.
  ThemesOffered themes(device);
  DBSIM_GenerateGuide(4, 1, XPM_GetCurrentNetworkTime(), 12, 30, "Movie");
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    Channels::FullEPGDialog* guide = OpenGuide();
    ASSERT_NE(nullptr, guide);
    Key(Core::Green);
    ASSERT_TRUE(guide->ThemeForm.Visible);
    Key(Core::Right);
    EXPECT_EQ(Misfits(guide), std::vector<std::string>{});
    if (language == 0) {
      root->Update();
      EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "guide_theme_view"));
    }
    // Closes the guide. OpenGuide sends the same key at the start of the next pass and counts on
    // finding the guide closed.
    Key(Core::Guide);
  }
}

TEST_F(GuideLook, TheMiniGuideInItsTwoSizes) {
  Key(Core::Info);
  ASSERT_NE(nullptr, MiniGuide());
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "mini_guide_banner"));
  // The second Info adds the description and Down moves the focus to the next programme, so this
  // picture covers both.
  Key(Core::Info);
  Key(Core::Down);
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "mini_guide_description"));
}

// The one programme runs from 07:00 to 23:30 Eastern, wide enough to span the set's clock, so the
// same long texts are on screen in each pass.
TEST_F(GuideLook, TextsFitInEachLanguage) {
  // A description that needs scrolling, on the channel watched.
  UseListing(R"(<tv>
  <channel id="c"><display-name>2.1</display-name></channel>
  <programme start="20120101070000 -0500" stop="20120101233000 -0500" channel="c">
    <title>Championship Finals</title>
    <desc>A description long enough to need several lines in the panel, so that it has to scroll: the teams, their
coaches, the stadium, the weather, the history of the rivalry and the players to watch, one by one.</desc>
    <rating system="VCHIP"><value>TV-14-DLSV</value></rating>
    <rating system="MPAA"><value>PG-13</value></rating>
  </programme>
</tv>)");
  for (XLangId language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    EwSetLanguage(language);
    Channels::FullEPGDialog* guide = OpenGuide();
    ASSERT_NE(nullptr, guide);
    EXPECT_EQ(Misfits(guide), std::vector<std::string>{});
    Key(Core::Mute);
    EXPECT_EQ(Misfits(guide), std::vector<std::string>{});
    Key(Core::Mute);
    // Set again in each pass because the key after it moves the level; the three languages are
    // then measured from the same start.
    device->OnSetVolume(99);
    Key(Core::VolumeUp);
    EXPECT_EQ(Misfits(guide), std::vector<std::string>{});
    Key(Core::Guide);
    Key(Core::Info);
    ASSERT_NE(nullptr, MiniGuide());
    EXPECT_EQ(Misfits(MiniGuide()), std::vector<std::string>{});
    Key(Core::Info);
    EXPECT_EQ(Misfits(MiniGuide()), std::vector<std::string>{});
    // The third Info closes the mini guide, so the next pass starts with no guide open.
    Key(Core::Info);
  }
}

}  // namespace
}  // namespace GuideTests
