#include "units/MenuSystem/MediaScreens.h"

namespace MenuSystem {

namespace {
// Only the GUI thread registers and reads.
MediaScreens registered;
}  // namespace

void RegisterMediaScreens(const MediaScreens& screens) { registered = screens; }

const MediaScreens& RegisteredMediaScreens() { return registered; }

}  // namespace MenuSystem
