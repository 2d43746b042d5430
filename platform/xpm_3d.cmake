# The simulated 3D picture.
target_sources(platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/xpm_3d.cpp)
