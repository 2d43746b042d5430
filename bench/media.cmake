# The media stand-in: picture decoding into the canvas, damaged files refused,
# folder listing, and films from the play command to their first picture and
# frame after frame.
tv_add_benchmark(bench_media ${CMAKE_CURRENT_LIST_DIR}/bench_media.cpp)
target_link_libraries(bench_media PRIVATE platform test_support_counted_film test_support_hostile_media)
