// How often the window shows a new frame, by the screen it shows.
#pragma once

#include <cstdint>

namespace kelpo {

struct WindowFrames {
  // The text screen (the text show, the help, the reports) at the display's
  // refresh: its typing and blinking keep every refresh's change.
  int64_t text_us;
  // The graphics show at most kMaxGraphicsHz, as desktop screen savers
  // draw: each present costs the program and the display server a wake-up
  // whatever it carries, and at a refresh of 60 those wake-ups alone cost
  // more than a whole light saver. The refresh is divided by a whole number,
  // so that each frame stays on the display for as many refreshes as the
  // next.
  int64_t graphics_us;

  static constexpr int kMaxGraphicsHz = 30;
};

// refresh_hz > 0: the display's refresh rate.
WindowFrames WindowFramesFor(int refresh_hz);

}  // namespace kelpo
