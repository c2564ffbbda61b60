#include "backends/window/window_presenter.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <optional>

#include "backends/window/adopted_window.h"
#include "backends/window/desktop_fullscreen.h"
#include "backends/window/sdl_canvases.h"
#include "backends/window/wayland_canvas.h"
#include "backends/window/window_identity.h"
#include "backends/window/x11_window.h"
#include "backends/window/x_server_answers.h"
#include "backends/window/x_shm_canvas.h"

namespace kelpo {

namespace {

// Whether the screen pixels of area (inside the screen) are all black.
bool AllBlack(const uint32_t* screen_rgb, PixelSize screen, const PixelRect& area) {
  for (int y = area.y; y < area.y + area.height; ++y) {
    const uint32_t* row = screen_rgb + static_cast<size_t>(y) * screen.width;
    for (int x = area.x; x < area.x + area.width; ++x) {
      if ((row[x] & 0xFFFFFF) != 0) return false;
    }
  }
  return true;
}

}  // namespace

bool WindowPresenter::Open() {
  if (window_) return true;
  if (abandoned_) {
    SDL_SetError("the display does not answer");
    return false;
  }
  SDL_Rect usable{0, 0, 960, 720};
  SDL_GetDisplayUsableBounds(0, &usable);
  const PixelSize size = StartWindowSize({usable.w, usable.h});
  window_.reset(SDL_CreateWindow("KELPO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                 size.height, SDL_WINDOW_RESIZABLE));
  invalid_ = true;
  if (!window_) return false;
  NameWindowForDesktop(window_.get());
  // The X server blacks the window itself when it is cleared: a picture
  // shown anew then goes out only where it is not black.
  if (const std::optional<X11Window> x11 = X11WindowOf(window_.get())) {
    XSetWindowBackground(x11->display, x11->window, BlackPixel(x11->display, DefaultScreen(x11->display)));
  }
  canvas_ = ChooseCanvas(true);
  if (!canvas_) {
    Close();
    return false;
  }
  return true;
}

bool WindowPresenter::Adopt(uintptr_t window_id) {
  if (window_) return true;
  window_.reset(SDL_CreateWindowFrom(reinterpret_cast<const void*>(window_id)));
  invalid_ = true;
  if (!window_) return false;
  if (!WatchAdoptedWindow(window_.get())) {
    Close();
    return false;
  }
  canvas_ = ChooseCanvas(false);
  if (!canvas_) {
    Close();
    return false;
  }
  return true;
}

std::unique_ptr<WindowCanvas> WindowPresenter::ChooseCanvas(bool own_window) {
  SDL_Window* window = window_.get();
  if (X11WindowOf(window)) {
    if (auto shared = XShmCanvas::For(window)) return shared;
    return std::make_unique<SurfaceCanvas>(window, own_window);
  }
  if (auto wayland = WaylandCanvas::For(window)) return wayland;
  if (SDL_GetWindowSurface(window) != nullptr) return std::make_unique<SurfaceCanvas>(window, false);
  return RendererCanvas::For(window);
}

void WindowPresenter::Close() {
  // Closing waits for the server's answers: one that does not answer (a
  // stopped server) is left as it is, so that the program can end.
  if (const std::optional<X11Window> x11 = window_ ? X11WindowOf(window_.get()) : std::nullopt;
      x11 && !XServerAnswers(x11->display).HandledAll(kServerAnswerWaitMs)) {
    abandoned_ = true;
    LetGo();
    return;
  }
  canvas_.reset();
  window_.reset();
  covering_ = false;
  painted_ = false;
}

void WindowPresenter::Abandon() { LetGo(); }

void WindowPresenter::LetGo() {
  if (canvas_) canvas_->Forget();
  canvas_.reset();
  (void)window_.release();
  covering_ = false;
  painted_ = false;
}

void WindowPresenter::ToggleFullscreen() {
  if (!window_) return;
  const bool sdl_full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  bool full = sdl_full;
  switch (ReadDesktopFullscreen(window_.get())) {
    case DesktopFullscreen::kNoWindowManager:
      ToggleCoverScreen();
      invalid_ = true;
      return;
    case DesktopFullscreen::kOn: full = true; break;
    case DesktopFullscreen::kOff: full = false; break;
    case DesktopFullscreen::kUnknown: break;
  }
  // The window manager changed it last: SDL is told the state the window is
  // in (a request the manager has already met) before it is asked to leave
  // it, or the request would be taken for the state SDL still believes in.
  if (full != sdl_full) SDL_SetWindowFullscreen(window_.get(), full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  invalid_ = true;
}

void WindowPresenter::ToggleCoverScreen() {
  if (covering_) {
    SDL_SetWindowBordered(window_.get(), SDL_TRUE);
    SDL_SetWindowSize(window_.get(), windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
    covering_ = false;
    return;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &screen) != 0) return;
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
  SDL_SetWindowBordered(window_.get(), SDL_FALSE);
  SDL_SetWindowPosition(window_.get(), screen.x, screen.y);
  SDL_SetWindowSize(window_.get(), screen.w, screen.h);
  covering_ = true;
}

bool WindowPresenter::NeedsEverything(PixelSize screen) const {
  return invalid_ || !(scaler_.Screen() == screen);
}

void WindowPresenter::Paint(const uint32_t* screen_rgb, PixelSize screen,
                            const std::vector<PixelRect>& changed) {
  if (!window_) return;
  const bool everything = NeedsEverything(screen);
  if (everything) {
    const std::optional<PixelSize> size = canvas_->Prepare();
    if (!size) return;
    scaler_.Layout(screen, FitPicture(*size));
    invalid_ = false;
  }
  if (changed.empty() && !everything) return;
  // Shown anew on a window the display blacks: the black parts of the
  // picture need neither scaling nor sending (the first picture is a black
  // screen but for the cursor).
  const bool skip_black = everything && canvas_->DisplayBlacks();
  const ChannelShifts shifts = canvas_->Shifts();
  for (const PixelRect& area : changed) {
    if (skip_black && AllBlack(screen_rgb, screen, area)) continue;
    const PixelRect out = scaler_.WindowArea(area);
    if (out.width == 0) continue;
    const WindowPixels target = canvas_->Room(out);
    if (target.pixels != nullptr) scaler_.Paint(screen_rgb, area, target, shifts);
  }
  painted_ = canvas_->HasWork();
}

void WindowPresenter::Present() {
  if (!window_ || !painted_) return;
  painted_ = false;
  if (!canvas_->HandOver()) invalid_ = true;
}

}  // namespace kelpo
