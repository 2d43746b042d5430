#include "apps/console_screens.h"

#include <chrono>
#include <future>
#include <memory>

#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "platform/control.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/CoreRoot/Root.h"
#include "units/Media/MediaRecords.h"
#include "units/MediaBrowser/MediaContentList.h"
#include "units/MediaBrowser/PhotoGrid.h"
#include "units/MediaSetup/ServerSetupDialog.h"
#include "units/MenuSystem/DornMainMenu.h"
#include "units/MenuSystem/DornSubMenu.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SubSystem/SubSystem.h"
#include "units/WidgetManager/ProductWidgetManager.h"
#include "units/WinIDs/WinIDs.h"

namespace shell {
namespace {

// The menu subsystem of the running application, found among the message
// receivers (GUI thread only); null before the set-up has finished.
MenuSystem::MenuSystem* menu_subsystem() {
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; agent != nullptr && i <= agent->Length(); ++i)
    if (auto* menus = Ew::Cast<MenuSystem::MenuSystem>(agent->GetNode(i)->data)) return menus;
  return nullptr;
}

// The pop-up subsystem of the running application (GUI thread only); null
// before the set-up has finished.
NonMenuSystem::NonMenuSystem* popup_subsystem() {
  if (menu_subsystem() == nullptr) return nullptr;
  auto* agent = Ew::GetAutoObject<Agent::MessageAgent>(MainApp::MessageAgent);
  for (int32_t i = 1; agent != nullptr && i <= agent->Length(); ++i)
    if (auto* popups = Ew::Cast<NonMenuSystem::NonMenuSystem>(agent->GetNode(i)->data)) return popups;
  return nullptr;
}

// Runs `open` on the GUI task while the set is on; answers whether it opened.
class OpenScreenRequest : public GuiRequest {
 public:
  OpenScreenRequest(std::shared_ptr<std::promise<bool>> opened, bool (*open)())
      : opened_(std::move(opened)), open_(open) {}
  ~OpenScreenRequest() override {
    // Dropped unrun by an ending GUI task: nobody waits out the limit.
    if (!answered_) opened_->set_value(false);
  }
  void run() override {
    bool done = TVCTL_IsSetOn() != 0 && open_();
    answered_ = true;
    opened_->set_value(done);
  }

 private:
  std::shared_ptr<std::promise<bool>> opened_;
  bool (*open_)();
  bool answered_ = false;
};

bool open_on_gui(bool (*open)(), int timeout_ms) {
  auto opened = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = opened->get_future();
  if (!post_gui_request(new OpenScreenRequest(opened, open))) return false;
  if (answer.wait_for(std::chrono::milliseconds(timeout_ms)) != std::future_status::ready) return false;
  return answer.get();
}

bool open_main_menu_now() {
  MenuSystem::MenuSystem* menus = menu_subsystem();
  if (menus != nullptr) MenuSystem::OpenAnimatedMainMenu(menus);
  return menus != nullptr;
}

bool open_server_setup_now() {
  NonMenuSystem::NonMenuSystem* popups = popup_subsystem();
  if (popups == nullptr) return false;
  // The keys go to the dialog even over open menus, as when a screen asks
  // the pop-ups for a state.
  if (popups->ParentGroup) popups->ParentGroup->OnSetFocus(popups);
  auto* state = Ew::New<SubSystem::State>();
  state->Class = &MediaPlayer::MediaServerSetupDialog::EwClass;
  return popups->ChangeState(state) != nullptr;
}

// Whether a shown row or cell of `rows` lacks its entry, or a file's its metadata and thumbnail.
bool rows_waiting(Core::Group& rows) {
  for (Core::View* view = rows.FirstView; view != nullptr; view = view->NextView) {
    auto* row = Ew::Cast<ListForm::MediaListItem>(view);
    if (row != nullptr && row->Visible && !row->IsFolder && (!row->MediaItem || !row->MediaItem->Flag)) return true;
  }
  return false;
}

bool settling_within(Core::Group& group) {
  for (Core::View* view = group.FirstView; view != nullptr; view = view->NextView) {
    if (!view->Visible) continue;
    if (Ew::Cast<NonMenuSystem::WaitingCircle>(view)) return true;
    if (auto* icon = Ew::Cast<MenuSystem::DornMainMenuItem>(view); icon && !icon->AnimationStopped && !icon->AnimationEndless)
      return true;
    if (auto* icon = Ew::Cast<MenuSystem::MainMenuItem>(view); icon && !icon->AnimationStopped && !icon->AnimationEndless)
      return true;
    // A list that asks for no metadata (the background music's) waits for none.
    if (auto* list = Ew::Cast<ListForm::MediaContentList>(view)) {
      if (list->LoadMetadataEnable && rows_waiting(*list)) return true;
    } else if (auto* grid = Ew::Cast<ListForm::PhotoGridView>(view)) {
      if (rows_waiting(*grid)) return true;
    } else if (auto* inner = Ew::Cast<Core::Group>(view); inner != nullptr && settling_within(*inner)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool open_main_menu_family(int timeout_ms) { return open_on_gui(&open_main_menu_now, timeout_ms); }

bool open_server_setup(int timeout_ms) { return open_on_gui(&open_server_setup_now, timeout_ms); }

bool animated_menus_moving(XObject* form) {
  auto* carousel = Ew::Cast<MenuSystem::MainMenu>(form);
  if (carousel == nullptr) return false;
  if (carousel->Animating) return true;
  MenuSystem::SecondaryMenu* arc = carousel->OpenSecondaryMenu;
  if (arc != nullptr && arc->Animating) return true;
  const int32_t index = carousel->CurrentItemIndex - 1;
  if (index < 0 || index >= carousel->ItemsNum) return false;
  auto* entry = Ew::Cast<MenuSystem::MainMenuItem>(carousel->GetCtrlAt(index));
  XObject* menus = carousel->MenuSystem.get();
  bool arc_due = entry != nullptr && entry->NextState && menus != nullptr &&
                 static_cast<XObject*>(carousel->ParentGroup.get()) == menus;
  return arc_due && (arc == nullptr || EwClassOf(arc) != entry->NextState);
}

bool menus_moving() {
  auto* widgets = Ew::GetAutoObject<SkinBin::WidgetManager>(MainApp::WidgetManager);
  if (widgets == nullptr) return false;
  XObject* main_menu = widgets->FindForm(WinIDs::WIN_ID_MainMenu);
  if (animated_menus_moving(main_menu)) return true;
  auto* column = Ew::Cast<MenuSystem::DornMainMenu>(main_menu);
  if (column != nullptr && column->OnGetAnimating()) return true;
  if (column != nullptr && column->OpenSubMenu && column->OpenSubMenu->OnGetAnimating()) return true;
  // A page reached from the column has the focus, whether or not the column shows.
  MenuSystem::MenuSystem* menus = menu_subsystem();
  auto* page = menus != nullptr ? Ew::Cast<MenuSystem::DornSubMenu>(menus->Focus.get()) : nullptr;
  return page != nullptr && page->OnGetAnimating();
}

bool screens_settling() {
  Core::Root* root = root_object();
  return root != nullptr && settling_within(*root);
}

}  // namespace shell
