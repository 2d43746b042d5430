# The slide show: one frame of a transition between two full-screen pictures.
tv_add_benchmark(bench_slideshow ${CMAKE_CURRENT_LIST_DIR}/bench_slideshow.cpp)
target_link_libraries(bench_slideshow PRIVATE unit_Media unit_Core unit_Views unit_Graphics ge ewruntime)
target_compile_definitions(bench_slideshow PRIVATE TV_FONT_DIR="${TV_FONT_DIR}")
