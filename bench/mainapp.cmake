tv_add_benchmark(bench_mainapp ${CMAKE_CURRENT_LIST_DIR}/bench_mainapp.cpp)
target_link_libraries(bench_mainapp PRIVATE unit_MainApp platform)
target_include_directories(bench_mainapp PRIVATE ${CMAKE_SOURCE_DIR})
