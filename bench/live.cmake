tv_add_benchmark(bench_live ${CMAKE_CURRENT_LIST_DIR}/bench_live.cpp)
target_link_libraries(bench_live PRIVATE shell_gui)
target_compile_definitions(bench_live PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}")
