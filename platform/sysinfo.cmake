# The panel's video output, the TV micro and frame-rate converter versions and
# the licence text the set's firmware brings.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_sysinfo.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/xpm_sysinfo.cpp PROPERTIES COMPILE_DEFINITIONS
  TV_PLATFORM_LICENCE="${CMAKE_CURRENT_LIST_DIR}/data/eula-RK825U.txt")
