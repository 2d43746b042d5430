// Two subsystem groups on a headless screen: scripted keys open pop-ups on
// three layers through the menu subsystem, which forwards them to the pop-up
// subsystem; each step is compared with a reference picture.
#include "tests/units/Views/views_support.h"
#include "units/Agent/MessageAgent.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/Views/Shapes.h"
#include "units/WinIDs/WinIDs.h"

using Core::MakeRect;

namespace SceneTest {

// Four consecutive codes from KeyA up; Application::HandleEvent turns each of them into one pop-up
// class.
constexpr uint16_t kOpenWidget = Core::KeyA, kOpenHelpBar = Core::KeyA + 1, kOpenVolumeBar = Core::KeyA + 2,
                   kOpenOther = Core::KeyA + 3;
namespace {

// A pop-up drawn as a filled panel with a light border.
class Panel : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  Panel(XObject* link, XHandle argument) : WidgetClass(link, argument) {}
  // Called once from each subclass constructor, because it also adds the two views. The rectangle
  // starts at 0,0, so it gives the panel its size; its place on the screen comes from WidgetOrigin
  // or the base class. Fill is added before Edge so that the border is drawn over it.
  void Paint(XPoint size, XColor color) {
    Bounds = MakeRect(0, 0, size.X, size.Y);
    Fill.OnSetBounds(Bounds);
    Fill.OnSetColor(color);
    Edge.OnSetBounds(Bounds);
    Edge.OnSetWidth(3);
    Edge.OnSetColor(XColor{240, 240, 240, 255});
    Add(&Fill, 0);
    Add(&Edge, 0);
  }
  Views::Rectangle Fill{this, 0};
  Views::Border Edge{this, 0};
};

// Sets neither Layer nor WidgetOrigin and so keeps the base class values; the test expects it on
// layer 0x20.
class CentredWidget : public Panel {
  EW_CLASS()
 public:
  CentredWidget(XObject* link, XHandle argument) : Panel(link, argument) {
    WinID = WinIDs::WIN_ID_InfoBanner;
    Paint(XPoint{400, 200}, XColor{40, 90, 200, 255});
  }
};

// Keeps the default layer too, which makes it compete with CentredWidget for 0x20. Its different
// size and colour let the picture show which of the two is open.
class OtherWidget : public Panel {
  EW_CLASS()
 public:
  OtherWidget(XObject* link, XHandle argument) : Panel(link, argument) {
    WinID = WinIDs::WIN_ID_ChannelEntry;
    Paint(XPoint{500, 240}, XColor{140, 40, 160, 255});
  }
};

class HelpBar : public Panel {
  EW_CLASS()
 public:
  HelpBar(XObject* link, XHandle argument) : Panel(link, argument) {
    WinID = WinIDs::WIN_ID_HelpBar;
    Layer = 0x40;
    FocusOnOpen = false;
    // With a width of 960 the bar covers the full screen width, from 300 down to 380.
    WidgetOrigin = XPoint{0, 300};
    Paint(XPoint{960, 80}, XColor{30, 140, 60, 255});
  }
};

class VolumeBar : public Panel {
  EW_CLASS()
 public:
  VolumeBar(XObject* link, XHandle argument) : Panel(link, argument) {
    WinID = WinIDs::WIN_ID_VolumeBar;
    Layer = 0x100;
    // Spans 330 to 390 and so overlaps the help bar between 330 and 380, which makes the order of
    // the two layers visible in the picture. Horizontally 270 + 420 = 690 leaves 270 on the right
    // as well.
    WidgetOrigin = XPoint{270, 330};
    Paint(XPoint{420, 60}, XColor{220, 120, 20, 255});
  }
};

// The menu page of the second subsystem.
class MainMenu : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  MainMenu(XObject* link, XHandle argument) : KeyRoutingForm(link, argument) {
    WinID = WinIDs::WIN_ID_MainMenu;
    Layer = 0x2;
    // MakeRect takes two corners, not a corner and a size: 300 - 40 = 260 and 500 - 40 = 460, the
    // extent that Fill covers below.
    Bounds = MakeRect(40, 40, 300, 500);
    Fill.OnSetBounds(MakeRect(0, 0, 260, 460));
    Fill.OnSetColor(XColor{70, 70, 80, 255});
    Add(&Fill, 0);
  }
  Views::Rectangle Fill{this, 0};
};

class MenuSubsystem : public SubSystem::SubSystemClass {
  EW_CLASS()
 public:
  MenuSubsystem(XObject* link, XHandle argument) : SubSystemClass(link, argument) {}
};

// The application group: keys nobody on the focus path consumed become requests.
class Application : public Core::Group {
  EW_CLASS()
 public:
  Application(XObject* link, XHandle argument) : Group(link, argument) {}
  // Returns this for a key it turned into a request and null for everything else, so the caller of
  // DispatchEvent can tell who consumed the event.
  XObject* HandleEvent(Core::Event* event) override {
    auto* key = Ew::Cast<Core::KeyEvent>(event);
    // Key releases are ignored, or one key stroke would make two requests. Menus is still null
    // while SetUp builds the scene, although the application already has the focus then.
    if (!key || !key->IsDown || !Menus) return nullptr;
    // Letter keys: the pop-up controller passes them on unconsumed.
    XClass target = key->KeyCode == kOpenWidget      ? &CentredWidget::EwClass
                    : key->KeyCode == kOpenHelpBar   ? &HelpBar::EwClass
                    : key->KeyCode == kOpenVolumeBar ? &VolumeBar::EwClass
                    : key->KeyCode == kOpenOther     ? &OtherWidget::EwClass
                                                     : nullptr;
    if (!target) return nullptr;
    auto* state = Ew::New<SubSystem::State>();
    state->Class = target;
    // The request names the class to open and the menu page as the previous state. It goes to the
    // menu subsystem even though the targets are pop-up classes, since that hand-over is part of
    // what is tested.
    state->PrevState = &MainMenu::EwClass;
    Menus->ChangeState(state);
    return this;
  }
  Ew::Ref<MenuSubsystem> Menus;
};

}  // namespace
}  // namespace SceneTest

// These macros stand at global scope with qualified names, so the namespaces close above and open
// again below. The second argument has to stay the direct base of the class.
EW_DEFINE_CLASS(SceneTest::Panel, NonMenuSystem::WidgetClass)
EW_DEFINE_CLASS(SceneTest::CentredWidget, SceneTest::Panel)
EW_DEFINE_CLASS(SceneTest::OtherWidget, SceneTest::Panel)
EW_DEFINE_CLASS(SceneTest::HelpBar, SceneTest::Panel)
EW_DEFINE_CLASS(SceneTest::VolumeBar, SceneTest::Panel)
EW_DEFINE_CLASS(SceneTest::MainMenu, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(SceneTest::MenuSubsystem, SubSystem::SubSystemClass)
EW_DEFINE_CLASS(SceneTest::Application, Core::Group)

namespace SceneTest {
namespace {

class PopupSceneTest : public ViewsTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
    agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
    // The fields are plain pointers and keep nothing alive; the locks stop the garbage collector
    // from reclaiming the two auto objects during a test.
    EwLockObject(widgets);
    EwLockObject(agent);
    root->Initialize(XPoint{960, 540});
    auto* background = Ew::New<Views::Rectangle>();
    background->OnSetBounds(MakeRect(0, 0, 960, 540));
    background->OnSetColor(XColor{16, 24, 40, 255});
    root->Add(background, 0);
    app = Ew::New<Application>();
    app->OnSetBounds(MakeRect(0, 0, 960, 540));
    root->Add(app, 0);
    root->OnSetFocus(app);
    // The pop-ups lie in front of the menus.
    app->Menus = Subsystem<MenuSubsystem>();
    popups = Subsystem<NonMenuSystem::NonMenuSystem>();
    // Set after both subsystems are open, so the starting focus does not depend on which one
    // opened last. With the menu focused below, keys travel from root through app and Menus to the
    // menu.
    app->OnSetFocus(app->Menus);
    auto* menu = Ew::New<MainMenu>();
    menu->Initialize(Parameter(app->Menus));
    menu->Open();
    app->Menus->OnSetFocus(menu);
  }
  void TearDown() override {
    // Unlocks before the base fixture takes its environment down.
    EwUnlockObject(agent);
    EwUnlockObject(widgets);
    Fixture::TearDown();
  }
  template <class S>
  S* Subsystem() {
    // Needs app to be set, because Parameter(app) makes it the parent. The subsystem gets its
    // bounds and parent before it opens.
    auto* subsystem = Ew::New<S>();
    subsystem->OnSetBounds(MakeRect(0, 0, 960, 540));
    subsystem->Initialize(Parameter(app));
    subsystem->Open();
    return subsystem;
  }
  Primitives::KeyRoutingParameter* Parameter(Core::Group* parent) {
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = parent;
    return parameter;
  }
  void Key(uint16_t code) {
    auto* event = Ew::New<Core::KeyEvent>()->Initialize(code, true);
    // The key must come back from app: a menu or pop-up that consumed it would be returned
    // instead. Only the press is sent, no release.
    EXPECT_EQ(root->DispatchEvent(event), app);
    EwStressPoint();
    // Lets the requested change take effect before the test looks at the result.
    Cycle();
  }
  std::vector<int32_t> OpenLayers() {
    std::vector<int32_t> layers;
    // Nodes are counted from 1, so Length() itself is a valid index. Registered objects that are
    // not key-routing forms are left out.
    for (int32_t i = 1; i <= widgets->Length(); ++i)
      if (auto* form = Ew::Cast<Primitives::KeyRoutingForm>(widgets->GetNode(i)->data)) layers.push_back(form->Layer);
    return layers;
  }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  Application* app = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
};

TEST_F(PopupSceneTest, ScriptedKeysOpenPopUpsOnThreeLayers) {
  struct Step {
    uint16_t key;  // 0: let the pop-ups time out
    const char* picture;
    std::vector<int32_t> layers;  // registered, oldest first
  };
  // The lists follow the order of registration, not of layers. In the fourth step the old 0x20
  // entry goes and the new one is appended, so {0x2, 0x20, 0x40, 0x100} becomes {0x2, 0x40, 0x100,
  // 0x20}.
  const Step steps[] = {
      {kOpenWidget, "popup_scene_1_widget", {0x2, 0x20}},
      {kOpenHelpBar, "popup_scene_2_help_bar", {0x2, 0x20, 0x40}},
      {kOpenVolumeBar, "popup_scene_3_volume_bar", {0x2, 0x20, 0x40, 0x100}},
      // Replaces the first widget and stays behind the bars.
      {kOpenOther, "popup_scene_4_other_widget", {0x2, 0x40, 0x100, 0x20}},
      {0, "popup_scene_5_timed_out", {0x2}},
  };
  root->Update();
  EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, "popup_scene_0_menu"));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.picture);
    // Without a key the clock moves on by 6000 and one more cycle runs, so that the expired
    // pop-ups are gone before the list is read.
    if (step.key)
      Key(step.key);
    else
      Advance(6000), Cycle();
    EXPECT_EQ(OpenLayers(), step.layers);
    root->Update();
    EXPECT_TRUE(ViewsTest::MatchesReference(root->Canvas, step.picture));
  }
  // The focus stays with the pop-up subsystem even though the menu is the one form left.
  EXPECT_EQ(app->Focus.get(), popups);
}

}  // namespace
}  // namespace SceneTest
