// The colour-cycling outlines: nested figures around a centre, one figure per
// step and the colour one attribute further each step, so that the figure
// seems to grow out of its centre (choice 1) or shrink into it (choice 2).
#include "effects/effect.h"
#include "program/delay.h"

namespace kelpo {
namespace {

// The palette's drawing attributes run 1-240; the step after 240 is 1.
constexpr float kLastPaletteColour = 240;

// Runs the span + 1 steps of one call. draw_figure(screen, i, colour) draws
// the figure of step i; the colour advances in step order whichever way i
// runs, so the first figure drawn always gets the given colour plus one.
template <typename DrawFigure>
void RunOutlines(Program& program, float span, float& colour, float choice, DrawFigure draw_figure) {
  auto step = [&](float i) {
    program.pc.Step();
    colour = colour + 1;
    if (colour == kLastPaletteColour + 1) colour = 1;
    draw_figure(program.pc.graphics, i, colour);
    Delay(program, program.settings.Speed);
  };
  if (choice == 1) {
    for (float i = 0; i <= span; i += 1) step(i);
  } else {
    for (float i = span; i >= 0; i -= 1) step(i);
  }
}

}  // namespace

// Diamond outlines with their corners i pixels from the centre, drawn as a
// closed path from the top corner clockwise.
void Diamonds(Program& program, EffectDraw draw) {
  RunOutlines(program, draw.size, draw.colour, draw.choice, [&](GraphicsScreen& screen, float i, float c) {
    screen.PlotPixel(draw.x, draw.y - i, c);
    screen.DrawLine(draw.x, draw.y - i, draw.x + i, draw.y, c);
    screen.DrawLine(draw.x + i, draw.y, draw.x, draw.y + i, c);
    screen.DrawLine(draw.x, draw.y + i, draw.x - i, draw.y, c);
    screen.DrawLine(draw.x - i, draw.y, draw.x, draw.y - i, c);
  });
}

// Square outlines of half-side i, from the top left corner clockwise. One
// call in two ignores the centre and size it was given and fills the screen
// from its middle.
void Squares(Program& program, EffectDraw draw) {
  if (program.pc.random.RandomPick(2) == 2) {
    draw.x = 160;
    draw.y = 100;
    draw.size = 160;
  }
  RunOutlines(program, draw.size, draw.colour, draw.choice, [&](GraphicsScreen& screen, float i, float c) {
    screen.PlotPixel(draw.x - i, draw.y - i, c);
    screen.DrawLine(draw.x - i, draw.y - i, draw.x + i, draw.y - i, c);
    screen.DrawLine(draw.x + i, draw.y - i, draw.x + i, draw.y + i, c);
    screen.DrawLine(draw.x + i, draw.y + i, draw.x - i, draw.y + i, c);
    screen.DrawLine(draw.x - i, draw.y + i, draw.x - i, draw.y - i, c);
  });
}

// A fixed square of half-side size; at step i a point has moved i pixels
// clockwise along each edge, and four lines join each edge's point to the
// next edge's. Over 2 x size + 1 steps the points travel the whole edges.
void SquareWeave(Program& program, EffectDraw draw) {
  const float s = draw.size;
  RunOutlines(program, 2 * s, draw.colour, draw.choice, [&](GraphicsScreen& screen, float i, float c) {
    screen.DrawLine(draw.x - s + i, draw.y - s, draw.x + s, draw.y - s + i, c);
    screen.DrawLine(draw.x + s, draw.y - s + i, draw.x + s - i, draw.y + s, c);
    screen.DrawLine(draw.x + s - i, draw.y + s, draw.x - s, draw.y + s - i, c);
    screen.DrawLine(draw.x - s, draw.y + s - i, draw.x - s + i, draw.y - s, c);
  });
}

// In all four quadrants a line from the vertical axis, size - i from the
// centre, to the horizontal axis, i from the centre: together the steps
// weave a four-pointed star.
void StarWeave(Program& program, EffectDraw draw) {
  const float s = draw.size;
  RunOutlines(program, s, draw.colour, draw.choice, [&](GraphicsScreen& screen, float i, float c) {
    screen.DrawLine(draw.x, draw.y - s + i, draw.x + i, draw.y, c);
    screen.DrawLine(draw.x, draw.y + s - i, draw.x + i, draw.y, c);
    screen.DrawLine(draw.x, draw.y + s - i, draw.x - i, draw.y, c);
    screen.DrawLine(draw.x, draw.y - s + i, draw.x - i, draw.y, c);
  });
}

}  // namespace kelpo
