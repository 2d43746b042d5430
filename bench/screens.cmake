tv_add_benchmark(bench_screens ${CMAKE_CURRENT_LIST_DIR}/bench_screens.cpp)
target_link_libraries(bench_screens PRIVATE unit_Primitives unit_Core unit_CoreRoot unit_Views)
target_compile_definitions(bench_screens PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
