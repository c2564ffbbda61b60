#include "backends/window/x_shm_canvas.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <optional>

#include "backends/window/x11_window.h"

namespace kelpo {

namespace {

// Set when the server refuses the shared memory (a server on another
// machine cannot reach it).
bool attach_refused = false;
int NoteRefusal(Display* /*display*/, XErrorEvent* /*error*/) {
  attach_refused = true;
  return 0;
}

}  // namespace

SDL_Surface* XShmCanvas::Make(SDL_Window* window, PixelSize size) {
  if (surface_ != nullptr && size == size_) return surface_;
  Free();
  if (size.width <= 0 || size.height <= 0) return nullptr;
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return nullptr;
  Display* display = x11->display;
  if (!XShmQueryExtension(display)) return nullptr;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x11->window, &attributes) == 0) return nullptr;
  auto* segment = new XShmSegmentInfo{};
  XImage* image = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                                  nullptr, segment, static_cast<unsigned>(size.width),
                                  static_cast<unsigned>(size.height));
  const int host_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  if (image == nullptr || image->bits_per_pixel != 32 || image->byte_order != host_order) {
    if (image != nullptr) XDestroyImage(image);
    delete segment;
    return nullptr;
  }
  segment->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * size.height, IPC_CREAT | 0600);
  void* memory = segment->shmid >= 0 ? shmat(segment->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (memory == reinterpret_cast<void*>(-1)) {
    if (segment->shmid >= 0) shmctl(segment->shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    delete segment;
    return nullptr;
  }
  segment->shmaddr = image->data = static_cast<char*>(memory);
  segment->readOnly = False;
  attach_refused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  const bool attached = XShmAttach(display, segment) && XSync(display, False) && !attach_refused;
  XSetErrorHandler(previous);
  // Freed once both sides let go of it.
  shmctl(segment->shmid, IPC_RMID, nullptr);
  display_ = display;
  window_ = x11->window;
  image_ = image;
  segment_ = segment;
  if (!attached) {
    Release(false);
    return nullptr;
  }
  gc_ = XCreateGC(display, window_, 0, nullptr);
  surface_ = SDL_CreateRGBSurfaceFrom(memory, size.width, size.height, 32, image->bytes_per_line,
                                      static_cast<Uint32>(image->red_mask), static_cast<Uint32>(image->green_mask),
                                      static_cast<Uint32>(image->blue_mask), 0);
  if (surface_ == nullptr) {
    Free();
    return nullptr;
  }
  size_ = size;
  return surface_;
}

void XShmCanvas::Free() { Release(true); }

void XShmCanvas::Forget() { Release(false); }

void XShmCanvas::Release(bool tell_server) {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  auto* display = static_cast<Display*>(display_);
  auto* segment = static_cast<XShmSegmentInfo*>(segment_);
  if (tell_server && display != nullptr) {
    if (gc_ != nullptr) XFreeGC(display, static_cast<GC>(gc_));
    if (segment != nullptr) XShmDetach(display, segment);
  }
  if (image_ != nullptr) {
    auto* image = static_cast<XImage*>(image_);
    // The pixels are the shared memory, let go of below.
    image->data = nullptr;
    XDestroyImage(image);
  }
  if (segment != nullptr) {
    shmdt(segment->shmaddr);
    delete segment;
  }
  display_ = nullptr;
  gc_ = nullptr;
  image_ = nullptr;
  segment_ = nullptr;
  size_ = {};
}

void XShmCanvas::Put(const std::vector<SDL_Rect>& rects) {
  auto* display = static_cast<Display*>(display_);
  for (const SDL_Rect& r : rects) {
    XShmPutImage(display, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), r.x, r.y, r.x, r.y,
                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
  }
  XFlush(display);
}

}  // namespace kelpo
