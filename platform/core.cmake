target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform.cpp)
find_package(Threads REQUIRED)
target_link_libraries(platform PUBLIC Threads::Threads)
