# The simulated set's platform services: the wired port and the radio with
# its access points, device identifiers, the frame-rate converter board and
# the service UART, with their defaults in data/services.txt.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/services_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_wlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_identity.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/services_data.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TV_SERVICES_DATA="${CMAKE_CURRENT_LIST_DIR}/data/services.txt")
