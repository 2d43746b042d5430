/*
 * Picks the player for a renderer's content class from one function-local static table: 11 gives
 * Movie, 8 gives null, and 7 gives null too until a Music class is entered.
 */
#include "units/NonMenuSystem/RendererPlayers.h"

namespace NonMenuSystem {

namespace {
RendererPlayerClasses& EnteredRendererPlayers() {
  static RendererPlayerClasses classes;
  return classes;
}
}  // namespace

void SetRendererPlayerClasses(const RendererPlayerClasses& classes) { EnteredRendererPlayers() = classes; }

XClass RendererPlayerOf(uint16_t contentClass) {
  const RendererPlayerClasses& players = EnteredRendererPlayers();
  switch (contentClass) {
    case 7: return players.Music;
    case 10: return players.Photo;
    case 11: return players.Movie;
    default: return nullptr;
  }
}

}  // namespace NonMenuSystem
