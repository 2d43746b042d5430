// What the guide-data service keeps across starts: the country, system type
// and line-up the viewer set. The account stays in the middleware's memory.
#pragma once

#include "platform/state_text.h"

namespace guide {

void SaveState(state_text::Writer& out);
// Takes each value it can read.
void LoadState(state_text::Reader& in);

}  // namespace guide
