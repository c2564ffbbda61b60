# Tests of the screens part of src/platform.
kelpo_add_tests(kelpo_platform_screens_tests
  text_screen_tests.cpp
  graphics_screen_tests.cpp
  screen_png_tests.cpp)
