// Moves a view from one rectangle to another by animating a picture of it:
// the view is drawn once into an off-screen canvas, the picture moves, and at
// the end the real view is shown at its place.
#pragma once

#include "units/Core/Group.h"
#include "units/Effects/Effects.h"
#include "units/Views/Image.h"

namespace SkinBin {

class MenuEffect : public Effects::RectEffect {
  EW_CLASS()
 public:
  MenuEffect(XObject* link, XHandle argument) : Effects::RectEffect(link, argument) {}

  bool NextFrame(int32_t frame) override;
  void Finished() override;
  // Puts the picture into Group directly above View.
  void Insert();

  void OnSetView(Core::View* value) { View = value; }
  Core::View* OnGetView() const { return View; }
  void OnSetGroup(Core::Group* value) { Group = value; }
  Core::Group* OnGetGroup() const { return Group; }

  bool Running = false;
  Ew::Ref<Core::View> View;
  Ew::Ref<Views::Image> Image;
  Ew::Ref<Core::Group> Group;

 private:
  void TakeSnapshot();
};

}  // namespace SkinBin
