/*
 * Runs an event agent through its store, its passes and its retry timer on a clock moved by hand.
 * A derived agent notes the clock at each pass and the events it is offered, and lets a test's
 * function decide whether an event counts as handled. The fixture installs the manual clock before
 * it creates the agent and drops it last. Time passes only through RunUntil, which also fires the
 * timers, and Store turns the agent's list into a short string that the tests compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/ewrt.h"
#include "units/Agent/EventAgent.h"
#include "units/Constants/EventCodes.h"
#include "units/Events/Events.h"

namespace Fakes {

// Records the clock at every pass and asks a test function about each event.
class RecordingEventAgent : public Agent::EventAgent {
  EW_CLASS()
 public:
  RecordingEventAgent(XObject* link, XHandle argument) : EventAgent(link, argument) {}

  std::vector<uint32_t> Passes;
  // The tests compare these by address or count them; nothing reads through the pointers, as a
  // handler may have dropped the events meanwhile.
  std::vector<Core::Event*> Offered;
  std::function<bool(RecordingEventAgent*, Core::Event*)> Handler;

  void ProcessEvents(XObject* sender) override {
    // Noted before the base class runs its pass, so a pass over an empty store counts too, and a
    // handler already finds its own pass in the list.
    Passes.push_back(Ew::ManualClock::Now);
    EventAgent::ProcessEvents(sender);
  }
  bool HandleEvent(Core::Event* event) override {
    Offered.push_back(event);
    // A set Handler replaces the base class's handling altogether; its answer alone says whether
    // the event is handled.
    return Handler ? Handler(this, event) : EventAgent::HandleEvent(event);
  }
};

}  // namespace Fakes

EW_DEFINE_CLASS(Fakes::RecordingEventAgent, Agent::EventAgent)

namespace {

using namespace Events;
using Fakes::RecordingEventAgent;

class EventAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Ew::ManualClock::Now = 0;
    EwSetTickSource(&Ew::ManualClock::Ticks);
    EwSetCollectorStress(1);
    agent = Ew::New<RecordingEventAgent>();
    // The fixture holds the agent by a plain pointer, so the lock keeps the collector from taking
    // it; TearDown has the matching unlock.
    EwLockObject(agent);
  }
  void TearDown() override {
    EwUnlockObject(agent);
    EwSetCollectorStress(0);
    EwReclaimMemory();
    EwSetTickSource(nullptr);
  }

  // Moves the clock in small steps, firing the timers due on the way.
  void RunUntil(uint32_t until) {
    // Due times are met exactly only when they are multiples of 250 ms from the start, as 1000,
    // 2000 and 3000 are. An `until` that is no such multiple is overshot by less than one step.
    while (Ew::ManualClock::Now < until) {
      Ew::ManualClock::Now += 250;
      EwProcessTimers();
    }
  }

  static XPM_EVENT_SOURCE_ACQUIRED* Source(int32_t window, int32_t status) {
    auto* e = Ew::New<XPM_EVENT_SOURCE_ACQUIRED>();
    e->Window = window;
    e->Status = status;
    return e;
  }
  static XPM_EVENT_CHANNEL_ACQUIRED* Channel(int32_t window, int32_t reason) {
    auto* e = Ew::New<XPM_EVENT_CHANNEL_ACQUIRED>();
    e->Window = window;
    e->Reason = reason;
    return e;
  }

  // The store as short names: S0 source on window 0, C1 channel on window 1,
  // L last channel, R rating region, M cached message.
  std::string Store() {
    std::string out;
    // Nodes count from 1, and the string keeps the order of the list, so it shows the order of the
    // events as well as their presence.
    for (int32_t i = 1; i <= agent->Length(); ++i) {
      XObject* e = agent->GetNode(i)->data;
      if (!out.empty()) out += ' ';
      if (auto* s = Ew::Cast<XPM_EVENT_SOURCE_ACQUIRED>(e)) out += "S" + std::to_string(s->Window);
      else if (auto* c = Ew::Cast<XPM_EVENT_CHANNEL_ACQUIRED>(e)) out += "C" + std::to_string(c->Window);
      else if (Ew::Cast<USER_EVENT_LAST_CHANNEL>(e)) out += "L";
      else if (Ew::Cast<XPM_EVENT_RATING_REGION_UPDATED>(e)) out += "R";
      else if (Ew::Cast<USER_EVENT_CACHED_MESSAGE>(e)) out += "M";
      else out += "?";
    }
    return out;
  }

  // The window matters for 'S' and 'C' only; the other kinds ignore it, and a letter without a
  // case of its own gives a cached message.
  static Core::Event* Make(char kind, int32_t window = 0) {
    switch (kind) {
      case 'S': return Source(window, Constants::SOURCE_OK);
      case 'C': return Channel(window, Constants::CHANNEL_OK);
      case 'L': return Ew::New<USER_EVENT_LAST_CHANNEL>();
      case 'R': return Ew::New<XPM_EVENT_RATING_REGION_UPDATED>();
      default: return Ew::New<USER_EVENT_CACHED_MESSAGE>();
    }
  }

  RecordingEventAgent* agent = nullptr;
};

TEST_F(EventAgentTest, NewEventsSupersedeStoredOnes) {
  struct Case {
    const char* stored;  // pairs of kind and window
    const char* inserted;
    std::string after;
  };
  const Case cases[] = {
      {"C0C1", "S0", "C1 S0"},           // an acquisition event replaces the other class on its window
      {"S0S1", "C1", "S0 C1"},
      {"S0", "S1", "S0 S1"},             // other windows stay
      {"C0", "C0", "C0"},
      {"L0S0R0", "L0", "S0 R L"},        // the newest goes to the end
      {"L0M0", "R0", "L M R"},
      {"", "M0", "M"},
  };
  for (const auto& c : cases) {
    agent->Clear();
    // Takes two characters at a time: "C0C1" gives a channel event on window 0, then one on window
    // 1. The string must have an even length, or the step of two would jump over its end.
    for (const char* p = c.stored; *p; p += 2) agent->InsertEvent(Make(p[0], p[1] - '0'));
    Core::Event* inserted = Make(c.inserted[0], c.inserted[1] - '0');
    agent->InsertEvent(inserted);
    EXPECT_EQ(Store(), c.after) << c.stored << " + " << c.inserted;
    // The string cannot tell a new event from an old one of the same kind: in "C0" + "C0" it reads
    // "C0" either way. Comparing the address shows that the new event took the place of the old.
    EXPECT_EQ(agent->GetNode(agent->Length())->data.get(), inserted) << c.stored << " + " << c.inserted;
  }
  // The last case left the one message in the store, so the length of 1 shows that a null event
  // adds nothing.
  agent->InsertEvent(nullptr);
  EXPECT_EQ(agent->Length(), 1);
}

TEST_F(EventAgentTest, FindAndDeleteEvents) {
  Core::Event* s1 = Source(1, 0x11);
  Core::Event* c0 = Channel(0, 0);
  Core::Event* last = Ew::New<USER_EVENT_LAST_CHANNEL>();
  for (Core::Event* e : {s1, c0, last}) agent->InsertEvent(e);

  EXPECT_EQ(agent->FindEvent(&XPM_EVENT_SOURCE_ACQUIRED::EwClass, 1), s1);
  EXPECT_EQ(agent->FindEvent(&XPM_EVENT_SOURCE_ACQUIRED::EwClass, 0), nullptr);
  EXPECT_EQ(agent->FindEvent(&XPM_EVENT_CHANNEL_ACQUIRED::EwClass, 0), c0);
  // Other classes ignore the window.
  EXPECT_EQ(agent->FindEvent(&USER_EVENT_LAST_CHANNEL::EwClass, 5), last);
  EXPECT_EQ(agent->FindEvent(&Core::Event::EwClass, 0), nullptr) << "only the exact class matches";

  // Same window and status as s1, yet all three events stay: deletion goes by identity, not by
  // content.
  agent->DeleteEvent(Source(1, 0x11));  // an equal but different event
  EXPECT_EQ(agent->Length(), 3);
  agent->DeleteEvent(s1);
  agent->DeleteEvent(nullptr);
  EXPECT_EQ(Store(), "C0 L");
}

TEST_F(EventAgentTest, SignalStateOfTheWindows) {
  struct Case {
    const char* name;
    // A function instead of a ready list, so that a case's events are created just before they are
    // inserted and do not wait in the table while earlier cases run.
    std::vector<Core::Event*> (*store)();
    // The status of a source event or the reason of a channel event on the main window, and 0 when
    // there is neither. So 0 does not prove a signal: the empty store gives 0 with acquired false,
    // Channel(0, 0) gives 0 with acquired true.
    int32_t status;
    bool acquired;
    char mainKind;  // '-' none
    char subKind;
  };
  const Case cases[] = {
      {"empty store", [] { return std::vector<Core::Event*>{}; }, 0, false, '-', '-'},
      {"source acquired", [] { return std::vector<Core::Event*>{Source(0, 0x10)}; }, 0x10, true, 'S', '-'},
      {"source without signal", [] { return std::vector<Core::Event*>{Source(0, 0x11)}; }, 0x11, false, 'S', '-'},
      {"channel acquired", [] { return std::vector<Core::Event*>{Channel(0, 0)}; }, 0, true, 'C', '-'},
      {"channel without video", [] { return std::vector<Core::Event*>{Channel(0, 3)}; }, 3, false, 'C', '-'},
      {"only the sub window", [] { return std::vector<Core::Event*>{Channel(1, 0), Source(1, 0x10)}; }, 0, false,
       '-', 'S'},
      {"main and sub", [] { return std::vector<Core::Event*>{Source(0, 0x14), Channel(1, 5)}; }, 0x14, false,
       'S', 'C'},
  };
  auto kindOf = [](Core::Event* e) {
    if (!e) return '-';
    if (Ew::Cast<XPM_EVENT_SOURCE_ACQUIRED>(e)) return 'S';
    if (Ew::Cast<XPM_EVENT_CHANNEL_ACQUIRED>(e)) return 'C';
    return '?';
  };
  for (const auto& c : cases) {
    agent->Clear();
    for (Core::Event* e : c.store()) agent->InsertEvent(e);
    EXPECT_EQ(agent->GetMainWindowAcquiredStatus(), c.status) << c.name;
    EXPECT_EQ(agent->IsMainWindowSignalAcquired(), c.acquired) << c.name;
    EXPECT_EQ(kindOf(agent->GetMainWindowAcquiredEvent()), c.mainKind) << c.name;
    EXPECT_EQ(kindOf(agent->GetSubWindowAcquiredEvent()), c.subKind) << c.name;
  }
}

// The retry timer: a pass 1000 ms after PostProcessEvents, then every 3000 ms
// while an event stays unhandled, none once everything is handled.
TEST_F(EventAgentTest, RetryPassesOnTheClock) {
  struct Case {
    const char* name;
    int handledOnPass;  // 0: never
    std::vector<uint32_t> passes;
  };
  const Case cases[] = {
      {"handled at once", 1, {1000}},
      {"handled on the third pass", 3, {1000, 4000, 7000}},
      {"never handled", 0, {1000, 4000, 7000, 10000, 13000, 16000, 19000}},
  };
  for (const auto& c : cases) {
    agent->Clear();
    agent->Passes.clear();
    // A timer still running from an earlier case would add passes to this one.
    agent->Timer.OnSetEnabled(false);
    const uint32_t start = Ew::ManualClock::Now;
    auto* event = Source(0, 0x11);
    agent->InsertEvent(event);
    agent->Handler = [&c](RecordingEventAgent* a, Core::Event*) {
      // The pass is already in Passes when the handler runs, so with handledOnPass 3 the answer
      // turns true during the third pass, at 7000 ms, and no fourth follows.
      return c.handledOnPass && static_cast<int>(a->Passes.size()) >= c.handledOnPass;
    };
    agent->PostProcessEvents();
    // Long enough for seven passes of an event that is never handled: 1000 + 6 * 3000 = 19000,
    // while an eighth would come at 22000.
    RunUntil(start + 20000);
    // The clock runs on from case to case. The second case starts at 20000, so its passes at
    // 21000, 24000 and 27000 become 1000, 4000 and 7000.
    for (uint32_t& at : agent->Passes) at -= start;
    EXPECT_EQ(agent->Passes, c.passes) << c.name;
    EXPECT_EQ(agent->Timer.Enabled, c.handledOnPass == 0) << c.name;
    EXPECT_EQ(agent->Unhandled, c.handledOnPass == 0) << c.name;
  }
}

TEST_F(EventAgentTest, PassOffersEveryEventOldestFirstAndKeepsThem) {
  Core::Event* a = Make('L');
  Core::Event* b = Make('S');
  Core::Event* c = Make('R');
  for (Core::Event* e : {a, b, c}) agent->InsertEvent(e);
  // Only the source event stays unhandled; it keeps the timer going.
  agent->Handler = [b](RecordingEventAgent*, Core::Event* e) { return e != b; };
  // Called directly, without PostProcessEvents, so the pass itself must start the timer for the
  // event left unhandled.
  agent->ProcessEvents(nullptr);
  EXPECT_EQ(agent->Offered, (std::vector<Core::Event*>{a, b, c}));
  EXPECT_TRUE(agent->Unhandled);
  EXPECT_TRUE(agent->Timer.Enabled);
  EXPECT_EQ(Store(), "L S0 R") << "handled events stay in the store";

  agent->Handler = [](RecordingEventAgent*, Core::Event*) { return true; };
  agent->ProcessEvents(nullptr);
  EXPECT_FALSE(agent->Unhandled);
  EXPECT_FALSE(agent->Timer.Enabled);
}

TEST_F(EventAgentTest, PassOverAnEmptyStoreStopsTheTimer) {
  agent->PostProcessEvents();
  EXPECT_TRUE(agent->Timer.Enabled);
  RunUntil(10000);
  EXPECT_EQ(agent->Passes, std::vector<uint32_t>{1000});
  EXPECT_FALSE(agent->Timer.Enabled);
  EXPECT_FALSE(agent->Unhandled);
}

TEST_F(EventAgentTest, SetTimerChangesTheRetryPeriod) {
  agent->InsertEvent(Make('L'));
  // Zero and negative periods are ignored, and the 3000 ms stay in force.
  agent->SetTimer(0);
  agent->SetTimer(-5);
  EXPECT_EQ(agent->Timer.Period, 3000);
  agent->SetTimer(2000);
  agent->PostProcessEvents();
  // The new period does not touch the first delay: the first pass still comes at 1000, the retries
  // 2000 ms apart at 3000 and 5000, and the next would be due at 7000.
  RunUntil(6000);
  EXPECT_EQ(agent->Passes, (std::vector<uint32_t>{1000, 3000, 5000}));
}

// A handler that drops events from the store during the pass, with a
// collection straight after, must not disturb the rest of the pass.
TEST_F(EventAgentTest, HandlerMayDeleteEventsDuringThePass) {
  for (char kind : {'L', 'S', 'R', 'M'}) agent->InsertEvent(Make(kind));
  agent->Handler = [](RecordingEventAgent* a, Core::Event* e) {
    a->DeleteEvent(e);
    // By now the handler has deleted L and the source event itself, so node 1 is the rating event,
    // which goes before it is offered. The message is still reached, which makes three events
    // offered out of four.
    if (Ew::Cast<XPM_EVENT_SOURCE_ACQUIRED>(e)) a->DeleteEvent(Ew::Cast<Core::Event>(a->GetNode(1)->data));
    EwReclaimMemory();
    return true;
  };
  agent->ProcessEvents(nullptr);
  EXPECT_EQ(agent->Offered.size(), 3u) << "the rating event left before its turn";
  EXPECT_TRUE(agent->Empty());
}

}  // namespace
