/*
 * Flips a bitmap's DirectFB surface and checks bitmap pairs for conversion; the palette calls are
 * empty or return 0. Failures are reported through GEN_ERROR, and only GenFlipBitmap also returns
 * the code.
 */
#include "ge/GenDisplay.h"

#include <directfb.h>

#include "ge/GenBase.h"

namespace {
// The conversion context of a palette display; an ARGB display has none.
void* displayContext = nullptr;
}  // namespace

extern "C" {

void GenInitDisplay(void) {}
void GenDoneDisplay(void) {}
void GenLoadClut(void) {}
void GenFreeUserColor(void) {}
void GenSetUserColor(void) {}
int32_t GenAllocUserColor(void) { return 0; }
int32_t GenFindUserColor(void) { return 0; }

void GenConvertDisplay(GenBitmap* destination, GenBitmap* source) {
  if (!destination || !source) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return;
  }
  // The checks run from the pair's size to the source format to the context, and only the first
  // failure is reported.
  if (destination->Width != source->Width || destination->Height != source->Height) {
    GEN_ERROR(GEN_ERROR_INCOMPATIBLE_BITMAPS);
    return;
  }
  if (source->ColorFormat != 0) {
    GEN_ERROR(GEN_ERROR_COLOR_FORMAT);
    return;
  }
  // On an ARGB display even a matching pair stops here, with GEN_ERROR_NOT_INITIALIZED.
  if (!displayContext) {
    GEN_ERROR(GEN_ERROR_NOT_INITIALIZED);
    return;
  }
  if (!destination->Surface || !source->Surface) GEN_ERROR(GEN_ERROR_INCOMPATIBLE_BITMAPS);
}

int32_t GenFlipBitmap(GenBitmap* bitmap) {
  if (!bitmap || !bitmap->Surface) {
    GEN_ERROR(GEN_ERROR_INVALID_PARAMETER);
    return GEN_ERROR_INVALID_PARAMETER;
  }
  if (bitmap->Surface->Flip(bitmap->Surface, nullptr, DSFLIP_NONE) != DFB_OK) {
    GEN_ERROR(GEN_ERROR_OPERATION_FAILED);
    return GEN_ERROR_OPERATION_FAILED;
  }
  return 0;
}

}  // extern "C"
