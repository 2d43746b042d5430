# The simulated set's factory board: LEDs, GPIO, the HDMI switch, the speed
# probe and the command runner of the factory tests.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/factory_board.cpp)
