// The run in a window: the graphics screen (and, with no terminal, the text
// screen) in an SDL window, the keys from it, wall time kept in step with
// program time one display frame at a time.
#include "backends/window/window_backend.h"

#include <signal.h>
#include <unistd.h>

#include <wayland-client-core.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "backends/window/display_events.h"
#include "backends/window/display_watch.h"
#include "backends/window/key_map.h"
#include "backends/window/window_frames.h"
#include "backends/window/window_identity.h"
#include "backends/window/window_presenter.h"
#include "pc/environment.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/fd_io.h"
#include "pc/pc.h"
#include "pc/plain_text.h"
#include "pc/realtime_pacer.h"
#include "picture/screen_pictures.h"

namespace kelpo {

namespace {

constexpr int kDefaultRefreshHz = 60;
// How long a sleep goes at most without a look at the terminal's keys,
// where it cannot wake for them.
constexpr int64_t kTerminalKeysLookUs = 50'000;

int DisplayRefreshHz() {
  SDL_DisplayMode mode;
  return SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                           : kDefaultRefreshHz;
}

// How long from now_us until the blinking of the text screen next changes
// what it shows: a cursor phase or a character phase ends.
int64_t NextBlinkChangeUs(int64_t now_us) {
  const int64_t cursor_half_us = kCursorBlinkPeriodUs / 2;
  const int64_t character_half_us = kCharacterBlinkPeriodUs / 2;
  return std::min(cursor_half_us - now_us % cursor_half_us, character_half_us - now_us % character_half_us);
}

bool IsAltEnter(const SDL_KeyboardEvent& key) {
  return (key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

// The screen saver stops the show with SIGTERM when the user comes back: a
// saver ends there and then, with nothing to say and nothing to put back.
void EndSaverQuietly(int /*signal_number*/) { _exit(kExitNormal); }

// SDL's video on X11 opens the input method, which reads the desktop's
// compose table (thousands of lines: a third of the time to the first
// picture). The window reads keys by their place and keycode, never as
// composed text, so the table is left empty unless the user names one.
int InitVideoWithoutComposeTable() {
  const bool named = std::getenv("XCOMPOSEFILE") != nullptr;
  if (!named) setenv("XCOMPOSEFILE", "/dev/null", 1);
  const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (!named) unsetenv("XCOMPOSEFILE");
  return result;
}

// The display variable's text in a reason why there is no window: "the X
// display :1 (DISPLAY)".
std::string NamedDisplay(const char* kind, const char* variable) {
  return std::string("the ") + kind + " display " + std::getenv(variable) + " (" + variable + ")";
}

// Why SDL could open no video on the displays the environment names.
std::string NoDisplayWhy(bool x11, bool wayland) {
  if (x11 && wayland) {
    return "neither " + NamedDisplay("X", "DISPLAY") + " nor " + NamedDisplay("Wayland", "WAYLAND_DISPLAY") +
           " can be reached";
  }
  return NamedDisplay(x11 ? "X" : "Wayland", x11 ? "DISPLAY" : "WAYLAND_DISPLAY") + " cannot be reached";
}

// libwayland writes its own lines on stderr (why it cannot connect, what
// broke the connection); KELPO says such things in its own words.
void IgnoreLibraryLine(const char* /*format*/, va_list /*arguments*/) {}

// SDL's video, with KELPO's handlers of X errors in place before the first
// X request; false when SDL can open none.
bool StartVideoDriver() {
  // The terminal backend has its own handlers for Ctrl+C and the like.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  wl_log_set_handler_client(IgnoreLibraryLine);
  QuietXErrors();
  return InitVideoWithoutComposeTable() == 0;
}

// SDL's video on the display the environment names, for a window of
// KELPO's own; false, with why (empty when no display is named), when
// there is none to draw in.
bool StartVideo(std::string& why) {
  const bool x11 = EnvironmentText("DISPLAY") != nullptr;
  const bool wayland = EnvironmentText("WAYLAND_DISPLAY") != nullptr;
  if (!x11 && !wayland) return false;
  // Only a display the environment names is tried (SDL would try the other
  // too, and then drivers that draw nowhere), unless the user chose SDL's
  // driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, !wayland ? "x11" : !x11 ? "wayland" : "x11,wayland");
  NameApplicationForDesktop();
  if (!StartVideoDriver()) {
    why = NoDisplayWhy(x11, wayland);
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    why = std::string("SDL's video driver ") + (driver != nullptr ? driver : "(none)") +
          " is not one the window draws through (x11, wayland)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // Keys are read by their place and keycode, not as composed text.
  SDL_StopTextInput();
  return true;
}

// What the window is to the run: the graphics screen beside the terminal
// the run was started from, the whole run (started without a terminal), or
// the graphics show in a screen saver's window, which owns the keyboard.
enum class Role { kBesideTerminal, kAlone, kSaver };

class WindowBackend : public GraphicsWindow, private PacedDisplay {
 public:
  // terminal_keys: the terminal's keys, beside a terminal only.
  WindowBackend(Role role, KeySource* terminal_keys)
      : role_(role),
        terminal_keys_(terminal_keys),
        frames_(WindowFramesFor(DisplayRefreshHz())),
        pacer_(frames_.text_us, &RealtimePacer::SteadyWallUs) {
    if (role_ == Role::kAlone) {
      glyphs_ = LoadCp437Glyphs(SystemFontFiles());
      text_picture_.emplace(glyphs_);
    }
  }
  ~WindowBackend() override {
    // On a display that went away, closing would only talk to no one (and
    // Xlib ends the process when a second connection finds it gone).
    if (watch_.Lost()) return;
    presenter_.Close();
    if (!presenter_.Abandoned()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool OpenWindow(std::string& why) override {
    if (presenter_.IsOpen()) return true;
    if (!presenter_.Open()) {
      why = SDL_GetError();
      return false;
    }
    watch_.Watch(presenter_.Window());
    events_.Watch(presenter_.Window());
    // Where a sleep cannot wake for the terminal's keys, they are looked for
    // at least this often. The terminal, which shows the report, does not
    // sleep off time run ahead; but the show ends by a key, which cuts the
    // sleep short, so the report comes as the key does.
    pacer_.SetMaxRunAheadUs(terminal_keys_ != nullptr && !events_.WaitsOnConnection()
                                ? kTerminalKeysLookUs
                                : RealtimePacer::kMaxRunAheadUs);
    return true;
  }
  bool AdoptWindow(uintptr_t window_id) {
    if (!presenter_.Adopt(window_id)) return false;
    watch_.Watch(presenter_.Window());
    events_.Watch(presenter_.Window());
    return true;
  }
  void CloseWindow() override {
    watch_.Unwatch();
    events_.Unwatch();
    presenter_.Close();
  }

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

 private:
  // What the pacer asks of the window.
  void TakeInput(Pc& pc) override { TakeEvents(pc); }
  bool PictureChanged(Pc& pc) override;
  void PrepareFrame(Pc& pc) override { PaintChanges(pc); }
  void Present(Pc& pc) override;
  bool SleepForInput(Pc& pc, int64_t sleep_us) override;

  // The window's events (and the terminal's keys) in; true when one of
  // them wants the program or the picture looked at now (a key, the close
  // button, the window shown again). When the display has gone away, the
  // run ends there (ProgramEnding then lets go of the window).
  bool TakeEvents(Pc& pc);
  bool TakeWindowEvent(const SDL_WindowEvent& event);
  bool TakeKey(Pc& pc, const SDL_KeyboardEvent& event);
  void TakeLocksFromDesktop(uint16_t sdl_modifiers, Keyboard& keyboard);
  // Closing the window ends the show as the End key does.
  void PressEndForClose(Keyboard& keyboard);
  // With no terminal, the last screen stays in the window until a key is
  // pressed or the window is closed.
  void WaitForLastKey(Pc& pc);
  // Takes the screen's changes at program time now_us into the picture.
  void UpdatePicture(Pc& pc, int64_t now_us);
  // Paints the picture's changes taken so far, to be shown at the next
  // present.
  void PaintChanges(Pc& pc);
  // Paints them and shows what was painted.
  void ShowChanges(Pc& pc) {
    PaintChanges(pc);
    presenter_.Present();
  }

  const Role role_;
  KeySource* const terminal_keys_;
  WindowPresenter presenter_;
  DisplayWatch watch_;
  DisplayEvents events_;
  WindowFrames frames_;
  RealtimePacer pacer_;
  // Minimized or hidden: nothing is presented until it shows again.
  bool hidden_ = false;
  // SDL knows the desktop's lock states only from the first key event on.
  bool locks_known_ = false;
  bool ended_ = false;
  // Since the events were last looked at for the last screen: a key went
  // down, the window was closed.
  bool key_went_down_ = false;
  bool closed_ = false;
  Cp437Glyphs glyphs_{};
  std::optional<TextPicture> text_picture_;
  GraphicsPicture graphics_picture_;
  // The picture's areas changed since the last present.
  std::vector<PixelRect> changed_;
};

void WindowBackend::Poll(Pc& pc) {
  if (pacer_.Due(pc.clock.ProgramUs())) pacer_.Step(pc, *this);
}

void WindowBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  if (pc.keyboard.BufferedKeys() > 0 || pc.keyboard.EndKeyWaiting()) return;
  // The wait is program time like any other: the pacer sleeps it off a
  // frame at a time, and not at all while the picture stands still.
  pc.clock.Advance(wait_us);
  if (pacer_.Due(pc.clock.ProgramUs())) pacer_.Step(pc, *this);
}

void WindowBackend::ModeChanged(Pc& pc) {
  if (std::string why; !OpenWindow(why)) {
    WriteAll(STDERR_FILENO, "KELPO.EXE: cannot open the window: " + why + "\n");
    throw ProgramEnded{kExitNoDisplay};
  }
  // The pointer stays off the show, in the window and in fullscreen; over
  // the text screen it may show.
  SDL_ShowCursor(pc.Mode() == DisplayMode::kGraphics ? SDL_DISABLE : SDL_ENABLE);
  pacer_.SetFrameUs(pc.Mode() == DisplayMode::kGraphics ? frames_.graphics_us : frames_.text_us);
  presenter_.Invalidate();
  TakeEvents(pc);
  Present(pc);
}

void WindowBackend::ProgramEnding(Pc& pc, int /*exit_code*/) {
  if (ended_) return;
  ended_ = true;
  const bool lost_in_run = watch_.Lost();
  if (role_ == Role::kAlone && !lost_in_run) WaitForLastKey(pc);
  if (watch_.Lost()) {
    // Nothing on a display that went away is closed. A saver's window goes
    // when its owner is done with it (a settings dialog closing its
    // preview): the saver's quiet end.
    presenter_.Abandon();
    if (role_ != Role::kSaver) WriteAll(STDERR_FILENO, "KELPO.EXE: the display went away\n");
  } else {
    CloseWindow();
  }
  // The same screen as text for whoever reads stdout.
  if (role_ == Role::kAlone && !lost_in_run) WriteAll(STDOUT_FILENO, PlainTextRows(pc.text));
}

void WindowBackend::WaitForLastKey(Pc& pc) {
  // Only the blinking changes the last screen, so the wait wakes for that
  // and for events alone.
  if (!presenter_.IsOpen() || pc.Mode() != DisplayMode::kText) return;
  const int64_t end_program_us = pc.clock.ProgramUs();
  const int64_t end_wall_us = pacer_.WallUs();
  key_went_down_ = closed_ = false;
  while (!key_went_down_ && !closed_ && !watch_.Lost()) {
    const int64_t now_us = end_program_us + (pacer_.WallUs() - end_wall_us);
    if (!hidden_) {
      UpdatePicture(pc, now_us);
      ShowChanges(pc);
    }
    events_.Wait(NextBlinkChangeUs(now_us) + 1000);
    TakeEvents(pc);
  }
}

bool WindowBackend::PictureChanged(Pc& pc) {
  if (!presenter_.IsOpen() || hidden_) return false;
  UpdatePicture(pc, pc.clock.ProgramUs());
  return !changed_.empty();
}

void WindowBackend::UpdatePicture(Pc& pc, int64_t now_us) {
  if (pc.Mode() == DisplayMode::kGraphics) {
    graphics_picture_.Update(pc.graphics, presenter_.NeedsEverything(GraphicsPicture::kSize), changed_);
  } else if (text_picture_) {
    text_picture_->Update(pc.text, now_us, presenter_.NeedsEverything(TextPicture::kSize), changed_);
  }
}

void WindowBackend::Present(Pc& pc) {
  // Whatever came since the picture was last looked at is shown too: a
  // window resized or shown again during the sleep before the present.
  if (!presenter_.IsOpen() || hidden_) return;
  UpdatePicture(pc, pc.clock.ProgramUs());
  ShowChanges(pc);
}

void WindowBackend::PaintChanges(Pc& pc) {
  if (!presenter_.IsOpen() || hidden_ || changed_.empty()) return;
  if (pc.Mode() == DisplayMode::kGraphics) {
    presenter_.Paint(graphics_picture_.Rgb(), GraphicsPicture::kSize, changed_);
  } else if (text_picture_) {
    presenter_.Paint(text_picture_->Rgb(), TextPicture::kSize, changed_);
  }
  changed_.clear();
}

bool WindowBackend::SleepForInput(Pc& pc, int64_t sleep_us) {
  // Keys typed in the terminal wake the sleep as the window's events do.
  // SDL's own wait (on Wayland) wakes for the window's events only, and a
  // key sequence whose rest has not come is looked at again soon: then the
  // terminal's keys are looked for after each piece of the sleep.
  const bool terminal_keys = terminal_keys_ != nullptr;
  KeySource::Watch keys{};
  if (terminal_keys) {
    keys = terminal_keys_->WatchKeys();
    if (keys.timed || !events_.WaitsOnConnection()) sleep_us = std::min(sleep_us, kTerminalKeysLookUs);
  }
  const bool event = events_.Wait(sleep_us, keys.fd);
  return (event || terminal_keys) && TakeEvents(pc);
}

bool WindowBackend::TakeEvents(Pc& pc) {
  bool look_now = false;
  if (terminal_keys_ != nullptr) {
    const int buffered = pc.keyboard.BufferedKeys();
    terminal_keys_->TakeKeys(pc);
    look_now = pc.keyboard.BufferedKeys() != buffered || pc.keyboard.EndKeyWaiting();
  }
  // SDL reads the connection many times each time it pumps: only when
  // there is something to read.
  if (events_.ShouldPump(pacer_.WallUs())) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
          PressEndForClose(pc.keyboard);
          closed_ = true;
          look_now = true;
          break;
        case SDL_WINDOWEVENT: look_now |= TakeWindowEvent(event.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (role_ != Role::kSaver) look_now |= TakeKey(pc, event.key);
          break;
        case SDL_SYSWMEVENT: watch_.TakeSystemEvent(*event.syswm.msg); break;
        default: break;
      }
    }
  }
  if (watch_.Lost() && !ended_) throw ProgramEnded{role_ == Role::kSaver ? kExitNormal : kExitDisplayLost};
  return look_now;
}

bool WindowBackend::TakeWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: hidden_ = true; return false;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Shown again, or its contents lost: the whole picture at once.
      hidden_ = false;
      presenter_.Invalidate();
      return true;
    default: return false;
  }
}

void WindowBackend::TakeLocksFromDesktop(uint16_t sdl_modifiers, Keyboard& keyboard) {
  uint8_t flags = keyboard.KeyboardFlags() &
                  static_cast<uint8_t>(~(keyflag::kCapsLock | keyflag::kNumLock | keyflag::kScrollLock));
  if (sdl_modifiers & KMOD_CAPS) flags |= keyflag::kCapsLock;
  if (sdl_modifiers & KMOD_NUM) flags |= keyflag::kNumLock;
  if (sdl_modifiers & KMOD_SCROLL) flags |= keyflag::kScrollLock;
  keyboard.SetKeyboardFlags(flags);
}

bool WindowBackend::TakeKey(Pc& pc, const SDL_KeyboardEvent& event) {
  Keyboard& keyboard = pc.keyboard;
  const bool down = event.type == SDL_KEYDOWN;
  if (down && IsAltEnter(event)) {
    if (!event.repeat) presenter_.ToggleFullscreen();
    return true;
  }
  if (down && !event.repeat) key_went_down_ = true;
  const WindowKey key = TranslateKey(event.keysym.scancode, event.keysym.sym, keyboard.KeyboardFlags());
  const bool first_event = !locks_known_;
  if (first_event) {
    TakeLocksFromDesktop(event.keysym.mod, keyboard);
    locks_known_ = true;
  }
  switch (key.kind) {
    case WindowKey::Kind::kNone: break;
    case WindowKey::Kind::kModifier:
      if (down) {
        keyboard.PressModifier(key.modifier);
      } else {
        keyboard.ReleaseModifier(key.modifier);
      }
      break;
    case WindowKey::Kind::kLock:
      // A lock pressed as the first key is already in the desktop's state
      // (except Insert, which the desktop does not keep).
      if (down && !event.repeat && (!first_event || key.lock == Lock::kInsert)) {
        keyboard.PressLock(key.lock);
      }
      break;
    case WindowKey::Kind::kStroke:
      if (down) keyboard.PressKey(key.stroke);
      break;
  }
  return down;
}

void WindowBackend::PressEndForClose(Keyboard& keyboard) {
  // An End press that the trap takes whatever Shift, Ctrl, Alt or a lock is
  // doing at the moment.
  const uint8_t flags = keyboard.KeyboardFlags();
  keyboard.SetKeyboardFlags(flags & static_cast<uint8_t>(~keyflag::kBlockEndTrap));
  keyboard.PressKey(kEndKey);
  keyboard.SetKeyboardFlags(flags);
}

}  // namespace

std::unique_ptr<GraphicsWindow> OpenGraphicsWindow(KeySource& terminal_keys, std::string& why) {
  if (!StartVideo(why)) return nullptr;
  return std::make_unique<WindowBackend>(Role::kBesideTerminal, &terminal_keys);
}

std::unique_ptr<Backend> OpenWindowBackend(std::string& why) {
  if (!StartVideo(why)) return nullptr;
  auto backend = std::make_unique<WindowBackend>(Role::kAlone, nullptr);
  // The window shows the text screen from the start.
  if (!backend->OpenWindow(why)) return nullptr;
  return backend;
}

std::unique_ptr<Backend> OpenSaverWindowBackend(uintptr_t window_id) {
  // The saver names an X window.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!StartVideoDriver()) return nullptr;
  auto backend = std::make_unique<WindowBackend>(Role::kSaver, nullptr);
  if (!backend->AdoptWindow(window_id)) return nullptr;
  struct sigaction action {};
  action.sa_handler = EndSaverQuietly;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  return backend;
}

}  // namespace kelpo
