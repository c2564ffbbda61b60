// A canvas of 32-bit pixels in the program's own memory (a surface of
// SDL's), painted whole or in part and handed to the display a rectangle
// at a time: the way of the Wayland buffers, SDL's window surface and its
// renderer.
#pragma once

#include <SDL.h>

#include <vector>

#include "backends/window/window_canvas.h"

namespace kelpo {

class MemoryCanvas : public WindowCanvas {
 public:
  bool DisplayBlacks() const override { return false; }
  ChannelShifts Shifts() const override { return shifts_; }
  WindowPixels Room(PixelRect rect) override;
  bool HasWork() const override { return !rects_.empty(); }
  bool HandOver() final;

 protected:
  // Paints from now on into canvas (of the subclass's), blacked unless the
  // display blacks the window; the canvas's size.
  PixelSize PaintInto(SDL_Surface* canvas);
  // Shows the canvas's rects on the display; false when nothing was shown.
  virtual bool Show(const std::vector<SDL_Rect>& rects) = 0;
  SDL_Surface* Canvas() const { return canvas_; }

 private:
  SDL_Surface* canvas_ = nullptr;
  ChannelShifts shifts_;
  std::vector<SDL_Rect> rects_;
  // Blacked for a picture shown anew: the whole canvas goes out.
  bool whole_ = false;
};

}  // namespace kelpo
