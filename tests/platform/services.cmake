# Tests of the services part of src/platform.
kelpo_add_tests(kelpo_platform_keyboard_tests keyboard_tests.cpp)
kelpo_add_tests(kelpo_platform_clock_random_tests clock_random_tests.cpp)
kelpo_add_tests(kelpo_platform_files_tests files_tests.cpp)
