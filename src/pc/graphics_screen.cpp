#include "pc/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pc/rounding.h"

namespace kelpo {
namespace {

// Coordinates far off the screen are held at this distance: nothing there is
// drawn, and products of two coordinates still fit in 64 bits.
constexpr int64_t kFarOff = int64_t{1} << 29;

int64_t Coordinate(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded > -kFarOff)) return -kFarOff;  // NaN lands far off too
  if (rounded > kFarOff) return kFarOff;
  return static_cast<int64_t>(rounded);
}

// A box by its whole-pixel edges, whichever corners it was given by.
struct PixelBox {
  int64_t left, top, right, bottom;
};

PixelBox CornersInOrder(double x1, double y1, double x2, double y2) {
  const int64_t px1 = Coordinate(x1), px2 = Coordinate(x2);
  const int64_t py1 = Coordinate(y1), py2 = Coordinate(y2);
  return {std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2)};
}

// The low 8 bits of the rounded colour, negatives included (-9 -> 247).
uint8_t Attribute(double colour) {
  const double rounded = RoundHalfEven(colour);
  if (!std::isfinite(rounded)) return 0;
  double low = std::fmod(rounded, 256.0);
  if (low < 0) low += 256.0;
  return static_cast<uint8_t>(low);
}

// A palette level or attribute, rounded; error 5 unless within 0..high.
uint8_t PaletteNumber(double value, int high) { return static_cast<uint8_t>(AllowedNumber(value, 0, high)); }

}  // namespace

GraphicsScreen::GraphicsScreen() { Reset(); }

void GraphicsScreen::Reset() {
  pixels_.fill(0);
  palette_ = StartupPalette();
  current_colour_ = 15;
  dirty_.set();
  palette_changed_ = true;
}

void GraphicsScreen::ClearScreen() {
  pixels_.fill(0);
  dirty_.set();
}

void GraphicsScreen::SetPaletteEntry(double attribute, double red, double green, double blue) {
  const uint8_t index = PaletteNumber(attribute, 255);
  const Rgb6 colour{PaletteNumber(red, 63), PaletteNumber(green, 63), PaletteNumber(blue, 63)};
  palette_[index] = colour;
  dirty_.set();
  palette_changed_ = true;
}

void GraphicsScreen::PlotPixel(double x, double y, double colour) {
  const int64_t px = Coordinate(x);
  const int64_t py = Coordinate(y);
  FillClipped(px, py, px, py, Attribute(colour));
}

// A line of single-pixel steps along its longer axis; at step i the other
// axis has moved i * (its length / the longer length), rounded to the nearest
// pixel with halves going towards the end point. Both end points are drawn.
// Only the steps whose long-axis position is on the screen are walked, so a
// line reaching far off the screen costs no more than one across it; each run
// of steps at the same short-axis position is filled as one span.
void GraphicsScreen::DrawLine(double x1, double y1, double x2, double y2, double colour) {
  const uint8_t attribute = LineColour(colour);
  const int64_t ax = Coordinate(x1);
  const int64_t ay = Coordinate(y1);
  const int64_t bx = Coordinate(x2);
  const int64_t by = Coordinate(y2);
  const bool x_major = std::llabs(bx - ax) >= std::llabs(by - ay);
  // Long axis (u) and short axis (v) of the line, whichever way it lies.
  const int64_t u_start = x_major ? ax : ay;
  const int64_t v_start = x_major ? ay : ax;
  const int64_t u_length = std::llabs(x_major ? bx - ax : by - ay);
  const int64_t v_length = std::llabs(x_major ? by - ay : bx - ax);
  const int64_t u_sign = (x_major ? bx - ax : by - ay) < 0 ? -1 : 1;
  const int64_t v_sign = (x_major ? by - ay : bx - ax) < 0 ? -1 : 1;
  const int64_t u_limit = (x_major ? kScreenWidth : kScreenHeight) - 1;

  // The steps i whose long-axis position u_start + u_sign * i lies in 0..u_limit.
  const int64_t first = std::max<int64_t>(0, u_sign > 0 ? -u_start : u_start - u_limit);
  const int64_t last = std::min(u_length, u_sign > 0 ? u_limit - u_start : u_start);
  if (first > last) return;

  auto fill_run = [&](int64_t i_from, int64_t i_to, int64_t v) {
    const int64_t u_a = u_start + u_sign * i_from;
    const int64_t u_b = u_start + u_sign * i_to;
    const int64_t u_low = std::min(u_a, u_b);
    const int64_t u_high = std::max(u_a, u_b);
    if (x_major) {
      FillClipped(u_low, v, u_high, v, attribute);
    } else {
      FillClipped(v, u_low, v, u_high, attribute);
    }
  };

  // The short-axis offset at step i is floor((2 * i * v_length + u_length) /
  // (2 * u_length)); it is kept as a whole part and a remainder from the
  // first visible step on, and grows by at most one per step.
  const int64_t denominator = 2 * std::max<int64_t>(u_length, 1);
  const int64_t numerator = 2 * first * v_length + u_length;
  int64_t v_offset = numerator / denominator;
  int64_t remainder = numerator % denominator;
  int64_t run_start = first;
  int64_t run_v = v_start + v_sign * v_offset;
  for (int64_t i = first + 1; i <= last; ++i) {
    remainder += 2 * v_length;
    if (remainder < denominator) continue;
    remainder -= denominator;
    ++v_offset;
    fill_run(run_start, i - 1, run_v);
    run_start = i;
    run_v = v_start + v_sign * v_offset;
  }
  fill_run(run_start, last, run_v);
}

void GraphicsScreen::DrawBox(double x1, double y1, double x2, double y2, double colour) {
  const uint8_t attribute = LineColour(colour);
  const PixelBox box = CornersInOrder(x1, y1, x2, y2);
  FillClipped(box.left, box.top, box.right, box.top, attribute);
  FillClipped(box.left, box.bottom, box.right, box.bottom, attribute);
  FillClipped(box.left, box.top, box.left, box.bottom, attribute);
  FillClipped(box.right, box.top, box.right, box.bottom, attribute);
}

void GraphicsScreen::FillBox(double x1, double y1, double x2, double y2, double colour) {
  const PixelBox box = CornersInOrder(x1, y1, x2, y2);
  FillClipped(box.left, box.top, box.right, box.bottom, LineColour(colour));
}

DirtyTiles GraphicsScreen::TakeDirtyTiles() {
  const DirtyTiles taken = dirty_;
  dirty_.reset();
  return taken;
}

bool GraphicsScreen::TakePaletteChanged() {
  const bool changed = palette_changed_;
  palette_changed_ = false;
  return changed;
}

void GraphicsScreen::FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom,
                                 uint8_t attribute) {
  const int x0 = static_cast<int>(std::max<int64_t>(left, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(right, kScreenWidth - 1));
  const int y0 = static_cast<int>(std::max<int64_t>(top, 0));
  const int y1 = static_cast<int>(std::min<int64_t>(bottom, kScreenHeight - 1));
  if (x0 > x1 || y0 > y1) return;
  uint8_t* row = pixels_.data() + y0 * kScreenWidth + x0;
  const int width = x1 - x0 + 1;
  for (int y = y0; y <= y1; ++y, row += kScreenWidth) {
    if (width == 1) {
      *row = attribute;  // the steps of steep lines and the sides of boxes
    } else {
      std::fill_n(row, width, attribute);
    }
  }
  for (int tile_row = y0 / kDirtyTile; tile_row <= y1 / kDirtyTile; ++tile_row) {
    for (int tile_column = x0 / kDirtyTile; tile_column <= x1 / kDirtyTile; ++tile_column) {
      dirty_.set(tile_row * kDirtyColumns + tile_column);
    }
  }
}

uint8_t GraphicsScreen::LineColour(double colour) const {
  if (RoundHalfEven(colour) == -1) return static_cast<uint8_t>(current_colour_);
  return Attribute(colour);
}

}  // namespace kelpo
