// The canvases SDL itself hands to the display: its window surface, and its
// renderer for a window that has no surface.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "backends/window/memory_canvas.h"
#include "backends/window/x_server_answers.h"

namespace kelpo {

// SDL's window surface, painted directly where it has 32-bit pixels, else
// through a 32-bit canvas of the program's blitted onto it.
class SurfaceCanvas : public MemoryCanvas {
 public:
  // server_blacks: the X window is KELPO's own, its background black, so
  // that a picture shown anew goes onto a window the server blacks when it
  // is cleared (a screen saver's window keeps the background its owner
  // gave it).
  SurfaceCanvas(SDL_Window* window, bool server_blacks);

  std::optional<PixelSize> Prepare() override;
  // Only where the window's surface itself is painted.
  bool DisplayBlacks() const override { return x_display_ != nullptr && !own_canvas_; }
  void Forget() override {}

 private:
  bool Show(const std::vector<SDL_Rect>& rects) override;

  SDL_Window* window_;
  // The window's own surface (SDL's to free) and the canvas blitted onto
  // it where it has other pixels.
  SDL_Surface* surface_ = nullptr;
  SdlPtr<SDL_Surface> own_canvas_;
  // On X11: whether the server keeps up. SDL's present waits for the
  // server's answer, so a server that does not answer is not presented to.
  std::optional<XServerAnswers> answers_;
  // Where the server blacks the window: its connection and the window, and
  // whether the picture shown anew waits for the window to be cleared.
  _XDisplay* x_display_ = nullptr;
  unsigned long x_window_ = 0;
  bool clear_window_ = false;
};

// SDL's renderer: the picture painted into a canvas of the window's size,
// the changed rectangles streamed into a texture of that size that is shown
// whole at each present.
class RendererCanvas : public MemoryCanvas {
 public:
  // nullptr when SDL has no renderer for the window.
  static std::unique_ptr<RendererCanvas> For(SDL_Window* window);

  std::optional<PixelSize> Prepare() override;
  void Forget() override;

 private:
  explicit RendererCanvas(SdlPtr<SDL_Renderer> renderer) : renderer_(std::move(renderer)) {}
  bool Show(const std::vector<SDL_Rect>& rects) override;

  SdlPtr<SDL_Renderer> renderer_;
  SdlPtr<SDL_Texture> texture_;
  SdlPtr<SDL_Surface> canvas_;
  PixelSize size_;
};

}  // namespace kelpo
