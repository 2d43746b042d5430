// The television application group (menu, pop-up and factory subsystems)
// on a headless 960 x 540 root over the simulated set, with the shared
// services wired as the application root wires them, on the manual clock.
// Keys travel the application's routing: the root, the focus path, then the
// subsystems in the order of the key.
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/xpm_oem.h"
#include "platform/xpm_sim.h"
#include "platform/xpm_tvstate.h"
#include "tests/support/set_root.h"
#include "tests/support/xstring.h"
#include "tests/units/Views/views_support.h"
#include "units/Agent/MessageAgent.h"
#include "units/Events/KeyEvents.h"
#include "units/MainApp/ActiveApp.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/DornPictureMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/PersistentData/PersistentData.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/ProductOptions/OptionDatabase.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/WinIDs/WinIDs.h"

namespace MenuTests {

inline XString S(const char* text) { return EwNewStringAnsi(text); }

class MenuTest : public ViewsTest::Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.Make("tvset-menus"));
    scratch_.Use();
    char error[256] = "";
    ASSERT_EQ(0, XPMSIM_LoadLineup(XPMSIM_DefaultLineupPath(), error, sizeof error)) << error;
    XPMSIM_ResetSettings();
    XPMSIM_ResetTVState();
    TVCTL_ClearActiveApps();
    Fixture::SetUp();
    root->Initialize(XPoint{960, 540});
    widgets = Keep(Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager));
    agent = Keep(Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent));
    store = Keep(Ew::GetAutoObject<PersistentData::PersistentData>(MainApp::PersistentData));
    events = Keep(Ew::GetAutoObject<SkinBin::EventAgent>(MainApp::EventAgent));
    device = Keep(Ew::GetAutoObject<SkinBin::Wrapper>(MainApp::Wrapper));
    database = Keep(Ew::GetAutoObject<SkinBin::OptionDatabaseClass>(MainApp::OptionDB));
    store->Initialize(S("/mnt/nvram/APP_NVRAM.dat"));
    device->Initialize();
    device->AnimationCount = 0;
    events->Wrapper = device;
    events->WidgetManager = widgets;
    events->MessageAgent = agent;
    events->PersistentData = store;
    device->PersistentData = store;
    device->EventAgent = events;
    device->OptionDB = database;
    device->RefreshActiveAppStatus();
  }
  void TearDown() override {
    Stop();
    device->EventAgent = nullptr;
    device->PersistentData = nullptr;
    device->OptionDB = nullptr;
    XPM_SetExtOemProperty(kInfoHeldProperty, 0);
    for (XObject* object : kept_) EwUnlockObject(object);
    kept_.clear();
    Fixture::TearDown();
    TVCTL_ClearActiveApps();
    XPMSIM_ResetTVState();
    scratch_.Remove();
  }
  template <class T>
  T* Keep(T* object) {
    EwLockObject(object);
    kept_.push_back(object);
    return object;
  }

  // The application group with its three subsystems, as after start-up.
  void Start() {
    app = Ew::New<MainApp::ActiveApp>();
    app->Initialize(Primitives::NewRoutingParameter(root));
    app->Open();
    root->OnSetFocus(app);
    menus = app->MenuSystem;
    popups = app->NonMenuSystem;
    Cycle();
  }
  // The application leaves as at a power-off.
  void Stop() {
    if (!app) return;
    app->Close();
    app = nullptr;
    menus = nullptr;
    popups = nullptr;
    Cycle();
  }

  // A key press from the remote control (or the front panel) through the
  // root, then one GUI cycle; the object that consumed it.
  XObject* Press(uint16_t code, bool frontPanel = false) {
    auto* key = Ew::New<Events::XPM_EVENT_KEY>();
    key->Initialize(code, true);
    key->FrontPanel = frontPanel ? 1 : 0;
    XObject* handler = root->DispatchEvent(key);
    Cycle();
    return handler;
  }
  // Lets the GUI run `ms` milliseconds of the manual clock in 10 ms steps.
  void Wait(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      Advance(10);
      Cycle();
    }
  }
  // Two cycles: what was queued for the cycle after the next has run.
  void Settle() {
    Cycle();
    Cycle();
  }
  // A move of the main menu or a page runs its six steps of 50 ms.
  void FinishMove() { Wait(400); }

  MenuSystem::DornMainMenu* MainMenu() {
    return Ew::Cast<MenuSystem::DornMainMenu>(widgets->FindForm(WinIDs::WIN_ID_MainMenu));
  }
  MenuSystem::DornSubMenu* OpenPage() {
    MenuSystem::DornMainMenu* main = MainMenu();
    return main ? main->OpenSubMenu.get() : nullptr;
  }
  MenuSystem::DornOptionMenu* OpenChoices() {
    MenuSystem::DornSubMenu* page = OpenPage();
    return page ? page->OpenOptionMenu.get() : nullptr;
  }
  // The 1-based entry of the main menu that has its focus, 0 for none.
  int32_t FocusedEntry() {
    MenuSystem::DornMainMenu* main = MainMenu();
    auto* focus = main ? Forms::AsCtrl(main->Focus) : nullptr;
    return focus ? main->GetIndexOf(focus) + 1 : 0;
  }
  // MENU, then Down until the entry (1-based) has the focus.
  void MenuToEntry(int32_t entry) {
    Press(Core::Menu);
    Settle();
    for (int move = 0; move < 7 && FocusedEntry() != entry; ++move) {
      Press(Core::Down);
      FinishMove();
    }
    Settle();
  }
  // Down on a page until the row of that caption has the focus.
  void DownToRow(MenuSystem::DornSubMenu* page, const std::string& caption) {
    for (int move = 0; page && move < 14 && FocusedRow(page) != caption; ++move) {
      Press(Core::Down);
      FinishMove();
    }
    Settle();
  }
  // The caption of the focused row of a page.
  std::string FocusedRow(MenuSystem::DornSubMenu* page) {
    auto* row = page ? Ew::Cast<MenuSystem::DornSubMenuItem>(page->Focus.get()) : nullptr;
    return row ? TestSupport::A(row->Text) : std::string("none");
  }
  // Hands the front panel's key-held state to the simulated set.
  static void HoldInfoKey(bool held) { XPM_SetExtOemProperty(kInfoHeldProperty, held ? 1 : 0); }
  // The whole screen as a viewer sees the on-screen display.
  Graphics::Canvas* Screen() {
    root->Update();
    return root->Canvas;
  }

  static constexpr int kInfoHeldProperty = 53;

  SkinBin::WidgetManager* widgets = nullptr;
  Agent::MessageAgent* agent = nullptr;
  PersistentData::PersistentData* store = nullptr;
  SkinBin::EventAgent* events = nullptr;
  SkinBin::Wrapper* device = nullptr;
  SkinBin::OptionDatabaseClass* database = nullptr;
  MainApp::ActiveApp* app = nullptr;
  MenuSystem::MenuSystem* menus = nullptr;
  NonMenuSystem::NonMenuSystem* popups = nullptr;

 private:
  TestSupport::ScratchSetRoot scratch_;
  std::vector<XObject*> kept_;
};

}  // namespace MenuTests
