# The whole application started with the largest guide listings it accepts.
tv_add_benchmark(bench_guide_start ${CMAKE_CURRENT_LIST_DIR}/bench_guide_start.cpp)
add_dependencies(bench_guide_start tvapp)
target_include_directories(bench_guide_start PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(bench_guide_start PRIVATE TV_TVAPP="$<TARGET_FILE:tvapp>" TV_BUILD_DIR="${CMAKE_BINARY_DIR}"
  TV_LINEUP="${CMAKE_SOURCE_DIR}/platform/data/lineup.txt")
