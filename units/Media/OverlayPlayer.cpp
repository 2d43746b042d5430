/*
 * Turns remote key presses into play state and speed, and formats the time and progress of what
 * plays. HandleEvent maps a key to one of the virtual operations. The slow and fast keys go
 * through StepSpeed, which reads the speed back, finds it in that key's table and sets the one
 * after it. The PlaybackInfo helpers stand apart and need nothing from the player.
 */
#include "units/Media/OverlayPlayer.h"

#include <cstdio>

#include "runtime/ewdebug.h"

EW_DEFINE_CLASS(Overlay::Player, Core::View)
EW_DEFINE_CLASS(Overlay::PlaybackInfo, XObject)

namespace Overlay {

namespace {
// Remote key codes the player reacts to.
enum : uint16_t {
  kPlayerOk = 1, kPlayerExit = 2, kPlayerMenu = 3, kPlayerUp = 4, kPlayerRight = 7, kPlayerSkipBack = 39, kPlayerSkipForward = 40, kPlayerPlay = 50, kPlayerPause = 51,
  kPlayerStop = 53, kPlayerSlowBack = 54, kPlayerSlowForward = 55, kPlayerFastBack = 56, kPlayerFastForward = 57, kPlayerPower = 80, kPlayerFirstUnhandled = 104
};

constexpr int32_t kSlowBackCycle[4] = {0, -1, -2, -3};
constexpr int32_t kSlowForwardCycle[4] = {0, 1, 2, 3};
constexpr int32_t kFastBackCycle[4] = {0, -4, -5, -6};
constexpr int32_t kFastForwardCycle[4] = {0, 4, 5, 6};
}  // namespace

// A speed that is not in the table gives 0, so a change of direction first returns to 0: from 5
// the slow-forward key sets 0, and its next press sets 1. Within the fast-forward table 4 leads to
// 5, and 6 wraps to 0.
void Player::StepSpeed(const int32_t (&cycle)[4]) {
  int32_t speed = OnGetSpeed();
  int32_t next = 0;
  for (int32_t i = 0; i < 4; ++i)
    if (cycle[i] == speed) next = cycle[(i + 1) % 4];
  OnSetSpeed(next);
}

XObject* Player::HandleEvent(Core::Event* event) {
  auto* key = Ew::Cast<Core::KeyEvent>(event);
  if (!key || !key->IsDown || key->KeyCode >= kPlayerFirstUnhandled) return nullptr;
  switch (key->KeyCode) {
    // These keys are answered with this but change nothing.
    case kPlayerOk:
    case kPlayerMenu:
    case kPlayerUp:
    case kPlayerUp + 1:
    case kPlayerUp + 2:
    case kPlayerRight:
    case 60:
    case 103: return this;
    case kPlayerExit:
    case kPlayerStop: OnSetState(Stopped); return this;
    case kPlayerPower:
      // The set goes to standby whatever plays: stop, and let the key on.
      OnSetState(Stopped);
      return nullptr;
    case kPlayerSkipBack: Prev(); return this;
    case kPlayerSkipForward: Next(); return this;
    case kPlayerPlay:
      OnSetState(Playing);
      OnSetSpeed(0);
      return this;
    case kPlayerPause: OnSetState(Paused); return this;
    case kPlayerSlowBack:
    case kPlayerSlowForward:
    case kPlayerFastBack:
    case kPlayerFastForward:
      OnSetState(Playing);
      StepSpeed(key->KeyCode == kPlayerSlowBack      ? kSlowBackCycle
                : key->KeyCode == kPlayerSlowForward ? kSlowForwardCycle
                : key->KeyCode == kPlayerFastBack    ? kFastBackCycle
                                               : kFastForwardCycle);
      return this;
    default: return nullptr;
  }
}

XString PlaybackInfo::FormatTime(uint32_t seconds) {
  char text[32];
  // 3725 seconds become 01:02:05. The largest input gives 1193046:28:15, which is 13 characters
  // and fits the buffer.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600u, seconds % 3600u / 60u, seconds % 60u);
  return EwNewStringAnsi(text);
}

int32_t PlaybackInfo::GetProgress() {
  // The end of an entry reads as all of it played.
  if (TotalTime != 0 && CurrentTime <= TotalTime)
    return static_cast<int32_t>(static_cast<uint64_t>(CurrentTime) * 100u / TotalTime);
  EwTrace("%s", EwNewStringAnsi("ChapterTime Invalid!"));
  return 0;
}

}  // namespace Overlay
