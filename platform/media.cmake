# Media stand-in: readers of pictures, music and films over Debian's libraries.
pkg_check_modules(TV_MEDIA_LIBS REQUIRED IMPORTED_TARGET libexif taglib libavformat libavcodec libswscale libavutil libjpeg libpng)
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/media_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_read.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_samples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_disks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_servers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psl_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psl_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psl_playback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psl_film.cpp)
target_link_libraries(platform PUBLIC PkgConfig::TV_MEDIA_LIBS)
