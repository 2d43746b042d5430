tv_add_benchmark(bench_soak ${CMAKE_CURRENT_LIST_DIR}/bench_soak.cpp)
target_link_libraries(bench_soak PRIVATE shell_gui)
target_compile_definitions(bench_soak PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}")
