#include "apps/root_binding.h"

#include <atomic>

#include "apps/demo_screen.h"
#include "units/Core/Root.h"

namespace shell {
namespace {

std::atomic<int> tv101_state{0};

DemoScreen* demo_screen_of(Core::Root* root) {
  return root != nullptr ? Ew::Cast<DemoScreen>(root->OnGetFocus()) : nullptr;
}

}  // namespace

Core::Root* create_root(XPoint size) {
  auto* root = Ew::New<Core::Root>();
  root->Initialize(size);
  auto* screen = Ew::New<DemoScreen>();
  screen->Build(size);
  root->Add(screen, 0);
  root->OnSetFocus(screen);
  return root;
}

int root_has_ui_on_screen(Core::Root* root) {
  DemoScreen* screen = demo_screen_of(root);
  return screen != nullptr && screen->MenuShown() ? 1 : 0;
}

bool root_animation_active(Core::Root*) { return false; }

void root_set_tv101_state(int state) { tv101_state.store(state); }
int root_tv101_state() { return tv101_state.load(); }

}  // namespace shell
