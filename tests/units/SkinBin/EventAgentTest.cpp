/*
 * Checks how the event agent queues, holds back, retries and forwards events. Events enter through
 * InsertEvent, and a pass started by ProcessEvents or by the agent's timer asks the screen queries
 * whether the user is busy. Accepted events are handled and, for acquisitions, forwarded through
 * the message agent to the fake pop-ups, which record them. An event that must wait stays queued
 * for a later pass, so tests advance time with Run and count the messages again.
 */
#include <gtest/gtest.h>

#include "SkinBinFixture.h"
#include "units/Constants/EventCodes.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/PowerEvents.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductWrapper/ScreenQueries.h"

namespace Fakes {

// A form of the pop-up subsystem that records the messages it receives.
class Popups : public XObject {
  EW_CLASS()
 public:
  Popups(XObject* link, XHandle argument) : XObject(link, argument) {}
  struct Received {
    int32_t id, parameter;
    XObject* object;
  };
  std::vector<Received> messages;
};

}  // namespace Fakes

EW_DEFINE_CLASS(Fakes::Popups, XObject)

namespace {

using namespace SkinBinTests;
using Events::XPM_EVENT_CHANNEL_ACQUIRED;
using Events::XPM_EVENT_SOURCE_ACQUIRED;

// What the screen queries report, with -1 for no message on screen. It is global because the query
// lambdas capture nothing, and SetUp resets it for the next test.
struct Screens {
  bool busy = false;
  bool typing = false;
  int32_t message = -1;
};
Screens screens;

class EventAgentTest : public SkinBinTest {
 protected:
  void SetUp() override {
    SkinBinTest::SetUp();
    screens = Screens{};
    SkinBin::ScreenQueries queries;
    queries.HasWidgetExcept = [](XObject*, Structures::ArrayInt*) { return screens.busy; };
    queries.IsChannelEntryTyping = [](XObject*) { return screens.typing; };
    queries.DirectMessageType = [](XObject*) { return screens.message; };
    queries.PopupSystemClass = &Fakes::Popups::EwClass;
    SkinBin::SetScreenQueries(queries);
    // Receivers are looked up by class, so this must be in place before an event is forwarded to
    // the pop-ups registered with the message agent.
    Agent::RegisterMessageReceiver(&Fakes::Popups::EwClass, [](XObject* receiver, Structures::Message* message) {
      static_cast<Fakes::Popups*>(receiver)->messages.push_back({message->Id, message->Parameter, message->Object});
    });
    wrapper = NewWrapper(true);
    popups = Keep(Ew::New<Fakes::Popups>());
    messages = Keep(Ew::New<Agent::MessageAgent>());
    messages->Register(popups);
    agent = Keep(Ew::New<SkinBin::EventAgent>());
    agent->Wrapper = wrapper;
    // The screens answer through the registered queries; any object stands in.
    agent->WidgetManager = Ew::New<Structures::RefInt>();
    agent->MessageAgent = messages;
    // Agent and wrapper share one store, which lets a test read through the wrapper what the agent
    // has saved.
    agent->PersistentData = wrapper->PersistentData;
    wrapper->EventAgent = agent;
  }
  void TearDown() override {
    Agent::UnregisterMessageReceiver(&Fakes::Popups::EwClass);
    SkinBin::SetScreenQueries({});
    SkinBinTest::TearDown();
  }
  // Builds a channel result that has not been retried yet. Reason 0 is not held for a retry,
  // whereas 1 is a failure that is.
  XPM_EVENT_CHANNEL_ACQUIRED* Channel(int32_t major, int32_t minor, int32_t reason) {
    auto* event = Ew::New<XPM_EVENT_CHANNEL_ACQUIRED>();
    event->Channel.Major = major;
    event->Channel.Minor = minor;
    event->Reason = reason;
    return event;
  }
  int32_t Forwarded(int32_t id) const {
    int32_t n = 0;
    // The comparison adds 1 for a matching id and 0 otherwise.
    for (const auto& m : popups->messages) n += m.id == id;
    return n;
  }

  SkinBin::Wrapper* wrapper = nullptr;
  Fakes::Popups* popups = nullptr;
  Agent::MessageAgent* messages = nullptr;
  SkinBin::EventAgent* agent = nullptr;
};

// Calling the rule changes the event: a retryable failure raises RetryCount, and only the step
// from 0 to 1 answers "keep". Two calls on a fresh failure thus give true, then false, and leave
// 2. The count stops at 100, so 99 becomes 100 on the first call and stays there on the second.
// Codes that are not retried leave it untouched.
TEST_F(EventAgentTest, KeepRuleHoldsAFailureForExactlyOnePass) {
  struct Case {
    bool channel;
    int32_t code, retries;
    bool first, second;
    int32_t count;
  };
  const Case cases[] = {
      {true, 1, 0, true, false, 2},      {true, 0, 0, false, false, 0},   {true, 48, 0, false, false, 0},
      {true, 1, 100, false, false, 100}, {false, 17, 0, true, false, 2},  {false, 16, 0, false, false, 0},
      {false, 17, 100, false, false, 100}, {false, 17, 99, false, false, 100},
      // A lock's refusal is reported on its first pass: channel and rating
      // locks of a channel, rating and input locks of an input.
      {true, 4, 0, false, false, 0},     {true, 5, 0, false, false, 0},   {false, 0x14, 0, false, false, 0},
      {false, 0x17, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    Core::Event* event;
    // Points into the event, so the count can be read after the calls although the two event
    // classes share no common field here.
    int32_t* count;
    if (c.channel) {
      auto* e = Channel(2, 1, c.code);
      e->RetryCount = c.retries;
      event = e;
      count = &e->RetryCount;
    } else {
      auto* e = Ew::New<XPM_EVENT_SOURCE_ACQUIRED>();
      e->Status = c.code;
      e->RetryCount = c.retries;
      event = e;
      count = &e->RetryCount;
    }
    EXPECT_EQ(c.first, SkinBin::EventAgent::KeepEventUnhandled(event)) << c.code << "/" << c.retries;
    EXPECT_EQ(c.second, SkinBin::EventAgent::KeepEventUnhandled(event)) << c.code << "/" << c.retries;
    EXPECT_EQ(c.count, *count) << c.code << "/" << c.retries;
  }
  EXPECT_FALSE(SkinBin::EventAgent::KeepEventUnhandled(Ew::New<Events::USER_EVENT_LAST_CHANNEL>()));
}

// Follows a failed channel through both passes. The first pass forwards it but keeps it; the
// second, about a second later, forwards it again and marks it handled.
TEST_F(EventAgentTest, FailedAcquisitionIsReportedOnTheRetryPass) {
  agent->InsertEvent(Channel(2, 1, 1));
  agent->ProcessEvents();
  EXPECT_EQ(1, Forwarded(SkinBin::MSG_EVENT_CACHED)) << "forwarded, but kept for one more pass";
  EXPECT_TRUE(agent->Timer.OnGetEnabled());
  // Stops just short of the retry: 900 ms bring nothing new, and 200 more cross the 1000 ms mark.
  Run(900, 100);
  EXPECT_EQ(1, Forwarded(SkinBin::MSG_EVENT_CACHED));
  Run(200, 100);
  EXPECT_EQ(2, Forwarded(SkinBin::MSG_EVENT_CACHED));
  auto* stored = Ew::Cast<XPM_EVENT_CHANNEL_ACQUIRED>(agent->GetMainWindowAcquiredEvent());
  ASSERT_NE(nullptr, stored);
  EXPECT_TRUE(stored->Handled);
  Run(6000, 100);
  EXPECT_EQ(2, Forwarded(SkinBin::MSG_EVENT_CACHED)) << "handled events are not offered again";
  // With nothing left to offer, the timer has to switch itself off.
  EXPECT_FALSE(agent->Timer.OnGetEnabled());
}

// Screen state alone decides here, as the same successful channel event is offered in each row. Of
// the direct messages, the sleep-timer, auto power and widget warnings block it, while type 4 does
// not.
TEST_F(EventAgentTest, EventsWaitWhileTheUserIsBusy) {
  struct Case {
    const char* name;
    Screens state;
    bool accepted;
  };
  const Case cases[] = {
      {"nothing open", {}, true},
      {"a pop-up in use", {true, false, -1}, false},
      {"typing a channel number", {false, true, -1}, false},
      {"sleep-timer message", {false, false, SkinBin::DirectMsgTypeSleepTimer}, false},
      {"auto power message", {false, false, SkinBin::DirectMsgTypeAutoPowerTimer}, false},
      {"widget warning", {false, false, SkinBin::DirectMsgTypeYahooWarning}, false},
      {"another message", {false, false, 4}, true},
  };
  for (const Case& c : cases) {
    screens = c.state;
    EXPECT_EQ(c.accepted, agent->CheckHandle(Channel(2, 1, 0))) << c.name;
  }
  // The block depends on the event too: under the widget warning that stops a channel event, a
  // cached message and a last-channel request still pass.
  screens = {false, false, SkinBin::DirectMsgTypeYahooWarning};
  EXPECT_TRUE(agent->CheckHandle(Ew::New<Events::USER_EVENT_CACHED_MESSAGE>()));
  EXPECT_TRUE(agent->CheckHandle(Ew::New<Events::USER_EVENT_LAST_CHANNEL>()));

  screens = {false, true, -1};
  agent->InsertEvent(Channel(2, 1, 0));
  agent->ProcessEvents();
  EXPECT_EQ(0, Forwarded(SkinBin::MSG_EVENT_CACHED));
  screens = {};
  // No further ProcessEvents call is made, so delivery proves that the agent's own timer offers
  // the waiting event again.
  Run(1000, 100);
  EXPECT_EQ(1, Forwarded(SkinBin::MSG_EVENT_CACHED)) << "delivered once the entry closed";
}

// Aging mode holds events back without dropping them. Nothing is forwarded during 5 seconds, and
// the same event arrives within 3 seconds after the mode ends.
TEST_F(EventAgentTest, AgingModeDefersEveryPass) {
  wrapper->TVAgingMode = 1;
  agent->InsertEvent(Channel(2, 1, 0));
  agent->ProcessEvents();
  EXPECT_EQ(0, Forwarded(SkinBin::MSG_EVENT_CACHED));
  Run(5000, 100);
  EXPECT_EQ(0, Forwarded(SkinBin::MSG_EVENT_CACHED));
  wrapper->TVAgingMode = 0;
  Run(3000, 100);
  EXPECT_EQ(1, Forwarded(SkinBin::MSG_EVENT_CACHED));
}

// Goes through events that HandleEvent treats specially. It returns true when the event is
// finished and false when the event has to stay for another pass.
TEST_F(EventAgentTest, SpecialEvents) {
  auto* region = Ew::New<Events::XPM_EVENT_RATING_REGION_UPDATED>();
  region->Region = 5;
  EXPECT_TRUE(agent->HandleEvent(region));
  EXPECT_EQ(5, wrapper->PersistentData->GetInteger(S("RRTRegion")));

  auto* source = Ew::New<XPM_EVENT_SOURCE_ACQUIRED>();
  source->SourceId = 0;
  source->Status = Constants::SOURCE_OK;
  int32_t words[12] = {720, 576, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0};
  // The content must be set before the event is handled, because the agent checks it and turns the
  // good status into a failure. The keep rule then applies to the new status, hence the false
  // result.
  XPMSIM_SetVideoContent(0, words);
  EXPECT_FALSE(agent->HandleEvent(source)) << "now a failure, it waits one pass";
  EXPECT_EQ(Constants::SOURCE_INVALID_FORMAT, source->Status) << "576 lines at 50 Hz is not supported";

  agent->InsertEvent(Ew::New<Events::USER_EVENT_LAST_CHANNEL>());
  agent->ProcessEvents();
  // Guards the two calls of back() below, which need at least one message.
  ASSERT_FALSE(popups->messages.empty());
  EXPECT_EQ(SkinBin::MSG_SHOW_MESSAGE, popups->messages.back().id) << "no last channel and no last source";
  EXPECT_EQ(SkinBin::DirectMsgTypeNotAvailable, popups->messages.back().parameter);

  // A cable switch waits while a tune is running. Once accepted, it changes the medium and starts
  // a tune itself, so the flag is true again afterwards.
  wrapper->IsTuningChannel = true;
  EXPECT_FALSE(agent->HandleEvent(Ew::New<Events::USER_EVENT_CABLE_ON_OFF>()));
  wrapper->IsTuningChannel = false;
  auto* cable = Ew::New<Events::USER_EVENT_CABLE_ON_OFF>();
  cable->Medium = 1;
  EXPECT_TRUE(agent->HandleEvent(cable));
  EXPECT_EQ(1, wrapper->GetMedium());
  EXPECT_TRUE(wrapper->IsTuningChannel);

  // Comes last because the agent can no longer forward anything without its message agent. The
  // event is then reported as not handled.
  agent->MessageAgent = nullptr;
  EXPECT_FALSE(agent->HandleEvent(Ew::New<Events::USER_EVENT_TIMER_WAKEUP>()));
}

}  // namespace
