# The parental locks of the simulated set: what keeps a window's picture
# from the viewer (channel and input locks, the ratings of the programme on air).
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_blocks.cpp)
