// A gallery screen: each button-family control in its four looks, the shared
// focus frame and navigator around the focused button, and the slider layouts.
#include "runtime/ewresource.h"
#include "tests/units/Views/views_support.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Button/Button.h"
#include "units/Cursor/Cursor.h"
#include "units/Progress/Progress.h"
#include "units/Views/Shapes.h"
#include "units/Views/Text.h"

using Core::MakeRect;

namespace ViewsTest {
namespace {

constexpr int32_t kWidth = 640, kHeight = 400;
// Columns start every 128 pixels and rows every 44. The last column spans x 504 to 604 and the
// last row y 254 to 286, which leaves the space below for the sliders.
constexpr int32_t kColumnX = 120, kColumnWidth = 128, kRowY = 34, kRowHeight = 44;
// The margin gives the focus frame and the navigator room around the button. A cell is 136 wide,
// so neighbours in a row overlap by 8 pixels, while its height of 42 leaves 2 pixels between rows.
constexpr int32_t kCellMarginX = 18, kCellMarginY = 5;
constexpr int32_t kButtonWidth = 100, kButtonHeight = 32;

// The cast is unchecked, so the record must describe a bitmap resource; the class passed along
// names the type to load.
Resources::Bitmap* Art(const XVariant<XResourceData>& record) {
  return static_cast<Resources::Bitmap*>(EwLoadResource(&record, &Resources::Bitmap::EwClass));
}

class GalleryTest : public Fixture {
 protected:
  // Uses the font member, so the test has to load the font before it makes the first label.
  // Headings pass 1 for alignH and row names pass 0.
  Views::Text* Label(const char* text, XRect bounds, uint16_t alignH) {
    auto* label = Ew::New<Views::Text>();
    label->OnSetBounds(bounds);
    label->OnSetFont(font);
    label->OnSetColor(XColor{170, 180, 190, 255});
    label->OnSetAlignH(alignH);
    label->OnSetAlignV(1);
    label->OnSetString(EwNewStringAnsi(text));
    root->Add(label, 0);
    return label;
  }
  // Gives a control a distinct appearance per look. Disabled gets colours but no bitmap,
  // Nonfocused and Focused get a bitmap and a text colour, and Default gets all three.
  void GiveLooks(Button::Button* button) {
    button->OnSetDisabled_BackgroundColor(XColor{60, 60, 60, 200});
    button->OnSetDisabled_TextColor(XColor{120, 120, 120, 255});
    button->OnSetNonfocused_Bitmap(Art(Bitmaps::OptionButtonNonFocused));
    button->OnSetNonfocused_TextColor(XColor{230, 230, 230, 255});
    button->OnSetDefault_Bitmap(Art(Bitmaps::SelectButtonNonFocused));
    button->OnSetDefault_BackgroundColor(XColor{40, 90, 120, 255});
    button->OnSetDefault_TextColor(XColor{127, 219, 255, 255});
    button->OnSetFocused_Bitmap(Art(Bitmaps::OptionButtonFocused));
    button->OnSetFocused_TextColor(XColor{255, 255, 255, 255});
    // The four font setters share one signature, so a list of member pointers applies the same
    // font to every look.
    for (auto set : {&Button::ButtonClass::OnSetDisabled_TextFont, &Button::ButtonClass::OnSetNonfocused_TextFont,
                     &Button::ButtonClass::OnSetDefault_TextFont, &Button::ButtonClass::OnSetFocused_TextFont})
      (button->*set)(font);
  }
  // Puts the control in a cell of its own, so that each cell can select its control.
  Core::Group* Cell(int row, int look, Button::Button* control) {
    // Row 3 with look 2 gives x = 120 + 2 * 128 = 376 and y = 34 + 3 * 44 = 166; with the margins
    // the cell then covers (358,161,494,203).
    int32_t x = kColumnX + look * kColumnWidth, y = kRowY + row * kRowHeight;
    auto* cell = Ew::New<Core::Group>();
    cell->OnSetBounds(MakeRect(x - kCellMarginX, y - kCellMarginY, x + kButtonWidth + kCellMarginX,
                               y + kButtonHeight + kCellMarginY));
    // These bounds are relative to the cell, so every control sits at (18,5,118,37) whatever its
    // row and column.
    control->OnSetBounds(
        MakeRect(kCellMarginX, kCellMarginY, kCellMarginX + kButtonWidth, kCellMarginY + kButtonHeight));
    GiveLooks(control);
    // The loop index is compared with the look constants of Button, so the heading order in the
    // test has to follow those constants.
    control->OnSetIsDisabled(look == Button::Disabled);
    control->OnSetIsDefault(look == Button::Default);
    cell->Add(control, 0);
    // This selects the control only within its cell. The real focus also needs the root to select
    // the cell, which the test does for a single one.
    if (look == Button::Default || look == Button::Focused) cell->OnSetFocus(control);
    root->Add(cell, 0);
    return cell;
  }
  // Position mode 1 is used for the horizontal sliders and also brings the background frame; the
  // vertical ones pass 0 and go without it. Indicator bitmaps are left to the caller, since they
  // differ per mode.
  Progress::Progress* Slider(XRect bounds, uint16_t mode, uint16_t positionMode, int32_t value) {
    auto* slider = Ew::New<Progress::Progress>();
    slider->OnSetBounds(bounds);
    slider->OnSetPositionMode(positionMode);
    slider->OnSetStretchIndicator(mode);
    if (positionMode == 1) slider->OnSetBgFrameBitmap(Art(Bitmaps::SliderBgFrame));
    slider->OnSetValue(value);
    root->Add(slider, 0);
    return slider;
  }

  // A plain pointer that does not keep the font alive; the test locks it after loading and unlocks
  // it at the end.
  Resources::Font* font = nullptr;
};

TEST_F(GalleryTest, EveryControlInEveryLook) {
  font = LoadFont();
  EwLockObject(font);
  root->OnSetBounds(MakeRect(0, 0, kWidth, kHeight));
  Graphics::Canvas* canvas = Filled(kWidth, kHeight, XColor{0, 0, 0, 255});
  // The canvas is held only by a local pointer across several cycles, so it is locked until the
  // comparison is done.
  EwLockObject(canvas);
  auto* background = Ew::New<Views::Rectangle>();
  background->OnSetBounds(MakeRect(0, 0, kWidth, kHeight));
  background->OnSetColor(XColor{20, 26, 34, 255});
  // Added before all other views, so that labels, cells and sliders lie in front of this opaque
  // rectangle.
  root->Add(background, 0);

  static const char* const kLooks[] = {"Disabled", "Nonfocused", "Default", "Focused"};
  for (int look = 0; look < 4; ++look)
    Label(kLooks[look], MakeRect(kColumnX + look * kColumnWidth, 4, kColumnX + look * kColumnWidth + kButtonWidth, 28),
          1);
  static const char* const kRows[] = {"Button", "Icon", "Check", "Number", "Month", "Edit"};
  for (int row = 0; row < 6; ++row)
    Label(kRows[row], MakeRect(8, kRowY + row * kRowHeight, 96, kRowY + row * kRowHeight + kButtonHeight), 0);

  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Remembers the six controls of the Focused column, because their look is completed only after
  // the whole screen has been built.
  Button::Button* focusedColumn[6] = {};
  Core::Group* focusedCell = nullptr;
  for (int look = 0; look < 4; ++look) {
    auto* button = Ew::New<Button::Button>();
    button->OnSetText(EwNewStringAnsi("OK"));
    Core::Group* cell = Cell(0, look, button);
    if (look == Button::Focused) focusedCell = cell;

    auto* icon = Ew::New<Button::IconButton>();
    Cell(1, look, icon);
    icon->OnSetDisabled_Icon(Art(Bitmaps::LockImage));
    icon->OnSetNonfocused_Icon(Art(Bitmaps::LockImage));
    icon->OnSetDefault_Icon(Art(Bitmaps::LockImage));
    icon->OnSetFocused_Icon(Art(Bitmaps::FocusedPoint));

    auto* box = Ew::New<Button::CheckBox>();
    Cell(2, look, box);
    box->OnSetChecked_Bitmap(Art(Bitmaps::CheckBoxCheck));
    box->OnSetUnCheck_Bitmap(Art(Bitmaps::CheckBox));
    // Checked in columns 1 and 3, unchecked in 0 and 2, so both box bitmaps appear in the picture.
    box->OnSetIsChecked(look % 2 == 1);

    auto* number = Ew::New<Button::NumberSpinner>();
    Cell(3, look, number);
    number->OnSetMaximum(59);
    // Gives 5, 15, 25 and 35, all inside the maximum of 59 set just before.
    number->OnSetCurrent(5 + 10 * look);

    auto* month = Ew::New<Button::TextSpinner>();
    Cell(4, look, month);
    // The month table has twelve entries, so kItemCount must not be larger than that.
    for (int i = 0; i < Button::TextSpinner::kItemCount; ++i) month->ItemTexts[i] = EwNewStringAnsi(kMonths[i]);
    // Picks indices 0, 3, 6 and 9, which show Jan, Apr, Jul and Oct.
    month->OnSetCurrent(look * 3);

    auto* edit = Ew::New<Button::TextEdit>();
    Cell(5, look, edit);
    edit->OnSetSupportDot(true);
    // One entry per look: a single digit, a trailing dot, a digit after the dot, and four digits
    // without a dot.
    static const char* const kEntries[] = {"7", "12.", "12.5", "2048"};
    edit->OnSetTextString(EwNewStringAnsi(kEntries[look]));

    if (look == Button::Focused) {
      Button::Button* row[6] = {button, icon, box, number, month, edit};
      for (int i = 0; i < 6; ++i) focusedColumn[i] = row[i];
    }
  }

  // The real focus with the shared frame and navigator; it lives in the cell of the focused button.
  auto* frame = Ew::New<Cursor::FocusFrame>();
  frame->OnSetFrameBitmap(Art(Bitmaps::KeyPadButtonFocus));
  frame->OnSetBorderWidth(3);
  // Frame and navigator start hidden, so the visibility checks further down prove that the focus
  // has shown them.
  frame->OnSetVisible(false);
  // The frame shares the cell with the button it surrounds, so both use the same coordinates.
  focusedCell->Add(frame, 0);
  auto* navigator = Ew::New<Cursor::Navigator>();
  navigator->OnSetLeftBitmap(Art(Bitmaps::OptionButtonLeftArrow));
  navigator->OnSetRightBitmap(Art(Bitmaps::OptionButtonRightArrow));
  navigator->OnSetVisible(false);
  focusedCell->Add(navigator, 0);
  focusedColumn[0]->OnSetFocusFrame(frame);
  focusedColumn[0]->OnSetNavigator(navigator);
  focusedColumn[0]->OnSetLeft(true);
  focusedColumn[0]->OnSetRight(true);
  // The focus moves last, when frame, navigator and arrow flags are already attached to the button
  // that receives it.
  root->OnSetFocus(focusedCell);

  // 34 + 6 * 44 + 8 = 306, just below the last control row. The lowest slider ends at 356, inside
  // the height of 400.
  int32_t sliderY = kRowY + 6 * kRowHeight + 8;
  Progress::Progress* knob = Slider(MakeRect(20, sliderY, 206, sliderY + 20), Progress::Knob, 1, 30);
  knob->OnSetIndicatorImageBitmap(Art(Bitmaps::SliderIndicator));
  knob->IndicatorImageView.OnSetBounds(MakeRect(0, 0, 12, 18));
  knob->OnSetIndicatorTopLeft(XPoint{6, 1});
  knob->OnSetIndicatorBottomRight(XPoint{6, 0});
  // The value 6 is set inside Slider, before the maximum is lowered to 10; it fits that range, so
  // the marker stands at step 6 of 10.
  Progress::Progress* marker = Slider(MakeRect(226, sliderY, 412, sliderY + 20), Progress::OneStepMarker, 1, 6);
  marker->OnSetMax(10);
  marker->OnSetIndicatorFrameBitmap(Art(Bitmaps::OptionButtonFocused));
  Progress::Progress* bar = Slider(MakeRect(20, sliderY + 30, 206, sliderY + 50), Progress::Bar, 1, 70);
  bar->OnSetIndicatorFrameBitmap(Art(Bitmaps::OptionButtonFocused));
  // Same mode, size and value as the bar to its left, so the inverse flag accounts for the
  // difference between the two.
  Progress::Progress* inverse = Slider(MakeRect(226, sliderY + 30, 412, sliderY + 50), Progress::Bar, 1, 70);
  inverse->OnSetInverse(true);
  inverse->OnSetIndicatorFrameBitmap(Art(Bitmaps::OptionButtonFocused));
  // Tall bounds of 20 by 60 together with position mode 0 give the vertical layout.
  Progress::Progress* vertical = Slider(MakeRect(440, sliderY - 10, 460, sliderY + 50), Progress::Bar, 0, 40);
  vertical->OnSetIndicatorFrameBitmap(Art(Bitmaps::OptionButtonFocused));
  Progress::Progress* verticalKnob = Slider(MakeRect(480, sliderY - 10, 500, sliderY + 50), Progress::Knob, 0, 50);
  verticalKnob->OnSetIndicatorFrameBitmap(Art(Bitmaps::OptionButtonNonFocused));

  // Lets the updates queued while building run before the looks below are forced from outside.
  Cycle();
  Cycle();
  // Only one control can hold the real focus: the others of the column take the focused look directly.
  for (int i = 1; i < 6; ++i) focusedColumn[i]->RefreshCtrlState(Button::Focused);
  Cycle();
  EXPECT_TRUE(frame->Visible);
  EXPECT_TRUE(navigator->Visible);
  // The frame is the button grown by the border width of 3 on each side: (18,5,118,37) becomes
  // (15,2,121,40) in cell coordinates.
  EXPECT_EQ(frame->Bounds, MakeRect(kCellMarginX - 3, kCellMarginY - 3, kCellMarginX + kButtonWidth + 3,
                                    kCellMarginY + kButtonHeight + 3));

  // Marks the whole area as dirty, so the canvas receives the complete screen and not just the
  // parts changed last.
  root->Invalidate(MakeRect(0, 0, kWidth, kHeight));
  Redraw(canvas);
  EXPECT_TRUE(MatchesReference(canvas, "controls_gallery"));
  EwUnlockObject(canvas);
  EwUnlockObject(font);
}

}  // namespace
}  // namespace ViewsTest
