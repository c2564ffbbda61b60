# Diamonds, Squares, SquareWeave, StarWeave, BoxGrid, Tiles, StarTrail.
