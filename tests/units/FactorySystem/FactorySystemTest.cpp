// The factory subsystem: its clear-all mask and how it opens its screens.
#include "tests/support/runtime_fixture.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/FactorySystem/FactorySystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"

namespace FactoryTests {

// A screen of a given layer, opened by the factory subsystem.
class Screen : public FactorySystem::WidgetClass {
  EW_CLASS()
 public:
  // Opens as 300 x 120 at the origin and does not ask for the focus, so a test that finds it moved
  // or focused knows the factory did that.
  Screen(XObject* link, XHandle argument) : FactorySystem::WidgetClass(link, argument) {
    OnSetBounds(Core::MakeRect(0, 0, 300, 120));
    FocusOnOpen = false;
  }
  // The layer travels as a RefInt in the parameter's Data, put there by OpenScreen. With a null
  // parameter or when the cast yields null, Layer and WinID keep the values the base class gave
  // them.
  void Initialize(Primitives::KeyRoutingParameter* parameter) override {
    FactorySystem::WidgetClass::Initialize(parameter);
    if (auto* layer = parameter ? Ew::Cast<Structures::RefInt>(parameter->Data.get()) : nullptr) {
      Layer = layer->Value;
      // Layer 0x1000 gives 0x3001000, the same id the clear-all test passes to FindForm, so both
      // expressions must change together.
      WinID = 0x3000000 | layer->Value;
    }
    ++Initialized;
  }
  int Initialized = 0;
};

}  // namespace FactoryTests

EW_DEFINE_CLASS(FactoryTests::Screen, FactorySystem::WidgetClass)

namespace FactoryTests {
namespace {

class FactorySystemTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EwSetCollectorStress(1);
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    app = Ew::New<Core::Group>();
    // The fixture keeps these three in plain pointers, so they are locked here and unlocked in
    // TearDown. The two loops must list the same objects.
    for (XObject* object : {static_cast<XObject*>(widgets), static_cast<XObject*>(agent), static_cast<XObject*>(app)})
      EwLockObject(object);
    factory = Ew::New<FactorySystem::FactorySystem>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    // The parent has to be in the parameter before Initialize receives it.
    parameter->Parent = app;
    factory->Initialize(parameter);
    factory->Open();
  }
  void TearDown() override {
    factory->Close();
    for (XObject* object : {static_cast<XObject*>(widgets), static_cast<XObject*>(agent), static_cast<XObject*>(app)})
      EwUnlockObject(object);
    RuntimeTest::TearDown();
  }
  // Wraps the layer in a RefInt, hands it over as the state's Parameter and lets ChangeState
  // create the screen. The result can be null, so callers check it before use.
  Screen* OpenScreen(int32_t layer) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = &Screen::EwClass;
    auto* parameter = Ew::New<Structures::RefInt>();
    parameter->Value = layer;
    state->Parameter = parameter;
    return Ew::Cast<Screen>(factory->ChangeState(state));
  }
  Structures::Message* Message(int32_t id, XObject* object = nullptr) {
    auto* message = Ew::New<Structures::Message>();
    message->Id = id;
    message->Object = object;
    return message;
  }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  Core::Group* app = nullptr;
  FactorySystem::FactorySystem* factory = nullptr;
};

TEST_F(FactorySystemTest, ClearAllClosesTheFactoryScreensButTheModeAndStatusLayer) {
  // The screens of layers 0x1000 and 0x8000 go, the one of 0x2000 stays.
  struct Case {
    int32_t layer;
    bool closes;
  } cases[] = {{0x1000, true}, {0x8000, true}, {0x2000, false}};
  for (const Case& c : cases) ASSERT_NE(OpenScreen(c.layer), nullptr);
  ASSERT_EQ(widgets->Length(), 3);

  agent->Dispatch(Message(Constants::MSG_CLEAR_ALL), nullptr);

  // A null form means closed. For 0x2000 the form is still found, so the comparison yields false
  // and matches closes.
  for (const Case& c : cases)
    EXPECT_EQ(widgets->FindForm(0x3000000 | c.layer) == nullptr, c.closes) << std::hex << c.layer;
}

TEST_F(FactorySystemTest, ChangeStatePlacesTheScreenAtItsOriginAndAlwaysFocusesIt) {
  Screen* screen = OpenScreen(0x1000);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->Initialized, 1);
  EXPECT_EQ(screen->OwnerSubSystem.get(), factory);
  // Only the origin moves: the width stays 300, so the right edge goes from 300 to 400.
  EXPECT_EQ(screen->Bounds.Point1.X, 100);
  EXPECT_EQ(screen->Bounds.Point1.Y, 100);
  EXPECT_EQ(Core::RectWidth(screen->Bounds), 300);
  EXPECT_EQ(factory->Focus.get(), screen) << "focused although it does not ask for it";
  // The pending signals have to run before the background and its frame are compared with the full
  // size.
  EwProcessSignals();
  XRect all = Core::MakeRect(0, 0, 300, 120);
  EXPECT_TRUE(Core::SameRect(screen->Background.Bounds, all)) << "the background follows the size";
  EXPECT_TRUE(Core::SameRect(screen->BackgroundFrame.Bounds, all));
}

TEST_F(FactorySystemTest, RequestsForwardedByMessageAreIgnored) {
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &Screen::EwClass;
  // The state that OpenScreen would pass to ChangeState directly is sent here as the object of a
  // message addressed to the factory's class; no widget may result.
  agent->Dispatch(Message(Constants::MSG_CHANGE_STATE, state), &FactorySystem::FactorySystem::EwClass);
  EXPECT_EQ(widgets->Length(), 0);
}

}  // namespace
}  // namespace FactoryTests
