# The media browser's list of a folder of 1,000 films in the whole application.
tv_add_benchmark(bench_media_browser ${CMAKE_CURRENT_LIST_DIR}/bench_media_browser.cpp)
target_link_libraries(bench_media_browser PRIVATE shell_gui unit_MainApp unit_MediaBrowser unit_Media unit_Core
  unit_CoreRoot unit_Events unit_ProductWrapper unit_WidgetManager unit_WinIDs platform)
target_compile_definitions(bench_media_browser PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}" TV_FONT_DIR="${TV_FONT_DIR}")
