// The 320x200 graphics screen drawn with the kitty graphics protocol's
// commands (APC "ESC _ G keys ; payload ST"), for terminals that answered
// its query image at start-up: at 4:3, each pixel a sharp square of whole terminal pixels, in
// the palette's own colours.
//
// The picture is one image for each terminal row it covers, each with its
// own image id and one placement, so that a frame sends again only the rows
// that changed: an image sent again under its id replaces the one shown
// instead of piling up. Each image goes as 24-bit RGB compressed with
// zlib, base64 in pieces of at most 4096 bytes; the
// terminal is asked to send no answers to them and to leave its cursor.
#pragma once

#include <string>

#include "backends/terminal/pixel_picture.h"
#include "backends/terminal/terminal_sequences.h"
#include "pc/graphics_screen.h"

namespace kelpo {

// The image id of the picture's first terminal row; the rows below count on.
inline constexpr int kFirstPictureImageId = 4001;
// The most payload bytes in one command.
inline constexpr size_t kGraphicsPayloadBytes = 4096;

class KittyPainter {
 public:
  explicit KittyPainter(const TerminalSequences& sequences = {}) : sequences_(sequences) {}
  // A new place for the picture; the caller has Erased the old one.
  void Reset(const PixelPictureLayout& layout);
  const PixelPictureLayout& Layout() const { return layout_; }
  // The commands that send the picture's changed terminal rows (all of them
  // when every tile is dirty, as after a palette change); empty when
  // nothing changed.
  std::string Paint(const GraphicsScreen& screen, const DirtyTiles& dirty = DirtyTiles().set());
  // The commands that delete every image the picture has shown, their data
  // too; empty when it has shown none.
  std::string Erase();

 private:
  TerminalSequences sequences_;  // places each row's image
  PixelPictureLayout layout_;
  int rows_shown_ = 0;  // the images kFirstPictureImageId onwards sent so far
};

}  // namespace kelpo
