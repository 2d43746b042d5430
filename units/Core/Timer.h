// A timer object over a native runtime timer; all triggers arrive on the GUI thread.
#pragma once

#include "runtime/ewobject.h"
#include "runtime/ewslot.h"
#include "runtime/ewtimer.h"

namespace Core {

class Timer : public XObject {
  EW_CLASS()
 public:
  Timer(XObject* link, XHandle argument);
  ~Timer() override;

  // Signals OnTrigger with the timer as sender.
  virtual void Trigger();
  // Resets the native timer and starts it with the given delays.
  virtual void Restart(int32_t begin, int32_t period);

  void OnSetEnabled(bool value);
  bool OnGetEnabled() const { return Enabled; }
  void OnSetBegin(int32_t value);
  int32_t OnGetBegin() const { return Begin; }
  void OnSetPeriod(int32_t value);
  int32_t OnGetPeriod() const { return Period; }
  void OnSetOnTrigger(XSlot value) { OnTrigger = value; }
  XSlot OnGetOnTrigger() const { return OnTrigger; }

  // Starts counting anew; also the slot other objects connect to restart the timer.
  void Activate(XObject* sender = nullptr);

  bool Enabled = false;
  XTimer* NativeTimer = nullptr;
  int32_t Begin = 0;
  int32_t Period = 1000;
  XSlot OnTrigger;

 private:
  static void TimerProc(XHandle argument);
};

}  // namespace Core
