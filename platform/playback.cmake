# The simulated set's playback of recordings, its time code on the video
# plane, and the disk's recording files with unplugging.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_playback.cpp)
