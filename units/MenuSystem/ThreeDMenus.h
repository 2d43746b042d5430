// The 3D set-up pages of the menu: "3D Setup", and behind the 3D PIN
// "3D Safety Settings" and "3D PIN".
#pragma once

#include "units/MenuSystem/MenuItems.h"
#include "units/MenuSystem/ThirdMenu.h"

namespace ThreeD {

class ThreeDMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 5;

  ThreeDMenu(XObject* link, XHandle argument);

  // Greys what does not apply; "3D PIN" sets a first PIN or asks for the one stored.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Reads the 3D state; "2D to 3D Depth" is greyed unless 2D is made 3D.
  void RefreshGrayout(XObject* sender = nullptr);

  // "2D to 3D Depth", "3D Auto Start", "3D PIN", "3D Safety Settings", "3D Important Info".
  Ew::Ref<MenuSystem::SubMenuItem> Rows[RowCount];
};

class ThreeDSafetyMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 4;

  ThreeDSafetyMenu(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  // Without the 3D lock the timer lock is off and greyed.
  void RefreshGrayout(XObject* sender = nullptr);

  // "3D Start Message", "3D Lock", "3D Timer Lock", "Enable 3D Timer".
  Ew::Ref<MenuSystem::SubMenuItemValueSelect> Rows[RowCount];
};

class ThreeDPinMenu : public MenuSystem::ThirdMenu {
  EW_CLASS()
 public:
  ThreeDPinMenu(XObject* link, XHandle argument);

  Ew::Ref<MenuSystem::SubMenuItem> ChangeRow;
  Ew::Ref<MenuSystem::SubMenuItem> DeleteRow;
};

}  // namespace ThreeD
