# Tests of the interludes.
kelpo_add_tests(kelpo_effects_interludes_tests ${CMAKE_CURRENT_LIST_DIR}/interludes_test.cpp)
