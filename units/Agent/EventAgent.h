// Keeps the latest events that must be acted on even when no screen can take
// them on arrival, and offers them to HandleEvent on a retry timer until they
// are handled. The stored acquisition events double as the record of the
// current signal state of the main and the sub window.
#pragma once

#include "units/Core/Event.h"
#include "units/Core/Timer.h"
#include "units/Structures/DuLinkList.h"

namespace Agent {

class EventAgent : public Structures::DuLinkList {
  EW_CLASS()
 public:
  // The first pass after an event comes, and the retries of what stayed unhandled.
  static constexpr int32_t FirstPassMs = 1000, RetryMs = 3000;

  EventAgent(XObject* link, XHandle argument);

  bool Unhandled = true;  // the last pass left an event unhandled
  Core::Timer Timer{this, 0};

  // Drops every stored event the new one supersedes, then appends it.
  void InsertEvent(Core::Event* event);
  void DeleteEvent(Core::Event* event);
  // One pass: offers each stored event, oldest first, to HandleEvent and
  // keeps the retry timer running while any of them stays unhandled.
  virtual void ProcessEvents(XObject* sender = nullptr);
  // Starts the retry timer anew: a pass after Begin, then every Period.
  void PostProcessEvents(XObject* sender = nullptr);
  // True once the event has been dealt with; the base handles nothing.
  virtual bool HandleEvent(Core::Event* event);

  // The stored event of exactly that class; for the acquisition classes also
  // of that window.
  Core::Event* FindEvent(XClass eventClass, int32_t window);
  Core::Event* GetMainWindowAcquiredEvent();
  Core::Event* GetSubWindowAcquiredEvent();
  int32_t GetMainWindowAcquiredStatus();
  bool IsMainWindowSignalAcquired();
  void SetTimer(int32_t period);

  void Visit1(XObject* parameter, Structures::DuLinkNode* node) override;
  void Visit2(XObject* parameter, Structures::DuLinkNode* node) override;
  bool MatchCriteria(XObject* datum, XObject* probe) override;

 private:
  Core::Event* GetWindowAcquiredEvent(int32_t window);
};

}  // namespace Agent
