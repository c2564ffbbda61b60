# Tests of the drawing effects.
kelpo_add_tests(kelpo_effects_drawing_tests
  ${CMAKE_CURRENT_LIST_DIR}/outlines_test.cpp)
