tv_add_benchmark(bench_listform ${CMAKE_CURRENT_LIST_DIR}/bench_listform.cpp)
target_include_directories(bench_listform PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_listform PRIVATE unit_ListForm unit_Core unit_CoreRoot unit_Views ge)
target_compile_definitions(bench_listform PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
