/*
 * Registers the event classes and fills new events with their values. A key event is given either
 * a key code or a character and works out the other, but the two conversions are not exact
 * inverses: symbols and the dot turn into characters, yet not back into codes. Each initializer
 * returns the event itself, so creating, filling and dispatching can be chained in one expression.
 */
#include "units/Core/Event.h"

EW_DEFINE_CLASS(Core::Event, XObject)
EW_DEFINE_CLASS(Core::KeyEvent, Core::Event)
EW_DEFINE_CLASS(Core::CursorEvent, Core::Event)
EW_DEFINE_CLASS(Core::DragEvent, Core::Event)
EW_DEFINE_CLASS(Core::LanguageEvent, Core::Event)
EW_DEFINE_CLASS(Core::StylesEvent, Core::Event)

// The exported names are the descriptors themselves, not copies.
extern "C" {
// The alias target is the mangled name of Core::Event::EwClass, so renaming the class or namespace
// means changing this string too. The target has to be defined in this same source file.
extern const Ew::ClassDescriptor __vmt_CoreEvent __attribute__((alias("_ZN4Core5Event7EwClassE")));
extern const Ew::ClassDescriptor __vmt_CoreKeyEvent __attribute__((alias("_ZN4Core8KeyEvent7EwClassE")));
}

namespace Core {

namespace {
// Symbol keys from code 160 on; 0 marks codes without a character.
constexpr char16_t kSymbols[] = u"/=; ,@!#$%^&*~?\0-<>[]()\\+:\0\"_";
constexpr uint16_t kFirstSymbol = 160;
// The array size of 30 includes the implicit terminator, so 160 + 30 - 2 = 188 is the code of the
// last character, '_'. The limit follows when the string grows.
constexpr uint16_t kLastSymbol = kFirstSymbol + sizeof(kSymbols) / sizeof(kSymbols[0]) - 2;
}  // namespace

XChar KeyEvent::CharacterOfKeyCode(uint16_t keyCode) {
  if (keyCode >= Key0 && keyCode <= Key9) return static_cast<XChar>(u'0' + (keyCode - Key0));
  if (keyCode == Dot) return u'.';
  if (keyCode >= KeyA && keyCode <= KeyZ) return static_cast<XChar>(u'A' + (keyCode - KeyA));
  if (keyCode >= Keya && keyCode <= Keyz) return static_cast<XChar>(u'a' + (keyCode - Keya));
  // Code 175 lands on index 15, an embedded 0, and so gives the same result as an unknown code.
  if (keyCode >= kFirstSymbol && keyCode <= kLastSymbol) return kSymbols[keyCode - kFirstSymbol];
  return 0;
}

uint16_t KeyEvent::KeyCodeOfCharacter(XChar character) {
  // Folding to capitals first lets one range check cover both cases.
  if (character >= u'a' && character <= u'z') character = static_cast<XChar>(character - u'a' + u'A');
  if (character == u' ') return Space;
  if (character >= u'0' && character <= u'9') return static_cast<uint16_t>(Key0 + (character - u'0'));
  if (character >= u'A' && character <= u'Z') return static_cast<uint16_t>(KeyA + (character - u'A'));
  return 0;
}

KeyEvent* KeyEvent::Initialize(uint16_t keyCode, bool down) {
  KeyCode = keyCode;
  IsDown = down;
  Character = CharacterOfKeyCode(keyCode);
  return this;
}

KeyEvent* KeyEvent::Initialize2(XChar character, bool down) {
  Character = character;
  IsDown = down;
  // The character keeps its case while the code loses it: 'b' is stored with KeyA + 1. A character
  // without a code, such as '.', leaves KeyCode at 0.
  KeyCode = KeyCodeOfCharacter(character);
  return this;
}

CursorEvent* CursorEvent::InitializeDown(int32_t finger, XPoint position, int32_t repeats, bool deflected) {
  IsDown = true;
  Finger = finger;
  Position = position;
  PressPosition = position;
  HeldFor = 0;
  Repeats = repeats;
  Deflected = deflected;
  return this;
}

CursorEvent* CursorEvent::InitializeUp(int32_t finger, XPoint position, XPoint pressPosition, int32_t heldFor,
                                       int32_t repeats, bool deflected) {
  IsDown = false;
  Finger = finger;
  Position = position;
  PressPosition = pressPosition;
  HeldFor = heldFor;
  Repeats = repeats;
  Deflected = deflected;
  return this;
}

CursorEvent* CursorEvent::InitializeHold(int32_t finger, XPoint position, XPoint pressPosition, int32_t heldFor,
                                         int32_t repeats) {
  // A hold counts as still down. Deflected is not set here, so the event keeps the value it had.
  IsDown = true;
  Finger = finger;
  Position = position;
  PressPosition = pressPosition;
  HeldFor = heldFor;
  Repeats = repeats;
  return this;
}

DragEvent* DragEvent::Initialize(int32_t finger, XPoint position, XPoint pressPosition, XPoint delta,
                                 int32_t heldFor, int32_t repeats) {
  Finger = finger;
  Position = position;
  PressPosition = pressPosition;
  Delta = delta;
  HeldFor = heldFor;
  Repeats = repeats;
  return this;
}

LanguageEvent* LanguageEvent::Initialize(XLangId oldLanguage, XLangId newLanguage) {
  OldLanguage = oldLanguage;
  NewLanguage = newLanguage;
  return this;
}

StylesEvent* StylesEvent::Initialize(XStylesSet oldStyles, XStylesSet newStyles) {
  OldStyles = oldStyles;
  NewStyles = newStyles;
  return this;
}

}  // namespace Core
