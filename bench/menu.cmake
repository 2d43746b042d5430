tv_add_benchmark(bench_menu ${CMAKE_CURRENT_LIST_DIR}/bench_menu.cpp)
target_link_libraries(bench_menu PRIVATE shell_gui test_support_set_root unit_MainApp unit_MenuSystem unit_Core
  unit_CoreRoot unit_Events unit_PersistentData unit_ProductWrapper unit_ProductOptions unit_SkinControls unit_WidgetManager unit_WinIDs platform)
target_compile_definitions(bench_menu PRIVATE TV_BUILD_DIR="${CMAKE_BINARY_DIR}" TV_FONT_DIR="${TV_FONT_DIR}")
