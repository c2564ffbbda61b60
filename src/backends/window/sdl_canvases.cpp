#include "backends/window/sdl_canvases.h"

#include <X11/Xlib.h>

#include <optional>

#include "backends/window/x11_window.h"

namespace kelpo {

SurfaceCanvas::SurfaceCanvas(SDL_Window* window, bool server_blacks) : window_(window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  answers_.emplace(x11->display);
  if (!server_blacks) return;
  x_display_ = x11->display;
  x_window_ = x11->window;
}

std::optional<PixelSize> SurfaceCanvas::Prepare() {
  own_canvas_.reset();
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return std::nullopt;
  if (surface_->format->BytesPerPixel != 4) {
    own_canvas_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_XRGB8888));
    if (!own_canvas_) return std::nullopt;
  }
  clear_window_ = DisplayBlacks();
  return PaintInto(own_canvas_ ? own_canvas_.get() : surface_);
}

bool SurfaceCanvas::Show(const std::vector<SDL_Rect>& rects) {
  if (answers_ && !answers_->HandledAll(kServerAnswerWaitMs)) return false;
  if (clear_window_) {
    XClearWindow(x_display_, x_window_);
    XFlush(x_display_);
    clear_window_ = false;
  }
  if (own_canvas_) {
    for (SDL_Rect r : rects) SDL_BlitSurface(own_canvas_.get(), &r, surface_, &r);
  }
  return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

std::unique_ptr<RendererCanvas> RendererCanvas::For(SDL_Window* window) {
  SdlPtr<SDL_Renderer> renderer(SDL_CreateRenderer(window, -1, 0));
  if (!renderer) return nullptr;
  return std::unique_ptr<RendererCanvas>(new RendererCanvas(std::move(renderer)));
}

std::optional<PixelSize> RendererCanvas::Prepare() {
  PixelSize size;
  if (SDL_GetRendererOutputSize(renderer_.get(), &size.width, &size.height) != 0) return std::nullopt;
  if (size.width <= 0 || size.height <= 0) return std::nullopt;
  if (!(size == size_) || !canvas_) {
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     size.width, size.height));
    canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_XRGB8888));
    size_ = size;
    if (!texture_ || !canvas_) {
      size_ = {};
      return std::nullopt;
    }
  }
  return PaintInto(canvas_.get());
}

bool RendererCanvas::Show(const std::vector<SDL_Rect>& rects) {
  const auto* pixels = static_cast<const uint8_t*>(canvas_->pixels);
  for (const SDL_Rect& r : rects) {
    const uint8_t* first = pixels + static_cast<size_t>(r.y) * canvas_->pitch + static_cast<size_t>(r.x) * 4;
    if (SDL_UpdateTexture(texture_.get(), &r, first, canvas_->pitch) != 0) return false;
  }
  // The renderer keeps no picture between presents: the whole texture goes
  // out each time, only the changed parts of it were streamed.
  if (SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer_.get());
  return true;
}

void RendererCanvas::Forget() {
  // Freeing them would talk to the display.
  (void)texture_.release();
  (void)renderer_.release();
}

}  // namespace kelpo
