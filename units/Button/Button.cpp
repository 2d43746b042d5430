/*
 * Runs the button controls, from the view-less base up to the check box. A change of state, size
 * or focus queues a Refresh, which picks one look and hands it to RefreshCtrlState. That method
 * copies the look's bitmap, colours, font and icon into the current properties through virtual
 * setters, and the derived classes forward those values to their views. Overrides of Refresh and
 * RefreshCtrlState call their base first, because the steps after it use the bitmap or icon chosen
 * there.
 */
#include "units/Button/Button.h"

#include "runtime/ewresource.h"
#include "runtime/ewslot.h"
#include "units/Core/Geometry.h"
#include "units/Resources/Resources.h"

EW_DEFINE_CLASS(Button::ButtonClass, Primitives::KeyRoutingCtrl)
EW_DEFINE_CLASS(Button::Button, Button::ButtonClass)
EW_DEFINE_CLASS(Button::IconButton, Button::Button)
EW_DEFINE_CLASS(Button::CheckBox, Button::IconButton)

namespace Button {

using Core::MakeRect;

namespace {
bool SameColor(XColor a, XColor b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}
}  // namespace

// ButtonClass

void ButtonClass::PostRefresh() { EwPostSignal(Ew::MakeSlot<&ButtonClass::RefreshSlot>(this)); }

// Gives the virtual Refresh the signature of a slot, so the queued call reaches the most derived
// class.
void ButtonClass::RefreshSlot(XObject*) { Refresh(); }

// The look is not changed here: the queued Refresh reads OnFocusPath after the base class has
// dealt with the focus change.
void ButtonClass::HandleFocus(bool focused) {
  Primitives::KeyRoutingCtrl::HandleFocus(focused);
  PostRefresh();
}

void ButtonClass::OnSetIsDisabled(bool value) {
  // An unchanged value queues no refresh.
  if (value == IsDisabled) return;
  IsDisabled = value;
  PostRefresh();
}

void ButtonClass::OnSetIsDefault(bool value) {
  if (value == IsDefault) return;
  IsDefault = value;
  PostRefresh();
}

// Chooses the look by priority: focus path, then Disabled, then Default, then Nonfocused. A
// disabled control on the focus path therefore gets the Focused look. Frame and navigator are
// optional, hence the null checks.
void ButtonClass::Refresh() {
  Primitives::KeyRoutingCtrl::Refresh();
  if (OnFocusPath) {
    if (FocusFrame) {
      FocusFrame->OnSetClientBounds(Bounds);
      FocusFrame->OnSetVisible(true);
    }
    if (Navigator) {
      Navigator->OnSetClientBounds(Bounds);
      Navigator->OnSetVisible(true);
      // The navigator can serve several controls, so this control's own directions are copied into
      // it on each refresh.
      Navigator->OnSetUp(Up);
      Navigator->OnSetDown(Down);
      Navigator->OnSetLeft(Left);
      Navigator->OnSetRight(Right);
    }
    RefreshCtrlState(Focused);
    return;
  }
  if (FocusFrame) FocusFrame->OnSetVisible(false);
  if (Navigator) Navigator->OnSetVisible(false);
  // IsDefault alone is not enough for the Default look; the parent group must also hold this
  // control as its Focus.
  if (IsDisabled)
    RefreshCtrlState(Disabled);
  else if (IsDefault && ParentGroup && ParentGroup->Focus.get() == this)
    RefreshCtrlState(Default);
  else
    RefreshCtrlState(Nonfocused);
}

// The setters are virtual, so a derived button updates its views from here. A state outside
// CtrlLook changes nothing.
void ButtonClass::RefreshCtrlState(int32_t state) {
  switch (state) {
    case Disabled:
      OnSetBackgroundBitmap(Disabled_Bitmap);
      OnSetTextColor(Disabled_TextColor);
      OnSetTextFont(Disabled_TextFont);
      OnSetBackgroundColor(Disabled_BackgroundColor);
      break;
    case Nonfocused:
      OnSetBackgroundBitmap(Nonfocused_Bitmap);
      OnSetTextColor(Nonfocused_TextColor);
      OnSetTextFont(Nonfocused_TextFont);
      OnSetBackgroundColor(Nonfocused_BackgroundColor);
      break;
    case Default:
      OnSetBackgroundBitmap(Default_Bitmap);
      OnSetTextColor(Default_TextColor);
      OnSetTextFont(Default_TextFont);
      OnSetBackgroundColor(Default_BackgroundColor);
      break;
    case Focused:
      OnSetBackgroundBitmap(Focused_Bitmap);
      OnSetTextColor(Focused_TextColor);
      OnSetBackgroundColor(Focused_BackgroundColor);
      OnSetTextFont(Focused_TextFont);
      break;
    default:
      break;
  }
}

// Button

Button::Button(XObject* link, XHandle argument) : ButtonClass(link, argument) {
  BackgroundRect.OnSetColor(XColor{0, 0, 0, 0});
  CaptionText.OnSetColor(XColor{0, 0, 0, 0});
  CaptionText.OnSetAlignH(1);
  CaptionText.OnSetAlignV(1);
  // Added back to front: the colour lies over frame and image, the caption over all three.
  Add(&BackgroundFrame, 0);
  Add(&BackgroundImage, 0);
  Add(&BackgroundRect, 0);
  Add(&CaptionText, 0);
}

// Only a new size lays the inner views out again. Moving from (0, 0, 100, 40) to (10, 0, 110, 40)
// keeps 100 by 40 and queues nothing.
void Button::OnSetBounds(XRect value) {
  XPoint old = Core::RectSize(Bounds);
  ButtonClass::OnSetBounds(value);
  XPoint now = Core::RectSize(Bounds);
  if (old.X != now.X || old.Y != now.Y) PostRefresh();
}

void Button::Refresh() {
  // Must come first: it applies the look, and with it the bitmap that the layout below tests.
  ButtonClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XRect all = MakeRect(0, 0, w, h);
  BackgroundRect.OnSetBounds(all);
  BackgroundImage.OnSetBounds(all);
  BackgroundFrame.OnSetBounds(all);
  CaptionText.OnSetBounds(all);
  if (TextAlignH == 0) {
    XRect caption = CaptionText.Bounds;
    // With TextGap 12 in a button 200 wide, the caption runs from 12 to 200.
    caption.Point1.X = TextGap;
    CaptionText.OnSetBounds(caption);
  }
  if (Resources::Bitmap* frame = BackgroundFrame.Bitmap) {
    // The colour fills only the interior, leaving the nine-part border visible.
    int32_t cx = frame->Size.X / 3, cy = frame->Size.Y / 3;
    // A frame bitmap of 30 by 30 in a button of 200 by 60 gives cx = cy = 10 and a fill from (10,
    // 10) to (190, 50).
    BackgroundRect.OnSetBounds(MakeRect(cx, cy, w - cx, h - cy));
  }
}

void Button::OnSetText(XString value) {
  Text = value;
  // The view is touched only on a real change, since every refresh sends the look's values again.
  if (EwCompString(CaptionText.String, value) != 0) CaptionText.OnSetString(value);
}

void Button::OnSetTextFont(Resources::Font* value) {
  TextFont = value;
  if (CaptionText.Font.get() != value) CaptionText.OnSetFont(value);
}

void Button::OnSetTextColor(XColor value) {
  TextColor = value;
  if (!SameColor(CaptionText.Color, value)) CaptionText.OnSetColor(value);
}

void Button::OnSetBackgroundColor(XColor value) {
  BackgroundColor = value;
  if (!SameColor(BackgroundRect.Color, value)) BackgroundRect.OnSetColor(value);
}

void Button::OnSetBackgroundBitmap(Resources::Bitmap* value) {
  BackgroundBitmap = value;
  if (!value) {
    BackgroundImage.OnSetBitmap(nullptr);
    BackgroundFrame.OnSetBitmap(nullptr);
    return;
  }
  if (value == BackgroundFrame.Bitmap.get()) return;
  // A frame size divisible by three both ways is taken as a nine-part border: 30 by 30 goes to
  // BackgroundFrame, 32 by 30 to BackgroundImage.
  XPoint size = value->FrameSize;
  if (size.X % 3 == 0 && size.Y % 3 == 0)
    BackgroundFrame.OnSetBitmap(value);
  else
    BackgroundImage.OnSetBitmap(value);
}

void Button::RefreshCtrlState(int32_t state) {
  // The base call assigns this state's bitmap, so the frame number below is set on the right one.
  ButtonClass::RefreshCtrlState(state);
  if (!UseBgImageFrame || !BackgroundFrame.Bitmap) return;
  // One multi-frame bitmap holds the looks in the order focused, nonfocused, disabled, default.
  static constexpr int32_t kFrameOfState[] = {2, 1, 3, 0};
  // The range check guards the table index. Focused (3) selects frame 0, Disabled (0) selects
  // frame 2.
  if (state >= Disabled && state <= Focused) BackgroundFrame.OnSetFrameNumber(kFrameOfState[state]);
}

void Button::OnSetTextAlignH(uint16_t value) {
  TextAlignH = value;
  CaptionText.OnSetAlignH(value);
}

// IconButton

IconButton::IconButton(XObject* link, XHandle argument) : Button(link, argument) {
  IconImage.OnSetBitmap(
      static_cast<Resources::Bitmap*>(EwLoadResource(&Resources::DefaultBitmap, &Resources::Bitmap::EwClass)));
  IconImage.OnSetBounds(MakeRect(10, 10, 58, 58));
  // The view takes the size of its bitmap, and Refresh reads that size back to centre the icon.
  IconImage.OnSetAutoSize(true);
  Add(&IconImage, 0);
  CaptionText.OnSetAutoSize(true);
}

void IconButton::OnSetIcon(Resources::Bitmap* value) {
  Icon = value;
  if (IconImage.Bitmap.get() != value) IconImage.OnSetBitmap(value);
}

void IconButton::RefreshCtrlState(int32_t state) {
  Button::RefreshCtrlState(state);
  switch (state) {
    case Disabled: OnSetIcon(Disabled_Icon); break;
    case Nonfocused: OnSetIcon(Nonfocused_Icon); break;
    case Default: OnSetIcon(Default_Icon); break;
    case Focused: OnSetIcon(Focused_Icon); break;
    default: break;
  }
}

void IconButton::Refresh() {
  // Applies the look and its icon before the icon is measured.
  Button::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  XPoint size = Core::RectSize(IconImage.Bounds);
  // An icon of 48 by 48 in a button of 100 by 60 lands at (26, 6).
  int32_t x = (w - size.X) / 2, y = (h - size.Y) / 2;
  IconImage.OnSetBounds(MakeRect(x, y, x + size.X, y + size.Y));
}

// CheckBox

void CheckBox::OnSetIsChecked(bool value) {
  // The same icon goes into all four looks, so a change of focus never alters the tick. This
  // overwrites icons set one by one.
  IsChecked = value;
  Resources::Bitmap* icon = value ? Checked_Bitmap.get() : UnCheck_Bitmap.get();
  Default_Icon = icon;
  Focused_Icon = icon;
  Nonfocused_Icon = icon;
  Disabled_Icon = icon;
  PostRefresh();
}

XObject* CheckBox::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && key->KeyCode == ActivateKey && !IsDisabled) {
    // Toggled before the signal, so a receiver of OnActivate reads the new IsChecked. A disabled
    // box leaves the key to the base class.
    OnSetIsChecked(!IsChecked);
    EwSignal(OnActivate, this);
    return this;
  }
  return IconButton::HandleEvent(event);
}

}  // namespace Button
