tv_add_benchmark(bench_shell_app ${CMAKE_CURRENT_LIST_DIR}/bench_shell_app.cpp)
target_link_libraries(bench_shell_app PRIVATE shell_gui)
target_compile_definitions(bench_shell_app PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}")
