tv_add_benchmark(bench_banner ${CMAKE_CURRENT_LIST_DIR}/bench_banner.cpp)
target_link_libraries(bench_banner PRIVATE unit_NonMenuSystem unit_SkinBin unit_MainAppServices unit_SubSystem
  unit_Core unit_Views platform)
target_compile_definitions(bench_banner PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
