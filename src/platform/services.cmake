# Keyboard, clock, random numbers, files, the Pc and the headless backend.
