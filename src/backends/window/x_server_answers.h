// Whether the X server keeps up with what the window sends it, found out
// without waiting on it longer than the caller allows. A server that stops
// reading (stopped, or hung) must not hold the program: its keys come from
// the terminal too, and End or Ctrl+C typed there must still end the show.
#pragma once

#include <optional>

// Xlib's Display, named so that this header needs no Xlib (whose macros
// would reach every file that includes it).
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name

namespace kelpo {

class XServerAnswers {
 public:
  explicit XServerAnswers(_XDisplay* display) : display_(display) {}
  XServerAnswers(const XServerAnswers&) = delete;
  XServerAnswers& operator=(const XServerAnswers&) = delete;
  ~XServerAnswers();

  // Whether a frame's requests can go out now without waiting for the
  // server to read what was sent before.
  bool CanSend() const;
  // Whether the server has handled everything sent before: asks it, and
  // waits up to wait_ms for the answer. An answer that does not come in
  // time stays awaited, and later calls only look whether it has come, so
  // a server that does not answer holds the program once, not at every
  // frame.
  bool HandledAll(int wait_ms);

 private:
  _XDisplay* display_;
  // The request whose answer is awaited.
  std::optional<unsigned int> asked_;
};

// How long the window waits for the server where it must know that the
// server has read what it was sent: a server that answers does so in a
// few milliseconds, even on a busy machine.
inline constexpr int kServerAnswerWaitMs = 200;

}  // namespace kelpo
