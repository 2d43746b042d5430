// The 3D pop-ups: the choice of 2D to 3D or 3D on the 3D key, of 3D or 2D
// when 3D video is detected, of the frame format of a 2D-coded input, the
// mode icon that confirms the display mode, and the 3D safety notice.
#pragma once

#include <initializer_list>

#include "units/Button/Button.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/Views/Image.h"
#include "units/Views/Text.h"

namespace ThreeD {

// A text of the 3D screens in the current language.
XString Text3D(const XVariant<XStringConst>& text);
// Texts of several lines, joined by line breaks.
XString JoinLines(std::initializer_list<const XVariant<XStringConst>*> lines);

// The base of the choice pop-ups: a caption, a line of text, two buttons.
class SelectMode : public NonMenuSystem::BorderWidgetClass {
  EW_CLASS()
 public:
  SelectMode(XObject* link, XHandle argument);

  // Left and Right move between the buttons, round at the ends; Exit fires OnExit.
  XObject* HandleEvent(Core::Event* event) override;
  // The help bar, when a pop-up subsystem owns the pop-up.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  void OnSetOnExit(XSlot value) { OnExit = value; }
  XSlot OnGetOnExit() const { return OnExit; }

  Views::MultilineText MessageText{this, 0};
  XSlot OnExit;

 protected:
  // Sets up a button of the choice: its place and its two icons.
  void SetUpButton(::Button::IconButton& button, XRect bounds, const XVariant<XResourceData>& normal,
                   const XVariant<XResourceData>& focused);
};

// The button of the format choice: an icon with its caption beneath.
class IconButton : public ::Button::IconButton {
  EW_CLASS()
 public:
  IconButton(XObject* link, XHandle argument);
  void Refresh() override;
};

// The 3D key on a 2D picture: 2D to 3D or 3D.
class SelectMode_Button : public SelectMode {
  EW_CLASS()
 public:
  SelectMode_Button(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Focuses the choice made last time.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  void SelectModeSlot(XObject* sender);

  ::Button::IconButton ConvertButton{this, 0};
  ::Button::IconButton ThreeDButton{this, 0};
};

// 3D video detected: 3D or 2D; stays until the viewer chooses.
class SelectMode_Flag : public SelectMode {
  EW_CLASS()
 public:
  SelectMode_Flag(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void SelectModeSlot(XObject* sender);

  ::Button::IconButton ThreeDButton{this, 0};
  ::Button::IconButton TwoDButton{this, 0};
};

// The frame format of a 2D-coded 3D input; each move of the focus shows it.
class SelectFormat : public SelectMode {
  EW_CLASS()
 public:
  SelectFormat(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // The focus reached a button: the format is applied after this cycle.
  void SelectFormatSlot(XObject* sender);
  // OK, Exit or the time-out: the start sequence goes on with the format in force.
  void ExitSlot(XObject* sender);

  IconButton SideBySideButton{this, 0};
  IconButton TopAndBottomButton{this, 0};
};

// The icon of the display mode now in force.
class DisplayMode : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  DisplayMode(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Views::Image Icon{this, 0};
};

// The 3D safety notice shown when 3D starts.
class StartMessage : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  StartMessage(XObject* link, XHandle argument);

  // Every key restarts the time; OK and Exit go on at once.
  XObject* HandleEvent(Core::Event* event) override;
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  Views::Image Icon{this, 0};
  Views::MultilineText NoticeText{this, 0};
};

}  // namespace ThreeD
