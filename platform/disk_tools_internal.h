// What the disk tools tell the recorder's control and the status family.
// Callers hold lineup::Lock().
#pragma once

#include <cstdint>

namespace disk_tools {

// 0 idle, 1 running, 2 done.
int TestState();
int Formats();
void Reset();
// Total and free KB of the mounted disk folder; false when it is not the
// mounted disk.
bool Space(const char* mount_point, uint32_t* total_kb, uint32_t* free_kb);

}  // namespace disk_tools
