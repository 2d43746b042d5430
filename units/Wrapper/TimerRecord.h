// The middleware's 100-byte timer record made from a timer's fields.
#pragma once

#include "platform/xpm_timer.h"
#include "units/Structures/Time.h"

namespace Wrapper {

// Every field but the start-early and end-delay margins (bytes 92 and 96 stay
// 0), little-endian whatever the host.
XPM_TimerRecord TimerRecordOf(const Structures::TimerData* timer);

}  // namespace Wrapper
