// The network page bases: a standby request reaching a network page cancels
// its work and goes on to the power-state group; the keys of a busy page;
// the question before cancelling, which holds back a completion event.
#include <stdlib.h>

#include "ge/GenFont.h"
#include "tests/support/runtime_fixture.h"
#include "units/Agent/MessageAgent.h"
#include "units/Events/PowerEvents.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/NetworkEvents.h"
#include "units/Network/NetworkDialogs.h"
#include "units/Network/NetworkWidget.h"
#include "units/ProductWrapper/Records.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"

namespace NetworkTests {

// Stands for the power-state group: keeps the messages it receives.
class PowerStates : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  PowerStates(XObject* link, XHandle argument) : Primitives::KeyRoutingGroup(link, argument) {}
  // Does not call the base, so nothing acts on the message and a test can look at it just as it
  // was delivered.
  void HandleMessage(Structures::Message* message) override { Received.push_back(message); }
  std::vector<Structures::Message*> Received;
};

// A page that counts its cancellations.
class ScanPage : public Network::NetworkWidgetClass {
  EW_CLASS()
 public:
  ScanPage(XObject* link, XHandle argument) : Network::NetworkWidgetClass(link, argument) {}
  // Counts and then runs the real cancel, so the page still stops waiting and closes as it would
  // outside a test.
  void DoCancel(XObject* sender) override {
    ++Cancelled;
    Network::NetworkWidgetClass::DoCancel(sender);
  }
  int Cancelled = 0;
};

// A scanning page that asks before it is cancelled and keeps the scan and
// join results that reach it.
class AskingScanPage : public ScanPage {
  EW_CLASS()
 public:
  AskingScanPage(XObject* link, XHandle argument) : ScanPage(link, argument) {
    // Set in the constructor, so the page asks from the moment it is opened. The caption below is
    // the one that the question has to take over.
    PromptCancel = true;
    OnSetCaption(EwNewStringAnsi("Scan for Access Points"));
  }
  // Returning the page marks the scan result as handled, so it goes no further. Keys and other
  // events take the base's path, which the cancel question depends on.
  XObject* HandleEvent(Core::Event* event) override {
    if (auto* scan = Ew::Cast<Events::WlanScanCompleteEvent>(event)) {
      Results.push_back(scan->Status);
      return this;
    }
    return ScanPage::HandleEvent(event);
  }
  std::vector<int32_t> Results;
};

// The next page of a flow: keeps the open mode and text it was opened with.
class NextPage : public Network::NetworkWidgetClass {
  EW_CLASS()
 public:
  NextPage(XObject* link, XHandle argument) : Network::NetworkWidgetClass(link, argument) {}
  // The base is initialized first. Opened stays null when there is no parameter or its data is of
  // another type, so a test has to check it before reading the mode or the text.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    Network::NetworkWidgetClass::Initialize(parameter);
    Opened = parameter ? Ew::Cast<SkinBin::UserRefInt>(parameter->Data.get()) : nullptr;
  }
  Ew::Ref<SkinBin::UserRefInt> Opened;
};

// Counts the signals of a slot.
class Counter : public XObject {
  EW_CLASS()
 public:
  Counter(XObject* link, XHandle argument) : XObject(link, argument) {}
  // The sender is there because a slot's method takes one; the count does not depend on who
  // signals.
  void Count(XObject*) { ++Count_; }
  int Count_ = 0;
};

// Does for the other page base what ScanPage does for the first. The standby check is a template
// that goes by member names, so Cancelled must be called the same in both.
class WyrScanPage : public Network::WyrNetworkWidgetClass {
  EW_CLASS()
 public:
  WyrScanPage(XObject* link, XHandle argument) : Network::WyrNetworkWidgetClass(link, argument) {}
  void DoCancel(XObject* sender) override {
    ++Cancelled;
    Network::WyrNetworkWidgetClass::DoCancel(sender);
  }
  int Cancelled = 0;
};

}  // namespace NetworkTests

// Supplies the EwClass through which the pages are opened and the standby receiver is named. The
// second name has to be the direct C++ base, as with AskingScanPage over ScanPage, since casts go
// by this chain.
EW_DEFINE_CLASS(NetworkTests::PowerStates, Primitives::KeyRoutingGroup)
EW_DEFINE_CLASS(NetworkTests::ScanPage, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(NetworkTests::WyrScanPage, Network::WyrNetworkWidgetClass)
EW_DEFINE_CLASS(NetworkTests::AskingScanPage, NetworkTests::ScanPage)
EW_DEFINE_CLASS(NetworkTests::NextPage, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(NetworkTests::Counter, XObject)

namespace NetworkTests {
namespace {

// Holds an object in the collector's root set for a scope, so that a test
// may look at a form it saw close.
struct Pinned {
  // Locks once and unlocks once, so a Pinned must not be copied: the copy would unlock the same
  // object a second time.
  explicit Pinned(XObject* object) : object(object) { EwLockObject(object); }
  ~Pinned() { EwUnlockObject(object); }
  XObject* object;
};

// Narrows each character to a char, which is right for the plain ASCII captions compared here but
// would garble other letters.
std::string A(XString text) {
  std::string out;
  for (int32_t i = 0; i < EwGetStringLength(text); ++i) out += static_cast<char>(text[i]);
  return out;
}

class NetworkWidgetTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    // The final 0 keeps a value that is already in the environment, so a run can still choose
    // another system. It is set ahead of the runtime's own set-up.
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    // With the collector under stress, an object that nothing holds may go early. That is why the
    // fixture's objects are locked and why tests pin a page before they let it close.
    EwSetCollectorStress(1);
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    app = Ew::New<Core::Group>();
    power = Ew::New<PowerStates>();
    // All four members must be assigned by now, because Kept reads them at the time of the call.
    // The pop-up group is not among them; it is made later and gets app as its parent.
    for (XObject* object : Kept()) EwLockObject(object);
    agent->Register(power);
    popups = Ew::New<NonMenuSystem::NonMenuSystem>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = app;
    popups->Initialize(parameter);
    popups->Open();
    // Names the class to which network pages address a standby. Without this they still cancel
    // their work, but no message is sent.
    Network::SetStandbyReceiverClass(&PowerStates::EwClass);
  }
  void TearDown() override {
    // This setting lies outside the fixture and would otherwise last into the next test.
    Network::SetStandbyReceiverClass(nullptr);
    popups->Close();
    agent->UnRegister(power);
    SkinBin::SetScreenQueries({});
    // The objects stay locked until the pop-ups are closed and the agent has let go of the power
    // group. They are unlocked before the runtime they belong to is taken down.
    for (XObject* object : Kept()) EwUnlockObject(object);
    RuntimeTest::TearDown();
    GenDoneGlyphCache();
  }
  // One list serves both locking and unlocking, so the two stay in step when an object is added.
  // The members must not be changed in between.
  std::vector<XObject*> Kept() { return {widgets, agent, app, power}; }
  template <class Page>
  Page* OpenPage() {
    // The state carries no parameter here, so the page does not count as opened from a menu. The
    // result is null if the page that comes up is not of the class asked for.
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Page::EwClass;
    return Ew::Cast<Page>(popups->ChangeState(state));
  }
  Events::XPM_EVENT_STANDBY* Standby() {
    auto* event = Ew::New<Events::XPM_EVENT_STANDBY>();
    event->Reason = 1;
    return event;
  }

  template <class Page>
  void CheckStandbyIsPassedOnAfterTheCancel(Page* page) {
    ASSERT_NE(page, nullptr);
    // Only a modal page takes the standby for itself, so the rest of the check depends on this
    // default.
    EXPECT_TRUE(page->IsModal);
    page->OnSetShowWaiting(1);
    auto* standby = Standby();

    // Getting the page back means that the event was handled. It is the cancel that must end the
    // waiting and close the page, since the test does neither.
    EXPECT_EQ(page->HandleEvent(standby), page);

    EXPECT_EQ(page->Cancelled, 1);
    EXPECT_EQ(page->ShowWaiting, 0);
    EXPECT_EQ(page->ParentGroup.get(), nullptr) << "the cancel closes the page";
    ASSERT_EQ(power->Received.size(), 1u);
    Structures::Message* message = power->Received[0];
    EXPECT_EQ(message->Id, 0x1F0004);
    // The very event that came in is passed on, so the receiver can still read its reason.
    EXPECT_EQ(message->Object.get(), standby);
    EXPECT_EQ(message->TargetClass, &PowerStates::EwClass);
  }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  Core::Group* app = nullptr;
  PowerStates* power = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
};

TEST_F(NetworkWidgetTest, NetworkPageCancelsAndPassesTheStandbyOn) {
  CheckStandbyIsPassedOnAfterTheCancel(OpenPage<ScanPage>());
}

TEST_F(NetworkWidgetTest, FramedNetworkPageCancelsAndPassesTheStandbyOn) {
  CheckStandbyIsPassedOnAfterTheCancel(OpenPage<WyrScanPage>());
}

TEST_F(NetworkWidgetTest, ANonModalPageLeavesTheStandbyToThePopUpBase) {
  auto* page = OpenPage<ScanPage>();
  ASSERT_NE(page, nullptr);
  // Modality is the one thing changed from the first standby test. The null returned below means
  // that the event is left unhandled, with neither a cancel nor a message.
  page->IsModal = false;
  EXPECT_EQ(page->HandleEvent(Standby()), nullptr);
  EXPECT_EQ(page->Cancelled, 0);
  EXPECT_TRUE(power->Received.empty());
}

TEST_F(NetworkWidgetTest, WithoutAPowerStateGroupTheWorkIsStillCancelled) {
  Network::SetStandbyReceiverClass(nullptr);
  auto* page = OpenPage<ScanPage>();
  ASSERT_NE(page, nullptr);
  // The standby still counts as handled although there is nobody to pass it to.
  EXPECT_EQ(page->HandleEvent(Standby()), page);
  EXPECT_EQ(page->Cancelled, 1);
  EXPECT_TRUE(power->Received.empty());
}

// The keys of a page, busy or not: OK moves on only when idle, Exit and Back
// cancel a busy page's work first, and Back then goes back all the same.
TEST_F(NetworkWidgetTest, KeysOfABusyAndAnIdlePage) {
  // The last three fields are what is expected after the key: the number of cancels, whether the
  // page is still open, and whether its previous page has come up.
  struct Case {
    const char* name;
    int32_t waiting;
    uint16_t key;
    int cancelled;
    bool open;
    bool previousOpens;
  };
  const Case cases[] = {
      {"OK on a busy page", Network::WaitingBusy, Core::Ok, 0, true, false},
      {"OK on an idle page", Network::WaitingIdle, Core::Ok, 0, false, false},
      {"Exit on a busy page", Network::WaitingBusy, Core::Exit, 1, false, false},
      {"key 45 on a busy page", Network::WaitingBusy, Core::Clear, 1, false, false},
      {"Back on a busy page", Network::WaitingBusy, Core::Return, 1, false, true},
      {"Back on an idle page", Network::WaitingIdle, Core::Return, 0, false, true},
      {"a colour key", Network::WaitingBusy, 20, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* page = OpenPage<ScanPage>();
    ASSERT_NE(page, nullptr);
    // Most of the keys close the page, and its counter and parent are read after that.
    Pinned kept(page);
    // Given in every case, so that the rows for OK and Exit also prove that those keys do not go
    // back.
    page->PrevState = &NextPage::EwClass;
    page->OnSetShowWaiting(c.waiting);
    EXPECT_EQ(page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(c.key, true)), page) << "every key is the page's";
    Cycle();
    EXPECT_EQ(page->Cancelled, c.cancelled);
    EXPECT_EQ(page->ParentGroup.get() == popups, c.open);
    NextPage* previous = nullptr;
    // Searches all views of the pop-up group, so a previous page is found even if it does not have
    // the focus.
    for (Core::View* view = popups->FirstView; view; view = view->NextView)
      if (auto* found = Ew::Cast<NextPage>(view)) previous = found;
    EXPECT_EQ(previous != nullptr, c.previousOpens);
    // A page left open here would be found by the search in the next case and would fail the rows
    // that expect no previous page.
    if (previous) previous->Close();
    if (page->ParentGroup) page->Close();
  }
}

// Back on a busy page that asks: the page hides behind the question, and a
// scan that completes meanwhile reaches it only when the answer is No.
TEST_F(NetworkWidgetTest, TheCancelQuestionHoldsBackACompletionEvent) {
  struct Case {
    const char* name;
    std::vector<int32_t> arriving;  // scan statuses while the question is open
    std::vector<uint16_t> answer;   // keys on the question
    int cancelled;
    std::vector<int32_t> delivered;
  };
  // The question starts on No, at index 1. Left moves to Yes, while two steps to the right wrap
  // round to No again, so the last row cancels nothing.
  const Case cases[] = {
      {"No delivers", {7}, {Core::Ok}, 0, {7}},
      {"Yes drops", {7}, {Core::Left, Core::Ok}, 1, {}},
      {"only the later of two", {7, 8}, {Core::Ok}, 0, {8}},
      {"Back is No", {7}, {Core::Return}, 0, {7}},
      {"nothing to deliver", {}, {Core::Right, Core::Right, Core::Ok}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* page = OpenPage<AskingScanPage>();
    ASSERT_NE(page, nullptr);
    Pinned keptPage(page);
    page->OnSetShowWaiting(Network::WaitingBusy);
    page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Return, true));
    Cycle();
    // The page is hidden and not closed, because a No has to bring the same page back with its
    // work still going on.
    EXPECT_FALSE(page->Visible);
    auto* question = Ew::Cast<Network::CancelDialog>(popups->Focus.get());
    ASSERT_NE(question, nullptr);
    Pinned keptQuestion(question);
    EXPECT_EQ(A(question->Caption), "Scan for Access Points") << "the page's caption";
    EXPECT_EQ(question->ChoiceButton.CurrentChoice, 1) << "starts on No";
    for (int32_t status : c.arriving) {
      auto* scan = Ew::New<Events::WlanScanCompleteEvent>();
      scan->Status = status;
      // The question takes the event in the page's place and has room for one: after 7 and then 8,
      // a No delivers just the 8.
      EXPECT_EQ(question->HandleEvent(scan), question);
    }
    EXPECT_TRUE(page->Results.empty()) << "held back";
    for (uint16_t key : c.answer) {
      auto* pressed = Ew::New<Core::KeyEvent>()->Initialize(key, true);
      // The choice button is offered the key first, and what it leaves, such as Back, goes to the
      // question itself. Sending the keys to the question alone would skip the button.
      if (!question->ChoiceButton.HandleEvent(pressed)) question->HandleEvent(pressed);
      Cycle();
    }
    EXPECT_EQ(question->ParentGroup.get(), nullptr) << "answered";
    EXPECT_EQ(page->Cancelled, c.cancelled);
    EXPECT_EQ(page->Results, c.delivered);
    // After No the page is open again and the test has to close it before the next case. After Yes
    // the cancel has closed it already.
    if (c.cancelled == 0) {
      EXPECT_TRUE(page->Visible);
      EXPECT_EQ(popups->Focus.get(), page);
      page->Close();
    }
  }
}

TEST_F(NetworkWidgetTest, AnUnansweredQuestionGoesBackToThePageAfterAMinute) {
  auto* page = OpenPage<AskingScanPage>();
  ASSERT_NE(page, nullptr);
  Pinned keptPage(page);
  page->OnSetShowWaiting(Network::WaitingBusy);
  page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Exit, true));
  Cycle();
  auto* question = Ew::Cast<Network::CancelDialog>(popups->Focus.get());
  ASSERT_NE(question, nullptr);
  Pinned keptQuestion(question);
  auto* scan = Ew::New<Events::WlanScanCompleteEvent>();
  scan->Status = 3;
  question->HandleEvent(scan);
  // The question is still up at 59.0 s and gone at 60.1 s. Running out of time counts as No:
  // nothing is cancelled, and the held scan result reaches the page.
  Wait(59000);
  EXPECT_EQ(question->ParentGroup.get(), popups);
  Wait(1100);
  EXPECT_EQ(question->ParentGroup.get(), nullptr);
  EXPECT_EQ(page->Cancelled, 0);
  EXPECT_EQ(page->Results, std::vector<int32_t>{3});
  EXPECT_TRUE(page->Visible);
}

// OK on a page opened from a menu opens its next page in the menu's open
// mode, with the page's caption; the page keeps its own (no) time-out.
TEST_F(NetworkWidgetTest, TheNextPageGetsTheMenuOpenModeAndTheCaption) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &ScanPage::EwClass;
  // OpenPage gives its state no parameter. This one does, and that is what makes the page count as
  // opened from a menu and gives it a mode to hand on.
  auto* open = Ew::New<SkinBin::UserRefInt>();
  open->OpenMode = 0x1A30000;
  state->Parameter = open;
  auto* page = Ew::Cast<ScanPage>(popups->ChangeState(state));
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->MenuTriggered);
  EXPECT_EQ(page->TimeOutValue, 0);
  page->OnSetCaption(EwNewStringAnsi("Wireless Setup"));
  page->NextState = &NextPage::EwClass;
  // The page was never set to waiting, so OK moves on to NextState; a busy page would ignore the
  // key.
  page->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true));
  auto* next = Ew::Cast<NextPage>(popups->Focus.get());
  ASSERT_NE(next, nullptr);
  ASSERT_NE(next->Opened.get(), nullptr);
  EXPECT_EQ(next->Opened->OpenMode, 0x1A30000);
  // The text comes from the page's caption and was not in the parameter that opened the page.
  EXPECT_EQ(A(next->Opened->Text), "Wireless Setup");
  EXPECT_EQ(next->PrevState, nullptr) << "no way back to the page";
}

TEST_F(NetworkWidgetTest, TheStatusButtonActsOnlyAsDoneOrCancel) {
  struct Case {
    const char* label;
    bool closes;
  };
  // What the button does is decided by the text on it, so a change to these labels also changes
  // whether OK closes the dialog.
  const Case cases[] = {{"Done", true}, {"Cancel", true}, {"Connecting", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto* dialog = OpenPage<Network::NetworkStatusDialog>();
    ASSERT_NE(dialog, nullptr);
    Pinned kept(dialog);
    dialog->OnSetYesButtonLabel(EwNewStringAnsi(c.label));
    dialog->OkButton.HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true));
    Cycle();
    EXPECT_EQ(dialog->ParentGroup.get() == nullptr, c.closes);
    // The row that is expected to stay open has to be closed here, so the next case starts without
    // it.
    if (dialog->ParentGroup) dialog->Close();
  }
  // A joined network is the status dialog's own; a failed join is not.
  auto* dialog = OpenPage<Network::NetworkStatusDialog>();
  for (int32_t status : {2, 0}) {
    auto* connect = Ew::New<Events::WlanConnectCompleteEvent>();
    connect->Status = status;
    // Compares two truth values: the dialog must return itself for status 2, and must not for
    // status 0, which leaves the failed join to others.
    EXPECT_EQ(dialog->HandleEvent(connect) == dialog, status == 2) << status;
  }
}

TEST_F(NetworkWidgetTest, TheConfirmationStartsOnCancelAndCarriesTheNetworkOn) {
  auto* dialog = OpenPage<Network::NetworkConfirmDialog>();
  ASSERT_NE(dialog, nullptr);
  Pinned kept(dialog);
  // Pinned because its count is read after the dialog that signals it has closed, and it is used
  // again for the second dialog.
  auto* yes = Ew::New<Counter>();
  Pinned keptYes(yes);
  dialog->OnSetOnYesSlot(Ew::MakeSlot<&Counter::Count>(yes));
  dialog->NetworkName = EwNewStringAnsi("HomeNet");
  EXPECT_EQ(dialog->Focus.get(), &dialog->SecondButton);
  struct Step {
    uint16_t key;
    Core::View* focus;
  };
  // Unlike the choice on the cancel question, the focus does not wrap: Right on the second button
  // and Left on the first leave it where it is. The steps end on the first button.
  const Step steps[] = {{Core::Right, &dialog->SecondButton},
                        {Core::Left, &dialog->FirstButton},
                        {Core::Left, &dialog->FirstButton},
                        {Core::Right, &dialog->SecondButton},
                        {Core::Left, &dialog->FirstButton}};
  for (const Step& step : steps) {
    EXPECT_EQ(dialog->HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(step.key, true)), dialog);
    EXPECT_EQ(dialog->Focus.get(), step.focus) << step.key;
  }
  // OK goes straight to the button. One press has to signal Yes once, close the dialog and bring
  // up the status dialog, whose way back leads to the confirmation.
  dialog->FirstButton.HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true));
  Cycle();
  EXPECT_EQ(yes->Count_, 1);
  EXPECT_EQ(dialog->ParentGroup.get(), nullptr);
  auto* status = Ew::Cast<Network::NetworkStatusDialog>(popups->Focus.get());
  ASSERT_NE(status, nullptr) << "the next state";
  EXPECT_EQ(status->PrevState, &Network::NetworkConfirmDialog::EwClass);

  // The second button signals No, by default back to the dialog's previous state.
  auto* again = OpenPage<Network::NetworkConfirmDialog>();
  Pinned keptAgain(again);
  again->OnSetOnYesSlot(Ew::MakeSlot<&Counter::Count>(yes));
  again->SecondButton.HandleEvent(Ew::New<Core::KeyEvent>()->Initialize(Core::Ok, true));
  Cycle();
  // Still 1 from the first dialog, which shows that the second button closes without signalling
  // Yes.
  EXPECT_EQ(yes->Count_, 1);
  EXPECT_EQ(again->ParentGroup.get(), nullptr);
}

TEST_F(NetworkWidgetTest, ANetworkPageHasNoTimeOut) {
  auto* page = OpenPage<ScanPage>();
  ASSERT_NE(page, nullptr);
  // Ten minutes, ten times as long as the cancel question stays up without an answer.
  Wait(600000);
  EXPECT_EQ(page->ParentGroup.get(), popups);
}

}  // namespace
}  // namespace NetworkTests

