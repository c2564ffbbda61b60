# The SDL2 window backend (library kelpo_window). The backend chooser in
# kelpo_terminal asks it first; without SDL no window is ever opened.
if(KELPO_WINDOW)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
  add_library(kelpo_window STATIC
    ${CMAKE_CURRENT_LIST_DIR}/key_map.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_fit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sharp_scaler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vga_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/screen_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_presenter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_backend.cpp)
  # The window hands the text screen back to the terminal backend and shares
  # its code page 437 table and text colours; the chooser in kelpo_terminal
  # in turn opens the window, so the two libraries link each other.
  target_link_libraries(kelpo_window PUBLIC kelpo_platform kelpo_terminal PkgConfig::SDL2 PkgConfig::ZLIB)
  target_link_libraries(kelpo_terminal PUBLIC kelpo_window)
else()
  target_sources(kelpo_terminal PRIVATE ${CMAKE_CURRENT_LIST_DIR}/no_window.cpp)
endif()
