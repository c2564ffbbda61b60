// Waits for the window's events on X11 by the display connection itself.
//
// SDL's own wait and its event pump read the connection a dozen times and
// more at every look, so a frame's sleep and its look at the keys cost more
// than the frame's drawing. Here a sleep is one poll of the connection, and
// SDL is asked to pump only when the connection has brought something (or
// once in a while, for what SDL does on a timer of its own).
#pragma once

#include <SDL.h>

#include <cstdint>

// Xlib's Display, named so that this header needs no Xlib.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name

namespace kelpo {

class DisplayEvents {
 public:
  // The X connection behind window; none on other video drivers, where
  // SDL's own wait and pump are used.
  void Watch(SDL_Window* window);
  void Unwatch() { display_ = nullptr; }

  // Whether a sleep waits on the connection itself, and so can wait on
  // another descriptor too.
  bool WaitsOnConnection() const { return display_ != nullptr; }
  // Sleeps until the display has something to read, keys_fd has input (when
  // the sleep waits on the connection; -1: none), or wait_us pass; whether
  // something came.
  bool Wait(int64_t wait_us, int keys_fd = -1);
  // Whether SDL should pump its events now (wall time now_us): the
  // connection brought some, or SDL has not pumped for a while.
  bool ShouldPump(int64_t now_us);

 private:
  _XDisplay* display_ = nullptr;
  int fd_ = -1;
  // The last sleep ended because the connection brought something.
  bool woken_ = false;
  // The last sleep ran to its end: the connection was read then, and need
  // not be read again for a while.
  bool looked_ = false;
  int64_t read_us_ = 0;
  int64_t pumped_us_ = 0;
};

}  // namespace kelpo
