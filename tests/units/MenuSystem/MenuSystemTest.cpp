// The menu subsystem: page placement, remembered items and the tear-down.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/paths.h"
#include "ge/GenFont.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/set_root.h"
#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"

namespace MenuTests {

// Common base of the test pages. A derived page differs in nothing but the level, layer and window
// id it hands to Set, so a different outcome between two of them comes from those three values.
class Page : public SubSystem::MenuClass {
  EW_CLASS()
 public:
  Page(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
    SubSystemClass = &MenuSystem::MenuSystem::EwClass;
    // Every page starts at the origin with 300 by 200. A position other than 0,0 in the placement
    // test was therefore given by the controller.
    OnSetBounds(Core::MakeRect(0, 0, 300, 200));
  }
  // Called from the constructors, so the values are there as soon as the controller has created a
  // page from its class and before it places or registers it.
  void Set(int32_t level, int32_t layer, int32_t id) {
    MenuLevel = level;
    Layer = layer;
    WinID = id;
  }
};

// Generates one class per page, because ChangeState takes a class and not a finished object. A
// page added here also needs its EW_DEFINE_CLASS line at global scope below.
#define MENU_TEST_PAGE(Name, Level, Layer, Id)                                 \
  class Name : public Page {                                                   \
    EW_CLASS()                                                                 \
   public:                                                                     \
    Name(XObject* link, XHandle argument) : Page(link, argument) { Set(Level, Layer, Id); } \
  };
// Layers are single bits. The root, sub and deep pages have one each, and the two pages of each
// later pair also differ in layer while they share a level.
MENU_TEST_PAGE(RootPage, 1, 0x2, 0x1000001)
MENU_TEST_PAGE(SubPage, 2, 0x4, 0x1000011)
MENU_TEST_PAGE(DeepPage, 3, 0x8, 0x1000111)
// Pages that once shared one window id with another page.
MENU_TEST_PAGE(AutoInputPage, 4, 0x8, WinIDs::WIN_ID_AutoInputMenu)
MENU_TEST_PAGE(ThreeDPage, 4, 0x10, WinIDs::WIN_ID_ThreeDMenu)
MENU_TEST_PAGE(BaseColorPage, 5, 0x8, WinIDs::WIN_ID_BaseColorAdjustmentMenu)
MENU_TEST_PAGE(ColorSensorPage, 5, 0x10, WinIDs::WIN_ID_ColorSensorMenu)
#undef MENU_TEST_PAGE

class OptionPage : public MenuSystem::DornOptionMenu {
  EW_CLASS()
 public:
  // Shares level 3 and layer 0x8 with DeepPage but derives from the real option menu. Where the
  // two are placed differently, the kind of page is the reason and not its level.
  OptionPage(XObject* link, XHandle argument) : MenuSystem::DornOptionMenu(link, argument) {
    MenuLevel = 3;
    Layer = 0x8;
    WinID = 0x1000112;
    OnSetBounds(Core::MakeRect(0, 0, 200, 300));
  }
};

// A form of this subsystem that is not a menu page.
class PlainForm : public Primitives::KeyRoutingForm {
  EW_CLASS()
 public:
  PlainForm(XObject* link, XHandle argument) : Primitives::KeyRoutingForm(link, argument) {
    // Belongs to the same subsystem and lies on the same layer as RootPage, so what sets it apart
    // for the controller is that it does not derive from SubSystem::MenuClass.
    SubSystemClass = &MenuSystem::MenuSystem::EwClass;
    Layer = 0x2;
  }
};

class PopUp : public NonMenuSystem::WidgetClass {
  EW_CLASS()
 public:
  PopUp(XObject* link, XHandle argument) : NonMenuSystem::WidgetClass(link, argument) { WinID = 0x2000008; }
};

}  // namespace MenuTests

EW_DEFINE_CLASS(MenuTests::Page, SubSystem::MenuClass)
EW_DEFINE_CLASS(MenuTests::RootPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::SubPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::DeepPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::AutoInputPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::ThreeDPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::BaseColorPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::ColorSensorPage, MenuTests::Page)
EW_DEFINE_CLASS(MenuTests::OptionPage, MenuSystem::DornOptionMenu)
EW_DEFINE_CLASS(MenuTests::PlainForm, Primitives::KeyRoutingForm)
EW_DEFINE_CLASS(MenuTests::PopUp, NonMenuSystem::WidgetClass)

namespace MenuTests {
namespace {

XString S(const char* text) { return EwNewStringAnsi(text); }

class MenuSystemTest : public TestSupport::RuntimeTest {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a value that the environment already has, so the display system
    // can be chosen from outside. It is set before the runtime starts.
    setenv("TV_DFB_SYSTEM", "dummy", 0);
    RuntimeTest::SetUp();
    GenInitGlyphCache(20000);
    ASSERT_TRUE(setFolder_.Make("tvset-menus"));
    // The scratch folder goes into use before the store is created on its /mnt/nvram path below,
    // and TearDown removes it as its last step.
    setFolder_.Use();
    setRoot_ = setFolder_.path();
    EwSetCollectorStress(1);
    // These objects are locked through Keep because nothing in the fixture but a C++ pointer
    // refers to them. The store is not locked; it is assigned to the wrapper straight after its
    // creation.
    widgets = Keep(Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager));
    agent = Keep(Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent));
    wrapper = Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
    store = Ew::New<PersistentData::PersistentData>();
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    wrapper->PersistentData = store;
    app = Keep(Ew::New<Core::Group>());
    app->OnSetBounds(Core::MakeRect(0, 0, 960, 540));
    // Needs app, which Subsystem uses as the parent. The menu controller is not started here, so a
    // test can prepare the store first or start a second controller later.
    popups = Subsystem<NonMenuSystem::NonMenuSystem>();
  }
  void TearDown() override {
    // Stays null in a test that did not call StartMenus. The subsystems close first, and the locks
    // are released while the runtime is still up.
    if (menus) menus->Close();
    popups->Close();
    wrapper->PersistentData = nullptr;
    for (XObject* object : kept_) EwUnlockObject(object);
    RuntimeTest::TearDown();
    GenDoneGlyphCache();
    setFolder_.Remove();
  }
  template <class T>
  T* Keep(T* object) {
    // Each lock is recorded and released once in TearDown, so an object kept twice is also
    // unlocked twice. The object is returned so that a call can wrap its creation.
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }
  template <class T>
  T* Subsystem() {
    auto* subsystem = Ew::New<T>();
    auto* parameter = Ew::New<Primitives::KeyRoutingParameter>();
    parameter->Parent = app;
    subsystem->Initialize(parameter);
    subsystem->Open();
    return subsystem;
  }
  void StartMenus() { menus = Subsystem<MenuSystem::MenuSystem>(); }
  // Builds the same kind of State that the change-state message carries and hands it straight to
  // the controller. The result is typed as the general form, so callers cast it when they need the
  // fields of a page.
  Primitives::KeyRoutingForm* Request(XClass form, XObject* parameter = nullptr) {
    auto* state = Ew::New<SubSystem::State>();
    state->Class = form;
    state->Parameter = parameter;
    return menus->ChangeState(state);
  }
  Structures::RefInt* Item(int32_t value) {
    auto* item = Ew::New<Structures::RefInt>();
    item->Value = value;
    return item;
  }

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  SkinBin::Wrapper* wrapper = nullptr;
  PersistentData::PersistentData* store = nullptr;
  Core::Group* app = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;
  MenuSystem::MenuSystem* menus = nullptr;

 private:
  TestSupport::ScratchSetRoot setFolder_;
  std::string setRoot_;
  std::vector<XObject*> kept_;
};

TEST_F(MenuSystemTest, MenuIndexIsKeptForLevelsOneToNine) {
  StartMenus();
  // Writes 4 at each level and reads it back. Levels 0, 10 and -3 lie outside 1 to 9, so the write
  // is dropped and the read gives the default 1.
  struct Case {
    int32_t level;
    int32_t read;
  } cases[] = {{0, 1}, {1, 4}, {9, 4}, {10, 1}, {-3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    menus->SetMenuIndex(c.level, 4);
    EXPECT_EQ(menus->GetMenuIndex(c.level), c.read);
  }
  // Levels 1 and 9 hold 4 by now, so this also shows that no write spilled over into a
  // neighbouring level.
  for (int32_t level = 2; level <= 8; ++level) EXPECT_EQ(menus->GetMenuIndex(level), 1) << level;
}

TEST_F(MenuSystemTest, TheRootItemSurvivesARestartAndDeeperItemsAreForgotten) {
  StartMenus();
  EXPECT_EQ(menus->GetMenuIndex(1), 1) << "a new set starts on the first item";
  Request(&RootPage::EwClass);
  menus->SetMenuIndex(1, 4);
  menus->SetMenuIndex(2, 3);
  menus->SetMenuIndex(9, 2);

  menus->TearDownMenus();

  // Item 4 of level 1 is stored as 4 - 1 = 3. The items of levels 2 and 9 go back to 1 in the
  // running controller as well, not just after a restart.
  EXPECT_EQ(store->GetInteger(S("MainMenuIndex")), 3);
  EXPECT_EQ(menus->GetMenuIndex(1), 4);
  EXPECT_EQ(menus->GetMenuIndex(2), 1);
  EXPECT_EQ(menus->GetMenuIndex(9), 1);
  // The first controller has to be closed here, because StartMenus overwrites the pointer and
  // TearDown closes only the one that menus names at the end.
  menus->Close();
  menus = nullptr;
  StartMenus();
  EXPECT_EQ(menus->GetMenuIndex(1), 4);
}

TEST_F(MenuSystemTest, PagesArePlacedByLevelAndKind) {
  StartMenus();
  // Sub and deep page end up at the same place, so levels 2 and 3 are not staggered. The pages are
  // opened one after the other without a tear-down in between.
  struct Case {
    XClass page;
    XPoint origin;
  } cases[] = {{&RootPage::EwClass, {0, 0}},
               {&SubPage::EwClass, {160, 0}},
               {&DeepPage::EwClass, {160, 0}},
               {&OptionPage::EwClass, {710, 95}}};
  for (const Case& c : cases) {
    auto* page = Ew::Cast<SubSystem::MenuClass>(Request(c.page));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Bounds.Point1.X, c.origin.X) << page->MenuLevel;
    EXPECT_EQ(page->Bounds.Point1.Y, c.origin.Y) << page->MenuLevel;
    XPoint size = Core::RectSize(page->Bounds);
    EXPECT_TRUE(size.X > 0 && size.Y > 0) << "the page keeps its size";
    EXPECT_EQ(page->MenuSystem.get(), menus);
    EXPECT_EQ(menus->Focus.get(), page);
    EXPECT_EQ(widgets->FindForm(page->WinID), page);
  }
}

TEST_F(MenuSystemTest, AnItemParameterOpensThePageOnThatItem) {
  StartMenus();
  Request(&DeepPage::EwClass, Item(5));
  EXPECT_EQ(menus->GetMenuIndex(3), 5);
  // An open-mode parameter is no item.
  Request(&SubPage::EwClass, Ew::New<SkinBin::UserRefInt>());
  EXPECT_EQ(menus->GetMenuIndex(2), 1);
}

TEST_F(MenuSystemTest, AFormThatIsNoMenuPageIsNeitherInitialisedNorOpened) {
  StartMenus();
  Primitives::KeyRoutingForm* form = Request(&PlainForm::EwClass);
  // The form is created and returned all the same, so a non-null result of ChangeState does not
  // prove that something opened. The missing parent and the empty widget manager do.
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ParentGroup.get(), nullptr);
  EXPECT_EQ(widgets->Length(), 0);
}

TEST_F(MenuSystemTest, ClearAllTearsDownOnlyWhileAMenuIsOpen) {
  StartMenus();
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  ASSERT_EQ(widgets->Length(), 1);
  // A marker: a tear-down writes the root item into this key, so the 6 would be lost if ClearAll
  // tore down without an open menu.
  store->PutInteger(S("MainMenuIndex"), 6);
  menus->SetMenuIndex(2, 3);

  menus->ClearAll(nullptr);
  EXPECT_EQ(menus->GetMenuIndex(2), 3) << "no menu open: nothing torn down";
  EXPECT_EQ(store->GetInteger(S("MainMenuIndex")), 6);

  Request(&RootPage::EwClass);
  Request(&SubPage::EwClass);
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  // Two pages and one help bar. The bar was asked for twice in this test and still counts once.
  ASSERT_EQ(widgets->Length(), 3);
  menus->ClearAll(nullptr);
  EXPECT_EQ(widgets->Length(), 0) << "menus, pop-ups and the help bar close";
  EXPECT_EQ(menus->Focus.get(), nullptr);
  EXPECT_EQ(menus->GetMenuIndex(2), 1);
}

TEST_F(MenuSystemTest, TearDownLeavesThePopUpLayersOpenButTheHelpBar) {
  StartMenus();
  Request(&RootPage::EwClass);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &PopUp::EwClass;
  popups->ChangeState(state);
  popups->UpdateHelp(NonMenuSystem::HelpOk, S("Enter"));
  // Root page, pop-up and help bar. The tear-down takes the first and the last and leaves the
  // pop-up, whereas ClearAll in the test before empties the screen.
  ASSERT_EQ(widgets->Length(), 3);

  menus->TearDownMenus();

  EXPECT_EQ(widgets->Length(), 1);
  EXPECT_NE(widgets->FindForm(0x2000008), nullptr);
}

TEST_F(MenuSystemTest, ChangeStateMessageFocusesTheMenusAndOpensThePage) {
  StartMenus();
  // Puts the focus on the pop-ups first, so that finding it on the menus afterwards is the work of
  // the message.
  app->OnSetFocus(popups);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &RootPage::EwClass;
  auto* message = Ew::New<Structures::Message>();
  message->Id = Constants::MSG_CHANGE_STATE;
  message->Object = state;

  agent->Dispatch(message, &MenuSystem::MenuSystem::EwClass);

  EXPECT_EQ(app->Focus.get(), menus);
  EXPECT_NE(widgets->FindForm(0x1000001), nullptr);
}

TEST_F(MenuSystemTest, EachPageIsFoundByItsOwnWindowId) {
  StartMenus();
  struct Pair {
    XClass first, second;
  } pairs[] = {{&AutoInputPage::EwClass, &ThreeDPage::EwClass}, {&BaseColorPage::EwClass, &ColorSensorPage::EwClass}};
  // Both pages of a pair are requested before either is looked up. If they shared an id, FindForm
  // could return the same form for both lookups.
  for (const Pair& pair : pairs) {
    auto* first = Request(pair.first);
    auto* second = Request(pair.second);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->WinID, second->WinID);
    EXPECT_EQ(widgets->FindForm(first->WinID), first);
    EXPECT_EQ(widgets->FindForm(second->WinID), second);
    menus->TearDownMenus();
  }
}

}  // namespace
}  // namespace MenuTests

