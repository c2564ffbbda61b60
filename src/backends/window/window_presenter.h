// The SDL window that shows one screen picture: opening and closing it,
// fullscreen, resizing, and handing only the changed parts of the picture to
// the display.
//
// On X11 it paints the changed rectangles into memory shared with the X
// server and hands them over without waiting for the server (see
// XShmCanvas), in its own window as in a screen saver's; where the server
// cannot share memory, it draws through SDL's window surface with SDL's
// framebuffer acceleration off. On Wayland it paints into a canvas of its
// own and copies the changed rectangles into buffers shared with the
// compositor (see WaylandCanvas). These measured far cheaper than SDL's
// renderer (software OpenGL where there is no GPU) for the small changes a
// show makes from frame to frame, and an image request that carries its
// pixels over the connection cost more than either. Where none of them
// works it presents through an SDL renderer instead: the same picture
// painted into a canvas of its own, the changed rectangles streamed into a
// texture of the window's size. Which is taken is decided by what works
// when the window opens, not by the name of the video driver.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backends/window/picture_fit.h"
#include "backends/window/sharp_scaler.h"
#include "backends/window/wayland_canvas.h"
#include "backends/window/x_shm_canvas.h"

namespace kelpo {

class WindowPresenter {
 public:
  WindowPresenter() = default;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;
  ~WindowPresenter() { Close(); }

  // Opens the window titled "KELPO" at its start size with a way to present
  // into it; false when SDL can do neither (SDL_GetError says why).
  bool Open();
  // Takes a window another program made (a screen saver's) to draw in;
  // false when SDL cannot use it.
  bool Adopt(uintptr_t window_id);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  // Whether a window was let go of because its display did not answer:
  // the display is not spoken to again.
  bool Abandoned() const { return abandoned_; }
  // The display went away: the window is let go without a word to it.
  void Abandon() {
    shm_canvas_.Forget();
    wayland_canvas_.Forget();
    window_ = nullptr;
    Close();
  }
  Uint32 WindowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }
  // Into fullscreen or out of it, from the state the window is in as the
  // desktop shows it, whoever changed it last.
  void ToggleFullscreen();
  // The window changed size or lost its contents: all is painted anew.
  void Invalidate() { invalid_ = true; }

  // Whether the next Paint paints the whole picture whatever changed; the
  // caller then hands in the whole screen as changed.
  bool NeedsEverything(PixelSize screen) const;
  // Paints the changed areas (screen pixels) of a screen picture, to be
  // handed to the display by the next Present: a frame can be painted
  // before its time and shown at it.
  void Paint(const uint32_t* screen_rgb, PixelSize screen, const std::vector<PixelRect>& changed);
  // Hands what was painted since the last Present to the display.
  void Present();

 private:
  // The shared canvas of X11 or Wayland, else the window surface where the
  // window has one, else a renderer; false when none works.
  bool ChooseWayToPresent();
  // Takes the window's surface (or the renderer's output) and size afresh,
  // blacks it, lays out the picture.
  bool Prepare(PixelSize screen);
  bool PrepareRenderer(PixelSize screen);
  // Paints from now on into canvas, for a window of window_size: blacks the
  // bars and lays out the picture.
  bool PaintInto(SDL_Surface* canvas, PixelSize screen, PixelSize window_size);
  // Whether a picture shown anew goes onto a window the X server has
  // blacked (XClearWindow), so that only what is not black is painted and
  // sent: the window surface of an X window of this presenter's own (a
  // screen saver's window keeps the background its owner gave it).
  bool ServerBlacks() const {
    return renderer_ == nullptr && own_canvas_ == nullptr && x_display_ != nullptr && x_window_ours_;
  }
  // Paints the changed areas (everything: the window shown anew) into the
  // memory shared with the X server.
  void StageShared(const uint32_t* screen_rgb, PixelSize screen, const std::vector<PixelRect>& changed,
                   bool everything);
  // Paints them into the canvas and adds them to rects_; false when none
  // was.
  bool PaintCanvas(const uint32_t* screen_rgb, PixelSize screen, const std::vector<PixelRect>& changed,
                   bool everything);
  // Hands what was painted to the display: the painted rects_ of the
  // canvas (after the server blacked the window, where clear_window_), or
  // on X11 what was staged in the shared memory.
  bool HandOver();
  // With no window manager: the window covers its screen without a border,
  // or goes back to where and how large it was.
  void ToggleCoverScreen();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  // Only where the window has no surface: the renderer and the streaming
  // texture of the window's size it shows.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  PixelSize texture_size_;
  // Where the pixels are painted, but for X11's shared memory: the window
  // surface when it has 32-bit pixels, else a 32-bit copy blitted onto it or
  // streamed to the texture.
  SDL_Surface* canvas_ = nullptr;
  SDL_Surface* own_canvas_ = nullptr;
  // On X11 where it can be had: the memory shared with the server.
  XShmCanvas shm_canvas_;
  // On Wayland where it can be had: the canvas handed to the compositor in
  // shared buffers.
  WaylandCanvas wayland_canvas_;
  ChannelShifts shifts_;
  SharpScaler scaler_;
  bool invalid_ = true;
  bool covering_ = false;
  SDL_Rect windowed_{};
  // The X window shown in (Xlib's Display as void*); none on other
  // drivers. One this presenter opened is blacked by the server when
  // cleared.
  void* x_display_ = nullptr;
  unsigned long x_window_ = 0;
  bool x_window_ours_ = false;
  // Shown through wayland_canvas_.
  bool wayland_ = false;
  std::vector<SDL_Rect> rects_;
  bool clear_window_ = false;
  // Painted since the last Present.
  bool painted_ = false;
  bool abandoned_ = false;
};

}  // namespace kelpo
