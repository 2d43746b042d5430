// A demo screen: a 3 x 3 grid of buttons, a scrolled list whose bar follows the
// focus, and a blinking label. Shared by the demo test and the benchmark.
#pragma once

#include "units/CoreRoot/Root.h"
#include "units/Effects/Effects.h"
#include "units/Forms/Form.h"
#include "units/Forms/ScrollForm.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace Resources {
class Font;
}

namespace FormsDemo {

// A control drawn as a face coloured by its control state, with a caption.
class Button : public Forms::Ctrl {
  EW_CLASS()
 public:
  Button(XObject* link, XHandle argument);
  void OnSetBounds(XRect value) override;
  void UpdateCtrlState(uint16_t oldState, uint16_t newState) override;

  Views::Rectangle Face{this, 0};
  Views::Text Caption{this, 0};
};

// Forms that move their focus with the arrow keys.
class ArrowForm : public Forms::Form {
  EW_CLASS()
 public:
  ArrowForm(XObject* link, XHandle argument) : Forms::Form(link, argument) {}
  XObject* HandleEvent(Core::Event* event) override;
};

class ArrowScrollForm : public Forms::ScrollForm {
  EW_CLASS()
 public:
  ArrowScrollForm(XObject* link, XHandle argument) : Forms::ScrollForm(link, argument) {}
  XObject* HandleEvent(Core::Event* event) override;
};

// A bar with a track and a thumb.
class Bar : public Forms::ScrollBar {
  EW_CLASS()
 public:
  Bar(XObject* link, XHandle argument);
  void OnSetBounds(XRect value) override;
  void ArrangeTracker(int32_t pos, int32_t page, int32_t content) override;

  Views::Rectangle Track{this, 0};
  Views::Rectangle Thumb{this, 0};
};

// A text whose visibility can be animated.
class BlinkText : public Views::Text {
  EW_CLASS()
 public:
  BlinkText(XObject* link, XHandle argument) : Views::Text(link, argument) {}
  XBool OnGetShown() { return Visible; }
  void OnSetShown(XBool value) { OnSetVisible(value != 0); }
};

// The whole screen: Left and Right past the edge of a form move between the forms.
class Screen : public Forms::Form {
  EW_CLASS()
 public:
  Screen(XObject* link, XHandle argument) : Forms::Form(link, argument) {}
  XObject* HandleEvent(Core::Event* event) override;
  // Builds the screen into a root of 480 x 270.
  void Build(Resources::Font* font);

  Views::Rectangle Background{this, 0};
  Effects::BoolEffect Blink{this, 0};
  Ew::Ref<ArrowForm> Grid;
  Ew::Ref<ArrowScrollForm> List;
  Ew::Ref<Bar> ListBar;
  Ew::Ref<BlinkText> Live;
};

}  // namespace FormsDemo
