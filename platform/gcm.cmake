# Graphics composition over the system's DirectFB.
pkg_check_modules(DIRECTFB REQUIRED IMPORTED_TARGET directfb)
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gcm.cpp)
# DirectFB's headers use `register`, which C++17 rejects as a warning.
target_include_directories(platform SYSTEM PUBLIC ${DIRECTFB_INCLUDE_DIRS})
target_link_libraries(platform PUBLIC PkgConfig::DIRECTFB)
