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
# Copied by the build, not when it is configured, so that fonts removed from
# the build folder come back with the next build.
set(TV_FONT_FILES ${TV_FONT_DIR}/tt7268m_803.ttf)
add_custom_command(OUTPUT ${TV_FONT_DIR}/tt7268m_803.ttf
                   COMMAND ${CMAKE_COMMAND} -E copy ${TV_SCREEN_FONT_SOURCE} ${TV_FONT_DIR}/tt7268m_803.ttf
                   DEPENDS ${TV_SCREEN_FONT_SOURCE} VERBATIM)
foreach(style Regular Bold Italic BoldItalic)
  set(font ${TV_FONT_DIR}/resident/LiberationSans-${style}.ttf)
  add_custom_command(OUTPUT ${font}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TV_FONT_DIR}/resident
                     COMMAND ${CMAKE_COMMAND} -E copy ${TV_RESIDENT_FONT_SOURCE_DIR}/LiberationSans-${style}.ttf ${font}
                     DEPENDS ${TV_RESIDENT_FONT_SOURCE_DIR}/LiberationSans-${style}.ttf VERBATIM)
  list(APPEND TV_FONT_FILES ${font})
endforeach()
add_custom_target(tv_fonts ALL DEPENDS ${TV_FONT_FILES})
add_dependencies(platform tv_fonts)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/fs.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             TV_RESIDENT_FONT_DIR="${TV_FONT_DIR}/resident")
