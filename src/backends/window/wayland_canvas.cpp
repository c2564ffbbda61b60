#include "backends/window/wayland_canvas.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

namespace kelpo {

namespace {

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t /*version*/) {
  auto** shm = static_cast<wl_shm**>(data);
  if (*shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
    *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  }
}
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

void OnRelease(void* data, wl_buffer* buffer) { static_cast<WaylandCanvas*>(data)->Released(buffer); }
const wl_buffer_listener kBufferListener{OnRelease};

}  // namespace

bool WaylandCanvas::Connect(wl_display* display) {
  if (display_ == display && shm_ != nullptr) return true;
  if (display_ != nullptr) Free();
  display_ = display;
  queue_ = wl_display_create_queue(display);
  if (queue_ == nullptr) return false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(registry), queue_);
  wl_registry_add_listener(registry, &kRegistryListener, &shm_);
  wl_display_roundtrip_queue(display, queue_);
  wl_registry_destroy(registry);
  return shm_ != nullptr;
}

std::unique_ptr<WaylandCanvas> WaylandCanvas::For(SDL_Window* window) {
  std::unique_ptr<WaylandCanvas> canvas(new WaylandCanvas(window));
  if (canvas->Make() == nullptr) return nullptr;
  return canvas;
}

std::optional<PixelSize> WaylandCanvas::Prepare() {
  // Tried again at the next present.
  SDL_Surface* canvas = Make();
  if (canvas == nullptr) return std::nullopt;
  return PaintInto(canvas);
}

SDL_Surface* WaylandCanvas::Make() {
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  if (canvas_ && size == size_) return canvas_.get();
  DropBuffers(true);
  if (size.width <= 0 || size.height <= 0) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  if (!Connect(info.info.wl.display)) return nullptr;
  surface_ = info.info.wl.surface;

  // Both buffers in one piece of memory, black to begin with.
  const int stride = size.width * 4;
  const size_t buffer_bytes = static_cast<size_t>(stride) * size.height;
  const int fd = memfd_create("kelpo-canvas", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  memory_bytes_ = buffer_bytes * buffers_.size();
  void* memory = ftruncate(fd, static_cast<off_t>(memory_bytes_)) == 0
                     ? mmap(nullptr, memory_bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                     : MAP_FAILED;
  if (memory == MAP_FAILED) {
    close(fd);
    memory_bytes_ = 0;
    return nullptr;
  }
  memory_ = memory;
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(memory_bytes_));
  close(fd);
  for (size_t i = 0; i < buffers_.size(); ++i) {
    Buffer& b = buffers_[i];
    b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * buffer_bytes), size.width,
                                         size.height, stride, WL_SHM_FORMAT_XRGB8888);
    b.pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory) + i * buffer_bytes);
    wl_buffer_add_listener(b.buffer, &kBufferListener, this);
  }
  wl_shm_pool_destroy(pool);
  canvas_.reset(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_XRGB8888));
  if (!canvas_) {
    DropBuffers(true);
    return nullptr;
  }
  turns_.emplace(static_cast<int>(buffers_.size()), size);
  size_ = size;
  return canvas_.get();
}

void WaylandCanvas::Released(wl_buffer* buffer) {
  for (Buffer& b : buffers_) {
    if (b.buffer == buffer) b.busy = false;
  }
}

int WaylandCanvas::FreeBuffer() {
  const auto free = [this] {
    for (size_t i = 0; i < buffers_.size(); ++i) {
      if (!buffers_[i].busy) return static_cast<int>(i);
    }
    return -1;
  };
  // The releases read from the connection since (SDL reads it for all).
  wl_display_dispatch_queue_pending(display_, queue_);
  if (const int i = free(); i >= 0) return i;
  // The compositor lets go of the last buffer when it takes the next one:
  // once it has handled all that was sent, one of the two is free.
  wl_display_roundtrip_queue(display_, queue_);
  return free();
}

bool WaylandCanvas::Show(const std::vector<SDL_Rect>& rects) {
  const int i = FreeBuffer();
  if (i < 0) return false;
  Buffer& b = buffers_[static_cast<size_t>(i)];
  changed_.clear();
  for (const SDL_Rect& r : rects) changed_.push_back({r.x, r.y, r.w, r.h});
  turns_->Show(i, static_cast<const uint32_t*>(canvas_->pixels), canvas_->pitch / 4, b.pixels, changed_);
  wl_surface_attach(surface_, b.buffer, 0, 0);
  // What the compositor shows is the last picture: only this frame's
  // rectangles differ from it.
  const bool in_buffer_pixels = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= 4;
  for (const SDL_Rect& r : rects) {
    if (in_buffer_pixels) {
      wl_surface_damage_buffer(surface_, r.x, r.y, r.w, r.h);
    } else {
      wl_surface_damage(surface_, r.x, r.y, r.w, r.h);
    }
  }
  wl_surface_commit(surface_);
  wl_display_flush(display_);
  b.busy = true;
  return true;
}

void WaylandCanvas::DropBuffers(bool tell_compositor) {
  for (Buffer& b : buffers_) {
    if (tell_compositor && b.buffer != nullptr) wl_buffer_destroy(b.buffer);
    b = Buffer{};
  }
  if (memory_ != nullptr) munmap(memory_, memory_bytes_);
  memory_ = nullptr;
  memory_bytes_ = 0;
  canvas_.reset();
  turns_.reset();
  surface_ = nullptr;
  size_ = {};
}

void WaylandCanvas::Free() {
  DropBuffers(true);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (queue_ != nullptr) wl_event_queue_destroy(queue_);
  shm_ = nullptr;
  queue_ = nullptr;
  display_ = nullptr;
}

void WaylandCanvas::Forget() {
  DropBuffers(false);
  shm_ = nullptr;
  queue_ = nullptr;
  display_ = nullptr;
}

}  // namespace kelpo
