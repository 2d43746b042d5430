tv_add_benchmark(bench_forms ${CMAKE_CURRENT_LIST_DIR}/bench_forms.cpp
  ${CMAKE_SOURCE_DIR}/tests/units/Forms/demo_form.cpp)
target_include_directories(bench_forms PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_forms PRIVATE unit_Core unit_CoreRoot unit_Forms unit_Views unit_Effects)
target_compile_definitions(bench_forms PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
