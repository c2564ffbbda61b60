#include "backends/window/window_identity.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstdlib>

#include "backends/window/window_icon.h"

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
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    XClassHint hint{kInstanceName, kClassName};
    XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
  }
}

}  // namespace kelpo
