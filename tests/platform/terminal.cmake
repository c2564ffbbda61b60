# Tests of the terminal part of src/platform.
kelpo_add_tests(kelpo_platform_terminal_tests
  terminal/cp437_test.cpp
  terminal/key_decoder_test.cpp
  terminal/text_painter_test.cpp
  terminal/half_block_painter_test.cpp
  terminal/pacer_and_plain_test.cpp)
target_link_libraries(kelpo_platform_terminal_tests PRIVATE kelpo_terminal)
