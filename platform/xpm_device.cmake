# The simulated set's HDMI-CEC link, OEM properties and channel details.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_cec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_oem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_channel_info.cpp)
