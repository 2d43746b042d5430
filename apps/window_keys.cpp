#include "apps/window_keys.h"

#include "apps/event_bridge.h"
#include "apps/gui_task.h"
#include "platform/mplcore.h"
#include "units/CoreRoot/Root.h"

namespace shell {
namespace {

struct KeyPlace {
  SDL_Keycode key;
  int raw_code;
};

constexpr KeyPlace kLayout[] = {
    {SDLK_UP, 32},        {SDLK_DOWN, 33},      {SDLK_LEFT, 30},     {SDLK_RIGHT, 31},    {SDLK_RETURN, 20},
    {SDLK_KP_ENTER, 20},  {SDLK_ESCAPE, 133},   {SDLK_BACKSPACE, 134}, {SDLK_m, 23},      {SDLK_0, 9},
    {SDLK_1, 10},         {SDLK_2, 11},         {SDLK_3, 12},        {SDLK_4, 13},        {SDLK_5, 14},
    {SDLK_6, 15},         {SDLK_7, 16},         {SDLK_8, 17},        {SDLK_9, 18},        {SDLK_KP_0, 9},
    {SDLK_KP_1, 10},      {SDLK_KP_2, 11},      {SDLK_KP_3, 12},     {SDLK_KP_4, 13},     {SDLK_KP_5, 14},
    {SDLK_KP_6, 15},      {SDLK_KP_7, 16},      {SDLK_KP_8, 17},     {SDLK_KP_9, 18},     {SDLK_PERIOD, 19},
    {SDLK_KP_PERIOD, 19}, {SDLK_PAGEUP, 37},    {SDLK_PAGEDOWN, 38}, {SDLK_PLUS, 34},     {SDLK_EQUALS, 34},
    {SDLK_KP_PLUS, 34},   {SDLK_MINUS, 35},     {SDLK_KP_MINUS, 35}, {SDLK_i, 24},        {SDLK_g, 21},
    {SDLK_p, 2},          {SDLK_s, 8},          {SDLK_q, 119},       {SDLK_x, 36},        {SDLK_l, 29},
    {SDLK_c, 42},         {SDLK_F1, 112},       {SDLK_F2, 27},       {SDLK_F3, 114},      {SDLK_F4, 28},
    {SDLK_F5, 255},       {SDLK_F6, 256},       {SDLK_F7, 257},      {SDLK_F8, 258},      {SDLK_F9, 259},
    {SDLK_F10, 260},      {SDLK_F11, 261},
};

void post_key(SDL_Keycode symbol, bool pressed) {
  int raw_code = raw_code_of_window_key(symbol);
  if (raw_code < 0) return;
  // Stamped on arrival with the monotonic clock: the window system's own
  // time stamps count from another origin.
  KeyInput key{raw_code, pressed, MPLCore_MonotonicMicros()};
  if (auto buffer = current_event_buffer()) buffer->post(GuiEvent{GuiEvent::Type::kKey, nullptr, key, nullptr});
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
  for (const KeyPlace& place : kLayout)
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
