// The button family: a key-routing control with four looks (disabled,
// nonfocused, default, focused) that can drive a shared focus frame and navigator.
#pragma once

#include "runtime/ewstring.h"
#include "units/Cursor/Cursor.h"
#include "units/Primitives/KeyRouting.h"
#include "units/Resources/Bitmap.h"
#include "units/Resources/Font.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Button {

// The values index the frame table in Button::RefreshCtrlState and bound its range check, so they
// must stay contiguous from 0.
enum CtrlLook : int32_t { Disabled = 0, Nonfocused = 1, Default = 2, Focused = 3 };

// Holds the current properties and the four sets of look values, but has no views of its own.
// Derived classes make the properties visible by overriding the setters.
class ButtonClass : public Primitives::KeyRoutingCtrl {
  EW_CLASS()
 public:
  ButtonClass(XObject* link, XHandle argument) : Primitives::KeyRoutingCtrl(link, argument) {}

  void HandleFocus(bool focused) override;
  // Applies the look at once; other code normally goes through PostRefresh so that several changes
  // share one pass.
  void Refresh() override;
  // This setter and the four after it only store the value here. Refresh reaches them through
  // RefreshCtrlState, so a value set directly on a look-dependent property lasts until the next
  // refresh; Text is not part of a look and stays.
  virtual void OnSetText(XString value) { Text = value; }
  virtual void OnSetTextFont(Resources::Font* value) { TextFont = value; }
  virtual void OnSetTextColor(XColor value) { TextColor = value; }
  virtual void OnSetBackgroundColor(XColor value) { BackgroundColor = value; }
  virtual void OnSetBackgroundBitmap(Resources::Bitmap* value) { BackgroundBitmap = value; }
  virtual void OnSetIsDisabled(bool value);
  // Copies one look into the current properties. Overrides call the base version first and then
  // add what they show themselves.
  virtual void RefreshCtrlState(int32_t state);

  // Queues one Refresh for the next cycle, however often it is asked for.
  void PostRefresh();
  // Target of the signal posted by PostRefresh; the sender is not used.
  void RefreshSlot(XObject* sender);
  // Marks the control for the Default look, which shows only while it is its group's Focus but off
  // the focus path.
  void OnSetIsDefault(bool value);

  bool OnGetIsDisabled() const { return IsDisabled; }
  bool OnGetIsDefault() const { return IsDefault; }
  Resources::Bitmap* OnGetBackgroundBitmap() const { return BackgroundBitmap; }
  XColor OnGetBackgroundColor() const { return BackgroundColor; }
  XColor OnGetTextColor() const { return TextColor; }
  Resources::Font* OnGetTextFont() const { return TextFont; }
  XString OnGetText() const { return Text; }
  // The frame may be null. It is placed and shown at the next Refresh, not by this call.
  void OnSetFocusFrame(Cursor::FocusFrameClass* value) { FocusFrame = value; }
  Cursor::FocusFrameClass* OnGetFocusFrame() const { return FocusFrame; }
  void OnSetNavigator(Cursor::NavigatorClass* value) { Navigator = value; }
  Cursor::NavigatorClass* OnGetNavigator() const { return Navigator; }

// Declares bitmap, background colour, text colour and font of one look, with their accessors. The
// setters only store: a new value shows once RefreshCtrlState next runs for that look, so call
// PostRefresh after changing a visible one. The member names are built from the state's name,
// which RefreshCtrlState spells out case by case.
#define TV_BUTTON_LOOK(State)                                                                   \
  void OnSet##State##_Bitmap(Resources::Bitmap* value) { State##_Bitmap = value; }              \
  Resources::Bitmap* OnGet##State##_Bitmap() const { return State##_Bitmap; }                   \
  void OnSet##State##_BackgroundColor(XColor value) { State##_BackgroundColor = value; }        \
  XColor OnGet##State##_BackgroundColor() const { return State##_BackgroundColor; }             \
  void OnSet##State##_TextColor(XColor value) { State##_TextColor = value; }                    \
  XColor OnGet##State##_TextColor() const { return State##_TextColor; }                         \
  void OnSet##State##_TextFont(Resources::Font* value) { State##_TextFont = value; }            \
  Resources::Font* OnGet##State##_TextFont() const { return State##_TextFont; }                 \
  Ew::Ref<Resources::Bitmap> State##_Bitmap;                                                    \
  XColor State##_BackgroundColor{0, 0, 0, 0};                                                   \
  XColor State##_TextColor{0, 0, 0, 0};                                                         \
  Ew::Ref<Resources::Font> State##_TextFont;
  // A further look would need its value in CtrlLook, a line here, a case in each RefreshCtrlState
  // switch and an entry in the frame table.
  TV_BUTTON_LOOK(Disabled)
  TV_BUTTON_LOOK(Nonfocused)
  TV_BUTTON_LOOK(Default)
  TV_BUTTON_LOOK(Focused)
#undef TV_BUTTON_LOOK

  bool IsDisabled = false;
  bool IsDefault = false;
  // The properties from here to TextFont hold the look applied last, not a setting of their own.
  Ew::Ref<Resources::Bitmap> BackgroundBitmap;
  XColor BackgroundColor{0, 0, 0, 0};
  XColor TextColor{0, 0, 0, 0};
  Ew::Ref<Resources::Font> TextFont;
  Ew::String Text;
  Ew::Ref<Cursor::FocusFrameClass> FocusFrame;
  Ew::Ref<Cursor::NavigatorClass> Navigator;
};

// Shows the properties of ButtonClass with four stacked views: nine-part frame, image, colour and
// caption.
class Button : public ButtonClass {
  EW_CLASS()
 public:
  Button(XObject* link, XHandle argument);

  // Queues a new layout when the size changes, not on a mere move.
  void OnSetBounds(XRect value) override;
  void Refresh() override;
  void OnSetText(XString value) override;
  void OnSetTextFont(Resources::Font* value) override;
  void OnSetTextColor(XColor value) override;
  void OnSetBackgroundColor(XColor value) override;
  // Sends the bitmap to the frame or the image view, depending on whether its frame size divides
  // by three; null empties both.
  void OnSetBackgroundBitmap(Resources::Bitmap* value) override;
  void RefreshCtrlState(int32_t state) override;

  // Turn this on when one bitmap carries all four looks as frames. It has an effect only while
  // BackgroundFrame holds a bitmap.
  void OnSetUseBgImageFrame(bool value) { UseBgImageFrame = value; }
  bool OnGetUseBgImageFrame() const { return UseBgImageFrame; }
  void OnSetTextAlignH(uint16_t value);
  uint16_t OnGetTextAlignH() const { return TextAlignH; }
  // Used by Refresh and only when TextAlignH is 0. The setter queues no refresh itself.
  void OnSetTextGap(int32_t value) { TextGap = value; }
  int32_t OnGetTextGap() const { return TextGap; }

  bool UseBgImageFrame = false;
  uint16_t TextAlignH = 1;
  // The views are members, so they live exactly as long as the button; the constructor adds them
  // to the group.
  Views::Frame BackgroundFrame{this, 0};
  Views::Image BackgroundImage{this, 0};
  Views::Rectangle BackgroundRect{this, 0};
  Views::Text CaptionText{this, 0};
  int32_t TextGap = 0;
};

// Adds a centred icon that changes with the look.
class IconButton : public Button {
  EW_CLASS()
 public:
  IconButton(XObject* link, XHandle argument);

  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;
  // Sets the icon on view. RefreshCtrlState calls it with the look's icon, so a lasting change
  // belongs in the icon of each look.
  virtual void OnSetIcon(Resources::Bitmap* value);
  virtual void OnSetTextAlpha(uint8_t value) { TextAlpha = value; }

  uint8_t OnGetTextAlpha() const { return TextAlpha; }
  Resources::Bitmap* OnGetIcon() const { return Icon; }
  // The four look icons are stored without a refresh and picked up when their look is next
  // applied.
  void OnSetDefault_Icon(Resources::Bitmap* value) { Default_Icon = value; }
  void OnSetDisabled_Icon(Resources::Bitmap* value) { Disabled_Icon = value; }
  void OnSetNonfocused_Icon(Resources::Bitmap* value) { Nonfocused_Icon = value; }
  void OnSetFocused_Icon(Resources::Bitmap* value) { Focused_Icon = value; }

  uint8_t TextAlpha = 0;
  Ew::Ref<Resources::Bitmap> Default_Icon;
  // The icon applied last, copied from one of the four look icons.
  Ew::Ref<Resources::Bitmap> Icon;
  Ew::Ref<Resources::Bitmap> Disabled_Icon;
  Ew::Ref<Resources::Bitmap> Nonfocused_Icon;
  Ew::Ref<Resources::Bitmap> Focused_Icon;
  Views::Image IconImage{this, 0};
};

// Toggles on ActivateKey and shows its state by putting one bitmap into all four look icons.
class CheckBox : public IconButton {
  EW_CLASS()
 public:
  CheckBox(XObject* link, XHandle argument) : IconButton(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;

  // Always reloads the icons and queues a refresh, even when the value stays the same.
  void OnSetIsChecked(bool value);
  bool OnGetIsChecked() const { return IsChecked; }
  // Set both bitmaps before calling OnSetIsChecked, which reads them at that moment; a bitmap
  // replaced later appears only after the next such call.
  void OnSetUnCheck_Bitmap(Resources::Bitmap* value) { UnCheck_Bitmap = value; }
  void OnSetChecked_Bitmap(Resources::Bitmap* value) { Checked_Bitmap = value; }

  bool IsChecked = false;
  Ew::Ref<Resources::Bitmap> UnCheck_Bitmap;
  Ew::Ref<Resources::Bitmap> Checked_Bitmap;
};

// An integer between Minimum and Maximum, stepped by two keys or typed digit by digit.
class NumberSpinner : public Button {
  EW_CLASS()
 public:
  NumberSpinner(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Appends the digit to the number being typed or starts a new one, then restarts VerifyTimer.
  virtual void processDigit(int32_t digit);

  // Minimum and Maximum limit each other, so order matters. To go from 0..10 to 20..30, set
  // Maximum first; setting Minimum to 20 first would hold it at 10. Neither setter adjusts
  // Current.
  void OnSetMinimum(int32_t value);
  void OnSetMaximum(int32_t value);
  void OnSetStep(int32_t value);
  // Brings the value into range and updates the text, but does not signal OnValueChange; the key
  // handling does that.
  void OnSetCurrent(int32_t value);
  void UpdateStringText();
  // Ends a digit entry when VerifyTimer fires.
  void verifySlot(XObject* sender);

  void OnSetWrapAround(bool value) { WrapAround = value; }
  void OnSetIsLengthFixed(bool value) { IsLengthFixed = value; }
  void OnSetDefaultValue(int32_t value) { DefaultValue = value; }
  void OnSetIncreaseKey(uint16_t value) { IncreaseKey = value; }
  void OnSetDecreaseKey(uint16_t value) { DecreaseKey = value; }
  void OnSetHasLeadingZeros(bool value) { HasLeadingZeros = value; }
  void OnSetOnValueChange(XSlot value) { OnValueChange = value; }
  bool OnGetHasLeadingZeros() const { return HasLeadingZeros; }
  bool OnGetWrapAround() const { return WrapAround; }
  bool OnGetIsLengthFixed() const { return IsLengthFixed; }
  uint16_t OnGetDecreaseKey() const { return DecreaseKey; }
  uint16_t OnGetIncreaseKey() const { return IncreaseKey; }
  int32_t OnGetMinimum() const { return Minimum; }
  int32_t OnGetMaximum() const { return Maximum; }
  int32_t OnGetCurrent() const { return Current; }
  int32_t OnGetStep() const { return Step; }
  XSlot OnGetOnValueChange() const { return OnValueChange; }
  int32_t OnGetDefaultValue() const { return DefaultValue; }

  // Pads the text to the digit count of Maximum, so 7 under a maximum of 999 reads "007".
  bool HasLeadingZeros = true;
  // True from a typed digit until the next key press. Meanwhile OnSetCurrent may keep a value
  // below Minimum if WrapAround is off.
  bool DigitEntryActive = false;
  bool WrapAround = false;
  bool IsLengthFixed = false;
  uint16_t DecreaseKey = Core::Down;
  uint16_t IncreaseKey = Core::Up;
  int32_t Minimum = 0;
  int32_t Maximum = 9999;
  int32_t Current = 0;
  int32_t Step = 1;
  XSlot OnValueChange;
  // Replaces a typed value that is still out of range when the timer fires. It is not checked
  // against the range when set.
  int32_t DefaultValue = 0;
  // Its Enabled flag also tells processDigit that an entry is still open.
  Core::Timer VerifyTimer{this, 0};
};

// An index into twelve owner-filled texts, stepped by two keys.
class TextSpinner : public Button {
  EW_CLASS()
 public:
  // Size of ItemTexts; the highest usable index is 11.
  static constexpr int32_t kItemCount = 12;

  TextSpinner(XObject* link, XHandle argument) : Button(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;

  // Shows the text stored at that index at the time of the call, so fill ItemTexts first and call
  // this again after changing the shown one.
  void OnSetCurrent(int32_t value);
  void OnSetWrapAround(bool value) { WrapAround = value; }
  void OnSetDecreaseKey(uint16_t value) { DecreaseKey = value; }
  void OnSetIncreaseKey(uint16_t value) { IncreaseKey = value; }
  // Stored unchecked, as are Maximum and Step: the owner keeps Minimum no greater than Maximum and
  // both within the table.
  void OnSetMinimum(int32_t value) { Minimum = value; }
  void OnSetMaximum(int32_t value) { Maximum = value; }
  void OnSetStep(int32_t value) { Step = value; }
  void OnSetOnValueChange(XSlot value) { OnValueChange = value; }
  bool OnGetWrapAround() const { return WrapAround; }
  uint16_t OnGetDecreaseKey() const { return DecreaseKey; }
  uint16_t OnGetIncreaseKey() const { return IncreaseKey; }
  int32_t OnGetMinimum() const { return Minimum; }
  int32_t OnGetMaximum() const { return Maximum; }
  int32_t OnGetCurrent() const { return Current; }
  int32_t OnGetStep() const { return Step; }
  XSlot OnGetOnValueChange() const { return OnValueChange; }

  bool WrapAround = false;
  uint16_t DecreaseKey = Core::Down;
  uint16_t IncreaseKey = Core::Up;
  int32_t Minimum = 0;
  int32_t Maximum = kItemCount - 1;
  int32_t Current = 0;
  int32_t Step = 1;
  XSlot OnValueChange;
  Ew::String ItemTexts[kItemCount];
};

// Digits with an optional decimal dot, typed with the digit keys.
class TextEdit : public Button {
  EW_CLASS()
 public:
  TextEdit(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Hook that may change the text before it is stored; the default restarts an entry that has
  // grown too long.
  virtual XString HandleNumber(XString text);

  // Stores the text and shows it, with the cursor while there is room. It sends no TextChanged.
  void OnSetTextString(XString value);
  XString OnGetTextString() const { return TextString; }
  void ClearText();
  void OnSetEnableEraseKey(bool value) { EnableEraseKey = value; }
  // While this is off, keys pass on to the base class.
  void OnSetEditModeEnabled(bool value) { EditModeEnabled = value; }
  void OnSetSupportDot(bool value) { SupportDot = value; }
  void OnSetEraseKey(uint16_t value) { EraseKey = value; }
  void OnSetMaxLength(int32_t value) { MaxLength = value; }
  void OnSetCursorString(XString value) { CursorString = value; }
  void OnSetTextChanged(XSlot value) { TextChanged = value; }
  void OnSetDotString(XString value) { DotString = value; }
  bool OnGetEnableEraseKey() const { return EnableEraseKey; }
  bool OnGetEditModeEnabled() const { return EditModeEnabled; }
  bool OnGetSupportDot() const { return SupportDot; }
  uint16_t OnGetEraseKey() const { return EraseKey; }
  int32_t OnGetMaxLength() const { return MaxLength; }
  XString OnGetCursorString() const { return CursorString; }
  XSlot OnGetTextChanged() const { return TextChanged; }
  XString OnGetDotString() const { return DotString; }

  bool EnableEraseKey = true;
  bool EditModeEnabled = false;
  bool SupportDot = false;
  uint16_t EraseKey = Core::Left;
  // Counts characters without the dot, so 4 allows "1234" and also "12.34".
  int32_t MaxLength = 4;
  Ew::String CursorString;
  // The plain entry without the cursor; the inherited Text holds what is displayed.
  Ew::String TextString;
  XSlot TextChanged;
  Ew::String DotString;
};

}  // namespace Button
