# ClearPause, JokeEffect, MessageEffect.
target_sources(kelpo_program PRIVATE ${CMAKE_CURRENT_LIST_DIR}/interludes.cpp)
