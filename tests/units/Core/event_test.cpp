/*
 * Checks the events of the Core unit. Key events are tested in both directions, from key code to
 * character and back, and the two mappings are not inverses of each other. Pointer events are
 * built through their initialisers and read back field by field. The last test ties the exported
 * class descriptors to the C++ classes and creates an object through one.
 */
#include <gtest/gtest.h>

#include "tests/support/runtime_fixture.h"
#include "units/Core/Event.h"

namespace {

class KeyEventTest : public TestSupport::RuntimeTest {};

TEST_F(KeyEventTest, CharacterOfEveryKeyCode) {
  // The whole forward table, written out independently of the code under test.
  std::u16string expected(256, u'\0');
  for (int i = 0; i < 10; ++i) expected[10 + i] = static_cast<char16_t>(u'0' + i);
  expected[44] = u'.';
  // Upper case fills 105 to 130 and lower case 132 to 157. Code 131 between them keeps the 0 it
  // was filled with.
  for (int i = 0; i < 26; ++i) {
    expected[105 + i] = static_cast<char16_t>(u'A' + i);
    expected[132 + i] = static_cast<char16_t>(u'a' + i);
  }
  // The 15 symbols take codes 160 to 174 in string order, so the space, at index 3, belongs to
  // code 163. Codes 175 and 186 stay 0.
  const std::u16string symbols = u"/=; ,@!#$%^&*~?";
  for (size_t i = 0; i < symbols.size(); ++i) expected[160 + i] = symbols[i];
  const std::pair<int, char16_t> more[] = {{176, u'-'}, {177, u'<'}, {178, u'>'}, {179, u'['}, {180, u']'},
                                           {181, u'('}, {182, u')'}, {183, u'\\'}, {184, u'+'}, {185, u':'},
                                           {187, u'"'}, {188, u'_'}};
  for (auto [code, c] : more) expected[code] = c;

  // One event serves all codes, so Initialize must also clear an old character: code 20 has to
  // give 0 right after code 19 gave '9'.
  Core::KeyEvent* event = Ew::New<Core::KeyEvent>();
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(event->Initialize(static_cast<uint16_t>(code), true)->Character, expected[code]) << code;
  }
  // A code beyond the table yields 0.
  EXPECT_EQ(event->Initialize(1000, true)->Character, 0);
}

TEST_F(KeyEventTest, InitializeStoresAndReturnsTheEvent) {
  struct Case {
    uint16_t code;
    bool down;
    char16_t character;
  } cases[] = {{105, true, u'A'}, {163, true, u' '}, {131, true, 0}, {44, false, u'.'}, {175, true, 0},
               {186, true, 0}};
  for (const Case& c : cases) {
    Core::KeyEvent* event = Ew::New<Core::KeyEvent>();
    EXPECT_EQ(event->Initialize(c.code, c.down), event);
    EXPECT_EQ(event->KeyCode, c.code);
    EXPECT_EQ(event->IsDown, c.down);
    EXPECT_EQ(event->Character, c.character) << c.code;
  }
}

TEST_F(KeyEventTest, KeyCodeOfCharacter) {
  // Letters ignore case and map to the first letter range: 'q' and 'Q' both give 105 + 16 = 121. A
  // space gives 131, although the forward table has it at 163, and '.' gives 0 although code 44
  // produces it.
  struct Case {
    char16_t character;
    uint16_t code;
  } cases[] = {{u'q', 121}, {u'Q', 121}, {u' ', 131}, {u'!', 0}, {u'0', 10}, {u'9', 19},
               {u'a', 105}, {u'z', 130}, {u'.', 0},  {u'/', 0}, {0x00E9, 0}};
  for (const Case& c : cases) {
    Core::KeyEvent* event = Ew::New<Core::KeyEvent>()->Initialize2(c.character, false);
    EXPECT_EQ(event->KeyCode, c.code) << static_cast<int>(c.character);
    EXPECT_EQ(event->Character, c.character);
    EXPECT_FALSE(event->IsDown);
  }
}

TEST_F(KeyEventTest, PointerEventInitialisers) {
  Core::CursorEvent* down = Ew::New<Core::CursorEvent>()->InitializeDown(2, XPoint{5, 6}, 3, true);
  EXPECT_TRUE(down->IsDown);
  EXPECT_TRUE(down->Deflected);
  EXPECT_EQ(down->PressPosition, (XPoint{5, 6}));
  EXPECT_EQ(down->HeldFor, 0);
  EXPECT_EQ(down->Repeats, 3);

  Core::CursorEvent* hold = Ew::New<Core::CursorEvent>()->InitializeHold(1, XPoint{1, 2}, XPoint{3, 4}, 200, 1);
  EXPECT_TRUE(hold->IsDown);
  EXPECT_FALSE(hold->Deflected);
  EXPECT_EQ(hold->HeldFor, 200);

  // The current position comes before the press position in the argument list; the distinct points
  // catch a swap.
  Core::CursorEvent* up = Ew::New<Core::CursorEvent>()->InitializeUp(1, XPoint{1, 2}, XPoint{3, 4}, 300, 0, false);
  EXPECT_FALSE(up->IsDown);
  EXPECT_EQ(up->Position, (XPoint{1, 2}));
  EXPECT_EQ(up->PressPosition, (XPoint{3, 4}));

  Core::DragEvent* drag = Ew::New<Core::DragEvent>()->Initialize(1, XPoint{1, 2}, XPoint{3, 4}, XPoint{-1, 1}, 50, 2);
  EXPECT_EQ(drag->Delta, (XPoint{-1, 1}));
  EXPECT_EQ(drag->Repeats, 2);
}

TEST_F(KeyEventTest, ExportedDescriptorsAreTheClasses) {
  EXPECT_EQ(&__vmt_CoreEvent, &Core::Event::EwClass);
  EXPECT_EQ(&__vmt_CoreKeyEvent, &Core::KeyEvent::EwClass);
  XObject* event = EwNewObjectIndirect(&__vmt_CoreKeyEvent, 0);
  EXPECT_NE(Ew::Cast<Core::Event>(event), nullptr);
  EXPECT_STREQ(__vmt_CoreKeyEvent.Name, "Core::KeyEvent");
}

}  // namespace
