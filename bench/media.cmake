# The media stand-in: picture decoding into the canvas and folder listing.
tv_add_benchmark(bench_media ${CMAKE_CURRENT_LIST_DIR}/bench_media.cpp)
target_link_libraries(bench_media PRIVATE platform)
