// The sixel picture of a moment of the show, decoded again by libsixel's own
// decoder, against the headless screen of the same moment.
#include "backends/terminal/sixel_painter.h"

#include <sixel.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/headless_show/headless_show.h"

namespace kelpo {
namespace {

// The 6-bit level a terminal's 8-bit one came from: the nearest one.
int SixBitLevel(int level8) {
  int best = 0;
  for (int level = 0; level < 64; ++level) {
    if (std::abs(EightBitLevel(static_cast<uint8_t>(level)) - level8) <
        std::abs(EightBitLevel(static_cast<uint8_t>(best)) - level8)) {
      best = level;
    }
  }
  return best;
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<Rgb6> pixels;
};

Decoded Decode(const std::string& sixel) {
  Decoded decoded;
  std::string bytes = sixel;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int colours = 0;
  const SIXELSTATUS status =
      sixel_decode_raw(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                       &pixels, &decoded.width, &decoded.height, &palette, &colours, nullptr);
  EXPECT_TRUE(SIXEL_SUCCEEDED(status));
  if (!SIXEL_SUCCEEDED(status)) return decoded;
  for (int i = 0; i < decoded.width * decoded.height; ++i) {
    const unsigned char* rgb = palette + 3 * pixels[i];
    decoded.pixels.push_back({static_cast<uint8_t>(SixBitLevel(rgb[0])),
                              static_cast<uint8_t>(SixBitLevel(rgb[1])),
                              static_cast<uint8_t>(SixBitLevel(rgb[2]))});
  }
  free(pixels);
  free(palette);
  return decoded;
}

// The screen rows of the 4:3 picture from the top: each once, every fifth
// twice.
std::vector<int> RowsAt4To3() {
  std::vector<int> rows;
  for (int y = 0; y < kScreenHeight; ++y) {
    rows.push_back(y);
    if (y % 5 == 4) rows.push_back(y);
  }
  return rows;
}

TEST(SixelPainter, ThePictureIsTheScreenAt4To3SharpInThePalettesColours) {
  const char* program_dir = std::getenv("KELPO_PROGRAM_DIR");
  tools::HeadlessShow show(50000, program_dir != nullptr ? program_dir : ".");
  const GraphicsScreen& screen = show.Machine().graphics;
  // 80x25 cells of 10x20 pixels: twice 320x240, from row 1, column 9.
  const SixelPainter painter({}, PixelLayoutFor(80, 25, 10, 20));
  std::string sixel;
  GraphicsScreen shown;
  show.Backend().At(30'000'000, [&](Keyboard&) {
    sixel = painter.Paint(screen);
    shown = screen;
  });
  show.RunGraphicsShow(30'000'000);

  const std::string place = "\x1b[1;9H";
  ASSERT_EQ(sixel.substr(0, place.size()), place);
  const Decoded decoded = Decode(sixel.substr(place.size()));
  ASSERT_EQ(decoded.width, 640);
  ASSERT_EQ(decoded.height, 480);
  const std::vector<int> rows = RowsAt4To3();
  int wrong = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb6 expected = shown.Colours()[shown.Pixel(x / 2, rows[y / 2])];
      colours.insert(PaletteRgb(expected));
      wrong += decoded.pixels[static_cast<size_t>(y) * 640 + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
  // A moment with a picture on it, not a blank screen.
  EXPECT_GT(colours.size(), 3u);
}

TEST(SixelPainter, APaletteChangeRecoloursThePicture) {
  GraphicsScreen screen;
  screen.FillBox(0, 0, 159, 199, 1);
  screen.SetPaletteEntry(1, 63, 32, 5);
  const Decoded decoded = Decode(SixelPainter({}, PixelLayoutFor(32, 13, 10, 20)).Paint(screen).substr(6));
  ASSERT_EQ(decoded.width, 320);
  EXPECT_EQ(decoded.pixels[0], (Rgb6{63, 32, 5}));
  EXPECT_EQ(decoded.pixels[319], (Rgb6{0, 0, 0}));
}

TEST(SixelPainter, AChangeInAFewRowsSendsOnlyTheirCellRowsAgain) {
  // 80x25 cells of 10x20 pixels: twice 320x240 from row 1, column 9.
  GraphicsScreen screen;
  screen.SetPaletteEntry(7, 63, 32, 5);
  screen.FillBox(10, 10, 300, 190, 30);
  const SixelPainter painter({}, PixelLayoutFor(80, 25, 10, 20));
  const std::string whole = painter.Paint(screen, screen.TakeDirtyTiles());
  ASSERT_EQ(whole.substr(0, 6), "\x1b[1;9H");
  Decoded terminal = Decode(whole.substr(6));
  ASSERT_EQ(terminal.height, 480);

  // Screen rows 100-104 lie in the tiles of rows 96-111, picture rows
  // 230-267: cell rows 12 to 14 of the terminal, pixel rows 220-279.
  screen.FillBox(0, 100, 319, 104, 7);
  const std::string band = painter.Paint(screen, screen.TakeDirtyTiles());
  const std::string place = "\x1b[12;9H";
  ASSERT_EQ(band.substr(0, place.size()), place);
  const Decoded decoded = Decode(band.substr(place.size()));
  ASSERT_EQ(decoded.width, 640);
  ASSERT_EQ(decoded.height, 60);
  std::copy(decoded.pixels.begin(), decoded.pixels.end(), terminal.pixels.begin() + 220 * 640);
  const std::vector<int> rows = RowsAt4To3();
  int wrong = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      wrong += terminal.pixels[static_cast<size_t>(y) * 640 + x] !=
               screen.Colours()[screen.Pixel(x / 2, rows[y / 2])];
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(painter.Paint(screen, screen.TakeDirtyTiles()), "");
}

// A terminal of cells with pixels, as a sixel terminal shows the painter's
// bytes: each picture from the top left corner of the cell the cursor was
// moved to, in whole sixel rows: below a picture whose height is no whole
// number of them, its last row's pixels that it leaves out are drawn in
// the background, down to the terminal's last pixel row.
struct SixelTerminal {
  static constexpr Rgb6 kNothing{255, 255, 255};
  static constexpr Rgb6 kBackground{254, 254, 254};
  SixelTerminal(int columns_, int rows_, int cell_width_px_, int cell_height_px_)
      : columns(columns_),
        rows(rows_),
        cell_width_px(cell_width_px_),
        cell_height_px(cell_height_px_),
        pixels(static_cast<size_t>(columns * cell_width_px) * rows * cell_height_px, kNothing) {}
  int columns, rows, cell_width_px, cell_height_px;
  std::vector<Rgb6> pixels;

  // Reads the stream, expecting only cursor moves, each followed by one
  // picture.
  void Show(const std::string& stream) {
    size_t at = 0;
    while (at < stream.size()) {
      int row = 0, column = 0;
      ASSERT_EQ(stream.compare(at, 2, "\x1b["), 0) << "at byte " << at;
      const size_t place_end = stream.find('H', at);
      ASSERT_NE(place_end, std::string::npos);
      ASSERT_EQ(std::sscanf(stream.substr(at + 2, place_end - at - 2).c_str(), "%d;%d", &row, &column), 2);
      ASSERT_EQ(stream.compare(place_end + 1, 2, "\x1bP"), 0) << "no picture after the move at " << at;
      const size_t end = stream.find("\x1b\\", place_end);
      ASSERT_NE(end, std::string::npos);
      const Decoded picture = Decode(stream.substr(place_end + 1, end + 2 - place_end - 1));
      const int left = (column - 1) * cell_width_px;
      const int top = (row - 1) * cell_height_px;
      ASSERT_LE(left + picture.width, columns * cell_width_px);
      ASSERT_LE(top + picture.height, rows * cell_height_px) << "a picture that scrolls the terminal";
      const int drawn_height = std::min((picture.height + 5) / 6 * 6, rows * cell_height_px - top);
      for (int y = 0; y < drawn_height; ++y) {
        const auto row = pixels.begin() + static_cast<ptrdiff_t>(top + y) * columns * cell_width_px + left;
        if (y >= picture.height) {
          std::fill_n(row, picture.width, kBackground);
          continue;
        }
        std::copy_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width, picture.width, row);
      }
      at = end + 2;
    }
  }

  // How many pixels of the picture at layout differ from the screen at 4:3.
  int WrongPixels(const PixelPictureLayout& layout, const GraphicsScreen& screen) const {
    const int left = (layout.first_column - 1) * cell_width_px;
    const int top = (layout.first_row - 1) * cell_height_px;
    int wrong = 0;
    for (int y = 0; y < layout.height_px; ++y) {
      for (int x = 0; x < layout.width_px; ++x) {
        const uint8_t attribute =
            screen.Pixel(x / layout.scale, ScreenRowAt(y / layout.scale, kGraphicsScreen));
        wrong += pixels[static_cast<size_t>(top + y) * columns * cell_width_px + left + x] !=
                 screen.Colours()[attribute];
      }
    }
    return wrong;
  }
};

// Many frames of a show, each sent with only what changed since the last,
// as the backend sends them: after every frame the terminal shows the
// screen as it stands.
// The cells of a terminal of 80x25. At 10x20 the picture is twice 320x240
// and a tile of the screen, 16 pixels wide, never ends on a cell's first
// pixel; at 9x19 it is 320x240 once, and a tile of 8 pixels sometimes does.
struct CellSize {
  const char* name;
  int width_px, height_px;
};

class SixelPainterFrames : public ::testing::TestWithParam<CellSize> {};

TEST_P(SixelPainterFrames, FrameAfterFrameOfTheShowTheTerminalShowsTheScreen) {
  const CellSize cell = GetParam();
  const char* program_dir = std::getenv("KELPO_PROGRAM_DIR");
  tools::HeadlessShow show(40000, program_dir != nullptr ? program_dir : ".");
  GraphicsScreen& screen = show.Machine().graphics;
  const SixelPainter painter({}, PixelLayoutFor(80, 25, cell.width_px, cell.height_px));
  SixelTerminal terminal{80, 25, cell.width_px, cell.height_px};
  constexpr int64_t kFrameUs = 1'000'000 / 30;
  constexpr int64_t kFirstUs = 3'900'000;  // the titles' last moment, then the show
  constexpr int kFrames = 150;
  DirtyTiles dirty = DirtyTiles().set();
  int frames_wrong = 0, first_wrong = -1, pieces = 0, frames_with_pieces = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    show.Backend().At(kFirstUs + frame * kFrameUs, [&, frame](Keyboard&) {
      dirty |= screen.TakeDirtyTiles();
      if (screen.TakePaletteChanged()) dirty.set();
      const std::string stream = painter.Paint(screen, dirty);
      dirty.reset();
      terminal.Show(stream);
      int frame_pieces = 0;
      for (size_t at = stream.find("\x1bP"); at != std::string::npos; at = stream.find("\x1bP", at + 1)) {
        ++frame_pieces;
      }
      pieces += frame_pieces;
      frames_with_pieces += frame_pieces > 1;
      if (terminal.WrongPixels(painter.Layout(), screen) != 0) {
        ++frames_wrong;
        if (first_wrong < 0) first_wrong = frame;
      }
    });
  }
  show.RunGraphicsShow(kFirstUs + kFrames * kFrameUs);
  EXPECT_EQ(frames_wrong, 0) << "first at frame " << first_wrong;
  // The show sends its changes in pieces, some frames in several.
  EXPECT_GT(pieces, kFrames);
  EXPECT_GT(frames_with_pieces, 0);
}

INSTANTIATE_TEST_SUITE_P(Cells, SixelPainterFrames,
                         ::testing::Values(CellSize{"TenByTwenty", 10, 20},
                                           CellSize{"NineByNineteen", 9, 19}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
