// The emulated PC the program runs on: its text and graphics screens, the
// keyboard, the clock, random numbers, files and the command tail, and the
// backend that shows it. One Pc per run; tests make a fresh one each.
#pragma once

#include <cerrno>

#include <string>

#include "pc/backend.h"
#include "pc/clock.h"
#include "pc/files.h"
#include "pc/graphics_screen.h"
#include "pc/keyboard.h"
#include "pc/random.h"
#include "pc/text_screen.h"

namespace kelpo {

enum class DisplayMode { kText, kGraphics };

class Pc {
 public:
  // command_tail: the arguments after the program name joined by single
  // blanks; CommandTail() gives it as the program reads it.
  Pc(Backend& backend, Clock clock, Files files, std::string command_tail);

  TextScreen text;
  GraphicsScreen graphics;
  Keyboard keyboard;
  Clock clock;
  RandomNumbers random;
  Files files;

  // Standard output, where it takes the screens as plain text (redirected
  // to a file): the errno of the first write that did not reach it (a full
  // disk), 0 while all did. A reader that closed its pipe is no failure: the
  // run ends by SIGPIPE as any program does. The run's end says it.
  int output_error = 0;
  void KeepOutputError(int os_error) {
    if (output_error == 0 && os_error != EPIPE) output_error = os_error;
  }

  // The display modes. SetGraphicsMode resets the graphics screen (pixels 0,
  // start-up palette, current colour 15); SetTextMode gives the 80-column
  // text screen (see TextScreen::SetTextMode).
  void SetTextMode(double columns);
  void SetGraphicsMode();
  DisplayMode Mode() const { return mode_; }
  // Clears the screen of the current mode.
  void ClearScreen();

  // Leading blanks skipped, a-z turned into capitals.
  const std::string& CommandTail() const { return command_tail_; }

  // The step boundary, called between any two program steps: the backend
  // takes input in and presents, then a waiting End press is serviced.
  void Step() {
    backend_.Poll(*this);
    keyboard.ServiceEndKey();
  }
  // One empty pass of Delay: kPassUs of program time and a step boundary.
  void DelayPass() {
    clock.Advance(kPassUs);
    Step();
  }
  // Waiting for a key: lets the backend block for input (and program time
  // pass) instead of spinning, then a step boundary.
  void WaitForInput();

  Backend& backend() { return backend_; }

 private:
  Backend& backend_;
  DisplayMode mode_ = DisplayMode::kText;
  std::string command_tail_;
};

// The arguments after the program name joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);

}  // namespace kelpo
