#include "backends/window/display_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <optional>

#include "backends/window/x11_window.h"

namespace kelpo {

namespace {

// The connection broke: Xlib would print its own text; the backend says it
// in one line of its own instead.
int QuietIoError(Display* /*display*/) { return 0; }

// Called by Xlib after the connection broke, in place of its exit(1); Xlib
// then answers every call on the display without the server.
void MarkLost(Display* /*display*/, void* lost) { *static_cast<bool*>(lost) = true; }

// Requests on a window that another client destroyed fail until the
// backend has seen it go (its DestroyNotify); Xlib's default would print
// them and end the process.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) { return 0; }

}  // namespace

void QuietXErrors() {
  XSetIOErrorHandler(QuietIoError);
  XSetErrorHandler(IgnoreXError);
}

void DisplayWatch::Watch(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  // SDL put a handler of its own in place of the one above as it opened
  // the display.
  QuietXErrors();
  XSetIOErrorExitHandler(x11->display, MarkLost, &lost_);
  x_window_ = x11->window;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void DisplayWatch::TakeSystemEvent(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message.msg.x11.event;
  if (event.type == DestroyNotify && event.xdestroywindow.window == x_window_) lost_ = true;
}

}  // namespace kelpo
