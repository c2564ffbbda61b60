# Tests of the drawing effects.
kelpo_add_tests(kelpo_effects_drawing_tests
  ${CMAKE_CURRENT_LIST_DIR}/outlines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/box_grid_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tiles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/star_trail_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/drawing_end_key_test.cpp)
