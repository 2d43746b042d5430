# The simulated tuner paths' viewing, time-shift and recording state.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_tvstate.cpp)
