// Inside the engine: the kept art's side of freeing a bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct _IDirectFBSurface;

// A user of the surface lets go of it; art nobody uses any more may leave the
// cache when it is over its budget.
void GenBitmapCacheLetGo(struct _IDirectFBSurface* surface);

// For kept art, a flag per row: 1 where the row repeats the one above it
// (worked out once, on the first asking); null for any other surface.
std::shared_ptr<const std::vector<uint8_t>> GenBitmapCacheRepeatedRows(struct _IDirectFBSurface* surface);
