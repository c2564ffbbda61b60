// One way of handing the window's picture to the display. The presenter
// scales the changed parts of a screen into the room a canvas gives it and
// has the canvas hand them over; which canvas a window has is chosen once,
// when the window opens, by what works there:
//   - XShmCanvas: memory shared with the X server (an X window of KELPO's
//     own or a screen saver's)
//   - WaylandCanvas: buffers shared with a Wayland compositor
//   - SurfaceCanvas: SDL's window surface, where the X server cannot share
//     memory (a server on another machine)
//   - RendererCanvas: SDL's renderer, where none of the others works
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "picture/picture_fit.h"
#include "picture/sharp_scaler.h"

namespace kelpo {

class WindowCanvas {
 public:
  virtual ~WindowCanvas() = default;

  // For a picture shown anew: takes the window's size afresh and blacks
  // the canvas where the display does not black the window itself. The
  // size the picture is laid out in, or none when nothing can be painted
  // now (tried again at the next frame).
  virtual std::optional<PixelSize> Prepare() = 0;
  // Whether a picture shown anew goes onto a window the display has
  // blacked, so that only what is not black need be painted and sent.
  virtual bool DisplayBlacks() const = 0;
  // Where red, green and blue sit in the canvas's pixels.
  virtual ChannelShifts Shifts() const = 0;
  // Room for the pixels of the window rectangle rect, handed to the display
  // by the next HandOver; none when there is no room this frame.
  virtual WindowPixels Room(PixelRect rect) = 0;
  // Whether something waits to be handed over.
  virtual bool HasWork() const = 0;
  // Hands what was painted since the last HandOver to the display; false
  // when it was not shown (the whole picture is then painted anew).
  virtual bool HandOver() = 0;
  // The display went away: what lives on it is let go with no word to it.
  virtual void Forget() = 0;
};

// SDL's objects, each freed by SDL's own call.
struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

}  // namespace kelpo
