/*
 * Typed characters travel from a grid of key buttons into a text field, and a pad around both
 * routes the remote's keys and sends the finished text back. KeyboardForm builds its buttons for
 * the current layout; activating one makes DoActivate write into the EditField of its parent
 * KeyPad. KeyPad handles the digits, colour keys and cursor keys itself and passes layout changes
 * down to the grid. The accent state is held three times, in the grid's mode bit, the pad's flag
 * and the field's flag, and LatinModeChanged brings them into line after a switch. Initialize has
 * to run before the grid has any keys, and the result has to be sent before Close.
 */
#include "units/NonMenuSystem/KeyPad.h"

#include <algorithm>

#include "runtime/ewresource.h"
#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Event.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/ProductWrapper/Records.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::KeyPadButton, SkinBin::Button)
EW_DEFINE_CLASS(NonMenuSystem::KeyPadModeButton, Button::IconButton)
EW_DEFINE_CLASS(NonMenuSystem::KeyPadEditButton, Button::TextEdit)
EW_DEFINE_CLASS(NonMenuSystem::KeyboardForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(NonMenuSystem::KeyPad, NonMenuSystem::BorderWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr XColor kAccentText{255, 255, 0, 255};
constexpr XColor kFieldGround{230, 232, 236, 255};
constexpr int32_t kCursorPeriod = 600;
constexpr int32_t kKeyPadTimeOut = 60000;
constexpr int32_t kKeySize = 27;
constexpr int32_t kKeyPitch = 28;
constexpr int32_t kKeysPerRow = 7;
// Five rows of seven hold 35 keys, enough for the largest layout, the 33 symbols. LoadKeyboard
// cuts off anything beyond that.
constexpr int32_t kMaxRows = 5;
constexpr int32_t kFieldMaxLength = 1000;
constexpr int32_t kHelp = HelpCursor | HelpNum | HelpOk | HelpRed | HelpGreen | HelpBlue;
constexpr XChar kMask = u'*';

// Per letter: the letter and its accented variants; letters without accents
// have only themselves and no accent mode.
struct AccentRow {
  // Both strings of a row must have the same length: LatinCount measures only the lower one, and
  // GetItemLabel uses that count to index either.
  const char16_t* lower;
  const char16_t* upper;
};
constexpr AccentRow kAccents[KeyboardForm::LetterCount] = {
    {u"a\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6", u"A\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"},
    {u"b", u"B"},
    {u"c\u00E7", u"C\u00C7"},
    {u"d", u"D"},
    {u"e\u00E8\u00E9\u00EA\u00EB", u"E\u00C8\u00C9\u00CA\u00CB"},
    {u"f", u"F"},
    {u"g\u011F", u"G\u011E"},
    {u"h", u"H"},
    {u"i\u00EC\u00ED\u00EE\u00EF", u"I\u00CC\u00CD\u00CE\u00CF"},
    {u"j", u"J"},
    {u"k", u"K"},
    {u"l", u"L"},
    {u"m", u"M"},
    {u"n\u00F1", u"N\u00D1"},
    {u"o\u00F2\u00F3\u00F4\u00F5\u00F6\u0153", u"O\u00D2\u00D3\u00D4\u00D5\u00D6\u0152"},
    {u"p", u"P"},
    {u"q", u"Q"},
    {u"r", u"R"},
    {u"s\u015F", u"S\u015E"},
    {u"t", u"T"},
    {u"u\u00F9\u00FA\u00FB\u00FC", u"U\u00D9\u00DA\u00DB\u00DC"},
    {u"v", u"V"},
    {u"w", u"W"},
    {u"x", u"X"},
    // The second upper-case key of this row is sharp s.
    {u"y\u00FF", u"Y\u00DF"},
    {u"z", u"Z"},
};

// A row with a single entry has no accent mode.
int32_t LatinCount(int32_t letter) {
  // The space key has index 26, one past the last letter, so it ends here with 0 and never offers
  // accents.
  if (letter < 0 || letter >= KeyboardForm::LetterCount) return 0;
  // Counts up to the terminating zero, the plain letter included: the row of n gives 2, the row of
  // b gives 1 and is therefore reported as 0.
  int32_t n = 0;
  while (kAccents[letter].lower[n]) ++n;
  return n > 1 ? n : 0;
}

// The symbols in code order, then a space.
constexpr char16_t kSymbols[] = u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ";
// Must match the length of kSymbols, 32 signs plus the space, because GetItemLabel uses it as the
// bound for indexing that string.
constexpr int32_t kSymbolCount = 33;
// The 26 letters and a space key behind them.
constexpr int32_t kLetterKeys = 27;
constexpr int32_t kDigitKeys = 10;

XString Char(XChar c) { return EwNewStringChar(c, 1); }

// Tells whether the object is still in the message agent's list, by comparing pointers only. The
// list is numbered from 1 to Length inclusive.
bool IsRegistered(XObject* form) {
  Agent::MessageAgent* agent = MainApp::Messages();
  for (int32_t i = 1; i <= agent->Length(); ++i)
    if (agent->GetNode(i)->data == form) return true;
  return false;
}

// Relies on the ten digit codes being consecutive and ascending; the field's HandleEvent relies on
// the same when it turns a code into a character.
bool KeyPadIsDigit(uint16_t code) { return code >= Core::Key0 && code <= Core::Key9; }

// The same icon in every look: an indicator shows the layout, not the focus.
void SetIcon(::Button::IconButton& button, const XVariant<XResourceData>& resource) {
  auto* icon = SkinBin::Art::Bitmap(resource);
  button.OnSetDefault_Icon(icon);
  button.OnSetDisabled_Icon(icon);
  button.OnSetNonfocused_Icon(icon);
  button.OnSetFocused_Icon(icon);
  button.OnSetIcon(icon);
}

}  // namespace

// KeyPadButton

KeyPadButton::KeyPadButton(XObject* link, XHandle argument) : SkinBin::Button(link, argument) {
  OnSetBounds(MakeRect(0, 0, kKeySize, kKeySize));
  OnSetNonfocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::KeyPadButtonNonfocus));
  OnSetFocused_Bitmap(SkinBin::Art::Bitmap(Bitmaps::KeyPadButtonFocus));
  OnSetNonfocused_TextColor(SkinBin::Art::StandardTextColor);
  OnSetFocused_TextColor(SkinBin::Art::StandardTextColor);
  OnSetFocused_TextFont(Nonfocused_TextFont);
}

void KeyPadButton::Refresh() {
  SkinBin::Button::Refresh();
  // Set after the base refresh so that this position is the one that stays: the caption covers the
  // whole key, moved down by one pixel.
  CaptionText.OnSetBounds(Core::RectMove(MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds)),
                                         XPoint{0, 1}));
}

// KeyPadModeButton

KeyPadModeButton::KeyPadModeButton(XObject* link, XHandle argument) : ::Button::IconButton(link, argument) {
  OnSetBounds(MakeRect(0, 0, 18, 20));
  BackgroundFrame.OnSetVisible(false);
  BackgroundImage.OnSetVisible(false);
  BackgroundRect.OnSetVisible(false);
  CaptionText.OnSetVisible(false);
  // Without automatic sizing the icon keeps the bounds that Refresh gives it, which are those of
  // the button.
  IconImage.OnSetAutoSize(false);
}

void KeyPadModeButton::Refresh() {
  ::Button::IconButton::Refresh();
  IconImage.OnSetBounds(MakeRect(0, 0, Core::RectWidth(Bounds), Core::RectHeight(Bounds)));
}

// KeyPadEditButton

KeyPadEditButton::KeyPadEditButton(XObject* link, XHandle argument) : ::Button::TextEdit(link, argument) {
  MaxLength = kFieldMaxLength;
  TextString = EwNewStringAnsi("");
  CursorString = nullptr;
  EditModeEnabled = true;
  EraseKey = Core::Red;
  Resources::Font* font = SkinBin::Art::Font(Fonts::MediumFont);
  OnSetTextFont(font);
  OnSetTextColor(SkinBin::Art::BlackColor);
  OnSetNonfocused_TextColor(SkinBin::Art::BlackColor);
  OnSetNonfocused_TextFont(font);
  OnSetFocused_TextColor(SkinBin::Art::BlackColor);
  OnSetFocused_TextFont(font);
  OnSetTextAlignH(0);
  // The panel has no field of its own: black text needs a light ground.
  for (XColor* ground : {&Nonfocused_BackgroundColor, &Focused_BackgroundColor, &Default_BackgroundColor,
                         &Disabled_BackgroundColor})
    *ground = kFieldGround;
  OnSetBackgroundColor(kFieldGround);
  CaptionText.OnSetAutoSize(false);
  OnSetBounds(MakeRect(0, 0, 194, 26));
  CursorLine.OnSetColor(SkinBin::Art::BlackColor);
  CursorTimer.OnSetBegin(kCursorPeriod);
  CursorTimer.OnSetPeriod(kCursorPeriod);
  // One timer drives the blinking in both modes; CursorSlot decides whether the cursor line or the
  // accent character blinks.
  CursorTimer.OnSetOnTrigger(Ew::MakeSlot<&KeyPadEditButton::CursorSlot>(this));
  CursorTimer.OnSetEnabled(true);
  LatinChar.OnSetFont(font);
  LatinChar.OnSetColor(kAccentText);
  LatinChar.OnSetAlignV(1);
  LatinChar.OnSetVisible(false);
  RevealTimer.OnSetBegin(RevealTime);
  RevealTimer.OnSetPeriod(0);
  RevealTimer.OnSetOnTrigger(Ew::MakeSlot<&KeyPadEditButton::HideTypedCharacter>(this));
  Add(&CursorLine, 0);
  Add(&LatinChar, 0);
}

// Builds the visible string without touching TextString. When secret, each character becomes a
// mask sign except the one at RevealIndex: "abc" with RevealIndex 2 shows as "**c". An index
// outside the text reveals nothing.
XString KeyPadEditButton::ShownText() const {
  if (!Secret) return TextString;
  int32_t n = EwGetStringLength(TextString);
  if (n == 0) return EwNewStringAnsi("");
  XString shown = EwNewStringChar(kMask, n);
  if (RevealIndex >= 0 && RevealIndex < n) shown = EwSetStringChar(shown, RevealIndex, EwGetStringChar(TextString, RevealIndex));
  return shown;
}

void KeyPadEditButton::OnSetSecret(bool value) {
  Secret = value;
  // Switching the mask on or off drops a pending reveal, so no character stays readable from
  // before the change.
  RevealIndex = -1;
  RevealTimer.OnSetEnabled(false);
  Refresh();
}

void KeyPadEditButton::HideTypedCharacter(XObject*) {
  // The handler stops the timer itself; Edited starts it again for the next typed character.
  RevealTimer.OnSetEnabled(false);
  RevealIndex = -1;
  Refresh();
}

// Takes the position behind the new character as an argument, since Insert calls it before
// CursorPos has moved. It must come before the refresh, which reads RevealIndex through ShownText.
void KeyPadEditButton::Edited(int32_t cursor) {
  if (Secret) {
    // The character just typed shows for a moment, then joins the mask.
    RevealIndex = cursor - 1;
    // Off and on again starts the delay afresh, so fast typing gives the latest character its full
    // time.
    RevealTimer.OnSetEnabled(false);
    RevealTimer.OnSetEnabled(true);
  }
}

void KeyPadEditButton::OnSetLabel(XString value) {
  // A null label is stored as an empty string. The length is not checked against MaxLength here.
  TextString = value ? value : EwNewStringAnsi("");
  RevealIndex = -1;
  // A shorter text may leave the cursor behind its end. The cursor is only pulled back, not moved
  // to the end; Initialize does that separately.
  CursorPos = std::clamp(CursorPos, 0, EwGetStringLength(TextString));
  Refresh();
  EwSignal(OnRefreshArrows, this);
}

// Does not check the length limit: the digit branch of HandleEvent and KeyboardForm::DoActivate
// test it before they call. Going through OnSetCursorPos also ends a running accent mode and
// updates the arrows.
void KeyPadEditButton::Insert(XString text) {
  int32_t at = std::clamp(CursorPos, 0, EwGetStringLength(TextString));
  TextString = EwStringInsert(TextString, text, at);
  Edited(at + EwGetStringLength(text));
  OnSetCursorPos(at + EwGetStringLength(text));
}

void KeyPadEditButton::ReplaceBeforeCursor(XString text) {
  int32_t at = std::clamp(CursorPos, 0, EwGetStringLength(TextString));
  // With the cursor at the start there is no character to replace.
  if (at == 0) return;
  // Removes and inserts at the same index: with "cafe" and the cursor at 4, index 3 is taken out
  // and the accented letter put in there. CursorPos is left alone because OnSetCursorPos would end
  // the accent mode, and the user may want to try another variant.
  TextString = EwStringInsert(EwStringRemove(TextString, at - 1, 1), text, at - 1);
  Edited(at);
  Refresh();
  // Setting the unchanged mode again makes the highlighted character visible at once, even if the
  // blink had just hidden it.
  OnSetIsLatinMode(IsLatinMode);
}

XObject* KeyPadEditButton::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || !EditModeEnabled) return ::Button::TextEdit::HandleEvent(event);
  uint16_t code = key->KeyCode;
  int32_t n = EwGetStringLength(TextString);
  if (code == EraseKey) {
    if (!EnableEraseKey) return ::Button::TextEdit::HandleEvent(event);
    // In accent mode, or with nothing before the cursor, the key is still consumed but deletes
    // nothing.
    if (n > 0 && CursorPos > 0 && !IsLatinMode) {
      TextString = EwStringRemove(TextString, CursorPos - 1, 1);
      // The removal shifts the following characters, so an old reveal index could uncover a
      // different one.
      RevealIndex = -1;
      OnSetCursorPos(CursorPos - 1);
    }
    return this;
  }
  if (KeyPadIsDigit(code)) {
    // At the limit the digit is dropped, yet the key still counts as handled.
    if (n < MaxLength) Insert(Char(static_cast<XChar>(u'0' + (code - Core::Key0))));
    return this;
  }
  switch (code) {
    case Core::SkipBack: OnSetCursorPos(0); return this;
    case Core::SkipForward: OnSetCursorPos(n); return this;
    case Core::Rewind: OnSetCursorPos(std::max(CursorPos - 1, 0)); return this;
    case Core::FastForward: OnSetCursorPos(std::min(CursorPos + 1, n)); return this;
    default: return ::Button::TextEdit::HandleEvent(event);
  }
}

void KeyPadEditButton::OnSetCursorPos(int32_t value) {
  CursorPos = std::clamp(value, 0, EwGetStringLength(TextString));
  // Moving the cursor ends the accent mode.
  if (IsLatinMode) EwSignal(OnExitLatinMode, this);
  Refresh();
  // Comes after Refresh, which has just computed the overflow flags that the arrows are set from.
  EwSignal(OnRefreshArrows, this);
}

void KeyPadEditButton::Refresh() {
  ::Button::TextEdit::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XString shown = ShownText();
  // Measured and drawn from the shown string, not TextString, so the cursor also fits when the
  // text is masked.
  if (EwCompString(CaptionText.String, shown) != 0) CaptionText.OnSetString(shown);
  Resources::Font* font = CaptionText.Font;
  int32_t n = EwGetStringLength(shown);
  int32_t cursor = std::clamp(CursorPos, 0, n);
  int32_t textWidth = font && n > 0 ? font->GetTextWidth(shown, 0, n) : 0;
  int32_t before = font && cursor > 0 ? font->GetTextWidth(shown, 0, cursor) : 0;
  // The text starts at the left margin until the cursor would pass the right one; from then on the
  // cursor stays there and the text slides left. With width 194 and margins of 6, 182 pixels are
  // usable: 100 pixels before the cursor put it at 106 and the text at 6, while 200 pixels put it
  // at 188 and the text at -12.
  int32_t cursorX = w - LeftMargin - RightMargin < before ? w - RightMargin : before + LeftMargin;
  int32_t left = cursorX - before;
  CaptionText.OnSetBounds(MakeRect(left, 0, left + std::max(textWidth, 1), h));
  CursorLine.OnSetBounds(MakeRect(cursorX, 0, cursorX + 1, h));
  HasLeftOverflow = left < 0;
  // Taking the text at -12 and 250 pixels wide, it ends at 238, beyond 194, so both arrows are
  // due.
  HasRightOverflow = left + textWidth > w;
  if (IsLatinMode && cursor > 0) {
    // The accent character lies exactly over the one before the cursor: it starts at the width of
    // the text in front of that character and ends at the cursor.
    int32_t start = cursor > 1 ? font->GetTextWidth(shown, 0, cursor - 1) : 0;
    LatinChar.OnSetString(EwStringMiddle(shown, cursor - 1, 1));
    LatinChar.OnSetBounds(MakeRect(left + start, 0, cursorX, h));
  }
}

void KeyPadEditButton::OnSetIsLatinMode(bool value) {
  IsLatinMode = value;
  // Refresh reads the new mode and gives LatinChar its string and place before it becomes visible
  // below.
  Refresh();
  CursorLine.OnSetVisible(!value);
  LatinChar.OnSetVisible(value && CursorPos > 0);
}

void KeyPadEditButton::CursorSlot(XObject*) {
  if (IsLatinMode)
    LatinChar.OnSetVisible(!LatinChar.Visible);
  else
    CursorLine.OnSetVisible(!CursorLine.Visible);
}

// KeyboardForm

KeyboardForm::KeyboardForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
  OnSetBounds(MakeRect(0, 0, 195, 139));
  // The grid gets no time-out action of its own; the surrounding KeyPad sets the time-out value
  // and is told of activity through FocusMove.
  OnTimeOut = XSlot{};
}

// Maps a key index to its character in the current layout, or null when the layout has no such
// key. In accent mode the row of LatinIndex is used: mode 0x12 with LatinIndex 4 and index 2 gives
// e with an acute accent, and index 0 gives the plain e.
XString KeyboardForm::GetItemLabel(int32_t index) const {
  if (index < 0) return nullptr;
  if (IsLatinMode()) {
    if (index >= LatinCount(LatinIndex)) return nullptr;
    const AccentRow& row = kAccents[LatinIndex];
    return Char((KeyboardMode & UpperCase) ? row.upper[index] : row.lower[index]);
  }
  switch (KeyboardMode) {
    case UpperCase:
      if (index < LetterCount) return Char(static_cast<XChar>(u'A' + index));
      return index == LetterCount ? Char(u' ') : nullptr;
    case LowerCase:
      if (index < LetterCount) return Char(static_cast<XChar>(u'a' + index));
      return index == LetterCount ? Char(u' ') : nullptr;
    case Digits:
      // Digits are laid out 1 to 9 and then 0, so index 0 is "1" and index 9 is "0".
      if (index < 9) return Char(static_cast<XChar>(u'1' + index));
      return index == 9 ? Char(u'0') : nullptr;
    case Symbols:
      return index < kSymbolCount ? Char(kSymbols[index]) : nullptr;
    default:
      return nullptr;
  }
}

// The accent bit is tested first, since a combined value such as 0x11 equals none of the plain
// modes. That mode with LatinIndex 0 gives 8 keys, the letter and seven variants. ItemCount must
// be set before LoadKeyboard, which creates that many buttons.
void KeyboardForm::OnSetKeyboardMode(uint8_t mode) {
  KeyboardMode = mode;
  if (IsLatinMode())
    ItemCount = LatinCount(LatinIndex);
  else if (mode == Digits)
    ItemCount = kDigitKeys;
  else if (mode == Symbols)
    ItemCount = kSymbolCount;
  else
    ItemCount = kLetterKeys;
  LoadKeyboard();
}

void KeyboardForm::RemoveAllButtons() {
  for (size_t i = 0; i < Keys.size(); ++i)
    if (Keys[i]->ParentGroup.get() == this) Remove(Keys[i]);
  Keys.clear();
}

KeyPadButton* KeyboardForm::KeyAt(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < Keys.size() ? Keys[static_cast<size_t>(index)] : nullptr;
}

// Replaces all buttons. The labels depend on KeyboardMode and LatinIndex, so both must be set
// before the call.
void KeyboardForm::LoadKeyboard() {
  RemoveAllButtons();
  int32_t count = std::min(ItemCount, kKeysPerRow * kMaxRows);
  for (int32_t i = 0; i < count; ++i) {
    auto* key = Ew::New<KeyPadButton>();
    key->Index = i;
    key->OnSetText(GetItemLabel(i));
    key->OnSetOnActivate(Ew::MakeSlot<&KeyboardForm::DoActivate>(this));
    Keys.push_back(key);
    Add(key, 0);
  }
  // Places the keys at once, because SelectWrap finds neighbours by their positions; the posted
  // signal places them a second time later.
  Refresh();
  EwPostSignal(Ew::MakeSlot<&KeyboardForm::RefreshSlot>(this));
  // With KeyTyped still set, leaving the accent mode returns the focus to the letter last typed.
  // Otherwise the focus goes to the first key.
  if (!KeyTyped) LatinIndex = 0;
  int32_t focus = IsLatinMode() ? 0 : std::clamp(LatinIndex, 0, std::max(count - 1, 0));
  if (KeyPadButton* key = KeyAt(focus)) OnSetFocus(key);
}

void KeyboardForm::Refresh() {
  for (size_t i = 0; i < Keys.size(); ++i) {
    int32_t k = static_cast<int32_t>(i);
    // Key 9 lands in column 2 of row 1, at 56, 28. The pitch leaves one free pixel between keys,
    // so seven columns take 195 pixels, the width of the form.
    int32_t x = (k % kKeysPerRow) * kKeyPitch, y = (k / kKeysPerRow) * kKeyPitch;
    Keys[i]->OnSetBounds(MakeRect(x, y, x + kKeySize, y + kKeySize));
  }
}

XObject* KeyboardForm::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Treats the codes from Up to Right as one unbroken range of the four arrow keys.
  if (!key || !key->IsDown || key->KeyCode < Core::Up || key->KeyCode > Core::Right)
    return Primitives::KeyRoutingForm::HandleEvent(event);
  SelectWrap(key->KeyCode);
  EwSignal(FocusMove, this);
  return this;
}

// Moves the focus within its own row or column and wraps at the ends. In the letter layout the
// last row has only six keys, 21 to 26: Left from 21 goes to 26, and Down from 20 goes to 6, as
// that column ends there.
void KeyboardForm::SelectWrap(uint16_t code) {
  if (Keys.empty()) return;
  auto* focused = Ew::Cast<KeyPadButton>(Focus.get());
  // Without a focused key, Up and Left enter at the last key, Down and Right at the first.
  if (!focused) {
    bool last = code == Core::Up || code == Core::Left;
    OnSetFocus(Keys[last ? Keys.size() - 1 : 0]);
    return;
  }
  bool vertical = code == Core::Up || code == Core::Down;
  bool forward = code == Core::Down || code == Core::Right;
  XPoint at = focused->Bounds.Point1;
  // Keys of the same column (same left edge) or row (same top edge), in order.
  std::vector<KeyPadButton*> line;
  for (size_t i = 0; i < Keys.size(); ++i) {
    XPoint p = Keys[i]->Bounds.Point1;
    if (vertical ? p.X == at.X : p.Y == at.Y) line.push_back(Keys[i]);
  }
  auto place = std::find(line.begin(), line.end(), focused);
  if (line.size() < 2 || place == line.end()) return;
  size_t index = static_cast<size_t>(place - line.begin());
  // Adding the size before subtracting 1 keeps the unsigned value from running below zero at index
  // 0.
  size_t next = forward ? (index + 1) % line.size() : (index + line.size() - 1) % line.size();
  OnSetFocus(line[next]);
}

// Toggles the accent bit, for example 1 to 0x11 and back, and rebuilds the grid. It returns false
// when nothing changed, as for digits, symbols or a letter without variants; after true the caller
// has to run LatinModeChanged.
bool KeyboardForm::SwitchLatinMode() {
  if (IsLatinMode()) {
    OnSetKeyboardMode(static_cast<uint8_t>(KeyboardMode - Accents));
    return true;
  }
  if ((KeyboardMode == UpperCase || KeyboardMode == LowerCase) && LatinCount(LatinIndex) > 0) {
    OnSetKeyboardMode(static_cast<uint8_t>(KeyboardMode + Accents));
    return true;
  }
  return false;
}

void KeyboardForm::DoActivate(XObject* sender) {
  // Signalled before the checks, so a press that types nothing still restarts the time-out.
  EwSignal(FocusMove, this);
  auto* key = Ew::Cast<KeyPadButton>(sender);
  auto* pad = Ew::Cast<KeyPad>(Parent.get());
  if (!key || !pad) return;
  KeyPadEditButton& field = pad->EditField;
  // At the limit nothing is typed, not even an accent in place of a letter.
  if (EwGetStringLength(field.TextString) >= pad->MaxLabelLength) return;
  if (pad->IsLatinMode) {
    field.ReplaceBeforeCursor(key->Text);
  } else {
    // Remembers which letter was typed, so that the accent mode can pick its row. The accent
    // branch leaves it alone, since there the key index counts variants, not letters.
    LatinIndex = key->Index;
    field.Insert(key->Text);
  }
  // From now on yellow may open the accents for this letter; a digit, red or a new layout clears
  // the flag.
  KeyTyped = true;
}

// KeyPad

KeyPad::KeyPad(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_KeyPad;
  Layer = 0x80;
  OnSetTimeOutValue(kKeyPadTimeOut);
  OnSetBounds(MakeRect(0, 0, 240, 216));
  Background.OnSetVisible(false);
  BackgroundFrame.OnSetVisible(true);
  BackgroundFrame.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::KeyPadBg));
  Border.OnSetVisible(false);
  CaptionText.OnSetVisible(false);
  ShowModeIcons();
  for (KeyPadModeButton* mode : {&UpperCaseMode, &LowerCaseMode, &NumberMode, &SymbolMode}) {
    // Icons only: the focus never rests on them.
    mode->OnSetEnabled(false);
    Add(mode, 0);
  }
  Add(&EditField, 0);
  Add(&Keyboard, 0);
  LeftArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::KeyPadLeftArrow));
  LeftArrow.OnSetAutoSize(true);
  LeftArrow.OnSetVisible(false);
  RightArrow.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::KeyPadRightArrow));
  RightArrow.OnSetAutoSize(true);
  RightArrow.OnSetVisible(false);
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
  // These three slots carry news upward: activity in the grid restarts the time-out, and the field
  // reports overflow and the end of the accent mode.
  Keyboard.OnSetFocusMove(Ew::MakeSlot<&KeyPad::ResetTimeout>(this));
  EditField.OnRefreshArrows = Ew::MakeSlot<&KeyPad::RefreshArrows>(this);
  EditField.OnExitLatinMode = Ew::MakeSlot<&KeyPad::ExitLatinMode>(this);
  OnSetFocus(&Keyboard);
  Refresh();
}

void KeyPad::Refresh() {
  BorderWidgetClass::Refresh();
  // Hidden again after the base refresh, as the pad shows no caption.
  CaptionText.OnSetVisible(false);
  // The icons are 18 wide and 19 apart, at 142, 161, 180 and 199; the last ends at 217, level with
  // the right edge of the field at 23 plus 194.
  int32_t x = 142;
  for (KeyPadModeButton* mode : {&UpperCaseMode, &LowerCaseMode, &NumberMode, &SymbolMode}) {
    mode->OnSetBounds(Core::RectAt(mode->Bounds, XPoint{x, 8}));
    x += 19;
  }
  EditField.OnSetBounds(Core::RectAt(EditField.Bounds, XPoint{23, 35}));
  Keyboard.OnSetBounds(Core::RectAt(Keyboard.Bounds, XPoint{23, 70}));
  LeftArrow.OnSetBounds(Core::RectAt(LeftArrow.Bounds, XPoint{3, 35}));
  RightArrow.OnSetBounds(Core::RectAt(RightArrow.Bounds, XPoint{220, 34}));
}

// Applies the opener's settings, then builds the first grid. Without a UserRefInt parameter the
// defaults stay and Opener remains empty, so NotifyLabelChanged delivers nothing.
void KeyPad::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  auto* open = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  if (open) {
    // The flag works in reverse: when set, it forbids accents.
    AllowLatin = !open->Flag;
    // Zero or a negative value keeps the default limit.
    if (open->Value > 0) OnSetMaxLabelLength(open->Value);
    // Set before the text, so that the label is already masked when it is first shown.
    EditField.OnSetSecret(open->Secret);
    EditField.OnSetLabel(open->Text);
    Opener = open->Trigger.get();
  }
  EditField.OnSetCursorPos(EwGetStringLength(EditField.TextString));
  // Paired with UnRegister in Close.
  MainApp::Messages()->Register(this);
  UpdateHelp(AllowLatin);
  Keyboard.Initialize(Primitives::NewRoutingParameter(this));
  // Creates the buttons; until this call the grid is empty. The mode agrees with the pad's own
  // initial KeyboardMode, from which the icons were drawn.
  Keyboard.OnSetKeyboardMode(KeyboardForm::UpperCase);
}

void KeyPad::Close() {
  BorderWidgetClass::Close();
  MainApp::Messages()->UnRegister(this);
}

// Both copies must change together: the grid tests MaxLabelLength, while digits typed directly are
// tested against the field's own limit.
void KeyPad::OnSetMaxLabelLength(int32_t value) {
  MaxLabelLength = value;
  EditField.OnSetMaxLength(value);
}

void KeyPad::OnSetIsLatinMode(bool value) {
  IsLatinMode = value;
  EditField.OnSetIsLatinMode(value);
}

XObject* KeyPad::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return BorderWidgetClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (KeyPadIsDigit(code) || code == Core::Red) {
    // After a digit or a deletion the grid's remembered letter no longer fits the character before
    // the cursor, so yellow has no effect until another key is typed.
    Keyboard.KeyTyped = false;
    EditField.HandleEvent(event);
  } else if (code == Core::Green) {
    // Green is consumed but ignored during accents, so SwitchKeyboardMode always starts from a
    // plain layout.
    if (!IsLatinMode) SwitchKeyboardMode();
  } else if (code == Core::Yellow) {
    if (AllowLatin && Keyboard.KeyTyped && Keyboard.SwitchLatinMode()) LatinModeChanged();
  } else if (code == Core::Blue) {
    // Blue accepts and return cancels. Both notify first, then close, and skip the time-out
    // restart below.
    NotifyLabelChanged(true);
    Close();
    return this;
  } else if (code == Core::Return) {
    NotifyLabelChanged(false);
    Close();
    return this;
  } else if (code == Core::SkipBack || code == Core::SkipForward || code == Core::Rewind ||
             code == Core::FastForward) {
    EditField.HandleEvent(event);
  } else {
    return BorderWidgetClass::HandleEvent(event);
  }
  ResetTimeout(this);
  return this;
}

void KeyPad::LatinModeChanged() {
  bool on = Keyboard.IsLatinMode();
  // The accent hint disappears while the accents are shown and comes back afterwards if they are
  // allowed.
  UpdateHelp(!on && AllowLatin);
  OnSetIsLatinMode(on);
}

void KeyPad::SwitchKeyboardMode() {
  // Each layout is one bit, so doubling steps through 1, 2, 4 and 8, and from 8 it starts again at
  // 1. The accent bit exists only in the grid's copy of the mode.
  KeyboardMode = KeyboardMode >= KeyboardForm::Symbols ? KeyboardForm::UpperCase
                                                       : static_cast<uint8_t>(KeyboardMode * 2);
  ShowModeIcons();
  // Cleared first: a new layout starts on its first key.
  Keyboard.KeyTyped = false;
  Keyboard.OnSetKeyboardMode(KeyboardMode);
  bool letters = KeyboardMode == KeyboardForm::UpperCase || KeyboardMode == KeyboardForm::LowerCase;
  UpdateHelp(letters && AllowLatin);
}

void KeyPad::ShowModeIcons() {
  SetIcon(UpperCaseMode, KeyboardMode == KeyboardForm::UpperCase ? Bitmaps::KeyPadUpperAFocus : Bitmaps::KeyPadUpperA);
  SetIcon(LowerCaseMode, KeyboardMode == KeyboardForm::LowerCase ? Bitmaps::KeyPadLowerAFocus : Bitmaps::KeyPadLowerA);
  SetIcon(NumberMode, KeyboardMode == KeyboardForm::Digits ? Bitmaps::KeyPadNumFocus : Bitmaps::KeyPadNum);
  SetIcon(SymbolMode, KeyboardMode == KeyboardForm::Symbols ? Bitmaps::KeyPadSymbolFocus : Bitmaps::KeyPadSymbol);
}

// Joins the hints with commas, the accent hint just before the last one, and adds the yellow key
// to the flags only with it. Without an owning subsystem there is nowhere to show help.
void KeyPad::UpdateHelp(bool accentHelp) {
  if (!OwnerSubSystem) return;
  XString help = Strings::Text(Strings::SID_CURSOR);
  std::vector<const XVariant<XStringConst>*> items = {&Strings::SID_INPUT, &Strings::SID_ENTER, &Strings::SID_DELETE,
                                                       &Strings::SID_MODE};
  if (accentHelp) items.push_back(&Strings::SID_ACCENTS);
  items.push_back(&Strings::SID_DONE);
  for (const XVariant<XStringConst>* item : items)
    help = EwConcatString(EwConcatStringChar(help, u','), Strings::Text(*item));
  OwnerSubSystem->UpdateHelp(accentHelp ? kHelp | HelpYellow : kHelp, help);
}

// Both outcomes send the same message id; the receiver tells them apart by Object, which is set
// only on acceptance. An accepted empty text still carries an object.
void KeyPad::NotifyLabelChanged(bool accept) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_LABEL_CHANGE;
  if (accept) {
    auto* text = Ew::New<Structures::RefString>();
    text->Value = EditField.TextString;
    message->Object = text;
  }
  // Only the screen that opened the keyboard hears the text, and only while
  // it still waits for it.
  XObject* opener = Opener;
  if (!opener || !IsRegistered(opener)) return;
  // The opener may be a form or a group, tried in that order; for an object of neither type the
  // message is dropped.
  if (auto* form = Ew::Cast<Primitives::KeyRoutingForm>(opener))
    form->HandleMessage(message);
  else if (auto* group = Ew::Cast<Primitives::KeyRoutingGroup>(opener))
    group->HandleMessage(message);
}

void KeyPad::RefreshArrows(XObject*) {
  LeftArrow.OnSetVisible(EditField.HasLeftOverflow);
  RightArrow.OnSetVisible(EditField.HasRightOverflow);
}

void KeyPad::ExitLatinMode(XObject*) {
  // SwitchLatinMode is a toggle, but the field signals only while its accent flag is set, so here
  // it switches off. LatinModeChanged then clears that flag, which keeps later cursor moves from
  // signalling again.
  if (Keyboard.SwitchLatinMode()) LatinModeChanged();
}

}  // namespace NonMenuSystem
