// The on-screen keyboard: a one-line text field with a cursor, a grid of
// character keys in four layouts (upper case, lower case, digits, symbols),
// an accent mode for the letter just typed, and the colour keys that switch
// layouts, delete and finish. The result goes back to the screen that opened
// the keyboard, and to no other.
#pragma once

#include "units/Core/Timer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

class KeyPad;

// One character key.
class KeyPadButton : public SkinBin::Button {
  EW_CLASS()
 public:
  KeyPadButton(XObject* link, XHandle argument);

  void Refresh() override;

  int32_t Index = 0;
};

// A layout indicator: an icon over the whole button, never focused.
class KeyPadModeButton : public ::Button::IconButton {
  EW_CLASS()
 public:
  KeyPadModeButton(XObject* link, XHandle argument);

  void Refresh() override;
};

// The text being typed. It scrolls sideways so that the cursor stays inside.
class KeyPadEditButton : public ::Button::TextEdit {
  EW_CLASS()
 public:
  static constexpr int32_t RevealTime = 1000;

  KeyPadEditButton(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  void OnSetLabel(XString value);
  XString OnGetLabel() const { return TextString; }
  void OnSetCursorPos(int32_t value);
  int32_t OnGetCursorPos() const { return CursorPos; }
  void OnSetIsLatinMode(bool value);
  // Shows the text masked; the character just typed stays readable a moment.
  void OnSetSecret(bool value);
  // Puts text in at the cursor and moves the cursor behind it.
  void Insert(XString text);
  // Replaces the character before the cursor; the cursor stays.
  void ReplaceBeforeCursor(XString text);
  // What the field shows: the text, or its mask.
  XString ShownText() const;
  void CursorSlot(XObject* sender);
  void HideTypedCharacter(XObject* sender);

  bool IsLatinMode = false;
  bool HasRightOverflow = false;
  bool HasLeftOverflow = false;
  int32_t LeftMargin = 6;
  int32_t RightMargin = 6;
  int32_t CursorPos = 0;
  Views::Rectangle CursorLine{this, 0};
  Core::Timer CursorTimer{this, 0};
  XSlot OnRefreshArrows;
  Views::Text LatinChar{this, 0};
  XSlot OnExitLatinMode;
  bool Secret = false;
  // The character shown unmasked until RevealTimer runs out; -1 for none.
  int32_t RevealIndex = -1;
  Core::Timer RevealTimer{this, 0};

 private:
  void Edited(int32_t cursor);
};

// The grid of character keys.
class KeyboardForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  static constexpr uint8_t UpperCase = 1;
  static constexpr uint8_t LowerCase = 2;
  static constexpr uint8_t Digits = 4;
  static constexpr uint8_t Symbols = 8;
  static constexpr uint8_t Accents = 0x10;
  static constexpr int32_t LetterCount = 26;
  static constexpr int32_t AccentColumns = 12;

  KeyboardForm(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  void OnSetKeyboardMode(uint8_t mode);
  uint8_t OnGetKeyboardMode() const { return KeyboardMode; }
  void LoadKeyboard();
  XString GetItemLabel(int32_t index) const;
  void SelectWrap(uint16_t code);
  bool SwitchLatinMode();
  void DoActivate(XObject* sender);
  void RemoveAllButtons();
  bool IsLatinMode() const { return (KeyboardMode & Accents) != 0; }
  KeyPadButton* KeyAt(int32_t index);
  void OnSetFocusMove(XSlot value) { FocusMove = value; }

  bool KeyTyped = false;
  uint8_t KeyboardMode = UpperCase;
  int32_t ItemCount = 0;
  int32_t LatinIndex = 0;
  XSlot FocusMove;
  Ew::RefList<KeyPadButton> Keys;

 private:
  void RefreshSlot(XObject*) { Refresh(); }
};

class KeyPad : public BorderWidgetClass {
  EW_CLASS()
 public:
  // The longest input label.
  static constexpr int32_t LabelLength = 10;

  KeyPad(XObject* link, XHandle argument);

  // Takes the accent flag, the longest text, the first text, whether it is
  // secret and who waits for it from a SkinBin::UserRefInt parameter.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void Close() override;

  void SwitchKeyboardMode();
  // The result goes to the screen that opened the keyboard, with the text
  // when accepted and without when cancelled.
  void NotifyLabelChanged(bool accept);
  void UpdateHelp(bool accentHelp);
  void RefreshArrows(XObject* sender);
  void ExitLatinMode(XObject* sender);

  XString OnGetLabelString() const { return EditField.TextString; }
  void OnSetLabelString(XString value) { EditField.OnSetLabel(value); }
  int32_t OnGetCursorPos() const { return EditField.CursorPos; }
  void OnSetCursorPos(int32_t value) { EditField.OnSetCursorPos(value); }
  int32_t OnGetMaxLabelLength() const { return MaxLabelLength; }
  void OnSetMaxLabelLength(int32_t value);
  uint8_t OnGetKeyboardMode() const { return KeyboardMode; }
  bool OnGetIsLatinMode() const { return IsLatinMode; }
  void OnSetIsLatinMode(bool value);

  bool AllowLatin = true;
  bool IsLatinMode = false;
  uint8_t KeyboardMode = KeyboardForm::UpperCase;
  KeyPadModeButton UpperCaseMode{this, 0};
  KeyPadModeButton LowerCaseMode{this, 0};
  KeyPadModeButton NumberMode{this, 0};
  KeyPadModeButton SymbolMode{this, 0};
  KeyPadEditButton EditField{this, 0};
  int32_t MaxLabelLength = 100;
  KeyboardForm Keyboard{this, 0};
  Views::Image LeftArrow{this, 0};
  Views::Image RightArrow{this, 0};
  // The screen that opened the keyboard and waits for its result.
  Ew::Ref<XObject> Opener;

 private:
  void ShowModeIcons();
  // After yellow or a cursor move: the help and the field follow the grid.
  void LatinModeChanged();
};

}  // namespace NonMenuSystem
