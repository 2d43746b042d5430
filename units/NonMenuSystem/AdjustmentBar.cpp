/*
 * Shows one option in a small bar and lets the user change it with a slider, with arrows or by
 * stepping through choices. Each bar gets the option's id from its open parameter, loads caption,
 * range and current value from the option database, and works on a position that the option
 * converts to and from its real value. A change is written through the option's bound property and
 * marked on the device. The timeout and the closing keys share EnterPrevState. It closes the bar,
 * then reopens the calling screen with the Up or Down key that ended it, except in
 * AdjustmentBarWyr, which sends appearance messages instead.
 */
#include "units/NonMenuSystem/AdjustmentBar.h"

#include "units/Agent/MessageAgent.h"
#include "units/Bitmaps/Bitmaps.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Fonts/Fonts.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/NonMenuSystem/Device.h"
#include "units/OptionDatabase/OptionIds.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/ProductOptions/OptionIds.h"
#include "units/ProductWrapper/Records.h"
#include "units/SkinControls/SkinArt.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(NonMenuSystem::AdjustmentBar, NonMenuSystem::BorderWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::AdjustmentBarTint, NonMenuSystem::AdjustmentBar)
EW_DEFINE_CLASS(NonMenuSystem::AdjustmentBarWyr, NonMenuSystem::WyrWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::NoSliderAdjustmentBar, NonMenuSystem::BorderWidgetClass)
EW_DEFINE_CLASS(NonMenuSystem::ToggleOptionOverlay, NonMenuSystem::BorderWidgetClass)

namespace NonMenuSystem {

using Core::MakeRect;
using ::OptionDatabase::OptionCourier;
using ::OptionDatabase::OptionDataClass;
using ::OptionDatabase::SliderCourier;
namespace Art = SkinBin::Art;

namespace {

constexpr int32_t kAdjustmentBarLayer = 64;
constexpr XRect kBarBounds{{0, 0}, {490, 25}};
constexpr XPoint kBarOrigin{10, 504};
// White-balance patterns: the window for the offsets, the full field for the gains.
constexpr int32_t kOffsetPattern = 13;
constexpr int32_t kGainPattern = 18;
// Sent with MSG_CHANGE_APPEARANCE when AdjustmentBarWyr closes: this value without a target class,
// then the next one to the menu subsystem's class.
constexpr int32_t kMenuAppearanceAll = 1;
constexpr int32_t kMenuAppearanceFocus = 3;
constexpr int32_t kArrowInset = 7;
constexpr XColor kSwatchBorder{88, 88, 88, 255};

// Null when there is no parameter or its data is of another type. The bars then keep the look
// their constructors gave them.
SkinBin::UserRefInt* OpenParameter(Primitives::KeyRoutingParameter* parameter) {
  return parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
}

// Runs the option's Initialize and GetData; the courier when it is a slider's.
SliderCourier* LoadSlider(OptionDataClass* option, XObject* sender) {
  option->Initialize(sender);
  option->GetData(sender);
  // A null result tells the caller that the option has no slider data, and the bar then shows
  // nothing of it.
  return Ew::Cast<SliderCourier>(option->Data.get());
}

// Writes the position through the option's property and marks the option
// changed. With the white-balance window shown, the pattern follows the kind
// of value adjusted.
void WriteSlider(int32_t optionId, int32_t position) {
  SkinBin::Wrapper* device = Device();
  if (device && device->OnGetWB_WindowDisplay() != 0) {
    // The range tests need the red, green and blue ids of each kind to stay next to each other in
    // the option list.
    if (optionId >= ::OptionDatabase::OPTION_TYPE_RED_OFFSET && optionId <= ::OptionDatabase::OPTION_TYPE_BLUE_OFFSET)
      device->SetTestPattern(kOffsetPattern);
    else if (optionId >= ::OptionDatabase::OPTION_TYPE_RED_GAIN && optionId <= ::OptionDatabase::OPTION_TYPE_BLUE_GAIN)
      device->SetTestPattern(kGainPattern);
  }
  if (OptionDataClass* option = SkinBin::OptionOf(optionId)) {
    // Id holds the position. Id2Value turns it into Value, which is what the property takes, so
    // the write must come after the conversion. An option without a bound property is converted
    // but not written.
    option->Id = position;
    option->Id2Value();
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
  }
  if (device) device->MarkOptionChange(optionId);
}

// Back to the screen that opened the bar; the key event lets a menu move its
// focus on as if the key had reached it.
void ReturnToCaller(NonMenuSystem* owner, XClass previous, int32_t openMode, uint16_t key) {
  // Without an owner or a previous page nothing is opened. The callers have closed the bar by
  // then, so it simply disappears.
  if (!owner || !previous) return;
  auto* state = Ew::New<SubSystem::State>();
  state->Class = previous;
  auto* parameter = Ew::New<SkinBin::UserRefInt>();
  parameter->OpenMode = openMode;
  // The event is passed even when no key is to be handed on. Its code is then 0.
  parameter->Trigger = Ew::New<Core::KeyEvent>()->Initialize(key, true);
  state->Parameter = parameter;
  owner->ChangeState(state);
}

// Down wins if both flags are set. The result is 0 when the bar closed by OK, Return or the
// timeout.
uint16_t KeyToHandOn(bool down, bool up) { return down ? Core::Down : up ? Core::Up : 0; }

void DispatchToForms(int32_t id, int32_t parameter, XClass target) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent)->Dispatch(message, target);
}

// The class of the registered menu subsystem, which lies above this unit.
XClass MenuSubsystemClass() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  // The agent's nodes are counted from 1, so the last one is at Length() itself.
  for (int32_t i = 1; i <= agent->Length(); ++i) {
    XObject* receiver = agent->GetNode(i)->data;
    // Returns the receiver's own class, which may be derived from MenuSystemClass, so a message
    // aimed at it matches the registered object.
    if (Ew::Cast<SubSystem::MenuSystemClass>(receiver)) return EwClassOf(receiver);
  }
  return nullptr;
}

// The bars differ only in the horizontal alignment: 2 for a slider's value, 1 for a value between
// arrows and 0 for an option's name.
void SetUpValueText(Views::Text& text, uint16_t alignH, XString initial) {
  text.OnSetFont(Art::Font(Fonts::MediumFont));
  text.OnSetColor(Art::StandardTextColor);
  text.OnSetAlignH(alignH);
  text.OnSetAlignV(1);
  text.OnSetString(initial);
}

void SetUpArrows(Views::Image& left, Views::Image& right) {
  left.OnSetBitmap(Art::Bitmap(Bitmaps::ToggleButtonLeftArrow));
  right.OnSetBitmap(Art::Bitmap(Bitmaps::ToggleButtonRightArrow));
  // The images take their size from the bitmaps. PlaceArrows reads that size and only moves them.
  left.OnSetAutoSize(true);
  right.OnSetAutoSize(true);
}

// Each arrow 7 pixels inside one edge of the area, centred vertically.
void PlaceArrows(Views::Image& left, Views::Image& right, XRect area, int32_t height) {
  XPoint l = Core::RectSize(left.Bounds), r = Core::RectSize(right.Bounds);
  // With an area from 245 to 490 and an arrow 10 wide, the left arrow starts at 252 and the right
  // one at 473. The height is the whole bar's and not the area's, so the arrows stay centred even
  // where the text area starts lower.
  int32_t lx = area.Point1.X + kArrowInset, rx = area.Point2.X - kArrowInset - r.X;
  left.OnSetBounds(MakeRect(lx, (height - l.Y) / 2, lx + l.X, (height - l.Y) / 2 + l.Y));
  right.OnSetBounds(MakeRect(rx, (height - r.Y) / 2, rx + r.X, (height - r.Y) / 2 + r.Y));
}

Resources::Bitmap* SliderBackground(bool withCentreMark) {
  return Art::Bitmap(withCentreMark ? Bitmaps::BlueSliderBgFrame : Bitmaps::BlueSliderBgFrameNoY);
}

// A bar with a slider takes the option's caption, range, step and value.
template <class Bar>
void ShowSliderOption(Bar& bar, int32_t id) {
  // The id is kept even when the option is not found or has no slider data. Caption, range and
  // value then stay as they were. A template serves both slider bars, which have different bases
  // but the same member names.
  bar.OptionType = id;
  OptionDataClass* option = SkinBin::OptionOf(id);
  if (!option) return;
  SliderCourier* courier = LoadSlider(option, &bar);
  if (!courier) return;
  bar.OnSetCaption(option->Name);
  // The slider gets its range and step first and its value last, so the value arrives when the
  // range already belongs to this option.
  bar.Slider.OnSetMax(courier->Max);
  bar.Slider.OnSetMin(courier->Min);
  bar.Slider.OnSetStep(courier->Step);
  // The courier delivers the option's real value. Val2Id converts it to the position in Id, the
  // reverse of what WriteSlider does, and both the number and the slider show that position.
  option->Value = courier->Value;
  option->Val2Id(&bar);
  bar.ValueText.OnSetString(EwNewStringInt(option->Id, 0));
  bar.Slider.OnSetValue(option->Id);
}

}  // namespace

// AdjustmentBar

AdjustmentBar::AdjustmentBar(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_AdjustmentBar;
  Layer = kAdjustmentBarLayer;
  WidgetOrigin = kBarOrigin;
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  SetUpValueText(ValueText, 2, EwNewStringAnsi("0"));
  Slider.OnSetBgImageBitmap(Art::Bitmap(Bitmaps::BlueSliderBgFrame));
  Slider.OnSetIndicatorImageBitmap(Art::Bitmap(Bitmaps::BlueSliderIndicator));
  Slider.OnSetValue(0);
  Slider.OnSetOnValueChanged(Ew::MakeSlot<&AdjustmentBar::DoValueChanged>(this));
  Add(&ValueText, 0);
  Add(&Slider, 0);
  OnSetFocus(&Slider);
  OnSetBounds(kBarBounds);
  // Needs the bounds set just above, because Layout measures from them.
  Refresh();
}

void AdjustmentBar::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  SkinBin::UserRefInt* open = OpenParameter(parameter);
  if (!open) return;
  OnSetOptionType(open->Value);
  // The caller's Flag chooses the slider background with the centre mark.
  Slider.OnSetBgImageBitmap(SliderBackground(open->Flag));
}

void AdjustmentBar::OnSetOptionType(int32_t id) {
  ShowSliderOption(*this, id);
}

// Runs for each change of the slider. The number follows the position, the option is written at
// once, and the restarted timeout keeps the bar open while the user is still adjusting.
void AdjustmentBar::DoValueChanged(XObject*) {
  ValueText.OnSetString(EwNewStringInt(Slider.Value, 0));
  WriteSlider(OptionType, Slider.Value);
  ResetTimeout(this);
}

XObject* AdjustmentBar::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown) {
    uint16_t code = key->KeyCode;
    // The flags must be set before the signal, since EnterPrevState reads them to decide which key
    // to hand on. OK and Return close the bar without setting either.
    if (code == Core::Up) UpPressed = true;
    if (code == Core::Down) DownPressed = true;
    if (code == Core::Up || code == Core::Down || code == Core::Ok || code == Core::Return) {
      EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
      return this;
    }
  }
  return BorderWidgetClass::HandleEvent(event);
}

// Also the timeout's handler. In that case neither flag is set and the caller gets key code 0.
void AdjustmentBar::EnterPrevState(XObject*) {
  Close();
  ReturnToCaller(OwnerSubSystem, PrevState, NextOpenMode(), KeyToHandOn(DownPressed, UpPressed));
}

void AdjustmentBar::Refresh() {
  BorderWidgetClass::Refresh();
  // At a width of 490 this puts the value at 245 to 285 and the slider at 293 to 479.
  Layout(40, 8, 11);
}

// Caption on the left half, then the value, a gap and the slider up to the right inset. The slider
// keeps its height and is only moved and stretched.
void AdjustmentBar::Layout(int32_t valueWidth, int32_t sliderGap, int32_t rightInset) {
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  CaptionText.OnSetBounds(MakeRect(0, 3, w / 2, h));
  ValueText.OnSetBounds(MakeRect(w / 2, 3, w / 2 + valueWidth, h));
  int32_t sliderHeight = Core::RectHeight(Slider.Bounds);
  // One pixel below the exact centre: a slider 11 high in a bar 25 high starts at 8, not 7.
  int32_t top = (h - sliderHeight) / 2 + 1;
  Slider.OnSetBounds(MakeRect(w / 2 + valueWidth + sliderGap, top, w - rightInset, top + sliderHeight));
}

// AdjustmentBarTint

AdjustmentBarTint::AdjustmentBarTint(XObject* link, XHandle argument) : AdjustmentBar(link, argument) {
  // Holds references, so the loop below sets up the bar's own members although each Swatch is a
  // constant temporary.
  struct Swatch {
    Views::Rectangle& Fill;
    Views::Border& Frame;
    XRect Bounds;
    XColor Colour;
  };
  for (const Swatch& swatch : {Swatch{LeftSwatch, LeftSwatchBorder, MakeRect(281, 7, 291, 17), XColor{115, 62, 89, 255}},
                               Swatch{RightSwatch, RightSwatchBorder, MakeRect(465, 7, 475, 17), XColor{8, 120, 3, 255}}}) {
    swatch.Fill.OnSetBounds(swatch.Bounds);
    swatch.Fill.OnSetColor(swatch.Colour);
    swatch.Frame.OnSetBounds(swatch.Bounds);
    swatch.Frame.OnSetWidth(1);
    swatch.Frame.OnSetColor(kSwatchBorder);
    Add(&swatch.Fill, 0);
    Add(&swatch.Frame, 0);
  }
  // The base constructor's call ran AdjustmentBar::Refresh, because during it the object is not
  // yet a tint bar. This call applies the tint layout.
  Refresh();
}

void AdjustmentBarTint::Refresh() {
  // Skips AdjustmentBar::Refresh, whose layout would be replaced at once by the next line.
  BorderWidgetClass::Refresh();
  // At a width of 490 the slider runs from 298 to 460, which leaves room for the swatches at 281
  // to 291 and 465 to 475.
  Layout(23, 30, 30);
  // The value keeps its right edge by the left swatch but grows to the left,
  // so that "-50" fits.
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  // Must follow Layout, which has just set both texts. The caption gives up 17 pixels, so the
  // value runs from 228 to 268 and is 40 wide instead of 23.
  CaptionText.OnSetBounds(MakeRect(0, 3, w / 2 - 17, h));
  ValueText.OnSetBounds(MakeRect(w / 2 - 17, 3, w / 2 + 23, h));
}

// AdjustmentBarWyr

AdjustmentBarWyr::AdjustmentBarWyr(XObject* link, XHandle argument) : WyrWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_AdjustmentBar;
  Layer = kAdjustmentBarLayer;
  WidgetOrigin = XPoint{30, 470};
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  // As tall as the font, centred on the bar.
  ValueText.OnSetBounds(MakeRect(200, 8, 240, 32));
  SetUpValueText(ValueText, 2, EwNewStringAnsi("0"));
  Slider.OnSetBgImageBitmap(Art::Bitmap(Bitmaps::BlueSliderBgFrame));
  Slider.OnSetIndicatorImageBitmap(Art::Bitmap(Bitmaps::BlueSliderIndicator));
  Slider.OnSetPositionMode(1);
  Slider.OnSetValue(20);
  Slider.OnSetOnValueChanged(Ew::MakeSlot<&AdjustmentBarWyr::DoValueChanged>(this));
  Add(&ValueText, 0);
  Add(&Slider, 0);
  OnSetFocus(&Slider);
  OnSetBounds(MakeRect(0, 0, 480, 40));
  Refresh();
}

void AdjustmentBarWyr::Initialize(Primitives::KeyRoutingParameter* parameter) {
  WyrWidgetClass::Initialize(parameter);
  SkinBin::UserRefInt* open = OpenParameter(parameter);
  if (!open) return;
  OnSetOptionType(open->Value);
  Slider.OnSetBgImageBitmap(SliderBackground(open->Flag));
}

void AdjustmentBarWyr::OnSetOptionType(int32_t id) {
  ShowSliderOption(*this, id);
}

void AdjustmentBarWyr::DoValueChanged(XObject*) {
  ValueText.OnSetString(EwNewStringInt(Slider.Value, 0));
  WriteSlider(OptionType, Slider.Value);
  ResetTimeout(this);
  // Unlike AdjustmentBar, this bar also announces each change, so registered receivers learn of it
  // while the bar is still open.
  DispatchToForms(Constants::MSG_OPTION_CHANGE, 0, nullptr);
}

// Only OK and Return close this bar. Up and Down go to the base class, and no key is remembered
// for a caller.
XObject* AdjustmentBarWyr::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (key && key->IsDown && (key->KeyCode == Core::Ok || key->KeyCode == Core::Return)) {
    EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
    return this;
  }
  return WyrWidgetClass::HandleEvent(event);
}

// Opens no previous page. The general message must go first: the menu subsystem then receives its
// own value last, and that is the one left standing.
void AdjustmentBarWyr::EnterPrevState(XObject*) {
  Close();
  DispatchToForms(Constants::MSG_CHANGE_APPEARANCE, kMenuAppearanceAll, nullptr);
  // With no menu subsystem registered there is no class to aim at, and the second message is left
  // out.
  if (XClass menus = MenuSubsystemClass()) DispatchToForms(Constants::MSG_CHANGE_APPEARANCE, kMenuAppearanceFocus, menus);
}

void AdjustmentBarWyr::Refresh() {
  WyrWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  int32_t captionHeight = Core::RectHeight(CaptionText.Bounds);
  // The caption keeps its own height and is centred by it: 24 high in a bar of 40 gives 8 to 32.
  CaptionText.OnSetBounds(MakeRect(20, (h - captionHeight) / 2, 200, (h - captionHeight) / 2 + captionHeight));
  Divider.OnSetVisible(false);
  XRect value = ValueText.Bounds;
  // Only the columns are set here. Top and bottom stay as the constructor chose them.
  ValueText.OnSetBounds(MakeRect(200, value.Point1.Y, 240, value.Point2.Y));
  int32_t sliderHeight = Core::RectHeight(Slider.Bounds);
  int32_t top = (h - sliderHeight) / 2;
  // At a width of 480 the slider runs from 248 to 464.
  Slider.OnSetBounds(MakeRect(240 + 8, top, w - 16, top + sliderHeight));
}

// NoSliderAdjustmentBar

NoSliderAdjustmentBar::NoSliderAdjustmentBar(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  Layer = kAdjustmentBarLayer;
  WidgetOrigin = kBarOrigin;
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  // Stands in the bar until OnSetOptionType puts the option's value there.
  ValueString = EwNewStringAnsi("Value");
  SetUpValueText(ValueText, 1, ValueString);
  SetUpArrows(LeftArrow, RightArrow);
  Add(&ValueText, 0);
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
  OnSetBounds(kBarBounds);
  Refresh();
}

void NoSliderAdjustmentBar::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  if (SkinBin::UserRefInt* open = OpenParameter(parameter)) OnSetOptionType(open->Value);
}

void NoSliderAdjustmentBar::OnSetOptionType(int32_t id) {
  OptionType = id;
  OptionDataClass* option = SkinBin::OptionOf(id);
  if (!option) return;
  SliderCourier* courier = LoadSlider(option, this);
  if (!courier) return;
  OnSetCaption(option->Name);
  // The range must be in place before OnSetValue, which clamps to it. With the limits of an
  // earlier option the new value could be cut off.
  Max = courier->Max;
  Min = courier->Min;
  Step = courier->Step;
  option->Value = courier->Value;
  // Turns the real value into a position, as the slider bars do. Value, Min, Max and Step all
  // count in positions.
  option->Val2Id(this);
  OnSetValue(option->Id);
}

// Brings the value into the range before it is stored or shown. With Max 10 and Step 3, a step up
// from 9 asks for 12 and ends at 10.
void NoSliderAdjustmentBar::OnSetValue(int32_t value) {
  if (value > Max) value = Max;
  if (value < Min) value = Min;
  bool atMax = value >= Max, atMin = value <= Min;
  // Between the limits both arrows show. In a range of 0 to 10 the left arrow goes at 0 and the
  // right one at 10.
  LeftArrow.OnSetVisible(atMax || !atMin);
  RightArrow.OnSetVisible(!atMax);
  Value = value;
  OnSetValueString(EwNewStringInt(value, 0));
}

void NoSliderAdjustmentBar::OnSetValueString(XString text) {
  ValueString = text;
  ValueText.OnSetString(text);
}

// The same conversion and write as WriteSlider, but without its change of test pattern. The device
// is told even if the option is not found.
void NoSliderAdjustmentBar::Write() {
  if (OptionDataClass* option = SkinBin::OptionOf(OptionType)) {
    option->Id = Value;
    option->Id2Value();
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
  }
  if (SkinBin::Wrapper* device = Device()) device->MarkOptionChange(OptionType);
}

XObject* NoSliderAdjustmentBar::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return BorderWidgetClass::HandleEvent(event);
  uint16_t code = key->KeyCode;
  if (code == Core::Left || code == Core::Right) {
    // May step past a limit, since OnSetValue clamps the result. Write follows in either case, so
    // a press at the limit writes the same value again.
    OnSetValue(code == Core::Left ? Value - Step : Value + Step);
    Write();
  } else if (code == Core::Up || code == Core::Down || code == Core::Ok || code == Core::Return) {
    if (code == Core::Up) UpPressed = true;
    if (code == Core::Down) DownPressed = true;
    EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
  } else {
    return BorderWidgetClass::HandleEvent(event);
  }
  // Reached only for the keys handled above. A key passed to the base class returns earlier and
  // does not restart the timeout here.
  ResetTimeout(this);
  return this;
}

void NoSliderAdjustmentBar::EnterPrevState(XObject*) {
  Close();
  ReturnToCaller(OwnerSubSystem, PrevState, NextOpenMode(), KeyToHandOn(DownPressed, UpPressed));
}

void NoSliderAdjustmentBar::Refresh() {
  BorderWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  CaptionText.OnSetBounds(MakeRect(0, 3, w / 2, h));
  ValueText.OnSetBounds(MakeRect(w / 2, 3, w, h));
  // Comes last because the arrows are placed inside the bounds just given to the value.
  PlaceArrows(LeftArrow, RightArrow, ValueText.Bounds, h);
}

// ToggleOptionOverlay

ToggleOptionOverlay::ToggleOptionOverlay(XObject* link, XHandle argument) : BorderWidgetClass(link, argument) {
  WinID = WinIDs::WIN_ID_ToggleOptionOverlay;
  Layer = kAdjustmentBarLayer;
  WidgetOrigin = kBarOrigin;
  OnTimeOut = Ew::MakeSlot<&WidgetClass::EnterPrevState>(this);
  Background.OnSetVisible(true);
  BackgroundFrame.OnSetVisible(false);
  SetUpValueText(NameText, 0, nullptr);
  NameText.OnSetAutoSize(true);
  SetUpValueText(ChoiceText, 1, EwNewStringAnsi("Value"));
  ChoiceText.OnSetEllipsis(true);
  SetUpArrows(LeftArrow, RightArrow);
  Add(&NameText, 0);
  Add(&ChoiceText, 0);
  Add(&LeftArrow, 0);
  Add(&RightArrow, 0);
  OnSetBounds(MakeRect(0, 0, 490, 26));
  Refresh();
}

void ToggleOptionOverlay::Initialize(Primitives::KeyRoutingParameter* parameter) {
  BorderWidgetClass::Initialize(parameter);
  if (SkinBin::UserRefInt* open = OpenParameter(parameter)) OnSetOptionType(open->Value);
  // Tested after the option is loaded, because Count comes from it. With a single choice or none
  // there is nothing to step to, so no arrows are offered.
  if (Count < 2) {
    LeftArrow.OnSetVisible(false);
    RightArrow.OnSetVisible(false);
  }
}

// The order matters: Initialize comes before Num is read, the property's current value is
// converted to an index, and only then does GetData fetch the data whose text is shown for that
// index.
void ToggleOptionOverlay::OnSetOptionType(int32_t id) {
  OptionType = id;
  OptionDataClass* option = SkinBin::OptionOf(id);
  if (!option) return;
  option->Initialize(this);
  Count = option->Num;
  // Without a bound property the option's own Value is used as it stands.
  if (option->RefValue.Object) option->Value = EwOnGetInt32(option->RefValue);
  option->Val2Id(this);
  Index = option->Id;
  option->GetData(this);
  if (auto* courier = Ew::Cast<OptionCourier>(option->Data.get())) {
    NameText.OnSetString(option->Name);
    ChoiceText.OnSetString(courier->Text);
  }
}

// Steps through the choices in a ring. With three choices, forward from 2 gives 0 and backward
// from 0 gives 2.
void ToggleOptionOverlay::ToggleOption(bool forward) {
  ResetTimeout(this);
  // A count of 0 gives a last index of 0, so the index cannot become negative.
  int32_t last = Count > 0 ? Count - 1 : 0;
  if (forward)
    Index = Index >= last ? 0 : Index + 1;
  else
    Index = Index <= 0 ? last : Index - 1;
  if (OptionDataClass* option = SkinBin::OptionOf(OptionType)) {
    option->Id = Index;
    // The index becomes the option's value before the property is written. GetData then runs
    // again, so that the text shown belongs to the new choice.
    option->Id2Value(this);
    if (option->RefValue.Object) EwOnSetInt32(option->RefValue, option->Value);
    option->GetData(this);
    if (auto* courier = Ew::Cast<OptionCourier>(option->Data.get())) ChoiceText.OnSetString(courier->Text);
  }
  if (SkinBin::Wrapper* device = Device()) device->MarkOptionChange(OptionType);
}

XObject* ToggleOptionOverlay::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown) return BorderWidgetClass::HandleEvent(event);
  int32_t code = key->KeyCode;
  // The key that opened the audio-track or caption overlay steps it again.
  bool openingKey = (code == Core::Audio && OptionType == SkinBin::OPTION_TYPE_MTS_KEY) ||
                    (code == Core::ClosedCaption && OptionType == SkinBin::OPTION_TYPE_CC_KEY);
  // A toggle key of 0 means none is set, and the test keeps an event with code 0 from matching it.
  // The toggle keys come before the closing keys, so an overlay that steps with Up and Down steps
  // on them instead of closing.
  if (ToggleDecreaseKey != 0 && code == ToggleDecreaseKey) {
    ToggleOption(false);
  } else if (ToggleIncreaseKey != 0 && code == ToggleIncreaseKey) {
    ToggleOption(true);
  } else if (openingKey) {
    ToggleOption(true);
  } else if (code == Core::Up || code == Core::Down || code == Core::Ok || code == Core::Return) {
    // Remembered for EnterPrevState, which hands the key to the calling screen.
    if (code == Core::Up) UpPressed = true;
    if (code == Core::Down) DownPressed = true;
    EwSignal(Ew::MakeSlot<&WidgetClass::EnterPrevState>(this), this);
  } else {
    return BorderWidgetClass::HandleEvent(event);
  }
  return this;
}

void ToggleOptionOverlay::EnterPrevState(XObject*) {
  Close();
  ReturnToCaller(OwnerSubSystem, PrevState, NextOpenMode(), KeyToHandOn(DownPressed, UpPressed));
}

void ToggleOptionOverlay::Refresh() {
  BorderWidgetClass::Refresh();
  int32_t w = Core::RectWidth(Bounds), h = Core::RectHeight(Bounds);
  NameText.OnSetBounds(MakeRect(8, 3, w / 2, h));
  ChoiceText.OnSetBounds(MakeRect(w / 2, 0, w, h));
  // Needs the choice's bounds from the line above. The arrows then sit at both ends of the right
  // half.
  PlaceArrows(LeftArrow, RightArrow, ChoiceText.Bounds, h);
}

}  // namespace NonMenuSystem
