// Memory shared with the X server, through which the window's changed
// rectangles are handed over without waiting for the server.
//
// SDL's own present of the window surface shows its shared-memory image and
// then waits for the server's answer, so that the image is not painted again
// while the server still reads it: each frame woke the program twice. Here
// nothing waits for a frame. The window itself keeps the picture; the memory
// holds only the rectangles of the frames on their way, each rectangle's
// rows one after another, the next frame's after the last frame's. So a
// frame writes and the server reads a few pages that stay in the caches,
// where rows of a whole window's canvas each lay on a page of their own.
// Only when the memory is used up and begins again from the start does the
// program wait for the server to have read what it handed over, about once
// a second (see StagingRing), and then a fifth of a second at most: a
// server that does not answer (stopped) has its frames dropped until it
// does, so that the program and its keys go on.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/window/staging_ring.h"
#include "backends/window/window_canvas.h"
#include "backends/window/x_server_answers.h"

// Xlib's graphics context, named so that this header needs no Xlib.
struct _XGC;  // NOLINT(bugprone-reserved-identifier): Xlib's own name

namespace kelpo {

class XShmCanvas : public WindowCanvas {
 public:
  // Shared memory for the X window behind window, with room for the whole
  // window's 32-bit pixels; nullptr where none can be had (not X11, a
  // server on another machine, a visual of other pixels).
  static std::unique_ptr<XShmCanvas> For(SDL_Window* window);
  XShmCanvas(const XShmCanvas&) = delete;
  XShmCanvas& operator=(const XShmCanvas&) = delete;
  ~XShmCanvas() override;

  // The memory for the window's size now (kept while the size stays), and
  // the whole window blacked by the server at the next hand-over.
  std::optional<PixelSize> Prepare() override;
  bool DisplayBlacks() const override { return true; }
  ChannelShifts Shifts() const override { return shifts_; }
  // Room for the pixels of a rectangle of the window, rect.width a row; a
  // frame may be staged before its time.
  WindowPixels Room(PixelRect rect) override;
  bool HasWork() const override { return !parts_.empty() || black_ || dropped_; }
  // Hands every rectangle staged since the last hand-over to the window;
  // false when the frame was not shown, the server not keeping up.
  bool HandOver() override;
  void Forget() override { Release(false); }

 private:
  explicit XShmCanvas(SDL_Window* window);
  // The memory for a window of size; false where none can be had.
  bool Make(PixelSize size);
  void Release(bool tell_server);
  // Sends the requests for what was staged (and the blacking) and flushes
  // them.
  void Send();

  // A rectangle staged, and where its pixels begin in the memory.
  struct Part {
    PixelRect rect;
    size_t offset_pixels = 0;
  };
  // The memory and the server's name for it.
  struct Segment;

  SDL_Window* window_;
  _XDisplay* display_ = nullptr;
  unsigned long x_window_ = 0;
  _XGC* gc_ = nullptr;
  std::unique_ptr<Segment> segment_;
  uint32_t* pixels_ = nullptr;
  StagingRing ring_;
  int depth_ = 0;
  ChannelShifts shifts_;
  PixelSize size_;
  // The rectangles staged since they were last sent.
  std::vector<Part> parts_;
  bool black_ = false;
  // Whether the memory's pages were all taken.
  bool populated_ = false;
  std::optional<XServerAnswers> answers_;
  // The server has not answered whether it read what it was handed: the
  // memory is not painted again until it does.
  bool stalled_ = false;
  // A rectangle of this frame found no room: the frame is not shown.
  bool dropped_ = false;
};

}  // namespace kelpo
