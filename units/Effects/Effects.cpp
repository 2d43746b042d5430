/*
 * Animates a property by writing one value per timer trigger. Effect::Trigger drives the virtual
 * NextFrame, which computes the value, writes it through Actor and reports whether the run is
 * over. BoolEffect stands apart: it flips its property and counts the flips. Both stop through
 * OnSetEnabled, start again when endless, and signal OnFinished last.
 */
#include "units/Effects/Effects.h"

EW_DEFINE_CLASS(Effects::Effect, Core::Timer)
EW_DEFINE_CLASS(Effects::Int32Effect, Effects::Effect)
EW_DEFINE_CLASS(Effects::RectEffect, Effects::Effect)
EW_DEFINE_CLASS(Effects::BoolEffect, Core::Timer)

namespace Effects {

namespace {

// One component of a frame; the approach reads the current value c.
int32_t FrameValue(uint16_t mode, int32_t frame, int32_t frames, int32_t factor, int32_t start, int32_t end,
                   int32_t current) {
  switch (mode) {
    case 0:
      // The product is widened to 64 bits so that long runs do not overflow. Frame 3 of 10 from 0
      // to 255 gives 765 / 10 = 76.
      return start + static_cast<int32_t>((static_cast<int64_t>(frame) * (end - start)) / frames);
    case 1: {
      if (frame == 0) return start;
      int32_t distance = end - current;
      int32_t step = distance / factor;
      // Once the distance is below factor the division gives 0; a step of one keeps the value
      // moving to its end. From 0 to 255 with factor 3 the frames give 0, 85, 141.
      if (step == 0 && distance != 0) step = distance > 0 ? 1 : -1;
      return current + step;
    }
    case 2:
      return frame % 2 ? end : start;
    default:
      return 0;
  }
}

}  // namespace

void Effect::Restart(int32_t begin, int32_t period) {
  CurrentFrame = 0;
  Core::Timer::Restart(begin, period);
}

bool Effect::NextFrame(int32_t frame) { return frame >= NoOfFrames; }

void Effect::Finished() { EwSignal(OnFinished, this); }

// Frames run from 0 to NoOfFrames inclusive, so a linear run of 10 frames takes up to 11 triggers.
// The last frame returns before the increment, which leaves an endless rerun at frame 0.
void Effect::Trigger() {
  if (NextFrame(CurrentFrame)) {
    Core::Timer::Trigger();
    // Disabling and enabling both restart, so an endless run begins at frame 0.
    OnSetEnabled(false);
    if (Endless) OnSetEnabled(true);
    Finished();
    return;
  }
  Core::Timer::Trigger();
  ++CurrentFrame;
}

bool Int32Effect::NextFrame(int32_t frame) {
  // Without a target the run counts as finished at once.
  if (!Actor.Object) return true;
  int32_t current = Mode == 1 && frame != 0 ? EwOnGetInt32(Actor) : 0;
  int32_t value = FrameValue(Mode, frame, NoOfFrames, Factor, StartValue, EndValue, current);
  EwOnSetInt32(Actor, value);
  if (frame >= NoOfFrames) return true;
  // An approach may arrive early and stop here. Toggling passes EndValue at every odd frame, so it
  // must run its full count.
  return value == EndValue && Mode != 2;
}

// The four coordinates step independently, and an early stop needs all four to match.
bool RectEffect::NextFrame(int32_t frame) {
  if (!Actor.Object) return true;
  XRect current = Mode == 1 && frame != 0 ? EwOnGetRect(Actor) : XRect{{0, 0}, {0, 0}};
  auto component = [&](int32_t start, int32_t end, int32_t now) {
    return FrameValue(Mode, frame, NoOfFrames, Factor, start, end, now);
  };
  XRect value{{component(StartValue.Point1.X, EndValue.Point1.X, current.Point1.X),
               component(StartValue.Point1.Y, EndValue.Point1.Y, current.Point1.Y)},
              {component(StartValue.Point2.X, EndValue.Point2.X, current.Point2.X),
               component(StartValue.Point2.Y, EndValue.Point2.Y, current.Point2.Y)}};
  EwOnSetRect(Actor, value);
  if (frame >= NoOfFrames) return true;
  return value == EndValue && Mode != 2;
}

void BoolEffect::Restart(int32_t begin, int32_t period) {
  ToggleCount = 0;
  Core::Timer::Restart(begin, period);
}

void BoolEffect::Finished() { EwSignal(OnFinished, this); }

void BoolEffect::Trigger() {
  bool hasActor = Actor.Object != nullptr;
  if (hasActor) {
    EwOnSetBool(Actor, !EwOnGetBool(Actor));
    ++ToggleCount;
  }
  Core::Timer::Trigger();
  // Without an actor nothing is counted, so the first trigger already ends the run.
  if (hasActor && ToggleCount < NoOfFrames) return;
  OnSetEnabled(false);
  if (Endless) OnSetEnabled(true);
  Finished();
}

}  // namespace Effects
