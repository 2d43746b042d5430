# The photo grid: a full page of thumbnails from a folder of camera photos.
tv_add_benchmark(bench_photo_grid ${CMAKE_CURRENT_LIST_DIR}/bench_photo_grid.cpp)
target_link_libraries(bench_photo_grid PRIVATE unit_MediaBrowser unit_Media unit_Core unit_Views unit_Graphics ge
  ewruntime platform)
target_compile_definitions(bench_photo_grid PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
