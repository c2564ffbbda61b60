#include "pc/pc.h"

#include <utility>

namespace kelpo {

namespace {

// The command tail as the program reads it: leading blanks skipped, a-z
// turned into capitals (other characters stay as typed).
std::string ProgramCommandTail(std::string tail) {
  const size_t first = tail.find_first_not_of(' ');
  tail.erase(0, first == std::string::npos ? tail.size() : first);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

// How long one wait for a key lasts before the program looks again.
constexpr int64_t kInputWaitUs = 10'000;

}  // namespace

Pc::Pc(Backend& backend, Clock clock_in, Files files_in, std::string command_tail)
    : clock(clock_in),
      files(std::move(files_in)),
      backend_(backend),
      command_tail_(ProgramCommandTail(std::move(command_tail))) {}

void Pc::SetTextMode(double columns) {
  text.SetTextMode(columns);
  mode_ = DisplayMode::kText;
  backend_.ModeChanged(*this);
}

void Pc::SetGraphicsMode() {
  graphics.Reset();
  mode_ = DisplayMode::kGraphics;
  backend_.ModeChanged(*this);
}

void Pc::ClearScreen() {
  if (mode_ == DisplayMode::kText) {
    text.ClearScreen();
  } else {
    graphics.ClearScreen();
  }
}

void Pc::WaitForInput() {
  backend_.WaitForInput(*this, kInputWaitUs);
  Step();
}

std::string JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

}  // namespace kelpo
