# Media-services library: start-up, browsing, entries and playlists over a media source.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/psl.cpp ${CMAKE_CURRENT_LIST_DIR}/psl_browse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psl_items.cpp ${CMAKE_CURRENT_LIST_DIR}/psl_worker.cpp ${CMAKE_CURRENT_LIST_DIR}/psl_looks.cpp ${CMAKE_CURRENT_LIST_DIR}/media_source.cpp)
