# Tests of the window part of src/platform.
if(KELPO_WINDOW)
  kelpo_add_tests(kelpo_platform_window_tests
    window/key_map_test.cpp
    window/picture_fit_test.cpp
    window/screen_pictures_test.cpp
    window/vga_font_test.cpp)
  target_link_libraries(kelpo_platform_window_tests PRIVATE kelpo_window)
endif()
