// The software-update pop-ups: the message shown while the set looks for a
// newer version, and the progress dialog shown while it writes one.
#pragma once

#include "units/Core/Timer.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SkinControls/SkinControls.h"

namespace Update {

// A check that has not answered after this long counts as a network failure.
inline constexpr int32_t CheckAnswerTime = 60000;
// An update whose progress has not moved for this long, and that has not
// reported its end, counts as failed.
inline constexpr int32_t UpdateSilenceTime = 120000;
// The result code the dialogs give themselves when nothing answered.
inline constexpr int32_t NoAnswerResult = 1;

// "Checking the latest TV software version, please wait..." until the check's
// result chooses the next pop-up.
class CheckingMessage : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  CheckingMessage(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void EnterNextState(XObject* sender) override;
  void Close() override;
  // The check's answer: 0 a newer version, else a failure code.
  void TakeResult(int32_t code);
  // Nothing answered in time.
  void AnswerTimeOut(XObject* sender);

  Views::MultilineText MessageText{this, 0};
  int32_t NextMessageType = 0;
  Core::Timer AnswerTimer{this, 0};
};

// "Upgrading": the progress of the update; keys do nothing, the power key is
// off, until the update's result opens the message bar with the outcome.
class UpdatingDialog : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  UpdatingDialog(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;
  void EnterNextState(XObject* sender) override;
  void Close() override;

  void ShowWaiting(bool show);
  void FitText();
  // The poll timer's action: the progress from the device.
  void Slot(XObject* sender);
  void StopScan(XObject* sender);
  // The update's end: 0 success, else a failure code.
  void TakeResult(int32_t code);
  // Neither progress nor a result for UpdateSilenceTime.
  void SilenceTimeOut(XObject* sender);

  XSlot OnGetOnStop() const { return OnStop; }
  void OnSetOnStop(XSlot value) { OnStop = value; }

  Views::Rectangle ProgressBlock{this, 0};
  Views::MultilineText MessageText{this, 0};
  SkinBin::Progress ProgressBar{this, 0};
  Core::Timer PollTimer{this, 0};
  XSlot OnStop;
  Core::Timer SilenceTimer{this, 0};

 private:
  bool Ended = false;
  int32_t LastProgress = 0;
};

}  // namespace Update
