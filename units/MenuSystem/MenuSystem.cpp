#include "units/MenuSystem/MenuSystem.h"

#include "units/Agent/MessageAgent.h"
#include "units/Constants/Messages.h"
#include "units/Core/Geometry.h"
#include "units/MainAppServices/Wrapper.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/ProductWrapper/Wrapper.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/WinIDs/WinIDs.h"
#include "units/MainAppServiceAccess/Services.h"

EW_DEFINE_CLASS(MenuSystem::MenuSystem, SubSystem::MenuSystemClass)
EW_DEFINE_CLASS(MenuSystem::DornOptionMenu, SubSystem::MenuClass)

namespace MenuSystem {

namespace {
constexpr int32_t kMenuLayers = 0x1E;
constexpr XPoint kScreenSize{960, 540};
constexpr XPoint kOptionMenuOrigin{710, 95};
constexpr XPoint kPageOrigin{160, 0};
constexpr int32_t kAppearanceFocus = 3;

SkinBin::WidgetManager* Manager() { return Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager); }

XString MainMenuIndexKey() { return EwNewStringAnsi("MainMenuIndex"); }

Structures::Message* NewMessage(int32_t id, int32_t parameter = -1) {
  auto* message = Ew::New<Structures::Message>();
  message->Id = id;
  message->Parameter = parameter;
  return message;
}
}  // namespace

DornOptionMenu::DornOptionMenu(XObject* link, XHandle argument) : SubSystem::MenuClass(link, argument) {
  SubSystemClass = &MenuSystem::EwClass;
}

MenuSystem::MenuSystem(XObject* link, XHandle argument) : SubSystem::MenuSystemClass(link, argument) {
  for (int32_t& index : MenuIndex) index = 1;
}

void MenuSystem::Initialize(Primitives::KeyRoutingParameter* parameter) {
  SubSystem::MenuSystemClass::Initialize(parameter);
  OnSetBounds(Core::MakeRect(0, 0, kScreenSize.X, kScreenSize.Y));
  MainApp::Messages()->Register(this);
  // The key holds the 0-based item; an absent key reads 0.
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) MenuIndex[0] = store->GetInteger(MainMenuIndexKey()) + 1;
}

void MenuSystem::Close() {
  SubSystem::MenuSystemClass::Close();
  MainApp::Messages()->UnRegister(this);
}

bool MenuSystem::MenuOpen() const { return Focus.get() != nullptr; }

void MenuSystem::HandleMessage(Structures::Message* message) {
  if (!message) return;
  if (message->Id == Constants::MSG_CLEAR_ALL) {
    if (MenuOpen()) TearDownMenus();
  } else if (message->Id == Constants::MSG_CHANGE_STATE) {
    if (ParentGroup) ParentGroup->OnSetFocus(this);
    ChangeState(Ew::Cast<SubSystem::State>(message->Object));
  } else if (message->Id == Constants::MSG_CHANGE_APPEARANCE && message->Parameter == kAppearanceFocus) {
    if (ParentGroup) ParentGroup->OnSetFocus(this);
  }
}

Primitives::KeyRoutingForm* MenuSystem::ChangeState(SubSystem::State* state) {
  Primitives::KeyRoutingForm* form = SubSystem::MenuSystemClass::ChangeState(state);
  auto* page = Ew::Cast<SubSystem::MenuClass>(form);
  if (!page || page->SubSystemClass != EwClassOf(this)) return form;
  page->MenuSystem = this;
  if (auto* index = Ew::Cast<Structures::RefInt>(state->Parameter.get())) SetMenuIndex(page->MenuLevel, index->Value);
  auto* parameter = Primitives::NewRoutingParameter(this, state->Parameter.get());
  page->Initialize(parameter);
  page->Open();
  XPoint origin = page->MenuLevel == 1                ? XPoint{0, 0}
                  : Ew::Cast<DornOptionMenu>(page) ? kOptionMenuOrigin
                                                      : kPageOrigin;
  page->OnSetBounds(Core::RectAt(page->Bounds, origin));
  if (page->FocusOnOpen) OnSetFocus(page);
  return form;
}

void MenuSystem::SetMenuIndex(int32_t level, int32_t index) {
  if (level >= 1 && level <= LevelCount) MenuIndex[level - 1] = index;
}

int32_t MenuSystem::GetMenuIndex(int32_t level) {
  return level >= 1 && level <= LevelCount ? MenuIndex[level - 1] : 1;
}

void MenuSystem::TearDownMenus() {
  OnSetFocus(nullptr);
  Manager()->CloseLayers(kMenuLayers);
  for (int32_t level = 2; level <= LevelCount; ++level) MenuIndex[level - 1] = 1;
  if (PersistentData::PersistentData* store = MainApp::DeviceStore()) {
    int32_t stored = MenuIndex[0] - 1;
    if (store->GetInteger(MainMenuIndexKey()) != stored) store->PutInteger(MainMenuIndexKey(), stored);
  }
  ClearHelpBar();
  // A media view takes the keys again through the pop-up subsystem.
  if (Manager()->HasWidgetInGroup(WinIDs::WIN_GROUP_MediaPlayer))
    MainApp::Messages()->Dispatch(NewMessage(Constants::MSG_CHANGE_APPEARANCE, kAppearanceFocus), &NonMenuSystem::NonMenuSystem::EwClass);
}

void MenuSystem::ClearAll(XObject*) { MainApp::Messages()->Dispatch(NewMessage(Constants::MSG_CLEAR_ALL), nullptr); }

void MenuSystem::ClearHelpBar() {
  MainApp::Messages()->Dispatch(NewMessage(Constants::MSG_CLEAR_HELP_BAR), &NonMenuSystem::NonMenuSystem::EwClass);
}

}  // namespace MenuSystem
