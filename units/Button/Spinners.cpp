/*
 * Implements three buttons whose caption is a value edited by keys: a ranged number, an entry from
 * a text table and a digit string. Each HandleEvent acts on key presses, updates the value through
 * the class's own setter, which also rebuilds the caption, and only then signals the owner. Keys
 * they don't use go on to the base class. The number control also runs a one-shot timer that
 * decides whether the next digit continues the entry and finally replaces a value left out of
 * range.
 */
#include <algorithm>

#include "runtime/ewslot.h"
#include "units/Button/Button.h"

EW_DEFINE_CLASS(Button::NumberSpinner, Button::Button)
EW_DEFINE_CLASS(Button::TextSpinner, Button::Button)
EW_DEFINE_CLASS(Button::TextEdit, Button::Button)

namespace Button {

namespace {

constexpr int32_t kVerifyDelay = 3000;

// Digits a value may have under a maximum; 0 means no padding and no multi-digit entry.
int32_t DigitCount(int32_t maximum) {
  // OnSetMaximum stops at 9999, so four digits are the most. A maximum of 12 gives 2, a maximum of
  // 9 gives 0.
  if (maximum >= 1000) return 4;
  if (maximum >= 100) return 3;
  if (maximum >= 10) return 2;
  return 0;
}

int32_t Power10(int32_t digits) {
  // No digits give 1, two digits give 100.
  int32_t value = 1;
  while (digits-- > 0) value *= 10;
  return value;
}

Core::KeyEvent* KeyDown(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Releases and other events give null, which callers treat as not theirs.
  return key && key->IsDown ? key : nullptr;
}

bool IsDigitKey(uint16_t code) { return code >= Core::Key0 && code <= Core::Key9; }

// A null part is never found, so without a DotString no text counts as dotted.
bool Contains(XString text, XString part) { return part && EwStringFind(text, part, 0) >= 0; }

}  // namespace

// NumberSpinner

NumberSpinner::NumberSpinner(XObject* link, XHandle argument) : Button(link, argument) {
  VerifyTimer.OnSetBegin(kVerifyDelay);
  // Period 0 makes the timer fire once per start.
  VerifyTimer.OnSetPeriod(0);
  VerifyTimer.OnSetOnTrigger(Ew::MakeSlot<&NumberSpinner::verifySlot>(this));
}

// Negative values become 0, and a value above Maximum is held at Maximum.
void NumberSpinner::OnSetMinimum(int32_t value) { Minimum = value < 0 ? 0 : std::min(value, Maximum); }

void NumberSpinner::OnSetMaximum(int32_t value) { Maximum = value >= 10000 ? 9999 : std::max(value, Minimum); }

// A step below 1 would stall or reverse the keys.
void NumberSpinner::OnSetStep(int32_t value) { Step = value < 1 ? 1 : value; }

void NumberSpinner::OnSetCurrent(int32_t value) {
  // Wrapping lands on the opposite end and drops the excess: in 0..100, 98 plus a step of 5 gives
  // 0, not 2. With WrapAround off, a digit being typed may stay below Minimum: in 10..50 the 2 is
  // kept so that a 5 can make it 25.
  if (value < Minimum)
    Current = WrapAround ? Maximum : DigitEntryActive ? value : Minimum;
  else if (value > Maximum)
    Current = WrapAround ? Minimum : Maximum;
  else
    Current = value;
  UpdateStringText();
}

void NumberSpinner::UpdateStringText() {
  // A DefaultValue of -1 can arrive here from verifySlot and shows as "no value".
  if (Current == -1) {
    OnSetText(EwNewStringAnsi("--"));
    return;
  }
  OnSetText(EwNewStringInt(Current, HasLeadingZeros ? DigitCount(Maximum) : 0));
}

void NumberSpinner::processDigit(int32_t digit) {
  // Set before OnSetCurrent, which would otherwise raise a first digit to Minimum.
  DigitEntryActive = true;
  int32_t digits = DigitCount(Maximum);
  int32_t value = digit;
  // The entry goes on only while the timer runs and a digit place is free. Under a maximum of 120,
  // typing 1, 1, 5 gives 115; typing 1, 2, 5 would give 125, so the entry restarts at 5.
  if (VerifyTimer.Enabled && digits > 0 && Current < Power10(digits - 1)) {
    int32_t extended = Current * 10 + digit;
    if (extended <= Maximum) value = extended;
  }
  OnSetCurrent(value);
  EwSignal(OnValueChange, this);
  // Off and on again starts the full delay anew after each digit.
  VerifyTimer.OnSetEnabled(false);
  VerifyTimer.OnSetEnabled(true);
}

void NumberSpinner::verifySlot(XObject*) {
  VerifyTimer.OnSetEnabled(false);
  // Only an entry left out of range is replaced, and the owner gets no OnValueChange for it.
  if (Current < Minimum || Current > Maximum) OnSetCurrent(DefaultValue);
}

XObject* NumberSpinner::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  if (!key) return Primitives::KeyRoutingCtrl::HandleEvent(event);
  // Cleared on every press so that steps obey Minimum; processDigit sets it again for digits.
  DigitEntryActive = false;
  if (key->KeyCode == IncreaseKey || key->KeyCode == DecreaseKey) {
    OnSetCurrent(key->KeyCode == IncreaseKey ? Current + Step : Current - Step);
    // Sent even if the value was held at a limit and did not change.
    EwSignal(OnValueChange, this);
    return this;
  }
  if (IsDigitKey(key->KeyCode)) {
    processDigit(key->KeyCode - Core::Key0);
    return this;
  }
  return Primitives::KeyRoutingCtrl::HandleEvent(event);
}

// TextSpinner

void TextSpinner::OnSetCurrent(int32_t value) {
  // As with numbers, wrapping goes to the opposite end: in 0..11, index 10 plus a step of 5 gives
  // 0.
  if (value < Minimum)
    Current = WrapAround ? Maximum : Minimum;
  else if (value > Maximum)
    Current = WrapAround ? Minimum : Maximum;
  else
    Current = value;
  // An index outside the table (owners keep the range within it) shows nothing.
  OnSetText(Current >= 0 && Current < kItemCount ? ItemTexts[Current].get() : nullptr);
}

XObject* TextSpinner::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  if (key && (key->KeyCode == IncreaseKey || key->KeyCode == DecreaseKey)) {
    OnSetCurrent(key->KeyCode == IncreaseKey ? Current + Step : Current - Step);
    EwSignal(OnValueChange, this);
    return this;
  }
  return Primitives::KeyRoutingCtrl::HandleEvent(event);
}

// TextEdit

TextEdit::TextEdit(XObject* link, XHandle argument) : Button(link, argument) {
  CursorString = EwNewStringAnsi("_");
  DotString = EwNewStringAnsi(".");
}

void TextEdit::OnSetTextString(XString value) {
  TextString = value;
  int32_t n = EwGetStringLength(value);
  bool dotted = Contains(value, DotString);
  // With MaxLength 4, "12" shows as "12_", "12.3" as "12.3_" and "1234" without a cursor. A longer
  // text is cut: "12345" becomes "1234", while "12.34" fits because the dot gets one extra place.
  if (n < MaxLength || (n == MaxLength && dotted)) {
    OnSetText(EwConcatString(value, CursorString));
  } else if (n == MaxLength) {
    OnSetText(value);
  } else {
    TextString = EwStringLeft(value, dotted ? MaxLength + 1 : MaxLength);
    OnSetText(TextString);
  }
}

XString TextEdit::HandleNumber(XString text) {
  int32_t n = EwGetStringLength(text);
  int32_t limit = Contains(text, DotString) ? MaxLength + 1 : MaxLength;
  // With MaxLength 4, "12345" becomes "5" and "12.34" stays.
  if (n <= limit) return text;
  // Typing past the limit starts the entry again with the new digit.
  return EwStringRight(text, 1);
}

void TextEdit::ClearText() {
  TextString = nullptr;
  // Leaves the display empty, without the cursor.
  OnSetText(nullptr);
}

XObject* TextEdit::HandleEvent(Core::Event* event) {
  Core::KeyEvent* key = KeyDown(event);
  if (!key || !EditModeEnabled) return Primitives::KeyRoutingCtrl::HandleEvent(event);
  uint16_t code = key->KeyCode;
  XString text = TextString;
  int32_t n = EwGetStringLength(text);
  XString next = nullptr;
  if (EraseKey != 0 && code == EraseKey) {
    // With erasing off, the key keeps its meaning in the base class.
    if (!EnableEraseKey) return Primitives::KeyRoutingCtrl::HandleEvent(event);
    next = n > 0 ? EwStringLeft(text, n - 1) : nullptr;
  } else if (IsDigitKey(code)) {
    next = EwConcatStringChar(text, static_cast<XChar>('0' + (code - Core::Key0)));
  } else if (code == Core::Dot && SupportDot && n > 0 && n < MaxLength && !Contains(text, DotString)) {
    // Accepted once, after a digit and while a place is left: with MaxLength 4, "123" takes a dot
    // but "1234" does not.
    next = EwConcatString(text, DotString);
  } else {
    return Primitives::KeyRoutingCtrl::HandleEvent(event);
  }
  // HandleNumber must run first; OnSetTextString alone would cut off the new digit instead of
  // restarting the entry.
  OnSetTextString(HandleNumber(next));
  EwSignal(TextChanged, this);
  return this;
}

}  // namespace Button
