# The simulated set's picture processing and sound extras of the product:
# colour management, motion, backlight curve, white balance records, light
# sensor, dynamic range control and the preferred 3D depth.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xpm_picture_product.cpp)
