// The 320x200 graphics screen drawn as a sixel picture, for terminals that
// show pixels: at 4:3, each pixel a sharp square of whole terminal pixels,
// in the palette's own colours. Debian's libsixel writes the bytes.
#pragma once

#include <string>

#include "backends/terminal/changed_cells.h"
#include "backends/terminal/pixel_picture.h"
#include "backends/terminal/terminal_sequences.h"
#include "pc/graphics_screen.h"

namespace kelpo {

class SixelPainter {
 public:
  explicit SixelPainter(const TerminalSequences& sequences = {}, const PixelPictureLayout& layout = {})
      : sequences_(sequences), layout_(layout) {}
  void Reset(const PixelPictureLayout& layout) { layout_ = layout; }
  const PixelPictureLayout& Layout() const { return layout_; }
  // The bytes that put the picture's changed cells at their place, as a
  // sixel picture for each rectangle of them (the whole picture when every
  // tile is dirty, as after a palette change); empty when nothing changed
  // or libsixel fails.
  std::string Paint(const GraphicsScreen& screen, const DirtyTiles& dirty = DirtyTiles().set()) const;

 private:
  // Appends one rectangle's picture, in the colours of palette (256 RGB
  // triples); false when libsixel fails.
  bool PaintRect(const GraphicsScreen& screen, const unsigned char* palette, const CellRect& rect,
                 std::string& out) const;
  TerminalSequences sequences_;  // places the picture
  PixelPictureLayout layout_;
};

}  // namespace kelpo
