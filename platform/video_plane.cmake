# The simulated set's video plane beneath the on-screen display.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_video_plane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_card_font.cpp)
