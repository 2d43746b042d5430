/*
 * Edits an 11-point backlight curve in a dialog with two modes. Viewing shows the curve and an
 * ambient-light meter that a one-shot timer keeps reading; adjusting stops that timer and shows
 * one slider per point. A moved slider reports to SetBacklightControlLevel, which writes the level
 * to the device, pushes neighbouring levels into order and redraws the curve. SavedLevels holds
 * the levels from the last time viewing mode was entered, and Cancel writes those back.
 * OnSetInAdjusting is the one switch between the modes, so the timer, snapshot, focus and curve
 * colour change together there.
 */
#include "units/NonMenuSystem/BacklightAdjustment.h"

#include <algorithm>
#include <cstdio>

#include "units/Bitmaps/Bitmaps.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/Device.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/Strings/Strings.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/SkinControls/SkinArt.h"

EW_DEFINE_CLASS(NonMenuSystem::BacklightAdjustSlider, ::Progress::Progress)
EW_DEFINE_CLASS(NonMenuSystem::BacklightAdjustmentProDialog, NonMenuSystem::BorderWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;

namespace {

constexpr XColor kAccent{23, 86, 140, 255};
constexpr XColor kLightCurve{204, 204, 204, 255};
// Left edges of the sliders, chosen so that each 14-pixel slider is centred within a pixel of its
// curve point. Slider 4 has its middle at 217 + 7 = 224, and point 4 lies at 120 + 26 * 4 = 224.
// Moving the curve or its 26-pixel step means changing this table too.
constexpr int32_t kSliderX[BacklightAdjustmentProDialog::Levels] = {114, 139, 165, 191, 217, 243,
                                                                    268, 294, 320, 346, 372};
constexpr int32_t kSensorDelay = 1500;
constexpr int32_t kSensorMax = 1023;
constexpr int32_t kHelpViewing = 0x10040200;
constexpr int32_t kHelpAdjusting = 0x10000024;

void SetUpLabel(Views::Text& label, XRect bounds, XString text, uint16_t alignH) {
  label.OnSetBounds(bounds);
  label.OnSetFont(SkinBin::Art::Font(Fonts::MediumFont));
  label.OnSetAlignH(alignH);
  label.OnSetAlignV(1);
  label.OnSetColor(SkinBin::Art::StandardTextColor);
  label.OnSetString(text);
}

// Sixteen bytes are enough for any 32-bit value: the longest, -2147483648, takes 11 characters and
// the terminator.
XString Number(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return EwNewStringAnsi(text);
}

}  // namespace

// BacklightAdjustSlider

BacklightAdjustSlider::BacklightAdjustSlider(XObject* link, XHandle argument) : ::Progress::Progress(link, argument) {
  // A two-pixel strip down the middle of the 14-pixel slider, restacked to the back so the
  // indicator is drawn over it. It stays hidden until HandleFocus shows it.
  Highlight.OnSetBounds(MakeRect(6, 8, 8, 136));
  Highlight.OnSetColor(kAccent);
  Highlight.OnSetVisible(false);
  Add(&Highlight, 0);
  RestackBack(&Highlight);
  OnSetPositionMode(0);
  OnSetInverse(true);
  OnSetStep(1);
  OnSetIncreaseKey(Core::Up);
  OnSetDecreaseKey(Core::Down);
  // Not bound to OK, because the dialog itself uses OK to switch between viewing and adjusting.
  OnSetActivateKey(0);
  IndicatorImageView.OnSetAutoSize(true);
  OnSetIndicatorImageBitmap(SkinBin::Art::Bitmap(Bitmaps::Point));
  OnSetIndicatorTopLeft(XPoint{2, 7});
  OnSetIndicatorBottomRight(XPoint{0, 7});
  OnSetBounds(MakeRect(0, 0, 14, 144));
  OnSetValue(50);
}

void BacklightAdjustSlider::HandleFocus(bool focused) {
  ::Progress::Progress::HandleFocus(focused);
  Highlight.OnSetVisible(focused);
  OnSetIndicatorImageBitmap(SkinBin::Art::Bitmap(focused ? Bitmaps::FocusedPoint : Bitmaps::Point));
  // The unfocused indicator starts two pixels further right than the focused one; the vertical
  // inset of 7 stays the same, so gaining focus doesn't shift the value's position.
  OnSetIndicatorTopLeft(XPoint{focused ? 0 : 2, 7});
}

// BacklightAdjustmentProDialog

BacklightAdjustmentProDialog::BacklightAdjustmentProDialog(XObject* link, XHandle argument)
    : BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_BacklightAdjustmentProDialog;
  OnSetCaption(Strings::Text(Strings::SID_BACKLIGHT_ADJUSTMENT_PRO));
  ResultBackground.OnSetAutoSize(true);
  LevelCurve.OnSetBounds(MakeRect(120, 86, 378, 215));
  LevelCurve.OnSetLinear(true);
  LevelCurve.OnSetPointNum(Levels);
  LevelCurve.OnSetThickness(2);
  SetUpLabel(AmbientLabel, MakeRect(120, 240, 380, 262), Strings::Text(Strings::SID_AMBIENT_LIGHT), 0);
  AmbientMeter.OnSetBounds(MakeRect(120, 267, 380, 287));
  AmbientMeter.OnSetBgFrameBitmap(SkinBin::Art::Bitmap(Bitmaps::ScanSliderBackground));
  AmbientMeter.OnSetIndicatorFrameBitmap(SkinBin::Art::Bitmap(Bitmaps::ScanSliderIndicator));
  AmbientMeter.OnSetStretchIndicator(::Progress::Bar);
  // The meter only displays the reading that ReadAmbientLight puts in it, so it gets neither of
  // the keys that would change its value.
  AmbientMeter.OnSetIncreaseKey(0);
  AmbientMeter.OnSetDecreaseKey(0);
  AmbientMeter.OnSetValue(50);
  Add(&ResultBackground, 0);
  Add(&LevelCurve, 0);
  Add(&AmbientLabel, 0);
  Add(&AmbientMeter, 0);
  SetUpLabel(AxisLabel, MakeRect(20, 40, 480, 62), Strings::Text(Strings::SID_BACKLIGHT_CONTROL_LEVEL), 0);
  SetUpLabel(AxisTop, MakeRect(60, 76, 106, 98), EwNewStringAnsi("100"), 2);
  SetUpLabel(AxisBottom, MakeRect(60, 204, 106, 226), EwNewStringAnsi("0"), 2);
  SetUpLabel(ControlLevelLabel, MakeRect(384, 80, 496, 102), Strings::Text(Strings::SID_CONTROL_LEVEL), 1);
  ValueBox.OnSetBounds(MakeRect(405, 106, 475, 136));
  ValueBox.OnSetColor(kAccent);
  SetUpLabel(ValueText, MakeRect(409, 106, 471, 136), EwNewStringAnsi("---"), 1);
  // The casts give the braced list one element type; without them the compiler could not deduce it
  // from the mixed view classes.
  for (Core::View* label : {static_cast<Core::View*>(&AxisLabel), static_cast<Core::View*>(&AxisTop),
                            static_cast<Core::View*>(&AxisBottom), static_cast<Core::View*>(&ControlLevelLabel),
                            static_cast<Core::View*>(&ValueBox), static_cast<Core::View*>(&ValueText)})
    Add(label, 0);
  // LevelIndex ties a slider to its level on the device, and SetBacklightControlLevel relies on it
  // when the slider reports a change. The height of 144 less the indicator inset of 7 at both ends
  // leaves 130, the same span onto which UpdateCurve maps 0 to 100.
  for (int32_t i = 0; i < Levels; ++i) {
    auto* slider = Ew::New<BacklightAdjustSlider>();
    slider->LevelIndex = i;
    slider->OnSetBounds(MakeRect(kSliderX[i], 79, kSliderX[i] + 14, 223));
    slider->OnSetOnFocus(Ew::MakeSlot<&BacklightAdjustmentProDialog::DoFocus>(this));
    slider->OnSetOnValueChanged(Ew::MakeSlot<&BacklightAdjustmentProDialog::SetBacklightControlLevel>(this));
    Add(slider, 0);
    LevelSliders[i] = slider;
  }
  CancelButton.OnSetBounds(MakeRect(395, 148, 485, 178));
  CancelButton.OnSetText(Strings::Text(Strings::SID_CANCEL));
  CancelButton.OnSetOnActivate(Ew::MakeSlot<&BacklightAdjustmentProDialog::CancelSlot>(this));
  CancelButton.OnSetOnFocus(Ew::MakeSlot<&BacklightAdjustmentProDialog::DoFocus>(this));
  ResetButton.OnSetBounds(MakeRect(395, 186, 485, 216));
  ResetButton.OnSetText(Strings::Text(Strings::SID_RESET));
  ResetButton.OnSetOnActivate(Ew::MakeSlot<&BacklightAdjustmentProDialog::ResetSlot>(this));
  ResetButton.OnSetOnFocus(Ew::MakeSlot<&BacklightAdjustmentProDialog::DoFocus>(this));
  Add(&CancelButton, 0);
  Add(&ResetButton, 0);
  // Gives Left from the first slider and Right from the last one a button to go to before Up or
  // Down has chosen one.
  LastButton = &CancelButton;
  SensorTimer.OnSetBegin(kSensorDelay);
  // With a period of 0 the timer fires once per start, so GetLightSensor has to start it again
  // after each trigger.
  SensorTimer.OnSetPeriod(0);
  SensorTimer.OnSetOnTrigger(Ew::MakeSlot<&BacklightAdjustmentProDialog::GetLightSensor>(this));
  OnSetBounds(MakeRect(0, 0, 500, 300));
  WidgetOrigin = XPoint{5, 235};
  Refresh();
}

// Sliders are filled from the device before OnSetInAdjusting(false) runs, because that call takes
// the Cancel snapshot and draws the curve from the slider values.
void BacklightAdjustmentProDialog::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  SkinBin::Wrapper* device = Device();
  for (int32_t i = 0; i < Levels; ++i) {
    LevelSliders[i]->OnSetValue(device->GetBacklightAdjustment(i));
    SavedLevels[i] = LevelSliders[i]->Value;
  }
  ReadAmbientLight();
  OnSetInAdjusting(false);
}

void BacklightAdjustmentProDialog::ReadAmbientLight() {
  // A reading beyond the sensor's scale counts as full light, not as more
  // than 100 %.
  int32_t raw = std::min<int32_t>(Device()->GetLightSensor(), kSensorMax);
  // Integer division rounds down: a reading of 300 gives 30000 / 1023 = 29, and 100 is reached
  // only at 1023 itself.
  AmbientLevel = static_cast<uint16_t>(raw * 100 / kSensorMax);
  AmbientMeter.OnSetValue(AmbientLevel);
}

void BacklightAdjustmentProDialog::OnSetInAdjusting(bool on) {
  InAdjusting = on;
  Refresh();
  // The help line belongs to the owning subsystem, so it is left alone while the dialog has no
  // owner.
  if (OwnerSubSystem) {
    if (on) {
      XString help = EwConcatString(EwConcatString(Strings::Text(Strings::SID_SELECT), EwNewStringAnsi(",")),
                                    Strings::Text(Strings::SID_ADJUST));
      OwnerSubSystem->UpdateHelp(kHelpAdjusting, help);
    } else {
      XString help = EwConcatString(EwConcatString(Strings::Text(Strings::SID_ADJUST), EwNewStringAnsi(",")),
                                    Strings::Text(Strings::SID_BACK));
      OwnerSubSystem->UpdateHelp(kHelpViewing, help);
    }
  }
  if (!on) {
    // Switching off and on again restarts the full delay even if the timer was already running.
    SensorTimer.OnSetEnabled(false);
    SensorTimer.OnSetEnabled(true);
    // Leaving adjusting mode accepts the present levels: they become what a later Cancel returns
    // to.
    for (int32_t i = 0; i < Levels; ++i) SavedLevels[i] = LevelSliders[i]->Value;
    UpdateCurve(kAccent, true);
    return;
  }
  SensorTimer.OnSetEnabled(false);
  // Starts on the slider nearest to the measured light, rounding to the closest ten: 44 gives
  // slider 4, 47 gives 5, and 100 gives 105 / 10 = 10, the last one. The timer was stopped just
  // before, so the reading stays put while adjusting.
  int32_t index = std::min<int32_t>((AmbientLevel + 5) / 10, Levels - 1);
  OnSetFocus(LevelSliders[index].get());
  UpdateCurve(kLightCurve, true);
}

void BacklightAdjustmentProDialog::Refresh() {
  BorderWidgetClass::Refresh();
  bool on = InAdjusting;
  for (auto& slider : LevelSliders) {
    // Skips a slot that has no slider yet, so a refresh during construction would do no harm.
    if (!slider) continue;
    slider->OnSetVisible(on);
  }
  for (SkinBin::Button* button : {&CancelButton, &ResetButton}) {
    button->OnSetVisible(on);
  }
  for (Core::View* label : {static_cast<Core::View*>(&AxisLabel), static_cast<Core::View*>(&AxisTop),
                            static_cast<Core::View*>(&AxisBottom), static_cast<Core::View*>(&ControlLevelLabel),
                            static_cast<Core::View*>(&ValueBox), static_cast<Core::View*>(&ValueText)})
    label->OnSetVisible(on);
  ResultBackground.OnSetBitmap(SkinBin::Art::Bitmap(on ? Bitmaps::BacklightAdjustingBg : Bitmaps::BacklightAdjustResultBg));
  // Runs after the bitmap is set, as the picture sizes itself; only its corner moves here, since
  // the adjusting picture begins 6 pixels further left.
  ResultBackground.OnSetBounds(Core::RectAt(ResultBackground.Bounds, XPoint{on ? 112 : 118, 83}));
}

void BacklightAdjustmentProDialog::Close() {
  // Stopped before the base closes the form, so that no sensor trigger arrives for a closed
  // dialog.
  SensorTimer.OnSetEnabled(false);
  BorderWidgetClass::Close();
}

void BacklightAdjustmentProDialog::GetLightSensor(XObject*) {
  SensorTimer.OnSetEnabled(false);
  SensorTimer.OnSetEnabled(true);
  ReadAmbientLight();
}

void BacklightAdjustmentProDialog::UpdateCurve(XColor color, bool straight) {
  LevelCurve.OnSetColor(color);
  LevelCurve.OnSetLinear(straight);
  for (int32_t i = 0; i < Levels; ++i) {
    // Turns a level into a height counted downwards from the top: 100 gives 0, 50 gives 65 and 0
    // gives 130. The clamp keeps a value outside 0 to 100 from leaving the plot.
    int32_t level = std::clamp(LevelSliders[i]->Value, 0, 100);
    LevelCurve.SetPoint(i, 26 * i, 13 * (100 - level) / 10);
  }
  LevelCurve.CreateCurve(0.0, 0);
  LevelCurve.InvalidateView();
}

// Returns -1 for a view that is no slider, which HandleEvent takes to mean that a button has the
// focus.
int32_t BacklightAdjustmentProDialog::SliderIndexOf(Core::View* view) const {
  for (int32_t i = 0; i < Levels; ++i)
    if (LevelSliders[i].get() == view) return i;
  return -1;
}

void BacklightAdjustmentProDialog::SetBacklightControlLevel(XObject* sender) {
  auto* slider = Ew::Cast<BacklightAdjustSlider>(sender);
  if (!slider) return;
  SkinBin::Wrapper* device = Device();
  device->SetBacklightAdjustment(slider->LevelIndex, slider->Value);
  device->MarkOptionChange(SkinBin::OPTION_TYPE_AUTO_BRIGHTNESS_SENSOR);
  // The write above happens for whichever slider reports, but only the focused one may update the
  // number and push its neighbours. A slider whose value was set by code therefore doesn't start
  // another round of pushing.
  if (Focus.get() != slider) return;
  ValueText.OnSetString(Number(slider->Value));
  ResetTimeout(this);
  InvalidateView();
  RefreshAllLevels(slider->LevelIndex);
}

void BacklightAdjustmentProDialog::RefreshAllLevels(int32_t k) {
  if (k < 0 || k >= Levels) return;
  SkinBin::Wrapper* device = Device();
  int32_t v = LevelSliders[k]->Value;
  for (int32_t i = 0; i < Levels; ++i) {
    BacklightAdjustSlider* slider = LevelSliders[i];
    // Levels to the left may not exceed the new value and levels to the right may not fall below
    // it. With slider 4 set to 60, a 70 at slider 3 drops to 60, a 55 at slider 5 rises to 60 and
    // an 80 at slider 6 stays. Slider k itself meets neither test.
    bool lower = i < k && slider->Value > v, raise = i > k && slider->Value < v;
    if (!lower && !raise) continue;
    slider->OnSetValue(v);
    device->SetBacklightAdjustment(i, v);
  }
  UpdateCurve(kLightCurve, true);
}

void BacklightAdjustmentProDialog::ResetSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  device->ResetBacklightAdjustment();
  // The sliders are read back from the device after its reset. SavedLevels is not touched, so
  // Cancel can still bring back the levels from before adjusting began.
  for (int32_t i = 0; i < Levels; ++i) LevelSliders[i]->OnSetValue(device->GetBacklightAdjustment(i));
  UpdateCurve(kLightCurve, true);
}

void BacklightAdjustmentProDialog::CancelSlot(XObject*) {
  SkinBin::Wrapper* device = Device();
  for (int32_t i = 0; i < Levels; ++i) {
    LevelSliders[i]->OnSetValue(SavedLevels[i]);
    // Compares with what the device holds now, so levels that already match are not written again.
    // The dialog stays in adjusting mode afterwards.
    if (device->GetBacklightAdjustment(i) != SavedLevels[i]) device->SetBacklightAdjustment(i, SavedLevels[i]);
  }
  UpdateCurve(kLightCurve, true);
}

void BacklightAdjustmentProDialog::DoFocus(XObject* sender) {
  auto* slider = Ew::Cast<BacklightAdjustSlider>(sender);
  ValueText.OnSetString(slider ? Number(slider->Value) : EwNewStringAnsi("---"));
}

XObject* BacklightAdjustmentProDialog::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return BorderWidgetClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  // The range test needs the four arrow codes to lie together, from Up to Right. Other keys, and
  // key releases, go to the base class.
  if (code != Core::Ok && (code < Core::Up || code > Core::Right)) return BorderWidgetClass::HandleEvent(event);
  InvalidateView();
  Core::View* focused = Focus.get();
  int32_t at = SliderIndexOf(focused);
  if (code == Core::Ok) {
    OnSetInAdjusting(!InAdjusting);
  } else if (InAdjusting) {
    Core::View* last = LastButton.get();
    // Acts only while the focus is on a button; LastButton records the choice so that Left and
    // Right come back to the same one.
    if ((code == Core::Up || code == Core::Down) && at < 0) {
      Core::View* other = focused == &CancelButton ? static_cast<Core::View*>(&ResetButton) : &CancelButton;
      OnSetFocus(other);
      LastButton = other;
    } else if (code == Core::Left) {
      if (at < 0) OnSetFocus(LevelSliders[Levels - 1].get());
      else OnSetFocus(at > 0 ? static_cast<Core::View*>(LevelSliders[at - 1].get()) : last);
    } else if (code == Core::Right) {
      if (at < 0) OnSetFocus(LevelSliders[0].get());
      else OnSetFocus(at < Levels - 1 ? static_cast<Core::View*>(LevelSliders[at + 1].get()) : last);
    }
  }
  // Arrows count as handled even where they changed nothing, as in viewing mode, so they keep the
  // dialog open and go no further.
  ResetTimeout(this);
  return this;
}

}  // namespace NonMenuSystem
