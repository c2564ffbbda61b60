# Keyboard, clock, random numbers, files, the Pc and the headless backend.
target_sources(kelpo_platform PRIVATE
  keyboard.cpp
  clock.cpp
  random.cpp
  files.cpp
  pc.cpp
  headless/headless_backend.cpp)
