// The screen the root shows until the application's own screens exist: a
// channel banner with the last key, and a small menu that the arrow keys
// move through. It answers keys and channel reports, and tunes CH+/CH-.
// Only the shell's tests use it, in place of the application's root.
#pragma once

#include "units/Core/Group.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

namespace shell {

class DemoScreen : public Core::Group {
  EW_CLASS()
 public:
  static constexpr int32_t kItemCount = 4;

  DemoScreen(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;

  // Lays the screen out on a root of the given size and loads its fonts.
  void Build(XPoint size);
  // True while the menu is shown (the OSD this application puts on screen).
  bool MenuShown() const { return Menu.Visible; }
  int32_t Selected() const { return Selection; }

  Views::Rectangle BannerBack{this, 0};
  Views::Text ChannelText{this, 0};
  Views::Text KeyText{this, 0};
  Core::Group Menu{this, 0};
  Views::Rectangle MenuBack{this, 0};
  Views::Text MenuTitle{this, 0};
  Views::Rectangle Highlight{this, 0};
  Views::Text Item0{this, 0};
  Views::Text Item1{this, 0};
  Views::Text Item2{this, 0};
  Views::Text Item3{this, 0};
  Views::Rectangle StatusBack{this, 0};
  Views::Text Status{this, 0};
  int32_t Selection = 0;
  int32_t Keys = 0;

 private:
  Views::Text* Item(int32_t index);
  void Select(int32_t index);
  void ShowChannel(int32_t major, int32_t minor, int32_t reason);
  void ShowKey(uint16_t code, bool front_panel);
  void StepChannel(bool up);
};

// A readable name of a GUI key code ("CH+", "OK", "7" ...), or null.
const char* gui_key_label(uint16_t code);

// Shows the demo screen on a framework root in place of the application's
// root (off: the application's root again).
void use_demo_root(bool on);

}  // namespace shell
