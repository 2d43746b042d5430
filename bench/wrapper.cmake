tv_add_benchmark(bench_wrapper ${CMAKE_CURRENT_LIST_DIR}/bench_wrapper.cpp)
target_link_libraries(bench_wrapper PRIVATE unit_Wrapper)
