/*
 * Holds the one shared set of screen callbacks, which setting replaces as a whole, and builds
 * window-id lists.
 */
#include "units/ProductWrapper/ScreenQueries.h"

namespace SkinBin {

namespace {
ScreenQueries& Queries() {
  static ScreenQueries queries;
  return queries;
}
}  // namespace

void SetScreenQueries(const ScreenQueries& queries) { Queries() = queries; }

const ScreenQueries& GetScreenQueries() { return Queries(); }

Structures::ArrayInt* NewIdList(std::initializer_list<int32_t> ids) {
  auto* list = Ew::New<Structures::ArrayInt>();
  // Ids beyond the list's capacity are dropped without notice.
  for (int32_t id : ids)
    if (list->Count < Structures::ArrayInt::Capacity) list->Items[list->Count++] = id;
  return list;
}

}  // namespace SkinBin
