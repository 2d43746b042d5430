# The simulated set's programme guide, read from an XMLTV listing with
# Debian's expat.
pkg_check_modules(TV_PLATFORM_EXPAT REQUIRED IMPORTED_TARGET GLOBAL expat)
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/xmltv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guide_listing.cpp)
target_link_libraries(platform PRIVATE PkgConfig::TV_PLATFORM_EXPAT)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/guide_listing.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TV_DEFAULT_GUIDE="${CMAKE_CURRENT_LIST_DIR}/data/listing.xml")
