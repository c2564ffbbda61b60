#include "backends/window/memory_canvas.h"

namespace kelpo {

PixelSize MemoryCanvas::PaintInto(SDL_Surface* canvas) {
  canvas_ = canvas;
  shifts_ = {canvas->format->Rshift, canvas->format->Gshift, canvas->format->Bshift};
  // The bars around the picture, unless the display blacks them: then what
  // the canvas holds outside the painted parts is never sent.
  whole_ = !DisplayBlacks();
  if (whole_) {
    SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0, 0, 0));
    rects_.assign(1, SDL_Rect{0, 0, canvas->w, canvas->h});
  }
  return {canvas->w, canvas->h};
}

WindowPixels MemoryCanvas::Room(PixelRect rect) {
  if (!whole_) rects_.push_back({rect.x, rect.y, rect.width, rect.height});
  return {static_cast<uint32_t*>(canvas_->pixels), canvas_->pitch / 4, 0, 0};
}

bool MemoryCanvas::HandOver() {
  const bool shown = Show(rects_);
  rects_.clear();
  whole_ = false;
  return shown;
}

}  // namespace kelpo
