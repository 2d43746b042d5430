// Events handed through the view tree.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewvalue.h"
#include "units/Core/KeyCodes.h"

namespace Core {

// Base of every event, also of the application's event classes.
class Event : public XObject {
  EW_CLASS()
 public:
  Event(XObject* link, XHandle argument) : XObject(link, argument) {}
};

class KeyEvent : public Event {
  EW_CLASS()
 public:
  KeyEvent(XObject* link, XHandle argument) : Event(link, argument) {}

  bool IsDown = false;
  uint16_t KeyCode = 0;
  XChar Character = 0;

  // Stores the code and derives the character; returns the event itself.
  KeyEvent* Initialize(uint16_t keyCode, bool down);
  // Stores the character and derives the code; returns the event itself.
  KeyEvent* Initialize2(XChar character, bool down);

  // The character a key code stands for, 0 for none.
  static XChar CharacterOfKeyCode(uint16_t keyCode);
  // The key code of a character; letters map to their capital's code.
  static uint16_t KeyCodeOfCharacter(XChar character);
};

class CursorEvent : public Event {
  EW_CLASS()
 public:
  CursorEvent(XObject* link, XHandle argument) : Event(link, argument) {}

  bool Deflected = false;
  bool IsDown = false;
  int32_t Finger = 0;
  XPoint Position{0, 0};
  XPoint PressPosition{0, 0};
  int32_t HeldFor = 0;
  int32_t Repeats = 0;

  CursorEvent* InitializeDown(int32_t finger, XPoint position, int32_t repeats, bool deflected);
  CursorEvent* InitializeUp(int32_t finger, XPoint position, XPoint pressPosition, int32_t heldFor,
                            int32_t repeats, bool deflected);
  CursorEvent* InitializeHold(int32_t finger, XPoint position, XPoint pressPosition, int32_t heldFor,
                              int32_t repeats);
};

class DragEvent : public Event {
  EW_CLASS()
 public:
  DragEvent(XObject* link, XHandle argument) : Event(link, argument) {}

  int32_t Finger = 0;
  XPoint Position{0, 0};
  XPoint PressPosition{0, 0};
  XPoint Delta{0, 0};
  int32_t HeldFor = 0;
  int32_t Repeats = 0;

  DragEvent* Initialize(int32_t finger, XPoint position, XPoint pressPosition, XPoint delta, int32_t heldFor,
                        int32_t repeats);
};

class LanguageEvent : public Event {
  EW_CLASS()
 public:
  LanguageEvent(XObject* link, XHandle argument) : Event(link, argument) {}

  XLangId OldLanguage = 0;
  XLangId NewLanguage = 0;

  LanguageEvent* Initialize(XLangId oldLanguage, XLangId newLanguage);
};

class StylesEvent : public Event {
  EW_CLASS()
 public:
  StylesEvent(XObject* link, XHandle argument) : Event(link, argument) {}

  XStylesSet OldStyles = 0;
  XStylesSet NewStyles = 0;

  StylesEvent* Initialize(XStylesSet oldStyles, XStylesSet newStyles);
};

}  // namespace Core

// Descriptors the media-services library creates and recognises events with.
extern "C" {
extern const Ew::ClassDescriptor __vmt_CoreEvent;
extern const Ew::ClassDescriptor __vmt_CoreKeyEvent;
}
