# What the simulated set keeps across starts: its state file under the set
# root, in readable "key = value" lines, written by atomic replacement.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/state_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/set_state.cpp)
