# Tests of the terminal part of src/platform.
kelpo_add_tests(kelpo_platform_terminal_tests
  terminal/cp437_test.cpp
  terminal/key_decoder_test.cpp
  terminal/text_painter_test.cpp
  terminal/half_block_painter_test.cpp
  terminal/pacer_and_plain_test.cpp)
target_link_libraries(kelpo_platform_terminal_tests PRIVATE kelpo_terminal)

# The real KELPO.EXE from its program folder in a terminal (tmux).
add_test(NAME kelpo_terminal_e2e
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/terminal/kelpo_in_tmux.sh ${KELPO_PROGRAM_DIR})
set_tests_properties(kelpo_terminal_e2e PROPERTIES TIMEOUT 300)
