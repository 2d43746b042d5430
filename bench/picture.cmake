tv_add_benchmark(bench_picture ${CMAKE_CURRENT_LIST_DIR}/bench_picture.cpp)
target_link_libraries(bench_picture PRIVATE unit_SkinBin)
