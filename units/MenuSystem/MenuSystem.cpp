/*
 * Runs the tree of menu pages: turns the MENU and EXIT keys and agent messages into opening,
 * placing, focusing and closing pages. A page opens through ChangeState, which stores the wanted
 * item for the page's level, initializes and opens the page, gives it a position and may then
 * focus it. Closing runs through ClearAll, whose message comes back to HandleMessage and ends in
 * TearDownMenus. Whether a menu counts as open rests on Focus alone, so the focus must be set and
 * cleared in step with the pages. MenuIndex is shared by the levels, and its first entry also
 * lives in the persistent store.
 */
#include "units/MenuSystem/MenuSystem.h"

#include <algorithm>

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/Events/AcquisitionEvents.h"
#include "units/Events/KeyEvents.h"
#include "units/Events/MediaEvents.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornOptionMenu.h"
#include "units/MenuSystem/DornRecordMenu.h"
#include "units/MenuSystem/MenuServices.h"
#include "units/MenuSystem/PicturePages.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/ProductWrapper/EventAgent.h"
#include "units/Record/ListScreen.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MainAppServiceAccess/Services.h"
#include "units/WinIDs/WinIDs.h"

EW_DEFINE_CLASS(MenuSystem::MenuSystem, SubSystem::MenuSystemClass)
EW_DEFINE_CLASS(MenuSystem::MenuItemCourier, XObject)

namespace MenuSystem {

namespace {
constexpr int32_t kMenuLayers = 0x1E;
// Serves both as the group's own size and as the width from which a page counts as screen-wide in
// ChangeState.
constexpr XPoint kScreenSize{960, 540};
// A pop-up up to 250 wide fits here, since 710 + 250 = 960; ChangeState moves wider ones to the
// left.
constexpr XPoint kOptionMenuOrigin{710, 95};
constexpr XPoint kPageOrigin{160, 0};
constexpr int32_t kAllFiltersOn = 0x111111;
// The held key of the front panel's service-mode combination (EXIT+INFO).
constexpr int32_t kServiceComboHeldKey = Core::Info;

// Initialize and TearDownMenus both take the key from here, so reading and writing cannot drift
// apart.
XString MainMenuIndexKey() { return EwNewStringAnsi("MainMenuIndex"); }

// Messages whose receivers need no parameter go out with -1.
Structures::Message* NewMessage(int32_t id, int32_t parameter = -1) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  return message;
}

// EwCompString gives 0 for equal strings, so the mode must match exactly.
bool IsServiceMode(SkinBin::Wrapper* device) {
  return EwCompString(device->FactoryMode, EwNewStringAnsi("S")) == 0;
}
}  // namespace

// Items count from 1, so 1 is the first item of every level until a page or the store says
// otherwise.
MenuSystem::MenuSystem(XObject* link, XHandle argument) : SubSystem::MenuSystemClass(link, argument) {
  for (int32_t& index : MenuIndex) index = 1;
}

// Registering with the message agent is what lets MSG_CLEAR_ALL and MSG_CHANGE_STATE reach
// HandleMessage; Close must undo it.
void MenuSystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuSystemClass::Initialize(parameter);
  OnSetBounds(Core::MakeRect(0, 0, kScreenSize.X, kScreenSize.Y));
  MainApp::Messages()->Register(this);
  RegisterZorvikMenu();
  // The recording lists go back to the record page.
  Record::SetRecordListsMenu(&DornRecordMenu::EwClass);
  // The key holds the 0-based item; an absent key reads 0.
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) MenuIndex[0] = store->GetInteger(MainMenuIndexKey()) + 1;
}

void MenuSystem::Close() {
  SubSystem::MenuSystemClass::Close();
  MainApp::Messages()->UnRegister(this);
}

bool MenuSystem::MenuOpen() const { return Focus.get() != nullptr; }

// Only key presses are looked at here; releases fall through to the base class. EXIT and Clear
// return null while no menu is open, which leaves the key unconsumed for others.
XObject* MenuSystem::HandleEvent(Core::Event* event) {
  if (auto* key = Ew::Cast<Core::KeyEvent>(event); key && key->IsDown) {
    switch (key->KeyCode) {
      case Core::Menu:
        return HandleMenuKey(key);
      case Core::Exit:
      case Core::Clear:
        if (!MenuOpen()) return nullptr;
        ClearAll(this);
        return this;
      default:
        return SubSystem::MenuSystemClass::HandleEvent(event);
    }
  }
  if (Ew::Cast<Events::XPM_EVENT_RATING_REGION_UPDATED>(event)) {
    // The event is queued and the queue worked off at once, so it is dealt with before this call
    // returns.
    auto* events = Ew::GetAutoObject<SkinBin::EventAgent>(MainApp::EventAgent);
    events->InsertEvent(event);
    events->ProcessEvents(this);
    return this;
  }
  if (auto* status = Ew::Cast<Events::StatusEvent>(event)) {
    // The status code travels as the parameter and the event itself as the object; the null target
    // sends it to every registered form.
    Structures::Message* message = NewMessage(Constants::MSG_MM_STATUS_INFO, status->Code);
    message->Object = status;
    MainApp::Messages()->Dispatch(message, nullptr);
    return this;
  }
  return SubSystem::MenuSystemClass::HandleEvent(event);
}

// Returns null to pass the key on, or this once it is used. The checks run before any menu
// changes, so a refused key leaves an open menu as it was.
XObject* MenuSystem::HandleMenuKey(Core::KeyEvent* key) {
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // An active Yahoo app is ended and the key still goes on to the menus, without the media-player
  // and net-application checks.
  if (device->IsYahoo()) {
    device->TerminateYahooApp();
  } else {
    // A media-player view and a net application other than the retail demo keep the key.
    if (MainApp::Widgets()->HasWidgetInGroup(WinIDs::WIN_ID_MediaPlayer)) return nullptr;
    if (device->GetActiveNetAppStatus() && !device->IsDemoFlash()) return nullptr;
  }
  // The front panel's MENU belongs to the service screens in service mode.
  if (auto* remote = Ew::Cast<Events::XPM_EVENT_KEY>(key); remote && remote->FrontPanel == 1) {
    if (IsServiceMode(device) || device->GetKeyHeld(kServiceComboHeldKey)) return nullptr;
  }
  // MENU works as a toggle: with a page in focus it closes the tree and opens nothing.
  if (MenuOpen()) {
    ClearAll(this);
    return this;
  }
  // No menu is open here, so this class ignores the message, but other registered forms still get
  // it before the main menu appears.
  ClearAll(this);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &DornMainMenu::EwClass;
  ChangeState(state);
  return this;
}

void MenuSystem::HandleMessage(Structures::Message* message) {
  if (!message) return;
  // The MenuOpen test makes a repeated MSG_CLEAR_ALL harmless, because the first teardown has
  // already dropped the focus.
  if (message->Id == Constants::MSG_CLEAR_ALL) {
    if (MenuOpen()) TearDownMenus();
  } else if (message->Id == Constants::MSG_CHANGE_STATE) {
    // This group takes the focus in its parent first, so that a page focused by ChangeState lies
    // on the active focus path.
    if (ParentGroup) ParentGroup->OnSetFocus(this);
    ChangeState(Ew::Cast<SubSystem::State>(message->Object));
  } else if (message->Id == Constants::MSG_CHANGE_APPEARANCE && message->Parameter == AppearanceFocus) {
    if (ParentGroup) ParentGroup->OnSetFocus(this);
  }
}

// The base class creates the form; the steps after it apply to menu pages that belong to this
// subsystem. Other forms, or none, are returned untouched.
Primitives::KeyRoutingForm* MenuSystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::MenuSystemClass::ChangeState(state);
  auto* page = Ew::Cast<SubSystem::MenuClass>(form);
  if (!page || page->SubSystemClass != EwClassOf(this)) return form;
  page->MenuSystem = this;
  // An integer parameter is the item to select. It is stored before Initialize, so the page can
  // already ask for it: value 4 for a level 3 page goes to MenuIndex[2].
  if (auto* index = Ew::Cast<Structures::RefInt>(state->Parameter.get())) SetMenuIndex(page->MenuLevel, index->Value);
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());
  page->Initialize(parameter);
  page->Open();
  // The arcs of the animated main menu span the screen as the carousel does;
  // so do the pages as wide as the screen (the wallpaper pages).
  bool wholeWidth = Core::RectWidth(page->Bounds) >= kScreenSize.X;
  XPoint origin = page->MenuLevel == 1 || Ew::Cast<SecondaryMenu>(page) || wholeWidth ? XPoint{0, 0}
                  : Ew::Cast<DornOptionMenu>(page) ? kOptionMenuOrigin
                                                      : kPageOrigin;
  // Choices too long for the pop-up widen it; it stays on the screen.
  if (Ew::Cast<DornOptionMenu>(page))
    origin.X = std::min(origin.X, kScreenSize.X - Core::RectWidth(page->Bounds));
  // Placement comes after Initialize and Open because the width read above may depend on them. A
  // 300 wide pop-up gets X = min(710, 660) = 660.
  page->OnSetBounds(Core::RectAt(page->Bounds, origin));
  if (page->FocusOnOpen) OnSetFocus(page);
  return form;
}

// Level 1 maps to slot 0 and level 9 to slot 8; the range test guards the array.
void MenuSystem::SetMenuIndex(int32_t level, int32_t index) {
  if (level >= 1 && level <= LevelCount) MenuIndex[level - 1] = index;
}

int32_t MenuSystem::GetMenuIndex(int32_t level) {
  return level >= 1 && level <= LevelCount ? MenuIndex[level - 1] : 1;
}

// Dropping the focus first makes MenuOpen false, so a MSG_CLEAR_ALL arriving during the rest
// cannot start a second teardown.
void MenuSystem::TearDownMenus() {
  OnSetFocus(nullptr);
  MainApp::Widgets()->CloseLayers(kMenuLayers);
  // Starts at level 2 because the level 1 item is still needed for the store below.
  for (int32_t level = 2; level <= LevelCount; ++level) MenuIndex[level - 1] = 1;
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) {
    // The store counts from 0: item 4 is written as 3, and Initialize reads it back as 4. An
    // unchanged value is not written again.
    int32_t stored = MenuIndex[0] - 1;
    if (store->GetInteger(MainMenuIndexKey()) != stored) store->PutInteger(MainMenuIndexKey(), stored);
  }
  ClearHelpBar();
  // Picture pages switch test aids on; the viewer leaves the menus with a normal picture.
  SkinBin::Wrapper* device = MainApp::DeviceInterface();
  // Each aid is read first and written only when it differs from its normal state.
  if (device->OnGetTestPattern() != 0) device->OnSetTestPattern(0);
  if (device->OnGetWB_WindowDisplay() != 0) device->OnSetWB_WindowDisplay(0);
  if (device->GetRGBFilter() != kAllFiltersOn) device->SetRGBFilter(kAllFiltersOn);
  device->StartAutoDemoTimer(this);
  // A media view takes the keys again through the pop-up subsystem.
  if (MainApp::Widgets()->HasWidgetInGroup(WinIDs::WIN_ID_MediaPlayer))
    MainApp::Messages()->Dispatch(NewMessage(Constants::MSG_CHANGE_APPEARANCE, AppearanceFocus),
                         &NonMenuSystem::NonMenuSystem::EwClass);
}

void MenuSystem::ClearAll(XObject*) { MainApp::Messages()->Dispatch(NewMessage(Constants::MSG_CLEAR_ALL), nullptr); }

// The counterpart of UpdateHelp: it takes the bar away, then lets the main menu panel show its own
// help row again with the key it had.
void MenuSystem::ClearHelpBar() {
  MainApp::Messages()->Dispatch(NewMessage(Constants::MSG_CLEAR_HELP_BAR), &NonMenuSystem::NonMenuSystem::EwClass);
  SendMenuMessage(Constants::MSG_UPDATE_MAIN_MENU_HELP, HelpTypeKept, &DornMainMenu::EwClass);
}

void MenuSystem::UpdateHelp(int32_t mask, XString texts) {
  Structures::Message* message = NewMessage(Constants::MSG_UPDATE_HELP_BAR, mask);
  auto* list = Ew::New<Structures::RefString>();
  list->Value = texts;
  message->Object = list;
  MainApp::Messages()->Dispatch(message, &NonMenuSystem::NonMenuSystem::EwClass);
  // A page beside the main menu tells its keys on the help bar, which then
  // stands in front of the panel: the panel's own row would tell others.
  SendMenuMessage(Constants::MSG_UPDATE_MAIN_MENU_HELP, HelpTypeHidden, &DornMainMenu::EwClass);
}

// Relies on ChangeState having set the page's MenuSystem. A null page or another kind of owner
// does nothing. It tears down directly, so no MSG_CLEAR_ALL goes to other forms.
void TearDownFrom(SubSystem::MenuClass* page) {
  if (auto* menus = Ew::Cast<MenuSystem>(page ? page->MenuSystem.get() : nullptr)) menus->TearDownMenus();
}

}  // namespace MenuSystem
