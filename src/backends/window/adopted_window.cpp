#include "backends/window/adopted_window.h"

#include <optional>

#include "backends/window/x11_window.h"

namespace kelpo {

bool WatchAdoptedWindow(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return true;
  Display* display = x11->display;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x11->window, &attributes) == 0) return false;
  // The mask is this connection's own; the window's owner keeps its own.
  XSelectInput(display, x11->window, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  // A resize between SDL taking the window and the line above told nothing:
  // the size as it is now, from when every later resize is told.
  if (XGetWindowAttributes(display, x11->window, &attributes) == 0) return false;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (attributes.width != width || attributes.height != height) {
    SDL_SetWindowSize(window, attributes.width, attributes.height);
  }
  return true;
}

}  // namespace kelpo
