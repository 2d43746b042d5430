# What keeping the simulated set's state costs a setting and its write.
tv_add_benchmark(bench_set_state ${CMAKE_CURRENT_LIST_DIR}/bench_set_state.cpp)
target_link_libraries(bench_set_state PRIVATE platform)
