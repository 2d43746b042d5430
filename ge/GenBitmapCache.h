// Inside the engine: the kept art's side of freeing a bitmap.
#pragma once

struct _IDirectFBSurface;

// A user of the surface lets go of it; art nobody uses any more may leave the
// cache when it is over its budget.
void GenBitmapCacheLetGo(struct _IDirectFBSurface* surface);
