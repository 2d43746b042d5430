# Safe file access of the set (no links followed, nothing blocking, atomic
# replacement) over a replaceable medium, and the medium in memory that tests
# cut the power of.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/safe_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_medium.cpp)
