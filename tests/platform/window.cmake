# Tests of the window part of src/platform.
if(KELPO_WINDOW)
  kelpo_add_tests(kelpo_platform_window_tests
    window/key_map_test.cpp
    window/picture_fit_test.cpp
    window/screen_pictures_test.cpp
    window/vga_font_test.cpp)
  target_link_libraries(kelpo_platform_window_tests PRIVATE kelpo_window)
endif()

# The real KELPO.EXE from its program folder in a window under Xvfb.
if(KELPO_WINDOW)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  add_executable(x11_probe ${CMAKE_SOURCE_DIR}/tests/e2e/window/x11_probe.cpp)
  target_link_libraries(x11_probe PRIVATE PkgConfig::X11 PkgConfig::PNG)
  # A tool of the test, not the program under test: the X library's own
  # allocations at exit are no finding of ours.
  target_compile_options(x11_probe PRIVATE -fno-sanitize=all)
  target_link_options(x11_probe PRIVATE -fno-sanitize=all)
  add_test(NAME kelpo_window_e2e
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/window/kelpo_in_xvfb.sh ${KELPO_PROGRAM_DIR}
            $<TARGET_FILE:x11_probe>)
  set_tests_properties(kelpo_window_e2e PROPERTIES TIMEOUT 300)
endif()
