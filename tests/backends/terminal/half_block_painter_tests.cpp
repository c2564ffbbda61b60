#include "backends/terminal/half_block_painter.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

TEST(HalfBlockLayout, FitsTheLargest4To3PictureIntoTheTerminal) {
  struct Case {
    int columns, rows;
    int pixel_columns, pixel_rows, first_column, cell_rows;
  };
  for (const Case c : {Case{80, 24, 64, 48, 9, 24},  // rows limit: centred
                       Case{80, 60, 80, 60, 1, 30},  // columns limit
                       Case{400, 200, 400, 300, 1, 150}, Case{81, 25, 66, 50, 8, 25},
                       Case{81, 40, 80, 60, 1, 30}}) {  // columns limit, no multiple of 4
    const HalfBlockLayout layout = LayoutFor(c.columns, c.rows);
    EXPECT_EQ(layout.pixel_columns, c.pixel_columns) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.pixel_rows, c.pixel_rows) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.first_column, c.first_column) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.cell_rows, c.cell_rows) << c.columns << "x" << c.rows;
  }
}

TEST(HalfBlockScaling, AOnePixelLineStaysVisibleWhenScaledDown) {
  GraphicsScreen screen;
  screen.DrawLine(0, 101, 319, 101, 15);  // a thin white line
  screen.PlotPixel(163, 7, 4);            // one red dot
  // 320x200 onto 64x48: every terminal pixel covers 5 x 4 or 5 screen pixels.
  int white_rows = 0;
  for (int y = 0; y < 48; ++y) white_rows += ScaledPixel(screen, 10, y, 64, 48) == 0xFFFFFF;
  EXPECT_EQ(white_rows, 1);
  EXPECT_EQ(ScaledPixel(screen, 163 / 5, 7 * 48 / 200, 64, 48), 0xAA0000u);
  EXPECT_EQ(ScaledPixel(screen, 0, 0, 64, 48), 0x000000u);
}

TEST(HalfBlockScaling, ThePaletteColoursThePicture) {
  GraphicsScreen screen;
  screen.SetPaletteEntry(0, 63, 32, 0);
  EXPECT_EQ(ScaledPixel(screen, 5, 5, 64, 48), 0xFF8200u);  // 32 * 255 + 31) / 63 = 130
}

TEST(HalfBlockPainter, DrawsWholeAtFirstThenOnlyTheChangedCells) {
  GraphicsScreen screen;
  HalfBlockPainter painter;
  painter.Reset(32, 12);  // a picture of 32 x 24 pixels: 10 x ~8.3 screen pixels each
  DirtyTiles all;
  all.set();
  const std::string first = painter.Paint(screen, all);
  EXPECT_NE(first.find("\x1b[1;1H"), std::string::npos);
  EXPECT_EQ(first.find("\u2580"), std::string::npos);  // all black: blanks only

  screen.PlotPixel(0, 0, 15);  // the upper pixel of the first cell
  const std::string second = painter.Paint(screen, screen.TakeDirtyTiles());
  // The background is still the black of the blanks: only the foreground.
  EXPECT_EQ(second, "\x1b[1;1H\x1b[38;2;255;255;255m\u2580");
  // A tile marked dirty whose cells look the same sends nothing.
  DirtyTiles same;
  same.set(5);
  EXPECT_EQ(painter.Paint(screen, same), "");
  // After a reset (a cleared terminal, its colours back to normal) the
  // colours are written anew.
  painter.Reset(32, 12);
  EXPECT_EQ(painter.Paint(screen, all).rfind("\x1b[1;1H\x1b[38;2;255;255;255;48;2;0;0;0m\u2580", 0), 0u);
}

}  // namespace
}  // namespace kelpo
