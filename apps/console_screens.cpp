#include "apps/console_screens.h"

#include <chrono>
#include <future>
#include <memory>

#include "apps/event_bridge.h"
#include "platform/control.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MediaSetup/ServerSetupDialog.h"
#include "units/MenuSystem/MenuSystem.h"
#include "units/NonMenuSystem/NonMenuSystem.h"
#include "units/SubSystem/SubSystem.h"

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

}  // namespace

bool open_main_menu_family(int timeout_ms) { return open_on_gui(&open_main_menu_now, timeout_ms); }

bool open_server_setup(int timeout_ms) { return open_on_gui(&open_server_setup_now, timeout_ms); }

}  // namespace shell
