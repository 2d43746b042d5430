# The full guide over a listing of 20,000 programmes, which the listing
# generator writes at build time.
set(TV_BENCH_LISTING ${CMAKE_CURRENT_BINARY_DIR}/listing20000.xml)
add_custom_command(OUTPUT ${TV_BENCH_LISTING}
  COMMAND listing_generator 20000 ${CMAKE_SOURCE_DIR}/platform/data/lineup.txt ${TV_BENCH_LISTING}
  DEPENDS listing_generator ${CMAKE_SOURCE_DIR}/platform/data/lineup.txt
  COMMENT "Writing a guide listing of 20,000 programmes" VERBATIM)
add_custom_target(bench_guide_listing DEPENDS ${TV_BENCH_LISTING})
tv_add_benchmark(bench_guide_screen ${CMAKE_CURRENT_LIST_DIR}/bench_guide_screen.cpp)
add_dependencies(bench_guide_screen bench_guide_listing)
target_link_libraries(bench_guide_screen PRIVATE unit_Channels unit_NonMenuSystem unit_ListForm unit_ProductWrapper unit_ProductOptions unit_SkinControls unit_WidgetManager
  unit_MainAppServices unit_SubSystem unit_Agent unit_WidgetManager unit_Core unit_CoreRoot unit_Views unit_Primitives
  platform)
target_compile_definitions(bench_guide_screen PRIVATE TV_FONT_DIR="${TV_FONT_DIR}" TV_GUIDE_LISTING="${TV_BENCH_LISTING}")
