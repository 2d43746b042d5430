# The simulated set's product calls: favourite source rings, timer channel,
# logos, tuner id, sub-window size, audio service, power-on counter, USB
# mount points, network addressing with the rules its addresses keep, and the
# service manager's list of running applications.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_product.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/address_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_usb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tvsm_apps.cpp)
