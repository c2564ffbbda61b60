// What a backend does for the emulated PC: bring the user's keys in, keep
// wall time in step with program time, and show the screens. Backends are
// thin: the screens, the palette and the keyboard live in the Pc.
#pragma once

#include <cstdint>

namespace kelpo {

class Pc;

class Backend {
 public:
  virtual ~Backend() = default;

  // At every step boundary: take input events into pc.keyboard, sleep if
  // program time runs ahead of wall time, present the screen when a frame is
  // due. Must be cheap: it runs millions of times a minute.
  virtual void Poll(Pc& pc) = 0;
  // The program waits for a key (help screen, a page prompt): block until
  // input comes or up to wait_us of program time passes (longer, up to a
  // second, where nothing but a key can change what is shown: a wait that
  // wakes for nothing costs the user's machine). Program time advances by
  // what was waited.
  virtual void WaitForInput(Pc& pc, int64_t wait_us) = 0;
  // SetTextMode or SetGraphicsMode changed the display mode.
  virtual void ModeChanged(Pc& pc) = 0;
  // The text-mode show begins: it draws until a key ends it. A backend with
  // nowhere to show it ends the program here (ProgramEnded), as it does for
  // the graphics show at its mode change.
  virtual void TextShowStarting(Pc& /*pc*/) {}
  // The program ends: show the last screen as it stands and give back the
  // display (terminal state, window) as it was found.
  virtual void ProgramEnding(Pc& pc, int exit_code) = 0;
};

// Keys that come in beside the backend that shows the run: the terminal a
// window was started from, whose keys count as the window's own. The
// backend that shows the run takes them and wakes its sleeps for them.
class KeySource {
 public:
  virtual ~KeySource() = default;

  // Takes the keys that have come, without waiting and without showing
  // anything.
  virtual void TakeKeys(Pc& pc) = 0;
  // What to sleep on for TakeKeys: the descriptor whose input brings keys
  // (-1: none can come), and whether the keys must also be looked for on a
  // timer (part of a key sequence waits for the rest, or the keys come from
  // nothing one can wait on).
  struct Watch {
    int fd = -1;
    bool timed = true;
  };
  virtual Watch WatchKeys() const = 0;
};

}  // namespace kelpo
