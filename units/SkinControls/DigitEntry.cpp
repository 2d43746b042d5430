/*
 * Turns key presses from the remote into characters in rows of small boxes. In the number and time
 * forms, HandleEvent stores the digit in LastDigit, raises DigitCount and calls RefreshButtons,
 * which fills a box and moves the focus. The box texts are the only record of the whole entry: on
 * Ok the value is computed from them, stored in a field and then signalled. The PIN form works
 * from the inherited NumDigits instead, draws one mask per digit and signals by itself when its
 * boxes are full.
 */
#include "units/SkinControls/DigitEntry.h"

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(SkinBin::NumberInput, Forms::Form)
EW_DEFINE_CLASS(SkinBin::EnterTime, Forms::Form)
EW_DEFINE_CLASS(SkinBin::PinEntry, ::PinEntry::PinEntry)

namespace SkinBin {

using Core::MakeRect;

namespace {


// Compares the characters, not the pointers. The forms use it mainly to recognise "-", the mark of
// a box not yet filled.
bool Shows(const SkinBin::Button& box, const char* text) {
  return EwCompString(box.Text, EwNewStringAnsi(text)) == 0;
}

// The single character of a one-character text, 0 otherwise.
XChar OnlyChar(XString text) { return text && text[0] && !text[1] ? text[0] : 0; }

// Decimal digits; an empty text reads 0.
int32_t DigitsValue(XString text) {
  // Builds the value from left to right: "12" gives 1, then 1 * 10 + 2 = 12. Characters are not
  // checked, so callers must leave out the "-" marks first.
  int32_t value = 0;
  for (const XChar* c = text; c && *c; ++c) value = value * 10 + (*c - u'0');
  return value;
}

void MakeDigitBox(SkinBin::Button& box, XRect bounds, const char* text) {
  box.OnSetBounds(bounds);
  // The 20-pixel boxes leave 18 pixels under the caption's top edge: the
  // dialog button's fonts would run over them.
  Resources::Font* font = Art::Font(Fonts::ExtraSmallFont);
  for (auto set : {&::Button::ButtonClass::OnSetDisabled_TextFont, &::Button::ButtonClass::OnSetNonfocused_TextFont,
                   &::Button::ButtonClass::OnSetDefault_TextFont, &::Button::ButtonClass::OnSetFocused_TextFont})
    (box.*set)(font);
  box.OnSetText(EwNewStringAnsi(text));
  box.OnSetNonfocused_TextColor(SkinBin::Art::FocusedTextColor);
  box.OnSetNonfocused_Bitmap(nullptr);
  box.OnSetFocused_Bitmap(nullptr);
}

// Places the boxes in a row centred vertically, starting at `x`, each
// advancing by its width plus `gap`.
template <size_t N>
void LayOutRow(SkinBin::Button (&boxes)[N], int32_t x, int32_t height, int32_t gap) {
  // Each box keeps its own size and is only moved; a negative gap makes neighbours overlap.
  for (SkinBin::Button& box : boxes) {
    XPoint size = Core::RectSize(box.Bounds);
    int32_t y = (height - size.Y) / 2;
    box.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
    x += size.X + gap;
  }
}

// Counts the gap after the last box too, so callers correct by one gap when they centre a row.
// Three 20-pixel boxes with a gap of -6 give 42, while the row really covers 48.
template <size_t N>
int32_t RowAdvance(SkinBin::Button (&boxes)[N], int32_t gap) {
  int32_t sum = 0;
  for (SkinBin::Button& box : boxes) sum += Core::RectWidth(box.Bounds) + gap;
  return sum;
}

}  // namespace

// NumberInput

NumberInput::NumberInput(XObject* link, XHandle argument) : Forms::Form(link, argument) {
  // Sets the field directly, so the boxes keep the places given below until OnSetBounds lays them
  // out again.
  Bounds = MakeRect(0, 0, 245, 25);
  Background.OnSetBounds(MakeRect(0, 0, 245, 25));
  Background.OnSetColor(BgColor);
  Add(&Background, 0);
  for (int32_t i = 0; i < BoxCount; ++i) {
    MakeDigitBox(Boxes[i], MakeRect(96 + 16 * i, 2, 116 + 16 * i, 22), "-");
    Add(&Boxes[i], 0);
  }
  OnSetFocus(&Boxes[0]);
}

void NumberInput::OnSetBgColor(XColor value) {
  BgColor = value;
  Background.OnSetColor(value);
}

// Centres the row in the new size. At 245 by 25 the row starts at x = (245 - 42 - 6) / 2 = 98 and
// y = (25 - 20) / 2 = 2, and ends at 146.
void NumberInput::OnSetBounds(XRect value) {
  Forms::Form::OnSetBounds(value);
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, w, h));
  // The boxes overlap by 6 pixels.
  LayOutRow(Boxes, (w - RowAdvance(Boxes, -6) - 6) / 2, h, -6);
}

// DigitCount already includes the new digit, so the digit goes to the box at DigitCount - 1 and
// the focus moves to the one after it. The third digit has no next box and leaves the focus where
// it is.
void NumberInput::RefreshButtons() {
  XString digit = LastDigit;
  switch (DigitCount) {
    case 0:
      OnSetFocus(&Boxes[0]);
      for (SkinBin::Button& box : Boxes) box.OnSetText(EwNewStringAnsi("-"));
      break;
    case 1:
    case 2:
      OnSetFocus(&Boxes[DigitCount]);
      Boxes[DigitCount - 1].OnSetText(digit);
      break;
    case 3:
      Boxes[2].OnSetText(digit);
      break;
    default:
      break;
  }
}

// Joins the filled boxes only: "4", "2", "-" reads as 42. With no box filled the joined text stays
// null and reads as 0.
int32_t NumberInput::GetNum() {
  XString joined = nullptr;
  for (int32_t i = 0; i < MaxDigits && i < BoxCount; ++i)
    if (!Shows(Boxes[i], "-")) joined = EwConcatString(joined, Boxes[i].Text);
  return DigitsValue(joined);
}

// Returns the form for a key it takes and null for key releases and all other keys.
XObject* NumberInput::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  uint16_t code = key->KeyCode;
  if (code == Core::Ok) {
    // Num is set before the signal, so the receiver can read it from the form.
    Num = GetNum();
    EwSignal(OnNumChanged, this);
  } else if (code == Core::Down && DownNumber >= 0) {
    Num = DownNumber;
    DigitCount = 0;
    EwSignal(OnNumChanged, this);
  } else if (code == Core::Down) {
    DigitCount = 0;
    RefreshButtons();
  } else if (code == Core::Up && DownNumber >= 0) {
    // Takes the key but leaves early, so OnResetTimeout is not signalled for it.
    return this;
  } else if (code >= Core::Key0 && code <= Core::Key0 + 9) {
    // Digits beyond MaxDigits change nothing, yet they still count as activity and reach the
    // OnResetTimeout signal below.
    if (DigitCount < MaxDigits) {
      LastDigit = EwNewStringChar(static_cast<XChar>(u'0' + (code - Core::Key0)), 1);
      ++DigitCount;
      RefreshButtons();
    }
  } else if (code == Core::Return) {
    EwSignal(OnCancelChange, this);
  } else {
    return nullptr;
  }
  EwSignal(OnResetTimeout, this);
  return this;
}

// EnterTime

EnterTime::EnterTime(XObject* link, XHandle argument) : Forms::Form(link, argument) {
  Bounds = MakeRect(0, 0, 245, 25);
  Background.OnSetBounds(MakeRect(0, 0, 245, 25));
  Background.OnSetColor(XColor{24, 26, 27, 255});
  Add(&Background, 0);
  MakeDigitBox(Boxes[HourTens], MakeRect(76, 2, 96, 22), "-");
  MakeDigitBox(Boxes[HourUnits], MakeRect(97, 2, 117, 22), "-");
  MakeDigitBox(Boxes[Separator], MakeRect(118, 2, 128, 22), ":");
  MakeDigitBox(Boxes[MinuteTens], MakeRect(129, 2, 149, 22), "-");
  MakeDigitBox(Boxes[MinuteUnits], MakeRect(150, 2, 170, 22), "0");
  // The minute units are a fixed, disabled "0"; this is what limits the entry to steps of ten
  // minutes.
  Boxes[MinuteUnits].OnSetDisabled_BackgroundColor(Art::DisableBgColor);
  Boxes[MinuteUnits].OnSetIsDisabled(true);
  for (SkinBin::Button& box : Boxes) Add(&box, 0);
  OnSetFocus(&Boxes[HourTens]);
}

void EnterTime::OnSetBounds(XRect value) {
  Forms::Form::OnSetBounds(value);
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  Background.OnSetBounds(MakeRect(0, 0, w, h));
  // The five boxes are 90 pixels wide in all and RowAdvance adds five gaps, giving 95. The + 1
  // takes back the gap after the last box, so a width of 245 starts the row at (245 - 95 + 1) / 2
  // = 75.
  LayOutRow(Boxes, (w - RowAdvance(Boxes, 1) + 1) / 2, h, 1);
}

// DigitCount already includes LastDigit when this runs. A digit the rules refuse is taken back by
// lowering the count, so the same box waits for another try.
void EnterTime::RefreshButtons() {
  XChar d = OnlyChar(LastDigit);
  switch (DigitCount) {
    case 0:
      OnSetFocus(&Boxes[HourTens]);
      for (Box box : {HourTens, HourUnits, MinuteTens}) Boxes[box].OnSetText(EwNewStringAnsi("-"));
      break;
    case 1:
      // Hours end at 12, so only 0 or 1 can come first.
      if (d == u'0' || d == u'1') {
        Boxes[HourTens].OnSetText(LastDigit);
        OnSetFocus(&Boxes[HourUnits]);
      } else {
        --DigitCount;
      }
      break;
    case 2:
      // After a leading 0 every digit fits, as in 09; after a leading 1 only 0 to 2 do, so 1 then
      // 3 is refused.
      if (Shows(Boxes[HourTens], "0") || d < u'3') {
        Boxes[HourUnits].OnSetText(LastDigit);
        OnSetFocus(&Boxes[MinuteTens]);
      } else {
        --DigitCount;
      }
      break;
    case 3: {
      // After 12 only a 0 is accepted, which keeps the result at or below 720. After other hours
      // the tens run from 0 to 5, and a refused digit leaves the box unchanged.
      bool noon = Shows(Boxes[HourTens], "1") && Shows(Boxes[HourUnits], "2");
      if (noon ? d == u'0' : d < u'6') Boxes[MinuteTens].OnSetText(LastDigit);
      // Each further digit replaces the minute tens under the same rule.
      DigitCount = 2;
      break;
    }
    default:
      break;
  }
}

// Unfilled boxes count as 0: "1", "-", "-" is 10:00, or 600 minutes, and "1", "1", "3" is 11 * 60
// + 30 = 690. The fixed minute units box is not read.
int32_t EnterTime::GetTimeIndex() {
  XString tens = Shows(Boxes[HourTens], "-") ? nullptr : Boxes[HourTens].Text.get();
  XString units = Shows(Boxes[HourUnits], "-") ? EwNewStringAnsi("0") : Boxes[HourUnits].Text.get();
  int32_t hours = DigitsValue(EwConcatString(tens, units));
  int32_t minuteTens = Shows(Boxes[MinuteTens], "-") ? 0 : DigitsValue(Boxes[MinuteTens].Text);
  return hours * 60 + minuteTens * 10;
}

XObject* EnterTime::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return nullptr;
  uint16_t code = key->KeyCode;
  if (code == Core::Ok) {
    Time = GetTimeIndex();
    EwSignal(OnTimeChanged, this);
  } else if (code == Core::Down) {
    DigitCount = 0;
    RefreshButtons();
  } else if (code >= Core::Key0 && code <= Core::Key0 + 9) {
    // RefreshButtons sets the count back to 2 after a minute digit, so with MaxDigits at 3 the
    // minute tens can be typed over any number of times.
    if (DigitCount < MaxDigits) {
      LastDigit = EwNewStringChar(static_cast<XChar>(u'0' + (code - Core::Key0)), 1);
      ++DigitCount;
      RefreshButtons();
    }
  } else if (code == Core::Return) {
    EwSignal(OnCancelChange, this);
  } else {
    return nullptr;
  }
  EwSignal(OnResetTimeout, this);
  return this;
}

// PinEntry

PinEntry::PinEntry(XObject* link, XHandle argument) : ::PinEntry::PinEntry(link, argument) {
  Bounds = MakeRect(0, 0, 210, 110);
  MaxNumDigits = BoxCount;
  for (int32_t i = 0; i < BoxCount; ++i) {
    SkinBin::Button& box = Boxes[i];
    box.OnSetBounds(MakeRect(37 + 36 * i, 40, 69 + 36 * i, 72));
    box.OnSetText(nullptr);
    box.OnSetNonfocused_Bitmap(Art::Bitmap(Bitmaps::PinButtonNonfocus));
    box.OnSetFocused_Bitmap(Art::Bitmap(Bitmaps::PinButtonFocus));
    box.OnSetActivateKey(Core::Ok);
    Add(&box, 0);
  }
  OnSetFocus(&Boxes[0]);
}

// Redraws through refreshPin, which also signals OnCompleteEntry when four digits are present.
void PinEntry::OnSetIndicator(XChar value) {
  Indicator = value;
  refreshPin();
}

void PinEntry::OnSetBounds(XRect value) {
  ::PinEntry::PinEntry::OnSetBounds(value);
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XPoint first = Core::RectSize(Boxes[0].Bounds);
  // The 9 is the three gaps of 3 pixels between four boxes. With 32-pixel boxes in 210 by 110, x
  // is (210 - 128 - 9) / 2 = 36 and y is (110 - 32) / 2 = 39.
  int32_t x = (w - 4 * first.X - 9) / 2, y = (h - first.Y) / 2;
  for (SkinBin::Button& box : Boxes) {
    XPoint size = Core::RectSize(box.Bounds);
    box.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
    x += size.X + 3;
  }
}

// Redraws all boxes from the digit count, so it serves for typing and for deleting alike. Two
// digits give two masks, two empty boxes and the focus on the third; the completion signal is
// reached only when all four are filled.
void PinEntry::refreshPin() {
  // Keeps the count within 0 to BoxCount, because it is used as an index into Boxes.
  int32_t typed = NumDigits < 0 ? 0 : NumDigits > BoxCount ? BoxCount : NumDigits;
  XString mask = EwNewStringChar(Indicator, 1);
  for (int32_t i = 0; i < BoxCount; ++i) Boxes[i].OnSetText(i < typed ? mask : nullptr);
  if (typed < BoxCount) {
    OnSetFocus(&Boxes[typed]);
    return;
  }
  // The slot may change NumDigits, so the test below reads the count again and does not rely on
  // `typed`.
  EwSignal(OnCompleteEntry, this);
  // An owner that checks on the fourth digit has read the PIN in its slot;
  // keeping the digits past that only leaves them in memory. An owner that
  // checks later (on a button of its own) clears them after its check.
  if (NumDigits >= BoxCount && OnCompleteEntry.Object) Clear();
}

}  // namespace SkinBin
