# Text and graphics screens, palette, PNG pictures.
target_sources(kelpo_platform PRIVATE
  text_screen.cpp
  graphics_screen.cpp
  startup_palette.cpp
  screen_png.cpp)
