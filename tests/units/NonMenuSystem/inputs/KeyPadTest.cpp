// The on-screen keyboard: typing through every layout and the accent mode,
// the result reaching only the screen that opened it, the length limit, the
// cursor keys, scrolling, and a secret text masked on screen and kept out of
// the trace.
#include <gtest/gtest.h>

#include "inputs_fixture.h"
#include "keypad_support.h"
#include "units/Constants/Messages.h"
#include "units/ProductWrapper/Records.h"
#include "units/WinIDs/WinIDs.h"

// Opens the keyboard through the pop-up subsystem, works it with remote keys and checks its text,
// its cursor and what the opener receives. OpenPad() names the opener as the form to answer,
// Type() walks to a key and presses it, and the result comes back as a message counted by a
// LabelReceiver. Two receivers are registered before a keyboard opens, so a result sent to the
// wrong form shows up as well as a missing one.
EW_DEFINE_CLASS(InputsTests::LabelReceiver, Primitives::KeyRoutingForm)

namespace InputsTests {
namespace {

using NonMenuSystem::KeyboardForm;
using NonMenuSystem::KeyPad;

class KeyPadTest : public InputsTest {
 protected:
  void SetUp() override {
    InputsTest::SetUp();
    opener = Ew::New<LabelReceiver>();
    other = Ew::New<LabelReceiver>();
    // The fixture holds both receivers by plain pointers, which don't keep an object from the
    // garbage collector; the locks do, until tear-down.
    EwLockObject(opener);
    EwLockObject(other);
    agent->Register(other);
    agent->Register(opener);
  }
  void TearDown() override {
    // The receivers leave the agent before their locks are released. One test has already
    // unregistered the opener by now, so this call must also work for a form that is no longer
    // listed.
    agent->UnRegister(opener);
    agent->UnRegister(other);
    EwUnlockObject(other);
    EwUnlockObject(opener);
    InputsTest::TearDown();
  }
  // The length is the most characters the text may have. The pad is looked up by its window id
  // instead of taken from ChangeState(), so the result also shows whether it is really open.
  KeyPad* OpenPad(int32_t length, const char* text, bool noAccents = false, bool secret = false) {
    auto* open = Ew::New<SkinBin::UserRefInt>();
    open->Value = length;
    open->Text = S(text);
    open->Flag = noAccents;
    open->Secret = secret;
    open->Trigger = opener;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &KeyPad::EwClass;
    state->Parameter = open;
    popups->ChangeState(state);
    Cycle();
    return Open<KeyPad>(WinIDs::WIN_ID_KeyPad);
  }
  // Walks the focus to the key with the arrows and presses OK.
  void Type(KeyPad* pad, int32_t index) {
    int32_t at = FocusedKey(pad);
    // A failed ASSERT leaves only this helper, without pressing OK; the calling test goes on.
    ASSERT_GE(at, 0);
    // Keys lie in rows of seven, so index / 7 is the row and index % 7 the column. From key 16 to
    // key 25 that is row 2 to 3 and column 2 to 4: one Down, then two Rights. At most one loop of
    // each pair runs.
    for (int32_t row = at / 7; row < index / 7; ++row) Key(Core::Down);
    for (int32_t row = at / 7; row > index / 7; --row) Key(Core::Up);
    for (int32_t column = at % 7; column < index % 7; ++column) Key(Core::Right);
    for (int32_t column = at % 7; column > index % 7; --column) Key(Core::Left);
    ASSERT_EQ(FocusedKey(pad), index);
    Key(Core::Ok);
  }
  std::string Labels(KeyPad* pad) {
    std::string out;
    for (size_t i = 0; i < pad->Keyboard.Keys.size(); ++i) {
      XString text = pad->Keyboard.Keys[i]->Text;
      // A key with one ASCII character gives that character; others give the code of their first
      // unit in brackets, so É would read <201> and a key without text <0>. The length test comes
      // first, so a null text is not indexed.
      out += EwGetStringLength(text) == 1 && text[0] < 0x80 ? std::string(1, static_cast<char>(text[0]))
                                                             : "<" + std::to_string(text ? text[0] : 0) + ">";
    }
    return out;
  }

  LabelReceiver* opener = nullptr;
  LabelReceiver* other = nullptr;
};

// Keeps the 16-bit units so that accented letters can be compared, and turns a null text into an
// empty one.
std::u16string U(XString text) { return text ? std::u16string(text, static_cast<size_t>(EwGetStringLength(text))) : u""; }

TEST_F(KeyPadTest, TypesThroughEveryLayoutAndOnlyTheOpenerHearsTheText) {
  KeyPad* pad = OpenPad(20, "");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(Labels(pad), "ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
  EXPECT_EQ(FocusedKey(pad), 0);

  // Upper case E, then its accents: the typed E becomes É and the cursor stays.
  Type(pad, 4);
  Key(Core::Yellow);
  ASSERT_TRUE(pad->IsLatinMode);
  EXPECT_EQ(pad->Keyboard.ItemCount, 5);
  EXPECT_EQ(U(pad->Keyboard.KeyAt(2)->Text), u"\u00C9");
  EXPECT_EQ(FocusedKey(pad), 0);
  Type(pad, 2);
  EXPECT_EQ(U(pad->OnGetLabelString()), u"\u00C9");
  EXPECT_EQ(pad->OnGetCursorPos(), 1);
  Key(Core::Green);
  EXPECT_TRUE(pad->IsLatinMode) << "no layout change in accent mode";
  Key(Core::Yellow);
  EXPECT_FALSE(pad->IsLatinMode);
  EXPECT_EQ(FocusedKey(pad), 4) << "back on the letter whose accents were shown";

  // Each layout in turn starts on its first key.
  struct Step {
    uint8_t mode;
    const char* keys;
    int32_t index;
    bool accent;  // then yellow and the accent's index
    int32_t accentIndex;
  } steps[] = {
      {KeyboardForm::LowerCase, "abcdefghijklmnopqrstuvwxyz ", 13, true, 1},  // ñ
      {KeyboardForm::Digits, "1234567890", 6, false, 0},
      {KeyboardForm::Symbols, "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ", 0, false, 0},
  };
  // After the É come n turned into ñ, then key 6 of the digits, which is 7, then the first symbol,
  // "!". With the space typed after the loop the text is the five characters checked below.
  for (const Step& step : steps) {
    SCOPED_TRACE(static_cast<int>(step.mode));
    Key(Core::Green);
    EXPECT_EQ(pad->OnGetKeyboardMode(), step.mode);
    EXPECT_EQ(Labels(pad), step.keys);
    EXPECT_EQ(FocusedKey(pad), 0);
    Type(pad, step.index);
    if (step.accent) {
      Key(Core::Yellow);
      Type(pad, step.accentIndex);
      // Green is ignored in accent mode, so the mode has to be left before the next round changes
      // the layout.
      Key(Core::Yellow);
    }
  }
  // The fourth green press wraps round from the symbols to upper case, where key 26, the last one,
  // is the space.
  Key(Core::Green);
  EXPECT_EQ(pad->OnGetKeyboardMode(), KeyboardForm::UpperCase);
  // A space has no accents.
  Type(pad, 26);
  Key(Core::Yellow);
  EXPECT_FALSE(pad->IsLatinMode);
  EXPECT_EQ(U(pad->OnGetLabelString()), u"\u00C9\u00F17! ");

  Key(Core::Blue);
  EXPECT_EQ(Open<KeyPad>(WinIDs::WIN_ID_KeyPad), nullptr);
  EXPECT_EQ(opener->Messages, 1);
  EXPECT_EQ(U(opener->Text), u"\u00C9\u00F17! ");
  EXPECT_EQ(other->Messages, 0) << "another registered form hears nothing";
}

TEST_F(KeyPadTest, BackCancelsWithoutTextExitAndTimeOutSendNothing) {
  struct Case {
    const char* name;
    uint16_t key;  // 0: the time-out
    int messages;
  } cases[] = {{"back", Core::Return, 1}, {"exit", Core::Exit, 0}, {"time-out", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opener->Messages = 0;
    // Set beforehand, so that the check for false further down proves that Back's message came
    // without a text and doesn't just read the initial value.
    opener->HasText = true;
    KeyPad* pad = OpenPad(10, "VCR");
    ASSERT_NE(pad, nullptr);
    if (c.key)
      Key(c.key);
    else
      Wait(60000);
    EXPECT_EQ(Open<KeyPad>(WinIDs::WIN_ID_KeyPad), nullptr);
    EXPECT_EQ(opener->Messages, c.messages);
    if (c.messages) {
      EXPECT_FALSE(opener->HasText);
    }
  }
  // An opener that no longer waits hears nothing either.
  opener->Messages = 0;
  ASSERT_NE(OpenPad(10, "VCR"), nullptr);
  // Unregistered while the keyboard is open and still has it as its trigger: being the trigger is
  // not enough to receive the result.
  agent->UnRegister(opener);
  Key(Core::Blue);
  EXPECT_EQ(opener->Messages, 0);
}

TEST_F(KeyPadTest, AtTheLimitNeitherKeysAccentsNorDigitsChangeTheText) {
  KeyPad* pad = OpenPad(10, "ABCDEFGHIE");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->OnGetCursorPos(), 10);
  Key(Core::Ok);
  Key(Core::Key5);
  EXPECT_EQ(A(pad->OnGetLabelString()), "ABCDEFGHIE");
  // One less: an E can be typed, and then its accent may not replace it
  // because the text is full again.
  Key(Core::Red);
  EXPECT_EQ(A(pad->OnGetLabelString()), "ABCDEFGHI");
  Type(pad, 4);
  EXPECT_EQ(A(pad->OnGetLabelString()), "ABCDEFGHIE");
  Key(Core::Yellow);
  Type(pad, 1);
  EXPECT_EQ(A(pad->OnGetLabelString()), "ABCDEFGHIE");
}

TEST_F(KeyPadTest, CursorKeysDigitsAndEraseWorkAtTheCursor) {
  KeyPad* pad = OpenPad(20, "ABC");
  ASSERT_NE(pad, nullptr);
  Key(Core::SkipBack);
  EXPECT_EQ(pad->OnGetCursorPos(), 0);
  Key(Core::Red);
  EXPECT_EQ(A(pad->OnGetLabelString()), "ABC") << "nothing before the cursor";
  // From cursor 0 this moves behind the A, and the 7 goes in there with the cursor after it, at 2.
  // Rewind then steps back to 1, so red erases the A and leaves the cursor at 0.
  Key(Core::FastForward);
  Key(Core::Key7);
  EXPECT_EQ(A(pad->OnGetLabelString()), "A7BC");
  Key(Core::Rewind);
  Key(Core::Red);
  EXPECT_EQ(A(pad->OnGetLabelString()), "7BC");
  EXPECT_EQ(pad->OnGetCursorPos(), 0);
  Key(Core::SkipForward);
  EXPECT_EQ(pad->OnGetCursorPos(), 3);
  Key(Core::FastForward);
  EXPECT_EQ(pad->OnGetCursorPos(), 3);

  // A cursor move ends the accent mode.
  Type(pad, 0);
  Key(Core::Yellow);
  ASSERT_TRUE(pad->IsLatinMode);
  Key(Core::Rewind);
  EXPECT_FALSE(pad->IsLatinMode);
  EXPECT_EQ(pad->Keyboard.ItemCount, 27);
}

TEST_F(KeyPadTest, AWideTextScrollsSoThatTheCursorStaysInside) {
  KeyPad* pad = OpenPad(64, "WWWWWWWWWWWWWWWWWWWWWWWW");
  ASSERT_NE(pad, nullptr);
  auto& field = pad->EditField;
  int32_t w = Core::RectWidth(field.Bounds);
  // The cursor keeps 6 pixels from the field's edge, on the right at the end of the text and on
  // the left at its start.
  EXPECT_EQ(field.CursorLine.Bounds.Point1.X, w - 6);
  EXPECT_TRUE(field.HasLeftOverflow);
  EXPECT_FALSE(field.HasRightOverflow);
  EXPECT_TRUE(pad->LeftArrow.Visible);
  EXPECT_FALSE(pad->RightArrow.Visible);
  Key(Core::SkipBack);
  EXPECT_EQ(field.CursorLine.Bounds.Point1.X, 6);
  EXPECT_FALSE(pad->LeftArrow.Visible);
  EXPECT_TRUE(pad->RightArrow.Visible);
}

TEST_F(KeyPadTest, ASecretIsMaskedAfterAMomentAndNeverTraced) {
  // Capturing starts before the keyboard opens, so that the trace of opening, typing and sending
  // the result is all searched.
  testing::internal::CaptureStdout();
  KeyPad* pad = OpenPad(64, "", true, true);
  ASSERT_NE(pad, nullptr);
  auto shown = [&] { return A(pad->EditField.CaptionText.String); };
  Type(pad, 16);  // Q
  EXPECT_EQ(shown(), "Q");
  Wait(NonMenuSystem::KeyPadEditButton::RevealTime);
  EXPECT_EQ(shown(), "*");
  Type(pad, 25);  // Z
  EXPECT_EQ(shown(), "*Z");
  // Stopping 100 ms short and then waiting the rest pins the moment of masking from both sides.
  Wait(NonMenuSystem::KeyPadEditButton::RevealTime - 100);
  EXPECT_EQ(shown(), "*Z");
  Wait(100);
  EXPECT_EQ(shown(), "**");
  Key(Core::Key8);
  EXPECT_EQ(shown(), "**8");
  Key(Core::Yellow);
  EXPECT_FALSE(pad->IsLatinMode) << "no accents for a secret of this kind";
  Wait(NonMenuSystem::KeyPadEditButton::RevealTime);
  EXPECT_EQ(shown(), "***");
  Key(Core::Blue);
  std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_EQ(A(opener->Text), "QZ8");
  // Pairs are searched for because a single letter could turn up in any trace line; the whole text
  // QZ8 contains both pairs.
  EXPECT_EQ(trace.find("QZ"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("Z8"), std::string::npos) << trace;
}

}  // namespace
}  // namespace InputsTests
