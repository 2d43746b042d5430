/*
 * Connects the GUI loop to whichever root is in use, the application's or a test's. Queries try
 * the application's root first and fall back to the test root's callback or a plain answer. The
 * TV101 state crosses threads through a pending slot, which root_has_ui_on_screen empties before
 * it answers.
 */
#include "apps/root_binding.h"

#include <atomic>

#include "units/MainApp/Root.h"

namespace shell {
namespace {

std::atomic<const TestRoot*> test_root{nullptr};
std::atomic<int> tv101_state{0};
// The state the root has not taken over yet; -1 for none.
std::atomic<int> tv101_pending{-1};

MainApp::Root* application_of(Core::Root* root) { return root != nullptr ? Ew::Cast<MainApp::Root>(root) : nullptr; }

// GUI thread only.
void take_over_tv101_state(Core::Root* root) {
  // The exchange takes each stored state once; of several set between two calls, the last one
  // wins.
  int state = tv101_pending.exchange(-1);
  if (state < 0) return;
  if (MainApp::Root* application = application_of(root)) application->SetTV101State(state);
}

}  // namespace

void use_test_root(const TestRoot* root) { test_root.store(root); }

Core::Root* create_root(XPoint size) {
  // Drops a state left for an earlier root, so a state meant for the new root has to be set after
  // this call.
  tv101_pending.store(-1);
  if (const TestRoot* replacement = test_root.load()) return replacement->create(size);
  auto* root = Ew::New<MainApp::Root>();
  root->Initialize(size);
  return root;
}

int root_has_ui_on_screen(Core::Root* root) {
  take_over_tv101_state(root);
  if (MainApp::Root* application = application_of(root)) return application->HasUIOnScreen() ? 1 : 0;
  const TestRoot* replacement = test_root.load();
  return replacement != nullptr && replacement->ui_on_screen(root) ? 1 : 0;
}

bool root_animation_active(Core::Root* root) {
  MainApp::Root* application = application_of(root);
  return application != nullptr && application->IsAnimationActive();
}

void root_set_tv101_state(int state) {
  tv101_state.store(state);
  tv101_pending.store(state);
}

int root_tv101_state() { return tv101_state.load(); }

}  // namespace shell
