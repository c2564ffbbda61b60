// The star trail: a woven four-pointed star drawn two to ten times in a row,
// each copy moved sideways or up and down by a random shift, or made smaller,
// and drawn in the next colour of a random colour stride.
#include "effects/effect.h"
#include "program/delay.h"

namespace kelpo {
namespace {

// How the copies follow each other, as the random draw numbers them; the
// third makes each copy smaller by the repeat count, on the same centre.
constexpr float kSideways = 1;   // right with choice 1, left with choice 2
constexpr float kUpAndDown = 2;  // down with choice 1, up with choice 2

// One star with points at (x +- n, y) and (x, y +- n), every line joining the
// horizontal axis to the vertical one: first the two left quadrants, from the
// left point towards the upper and lower points, then the two right
// quadrants, out to the right point. 2 x (n + 1) steps; none when n < 0.
void DrawWovenStar(Program& program, float x, float y, float n, float colour) {
  GraphicsScreen& screen = program.pc.graphics;
  for (float i = 0; i <= n; i += 1) {
    program.pc.Step();
    screen.DrawLine(x - n + i, y, x, y - i, colour);
    screen.DrawLine(x - n + i, y, x, y + i, colour);
    Delay(program, program.settings.Speed);
  }
  for (float i = 0; i <= n; i += 1) {
    program.pc.Step();
    screen.DrawLine(x + i, y, x, y - n + i, colour);
    screen.DrawLine(x + i, y, x, y + n - i, colour);
    Delay(program, program.settings.Speed);
  }
}

}  // namespace

void StarTrail(Program& program, EffectDraw draw) {
  const float movement = program.pc.random.RandomPick(3);
  const float count = program.pc.random.RandomPick(9);
  const float shift = program.pc.random.RandomPick(20);
  const float stride = program.pc.random.RandomPick(20);

  for (float t = 0; t <= count; t += 1) {
    // Every copy moves first, the first one included.
    if (movement == kSideways) {
      draw.x = draw.choice == 1 ? draw.x + shift : draw.x - shift;
    } else if (movement == kUpAndDown) {
      draw.y = draw.choice == 1 ? draw.y + shift : draw.y - shift;
    } else {
      draw.size = draw.size - count;
    }
    draw.colour = draw.colour + stride;
    DrawWovenStar(program, draw.x, draw.y, draw.size, draw.colour);
  }
}

}  // namespace kelpo
