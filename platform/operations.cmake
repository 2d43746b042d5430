# The simulated set's recorder, time-shift and USB disk files, schedule rows
# and timer ids, rating region, guide events and guide-data service, and the
# audio tracks and caption services of each channel.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_recording.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_schedule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_rrt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_guide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_tracks.cpp)
