// The window's canvas on Wayland: the picture handed to the compositor in
// buffers of memory shared with it, attached to SDL's own surface with only
// the changed rectangles marked as damaged.
//
// SDL gives a Wayland window no framebuffer, and its renderer draws the
// whole window through OpenGL at every frame: on a machine without a
// graphics processor, in software, a third of a core. Here the picture is
// painted into a canvas of the program's, and each frame copies only what
// changed into a buffer the compositor has let go of. The compositor may
// read a buffer until it releases it, so there are two, taken in turn (see
// BufferTurns).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/window/buffer_turns.h"
#include "backends/window/memory_canvas.h"
#include "picture/picture_fit.h"

struct wl_buffer;
struct wl_display;
struct wl_event_queue;
struct wl_shm;
struct wl_surface;

namespace kelpo {

class WaylandCanvas : public MemoryCanvas {
 public:
  // The canvas for the Wayland surface behind window; nullptr where none
  // can be had (not Wayland, no shared memory).
  static std::unique_ptr<WaylandCanvas> For(SDL_Window* window);
  WaylandCanvas(const WaylandCanvas&) = delete;
  WaylandCanvas& operator=(const WaylandCanvas&) = delete;
  ~WaylandCanvas() override { Free(); }

  std::optional<PixelSize> Prepare() override;
  void Forget() override;

  // Called by the compositor's release of a buffer.
  void Released(wl_buffer* buffer);

 private:
  explicit WaylandCanvas(SDL_Window* window) : window_(window) {}
  // A canvas of 32-bit pixels of the window's size, kept while the size
  // stays; nullptr where none can be had.
  SDL_Surface* Make();
  void Free();
  // Shows the canvas with the rectangles changed; false when the
  // compositor holds every buffer still, and so nothing was shown.
  bool Show(const std::vector<SDL_Rect>& rects) override;

  struct Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    bool busy = false;
  };
  // Connects to the compositor's shared memory on a queue of this canvas's
  // own, so that SDL's handling of its events is not disturbed.
  bool Connect(wl_display* display);
  // The number of a buffer the compositor does not hold; -1 when none.
  int FreeBuffer();
  void DropBuffers(bool tell_compositor);

  SDL_Window* window_;
  wl_display* display_ = nullptr;
  wl_surface* surface_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_shm* shm_ = nullptr;
  std::array<Buffer, 2> buffers_{};
  std::optional<BufferTurns> turns_;
  std::vector<PixelRect> changed_;
  void* memory_ = nullptr;
  size_t memory_bytes_ = 0;
  SdlPtr<SDL_Surface> canvas_;
  PixelSize size_;
};

}  // namespace kelpo
