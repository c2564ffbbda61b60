# Diamonds, Squares, SquareWeave, StarWeave, BoxGrid, Tiles, StarTrail.
target_sources(kelpo_program PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/outlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/box_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/star_trail.cpp)
