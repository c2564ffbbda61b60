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
#include <memory>
#include <vector>

#include "backends/window/window_canvas.h"
#include "picture/picture_fit.h"
#include "picture/sharp_scaler.h"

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
  // false when SDL cannot use it or it names no window.
  bool Adopt(uintptr_t window_id);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_.get(); }
  // Whether a window was let go of because its display did not answer:
  // the display is not spoken to again.
  bool Abandoned() const { return abandoned_; }
  // The display went away: the window is let go without a word to it.
  void Abandon();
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
  // The way to present into a window just opened or adopted: the shared
  // canvas of X11 or Wayland, else the window's surface where it has one,
  // else a renderer; nullptr when none works.
  std::unique_ptr<WindowCanvas> ChooseCanvas(bool own_window);
  // Lets go of the window and its canvas with no word to the display.
  void LetGo();
  // With no window manager: the window covers its screen without a border,
  // or goes back to where and how large it was.
  void ToggleCoverScreen();

  SdlPtr<SDL_Window> window_;
  // Declared after the window, which it paints into: it goes first.
  std::unique_ptr<WindowCanvas> canvas_;
  SharpScaler scaler_;
  bool invalid_ = true;
  bool covering_ = false;
  SDL_Rect windowed_{};
  // Painted since the last Present.
  bool painted_ = false;
  bool abandoned_ = false;
};

}  // namespace kelpo
