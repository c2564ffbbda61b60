#include "backends/window/x_server_answers.h"

#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>

namespace kelpo {

XServerAnswers::~XServerAnswers() {
  if (asked_) xcb_discard_reply(XGetXCBConnection(display_), *asked_);
}

bool XServerAnswers::CanSend() const {
  pollfd out{ConnectionNumber(display_), POLLOUT, 0};
  return poll(&out, 1, 0) > 0 && (out.revents & POLLOUT) != 0;
}

bool XServerAnswers::HandledAll(int wait_ms) {
  xcb_connection_t* connection = XGetXCBConnection(display_);
  if (asked_) {
    wait_ms = 0;
  } else {
    // A server that reads nothing could not even be asked.
    if (!CanSend()) return false;
    // The cheapest request with an answer; the server answers requests in
    // the order they came.
    asked_ = xcb_get_input_focus(connection).sequence;
    xcb_flush(connection);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, *asked_, &reply, &error) != 0) {
      std::free(reply);
      std::free(error);
      asked_.reset();
      // Events read along with the answer go where the window's sleep
      // looks for them.
      XEventsQueued(display_, QueuedAfterReading);
      return xcb_connection_has_error(connection) == 0;
    }
    const auto left_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
            .count();
    if (left_ms <= 0) return false;
    pollfd in{ConnectionNumber(display_), POLLIN, 0};
    poll(&in, 1, static_cast<int>(left_ms));
  }
}

}  // namespace kelpo
