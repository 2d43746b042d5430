// The players a remote controller's push opens through the set's renderer:
// music, photos and films. They belong to a later unit, which enters their
// classes here when the application starts.
#pragma once

#include <cstdint>

#include "runtime/ewrt.h"

namespace NonMenuSystem {

struct RendererPlayerClasses {
  XClass Music = nullptr;
  XClass Photo = nullptr;
  XClass Movie = nullptr;
};
void SetRendererPlayerClasses(const RendererPlayerClasses& classes);
// The player of a renderer content class (7 music, 10 picture, 11 video);
// null for another class or before the players are entered.
XClass RendererPlayerOf(uint16_t contentClass);

}  // namespace NonMenuSystem
