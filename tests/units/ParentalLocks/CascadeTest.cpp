// The rating cascade: toggling one box re-checks or unchecks the related
// boxes, the same rules in the rating limits editor and in the rating lock
// dialogs (whose boxes lie in another order), for the TV matrix, the movie
// scale and the two Canadian scales.
#include <functional>

#include "parental_fixture.h"

namespace ParentalTests {
namespace {

using Names = std::set<std::string>;

// The boxes of one screen by name, and how a toggled box cascades there.
struct Subject {
  // The boxes are pointers into a form that the fixture keeps locked, so a subject may be copied
  // but must not outlive the test. Keying them by name lets one table of cases serve screens with
  // different box orders.
  std::string screen;
  std::map<std::string, Button::CheckBox*> boxes;
  std::function<void(Button::CheckBox*)> cascade;
};

// The position is the index into the editor's TVItems, so the order here must follow that array.
// "TV-PG D" is at 8 here and at 5 in the dialog's list.
const char* const kLimitsTVOrder[] = {"TV-Y",    "TV-Y7",   "TV-Y7 FV", "TV-G",    "TV-PG",   "TV-PG L",
                                      "TV-PG S", "TV-PG V", "TV-PG D",  "TV-14",   "TV-14 L", "TV-14 S",
                                      "TV-14 V", "TV-14 D", "TV-MA",    "TV-MA L", "TV-MA S", "TV-MA V"};
const char* const kDialogTVOrder[] = {"TV-Y",    "TV-Y7",   "TV-Y7 FV", "TV-G",    "TV-PG",   "TV-PG D",
                                      "TV-PG L", "TV-PG S", "TV-PG V",  "TV-14",   "TV-14 D", "TV-14 L",
                                      "TV-14 S", "TV-14 V", "TV-MA",    "TV-MA L", "TV-MA S", "TV-MA V"};
const char* const kMovies[] = {"G", "PG", "PG-13", "R", "NC-17", "X"};

// The set is the same whichever of the two TV orders it is built from, since both hold the same 18
// names.
Names AllTV() { return Names(std::begin(kLimitsTVOrder), std::end(kLimitsTVOrder)); }

// The expectation is a difference from the starting state, not a final state. A box missing from
// changed must still be as it started.
struct Case {
  const char* what;
  bool startChecked;  // every box checked before the toggle, or none
  const char* box;
  Names changed;  // the boxes whose state differs afterwards, the toggled one too
};

// Checking spreads to the stricter ratings and unchecking to the milder ones, while a content
// letter stays within its own letter. Unchecking TV-14 therefore changes 14 of the 18 boxes and
// leaves TV-MA with its L, S and V. TV-Y7 FV moves nothing when toggled itself, yet follows when
// its row is unchecked.
const Case kTVCases[] = {
    {"checking TV-Y checks every TV rating", false, "TV-Y", AllTV()},
    {"unchecking TV-MA unchecks every TV rating", true, "TV-MA", AllTV()},
    {"unchecking TV-14 leaves TV-MA and its contents",
     true,
     "TV-14",
     {"TV-Y", "TV-Y7", "TV-Y7 FV", "TV-G", "TV-PG", "TV-PG L", "TV-PG S", "TV-PG V", "TV-PG D", "TV-14", "TV-14 L",
      "TV-14 S", "TV-14 V", "TV-14 D"}},
    {"checking TV-PG takes its contents and the stricter rows",
     false,
     "TV-PG",
     {"TV-PG", "TV-PG L", "TV-PG S", "TV-PG V", "TV-PG D", "TV-14", "TV-14 L", "TV-14 S", "TV-14 V", "TV-14 D", "TV-MA",
      "TV-MA L", "TV-MA S", "TV-MA V"}},
    {"checking TV-PG S checks S of the stricter rows", false, "TV-PG S", {"TV-PG S", "TV-14 S", "TV-MA S"}},
    {"unchecking TV-MA V unchecks V of the milder rows", true, "TV-MA V", {"TV-MA V", "TV-14 V", "TV-PG V"}},
    {"unchecking a content box leaves its row checked", true, "TV-14 L", {"TV-14 L", "TV-PG L"}},
    {"checking TV-Y7 FV checks nothing else", false, "TV-Y7 FV", {"TV-Y7 FV"}},
    {"unchecking TV-Y7 FV unchecks nothing else", true, "TV-Y7 FV", {"TV-Y7 FV"}},
    {"unchecking TV-Y7 takes its FV and TV-Y", true, "TV-Y7", {"TV-Y", "TV-Y7", "TV-Y7 FV"}},
    {"unchecking TV-G unchecks the children's ratings", true, "TV-G", {"TV-Y", "TV-Y7", "TV-Y7 FV", "TV-G"}},
};

// The movie scale has no content boxes, so a toggle changes an unbroken run from the box to one
// end: R upwards gives three boxes, PG-13 downwards gives three.
const Case kMovieCases[] = {
    {"checking R checks NC-17 and X", false, "R", {"R", "NC-17", "X"}},
    {"unchecking PG-13 unchecks PG and G", true, "PG-13", {"PG-13", "PG", "G"}},
    {"checking G checks every movie rating", false, "G", {"G", "PG", "PG-13", "R", "NC-17", "X"}},
    {"unchecking X unchecks every movie rating", true, "X", {"G", "PG", "PG-13", "R", "NC-17", "X"}},
};

class CascadeTest : public ParentalTest {
 protected:
  template <class T>
  T* Make() {
    auto* form = Ew::New<T>();
    // The collector does not see the pointers held by the subject's map and lambda, so the lock is
    // what keeps the form alive while cases run on it.
    EwLockObject(form);
    locked_.push_back(form);
    return form;
  }
  void TearDown() override {
    // The locks are released before the base class tears down, while the runtime that owns the
    // forms is still up.
    for (XObject* form : locked_) EwUnlockObject(form);
    ParentalTest::TearDown();
  }
  Subject LimitsTV() {
    auto* form = Make<ParentalLocks::USARatings>();
    Subject s{"rating limits editor", {}, [form](Button::CheckBox* box) { form->UpdateRelatedItem(box); }};
    // Binds names to boxes by index, which is right only with the editor's own order list.
    for (int i = 0; i < ParentalLocks::USARatings::TVCount; ++i) s.boxes[kLimitsTVOrder[i]] = &form->TVItems[i];
    return s;
  }
  Subject DialogTV() {
    auto* dialog = Make<ParentalLocks::USTVRatingsDialog>();
    Subject s{"USA - TV", {}, [dialog](Button::CheckBox* box) {
                // The map holds plain check boxes, while the dialog's cascade takes its own item
                // type, hence the cast back.
                dialog->UpdateRelatedItem(Ew::Cast<ParentalLocks::WyrTVRatingItem>(box));
              }};
    for (int i = 0; i < ParentalLocks::USTVRatingsDialog::TVCount; ++i)
      s.boxes[kDialogTVOrder[i]] = &dialog->TVItems[i];
    return s;
  }
  Subject LimitsMovies() {
    auto* form = Make<ParentalLocks::USARatings>();
    Subject s{"rating limits editor", {}, [form](Button::CheckBox* box) { form->UpdateRelatedItem(box); }};
    // These boxes belong to the same kind of form as the TV boxes, but just the movie boxes are
    // entered, so Run compares nothing else.
    for (int i = 0; i < ParentalLocks::USARatings::MovieCount; ++i) s.boxes[kMovies[i]] = &form->MovieItems[i];
    return s;
  }
  Subject DialogMovies() {
    auto* dialog = Make<ParentalLocks::USMovieRatingsDialog>();
    Subject s{"USA - Movie", {}, [dialog](Button::CheckBox* box) {
                dialog->UpdateRelatedItem(Ew::Cast<ParentalLocks::WyrMPAARatingItem>(box));
              }};
    for (int i = 0; i < ParentalLocks::USMovieRatingsDialog::MovieCount; ++i)
      s.boxes[kMovies[i]] = &dialog->MovieItems[i];
    return s;
  }
  // Runs one case; the names of the boxes that changed.
  static Names Run(Subject& s, const Case& c) {
    // Sets the whole subject first, because one form serves all cases in turn and still carries
    // the result of the case before.
    for (auto& [name, box] : s.boxes) box->OnSetIsChecked(c.startChecked);
    Button::CheckBox* box = s.boxes.at(c.box);
    // The box takes its new state before the cascade runs, as the cascade reads the direction from
    // the box. Starting unchecked with "TV-PG S", the box becomes checked and the result is TV-PG
    // S, TV-14 S and TV-MA S.
    box->OnSetIsChecked(!c.startChecked);
    s.cascade(box);
    Names changed;
    for (auto& [name, each] : s.boxes)
      if (each->IsChecked != c.startChecked) changed.insert(name);
    return changed;
  }
  std::vector<XObject*> locked_;
};

TEST_F(CascadeTest, TheTVMatrixCascadesAlikeInTheEditorAndTheDialog) {
  // Both forms are built before the first case runs. The copy of the subject is harmless, as it
  // points to the same boxes.
  for (Subject subject : {LimitsTV(), DialogTV()})
    for (const Case& c : kTVCases) {
      SCOPED_TRACE(subject.screen + ": " + c.what);
      EXPECT_EQ(Run(subject, c), c.changed);
    }
}

TEST_F(CascadeTest, TheMovieScaleCascadesAlikeInTheEditorAndTheDialog) {
  for (Subject subject : {LimitsMovies(), DialogMovies()})
    for (const Case& c : kMovieCases) {
      SCOPED_TRACE(subject.screen + ": " + c.what);
      EXPECT_EQ(Run(subject, c), c.changed);
    }
}

TEST_F(CascadeTest, TheUnratedBoxAndTheEmptyCellsStandApart) {
  auto* form = Make<ParentalLocks::USARatings>();
  form->NoneItem.OnSetIsChecked(true);
  // The unrated box goes through the same cascade as the ratings, and must come out of it without
  // touching a TV or movie box.
  form->UpdateRelatedItem(&form->NoneItem);
  for (auto& item : form->TVItems) EXPECT_FALSE(item.IsChecked);
  for (auto& item : form->MovieItems) EXPECT_FALSE(item.IsChecked);
  // The empty cells of the matrix take no focus and stay empty.
  for (auto& empty : form->EmptyCells) {
    EXPECT_FALSE(empty.Enabled);
    EXPECT_TRUE(empty.IsDisabled);
    EXPECT_FALSE(empty.IsChecked);
  }
  // TV-Y starts the longest walk, through all the TV rows, so it is the toggle most likely to
  // reach an empty cell or run on into the movies.
  form->TVItems[ParentalLocks::USARatings::TVY].OnSetIsChecked(true);
  form->UpdateRelatedItem(&form->TVItems[ParentalLocks::USARatings::TVY]);
  for (auto& empty : form->EmptyCells) EXPECT_FALSE(empty.IsChecked) << "a TV walk skips the empty cells";
  EXPECT_FALSE(form->MovieItems[0].IsChecked) << "and ends before the movies";
}

TEST_F(CascadeTest, CanadianScalesCascadeAndReachTheSetAtOnce) {
  struct CanadianCase {
    const char* what;
    bool english;
    bool startChecked;
    int level;                 // the toggled box's level (from 1)
    std::vector<int> blocked;  // the levels the set blocks afterwards
  };
  const CanadianCase cases[] = {
      {"English: checking G locks levels 3 to 6", true, false, 3, {3, 4, 5, 6}},
      {"English: unchecking 14+ unlocks levels 1 to 5", true, true, 5, {6}},
      {"French: checking 13 ans+ locks 3 to 5", false, false, 3, {3, 4, 5}},
      {"French: unchecking 8 ans+ unlocks 1 and 2", false, true, 2, {3, 4, 5}},
  };
  for (const CanadianCase& c : cases) {
    SCOPED_TRACE(c.what);
    // System 0 has six levels and system 1 has five. The set counts levels from 1, the dialog's
    // Items from 0, hence the level - 1 below.
    int system = c.english ? 0 : 1;
    int levels = c.english ? 6 : 5;
    // The set gets its starting state before the dialog opens, since the boxes are expected to
    // show that state on opening.
    for (int level = 1; level <= levels; ++level) ASSERT_EQ(XPM_SetCanadaLevel(system, level, c.startChecked, 1), 0);
    ParentalLocks::CANRatingsDialog* dialog =
        c.english ? static_cast<ParentalLocks::CANRatingsDialog*>(OpenScreen<ParentalLocks::CANEnglishRatingsDialog>())
                  : OpenScreen<ParentalLocks::CANFrenchRatingsDialog>();
    ASSERT_NE(dialog, nullptr);
    for (int level = 1; level <= levels; ++level) ASSERT_EQ(dialog->Items[level - 1].IsChecked, c.startChecked);
    // The box is activated as a user would do it, instead of calling the cascade directly, so the
    // write to the set is tested along with it.
    Activate(dialog->Items[c.level - 1]);
    std::vector<int> blocked;
    for (int level = 1; level <= levels; ++level) {
      int locked = 0;
      // The set is asked right after the toggle, with no button pressed in between. Unchecking
      // English level 5 must leave just {6} blocked, and the boxes must agree with the set level
      // by level.
      ASSERT_EQ(XPM_GetCanadaLevel(system, level, &locked), 0);
      if (locked) blocked.push_back(level);
      EXPECT_EQ(dialog->Items[level - 1].IsChecked, locked != 0) << "level " << level;
    }
    EXPECT_EQ(blocked, c.blocked);
    // The next case opens its own dialog, so this one must not stay on screen with the old state.
    CloseAll();
  }
}

}  // namespace
}  // namespace ParentalTests
