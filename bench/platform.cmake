# The shell's event path: middleware report to validated record, key decision.
tv_add_benchmark(bench_shell ${CMAKE_SOURCE_DIR}/tests/apps/bench_event_path.cpp)
target_link_libraries(bench_shell PRIVATE shell)
