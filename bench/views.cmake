tv_add_benchmark(bench_views ${CMAKE_CURRENT_LIST_DIR}/bench_views.cpp)
target_link_libraries(bench_views PRIVATE unit_Core unit_CoreRoot unit_Views)
target_compile_definitions(bench_views PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
