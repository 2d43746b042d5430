// The screen saver's colour picker: 7 x 5 swatches; the pick is stored as
// "ScreenSaverColor" (row, column, then red, green and blue in three digits).
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

// The red, green and blue texts of a stored "ScreenSaverColor": its last
// nine characters, three each, however many digits the swatch's coordinates
// before them took. Empty texts when it is too short to hold a colour.
struct ScreenSaverColorTexts {
  XString Red = nullptr;
  XString Green = nullptr;
  XString Blue = nullptr;
};
ScreenSaverColorTexts SplitScreenSaverColor(XString stored);
// A component of three digits as a number; 256, out of range, for any other text.
int32_t ScreenSaverColorComponent(XString text);

class ColorPad : public WyrWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t Rows = 5;
  static constexpr int32_t Columns = 7;

  ColorPad(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  // Gaining the focus goes back to the stored swatch.
  void HandleFocus(bool focused) override;
  // OK on a swatch: store it, tell the open forms, back to the menu.
  void SelectSlot(XObject* sender);

  XPoint OnGetCurrentButton() const { return CurrentButton; }
  void OnSetCurrentButton(XPoint value) { CurrentButton = value; }

  Ew::Ref<SkinBin::ColorButton> ColorButtons[Rows * Columns];
  // X the row, Y the column.
  XPoint CurrentButton{0, 0};

 private:
  void FocusSwatch(int32_t row, int32_t column);
};

}  // namespace NonMenuSystem
