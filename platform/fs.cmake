# Font engine over the system's FreeType.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fs.cpp)
target_link_libraries(platform PUBLIC PkgConfig::FREETYPE)

# Font files come from Debian font packages at build time, never from the
# repository: the screen font stands in for "fonts/tt7268m_803.ttf" under the
# working directory, Liberation Sans for the set's resident "Arial".
set(TV_FONT_DIR ${CMAKE_BINARY_DIR}/fonts CACHE INTERNAL "")
set(TV_SCREEN_FONT_SOURCE /usr/share/fonts/truetype/tiresias/tiresias_pcfont.ttf)
set(TV_RESIDENT_FONT_SOURCE_DIR /usr/share/fonts/truetype/liberation)
if(NOT EXISTS ${TV_SCREEN_FONT_SOURCE})
  message(FATAL_ERROR "${TV_SCREEN_FONT_SOURCE} missing: install the Debian package fonts-tiresias")
endif()
if(NOT EXISTS ${TV_RESIDENT_FONT_SOURCE_DIR}/LiberationSans-Regular.ttf)
  message(FATAL_ERROR "Liberation Sans missing: install the Debian package fonts-liberation")
endif()
file(MAKE_DIRECTORY ${TV_FONT_DIR}/resident)
configure_file(${TV_SCREEN_FONT_SOURCE} ${TV_FONT_DIR}/tt7268m_803.ttf COPYONLY)
foreach(style Regular Bold Italic BoldItalic)
  configure_file(${TV_RESIDENT_FONT_SOURCE_DIR}/LiberationSans-${style}.ttf
                 ${TV_FONT_DIR}/resident/LiberationSans-${style}.ttf COPYONLY)
endforeach()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/fs.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             TV_RESIDENT_FONT_DIR="${TV_FONT_DIR}/resident")
