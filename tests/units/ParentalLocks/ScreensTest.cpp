// How the parental-lock screens look: a reference picture of each, a
// contact sheet of the rating lock dialogs (one family, four tables), and
// the text-fit check of every screen in English, French and Spanish.
#include "parental_fixture.h"
#include "tests/support/screen_checks.h"

namespace ParentalTests {
namespace {

// SetUp gives the screens a mixed state to show, Screens lists how to open each one, and Tour
// holds the steps shared by all of them. The text and picture tests walk the same list, so a
// screen added there is covered by both.
class ScreensTest : public ParentalTest {
 protected:
  void SetUp() override {
    ParentalTest::SetUp();
    // The region must match the 5 passed to XPM_SetRatingLevel below.
    StoreRegion(5);
    // Some boxes blocked, so that both looks of the boxes show.
    ASSERT_EQ(XPM_SetUsAgeRating(4, kWhole, 1, 1), 0);
    ASSERT_EQ(XPM_SetUsMovieRating(5, 1, 1), 0);
    ASSERT_EQ(XPM_SetCanadaLevel(0, 5, 1, 1), 0);
    ASSERT_EQ(XPM_SetCanadaLevel(0, 6, 1, 1), 0);
    ASSERT_EQ(XPM_SetCanadaLevel(1, 5, 1, 1), 0);
    ASSERT_EQ(XPM_SetRatingLevel(5, 0, 4, 1, 1), 0);
  }
  Core::Group* Lock() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &ParentalLocks::ChannelLockEnterPin::EwClass;
    Core::Group* bar = popups->ChangeState(state);
    Cycle();
    // Two digits typed.
    Key(Core::Key1);
    // Two digits leave the PIN field half filled. The bar checks the PIN at the fourth digit, so
    // it stays open for the picture.
    Key(Core::Key2);
    return bar;
  }
  Core::Group* Unlock() {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &ParentalLocks::TempUnlock::EwClass;
    Core::Group* dialog = popups->ChangeState(state);
    Cycle();
    return dialog;
  }
  // Each entry holds a function, so a screen opens only when it is called. The functions capture
  // the fixture, so the list must not outlive it.
  std::vector<TestSupport::ScreenCase> Screens() {
    return {
        {"edit_rating_limits", [this] { return OpenScreen<ParentalLocks::EditRatingLimits>(); }},
        {"usa_tv_ratings", [this] { return OpenScreen<ParentalLocks::USTVRatingsDialog>(); }},
        {"usa_movie_ratings", [this] { return OpenScreen<ParentalLocks::USMovieRatingsDialog>(); }},
        {"can_english_ratings", [this] { return OpenScreen<ParentalLocks::CANEnglishRatingsDialog>(); }},
        {"can_french_ratings", [this] { return OpenScreen<ParentalLocks::CANFrenchRatingsDialog>(); }},
        {"edit_alternate_ratings", [this] { return OpenScreen<ParentalLocks::EditDynamicRatings>(); }},
        {"rrt_dimensions", [this] { return OpenScreen<ParentalLocks::RRTDimensionDialog>(); }},
        {"rrt_levels", [this] { return OpenScreen<ParentalLocks::RRTLevelDialog>(0); }},
        {"channel_lock_pin", [this] { return Lock(); }},
        {"temporary_unlock", [this] { return Unlock(); }},
    };
  }
  TestSupport::ScreenTour Tour() {
    return {[] { Cycle(); }, [this](Core::Group*) { CloseAll(); }, {}};
  }
};

TEST_F(ScreensTest, EveryTextFitsInEachLanguage) {
  TestSupport::ExpectEveryTextFitsInEachLanguage(Screens(), Tour());
}

TEST_F(ScreensTest, ScreensMatchTheirReferencePictures) {
  TestSupport::ExpectEachScreenMatchesItsReference(Screens(), Tour(), root);
}

TEST_F(ScreensTest, TheRatingLockDialogsOnOneSheet) {
  std::vector<std::pair<std::string, Core::Group*>> cells;
  // ASSERT_NE returns from the lambda only, so a dialog that failed to open loses its cell while
  // the others are still added.
  auto add = [&](const char* name, NonMenuSystem::WidgetClass* dialog) {
    ASSERT_NE(dialog, nullptr);
    // The lock comes before Close, since a closed dialog could otherwise be collected before the
    // sheet is drawn.
    EwLockObject(dialog);
    dialog->Close();
    cells.emplace_back(name, dialog);
  };
  add("USA - TV", OpenScreen<ParentalLocks::USTVRatingsDialog>());
  add("USA - Movie", OpenScreen<ParentalLocks::USMovieRatingsDialog>());
  add("CAN - English", OpenScreen<ParentalLocks::CANEnglishRatingsDialog>());
  add("CAN - French", OpenScreen<ParentalLocks::CANFrenchRatingsDialog>());
  EXPECT_TRUE(MatchesContactSheet(cells, 4, 420, "rating_lock_dialogs_sheet"));
  // Only dialogs that were locked are in cells, so every lock is released exactly once.
  for (auto& [name, dialog] : cells) EwUnlockObject(dialog);
}

}  // namespace
}  // namespace ParentalTests
