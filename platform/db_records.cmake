# Recording database of the simulated set, filled from a readable data file.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/db_records.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/db_records.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TV_DEFAULT_RECORDS="${CMAKE_CURRENT_LIST_DIR}/data/records.txt")
