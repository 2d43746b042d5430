#include "apps/window_keys.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "platform/mplcore.h"
#include "platform/remote.h"
#include "platform/remote_keys.h"
#include "units/CoreRoot/Root.h"

namespace shell {
namespace {

struct KeyPlace {
  SDL_Keycode key;
  int raw_code;
};

struct PcKeys {
  int raw_code;
  const char* names;  // SDL key names, '|' between two
};

#define TV_WINDOW_KEY_ROW(raw, word, pc, gui, panel, help) PcKeys{raw, pc},
constexpr PcKeys kPcKeys[] = {TV_REMOTE_KEYS(TV_WINDOW_KEY_ROW, TV_REMOTE_KEYS_IGNORE)};
#undef TV_WINDOW_KEY_ROW

// The PC keys of the remote-key table, by their key codes.
const std::vector<KeyPlace>& layout() {
  static const std::vector<KeyPlace> places = [] {
    std::vector<KeyPlace> built;
    for (const PcKeys& row : kPcKeys) {
      if (row.names == nullptr) continue;
      std::string names = row.names;
      for (std::size_t from = 0; from <= names.size();) {
        std::size_t bar = std::min(names.find('|', from), names.size());
        SDL_Keycode key = SDL_GetKeyFromName(names.substr(from, bar - from).c_str());
        if (key != SDLK_UNKNOWN) built.push_back(KeyPlace{key, row.raw_code});
        from = bar + 1;
      }
    }
    return built;
  }();
  return places;
}

void post_key(SDL_Keycode symbol, bool pressed) {
  int raw_code = raw_code_of_window_key(symbol);
  if (raw_code < 0) return;
  // Through the set, as every key goes, so that POWER wakes it from
  // standby. Stamped on arrival with the monotonic clock: the window
  // system's own time stamps count from another origin.
  REMOTE_PressKey(raw_code, pressed ? 1 : 0, MPLCore_MonotonicMicros());
}

// A pointer event for the root, delivered on the GUI thread in order with
// the keys before it.
class PointerRequest : public GuiRequest {
 public:
  enum class Kind { kPress, kRelease, kMove };
  PointerRequest(Kind kind, XPoint position) : kind_(kind), position_(position) {}
  void run() override {
    Core::Root* root = root_object();
    if (root == nullptr) return;
    if (kind_ == Kind::kMove)
      root->DriveCursorMovement(position_);
    else
      root->DriveCursorHitting(kind_ == Kind::kPress, 0, position_);
  }

 private:
  Kind kind_;
  XPoint position_;
};

}  // namespace

int raw_code_of_window_key(SDL_Keycode key) {
  // Letters arrive in lower case whatever the shift state.
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
  for (const KeyPlace& place : layout())
    if (place.key == key) return place.raw_code;
  return -1;
}

void handle_window_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      post_key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      post_gui_request(new PointerRequest(
          event.type == SDL_MOUSEBUTTONDOWN ? PointerRequest::Kind::kPress : PointerRequest::Kind::kRelease,
          XPoint{event.button.x, event.button.y}));
      break;
    case SDL_MOUSEMOTION:
      post_gui_request(new PointerRequest(PointerRequest::Kind::kMove, XPoint{event.motion.x, event.motion.y}));
      break;
    default:
      break;
  }
}

}  // namespace shell
