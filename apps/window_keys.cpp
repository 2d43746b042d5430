#include "apps/window_keys.h"

#include <atomic>

#include "apps/event_bridge.h"
#include "apps/shell_trace.h"
#include "platform/gcm.h"
#include "platform/mplcore.h"

namespace shell {
namespace {

struct KeyPlace {
  DFBInputDeviceKeySymbol symbol;
  int raw_code;
};

constexpr KeyPlace kLayout[] = {
    {DIKS_CURSOR_UP, 32},    {DIKS_CURSOR_DOWN, 33},  {DIKS_CURSOR_LEFT, 30}, {DIKS_CURSOR_RIGHT, 31},
    {DIKS_RETURN, 20},       {DIKS_ESCAPE, 133},      {DIKS_BACKSPACE, 134},  {DIKS_SMALL_M, 23},
    {DIKS_CAPITAL_M, 23},    {DIKS_0, 9},             {DIKS_1, 10},           {DIKS_2, 11},
    {DIKS_3, 12},            {DIKS_4, 13},            {DIKS_5, 14},           {DIKS_6, 15},
    {DIKS_7, 16},            {DIKS_8, 17},            {DIKS_9, 18},           {DIKS_PERIOD, 19},
    {DIKS_PAGE_UP, 37},      {DIKS_PAGE_DOWN, 38},    {DIKS_PLUS_SIGN, 34},   {DIKS_EQUALS_SIGN, 34},
    {DIKS_MINUS_SIGN, 35},   {DIKS_SMALL_I, 24},      {DIKS_CAPITAL_I, 24},   {DIKS_SMALL_G, 21},
    {DIKS_CAPITAL_G, 21},    {DIKS_SMALL_P, 2},       {DIKS_CAPITAL_P, 2},    {DIKS_SMALL_S, 8},
    {DIKS_CAPITAL_S, 8},     {DIKS_SMALL_Q, 119},     {DIKS_CAPITAL_Q, 119},  {DIKS_SMALL_X, 36},
    {DIKS_CAPITAL_X, 36},    {DIKS_SMALL_L, 29},      {DIKS_CAPITAL_L, 29},   {DIKS_SMALL_C, 42},
    {DIKS_CAPITAL_C, 42},    {DIKS_F1, 112},          {DIKS_F2, 27},          {DIKS_F3, 114},
    {DIKS_F4, 28},           {DIKS_F5, 255},          {DIKS_F6, 256},         {DIKS_F7, 257},
    {DIKS_F8, 258},          {DIKS_F9, 259},          {DIKS_F10, 260},        {DIKS_F11, 261},
};

IDirectFBEventBuffer* key_buffer = nullptr;
MPLCore_ThreadHandle reader = nullptr;
std::atomic<bool> stopping{false};

void post_key(DFBInputDeviceKeySymbol symbol, bool pressed) {
  int raw_code = raw_code_of_window_key(symbol);
  if (raw_code < 0) return;
  // Stamped on arrival with the monotonic clock: DirectFB's own time stamp
  // is wall-clock time, which may jump.
  KeyInput key{raw_code, pressed, MPLCore_MonotonicMicros()};
  if (auto buffer = current_event_buffer()) buffer->post(GuiEvent{GuiEvent::Type::kKey, nullptr, key, nullptr});
}

void read_window_keys(void* argument) {
  auto* buffer = static_cast<IDirectFBEventBuffer*>(argument);
  while (!stopping.load()) {
    buffer->WaitForEvent(buffer);
    DFBEvent event;
    while (!stopping.load() && buffer->GetEvent(buffer, &event) == DFB_OK) handle_keyboard_event(event);
  }
}

}  // namespace

int raw_code_of_window_key(DFBInputDeviceKeySymbol symbol) {
  for (const KeyPlace& place : kLayout)
    if (place.symbol == symbol) return place.raw_code;
  return -1;
}

bool start_window_keys() {
  IDirectFB* dfb = GCM_GetDirectFB();
  if (dfb == nullptr || reader != nullptr) return false;
  // The keyboard's events rather than the window's: attaching a buffer to
  // each round's window and detaching it again makes DirectFB's window
  // release fault, and the GUI window is the only window of the set.
  IDirectFBEventBuffer* buffer = nullptr;
  if (dfb->CreateInputEventBuffer(dfb, DICAPS_KEYS, DFB_FALSE, &buffer) != DFB_OK) return false;
  stopping.store(false);
  key_buffer = buffer;
  reader = MPLCore_ThreadCreateNamed("window_keys", 70, read_window_keys, buffer);
  if (reader == nullptr) {
    stop_window_keys();
    return false;
  }
  return true;
}

void stop_window_keys() {
  if (key_buffer == nullptr) return;
  if (reader != nullptr) {
    stopping.store(true);
    // An event stays in the buffer until read, so unlike a wake-up it cannot
    // be missed by a reader that is just about to wait.
    DFBEvent wake{};
    wake.clazz = DFEC_USER;
    key_buffer->PostEvent(key_buffer, &wake);
    MPLCore_ThreadJoin(reader);
    reader = nullptr;
  }
  key_buffer->Release(key_buffer);
  key_buffer = nullptr;
}

void handle_keyboard_event(const DFBEvent& event) {
  if (event.clazz != DFEC_INPUT) return;
  if (event.input.type == DIET_KEYPRESS || event.input.type == DIET_KEYRELEASE)
    post_key(event.input.key_symbol, event.input.type == DIET_KEYPRESS);
}

}  // namespace shell
