#include "backends/window/adopted_window.h"

#include <SDL_syswm.h>

namespace kelpo {

void WatchAdoptedWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return;
  // The mask is this connection's own; the window's owner keeps its own.
  XSelectInput(display, info.info.x11.window, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  // A resize between SDL taking the window and the line above told nothing:
  // the size as it is now, from when every later resize is told.
  if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (attributes.width != width || attributes.height != height) {
    SDL_SetWindowSize(window, attributes.width, attributes.height);
  }
}

}  // namespace kelpo
