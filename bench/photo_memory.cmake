# The resident memory of the whole application while 1,000 photos are paged
# through in the photo list.
tv_add_benchmark(bench_photo_memory ${CMAKE_CURRENT_LIST_DIR}/bench_photo_memory.cpp)
target_link_libraries(bench_photo_memory PRIVATE shell_gui unit_MediaBrowser unit_MainAppServiceAccess unit_MainAppServices
  unit_ProductWrapper unit_WidgetManager platform)
target_compile_definitions(bench_photo_memory PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}")
