// The X11 side of an SDL window, for what SDL does not do itself (the
// window's class, the desktop's fullscreen, the memory shared with the
// server, the connection's events): its display connection and its
// window. None where SDL shows the window through another video driver
// (Wayland).
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <optional>

namespace kelpo {

struct X11Window {
  Display* display;
  Window window;
};

std::optional<X11Window> X11WindowOf(SDL_Window* window);

}  // namespace kelpo
