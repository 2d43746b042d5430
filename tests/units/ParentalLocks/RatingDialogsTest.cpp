// The rating lock dialogs: each toggle reaches the set at once with its
// cascade, their focus moves, a write the set refuses, and how they close.
#include "parental_fixture.h"

namespace ParentalTests {
namespace {

using ParentalLocks::CANFrenchRatingsDialog;
using ParentalLocks::USMovieRatingsDialog;
using ParentalLocks::USTVRatingsDialog;

// Each test opens a dialog with OpenScreen, flips boxes with Activate, and compares the boxes with
// what MovieBlocked and TVBlocked read from the set. No Done step is involved: the set must
// already have changed when Activate returns.
class RatingDialogsTest : public ParentalTest {};

TEST_F(RatingDialogsTest, MovieBoxesReachTheSetAtOnce) {
  USMovieRatingsDialog* dialog = OpenScreen<USMovieRatingsDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(A(dialog->Caption), "USA - Movie");
  EXPECT_TRUE(dialog->IsShortcut) << "Back returns to the menu";
  EXPECT_EQ(dialog->TimeOutValue, 60000) << "opened from the menu";
  // Box i stands for movie code i + 2, so box 1 is code 3. Blocking it blocks the stricter codes 4
  // to 7 as well and leaves code 2 open.
  Activate(dialog->MovieItems[1]);
  for (int code = 2; code <= 7; ++code) EXPECT_EQ(MovieBlocked(code), code >= 3) << code;
  // The cascade has already checked box 3, so this activation clears it: codes 2 to 5 open up,
  // while 6 and 7, which are boxes 4 and 5, stay blocked.
  Activate(dialog->MovieItems[3]);
  for (int code = 2; code <= 7; ++code) EXPECT_EQ(MovieBlocked(code), code >= 6) << code;
  for (int i = 0; i < USMovieRatingsDialog::MovieCount; ++i) EXPECT_EQ(dialog->MovieItems[i].IsChecked, i >= 4) << i;
}

TEST_F(RatingDialogsTest, TVBoxesReachTheSetAtOnce) {
  USTVRatingsDialog* dialog = OpenScreen<USTVRatingsDialog>();
  ASSERT_NE(dialog, nullptr);
  // TVY is the mildest row, so blocking it must check every other box and block each one in the
  // set.
  Activate(dialog->TVItems[USTVRatingsDialog::TVY]);
  for (auto& item : dialog->TVItems) {
    EXPECT_TRUE(item.IsChecked);
    EXPECT_TRUE(TVBlocked(item.IsChildRating, item.AgeRating, item.ContentRating))
        << item.AgeRating << " " << item.ContentRating;
  }
  // Clearing works the other way round: TV-G also frees the child rows, including the single
  // content 0x1000000 of child rating 2, and leaves TVPG and stricter blocked.
  Activate(dialog->TVItems[USTVRatingsDialog::TVG]);
  EXPECT_FALSE(TVBlocked(false, 2, kWhole));
  EXPECT_FALSE(TVBlocked(true, 2, kWhole));
  EXPECT_FALSE(TVBlocked(true, 2, 0x1000000));
  EXPECT_FALSE(TVBlocked(true, 1, kWhole));
  for (int i = USTVRatingsDialog::TVPG; i <= USTVRatingsDialog::TVMAV; ++i) {
    EXPECT_TRUE(dialog->TVItems[i].IsChecked) << i;
    EXPECT_TRUE(TVBlocked(false, dialog->TVItems[i].AgeRating, dialog->TVItems[i].ContentRating)) << i;
  }
  // A fresh dialog reads what the set keeps.
  CloseAll();
  dialog = OpenScreen<USTVRatingsDialog>();
  ASSERT_NE(dialog, nullptr);
  // The comparison relies on the enum order, in which the rows freed above come before TVPG.
  for (int i = 0; i < USTVRatingsDialog::TVCount; ++i)
    EXPECT_EQ(dialog->TVItems[i].IsChecked, i >= USTVRatingsDialog::TVPG);
}

TEST_F(RatingDialogsTest, FocusMovesOfTheDialogs) {
  USTVRatingsDialog* tv = OpenScreen<USTVRatingsDialog>();
  ASSERT_NE(tv, nullptr);
  EXPECT_EQ(tv->Focus.get(), &tv->TVItems[USTVRatingsDialog::TVY]);
  struct Move {
    int from;
    uint16_t key;
    int to;
  };
  // A row with the same box on both sides means that the key must leave the focus where it is.
  const Move moves[] = {
      {USTVRatingsDialog::TVY, Core::Right, USTVRatingsDialog::TVY},
      {USTVRatingsDialog::TVG, Core::Right, USTVRatingsDialog::TVG},
      {USTVRatingsDialog::TVY7FV, Core::Right, USTVRatingsDialog::TVY7FV},
      {USTVRatingsDialog::TV14D, Core::Down, USTVRatingsDialog::TV14D},
      {USTVRatingsDialog::TVY7FV, Core::Down, USTVRatingsDialog::TVPGD},
      {USTVRatingsDialog::TVMAL, Core::Left, USTVRatingsDialog::TVMA},
      {USTVRatingsDialog::TVMA, Core::Right, USTVRatingsDialog::TVMAL},
      {USTVRatingsDialog::TVPG, Core::Down, USTVRatingsDialog::TV14},
  };
  for (const Move& m : moves) {
    // Focus is set directly for each row, so a wrong move in one row does not carry over into the
    // next.
    tv->OnSetFocus(&tv->TVItems[m.from]);
    Key(m.key);
    EXPECT_EQ(tv->Focus.get(), &tv->TVItems[m.to]) << m.from << " key " << m.key;
  }
  CloseAll();

  CANFrenchRatingsDialog* french = OpenScreen<CANFrenchRatingsDialog>();
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(A(french->Caption), "CAN - French");
  EXPECT_EQ(french->Focus.get(), &french->Items[0]);
  Key(Core::Up);
  EXPECT_EQ(french->Focus.get(), &french->Items[4]) << "Up on G goes round to 18 ans+";
  Key(Core::Down);
  EXPECT_EQ(french->Focus.get(), &french->Items[0]) << "Down on 18 ans+ goes round to G";
}

TEST_F(RatingDialogsTest, ARefusedWriteShowsTheSetsOwnState) {
  USMovieRatingsDialog* dialog = OpenScreen<USMovieRatingsDialog>();
  ASSERT_NE(dialog, nullptr);
  Fail("XPM_SetUsMovieRating");
  Activate(dialog->MovieItems[2]);
  // Activate has checked box 2 before the write fails, so the dialog must read the set again;
  // nothing is blocked there, so all boxes end up clear.
  for (auto& item : dialog->MovieItems) EXPECT_FALSE(item.IsChecked);
  auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypeNotAvailable);
  EXPECT_EQ(Shown<USMovieRatingsDialog>(), dialog);
}

TEST_F(RatingDialogsTest, TheDialogsCloseAfterFifteenSecondsAndOnBack) {
  // Opened from outside the menu, the dialog gets fifteen seconds instead of the 60000 ms seen in
  // the menu case.
  USMovieRatingsDialog* dialog = OpenScreen<USMovieRatingsDialog>(0, Constants::MSG_FROM_NONMENUSYSTEM);
  ASSERT_NE(dialog, nullptr);
  // The two waits add up to 28 seconds, but only 14 have passed since the Down key; one more
  // second reaches the limit.
  Wait(14000);
  Key(Core::Down);
  Wait(14000);
  EXPECT_EQ(Shown<USMovieRatingsDialog>(), dialog) << "a handled key starts the time again";
  Wait(1000);
  EXPECT_EQ(Shown<USMovieRatingsDialog>(), nullptr);

  CANFrenchRatingsDialog* french = OpenScreen<CANFrenchRatingsDialog>();
  ASSERT_NE(french, nullptr);
  Key(Core::Return);
  EXPECT_EQ(Shown<CANFrenchRatingsDialog>(), nullptr);
}

}  // namespace
}  // namespace ParentalTests
