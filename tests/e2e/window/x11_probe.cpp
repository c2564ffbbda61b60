// Looks at a window on an X display from outside, as a user would see it:
//   x11_probe pixel WINDOW X Y      prints the colour at X,Y as RRGGBB
//   x11_probe grab WINDOW FILE.png  writes the window's picture
//   x11_probe close WINDOW          asks the window to close, as a desktop's
//                                   close button does (WM_DELETE_WINDOW)
//   x11_probe colours WINDOW Y      prints the colours on row Y, one a line
//   x11_probe first-rows WINDOW RRGGBB...
//                                   prints for each colour the first row
//                                   with a pixel within 2 levels a channel
//                                   of it (a terminal's rounding), or -1
//   x11_probe fullscreen-request WINDOW SECONDS
//                                   waits for the window to ask the desktop
//                                   for fullscreen or back (what a window
//                                   manager would act on); prints "on" or
//                                   "off" for each request, exits after the
//                                   first
// WINDOW is a window id as xdotool prints it. Exit code 1 on any failure.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <sys/select.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "x11_probe: %s\n", what);
  return 1;
}

// The colour of one pixel of an image as 0xRRGGBB.
unsigned long Rgb(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  const auto channel = [pixel](unsigned long mask) {
    int shift = 0;
    while (mask != 0 && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return ((pixel >> shift) & mask) * 255 / (mask == 0 ? 1 : mask);
  };
  return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: x11_probe pixel|grab|close|colours|fullscreen-request WINDOW ...");
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Fail("cannot open the display");
  const Window window = std::strtoul(argv[2], nullptr, 0);
  const std::string command = argv[1];
  if (command == "close") {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event)) return Fail("cannot send");
    XSync(display, False);
    return 0;
  }
  if (command == "fullscreen-request" && argc == 4) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::puts("listening");
    std::fflush(stdout);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    timeval left{std::atoi(argv[3]), 0};
    const int fd = ConnectionNumber(display);
    for (;;) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.window == window &&
            event.xclient.message_type == state &&
            (static_cast<Atom>(event.xclient.data.l[1]) == fullscreen ||
             static_cast<Atom>(event.xclient.data.l[2]) == fullscreen)) {
          std::puts(event.xclient.data.l[0] == 1 ? "on" : "off");
          return 0;
        }
      }
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      if (select(fd + 1, &readable, nullptr, nullptr, &left) <= 0) return Fail("no request came");
    }
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return Fail("no such window");
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return Fail("cannot read the window");
  if (command == "pixel" && argc == 5) {
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) return Fail("off the window");
    std::printf("%06lX\n", Rgb(image, x, y));
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
  }
  if (command == "first-rows" && argc >= 4) {
    for (int arg = 3; arg < argc; ++arg) {
      const unsigned long want = std::strtoul(argv[arg], nullptr, 16);
      const auto near = [want](unsigned long rgb) {
        for (const int shift : {16, 8, 0}) {
          const long have = static_cast<long>((rgb >> shift) & 0xFF);
          const long wanted = static_cast<long>((want >> shift) & 0xFF);
          if (std::labs(have - wanted) > 2) return false;
        }
        return true;
      };
      int first = -1;
      for (int y = 0; y < attributes.height && first < 0; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
          if (near(Rgb(image, x, y))) {
            first = y;
            break;
          }
        }
      }
      std::printf("%d\n", first);
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
  }
  if (command == "colours" && argc == 4) {
    const int y = std::atoi(argv[3]);
    if (y < 0 || y >= attributes.height) return Fail("off the window");
    std::set<unsigned long> colours;
    for (int x = 0; x < attributes.width; ++x) colours.insert(Rgb(image, x, y));
    for (const unsigned long rgb : colours) std::printf("%06lX\n", rgb);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
  }
  if (command == "grab" && argc == 4) {
    FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) return Fail("cannot write the picture");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) return Fail("cannot write PNG");
    png_init_io(png, out);
    png_set_IHDR(png, info, attributes.width, attributes.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(attributes.width) * 3);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long rgb = Rgb(image, x, y);
        row[x * 3] = static_cast<png_byte>(rgb >> 16);
        row[x * 3 + 1] = static_cast<png_byte>((rgb >> 8) & 0xFF);
        row[x * 3 + 2] = static_cast<png_byte>(rgb & 0xFF);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return 0;
  }
  return Fail("unknown command");
}
