// The emulated screens as 0xRRGGBB pictures for the window, the page and the
// recorder, kept up to date by changes: the graphics screen by the pixels
// that changed in its changed tiles, the text screen by the cells whose look
// changed (blinking and the cursor included).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/graphics_screen.h"
#include "pc/text_screen.h"
#include "picture/palette_table.h"
#include "picture/picture_fit.h"
#include "picture/vga_font.h"

namespace kelpo {

class GraphicsPicture {
 public:
  static constexpr PixelSize kSize{kScreenWidth, kScreenHeight};

  // Takes the screen's changes since the last call (everything: the whole
  // screen, as after the window opened) into the picture and appends the
  // areas around the pixels whose colour changed (everything: all of it).
  void Update(GraphicsScreen& screen, bool everything, std::vector<PixelRect>& changed);
  const uint32_t* Rgb() const { return rgb_.data(); }

 private:
  std::array<uint32_t, kScreenWidth * kScreenHeight> rgb_{};
  // The attributes the picture shows, and their colours.
  std::array<uint8_t, kScreenWidth * kScreenHeight> attributes_{};
  PaletteTable colours_{};
};

// The VGA's text blinking: blinking characters and the cursor are shown for
// half of each period.
inline constexpr int64_t kCharacterBlinkPeriodUs = 32 * 1'000'000 / 70;
inline constexpr int64_t kCursorBlinkPeriodUs = 16 * 1'000'000 / 70;

class TextPicture {
 public:
  // 80 columns of 9 dots, 25 rows of 16.
  static constexpr int kCellWidth = 9;
  static constexpr PixelSize kSize{kTextColumns * kCellWidth, kTextRows* kGlyphRows};

  explicit TextPicture(const Cp437Glyphs& glyphs) : glyphs_(glyphs) {}

  // Draws the cells whose look changed at wall time now_us (everything: all
  // of them) and appends the areas that changed, a row's changed cells as
  // one area.
  void Update(const TextScreen& text, int64_t now_us, bool everything, std::vector<PixelRect>& changed);
  const uint32_t* Rgb() const { return rgb_.data(); }

 private:
  // What a cell shows: its character and colours, with the blinking
  // foreground off or not, and the cursor in it or not.
  struct Look {
    TextCell cell;
    bool blanked = false;
    bool cursor = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  void DrawCell(int row, int column, const Look& look);

  const Cp437Glyphs& glyphs_;
  std::array<Look, kTextRows * kTextColumns> shown_{};
  std::vector<uint32_t> rgb_ = std::vector<uint32_t>(kSize.width * kSize.height);
};

}  // namespace kelpo
