// Stands in for a screen saver's settings dialog with its small preview: a
// window on the X display that a display mode is handed to draw in.
//   saver_host WIDTH HEIGHT   makes and shows the window, prints its id, then
//                             reads lines "WIDTH HEIGHT" from stdin and
//                             resizes the window to each; ends at the end of
//                             stdin
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: saver_host WIDTH HEIGHT\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("saver_host: cannot open the display\n", stderr);
    return 1;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, std::atoi(argv[1]),
                                            std::atoi(argv[2]), 0, 0, 0);
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  unsigned width = 0, height = 0;
  while (std::scanf("%u %u", &width, &height) == 2) {
    XResizeWindow(display, window, width, height);
    XSync(display, False);
  }
  XCloseDisplay(display);
  return 0;
}
