# OK into and Back out of a folder of 100,000 photos in the whole application.
tv_add_benchmark(bench_photo_folder ${CMAKE_CURRENT_LIST_DIR}/bench_photo_folder.cpp)
target_link_libraries(bench_photo_folder PRIVATE shell_gui unit_MainApp unit_MediaBrowser unit_Media unit_Core
  unit_CoreRoot unit_Events unit_ProductWrapper unit_WidgetManager unit_WinIDs platform)
target_compile_definitions(bench_photo_folder PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}" TV_FONT_DIR="${TV_FONT_DIR}")
