# The SDL2 window backend (library kelpo_window).
