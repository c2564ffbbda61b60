// The window backend's ways in: the backend chooser asks them first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pc/backend.h"

namespace kelpo {

// A window that shows the graphics screen beside the terminal the run was
// started from: the text screen stays in the terminal, and the terminal's
// keys count as the window's own (End, any key, Ctrl+C at once).
class GraphicsWindow : public Backend {
 public:
  // Opens the window, or keeps it open; false, with why in KELPO's words,
  // when it cannot be opened.
  virtual bool OpenWindow(std::string& why) = 0;
  // The text screen shows in the terminal now: the window closes.
  virtual void CloseWindow() = 0;
};

// The window for the graphics screen beside a terminal whose keys come from
// terminal_keys (which must outlive it); the window opens at the first
// OpenWindow. nullptr when no display can be used: why then says why, or is
// empty when none is named (no DISPLAY or WAYLAND_DISPLAY).
std::unique_ptr<GraphicsWindow> OpenGraphicsWindow(KeySource& terminal_keys, std::string& why);

// A window that shows the whole run, the text screen too, for a run started
// without a terminal; its last screen stays until a key is pressed or the
// window is closed. nullptr as above.
std::unique_ptr<Backend> OpenWindowBackend(std::string& why);

// A backend that draws the graphics show into a screen saver's X window (at
// its size, following its resizes), or nullptr when that window cannot be
// used. As a saver it reads no keys, shows no text screen, and ends with
// exit code 0 on SIGTERM, the saver's way to stop it, and when its window
// goes (the saver's settings closing their preview).
std::unique_ptr<Backend> OpenSaverWindowBackend(uintptr_t window_id);

}  // namespace kelpo
