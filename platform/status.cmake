# Status queries of the simulated set: playback, time-shift, USB disk, model,
# captions, alternate ratings, guide-data account and timer conflicts.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_status.cpp)
