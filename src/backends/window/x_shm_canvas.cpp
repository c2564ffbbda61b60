#include "backends/window/x_shm_canvas.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <bit>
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

// Where a channel of 8 bits sits in a pixel; -1 when the mask is not 8 bits
// in a row.
int ChannelShift(unsigned long mask) {
  if (mask == 0) return -1;
  const int shift = std::countr_zero(mask);
  return (mask >> shift) == 0xFF ? shift : -1;
}

// The bits each pixel of a window of this depth takes in an image.
int BitsPerPixel(Display* display, int depth) {
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  return bits;
}

}  // namespace

struct XShmCanvas::Segment {
  XShmSegmentInfo info{};
};

std::unique_ptr<XShmCanvas> XShmCanvas::For(SDL_Window* window) {
  std::unique_ptr<XShmCanvas> canvas(new XShmCanvas(window));
  PixelSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  if (!canvas->Make(size)) return nullptr;
  return canvas;
}

XShmCanvas::XShmCanvas(SDL_Window* window) : window_(window) {}

XShmCanvas::~XShmCanvas() { Release(true); }

std::optional<PixelSize> XShmCanvas::Prepare() {
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  if (!Make(size)) return std::nullopt;
  // Shown anew: the server blacks the window, and the black parts of the
  // picture need neither scaling nor sending (the first picture is a black
  // screen but for the cursor).
  black_ = true;
  return size;
}

bool XShmCanvas::Make(PixelSize size) {
  if (pixels_ != nullptr && size == size_) return true;
  Release(true);
  if (size.width <= 0 || size.height <= 0) return false;
  const std::optional<X11Window> x11 = X11WindowOf(window_);
  if (!x11) return false;
  Display* display = x11->display;
  if (!XShmQueryExtension(display)) return false;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, x11->window, &attributes) == 0) return false;
  // Pixels of 32 bits in the program's own byte order, 8 bits a channel.
  const ChannelShifts shifts{ChannelShift(attributes.visual->red_mask),
                             ChannelShift(attributes.visual->green_mask),
                             ChannelShift(attributes.visual->blue_mask)};
  const int host_order = SDL_BYTEORDER == SDL_BIG_ENDIAN ? MSBFirst : LSBFirst;
  if (shifts.red < 0 || shifts.green < 0 || shifts.blue < 0 || ImageByteOrder(display) != host_order ||
      BitsPerPixel(display, attributes.depth) != 32) {
    return false;
  }
  const size_t capacity = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
  auto segment = std::make_unique<Segment>();
  XShmSegmentInfo* info = &segment->info;
  info->shmid = shmget(IPC_PRIVATE, capacity * sizeof(uint32_t), IPC_CREAT | 0600);
  void* memory = info->shmid >= 0 ? shmat(info->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (memory == reinterpret_cast<void*>(-1)) {
    if (info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
    return false;
  }
  info->shmaddr = static_cast<char*>(memory);
  info->readOnly = True;
  attach_refused = false;
  XErrorHandler previous = XSetErrorHandler(NoteRefusal);
  const bool attached = XShmAttach(display, info) && XSync(display, False) && !attach_refused;
  XSetErrorHandler(previous);
  // Freed once both sides let go of it.
  shmctl(info->shmid, IPC_RMID, nullptr);
  display_ = display;
  x_window_ = x11->window;
  segment_ = std::move(segment);
  if (!attached) {
    Release(false);
    return false;
  }
  // Its foreground blacks the window.
  XGCValues values;
  values.foreground = BlackPixel(display, DefaultScreen(display));
  values.graphics_exposures = False;
  gc_ = XCreateGC(display, x_window_, GCForeground | GCGraphicsExposures, &values);
  pixels_ = static_cast<uint32_t*>(memory);
  ring_ = StagingRing(capacity);
  answers_.emplace(display);
  depth_ = attributes.depth;
  shifts_ = shifts;
  size_ = size;
  return true;
}

void XShmCanvas::Release(bool tell_server) {
  if (tell_server && display_ != nullptr) {
    if (gc_ != nullptr) XFreeGC(display_, gc_);
    if (segment_) XShmDetach(display_, &segment_->info);
  }
  if (segment_) shmdt(segment_->info.shmaddr);
  display_ = nullptr;
  gc_ = nullptr;
  segment_.reset();
  pixels_ = nullptr;
  ring_ = StagingRing();
  size_ = {};
  parts_.clear();
  black_ = false;
  populated_ = false;
  answers_.reset();
  stalled_ = false;
  dropped_ = false;
}

WindowPixels XShmCanvas::Room(PixelRect rect) {
  if (stalled_ && answers_->HandledAll(0)) {
    // It has read all it was handed: the memory is free from its start.
    stalled_ = false;
    ring_ = StagingRing(ring_.CapacityPixels());
    parts_.clear();
  }
  if (stalled_) {
    dropped_ = true;
    return {};
  }
  const size_t need = static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height);
  if (need > ring_.CapacityPixels()) return {};
  const StagingRing::Room room = ring_.Take(need);
  if (room.before == StagingRing::Before::kHandOverAndRead) Send();
  if (room.before != StagingRing::Before::kNothing && !answers_->HandledAll(kServerAnswerWaitMs)) {
    stalled_ = true;
  }
  if (stalled_) {
    // The server may still read any part of the memory: nothing is
    // painted into it until it answers, and this frame is not shown.
    dropped_ = true;
    return {};
  }
  parts_.push_back({rect, room.offset_pixels});
  return {pixels_ + room.offset_pixels, rect.width, rect.x, rect.y};
}

bool XShmCanvas::HandOver() {
  // A server that does not read what it was sent would hold the program
  // at the flush: the frame is not shown, and the memory waits for the
  // server's answer before it is painted again.
  if (!dropped_ && !answers_->CanSend()) {
    dropped_ = true;
    stalled_ = true;
  }
  if (dropped_) {
    dropped_ = false;
    parts_.clear();
    black_ = false;
    return false;
  }
  Send();
  ring_.HandedOver();
  if (!populated_) {
    // The memory's pages are taken at once, after the first picture so as
    // not to hold it up, rather than by a fault each as the frames first
    // reach them over the first minute of the show. A kernel before 5.14
    // refuses, and they still come as they are reached.
    populated_ = true;
    madvise(pixels_, ring_.CapacityPixels() * sizeof(uint32_t), MADV_POPULATE_WRITE);
  }
  return true;
}

void XShmCanvas::Send() {
  if (parts_.empty() && !black_) return;
  xcb_connection_t* connection = XGetXCBConnection(display_);
  const auto gc = static_cast<xcb_gcontext_t>(XGContextFromGC(gc_));
  if (black_) {
    const xcb_rectangle_t whole{0, 0, static_cast<uint16_t>(size_.width),
                                static_cast<uint16_t>(size_.height)};
    xcb_poly_fill_rectangle(connection, static_cast<xcb_drawable_t>(x_window_), gc, 1, &whole);
  }
  const auto segment = static_cast<xcb_shm_seg_t>(segment_->info.shmseg);
  for (const Part& part : parts_) {
    const PixelRect& r = part.rect;
    const auto width = static_cast<uint16_t>(r.width);
    const auto height = static_cast<uint16_t>(r.height);
    xcb_shm_put_image(connection, static_cast<xcb_drawable_t>(x_window_), gc, width, height, 0, 0, width,
                      height, static_cast<int16_t>(r.x), static_cast<int16_t>(r.y),
                      static_cast<uint8_t>(depth_), XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment,
                      static_cast<uint32_t>(part.offset_pixels * sizeof(uint32_t)));
  }
  parts_.clear();
  black_ = false;
  // Xlib's flush would also read the connection, twice; what comes in is
  // read when the program next looks at its events.
  xcb_flush(connection);
}

}  // namespace kelpo
