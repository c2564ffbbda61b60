// The interludes: now and then the show clears the screen and holds a pause,
// tells a joke or shows the user's message, and leaves a black screen.
#include <string>

#include "effects/effect.h"
#include "show/big_text.h"
#include "show/delay.h"

namespace kelpo {

namespace {

// A text line shows on the upper or lower of two rows, or alone in the middle.
constexpr float kUpperRowY = 85;
constexpr float kSingleRowY = 95;
constexpr float kLowerRowY = 105;
// The lower row is shaded on from ten attributes further along the palette.
constexpr float kLowerRowColourStep = 10;
// BigText's erase colour: the text's dots go to the black attributes.
constexpr float kEraseColour = -9;
// What fits across the 320-pixel screen in the big font.
constexpr size_t kRowWidth = 32;

// The pauses are fixed: the drawing pace does not stretch them.
constexpr float kClearPauseCount = 10000;
constexpr float kTextPauseCount = 20000;

// The big font has only capitals; a-z would show as blanks.
std::string Capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Draws a text centred on the row at y; colour kEraseColour wipes it again.
void DrawRow(Program& program, const std::string& text, float y, float colour) {
  float x = -1;
  BigText(program, text, x, y, colour);
}

// Shows two rows, pauses and blanks them.
void ShowTwoRows(Program& program, const std::string& upper, const std::string& lower,
                 float colour) {
  DrawRow(program, upper, kUpperRowY, colour);
  DrawRow(program, lower, kLowerRowY, colour + kLowerRowColourStep);
  Delay(program, kTextPauseCount);
  DrawRow(program, upper, kUpperRowY, kEraseColour);
  DrawRow(program, lower, kLowerRowY, kEraseColour);
}

// One line of a joke. A line too long for one row is split at the last space
// within its first 32 characters; a long line without one there cannot be
// shown sensibly and is passed over, pause and all.
void ShowJokeLine(Program& program, const std::string& line, float colour) {
  if (line.size() <= kRowWidth) {
    const std::string row = Capitals(line);
    DrawRow(program, row, kSingleRowY, colour);
    Delay(program, kTextPauseCount);
    DrawRow(program, row, kSingleRowY, kEraseColour);
    return;
  }
  const size_t space = line.find_last_of(' ', kRowWidth - 1);
  if (space == std::string::npos) return;
  ShowTwoRows(program, Capitals(line.substr(0, space)), Capitals(line.substr(space + 1)), colour);
}

}  // namespace

void ClearPause(Program& program, float&, float&, float&, float&, float&) {
  if (program.pc.random.RandomPick(3) != 3) return;
  program.pc.ClearScreen();
  program.pc.Step();
  Delay(program, kClearPauseCount);
}

void JokeEffect(Program& program, float&, float&, float&, float& colour, float&) {
  if (program.settings.JokesOn == 0) return;
  if (program.pc.random.RandomPick(4) != 1) return;
  program.pc.ClearScreen();
  program.pc.Step();
  // Any slot, filled or not: an empty one gives two blank pauses.
  const JokeSlot& joke = program.jokes[static_cast<size_t>(program.pc.random.RandomPick(kJokeSlots)) - 1];
  ShowJokeLine(program, joke.line1, colour);
  ShowJokeLine(program, joke.line2, colour);
}

void MessageEffect(Program& program, float&, float&, float&, float& colour, float&) {
  if (program.messages.line1.empty()) return;
  if (program.pc.random.RandomPick(5) != 1) return;
  program.pc.ClearScreen();
  program.pc.Step();
  ShowTwoRows(program, Capitals(program.messages.line1), Capitals(program.messages.line2),
              colour);
}

}  // namespace kelpo
