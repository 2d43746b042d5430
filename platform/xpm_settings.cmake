# The simulated set's settings: picture, sound, captions, ratings, clock,
# timer table and power, kept per window and per preset.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_settings_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_caption.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_rating.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clock_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_power.cpp)
