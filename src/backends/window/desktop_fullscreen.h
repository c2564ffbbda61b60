// Whether the window is fullscreen as the desktop has it, read from the
// window itself: a window manager may put it in or out of fullscreen on its
// own (a title-bar button, a key of its own, wmctrl), and SDL2 does not take
// that into the window's flags, so Alt+Enter must not trust them.
#pragma once

#include <SDL.h>

namespace kelpo {

enum class DesktopFullscreen {
  kOn,
  kOff,
  // An X display with no window manager: nobody acts on a fullscreen
  // request, so the window must cover the screen by itself.
  kNoWindowManager,
  // Not an X11 window: SDL's flags are all there is.
  kUnknown,
};

DesktopFullscreen ReadDesktopFullscreen(SDL_Window* window);

}  // namespace kelpo
