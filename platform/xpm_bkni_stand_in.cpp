// Buffers of the middleware's list calls until the kernel-interface family
// of the platform provides them.
#include <cstdlib>

#include "platform/xpm_channels.h"

extern "C" {
void* BKNI_Malloc(size_t size) { return std::malloc(size); }
void BKNI_Free(void* memory) { std::free(memory); }
}
