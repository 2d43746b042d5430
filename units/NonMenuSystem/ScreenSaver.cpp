/*
 * Shows a logo over the whole screen that fades out, jumps to a random place and fades in again
 * until a key is pressed. Two effects drive the same opacity and end in the same slot, MoveSlot0,
 * which switches from one to the other by the FadingOut flag. Initialize starts the device's
 * animation and takes the background colour from the store, and Close gives the animation back.
 */
#include <cstdlib>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/ColorPad.h"
#include "units/NonMenuSystem/Device.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::ScreenSaverWindow, NonMenuSystem::WidgetClass)

namespace NonMenuSystem {

namespace {

constexpr int32_t kFadeFrames = 32;
constexpr int32_t kFadeFrameTime = 50;

void SetUpFade(Effects::Int32Effect& fade, XRef opacity, int32_t from, int32_t to, XSlot finished) {
  fade.OnSetActor(opacity);
  fade.OnSetStartValue(from);
  fade.OnSetEndValue(to);
  fade.OnSetNoOfFrames(kFadeFrames);
  fade.OnSetPeriod(kFadeFrameTime);
  fade.OnSetOnFinished(finished);
}

}  // namespace

ScreenSaverWindow::ScreenSaverWindow(XObject* link, XHandle argument) : WidgetClass(link, argument) {
  OnSetBounds(Core::MakeRect(0, 0, 960, 540));
  WidgetOrigin = XPoint{0, 0};
  IsShortcut = true;
  // The screen saver waits for a key however long that takes; a time-out
  // would end it unasked after a few seconds.
  OnTimeOut = XSlot{};
  Logo.OnSetAutoSize(true);
  Logo.OnSetBitmap(SkinBin::Art::Bitmap(Bitmaps::ScreenSaverLogo));
  // The size is read only after auto-size and the bitmap are set, so the move below keeps the
  // bitmap's own size.
  XPoint logo = Core::RectSize(Logo.Bounds);
  Logo.OnSetBounds(Core::MakeRect(110, 100, 110 + logo.X, 100 + logo.Y));
  Add(&Logo, 0);
  XRef opacity = Ew::MakeRef<&ScreenSaverWindow::OnGetLogoOpacity, &ScreenSaverWindow::OnSetLogoOpacity>(this);
  XSlot next = Ew::MakeSlot<&ScreenSaverWindow::MoveSlot0>(this);
  SetUpFade(FadeIn, opacity, 0, 255, next);
  SetUpFade(FadeOut, opacity, 255, 0, next);
  FadeOut.OnSetEnabled(true);
  Refresh();
}

void ScreenSaverWindow::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  device->StartAnimation();
  Animating = true;
  PersistentData::PersistentData* store = device->PersistentData.get();
  XString color = store ? store->GetString(EwNewStringAnsi("ScreenSaverColor")) : nullptr;
  // Without a store or a stored colour the background keeps the colour it has.
  if (EwGetStringLength(color) == 0) return;
  ScreenSaverColorTexts texts = SplitScreenSaverColor(color);
  EwTrace("%s%s%s%s", u"get Color", texts.Red, texts.Green, texts.Blue);
  int32_t r = ScreenSaverColorComponent(texts.Red), g = ScreenSaverColorComponent(texts.Green),
          b = ScreenSaverColorComponent(texts.Blue);
  // One component out of range drops the whole colour: 300 would otherwise be cut to 44 by the
  // cast to eight bits.
  if (r > 255 || g > 255 || b > 255) return;
  XColor c = Background.Color;
  Background.OnSetColor(XColor{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), c.Alpha});
}

void ScreenSaverWindow::Close() {
  // Read before the base class closes the window, as the owner is told only about a screen saver
  // that was really on screen.
  bool open = ParentGroup && ParentGroup.get() == Parent.get();
  // Only an open screen saver holds a running animation; closing twice must
  // not take away another's.
  if (Animating) {
    Device()->StopAnimation();
    Animating = false;
  }
  FadeIn.OnSetEnabled(false);
  FadeOut.OnSetEnabled(false);
  WidgetClass::Close();
  if (open && OwnerSubSystem) OwnerSubSystem->ForgetScreenSaver(this);
}

void ScreenSaverWindow::MoveSlot0(XObject*) {
  if (FadingOut) {
    FadingOut = false;
    FadeOut.OnSetEnabled(false);
    FadeIn.OnSetEnabled(true);
    // The logo is made fully transparent before it moves, so the jump is not seen.
    Logo.OnSetOpacity(0);
    XPoint size = Core::RectSize(Bounds), logo = Core::RectSize(Logo.Bounds);
    int32_t spanX = size.X - logo.X, spanY = size.Y - logo.Y;
    int32_t r1 = std::rand(), r2 = std::rand();
    // With a logo 200 wide in the 960 wide window the span is 760 and x runs from 0 to 759. A logo
    // that fills the window leaves no span, and the test avoids a division by zero.
    int32_t x = spanX > 0 ? r1 % spanX : 0, y = spanY > 0 ? r2 % spanY : 0;
    Logo.OnSetBounds(Core::MakeRect(x, y, x + logo.X, y + logo.Y));
  } else {
    FadingOut = true;
    FadeOut.OnSetEnabled(true);
    FadeIn.OnSetEnabled(false);
    Logo.OnSetOpacity(255);
  }
}

XObject* ScreenSaverWindow::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  // Key releases and other events go to the base class; a press of whatever key ends the screen
  // saver.
  if (!key || !key->IsDown) return WidgetClass::HandleEvent(event);
  if (ReturnToPrevious) {
    EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
  } else if (OwnerSubSystem) {
    OwnerSubSystem->ExitScreenSaver();
  } else {
    Close();
  }
  return this;
}

}  // namespace NonMenuSystem
