# Core of the simulated set: threads and queues, kernel interface, service
# manager, middleware event delivery, board helpers, sibling libraries.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/set_root.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mplcore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bkni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/os_sem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tvsm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bcm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/siblings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/control.cpp)
target_compile_definitions(platform PRIVATE
  TV_PLATFORM_DEFAULTS="${CMAKE_CURRENT_LIST_DIR}/data/core_defaults.txt")
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/platform.cpp)
find_package(Threads REQUIRED)
target_link_libraries(platform PUBLIC Threads::Threads)
