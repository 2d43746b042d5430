tv_add_benchmark(bench_skin_controls ${CMAKE_CURRENT_LIST_DIR}/bench_skin_controls.cpp)
target_link_libraries(bench_skin_controls PRIVATE unit_SkinBin unit_Core unit_CoreRoot unit_Views unit_Graphics
  unit_Resources)
target_compile_definitions(bench_skin_controls PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
