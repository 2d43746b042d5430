# Keys in the photo viewer while the slide-show animator runs a transition,
# in the whole application.
tv_add_benchmark(bench_slideshow_keys ${CMAKE_CURRENT_LIST_DIR}/bench_slideshow_keys.cpp)
target_link_libraries(bench_slideshow_keys PRIVATE shell_gui unit_MainApp unit_MediaBrowser unit_MediaPlayers unit_Media
  unit_Core unit_CoreRoot unit_Events unit_ListForm unit_MainAppServices unit_ProductWrapper unit_WidgetManager unit_WinIDs
  platform)
target_compile_definitions(bench_slideshow_keys PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}" TV_FONT_DIR="${TV_FONT_DIR}")
