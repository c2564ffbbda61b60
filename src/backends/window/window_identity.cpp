#include "backends/window/window_identity.h"

#include <X11/Xutil.h>

#include <cstdlib>
#include <optional>

#include "backends/window/window_icon.h"
#include "backends/window/x11_window.h"

namespace kelpo {

namespace {

// The desktop entry's name, and the class a desktop shows as the program's.
char kInstanceName[] = "kelpo";
char kClassName[] = "KELPO";

}  // namespace

void NameApplicationForDesktop() { setenv("SDL_VIDEO_WAYLAND_WMCLASS", kInstanceName, 0); }

void NameWindowForDesktop(SDL_Window* window) {
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(kWindowIconRgb), kWindowIconPixels, kWindowIconPixels, 32,
      kWindowIconPixels * static_cast<int>(sizeof kWindowIconRgb[0]), SDL_PIXELFORMAT_RGB888);
  if (icon != nullptr) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  if (const std::optional<X11Window> x11 = X11WindowOf(window)) {
    XClassHint hint{kInstanceName, kClassName};
    XSetClassHint(x11->display, x11->window, &hint);
  }
}

}  // namespace kelpo
