// The product's look for the generic controls: dialog buttons, check boxes,
// focus frames, sliders, the scroll bar and the scrolling text page.
#pragma once

#include "runtime/ewstring.h"
#include "units/Button/Button.h"
#include "units/Cursor/Cursor.h"
#include "units/Forms/Accessories.h"
#include "units/Forms/ScrollForm.h"
#include "units/Progress/Progress.h"
#include "units/Views/Image.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace SkinBin {

// Help-bar icons of a focused check box or option row: OK and Return.
inline constexpr int32_t HelpMaskOkReturn = 0x40200;

// The dialog push button.
class Button : public ::Button::Button {
  EW_CLASS()
 public:
  Button(XObject* link, XHandle argument);

  void Refresh() override;

  void OnSetHelpString(XString value) { HelpString = value; }
  XString OnGetHelpString() const { return HelpString; }
  void OnSetHelpMask(int32_t value) { HelpMask = value; }
  int32_t OnGetHelpMask() const { return HelpMask; }

  Ew::String HelpString;
  int32_t HelpMask = 0;
};

// A button that shows a colour swatch inside its frame.
class ColorButton : public ::Button::Button {
  EW_CLASS()
 public:
  ColorButton(XObject* link, XHandle argument);

  void Refresh() override;

  void OnSetColor(XColor value);
  XColor OnGetColor() const { return Color; }

  Views::Rectangle Swatch{this, 0};
  int32_t SwatchInset = 5;
  XColor Color{255, 0, 0, 255};
};

class CheckBoxButton : public ::Button::CheckBox {
  EW_CLASS()
 public:
  CheckBoxButton(XObject* link, XHandle argument);

  void OnSetHelpString(XString value) { HelpString = value; }
  XString OnGetHelpString() const { return HelpString; }
  void OnSetHelpMask(int32_t value) { HelpMask = value; }
  int32_t OnGetHelpMask() const { return HelpMask; }

  Ew::String HelpString;
  int32_t HelpMask = HelpMaskOkReturn;
};

class CheckBoxWithCaption : public CheckBoxButton {
  EW_CLASS()
 public:
  CheckBoxWithCaption(XObject* link, XHandle argument);

  void Refresh() override;
  void RefreshCtrlState(int32_t state) override;
};

// Reaches one pixel past the area on the left and on the right.
class FocusFrame : public Cursor::FocusFrame {
  EW_CLASS()
 public:
  FocusFrame(XObject* link, XHandle argument);

  void Refresh(XObject* sender = nullptr) override;
};

// The focus frame of the channel browser.
class CBFocusFrame : public Cursor::FocusFrame {
  EW_CLASS()
 public:
  CBFocusFrame(XObject* link, XHandle argument);
};

// The up and down arrows of the base-colour adjustment.
class Navigator : public Cursor::Navigator {
  EW_CLASS()
 public:
  Navigator(XObject* link, XHandle argument);
};

// The slider bar: a knob on a framed groove.
class Progress : public ::Progress::Progress {
  EW_CLASS()
 public:
  Progress(XObject* link, XHandle argument);

  Views::Rectangle Rectangle1{this, 0};
  Views::Rectangle Rectangle2{this, 0};
};

// The framed slider: a red bar growing in a groove.
class ProgressWyr : public ::Progress::Progress {
  EW_CLASS()
 public:
  ProgressWyr(XObject* link, XHandle argument);

  void Refresh() override;

  Views::Rectangle Rectangle1{this, 0};
  Views::Rectangle Rectangle2{this, 0};
};

// A vertical bar drawn from four images.
class ScrollBar : public Forms::ScrollBar {
  EW_CLASS()
 public:
  ScrollBar(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void ArrangeTracker(int32_t pos, int32_t page, int32_t content) override;

  Views::Image Background{this, 0};
  Views::Image UpArrow{this, 0};
  Views::Image DownArrow{this, 0};
  Views::Image Thumb{this, 0};
};

// A multi-line text that starts drawing from a remembered line instead of
// walking a long text from its first line on every frame.
class MultilineText : public Views::MultilineText {
  EW_CLASS()
 public:
  static constexpr int32_t CacheSize = 100;

  MultilineText(XObject* link, XHandle argument);

  void Draw(Graphics::Canvas* canvas, XRect clip, XPoint offset) override;
  // A new wrap invalidates every remembered start.
  void WrapString() override;

  void ClearStartCache();
  // Off: every draw walks from the first line (for comparison).
  void OnSetUseStartCache(bool value) { UseStartCache = value; }

  // Draws the records from position `at` on, the first with its top at
  // `top`, line by line as the base class does.
  void DrawLines(Graphics::Canvas* canvas, XRect area, XRect bounds, int32_t at, int32_t top);

  int32_t LastTop = 0;
  int32_t LastLineY = 0;
  int32_t LastPos = 0;
  int32_t CacheTop[CacheSize];
  int32_t CacheLineY[CacheSize];
  int32_t CachePos[CacheSize];
  bool UseStartCache = true;
};

// A page of text scrolled by the arrow and page keys.
class TextForm : public Forms::ScrollForm {
  EW_CLASS()
 public:
  TextForm(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void OnSetBounds(XRect value) override;

  XRect GetTextViewArea();
  void OnSetString(XString value);
  XString OnGetString() const { return String; }
  void OnSetFont(Resources::Font* value);
  Resources::Font* OnGetFont() const { return Font; }
  void OnSetColor(XColor value);
  XColor OnGetColor() const { return Color; }
  void OnSetAlignH(uint16_t value);
  uint16_t OnGetAlignH() const { return AlignH; }
  void OnSetShadow(int32_t value);
  int32_t OnGetShadow() const { return Shadow; }
  void OnSetShadowColor(XColor value);
  XColor OnGetShadowColor() const { return ShadowColor; }
  void OnSetPageDownKey(uint16_t value) { PageDownKey = value; }
  uint16_t OnGetPageDownKey() const { return PageDownKey; }
  void OnSetPageUpKey(uint16_t value) { PageUpKey = value; }
  uint16_t OnGetPageUpKey() const { return PageUpKey; }
  void OnSetOnResetTimeout(XSlot value) { OnResetTimeout = value; }
  XSlot OnGetOnResetTimeout() const { return OnResetTimeout; }

  uint16_t PageDownKey = 0;
  uint16_t PageUpKey = 0;
  uint16_t AlignH = 0;
  MultilineText TextView{this, 0};
  Ew::Ref<Resources::Font> Font;
  Ew::String String;
  XColor Color{255, 255, 255, 255};
  int32_t Shadow = 0;
  XColor ShadowColor{0, 0, 0, 64};
  XSlot OnResetTimeout;
};

}  // namespace SkinBin
