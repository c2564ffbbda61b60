// The window's canvas in memory shared with the X server, handed over a
// rectangle at a time without waiting for the server.
//
// SDL's own present of the window surface shows its shared-memory image and
// then waits for the server's answer, so that the image is not painted again
// while the server still reads it: each frame woke the program twice. Here
// nothing waits. A rectangle the server reads late shows pixels newer than
// the frame that sent it, and those are sent again with the next frame, so
// the window always ends up with the last picture.
#pragma once

#include <SDL.h>

#include <vector>

#include "backends/window/picture_fit.h"

namespace kelpo {

class XShmCanvas {
 public:
  XShmCanvas() = default;
  XShmCanvas(const XShmCanvas&) = delete;
  XShmCanvas& operator=(const XShmCanvas&) = delete;
  ~XShmCanvas() { Free(); }

  // A canvas of 32-bit pixels of size for the X window behind window, kept
  // while the size stays; nullptr where none can be had (not X11, a server
  // on another machine, a visual of other pixels).
  SDL_Surface* Make(SDL_Window* window, PixelSize size);
  SDL_Surface* Canvas() const { return surface_; }
  void Free();
  // The display went away: let go with no word to it.
  void Forget();
  // Hands the rectangles of the canvas to the window.
  void Put(const std::vector<SDL_Rect>& rects);

 private:
  void Release(bool tell_server);

  // Xlib's Display, GC, XImage and XShmSegmentInfo, as void* so that this
  // header needs no Xlib.
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* gc_ = nullptr;
  void* image_ = nullptr;
  void* segment_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  PixelSize size_;
};

}  // namespace kelpo
