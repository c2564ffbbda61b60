#include "picture/screen_pictures.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

#include "pc/graphics_screen.h"
#include "pc/text_colours.h"
#include "picture/palette_table.h"

namespace kelpo {

namespace {

// The VGA's cursor: the two dot rows under the character's baseline.
constexpr int kCursorFirstRow = 13;
constexpr int kCursorLastRow = 14;

// The line-drawing characters 0xC0-0xDF carry their eighth dot column on
// into the ninth, so that boxes join up; the others leave it blank.
bool ExtendsToNinthColumn(uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

void AddArea(std::vector<PixelRect>& changed, PixelRect area) {
  if (!changed.empty()) {
    PixelRect& last = changed.back();
    // A run of tiles the same as the row above's: one area for both.
    if (last.x == area.x && last.width == area.width && last.y + last.height == area.y) {
      last.height += area.height;
      return;
    }
  }
  changed.push_back(area);
}

// The pixels [from, to) of a row.
struct Span {
  int from = 0;
  int to = 0;
};

// Where a and b (n bytes, a multiple of 8 as a row of a run of tiles is)
// first differ, and one past where they last do, eight bytes at a time;
// empty when they are the same.
Span DifferingBytes(const uint8_t* a, const uint8_t* b, int n) {
  static_assert(kDirtyTile % 8 == 0);
  constexpr bool kLittle = std::endian::native == std::endian::little;
  const auto differ_at = [&](int at) {
    uint64_t x, y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    return x ^ y;
  };
  int from = 0;
  uint64_t differ = 0;
  while (from < n && (differ = differ_at(from)) == 0) from += 8;
  if (from == n) return {};
  // The bytes of a word that differ, counted from the first in memory.
  from += (kLittle ? std::countr_zero(differ) : std::countl_zero(differ)) / 8;
  int to = n - 8;
  while ((differ = differ_at(to)) == 0) to -= 8;
  to += 8 - (kLittle ? std::countl_zero(differ) : std::countr_zero(differ)) / 8;
  return {from, to};
}

// Takes width pixels of a row of the screen (in: their attributes) into the
// picture (out: their colours; was: the attributes it shows), and gives back
// the span of those whose colour changed. Unless the palette recoloured
// them, only the pixels whose attribute changed can have.
Span TakeRow(const uint8_t* in, uint8_t* was, uint32_t* out, int width, bool recoloured,
             const PaletteTable& colours) {
  Span attributes{0, width};
  if (!recoloured) {
    attributes = DifferingBytes(in, was, width);
    if (attributes.from == attributes.to) return {};
  }
  const int first = attributes.from;
  const int count = attributes.to - attributes.from;
  std::memcpy(was + first, in + first, static_cast<size_t>(count));
  // Their new colours first, then where they differ from the old: loops
  // without a branch per pixel.
  std::array<uint32_t, kScreenWidth> row;
  for (int x = 0; x < count; ++x) row[x] = colours[in[first + x]];
  const uint32_t* begin = row.data();
  const uint32_t* end = begin + count;
  const uint32_t* from = std::mismatch(begin, end, out + first).first;
  if (from == end) return {};
  const uint32_t* to = std::mismatch(std::reverse_iterator(end), std::reverse_iterator(from),
                                     std::reverse_iterator(out + first + count))
                           .first.base();
  std::copy(from, to, out + first + (from - begin));
  return {first + static_cast<int>(from - begin), first + static_cast<int>(to - begin)};
}

}  // namespace

void GraphicsPicture::Update(GraphicsScreen& screen, bool everything, std::vector<PixelRect>& changed) {
  DirtyTiles dirty = screen.TakeDirtyTiles();
  // Pixels keep their colours unless the palette gave some attribute
  // another: then every pixel is looked at by its colour, else only those
  // whose attribute changed.
  bool recoloured = everything;
  if (screen.TakePaletteChanged() || everything) {
    const PaletteTable colours = TableOf(screen.Colours());
    recoloured |= colours != colours_;
    colours_ = colours;
  }
  if (recoloured) dirty.set();
  if (dirty.none()) return;
  const auto& pixels = screen.Pixels();
  for (int tile_row = 0; tile_row < kDirtyRows; ++tile_row) {
    for (int tile = 0; tile < kDirtyColumns;) {
      if (!dirty[tile_row * kDirtyColumns + tile]) {
        ++tile;
        continue;
      }
      const int first = tile;
      while (tile < kDirtyColumns && dirty[tile_row * kDirtyColumns + tile]) ++tile;
      const PixelRect area{first * kDirtyTile, tile_row * kDirtyTile, (tile - first) * kDirtyTile,
                           kDirtyTile};
      // Only the pixels whose colour changed count: tiles drawn over in the
      // colours they had, a line crossing a run of tiles or a palette
      // change to colours little of the screen shows cost the window only
      // the rectangle around what is new (about half of what the tiles
      // cover, in the default show).
      int left = area.x + area.width, right = area.x, top = -1, bottom = -1;
      for (int y = area.y; y < area.y + area.height; ++y) {
        const size_t at = static_cast<size_t>(y) * kScreenWidth + area.x;
        const Span span = TakeRow(&pixels[at], &attributes_[at], &rgb_[at], area.width, recoloured, colours_);
        if (span.from == span.to) continue;
        left = std::min(left, area.x + span.from);
        right = std::max(right, area.x + span.to);
        if (top < 0) top = y;
        bottom = y + 1;
      }
      if (everything) {
        AddArea(changed, area);
      } else if (top >= 0) {
        AddArea(changed, {left, top, right - left, bottom - top});
      }
    }
  }
}

void TextPicture::DrawCell(int row, int column, const Look& look) {
  const uint32_t paper = VgaTextRgb(look.cell.background & 7);
  const uint32_t ink = VgaTextRgb(look.cell.foreground & 15);
  const Glyph& glyph = glyphs_[look.cell.code];
  const bool ninth = ExtendsToNinthColumn(look.cell.code);
  for (int dot_row = 0; dot_row < kGlyphRows; ++dot_row) {
    uint32_t* out = &rgb_[((row - 1) * kGlyphRows + dot_row) * kSize.width + (column - 1) * kCellWidth];
    const bool cursor_row = look.cursor && dot_row >= kCursorFirstRow && dot_row <= kCursorLastRow;
    const uint8_t bits = look.blanked ? 0 : glyph[dot_row];
    for (int dot = 0; dot < 8; ++dot) out[dot] = (cursor_row || (bits & (0x80 >> dot))) ? ink : paper;
    out[8] = (cursor_row || (ninth && (bits & 1))) ? ink : paper;
  }
}

void TextPicture::Update(const TextScreen& text, int64_t now_us, bool everything,
                         std::vector<PixelRect>& changed) {
  const bool blink_off = now_us % kCharacterBlinkPeriodUs >= kCharacterBlinkPeriodUs / 2;
  const bool cursor_shown = text.CursorVisible() && now_us % kCursorBlinkPeriodUs < kCursorBlinkPeriodUs / 2;
  for (int row = 1; row <= kTextRows; ++row) {
    int first_changed = 0, last_changed = 0;
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = text.Cell(row, column);
      const Look look{cell, blink_off && cell.foreground >= 16,
                      cursor_shown && row == text.CursorRow() && column == text.CursorColumn()};
      Look& shown = shown_[(row - 1) * kTextColumns + column - 1];
      if (!everything && look == shown) continue;
      shown = look;
      DrawCell(row, column, look);
      if (first_changed == 0) first_changed = column;
      last_changed = column;
    }
    if (first_changed != 0) {
      changed.push_back({(first_changed - 1) * kCellWidth, (row - 1) * kGlyphRows,
                         (last_changed - first_changed + 1) * kCellWidth, kGlyphRows});
    }
  }
}

}  // namespace kelpo
