// Tiles: square tiles, outlined (choice 1) or filled (choice 2), laid one by
// one across the screen column by column, each in the next colour of a
// random colour stride, with a pause per tile.
#include "effects/effect.h"
#include "program/delay.h"

namespace kelpo {
namespace {

// The three ways the tiles sweep the screen, as the random draw numbers
// them; the third, from the bottom right, starts off the screen at x 320 and
// y 200.
constexpr float kFromBothSides = 1;  // left half left to right, mirrored on the right
constexpr float kLeftToRight = 2;

struct TileRun {
  Program& program;
  float cell;
  float stride;
  bool filled;
  float& colour;

  void DrawTile(float x1, float y1, float x2, float y2) {
    if (filled) {
      program.pc.graphics.FillBox(x1, y1, x2, y2, colour);
    } else {
      program.pc.graphics.DrawBox(x1, y1, x2, y2, colour);
    }
  }
  // cell pixels square, its top left corner at (x, y).
  void Tile(float x, float y) { DrawTile(x + cell - 1, y + cell - 1, x, y); }
  // The right-hand partner of Tile(x, y) in the sweep from both sides. It
  // spans x 319 - x - cell to 320 - x, two pixels wider than the tile, so
  // the two halves overlap where they meet in the middle.
  void MirroredTile(float x, float y) { DrawTile(320 - x - cell - 1, y + cell - 1, 320 - x, y); }
  // Begins a step: the step boundary, then the next colour of the stride.
  void BeginStep() {
    program.pc.Step();
    colour = colour + stride;
  }
  void EndStep() { Delay(program, program.settings.Speed); }
};

}  // namespace

void Tiles(Program& program, EffectDraw draw) {
  const float stride = program.pc.random.RandomPick(20);
  const float cell = program.pc.random.RandomPick(2) * 10;  // 10 or 20 pixels
  const float order = program.pc.random.RandomPick(3);
  TileRun run{program, cell, stride, draw.choice == 2, draw.colour};

  if (order == kFromBothSides) {
    for (float x = 0; x <= 150; x += cell) {
      for (float y = 0; y <= 190; y += cell) {
        run.BeginStep();
        run.Tile(x, y);
        run.MirroredTile(x, y);
        run.EndStep();
      }
    }
  } else if (order == kLeftToRight) {
    for (float x = 0; x <= 320; x += cell) {
      for (float y = 0; y <= 190; y += cell) {
        run.BeginStep();
        run.Tile(x, y);
        run.EndStep();
      }
    }
  } else {
    for (float x = 320; x >= 0; x -= cell) {
      for (float y = 200; y >= 0; y -= cell) {
        run.BeginStep();
        run.Tile(x, y);
        run.EndStep();
      }
    }
  }
}

}  // namespace kelpo
