#include "apps/console_screens.h"

#include <chrono>
#include <future>
#include <memory>

#include "apps/event_bridge.h"
#include "platform/control.h"
#include "units/Agent/MessageAgent.h"
#include "units/MainAppServices/AutoObjects.h"
#include "units/MenuSystem/AnimatedMenus.h"
#include "units/MenuSystem/MenuSystem.h"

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

class OpenMainMenuRequest : public GuiRequest {
 public:
  explicit OpenMainMenuRequest(std::shared_ptr<std::promise<bool>> opened) : opened_(std::move(opened)) {}
  ~OpenMainMenuRequest() override {
    // Dropped unrun by an ending GUI task: nobody waits out the limit.
    if (!answered_) opened_->set_value(false);
  }
  void run() override {
    MenuSystem::MenuSystem* menus = TVCTL_IsSetOn() != 0 ? menu_subsystem() : nullptr;
    if (menus != nullptr) MenuSystem::OpenAnimatedMainMenu(menus);
    answered_ = true;
    opened_->set_value(menus != nullptr);
  }

 private:
  std::shared_ptr<std::promise<bool>> opened_;
  bool answered_ = false;
};

}  // namespace

bool open_main_menu_family(int timeout_ms) {
  auto opened = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = opened->get_future();
  if (!post_gui_request(new OpenMainMenuRequest(opened))) return false;
  if (answer.wait_for(std::chrono::milliseconds(timeout_ms)) != std::future_status::ready) return false;
  return answer.get();
}

}  // namespace shell
