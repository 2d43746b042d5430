// The rating limits editor: what "Done" writes (only the changed ratings,
// a linked pair once), the presets, a write the set refuses, "Reset" and
// what it unblocks, "Alt RS" only with a downloaded region, the focus moves
// and the help that follows the focus.
#include "parental_fixture.h"

namespace ParentalTests {
namespace {

using ParentalLocks::EditRatingLimits;
using ParentalLocks::USARatings;

// A test opens the editor, changes boxes through Toggle or a preset button, and calls Done. The
// simulated set's call log then shows which writes were made, and TVBlocked and MovieBlocked show
// what the set kept.
class RatingLimitsTest : public ParentalTest {
 protected:
  EditRatingLimits* OpenEditor() {
    EditRatingLimits* editor = OpenScreen<EditRatingLimits>();
    // Calls made before or during opening are dropped, so the log holds only what the test does
    // with the open editor.
    XPMSIM_ClearCalls();
    return editor;
  }
  // The box is flipped before OnActivate is signalled, so the handler already sees the new state.
  // Nothing has reached the set at this point; that waits for Done.
  static void Toggle(USARatings&, ParentalLocks::RatingItem& item) {
    item.OnSetIsChecked(!item.IsChecked);
    EwSignal(item.OnActivate, &item);
  }
  void Done(USARatings& form) {
    EwSignal(form.Buttons[USARatings::ButtonDone].OnActivate, &form.Buttons[USARatings::ButtonDone]);
    Cycle();
  }
  // Writes come back grouped as child, age, then movie, whatever order they were made in across
  // the groups. Expected lists must follow the same grouping.
  static std::vector<std::string> RatingWrites() {
    std::vector<std::string> writes;
    for (const char* prefix : {"XPM_SetUsChildRating", "XPM_SetUsAgeRating", "XPM_SetUsMovieRating"})
      for (const std::string& call : Calls(prefix)) writes.push_back(call);
    return writes;
  }
};

TEST_F(RatingLimitsTest, DoneWritesOnlyTheChangedRatingsAndALinkedPairOnce) {
  struct Case {
    const char* what;
    bool everythingBlocked;
    std::function<void(USARatings&)> edit;
    // The calls are spelled as the log prints them, with decimal numbers: 17895697 is kWhole
    // (0x1111111) and 256 is content 0x100. The third argument of the TV calls and the second of
    // the movie call is 1 to block and 0 to unblock.
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {"nothing changed writes nothing", false, [](USARatings&) {}, {}},
      {"TV-Y7 newly blocked writes TV-Y7 and, with it, TV-G as a whole",
       false,
       [](USARatings& f) { Toggle(f, f.TVItems[USARatings::TVY7]); },
       {"XPM_SetUsChildRating(2, 17895697, 1, 1)", "XPM_SetUsAgeRating(2, 17895697, 1, 1)"}},
      {"TV-G unblocked unblocks TV-Y7 with it",
       true,
       [](USARatings& f) { Toggle(f, f.TVItems[USARatings::TVG]); },
       {"XPM_SetUsChildRating(1, 17895697, 0, 1)", "XPM_SetUsChildRating(2, 17895697, 0, 1)",
        "XPM_SetUsAgeRating(2, 17895697, 0, 1)"}},
      {"one content unblocked writes each milder row's content",
       true,
       [](USARatings& f) { Toggle(f, f.TVItems[USARatings::TVMAL]); },
       {"XPM_SetUsAgeRating(3, 256, 0, 1)", "XPM_SetUsAgeRating(4, 256, 0, 1)", "XPM_SetUsAgeRating(5, 256, 0, 1)"}},
      {"R blocked writes R alone: the set blocks the stricter ones",
       false,
       [](USARatings& f) { Toggle(f, f.MovieItems[USARatings::MovieR]); },
       {"XPM_SetUsMovieRating(5, 1, 1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XPMSIM_ResetSettings();
    // Blocking comes before OpenEditor for two reasons: the boxes must start out checked, and
    // OpenEditor clears these setup calls from the log.
    if (c.everythingBlocked) BlockEverything();
    EditRatingLimits* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    c.edit(editor->Ratings);
    EXPECT_TRUE(RatingWrites().empty()) << "boxes change nothing before Done";
    Done(editor->Ratings);
    // The whole list is compared, so an extra or repeated write fails just as a missing one does.
    EXPECT_EQ(RatingWrites(), c.writes);
    // Every box now says what the set keeps.
    for (auto& item : editor->Ratings.TVItems)
      EXPECT_EQ(item.IsChecked, TVBlocked(item.IsChildRating, item.AgeRating, item.ContentRating)) << A(item.Text);
    for (auto& item : editor->Ratings.MovieItems) EXPECT_EQ(item.IsChecked, MovieBlocked(item.MPAARating));
    EXPECT_EQ(Shown<EditRatingLimits>(), editor) << "Done leaves the editor open";
    CloseAll();
  }
}

TEST_F(RatingLimitsTest, PresetsChangeOnlyTheBoxesUntilDone) {
  // Starting with everything blocked shows that a preset also clears boxes, and does not only
  // check them.
  BlockEverything();
  EditRatingLimits* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  USARatings& form = editor->Ratings;
  EwSignal(form.Buttons[USARatings::ButtonYouth].OnActivate, &form.Buttons[USARatings::ButtonYouth]);
  EXPECT_TRUE(RatingWrites().empty());
  std::set<std::string> open;
  for (auto& item : form.TVItems)
    if (!item.IsChecked)
      open.insert(A(item.Text) + "/" + std::to_string(item.AgeRating) + "/" + std::to_string(item.ContentRating));
  // Everything up to TV-PG with its contents is open, TV-14 and stricter blocked.
  for (int i = USARatings::TVY; i <= USARatings::TVPGD; ++i) EXPECT_FALSE(form.TVItems[i].IsChecked) << i;
  // These loops rely on the order of the enum, where the TV rows run from TVY to TVMAV and the
  // movies from MovieG to MovieX.
  for (int i = USARatings::TV14; i <= USARatings::TVMAV; ++i) EXPECT_TRUE(form.TVItems[i].IsChecked) << i;
  EXPECT_TRUE(form.NoneItem.IsChecked);
  for (int i = USARatings::MovieG; i <= USARatings::MoviePG13; ++i) EXPECT_FALSE(form.MovieItems[i].IsChecked);
  for (int i = USARatings::MovieR; i <= USARatings::MovieX; ++i) EXPECT_TRUE(form.MovieItems[i].IsChecked);

  // Children is pressed on top of Youth, so it must check boxes again that Youth has just cleared,
  // such as MoviePG.
  EwSignal(form.Buttons[USARatings::ButtonChildren].OnActivate, &form.Buttons[USARatings::ButtonChildren]);
  EXPECT_FALSE(form.TVItems[USARatings::TVY].IsChecked);
  EXPECT_FALSE(form.TVItems[USARatings::TVY7].IsChecked);
  // The TV-Y7 row is open as a whole while its FV content stays blocked, so the two boxes must be
  // able to differ.
  EXPECT_TRUE(form.TVItems[USARatings::TVY7FV].IsChecked);
  for (int i = USARatings::TVG; i <= USARatings::TVMAV; ++i) EXPECT_TRUE(form.TVItems[i].IsChecked) << i;
  EXPECT_FALSE(form.MovieItems[USARatings::MovieG].IsChecked);
  for (int i = USARatings::MoviePG; i <= USARatings::MovieX; ++i) EXPECT_TRUE(form.MovieItems[i].IsChecked);

  Done(form);
  EXPECT_FALSE(TVBlocked(true, 2, kWhole));
  // After Done the set holds the same split: child rating 2 is open as a whole, but its content
  // 0x1000000 is blocked. For the movies, code 2 is G and code 3 is PG.
  EXPECT_TRUE(TVBlocked(true, 2, 0x1000000));
  EXPECT_TRUE(TVBlocked(false, 2, kWhole));
  EXPECT_FALSE(MovieBlocked(2));
  EXPECT_TRUE(MovieBlocked(3));
}

TEST_F(RatingLimitsTest, AWriteTheSetRefusesShowsAsRefusedAndTheBoxesShowTheSet) {
  EditRatingLimits* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  USARatings& form = editor->Ratings;
  // Only age rating writes fail, so a single Done meets one refused change and one that the set
  // accepts.
  Fail("XPM_SetUsAgeRating");
  Toggle(form, form.TVItems[USARatings::TV14]);
  Toggle(form, form.MovieItems[USARatings::MovieX]);
  Done(form);
  EXPECT_FALSE(form.TVItems[USARatings::TV14].IsChecked) << "the box shows what the set keeps";
  // TV-MA is stricter than TV-14 and was not blocked in the set either, so its box must be clear
  // as well.
  EXPECT_FALSE(form.TVItems[USARatings::TVMA].IsChecked);
  EXPECT_TRUE(form.MovieItems[USARatings::MovieX].IsChecked) << "the write the set took stays";
  EXPECT_TRUE(MovieBlocked(7));
  auto* bar = Open<NonMenuSystem::DirectMessageBar>(WinIDs::WIN_ID_DirectMessageBar);
  ASSERT_NE(bar, nullptr) << "the refusal is shown";
  EXPECT_EQ(bar->MessageType, NonMenuSystem::DirectMsgTypeNotAvailable);
  EXPECT_EQ(Shown<EditRatingLimits>(), editor);
}

TEST_F(RatingLimitsTest, ResetAsksThenUnblocksEveryRating) {
  BlockEverything();
  // BlockEverything writes whole ratings; this adds a block on a single content, which Reset has
  // to lift too.
  ASSERT_EQ(XPM_SetUsChildRating(2, 0x1000000, 1, 1), 0);
  EditRatingLimits* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  EwSignal(editor->Ratings.Buttons[USARatings::ButtonReset].OnActivate,
           &editor->Ratings.Buttons[USARatings::ButtonReset]);
  Cycle();
  // The editor gives way to the confirmation, and PrevState below records which screen asked for
  // it.
  EXPECT_EQ(Shown<EditRatingLimits>(), nullptr);
  NonMenuSystem::ConfirmMultiOptionDialog* confirm = OpenConfirm();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->ConfirmType, NonMenuSystem::ConfirmTypeResetRating);
  EXPECT_EQ(confirm->PrevState, &EditRatingLimits::EwClass);
  EXPECT_TRUE(confirm->MenuTriggered);
  // Focus is put on Yes explicitly, so that Ok confirms whichever button the dialog starts on.
  confirm->OnSetFocus(&confirm->YesButton);
  Key(Core::Ok);
  Cycle();

  // Every row, not only those the confirmation writes.
  const std::pair<bool, int> rows[] = {{true, 1},  {true, 2},  {false, 1}, {false, 2},
                                       {false, 3}, {false, 4}, {false, 5}};
  // Seven rows with six contents each make 42 queries. The whole rating is asked for with content
  // 1, since kWhole is the code used for writing.
  for (auto [child, age] : rows)
    for (int content : {kWhole, 0x10, 0x100, 0x1000, 0x10000, 0x1000000}) {
      int locked = 0;
      int status = child ? XPM_GetUsChildRating(age, content == kWhole ? 1 : content, &locked)
                         : XPM_GetUsAgeRating(age, content == kWhole ? 1 : content, &locked);
      // A failed query gives no lock state to judge, so that combination is passed over and not
      // counted as blocked.
      if (status == 0) {
        EXPECT_EQ(locked, 0) << (child ? "child " : "age ") << age << " content " << content;
      }
    }
  // Codes 1 and 8 lie outside the range 2 to 7 that the movie boxes cover, but BlockEverything
  // blocks them too, so Reset must free them.
  for (int movie = 1; movie <= 8; ++movie) EXPECT_FALSE(MovieBlocked(movie)) << "movie " << movie;
  EXPECT_FALSE(device->GetNoneRating());

  EXPECT_EQ(OpenConfirm(), nullptr);
  // Opened from the menu, the confirmation goes back to the menu; the
  // editor opened again reads what the set keeps.
  EditRatingLimits* back = OpenEditor();
  ASSERT_NE(back, nullptr);
  for (auto& item : back->Ratings.TVItems) EXPECT_FALSE(item.IsChecked);
  for (auto& item : back->Ratings.MovieItems) EXPECT_FALSE(item.IsChecked);
  EXPECT_FALSE(back->Ratings.NoneItem.IsChecked);
}

TEST_F(RatingLimitsTest, AlternateRatingsOnlyWithADownloadedRegion) {
  struct Case {
    const char* what;
    int32_t storedRegion;
    int32_t dimensions;
    bool shown;
  };
  const Case cases[] = {
      {"no region stored", 0, 3, false},
      {"a region without dimensions", 5, 0, false},
      {"a region with dimensions", 5, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Region 0 in the table stands for no stored value at all, so the key is removed and not
    // written as 0.
    if (c.storedRegion) {
      StoreRegion(c.storedRegion);
    } else {
      store->RemoveString(S("RRTRegion"));
    }
    // Both the stored region and its dimensions are in place before the editor opens, because the
    // button's state is checked straight after opening.
    XPMSIM_SetRatingRegion(c.dimensions, 4);
    EditRatingLimits* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    SkinBin::Button& altRS = editor->Ratings.Buttons[USARatings::ButtonAltRS];
    EXPECT_EQ(altRS.Visible, c.shown);
    EXPECT_EQ(altRS.Enabled, c.shown);
    // Down the button column never stops on a hidden "Alt RS".
    editor->Ratings.OnSetFocus(&editor->Ratings.Buttons[USARatings::ButtonYouth]);
    Key(Core::Down);
    // The two arms are pointers to different types, so one is cast to the common base to give the
    // conditional a single type.
    EXPECT_EQ(editor->Ratings.Focus.get(),
              c.shown ? static_cast<Core::View*>(&altRS) : &editor->Ratings.Buttons[USARatings::ButtonDone]);
    if (c.shown) {
      Key(Core::Ok);
      EXPECT_EQ(Shown<EditRatingLimits>(), nullptr);
      auto* alternate = Shown<ParentalLocks::EditDynamicRatings>();
      ASSERT_NE(alternate, nullptr);
      EXPECT_EQ(alternate->PrevState, &EditRatingLimits::EwClass);
    }
    CloseAll();
  }
}

TEST_F(RatingLimitsTest, ArrowsFollowTheMatrixAndTheHelpFollowsTheFocus) {
  EditRatingLimits* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  USARatings& f = editor->Ratings;
  EXPECT_EQ(f.Focus.get(), &f.TVItems[USARatings::TVY]);
  EXPECT_EQ(A(editor->HelpText.String), "All Children: This program is designed to be appropriate for all children.");
  struct Move {
    Core::View* from;
    uint16_t key;
    Core::View* to;
  };
  // Left and Right link a movie box with the TV box beside it, as with MoviePG13 and TVG. The
  // links to NoneItem are not symmetrical: several columns lead Down to it, but Up from it goes to
  // TVMA.
  const Move moves[] = {
      {&f.NoneItem, Core::Up, &f.TVItems[USARatings::TVMA]},
      {&f.TVItems[USARatings::TVY7FV], Core::Down, &f.NoneItem},
      {&f.TVItems[USARatings::TV14D], Core::Down, &f.NoneItem},
      {&f.MovieItems[USARatings::MovieX], Core::Down, &f.NoneItem},
      {&f.MovieItems[USARatings::MovieG], Core::Left, &f.TVItems[USARatings::TVY]},
      {&f.MovieItems[USARatings::MoviePG], Core::Left, &f.TVItems[USARatings::TVY7FV]},
      {&f.MovieItems[USARatings::MoviePG13], Core::Left, &f.TVItems[USARatings::TVG]},
      {&f.TVItems[USARatings::TVMAL], Core::Left, &f.TVItems[USARatings::TVMA]},
      {&f.TVItems[USARatings::TVY], Core::Right, &f.MovieItems[USARatings::MovieG]},
      {&f.TVItems[USARatings::TVY7FV], Core::Right, &f.MovieItems[USARatings::MoviePG]},
      {&f.TVItems[USARatings::TVG], Core::Right, &f.MovieItems[USARatings::MoviePG13]},
      {&f.TVItems[USARatings::TVMA], Core::Right, &f.TVItems[USARatings::TVMAL]},
      {&f.TVItems[USARatings::TVPG], Core::Down, &f.TVItems[USARatings::TV14]},
  };
  for (const Move& m : moves) {
    f.OnSetFocus(m.from);
    Key(m.key);
    // The failure text reads the label of the starting view, so each from in the table has to be a
    // ButtonClass.
    EXPECT_EQ(f.Focus.get(), m.to) << A(Ew::Cast<Button::ButtonClass>(m.from)->Text) << " key " << m.key;
  }
  f.OnSetFocus(&f.MovieItems[USARatings::MovieX]);
  Key(Core::Up);
  EXPECT_EQ(A(editor->HelpText.String), "This material is intended to be viewed ONLY by adults.");
  // With no object bound to OnTimeOut, there is nobody for a timeout to call.
  EXPECT_EQ(editor->OnTimeOut.Object, nullptr) << "the editor never closes by itself";
}

}  // namespace
}  // namespace ParentalTests
