// Property animations driven by timer ticks: int32 and rectangle values in
// linear, approach or toggle frames, and blinking booleans.
#pragma once

#include "runtime/ewslot.h"
#include "runtime/ewvalue.h"
#include "units/Core/Timer.h"

namespace Effects {

class Effect : public Core::Timer {
  EW_CLASS()
 public:
  Effect(XObject* link, XHandle argument) : Core::Timer(link, argument) {}

  // One frame per trigger; the last one stops the effect (or restarts it when endless).
  void Trigger() override;
  void Restart(int32_t begin, int32_t period) override;
  // Computes and writes one frame; true when it was the last.
  virtual bool NextFrame(int32_t frame);
  virtual void Finished();

  void OnSetEndless(bool value) { Endless = value; }
  bool OnGetEndless() const { return Endless; }
  void OnSetMode(uint16_t value) { Mode = value; }
  uint16_t OnGetMode() const { return Mode; }
  void OnSetNoOfFrames(int32_t value) { NoOfFrames = value < 1 ? 1 : value; }
  int32_t OnGetNoOfFrames() const { return NoOfFrames; }
  void OnSetFactor(int32_t value) { Factor = value < 1 ? 1 : value; }
  int32_t OnGetFactor() const { return Factor; }
  void OnSetOnFinished(XSlot value) { OnFinished = value; }
  XSlot OnGetOnFinished() const { return OnFinished; }

  bool Endless = false;
  uint16_t Mode = 0;  // 0 linear, 1 approach, 2 toggle
  int32_t NoOfFrames = 10;
  int32_t Factor = 3;
  XSlot OnFinished;
  int32_t CurrentFrame = 0;
};

class Int32Effect : public Effect {
  EW_CLASS()
 public:
  Int32Effect(XObject* link, XHandle argument) : Effect(link, argument) {}

  bool NextFrame(int32_t frame) override;

  void OnSetActor(XRef value) { Actor = value; }
  void OnSetStartValue(int32_t value) { StartValue = value; }
  void OnSetEndValue(int32_t value) { EndValue = value; }

  XRef Actor;
  int32_t StartValue = 0;
  int32_t EndValue = 255;
};

class RectEffect : public Effect {
  EW_CLASS()
 public:
  RectEffect(XObject* link, XHandle argument) : Effect(link, argument) {}

  bool NextFrame(int32_t frame) override;

  void OnSetActor(XRef value) { Actor = value; }
  void OnSetStartValue(XRect value) { StartValue = value; }
  void OnSetEndValue(XRect value) { EndValue = value; }

  XRef Actor;
  XRect StartValue{{0, 0}, {100, 100}};
  XRect EndValue{{100, 100}, {200, 200}};
};

// Toggles a bool property at every trigger, NoOfFrames times.
class BoolEffect : public Core::Timer {
  EW_CLASS()
 public:
  BoolEffect(XObject* link, XHandle argument) : Core::Timer(link, argument) {}

  void Trigger() override;
  void Restart(int32_t begin, int32_t period) override;
  void Finished();

  void OnSetEndless(bool value) { Endless = value; }
  void OnSetNoOfFrames(int32_t value) { NoOfFrames = value < 1 ? 1 : value; }
  void OnSetOnFinished(XSlot value) { OnFinished = value; }
  void OnSetActor(XRef value) { Actor = value; }

  bool Endless = false;
  int32_t NoOfFrames = 10;
  XSlot OnFinished;
  int32_t ToggleCount = 0;
  XRef Actor;
};

}  // namespace Effects
