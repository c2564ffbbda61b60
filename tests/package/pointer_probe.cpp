// Tells whether the mouse pointer can be seen where it is on an X display:
// prints "hidden" when the cursor image there is wholly transparent (what
// a program shows to hide the pointer over its window), else "shown".
// Exit code 1 when the display or its XFIXES extension cannot be used.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("pointer_probe: cannot open the display\n", stderr);
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    std::fputs("pointer_probe: the display has no XFIXES\n", stderr);
    return 1;
  }
  XFixesCursorImage* cursor = XFixesGetCursorImage(display);
  if (cursor == nullptr) {
    std::fputs("pointer_probe: no cursor image\n", stderr);
    return 1;
  }
  bool visible = false;
  for (int i = 0; i < cursor->width * cursor->height; ++i) {
    // Each pixel is ARGB with its alpha in the top byte.
    if ((cursor->pixels[i] >> 24 & 0xFF) != 0) visible = true;
  }
  std::puts(visible ? "shown" : "hidden");
  XFree(cursor);
  XCloseDisplay(display);
  return 0;
}
