// "Backlight Adjustment Pro": the backlight level for each of 11 ambient-light
// levels, shown as a curve and, in adjusting mode, set with one vertical
// slider per level. Every change is written to the set at once.
#pragma once

#include "units/Core/Timer.h"
#include "units/Curves/Curves.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace NonMenuSystem {

class BacklightAdjustSlider : public ::Progress::Progress {
  EW_CLASS()
 public:
  BacklightAdjustSlider(XObject* link, XHandle argument);

  void HandleFocus(bool focused) override;

  int32_t LevelIndex = 0;
  Views::Rectangle Highlight{this, 0};
};

class BacklightAdjustmentProDialog : public BorderWidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t Levels = 11;

  BacklightAdjustmentProDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void Close() override;

  void OnSetInAdjusting(bool on);
  bool OnGetInAdjusting() const { return InAdjusting; }
  void SetBacklightControlLevel(XObject* sender);
  // Keeps the levels rising from left to right around slider k.
  void RefreshAllLevels(int32_t k);
  void UpdateCurve(XColor color, bool straight);
  void GetLightSensor(XObject* sender);
  void ResetSlot(XObject* sender);
  void CancelSlot(XObject* sender);
  void DoFocus(XObject* sender);

  bool InAdjusting = false;
  uint16_t AmbientLevel = 0;
  Views::Image ResultBackground{this, 0};
  Curves::SmoothCurve LevelCurve{this, 0};
  Views::Text AmbientLabel{this, 0};
  SkinBin::Progress AmbientMeter{this, 0};
  Ew::Ref<BacklightAdjustSlider> LevelSliders[Levels];
  SkinBin::Button CancelButton{this, 0};
  SkinBin::Button ResetButton{this, 0};
  Views::Text ControlLevelLabel{this, 0};
  Views::Text AxisLabel{this, 0};
  Views::Text AxisTop{this, 0};
  Views::Text AxisBottom{this, 0};
  Views::Rectangle ValueBox{this, 0};
  Views::Text ValueText{this, 0};
  Ew::Ref<Core::View> LastButton;
  int32_t SavedLevels[Levels] = {};
  Core::Timer SensorTimer{this, 0};

 private:
  int32_t SliderIndexOf(Core::View* view) const;
  void ReadAmbientLight();
};

}  // namespace NonMenuSystem
