// The box grid: a whole grid of boxes grows from points to touching squares
// (choice 1) or shrinks back (choice 2), every box of one size drawn before
// the next size. It runs as fast as it can draw, with no pause.
#include "effects/effect.h"

namespace kelpo {
namespace {

struct GridLayout {
  int rows;
  int columns;
  int half_size;  // the largest box's half-side; centres lie 2 x half_size apart
};

// The three grids, picked at random. The finest has 36 columns, so its last
// four lie wholly beyond the right edge and only take drawing time.
constexpr GridLayout kLayouts[] = {
    {5, 8, 20},
    {10, 16, 10},
    {20, 36, 5},
};

void DrawGrid(Program& program, const GridLayout& grid, float s, float colour) {
  const int h = grid.half_size;
  for (int j = 1; j <= grid.rows; ++j) {
    const float cy = 2 * h * j - h;
    for (int k = 1; k <= grid.columns; ++k) {
      const float cx = 2 * h * k - h;
      program.pc.Step();
      // A larger box gets a later attribute; above 255 the screen wraps it.
      program.pc.graphics.DrawBox(cx - s, cy - s, cx + s, cy + s, colour + s);
    }
  }
}

}  // namespace

void BoxGrid(Program& program, EffectDraw draw) {
  const GridLayout& grid = kLayouts[static_cast<int>(program.pc.random.RandomPick(3)) - 1];
  const float h = grid.half_size;
  if (draw.choice == 1) {
    for (float s = 0; s <= h; s += 1) DrawGrid(program, grid, s, draw.colour);
  } else {
    for (float s = h; s >= 0; s -= 1) DrawGrid(program, grid, s, draw.colour);
  }
}

}  // namespace kelpo
