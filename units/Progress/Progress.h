// One control for progress bars, level bars and sliders: a value between Min
// and Max, changed by two keys, drawn as a knob, a one-step marker or a bar.
#pragma once

#include "runtime/ewstring.h"
#include "units/Primitives/KeyRouting.h"
#include "units/Resources/Bitmap.h"
#include "units/Views/Image.h"

namespace Progress {

// Values for StretchIndicator. That field is a plain uint16_t, so other numbers can be stored;
// Refresh then leaves the indicator's bounds as they are.
enum IndicatorMode : uint16_t { Knob = 0, OneStepMarker = 1, Bar = 2 };

// The value model without any drawing: limits, step, keys, bitmaps and the change slot. Key
// handling and clamping are finished here, while layout is left to the virtual Refresh of a
// derived class.
class ProgressClass : public Primitives::KeyRoutingCtrl {
  EW_CLASS()
 public:
  ProgressClass(XObject* link, XHandle argument) : Primitives::KeyRoutingCtrl(link, argument) {}

  XObject* HandleEvent(Core::Event* event) override;
  // The virtual setters just store at this level. Progress overrides them to hand bitmaps to its
  // views or to queue a refresh, so callers holding a ProgressClass pointer still reach the views.
  virtual void OnSetIndicatorFrameBitmap(Resources::Bitmap* value) { IndicatorFrameBitmap = value; }
  virtual void OnSetBgFrameBitmap(Resources::Bitmap* value) { BgFrameBitmap = value; }
  virtual void OnSetStretchIndicator(uint16_t value) { StretchIndicator = value; }
  virtual void OnSetBgImageBitmap(Resources::Bitmap* value) { BgImageBitmap = value; }
  virtual void OnSetIndicatorImageBitmap(Resources::Bitmap* value) { IndicatorImageBitmap = value; }

  // Queues one Refresh for the next cycle, however often it is asked for.
  void PostRefresh();
  void RefreshSlot(XObject* sender);
  // Clamps to the current limits and queues a refresh, but does not signal OnValueChanged; the
  // signal belongs to key presses.
  void OnSetValue(int32_t value);

  void OnSetReadOnly(bool value) { ReadOnly = value; }
  void OnSetDecreaseKey(uint16_t value) { DecreaseKey = value; }
  void OnSetIncreaseKey(uint16_t value) { IncreaseKey = value; }
  // The limits are stored without clamping Value again or queuing a refresh. Set them before the
  // value, so that OnSetValue clamps against the new range.
  void OnSetMin(int32_t value) { Min = value; }
  void OnSetMax(int32_t value) { Max = value; }
  void OnSetStep(int32_t value) { Step = value; }
  // A stored position lasts until the next Progress::Refresh, which overwrites it with the
  // computed one.
  void OnSetCurrentIndicatorPos(int32_t value) { CurrentIndicatorPos = value; }
  void OnSetOnValueChanged(XSlot value) { OnValueChanged = value; }
  void OnSetCaption(XString value) { Caption = value; }
  bool OnGetReadOnly() const { return ReadOnly; }
  uint16_t OnGetDecreaseKey() const { return DecreaseKey; }
  uint16_t OnGetIncreaseKey() const { return IncreaseKey; }
  uint16_t OnGetStretchIndicator() const { return StretchIndicator; }
  int32_t OnGetMin() const { return Min; }
  int32_t OnGetMax() const { return Max; }
  int32_t OnGetValue() const { return Value; }
  int32_t OnGetStep() const { return Step; }
  Resources::Bitmap* OnGetBgFrameBitmap() const { return BgFrameBitmap; }
  Resources::Bitmap* OnGetIndicatorFrameBitmap() const { return IndicatorFrameBitmap; }
  int32_t OnGetCurrentIndicatorPos() const { return CurrentIndicatorPos; }
  XSlot OnGetOnValueChanged() const { return OnValueChanged; }
  XString OnGetCaption() const { return Caption; }
  Resources::Bitmap* OnGetBgImageBitmap() const { return BgImageBitmap; }
  Resources::Bitmap* OnGetIndicatorImageBitmap() const { return IndicatorImageBitmap; }

  // Blocks the two stepping keys only; OnSetValue still works from code. Blocked keys go on to the
  // base class.
  bool ReadOnly = false;
  uint16_t DecreaseKey = Core::Left;
  uint16_t IncreaseKey = Core::Right;
  uint16_t StretchIndicator = Knob;
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Value = 0;
  int32_t Step = 1;
  Ew::Ref<Resources::Bitmap> BgFrameBitmap;
  Ew::Ref<Resources::Bitmap> IndicatorFrameBitmap;
  // Position along the control's axis, measured from its left or top edge and written by Refresh.
  int32_t CurrentIndicatorPos = 0;
  // Signalled with the control as sender, after Value has been updated.
  XSlot OnValueChanged;
  Ew::String Caption;
  Ew::Ref<Resources::Bitmap> BgImageBitmap;
  Ew::Ref<Resources::Bitmap> IndicatorImageBitmap;
};

// The drawing half: two background views and two indicator views, laid out by Refresh from the
// inherited value and the offsets below.
class Progress : public ProgressClass {
  EW_CLASS()
 public:
  Progress(XObject* link, XHandle argument);

  void OnSetBounds(XRect value) override;
  void Refresh() override;
  void OnSetIndicatorFrameBitmap(Resources::Bitmap* value) override;
  void OnSetBgFrameBitmap(Resources::Bitmap* value) override;
  void OnSetStretchIndicator(uint16_t value) override;
  void OnSetBgImageBitmap(Resources::Bitmap* value) override;
  void OnSetIndicatorImageBitmap(Resources::Bitmap* value) override;

  // Stores the direction only; the indicator turns round at the next refresh.
  void OnSetInverse(bool value) { Inverse = value; }
  bool OnGetInverse() const { return Inverse; }
  void OnSetPositionMode(uint16_t value);
  uint16_t OnGetPositionMode() const { return PositionMode; }
  void OnSetIndicatorTopLeft(XPoint value);
  XPoint OnGetIndicatorTopLeft() const { return IndicatorTopLeft; }
  void OnSetIndicatorBottomRight(XPoint value);
  XPoint OnGetIndicatorBottomRight() const { return IndicatorBottomRight; }
  void OnSetBackgroundImageTopLeft(XPoint value);
  XPoint OnGetBackgroundImageTopLeft() const { return BackgroundImageTopLeft; }
  void OnSetBackgroundImageBottomRight(XPoint value);
  XPoint OnGetBackgroundImageBottomRight() const { return BackgroundImageBottomRight; }

  bool Inverse = false;
  // 1 lays the control out horizontally, any other value vertically.
  uint16_t PositionMode = 1;
  Views::Frame BgFrameView{this, 0};
  Views::Image BgImageView{this, 0};
  // Wins over IndicatorImageView when both have a bitmap, and always spans the control's full
  // thickness.
  Views::Frame IndicatorFrameView{this, 0};
  // The indicator offsets shorten the travel at both ends: 10 and 10 on a length of 200 leave 180.
  // Across the axis only the top-left one is used, as the starting edge.
  XPoint IndicatorTopLeft{0, 0};
  XPoint IndicatorBottomRight{0, 0};
  XPoint BackgroundImageTopLeft{0, 0};
  // Added to the control's width and height, so negative values leave a margin.
  XPoint BackgroundImageBottomRight{0, 0};
  Views::Image IndicatorImageView{this, 0};
};

}  // namespace Progress
