tv_add_benchmark(bench_guide ${CMAKE_CURRENT_LIST_DIR}/bench_guide.cpp)
target_link_libraries(bench_guide PRIVATE unit_SkinBin)
