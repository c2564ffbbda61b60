// The 320x200 graphics screen drawn with the kitty graphics protocol's
// commands (APC "ESC _ G keys ; payload ST"), for terminals that answered
// its query image at start-up: at 4:3, each pixel a sharp square of whole terminal pixels, in
// the palette's own colours.
//
// The picture is cut along its terminal rows and, in each, into pieces
// kPieceColumns cells wide, each piece an image with its own id and one
// placement, so that a frame sends again only the pieces that changed: an
// image sent again under its id replaces the one shown instead of piling
// up, and those that did not change stay as the terminal holds them. Each
// image goes as 24-bit RGB, through shared memory to a terminal that takes
// it so, else compressed with zlib, base64 in pieces of at most 4096
// bytes; the terminal is asked to send no answers to them and to leave its
// cursor.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/terminal/changed_cells.h"
#include "backends/terminal/pixel_picture.h"
#include "backends/terminal/shared_memory_images.h"
#include "backends/terminal/terminal_sequences.h"
#include "pc/graphics_screen.h"

namespace kelpo {

// The image id of the picture's top left piece; the pieces to its right
// and then those of the rows below count on.
inline constexpr int kFirstPictureImageId = 4001;
// The cells a piece of a row spans (the last piece of a row perhaps fewer):
// a piece sent costs its command's keys and zlib's start, a wider piece
// more unchanged pixels.
inline constexpr int kPieceColumns = 8;
// The most payload bytes in one command.
inline constexpr size_t kGraphicsPayloadBytes = 4096;

// zlib's stream, kept from one piece to the next.
struct Deflater;
struct DeflaterDeleter {
  void operator()(Deflater* deflater) const;
};

class KittyPainter {
 public:
  explicit KittyPainter(const TerminalSequences& sequences = {}) : sequences_(sequences) {}
  // Whether the images go through shared_memory (which outlives the
  // painter), where the terminal said it takes them so; else, and where an
  // object cannot be made, as zlib-packed base64 in the commands.
  void UseSharedMemory(SharedMemoryImages* shared_memory) { shared_memory_ = shared_memory; }
  // A new place for the picture; the caller has Erased the old one.
  void Reset(const PixelPictureLayout& layout);
  const PixelPictureLayout& Layout() const { return layout_; }
  // The commands that send the picture's changed pieces (all of them when
  // every tile is dirty, as after a palette change); empty when nothing
  // changed.
  std::string Paint(const GraphicsScreen& screen, const DirtyTiles& dirty = DirtyTiles().set());
  // The commands that delete every image the picture has shown, their data
  // too; empty when it has shown none.
  std::string Erase();

 private:
  // Appends the commands that send pixels (RGB, rect's size) as image_id.
  void AppendImage(std::string& out, const std::vector<uint8_t>& pixels, const PixelRect& rect, int image_id);

  TerminalSequences sequences_;  // places each piece's image
  PixelPictureLayout layout_;
  int pieces_per_row_ = 0;
  // By piece, from kFirstPictureImageId on: whether its image was sent.
  std::vector<bool> shown_;
  std::unique_ptr<Deflater, DeflaterDeleter> deflater_;  // made at the first piece
  SharedMemoryImages* shared_memory_ = nullptr;
};

}  // namespace kelpo
