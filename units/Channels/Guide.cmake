# The programme guides: the full guide with its grid forms and information
# panel, and the mini guide.
target_sources(unit_Channels PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GuideForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GuideDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MiniGuide.cpp)
target_link_libraries(unit_Channels PUBLIC unit_ListForm unit_NonMenuSystem unit_Primitives unit_SkinBin unit_Views
  ewruntime PRIVATE unit_Agent unit_Bitmaps unit_Constants unit_Core unit_Events unit_Fonts unit_MainAppServiceAccess
  unit_MainAppServices unit_Resources unit_Strings unit_WinIDs)
