// The channel entry of live television: a number typed on the digit keys,
// channel surfing with CHANNEL UP and DOWN, and the input it tunes on.
#pragma once

#include "units/NonMenuSystem/NonMenuSystem.h"

namespace NonMenuSystem {

// The digit entry: up to three major digits, or a major and a minor number
// joined by a dash.
class ChannelNumberEdit : public ::Button::TextEdit {
  EW_CLASS()
 public:
  ChannelNumberEdit(XObject* link, XHandle argument);

  XObject* HandleEvent(Core::Event* event) override;
  XString HandleNumber(XString text) override;

  bool OnGetNeedClearNumber() const { return NeedClearNumber; }
  void OnSetNeedClearNumber(bool value) { NeedClearNumber = value; }

  // The next digit starts a new number.
  bool NeedClearNumber = false;
};

class ChannelEntry : public WidgetClass {
  EW_CLASS()
 public:
  static constexpr int32_t SurfDelay = 1500;

  ChannelEntry(XObject* link, XHandle argument);

  void Initialize(Primitives::KeyRoutingParameter* parameter) override;
  XObject* HandleEvent(Core::Event* event) override;
  void Refresh() override;

  void ChannelChange(bool up);
  void TuneChannel();
  // A digit that would start a new number (the entry shows the channel just
  // tuned or surfed to) goes to the PIN when a lock refuses that channel:
  // true when it went there.
  bool TakeDigitForLock(Core::KeyEvent* key);
  void FindChannel(int32_t physicalChannel);
  void UpdateSourceImage(int32_t sourceType);

  void EnterSurfMode(XObject* sender);
  void ExitSurfMode(XObject* sender);
  void ExitSurfModeAndExit(XObject* sender);
  void SurfTuneChannel(XObject* sender);
  void TuneChannelAndExit(XObject* sender);
  void OnTextChanged(XObject* sender);

  bool NumberTyped = false;
  bool ChannelTuned = false;
  bool SurfPending = false;
  bool InSurfMode = false;
  ChannelNumberEdit ChannelNumber{this, 0};
  Views::Image SourceIcon{this, 0};
  Views::Text SourceText{this, 0};
  int32_t SurfCount = 0;
  int32_t SurfIndex = 0;
  Core::Timer SurfTimer{this, 0};

 private:
  void RestartSurfTimer(XSlot action);
};

// The event agent's question: a channel entry is open whose number is not
// tuned yet, so the user is still at work.
bool IsChannelEntryTyping(XObject* widgetManager);

}  // namespace NonMenuSystem
