# The simulated tuner: sources and windows, channel maps and rings, tuning,
# channel information and scans, served from a line-up file.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_lineup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_sources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_channels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_volume.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/xpm_lineup.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TV_DEFAULT_LINEUP="${CMAKE_CURRENT_LIST_DIR}/data/lineup.txt")
