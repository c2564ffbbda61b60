// The SDL window that shows one screen picture: opening and closing it,
// fullscreen, resizing, and handing only the changed parts of the picture to
// the display.
//
// It draws through the window surface with SDL's framebuffer acceleration
// off: on X11 that is the display's own shared-memory image, which measured
// far cheaper than SDL's renderer (software OpenGL where there is no GPU) for
// the small changes a show makes from frame to frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "backends/window/picture_fit.h"
#include "backends/window/sharp_scaler.h"

namespace kelpo {

class WindowPresenter {
 public:
  WindowPresenter() = default;
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;
  ~WindowPresenter() { Close(); }

  // Opens the window titled "KELPO" at its start size; false when SDL
  // cannot.
  bool Open();
  // Takes a window another program made (a screen saver's) to draw in;
  // false when SDL cannot use it.
  bool Adopt(uintptr_t window_id);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }
  SDL_Window* Window() const { return window_; }
  // The display went away: the window is let go without a word to it.
  void Abandon() {
    window_ = nullptr;
    Close();
  }
  Uint32 WindowId() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }
  void ToggleFullscreen();
  // The window changed size or lost its contents: all is painted anew.
  void Invalidate() { invalid_ = true; }

  // Whether the next Show paints the whole picture whatever changed; the
  // caller then hands in the whole screen as changed.
  bool NeedsEverything(PixelSize screen) const;
  // Paints the changed areas (screen pixels) of a screen picture and hands
  // them to the display.
  void Show(const uint32_t* screen_rgb, PixelSize screen, const std::vector<PixelRect>& changed);

 private:
  // Takes the window's surface and size afresh, blacks it, lays out the
  // picture.
  bool Prepare(PixelSize screen);

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  // Where the pixels are painted: the window surface when it has 32-bit
  // pixels, else a 32-bit copy blitted onto it.
  SDL_Surface* canvas_ = nullptr;
  SDL_Surface* own_canvas_ = nullptr;
  ChannelShifts shifts_;
  SharpScaler scaler_;
  bool invalid_ = true;
  std::vector<SDL_Rect> rects_;
};

}  // namespace kelpo
