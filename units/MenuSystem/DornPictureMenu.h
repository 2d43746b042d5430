// The picture page beside the main menu's "Picture" entry.
#pragma once

#include "units/MenuSystem/DornSubMenu.h"

namespace MenuSystem {

class DornPictureMenu : public DornSubMenu {
  EW_CLASS()
 public:
  static constexpr int32_t RowCount = 8;

  DornPictureMenu(XObject* link, XHandle argument);
  void EwReInit() override;

  // Drops the rows this product does not offer.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override;

  // In table order: Picture Settings, Advanced Settings, Color Temperature
  // Settings, Auto Aspect, View Mode, HV-Size, RESET PICTURE, HDMI Output
  // Resolution.
  Ew::Ref<DornSubMenuItem> Rows[RowCount];

 private:
  void SetTexts();
};

}  // namespace MenuSystem
