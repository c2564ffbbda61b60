#include "backends/window/window_presenter.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <optional>

#include "backends/window/adopted_window.h"
#include "backends/window/desktop_fullscreen.h"
#include "backends/window/window_identity.h"
#include "backends/window/x11_window.h"
#include "backends/window/x_server_answers.h"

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
  if (window_ != nullptr) return true;
  if (abandoned_) {
    SDL_SetError("the display does not answer");
    return false;
  }
  SDL_Rect usable{0, 0, 960, 720};
  SDL_GetDisplayUsableBounds(0, &usable);
  const PixelSize size = StartWindowSize({usable.w, usable.h});
  window_ = SDL_CreateWindow("KELPO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE);
  invalid_ = true;
  if (window_ == nullptr) return false;
  NameWindowForDesktop(window_);
  // The X server blacks the window itself when it is cleared: a picture
  // shown anew then goes out only where it is not black.
  if (const std::optional<X11Window> x11 = X11WindowOf(window_)) {
    x_display_ = x11->display;
    x_window_ = x11->window;
    x_window_ours_ = true;
    XSetWindowBackground(x11->display, x_window_, BlackPixel(x11->display, DefaultScreen(x11->display)));
  }
  if (!ChooseWayToPresent()) {
    Close();
    return false;
  }
  return true;
}

bool WindowPresenter::ChooseWayToPresent() {
  // On X11 the way is taken at the first present (memory shared with the
  // server where it can be, else SDL's window surface).
  if (x_display_ != nullptr) return true;
  PixelSize size;
  SDL_GetWindowSize(window_, &size.width, &size.height);
  wayland_ = wayland_canvas_.Make(window_, size) != nullptr;
  if (wayland_ || SDL_GetWindowSurface(window_) != nullptr) return true;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  return renderer_ != nullptr;
}

bool WindowPresenter::Adopt(uintptr_t window_id) {
  if (window_ != nullptr) return true;
  window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(window_id));
  invalid_ = true;
  if (window_ == nullptr) return false;
  if (!WatchAdoptedWindow(window_)) {
    Close();
    return false;
  }
  // On X11 the screen saver's window too gets the memory shared with the
  // server.
  if (const std::optional<X11Window> x11 = X11WindowOf(window_)) {
    x_display_ = x11->display;
    x_window_ = x11->window;
  }
  return true;
}

void WindowPresenter::Close() {
  // Closing waits for the server's answers: one that does not answer (a
  // stopped server) is left as it is, so that the program can end.
  if (window_ != nullptr && x_display_ != nullptr &&
      !XServerAnswers(static_cast<Display*>(x_display_)).HandledAll(kServerAnswerWaitMs)) {
    abandoned_ = true;
    Abandon();
    return;
  }
  shm_canvas_.Free();
  wayland_canvas_.Free();
  wayland_ = false;
  if (own_canvas_ != nullptr) SDL_FreeSurface(own_canvas_);
  own_canvas_ = nullptr;
  canvas_ = surface_ = nullptr;
  if (window_ != nullptr) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  texture_size_ = {};
  covering_ = false;
  rects_.clear();
  clear_window_ = false;
  painted_ = false;
  window_ = nullptr;
  x_display_ = nullptr;
  x_window_ = 0;
  x_window_ours_ = false;
}

void WindowPresenter::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const bool sdl_full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  bool full = sdl_full;
  switch (ReadDesktopFullscreen(window_)) {
    case DesktopFullscreen::kNoWindowManager:
      ToggleCoverScreen();
      invalid_ = true;
      return;
    case DesktopFullscreen::kOn:
      full = true;
      break;
    case DesktopFullscreen::kOff:
      full = false;
      break;
    case DesktopFullscreen::kUnknown:
      break;
  }
  // The window manager changed it last: SDL is told the state the window is
  // in (a request the manager has already met) before it is asked to leave
  // it, or the request would be taken for the state SDL still believes in.
  if (full != sdl_full) SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  invalid_ = true;
}

void WindowPresenter::ToggleCoverScreen() {
  if (covering_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    covering_ = false;
    return;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
  covering_ = true;
}

bool WindowPresenter::NeedsEverything(PixelSize screen) const {
  return invalid_ || !(scaler_.Screen() == screen);
}

bool WindowPresenter::PrepareRenderer(PixelSize screen) {
  PixelSize size;
  if (SDL_GetRendererOutputSize(renderer_, &size.width, &size.height) != 0) return false;
  if (size.width <= 0 || size.height <= 0) return false;
  if (!(size == texture_size_) || own_canvas_ == nullptr) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                 size.height);
    if (own_canvas_ != nullptr) SDL_FreeSurface(own_canvas_);
    own_canvas_ = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_XRGB8888);
    texture_size_ = size;
    if (texture_ == nullptr || own_canvas_ == nullptr) {
      texture_size_ = {};
      return false;
    }
  }
  return PaintInto(own_canvas_, screen, size);
}

bool WindowPresenter::PaintInto(SDL_Surface* canvas, PixelSize screen, PixelSize window_size) {
  canvas_ = canvas;
  shifts_ = {canvas_->format->Rshift, canvas_->format->Gshift, canvas_->format->Bshift};
  // The bars around the picture, unless the server blacks them: then what
  // the canvas holds outside the painted parts is never sent.
  if (!ServerBlacks()) SDL_FillRect(canvas_, nullptr, SDL_MapRGB(canvas_->format, 0, 0, 0));
  scaler_.Layout(screen, FitPicture(window_size));
  invalid_ = false;
  return true;
}

bool WindowPresenter::Prepare(PixelSize screen) {
  if (renderer_ != nullptr) return PrepareRenderer(screen);
  if (x_display_ != nullptr || wayland_) {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    if (own_canvas_ != nullptr) SDL_FreeSurface(own_canvas_);
    own_canvas_ = nullptr;
    surface_ = nullptr;
    if (wayland_) {
      // Tried again at the next present.
      SDL_Surface* canvas = wayland_canvas_.Make(window_, size);
      return canvas != nullptr && PaintInto(canvas, screen, size);
    }
    if (shm_canvas_.Make(window_, size)) {
      canvas_ = nullptr;
      shifts_ = shm_canvas_.Shifts();
      scaler_.Layout(screen, FitPicture(size));
      invalid_ = false;
      return true;
    }
  }
  surface_ = SDL_GetWindowSurface(window_);
  if (surface_ == nullptr) return false;
  if (surface_->format->BytesPerPixel != 4) {
    own_canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface_->w, surface_->h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (own_canvas_ == nullptr) return false;
  }
  return PaintInto(own_canvas_ != nullptr ? own_canvas_ : surface_, screen, {surface_->w, surface_->h});
}

void WindowPresenter::Paint(const uint32_t* screen_rgb, PixelSize screen,
                            const std::vector<PixelRect>& changed) {
  if (window_ == nullptr) return;
  const bool everything = NeedsEverything(screen);
  if (everything && !Prepare(screen)) return;
  if (changed.empty() && !everything) return;
  if (shm_canvas_.Ready()) {
    StageShared(screen_rgb, screen, changed, everything);
  } else if (!PaintCanvas(screen_rgb, screen, changed, everything)) {
    return;
  }
  painted_ = true;
}

void WindowPresenter::Present() {
  if (window_ == nullptr || !painted_) return;
  painted_ = false;
  if (!HandOver()) invalid_ = true;
  rects_.clear();
  clear_window_ = false;
}

void WindowPresenter::StageShared(const uint32_t* screen_rgb, PixelSize screen,
                                  const std::vector<PixelRect>& changed, bool everything) {
  // Shown anew: the server blacks the window, and the black parts of the
  // picture need neither scaling nor sending (the first picture is a black
  // screen but for the cursor).
  if (everything) shm_canvas_.Black();
  for (const PixelRect& area : changed) {
    if (everything && AllBlack(screen_rgb, screen, area)) continue;
    const PixelRect out = scaler_.WindowArea(area);
    if (out.width == 0) continue;
    const WindowPixels target = shm_canvas_.Stage(out);
    if (target.pixels != nullptr) scaler_.Paint(screen_rgb, area, target, shifts_);
  }
}

bool WindowPresenter::PaintCanvas(const uint32_t* screen_rgb, PixelSize screen,
                                  const std::vector<PixelRect>& changed, bool everything) {
  // Shown anew on a window the server blacks (when the picture is handed
  // over): as above.
  const bool cleared = everything && ServerBlacks();
  clear_window_ |= cleared;
  if (SDL_MUSTLOCK(canvas_)) SDL_LockSurface(canvas_);
  auto* pixels = static_cast<uint32_t*>(canvas_->pixels);
  const int pitch = canvas_->pitch / 4;
  for (const PixelRect& area : changed) {
    if (cleared && AllBlack(screen_rgb, screen, area)) continue;
    const PixelRect out = scaler_.Paint(screen_rgb, area, {pixels, pitch}, shifts_);
    if (out.width > 0) rects_.push_back({out.x, out.y, out.width, out.height});
  }
  if (SDL_MUSTLOCK(canvas_)) SDL_UnlockSurface(canvas_);
  if (everything && !cleared) {
    rects_.assign(1, SDL_Rect{0, 0, canvas_->w, canvas_->h});
  }
  return !rects_.empty();
}

bool WindowPresenter::HandOver() {
  if (shm_canvas_.Ready()) return shm_canvas_.Put();
  if (wayland_) return wayland_canvas_.Put(rects_);
  if (clear_window_) {
    XClearWindow(static_cast<Display*>(x_display_), x_window_);
    XFlush(static_cast<Display*>(x_display_));
  }
  if (renderer_ != nullptr) {
    const auto* pixels = static_cast<const uint8_t*>(canvas_->pixels);
    for (const SDL_Rect& r : rects_) {
      const uint8_t* first = pixels + static_cast<size_t>(r.y) * canvas_->pitch + static_cast<size_t>(r.x) * 4;
      if (SDL_UpdateTexture(texture_, &r, first, canvas_->pitch) != 0) return false;
    }
    // The renderer keeps no picture between presents: the whole texture
    // goes out each time, only the changed parts of it were streamed.
    if (SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) return false;
    SDL_RenderPresent(renderer_);
    return true;
  }
  if (own_canvas_ != nullptr) {
    for (SDL_Rect& r : rects_) SDL_BlitSurface(own_canvas_, &r, surface_, &r);
  }
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

}  // namespace kelpo
