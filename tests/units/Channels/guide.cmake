# The programme guides over the pop-up subsystem and the simulated set.
tv_add_test_program(guide_screens_tests units
  ${CMAKE_SOURCE_DIR}/tests/units/Views/views_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideDialogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGuideTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideLookTest.cpp)
target_link_libraries(guide_screens_tests PRIVATE test_support_set_root test_support_text_fit test_support_images
  unit_Channels unit_NonMenuSystem unit_ListForm unit_Agent unit_Bitmaps unit_Constants unit_Core unit_CoreRoot
  unit_Events unit_Graphics unit_MainAppServices unit_PersistentData unit_Resources unit_SkinBin unit_Strings
  unit_SubSystem unit_WinIDs unit_Wrapper platform)
target_compile_definitions(guide_screens_tests PRIVATE
  TV_FONT_DIR="${TV_FONT_DIR}"
  TV_VIEWS_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/references")
