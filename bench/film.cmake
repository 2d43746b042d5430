# The film path: play to first picture, and each frame of a full HD film.
tv_add_benchmark(bench_film ${CMAKE_CURRENT_LIST_DIR}/bench_film.cpp)
target_link_libraries(bench_film PRIVATE platform test_support_counted_film)
