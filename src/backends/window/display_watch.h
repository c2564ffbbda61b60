// Notices when the window's display goes away under the run: the X server
// ends or closes the connection (the server killed, `xkill`, a session
// ending), or another client destroys the window. Xlib's own answer to
// either is its error text and exit code 1; the watch takes both over, so
// the backend can give the terminal back and end with a line of its own.
#pragma once

#include <SDL.h>

namespace kelpo {

// Xlib's handlers of X errors and of a broken connection print their own
// text and end the process. Before the first request to an X server (SDL
// opening its video), quiet ones take their place, so that a window that
// names none, or goes away, is told in a line of the program's own.
void QuietXErrors();

class DisplayWatch {
 public:
  DisplayWatch() = default;
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

  // Watches the X connection and the X window behind an SDL window (nothing
  // on other video drivers). Asks SDL for the system's window events, which
  // TakeSystemEvent then reads.
  void Watch(SDL_Window* window);
  // The window is about to be closed by the backend itself.
  void Unwatch() { x_window_ = 0; }
  // A window event of the system: the window destroyed from outside.
  void TakeSystemEvent(const SDL_SysWMmsg& message);

  // The display is gone: nothing more can be shown or read on it, and the
  // SDL objects on it must not be closed (closing talks to the server).
  bool Lost() const { return lost_; }

 private:
  // Set by Xlib when the connection breaks, through the exit handler it
  // calls instead of ending the process.
  bool lost_ = false;
  unsigned long x_window_ = 0;
};

}  // namespace kelpo
