tv_add_benchmark(bench_ge ${CMAKE_CURRENT_LIST_DIR}/bench_ge.cpp)
target_link_libraries(bench_ge PRIVATE ge unit_Bitmaps unit_Fonts unit_Resources)
target_compile_definitions(bench_ge PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
