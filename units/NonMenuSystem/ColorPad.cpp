/*
 * Lets the user pick the screen saver colour from a grid of swatches, moves the focus with the
 * arrow keys, and reads the stored text back into its parts. Gaining the focus reads the store and
 * focuses the saved swatch; the arrows then move CurrentButton and the focus together through
 * FocusSwatch. Activating a swatch turns CurrentButton and the swatch's colour into one text,
 * stores it, and only then sends the option-change message, so forms that read the setting again
 * find the new value. The two free functions take that same text apart.
 */
#include "units/NonMenuSystem/ColorPad.h"

#include <cstdio>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(NonMenuSystem::ColorPad, NonMenuSystem::WyrWidgetClass)

namespace NonMenuSystem {

namespace {

// Swatches are 32 pixels wide at a pitch of 40, which leaves gaps of 8. Column 6 starts at 20 + 6
// * 40 = 260 and ends at 292, inside the pad's width of 380.
constexpr int32_t kPitch = 40;
constexpr int32_t kSwatch = 32;
constexpr int32_t kMargin = 20;

// The row and column here are the two leading digits of the stored text, so reordering the table
// makes a saved position point at another colour.
constexpr XColor kSwatches[ColorPad::Rows][ColorPad::Columns] = {
    {{235, 235, 235, 255}, {217, 217, 217, 255}, {170, 170, 170, 255}, {128, 128, 128, 255}, {85, 85, 85, 255},
     {43, 43, 43, 255}, {17, 17, 17, 255}},
    {{212, 25, 0, 255}, {254, 159, 18, 255}, {249, 255, 21, 255}, {146, 227, 52, 255}, {93, 207, 189, 255},
     {69, 121, 247, 255}, {146, 88, 232, 255}},
    {{167, 22, 5, 255}, {204, 131, 22, 255}, {201, 200, 24, 255}, {115, 177, 42, 255}, {62, 155, 140, 255},
     {57, 97, 190, 255}, {116, 71, 184, 255}},
    {{121, 18, 10, 255}, {153, 102, 27, 255}, {152, 146, 24, 255}, {83, 126, 33, 255}, {31, 103, 92, 255},
     {44, 73, 133, 255}, {87, 53, 137, 255}},
    {{76, 15, 15, 255}, {102, 73, 31, 255}, {102, 91, 25, 255}, {52, 76, 23, 255}, {0, 51, 43, 255},
     {32, 49, 76, 255}, {57, 36, 89, 255}},
};

// Character `index` of the text as a digit below `limit`; anything else is 0.
int32_t DigitAt(XString text, int32_t index, int32_t limit) {
  // Text that is too short counts as digit 0, so an incomplete value still gives a valid grid
  // position.
  if (EwGetStringLength(text) <= index) return 0;
  XChar c = text[index];
  if (c < '0' || c > '9') return 0;
  int32_t digit = c - '0';
  return digit < limit ? digit : 0;
}

}  // namespace

// Counting from the end keeps the split independent of the coordinates. For "06017017017" the
// length is 11, the colour starts at 2, and the three parts are each "017".
ScreenSaverColorTexts SplitScreenSaverColor(XString stored) {
  // Both coordinates take at least one digit.
  constexpr int32_t kComponentDigits = 9, kShortest = kComponentDigits + 2;
  int32_t length = EwGetStringLength(stored);
  if (length < kShortest) return {};
  int32_t at = length - kComponentDigits;
  return {EwStringMiddle(stored, at, 3), EwStringMiddle(stored, at + 3, 3), EwStringMiddle(stored, at + 6, 3)};
}

// The value is built digit by digit: "017" goes 0, 1, 17. There is no cap at 255, so "999" comes
// back as 999 and a caller has to reject anything above 255, not just 256.
int32_t ScreenSaverColorComponent(XString text) {
  if (EwGetStringLength(text) != 3) return 256;
  int32_t value = 0;
  for (int32_t i = 0; i < 3; ++i) {
    if (text[i] < '0' || text[i] > '9') return 256;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

ColorPad::ColorPad(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 380, 300));
  OnSetHasCaption(false);
  OnSetFrameWidth(0);
  IsShortcut = true;
  for (int32_t row = 0; row < Rows; ++row) {
    for (int32_t column = 0; column < Columns; ++column) {
      auto* swatch = Ew::New<SkinBin::ColorButton>();
      int32_t x = kMargin + kPitch * column, y = kMargin + kPitch * row;
      swatch->OnSetBounds(Core::MakeRect(x, y, x + kSwatch, y + kSwatch));
      swatch->OnSetColor(kSwatches[row][column]);
      swatch->OnSetOnActivate(Ew::MakeSlot<&ColorPad::SelectSlot>(this));
      Add(swatch, 0);
      ColorButtons[row * Columns + column] = swatch;
    }
  }
  FocusSwatch(0, 0);
}

// Keeps CurrentButton and the real focus in step. SelectSlot stores CurrentButton, so moving the
// focus without this method would save the wrong coordinates.
void ColorPad::FocusSwatch(int32_t row, int32_t column) {
  CurrentButton = XPoint{row, column};
  OnSetFocus(ColorButtons[row * Columns + column].get());
}

void ColorPad::HandleFocus(bool focused) {
  WyrWidgetClass::HandleFocus(focused);
  if (!focused) return;
  PersistentData::PersistentData* store = MainApp::DeviceStore();
  // A missing store is treated like an empty setting and leads to the first swatch.
  XString text = store ? store->GetString(EwNewStringAnsi("ScreenSaverColor")) : nullptr;
  EwTrace("%s%s", u"get ScreenSaver Color", text);
  if (EwGetStringLength(text) == 0) {
    FocusSwatch(0, 0);
    return;
  }
  // For "06017017017" this focuses row 0, column 6. A digit outside the grid, such as a row of 7,
  // falls back to 0.
  FocusSwatch(DigitAt(text, 0, Rows), DigitAt(text, 1, Columns));
}

XObject* ColorPad::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // A release would move the focus a second time for the same press.
  if (!key || !key->IsDown) return WidgetClass::HandleEvent(event);
  int32_t row = CurrentButton.X, column = CurrentButton.Y;
  switch (key->KeyCode) {
    case Core::Up:
      // In the top row the key is still consumed, but the focus stays; Up and Down do not wrap as
      // Left and Right do.
      if (row > 0) FocusSwatch(row - 1, column);
      break;
    case Core::Down:
      FocusSwatch(row < Rows - 1 ? row + 1 : row, column);
      break;
    case Core::Left: {
      // One ring in row-major order.
      int32_t index = (row * Columns + column + Rows * Columns - 1) % (Rows * Columns);
      FocusSwatch(index / Columns, index % Columns);
      break;
    }
    case Core::Right: {
      int32_t index = (row * Columns + column + 1) % (Rows * Columns);
      FocusSwatch(index / Columns, index % Columns);
      break;
    }
    default:
      return WidgetClass::HandleEvent(event);
  }
  EwSignal(Ew::MakeSlot<&ColorPad::ResetTimeout>(this), this);
  return this;
}

void ColorPad::SelectSlot(XObject* sender) {
  char digits[16];
  // Each coordinate is a single digit because the grid has fewer than ten rows and columns, and
  // DigitAt relies on that when it reads positions 0 and 1.
  std::snprintf(digits, sizeof digits, "%d%d", CurrentButton.X, CurrentButton.Y);
  XString text = EwNewStringAnsi(digits);
  if (auto* swatch = Ew::Cast<SkinBin::ColorButton>(sender)) {
    XColor c = swatch->Color;
    // Zero padding fixes the colour at nine characters, which SplitScreenSaverColor needs. Row 1,
    // column 0 is stored as "10212025000".
    std::snprintf(digits, sizeof digits, "%03d%03d%03d", c.Red, c.Green, c.Blue);
    text = EwConcatString(text, EwNewStringAnsi(digits));
  }
  EwTrace("%s%s", u"Save ScreenSaver Color", text);
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) store->PutString(EwNewStringAnsi("ScreenSaverColor"), text);
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_OPTION_CHANGE;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, nullptr);
  EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
}

}  // namespace NonMenuSystem
