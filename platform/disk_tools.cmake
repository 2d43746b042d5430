# The simulated USB disk's tools: its size, the format and the speed test.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_disk_tools.cpp)
