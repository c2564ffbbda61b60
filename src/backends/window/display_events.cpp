#include "backends/window/display_events.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <optional>

#include "backends/window/x11_window.h"

namespace kelpo {

namespace {

// SDL handles some things on its own timers while it pumps (a focus change
// it holds back, the desktop's screen saver kept off): it pumps at least
// this often.
constexpr int64_t kPumpAtLeastUs = 250'000;
// The backend offers to pump at every step of the program, many times in
// the moment it runs ahead to its next frame: the connection is read at
// most this often, unless a sleep was woken by it.
constexpr int64_t kReadAtMostUs = 1000;

}  // namespace

void DisplayEvents::Watch(SDL_Window* window) {
  display_ = nullptr;
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return;
  display_ = x11->display;
  fd_ = ConnectionNumber(x11->display);
}

bool DisplayEvents::Wait(int64_t wait_us, int keys_fd) {
  const int wait_ms = static_cast<int>(std::max<int64_t>((wait_us + 999) / 1000, 1));
  if (display_ == nullptr) return SDL_WaitEventTimeout(nullptr, wait_ms) != 0;
  Display* display = display_;
  // What SDL asked of the server since it last flushed goes out first; the
  // flush also reads what has come, which must not be slept through.
  XFlush(display);
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAlready) > 0) return true;
  pollfd watched[2] = {{fd_, POLLIN, 0}, {keys_fd, POLLIN, 0}};
  const bool came = poll(watched, keys_fd >= 0 ? 2 : 1, wait_ms) > 0;
  woken_ = came && watched[0].revents != 0;
  // A sleep that the connection did not end has looked at it as it ended.
  looked_ = !woken_;
  return came;
}

bool DisplayEvents::ShouldPump(int64_t now_us) {
  if (display_ == nullptr) return true;
  Display* display = display_;
  if (looked_) {
    read_us_ = now_us;
    looked_ = false;
  }
  bool pump =
      woken_ || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(display, QueuedAlready) > 0;
  if (!pump && now_us - read_us_ >= kReadAtMostUs) {
    read_us_ = now_us;
    pump = now_us - pumped_us_ >= kPumpAtLeastUs || XEventsQueued(display, QueuedAfterReading) > 0;
  }
  if (pump) {
    woken_ = false;
    pumped_us_ = now_us;
  }
  return pump;
}

}  // namespace kelpo
