#include "app/command_line.h"

#include <string>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "program/number_text.h"
#include "text/help_screen.h"
#include "text/markup.h"

namespace kelpo {

namespace {

// Position p counts from 1; a position past the end reads as the last
// character, so a dash that ends the tail reads itself again. The tail comes
// in capitals, so a switch reads the same in either case.
char CharacterAt(const std::string& tail, size_t p) { return tail[(p <= tail.size() ? p : tail.size()) - 1]; }

// The complaint goes one column right of wherever the cursor stands; the
// screen is otherwise left as it is. Written too far right it runs off the
// row, which is error 5 for the error trap.
[[noreturn]] void RefuseCommandLine(Program& program) {
  Pc& pc = program.pc;
  PrintMarkup(pc, pc.text.CursorRow(), pc.text.CursorColumn() + 1, kUnknownCommandText, 0);
  throw ProgramEnded{kExitUnknownCommand};
}

// The three characters of -S end at position p; when the tail ends before p
// they are its last three (the whole tail if shorter), the S itself among them.
float SpeedDigits(const std::string& tail, size_t p) {
  const size_t end = p <= tail.size() ? p : tail.size();
  const size_t start = end >= 3 ? end - 3 : 0;
  return static_cast<float>(NumberValue(std::string_view(tail).substr(start, end - start)));
}

}  // namespace

void ReadCommandLine(Program& program) {
  const std::string tail = program.pc.CommandTail();
  Settings& settings = program.settings;
  for (size_t p = 1; p <= tail.size(); ++p) {
    program.pc.Step();
    const char c = CharacterAt(tail, p);
    if (c == ' ') continue;
    if (c != '-') RefuseCommandLine(program);
    ++p;
    switch (CharacterAt(tail, p)) {
      case '?': ShowHelp(program);
      case '2': settings.Speed = 5; break;
      case '4': settings.Speed = 35; break;
      case 'A': settings.AnyKeyEnds = false; break;
      case 'J': settings.JokesOn = false; break;
      case 'Q': break;
      case 'S':
        p += 3;
        settings.Speed = SpeedDigits(tail, p);
        break;
      case 'T': settings.TextMode = true; break;
      default: RefuseCommandLine(program);
    }
  }
}

}  // namespace kelpo
