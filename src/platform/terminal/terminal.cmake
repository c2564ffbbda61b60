# The terminal backend and the choice of backend (library kelpo_terminal).
add_library(kelpo_terminal STATIC
  # The wall-clock pacing of the backends a user watches; the headless runs
  # keep program time alone.
  ${CMAKE_CURRENT_LIST_DIR}/../realtime_pacer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cp437.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/key_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/half_block_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../open_backend.cpp
)
# The window backend (or its stand-in without SDL) comes from window.cmake.
target_link_libraries(kelpo_terminal PUBLIC kelpo_platform)
