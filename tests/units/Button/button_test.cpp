// Looks, layout, refresh posting and activation of the button family.
#include "tests/units/Button/controls_support.h"

using Core::MakeRect;

namespace ControlsTest {
namespace {

// Gives states 0 to 3 the red values 10, 60, 110 and 160, so a colour tells which look was
// applied. States above 4 would no longer fit the byte.
XColor LookColor(int state) { return XColor{static_cast<uint8_t>(10 + 50 * state), 0, 0, 255}; }

// Fixes the numbering that the expected looks rely on: 0 disabled, 1 nonfocused, 2 default, 3
// focused.
void GiveLooks(Button::ButtonClass* button) {
  button->OnSetDisabled_TextColor(LookColor(0));
  button->OnSetNonfocused_TextColor(LookColor(1));
  button->OnSetDefault_TextColor(LookColor(2));
  button->OnSetFocused_TextColor(LookColor(3));
}

class ButtonTest : public Fixture {};

TEST_F(ButtonTest, LookFollowsFocusDisabledAndDefault) {
  enum Where { OnFocusPath, SelectedOnly, Elsewhere };
  struct Case {
    const char* what;
    Where where;
    bool disabled, isDefault;
    int look;
  } cases[] = {
      {"focused", OnFocusPath, false, false, 3},
      {"focused beats disabled", OnFocusPath, true, true, 3},
      {"selected default", SelectedOnly, false, true, 2},
      {"disabled beats default", SelectedOnly, true, true, 0},
      {"selected without default", SelectedOnly, false, false, 1},
      {"default but not selected", Elsewhere, false, true, 1},
      {"disabled not selected", Elsewhere, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* button = Place<Button::Button>(MakeRect(10, 10, 110, 40));
    auto* other = Place<Button::Button>(MakeRect(10, 50, 110, 80));
    GiveLooks(button);
    button->OnSetIsDisabled(c.disabled);
    button->OnSetIsDefault(c.isDefault);
    // The button is on the focus path only when the root focuses the form and the form focuses the
    // button. SelectedOnly breaks the upper link and keeps the lower one; Elsewhere breaks both,
    // as the form then focuses the other button.
    root->OnSetFocus(c.where == OnFocusPath ? form : nullptr);
    form->OnSetFocus(c.where == Elsewhere ? other : button);
    Cycle();
    EXPECT_EQ(button->TextColor, LookColor(c.look));
    EXPECT_EQ(button->CaptionText.Color, LookColor(c.look));
    form->Remove(button);
    form->Remove(other);
  }
}

TEST_F(ButtonTest, ManyChangesInOneCycleRefreshOnce) {
  struct Case {
    const char* what;
    void (*change)(CountingButton*);
    int refreshes;
  } cases[] = {
      {"many property changes",
       [](CountingButton* b) {
         // Thirty setter calls, with both flags flipping and the width growing from 100 to 109,
         // must end in a single refresh.
         for (int i = 0; i < 10; ++i) {
           b->OnSetIsDisabled(i % 2 == 0);
           b->OnSetIsDefault(i % 2 == 1);
           b->OnSetBounds(MakeRect(0, 0, 100 + i, 30));
         }
       },
       1},
      {"unchanged disabled flag", [](CountingButton* b) { b->OnSetIsDisabled(false); }, 0},
      {"unchanged default flag", [](CountingButton* b) { b->OnSetIsDefault(false); }, 0},
      {"move without resize", [](CountingButton* b) { b->OnSetBounds(MakeRect(50, 50, 150, 80)); }, 0},
      {"resize", [](CountingButton* b) { b->OnSetBounds(MakeRect(0, 0, 120, 30)); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* button = Place<CountingButton>(MakeRect(0, 0, 100, 30));
    Cycle();
    // The cycle before has used up the refresh that placing the button may cause, so only those
    // due to the change are counted.
    button->refreshes = 0;
    c.change(button);
    Cycle();
    // A second cycle brings out a refresh that the first one might have posted again.
    Cycle();
    EXPECT_EQ(button->refreshes, c.refreshes);
    form->Remove(button);
  }
}

TEST_F(ButtonTest, CheckBoxTogglesAndRefreshesOnce) {
  auto* box = Place<CountingCheckBox>(MakeRect(0, 0, 40, 40));
  Cycle();
  box->refreshes = 0;
  // The flag flips on each call and ends checked; five changes before one cycle still give one
  // refresh.
  for (int i = 0; i < 5; ++i) box->OnSetIsChecked(i % 2 == 0);
  Cycle();
  EXPECT_EQ(box->refreshes, 1);
}

TEST_F(ButtonTest, BackgroundLayout) {
  struct Case {
    const char* what;
    int bw, bh;
    uint16_t alignH;
    // Counts only for alignment 0, where the caption's left edge moves in by the gap; with
    // alignment 1 the gap of 12 in the first row leaves the caption at full width.
    int gap;
    bool toFrame;
    // The background colour is inset by a third of the bitmap when both its sides divide by 3: 24
    // x 12 gives 8 and 4, hence 8, 4, 192, 36 in a button of 200 x 40. At 31 wide the bitmap goes
    // to the image view and the colour fills the button.
    XRect rect, caption;
  } cases[] = {
      {"nine-part 30 x 30 frames the colour", 30, 30, 1, 12, true, MakeRect(10, 10, 190, 30), MakeRect(0, 0, 200, 40)},
      {"31 wide goes to the image", 31, 30, 1, 0, false, MakeRect(0, 0, 200, 40), MakeRect(0, 0, 200, 40)},
      {"left caption starts at the gap", 31, 31, 0, 12, false, MakeRect(0, 0, 200, 40), MakeRect(12, 0, 200, 40)},
      {"multi-of-3 height and width", 24, 12, 0, 5, true, MakeRect(8, 4, 192, 36), MakeRect(5, 0, 200, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* button = Place<Button::Button>(MakeRect(0, 0, 200, 40));
    Resources::Bitmap* bitmap = SizedBitmap(c.bw, c.bh);
    button->OnSetNonfocused_Bitmap(bitmap);
    button->OnSetTextAlignH(c.alignH);
    button->OnSetTextGap(c.gap);
    Cycle();
    // Together with the next check: the bitmap sits in exactly one of the two views, never in
    // both.
    EXPECT_EQ(button->BackgroundFrame.Bitmap.get() == bitmap, c.toFrame);
    EXPECT_EQ(button->BackgroundImage.Bitmap.get() == bitmap, !c.toFrame);
    EXPECT_EQ(button->BackgroundRect.Bounds, c.rect);
    EXPECT_EQ(button->CaptionText.Bounds, c.caption);
    EXPECT_EQ(button->CaptionText.AlignH, c.alignH);
    form->Remove(button);
  }
}

TEST_F(ButtonTest, MultiFrameBitmapShowsOneFramePerLook) {
  auto* button = Place<Button::Button>(MakeRect(0, 0, 90, 30));
  auto* other = Place<Button::Button>(MakeRect(0, 40, 90, 70));
  Resources::Bitmap* strip = SizedBitmap(30, 30);
  for (auto set : {&Button::ButtonClass::OnSetDisabled_Bitmap, &Button::ButtonClass::OnSetNonfocused_Bitmap,
                   &Button::ButtonClass::OnSetDefault_Bitmap, &Button::ButtonClass::OnSetFocused_Bitmap})
    (button->*set)(strip);
  button->OnSetUseBgImageFrame(true);
  struct Case {
    // The frame order differs from the state order: focused is frame 0, nonfocused 1, disabled 2
    // and default 3.
    int state, frame;
  } cases[] = {{0, 2}, {1, 1}, {2, 3}, {3, 0}};
  for (const Case& c : cases) {
    button->RefreshCtrlState(c.state);
    EXPECT_EQ(button->BackgroundFrame.FrameNumber, c.frame) << "state " << c.state;
  }
  // The same bitmap set again keeps showing in the frame view.
  Focus(other);
  Focus(button);
  Cycle();
  EXPECT_EQ(button->BackgroundFrame.Bitmap.get(), strip);
  EXPECT_EQ(button->BackgroundFrame.FrameNumber, 0);
}

TEST_F(ButtonTest, SharedFocusFrameAndNavigatorFollowTheFocus) {
  auto* frame = Place<CountingFocusFrame>(MakeRect(0, 0, 0, 0));
  auto* navigator = Place<Cursor::Navigator>(MakeRect(0, 0, 0, 0));
  // The frame surrounds its button by this width on each side: 100, 50, 300, 90 becomes 96, 46,
  // 304, 94.
  frame->OnSetBorderWidth(4);
  auto* first = Place<Button::Button>(MakeRect(100, 50, 300, 90));
  auto* second = Place<Button::Button>(MakeRect(100, 100, 300, 140));
  for (Button::Button* b : {first, second}) {
    b->OnSetFocusFrame(frame);
    b->OnSetNavigator(navigator);
    GiveLooks(b);
  }
  // Only the second button has directions set, so the shared navigator must take them over from
  // the button that gains the focus.
  second->OnSetLeft(true);
  second->OnSetDown(true);
  Focus(first);
  Cycle();
  Cycle();
  EXPECT_TRUE(frame->Visible);
  EXPECT_EQ(frame->Bounds, MakeRect(96, 46, 304, 94));
  EXPECT_EQ(first->TextColor, LookColor(3));

  Focus(second);
  Cycle();
  Cycle();
  EXPECT_TRUE(frame->Visible);
  EXPECT_TRUE(navigator->Visible);
  EXPECT_EQ(frame->ClientBounds, second->Bounds);
  EXPECT_EQ(frame->Bounds, MakeRect(96, 96, 304, 144));
  EXPECT_EQ(navigator->ClientBounds, second->Bounds);
  EXPECT_TRUE(navigator->Left && navigator->Down);
  EXPECT_FALSE(navigator->Up || navigator->Right);
  EXPECT_EQ(first->TextColor, LookColor(1));
  EXPECT_EQ(second->TextColor, LookColor(3));

  // Without a focus at the root no button is on the focus path, so both shared views must hide.
  root->OnSetFocus(nullptr);
  Cycle();
  EXPECT_FALSE(frame->Visible);
  EXPECT_FALSE(navigator->Visible);
}

TEST_F(ButtonTest, IconFollowsLookAndIsCentred) {
  auto* button = Place<Button::IconButton>(MakeRect(0, 0, 101, 60));
  // Four different sizes, so that the bounds also show which icon was laid out.
  Resources::Bitmap* icons[4] = {SizedBitmap(20, 10), SizedBitmap(21, 11), SizedBitmap(22, 12), SizedBitmap(23, 13)};
  button->OnSetDisabled_Icon(icons[0]);
  button->OnSetNonfocused_Icon(icons[1]);
  button->OnSetDefault_Icon(icons[2]);
  button->OnSetFocused_Icon(icons[3]);
  Cycle();
  EXPECT_EQ(button->Icon.get(), icons[1]);
  // Centred with halves rounded down: (101 - 21) / 2 = 40 across and (60 - 11) / 2 = 24 down. The
  // focused icon of 23 x 13 gives 39 and 23 in the same way.
  EXPECT_EQ(button->IconImage.Bounds, MakeRect(40, 24, 61, 35));
  Focus(button);
  Cycle();
  EXPECT_EQ(button->IconImage.Bitmap.get(), icons[3]);
  EXPECT_EQ(button->IconImage.Bounds, MakeRect(39, 23, 62, 36));
}

TEST_F(ButtonTest, ActivationKey) {
  struct Case {
    const char* what;
    bool checkBox, disabled;
    uint16_t code;
    // Consuming the key, activating and toggling are separate results: a disabled box consumes OK
    // and fires its slot but keeps its check mark as it was.
    bool down, consumed, checked;
    int activations;
  } cases[] = {
      {"button fires on OK", false, false, Core::Ok, true, true, false, 1},
      {"disabled button still fires", false, true, Core::Ok, true, true, false, 1},
      {"button ignores other keys", false, false, Core::Up, true, false, false, 0},
      {"box toggles on OK", true, false, Core::Ok, true, true, true, 1},
      {"disabled box does not toggle", true, true, Core::Ok, true, true, false, 1},
      {"box ignores key release", true, false, Core::Ok, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Button::Button* control = c.checkBox ? Place<Button::CheckBox>(MakeRect(0, 0, 40, 40))
                                         : Place<Button::Button>(MakeRect(0, 0, 40, 40));
    SignalCounter* counter = Counter();
    control->OnSetOnActivate(counter->Slot());
    control->OnSetIsDisabled(c.disabled);
    XObject* result = control->HandleEvent(Key(c.code, c.down));
    EXPECT_EQ(result != nullptr, c.consumed);
    EXPECT_EQ(counter->hits, c.activations);
    // Without an activation there is no sender to compare.
    if (c.activations) {
      EXPECT_EQ(counter->lastSender.get(), control);
    }
    // The cast gives null for a plain button, so the checked state is compared for boxes only.
    if (auto* box = Ew::Cast<Button::CheckBox>(control)) {
      EXPECT_EQ(box->IsChecked, c.checked);
    }
    form->Remove(control);
  }
}

TEST_F(ButtonTest, CheckBoxShowsCheckedIcon) {
  auto* box = Place<Button::CheckBox>(MakeRect(0, 0, 40, 40));
  // Both bitmaps have the same size, so only the pointer shows which one is in use.
  Resources::Bitmap* checked = SizedBitmap(18, 18);
  Resources::Bitmap* unchecked = SizedBitmap(18, 18);
  box->OnSetChecked_Bitmap(checked);
  box->OnSetUnCheck_Bitmap(unchecked);
  box->OnSetIsChecked(false);
  Cycle();
  EXPECT_EQ(box->IconImage.Bitmap.get(), unchecked);
  Focus(box);
  box->HandleEvent(Key(Core::Ok));
  // The key flips the flag at once, but the icon is compared only after a cycle, in which the
  // refresh runs.
  Cycle();
  EXPECT_TRUE(box->IsChecked);
  EXPECT_EQ(box->IconImage.Bitmap.get(), checked);
}

}  // namespace
}  // namespace ControlsTest
