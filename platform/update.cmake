# The software-update service of the simulated set: checks, signed images,
# writing with progress and the install at the reboot.
pkg_check_modules(TV_PLATFORM_SODIUM REQUIRED IMPORTED_TARGET GLOBAL libsodium)
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_update.cpp)
target_link_libraries(platform PRIVATE PkgConfig::TV_PLATFORM_SODIUM)
