tv_add_benchmark(bench_product ${CMAKE_CURRENT_LIST_DIR}/bench_product.cpp)
target_link_libraries(bench_product PRIVATE unit_SkinBin)
