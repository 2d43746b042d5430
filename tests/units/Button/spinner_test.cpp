// Number and text spinners and the digit text edit: keys, digit entry and its time-out.
#include <string>
#include <vector>

#include "tests/units/Button/controls_support.h"

using Core::MakeRect;

namespace ControlsTest {
namespace {

// Turns a runtime string into a std::string, so that comparisons check the characters and failures
// print readably. The buffer is zeroed and holds 64 bytes, ample for the short captions here; '?'
// replaces characters that have no ANSI form.
std::string Ansi(XString text) {
  char buffer[64] = {};
  EwStringToAnsi(text, buffer, sizeof buffer, '?');
  return buffer;
}

class SpinnerTest : public Fixture {
 protected:
  // Sets the maximum before the minimum. The order matters for crossed limits:
  // RangeStepAndCaptionSetters goes the other way round, and there a maximum of 3 after a minimum
  // of 5 is raised to 5.
  Button::NumberSpinner* Spinner(int32_t minimum, int32_t maximum) {
    auto* spinner = Place<Button::NumberSpinner>(MakeRect(0, 0, 80, 30));
    spinner->OnSetMaximum(maximum);
    spinner->OnSetMinimum(minimum);
    return spinner;
  }
};

// A key, then the time that passes before the next one.
struct Step {
  // NoKey means that no event is sent and the step just lets time pass.
  uint16_t code;
  uint32_t waitAfter;
  // Value and caption are compared after waitAfter has elapsed, not straight after the key, so a
  // step can show the effect of the time-out.
  int32_t current;
  const char* caption;
};

// A digit extends the entry as value * 10 + digit if the result fits: with a maximum of 12, 1 then
// 2 gives 12, but 1 then 3 would give 13 and starts anew at 3. An entry is open for 3000 ms: after
// 2990 ms a 0 is still shown as 00, and 10 ms later it becomes the default of 7. An Up key closes
// the entry too: 3 with a minimum of 10 turns into 10, not 4.
TEST_F(SpinnerTest, DigitEntryAndVerifyTimeout) {
  struct Case {
    const char* what;
    int32_t minimum, maximum, defaultValue;
    std::vector<Step> steps;
  } cases[] = {
      {"two digits within the time-out", 1, 12, 1, {{Core::Key1, 1000, 1, "01"}, {Core::Key2, 0, 12, "12"}}},
      {"a digit that does not fit starts anew", 1, 12, 1, {{Core::Key1, 2990, 1, "01"}, {Core::Key3, 0, 3, "03"}}},
      {"zero is corrected to the default after 3 s", 1, 12, 7,
       {{Core::Key0, 2990, 0, "00"}, {Core::NoKey, 10, 7, "07"}}},
      {"a default below the minimum is kept", 1, 12, -1,
       {{Core::Key0, 3000, -1, "--"}, {Core::NoKey, 1000, -1, "--"}}},
      {"an entry after the time-out starts anew", 1, 12, 1,
       {{Core::Key1, 3000, 1, "01"}, {Core::Key2, 0, 2, "02"}}},
      {"four digits then a fifth", 0, 9999, 0,
       {{Core::Key1, 100, 1, "0001"},
        {Core::Key2, 100, 12, "0012"},
        {Core::Key3, 100, 123, "0123"},
        {Core::Key4, 100, 1234, "1234"},
        {Core::Key5, 100, 5, "0005"}}},
      {"maximum below ten takes one digit", 0, 9, 0, {{Core::Key4, 100, 4, "4"}, {Core::Key5, 100, 5, "5"}}},
      {"extension above the maximum starts anew", 0, 59, 0,
       {{Core::Key6, 100, 6, "06"}, {Core::Key7, 100, 7, "07"}}},
      {"up ends the entry: a low value is clamped", 10, 59, 10,
       {{Core::Key3, 100, 3, "03"}, {Core::Up, 100, 10, "10"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button::NumberSpinner* spinner = Spinner(c.minimum, c.maximum);
    // A default of -1 lies below the minimum of its case and is still kept; the caption then shows
    // two dashes.
    spinner->OnSetDefaultValue(c.defaultValue);
    spinner->OnSetCurrent(c.minimum);
    for (const Step& step : c.steps) {
      if (step.code != Core::NoKey) {
        // A handler returns itself when it has used the event and null when it has not.
        EXPECT_EQ(spinner->HandleEvent(Key(step.code)), spinner);
      }
      Run(step.waitAfter);
      EXPECT_EQ(spinner->Current, step.current) << "after key " << step.code;
      EXPECT_EQ(Ansi(spinner->Text), step.caption);
    }
    // Lets an entry that is still open run into its time-out before the spinner goes, so nothing
    // pending reaches the next case.
    Run(3000);
    form->Remove(spinner);
  }
}

// Without wrapping, a step past a limit stays at the limit; with it, the value jumps to the
// opposite one: 12 + 1 in the range 1 to 12 gives 1, and 1 - 1 gives 12.
TEST_F(SpinnerTest, StepKeysClampOrWrap) {
  struct Case {
    const char* what;
    int32_t minimum, maximum, step, start;
    bool wrap;
    uint16_t code;
    int32_t expected;
  } cases[] = {
      {"up adds the step", 0, 59, 5, 10, false, Core::Up, 15},
      {"down subtracts the step", 0, 59, 5, 10, false, Core::Down, 5},
      {"up at the maximum stays", 1, 12, 1, 12, false, Core::Up, 12},
      {"up at the maximum wraps", 1, 12, 1, 12, true, Core::Up, 1},
      {"down at the minimum stays", 1, 12, 1, 1, false, Core::Down, 1},
      {"down at the minimum wraps", 1, 12, 1, 1, true, Core::Down, 12},
      {"a year spinner keeps its step", 1900, 2100, 10, 2000, false, Core::Up, 2010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button::NumberSpinner* spinner = Spinner(c.minimum, c.maximum);
    spinner->OnSetStep(c.step);
    spinner->OnSetWrapAround(c.wrap);
    spinner->OnSetCurrent(c.start);
    SignalCounter* changes = Counter();
    // Connected after the start value is set, so only the key can raise the count.
    spinner->OnSetOnValueChange(changes->Slot());
    EXPECT_EQ(spinner->HandleEvent(Key(c.code)), spinner);
    EXPECT_EQ(spinner->Current, c.expected);
    // One signal is expected even where the value stays, as with Up at the maximum of 12: the
    // signal reports the handled key, not a difference in value.
    EXPECT_EQ(changes->hits, 1);
    // The release is passed on unused and must neither step again nor signal.
    EXPECT_EQ(spinner->HandleEvent(Key(c.code, false)), nullptr) << "key release";
    EXPECT_EQ(changes->hits, 1);
    form->Remove(spinner);
  }
}

// The caption is as wide as the digits of the stored maximum: 5 shows as 0005 for 9999, as 005 for
// 100 and as 5 for a maximum of 5. The expected limits are the corrected ones, such as 9999 for a
// request of 12000 and 0 for a minimum of -5.
TEST_F(SpinnerTest, RangeStepAndCaptionSetters) {
  struct Case {
    const char* what;
    int32_t minimum, maximum, step, current;
    bool leadingZeros;
    int32_t expectMinimum, expectMaximum, expectStep;
    const char* caption;
  } cases[] = {
      {"maximum capped at 9999", 0, 12000, 1, 5, true, 0, 9999, 1, "0005"},
      {"negative minimum stores 0", -5, 100, 1, 5, true, 0, 100, 1, "005"},
      {"maximum not below the minimum", 5, 3, 1, 5, true, 5, 5, 1, "5"},
      {"step below 1 stores 1", 0, 59, 0, 5, true, 0, 59, 1, "05"},
      {"step below the minimum is kept", 1900, 2100, 10, 2000, true, 1900, 2100, 10, "2000"},
      {"no leading zeros", 0, 59, 2, 5, false, 0, 59, 2, "5"},
      {"minus one shows dashes", 0, 59, 1, -1, true, 0, 59, 1, "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* spinner = Place<Button::NumberSpinner>(MakeRect(0, 0, 80, 30));
    // The minimum must come first here, because the case with limits 5 and 3 checks that the later
    // maximum is raised to the minimum already stored.
    spinner->OnSetMinimum(c.minimum);
    spinner->OnSetMaximum(c.maximum);
    spinner->OnSetStep(c.step);
    spinner->OnSetHasLeadingZeros(c.leadingZeros);
    if (c.current == -1) {
      // Writes the field directly instead of using the setter, so the caption has to be rebuilt by
      // the explicit call that follows.
      spinner->Current = -1;
      spinner->UpdateStringText();
    } else {
      spinner->OnSetCurrent(c.current);
    }
    EXPECT_EQ(spinner->Minimum, c.expectMinimum);
    EXPECT_EQ(spinner->Maximum, c.expectMaximum);
    EXPECT_EQ(spinner->Step, c.expectStep);
    EXPECT_EQ(Ansi(spinner->Text), c.caption);
    form->Remove(spinner);
  }
}

// Shows that changes are collected: 24 calls within one cycle, from keys, the disabled flag and
// new bounds, lead to a single refresh.
TEST_F(SpinnerTest, ManyChangesRefreshOnce) {
  auto* spinner = Place<CountingNumberSpinner>(MakeRect(0, 0, 80, 30));
  Cycle();
  // The cycle above has run the refresh caused by creating and placing the spinner, so counting
  // starts from zero here.
  spinner->refreshes = 0;
  for (int i = 0; i < 8; ++i) {
    spinner->HandleEvent(Key(Core::Up));
    // Disabled after even passes and enabled after odd ones, so the loop ends enabled. Keys on
    // passes 1, 3, 5 and 7 arrive while it is disabled and still count, since the event goes
    // straight to the handler.
    spinner->OnSetIsDisabled(i % 2 == 0);
    spinner->OnSetBounds(MakeRect(0, 0, 80 + i, 30));
  }
  Cycle();
  // A second cycle would reveal a refresh that had scheduled another one.
  Cycle();
  EXPECT_EQ(spinner->refreshes, 1);
  EXPECT_EQ(spinner->Current, 8);
}

// Ok is used and fires the activation slot, while Exit comes back as null, so a parent could still
// act on it.
TEST_F(SpinnerTest, OtherKeysReachTheBase) {
  Button::NumberSpinner* spinner = Spinner(0, 59);
  SignalCounter* activations = Counter();
  spinner->OnSetOnActivate(activations->Slot());
  EXPECT_EQ(spinner->HandleEvent(Key(Core::Ok)), spinner);
  EXPECT_EQ(activations->hits, 1);
  EXPECT_EQ(spinner->HandleEvent(Key(Core::Exit)), nullptr);
}

// Current is an index into ItemTexts, and the range decides which texts are reachable: with 0 to
// 1, Up from Jan shows Feb.
TEST_F(SpinnerTest, TextSpinnerShowsItsTexts) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct Case {
    const char* what;
    int32_t minimum, maximum, start;
    bool wrap;
    uint16_t code;
    const char* shown;
  } cases[] = {
      {"up wraps December to January", 0, 11, 11, true, Core::Up, "Jan"},
      {"down wraps January to December", 0, 11, 0, true, Core::Down, "Dec"},
      {"up clamps without wrap", 0, 11, 11, false, Core::Up, "Dec"},
      {"two texts for AM and PM", 0, 1, 0, true, Core::Up, "Feb"},
      {"down inside the range", 0, 11, 5, false, Core::Down, "May"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* spinner = Place<Button::TextSpinner>(MakeRect(0, 0, 80, 30));
    // All entries are filled even when the case uses just two, so the range alone limits what is
    // shown.
    for (int i = 0; i < Button::TextSpinner::kItemCount; ++i) spinner->ItemTexts[i] = EwNewStringAnsi(kMonths[i]);
    spinner->OnSetMinimum(c.minimum);
    spinner->OnSetMaximum(c.maximum);
    spinner->OnSetWrapAround(c.wrap);
    spinner->OnSetCurrent(c.start);
    SignalCounter* changes = Counter();
    spinner->OnSetOnValueChange(changes->Slot());
    EXPECT_EQ(spinner->HandleEvent(Key(c.code)), spinner);
    EXPECT_EQ(Ansi(spinner->Text), c.shown);
    // The text view must follow within the key event itself, as no cycle runs between the key and
    // this check.
    EXPECT_EQ(Ansi(spinner->CaptionText.String), c.shown);
    // As with the number spinner, a key that is clamped at the end still signals once.
    EXPECT_EQ(changes->hits, 1);
    // Digits are no input for a text spinner, so the key is passed on.
    EXPECT_EQ(spinner->HandleEvent(Key(Core::Key1)), nullptr);
    form->Remove(spinner);
  }
}

// An entry holds up to four digits, or a dot followed by up to two. In edit mode the caption adds
// an underscore while more input fits: 12. shows as 12._, but 1234 and 12.34 stand alone. A digit
// beyond the limit replaces the text, so 12.34 followed by 5 leaves 5.
TEST_F(SpinnerTest, TextEditTyping) {
  struct Case {
    const char* what;
    bool supportDot, editMode;
    std::vector<uint16_t> keys;
    const char* text;
    const char* caption;
    // Counts accepted keys. Refused ones add nothing, such as a second dot, but erasing an already
    // empty text still signals once.
    int changes;
  } cases[] = {
      {"two digits and a dot", true, true, {Core::Key1, Core::Key2, Core::Dot}, "12.", "12._", 3},
      {"four digits refuse the dot", true, true, {Core::Key1, Core::Key2, Core::Key3, Core::Key4, Core::Dot},
       "1234", "1234", 4},
      {"dotted text takes one more digit", true, true,
       {Core::Key1, Core::Key2, Core::Dot, Core::Key3, Core::Key4}, "12.34", "12.34", 5},
      {"a digit past the limit starts anew", true, true,
       {Core::Key1, Core::Key2, Core::Dot, Core::Key3, Core::Key4, Core::Key5}, "5", "5_", 6},
      {"no dot without support", false, true, {Core::Key1, Core::Dot}, "1", "1_", 1},
      {"no dot first", true, true, {Core::Dot}, "", "", 0},
      {"only one dot", true, true, {Core::Key1, Core::Dot, Core::Dot}, "1.", "1._", 2},
      {"erase removes the last", false, true, {Core::Key1, Core::Key2, Core::Left}, "1", "1_", 3},
      {"erase on empty stays empty", false, true, {Core::Left}, "", "_", 1},
      {"edit mode off ignores digits", false, false, {Core::Key1, Core::Key2}, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* edit = Place<Button::TextEdit>(MakeRect(0, 0, 80, 30));
    edit->OnSetSupportDot(c.supportDot);
    edit->OnSetEditModeEnabled(c.editMode);
    SignalCounter* changes = Counter();
    edit->OnSetTextChanged(changes->Slot());
    // The result is ignored on purpose, because several cases contain keys the edit refuses.
    for (uint16_t code : c.keys) edit->HandleEvent(Key(code));
    EXPECT_EQ(Ansi(edit->TextString), c.text);
    EXPECT_EQ(Ansi(edit->Text), c.caption);
    EXPECT_EQ(changes->hits, c.changes);
    form->Remove(edit);
  }
}

TEST_F(SpinnerTest, TextEditKeysItDoesNotUseReachTheBase) {
  auto* edit = Place<Button::TextEdit>(MakeRect(0, 0, 80, 30));
  edit->OnSetEditModeEnabled(true);
  EXPECT_EQ(edit->HandleEvent(Key(Core::Key1)), edit);
  EXPECT_EQ(edit->HandleEvent(Key(Core::Exit)), nullptr);
  // With erasing turned off, Left is an ordinary unused key: it is passed on and the 1 typed
  // before stays.
  edit->OnSetEnableEraseKey(false);
  EXPECT_EQ(edit->HandleEvent(Key(Core::Left)), nullptr);
  EXPECT_EQ(Ansi(edit->TextString), "1");
  edit->OnSetEraseKey(0);
  EXPECT_EQ(edit->HandleEvent(Key(Core::Left)), nullptr);
  // Clears text and caption together. Unlike erasing on an empty text, which shows an underscore,
  // this leaves the caption blank although edit mode is on.
  edit->ClearText();
  EXPECT_EQ(Ansi(edit->TextString), "");
  EXPECT_EQ(Ansi(edit->Text), "");
}

// Text set from code obeys the same limits as typing, but is shortened instead of starting anew:
// 123456 keeps its first four digits and 12.3456 keeps two after the dot.
TEST_F(SpinnerTest, OversizedTextIsCut) {
  struct Case {
    const char* set;
    const char* kept;
  } cases[] = {{"123456", "1234"}, {"12.3456", "12.34"}, {"12", "12"}};
  // One edit serves all cases, so each assignment also has to replace the previous text
  // completely.
  auto* edit = Place<Button::TextEdit>(MakeRect(0, 0, 80, 30));
  for (const Case& c : cases) {
    edit->OnSetTextString(EwNewStringAnsi(c.set));
    EXPECT_EQ(Ansi(edit->TextString), c.kept) << c.set;
  }
}

}  // namespace
}  // namespace ControlsTest
