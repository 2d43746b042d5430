# Media-services library: background music and the video preview window.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/psl_bgm.cpp)
