// A standby request reaching a network page: the page cancels its work and
// the request goes on to the power-state group.
#include <stdlib.h>

#include "ge/GenFont.h"
#include "tests/support/runtime_fixture.h"
#include "units/Agent/MessageAgent.h"
#include "units/Events/PowerEvents.h"
#include "units/Network/NetworkWidget.h"
#include "units/ProductWrapper/ScreenQueries.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"

namespace NetworkTests {

// Stands for the power-state group: keeps the messages it receives.
class PowerStates : public Primitives::KeyRoutingGroup {
  EW_CLASS()
 public:
  PowerStates(XObject* link, XHandle argument) : Primitives::KeyRoutingGroup(link, argument) {}
  void HandleMessage(Structures::Message* message) override { Received.push_back(message); }
  std::vector<Structures::Message*> Received;
};

// A page that counts its cancellations.
class ScanPage : public Network::NetworkWidgetClass {
  EW_CLASS()
 public:
  ScanPage(XObject* link, XHandle argument) : Network::NetworkWidgetClass(link, argument) {}
  void DoCancel(XObject* sender) override {
    ++Cancelled;
    Network::NetworkWidgetClass::DoCancel(sender);
  }
  int Cancelled = 0;
};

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

EW_DEFINE_CLASS(NetworkTests::PowerStates, Primitives::KeyRoutingGroup)
EW_DEFINE_CLASS(NetworkTests::ScanPage, Network::NetworkWidgetClass)
EW_DEFINE_CLASS(NetworkTests::WyrScanPage, Network::WyrNetworkWidgetClass)

namespace NetworkTests {
namespace {

class NetworkWidgetTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    EwSetCollectorStress(1);
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    app = Ew::New<Core::Group>();
    power = Ew::New<PowerStates>();
    for (XObject* object : Kept()) EwLockObject(object);
    agent->Register(power);
    popups = Ew::New<NonMenuSystem::NonMenuSystem>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = app;
    popups->Initialize(parameter);
    popups->Open();
    Network::SetStandbyReceiverClass(&PowerStates::EwClass);
  }
  void TearDown() override {
    Network::SetStandbyReceiverClass(nullptr);
    popups->Close();
    agent->UnRegister(power);
    SkinBin::SetScreenQueries({});
    for (XObject* object : Kept()) EwUnlockObject(object);
    RuntimeTest::TearDown();
    GenDoneGlyphCache();
  }
  std::vector<XObject*> Kept() { return {widgets, agent, app, power}; }
  template <class Page>
  Page* OpenPage() {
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
    EXPECT_TRUE(page->IsModal);
    page->OnSetShowWaiting(1);
    auto* standby = Standby();

    EXPECT_EQ(page->HandleEvent(standby), page);

    EXPECT_EQ(page->Cancelled, 1);
    EXPECT_EQ(page->ShowWaiting, 0);
    EXPECT_EQ(page->ParentGroup.get(), nullptr) << "the cancel closes the page";
    ASSERT_EQ(power->Received.size(), 1u);
    Structures::Message* message = power->Received[0];
    EXPECT_EQ(message->Id, 0x1F0004);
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
  page->IsModal = false;
  EXPECT_EQ(page->HandleEvent(Standby()), nullptr);
  EXPECT_EQ(page->Cancelled, 0);
  EXPECT_TRUE(power->Received.empty());
}

TEST_F(NetworkWidgetTest, WithoutAPowerStateGroupTheWorkIsStillCancelled) {
  Network::SetStandbyReceiverClass(nullptr);
  auto* page = OpenPage<ScanPage>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->HandleEvent(Standby()), page);
  EXPECT_EQ(page->Cancelled, 1);
  EXPECT_TRUE(power->Received.empty());
}

TEST_F(NetworkWidgetTest, ANetworkPageHasNoTimeOut) {
  auto* page = OpenPage<ScanPage>();
  ASSERT_NE(page, nullptr);
  Wait(600000);
  EXPECT_EQ(page->ParentGroup.get(), popups);
}

}  // namespace
}  // namespace NetworkTests

