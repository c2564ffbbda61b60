#include "backends/window/desktop_fullscreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

#include "backends/window/x11_window.h"

namespace kelpo {

namespace {

// The items of a property of a window that is a list of type, or none.
class PropertyItems {
 public:
  PropertyItems(Display* display, Window window, const char* name, Atom type) {
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return;
    Atom actual_type = None;
    int format = 0;
    unsigned long after = 0;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual_type, &format, &count_,
                           &after, &data_) != Success ||
        actual_type != type || format != 32) {
      count_ = 0;
    }
  }
  ~PropertyItems() {
    if (data_ != nullptr) XFree(data_);
  }
  PropertyItems(const PropertyItems&) = delete;
  PropertyItems& operator=(const PropertyItems&) = delete;

  unsigned long Count() const { return count_; }
  // Items of format 32 come as longs, whatever their type.
  unsigned long Item(unsigned long i) const { return reinterpret_cast<const unsigned long*>(data_)[i]; }

 private:
  unsigned char* data_ = nullptr;
  unsigned long count_ = 0;
};

}  // namespace

DesktopFullscreen ReadDesktopFullscreen(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return DesktopFullscreen::kUnknown;
  Display* display = x11->display;
  // A window manager that follows the desktop conventions names a window of
  // its own on the root window, and that window names itself; a name left
  // behind by a manager that has gone names no window.
  const PropertyItems manager(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (manager.Count() == 0) return DesktopFullscreen::kNoWindowManager;
  const PropertyItems check(display, manager.Item(0), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.Count() == 0 || check.Item(0) != manager.Item(0)) return DesktopFullscreen::kNoWindowManager;
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  const PropertyItems state(display, x11->window, "_NET_WM_STATE", XA_ATOM);
  for (unsigned long i = 0; i < state.Count(); ++i) {
    if (state.Item(i) == fullscreen) return DesktopFullscreen::kOn;
  }
  return DesktopFullscreen::kOff;
}

}  // namespace kelpo
