# The media renderer library stand-in.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dmr_renderer.cpp)
