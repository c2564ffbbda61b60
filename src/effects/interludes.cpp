// The interludes: now and then the show clears the screen and holds a pause,
// tells a joke or shows the user's message, and leaves a black screen.
#include <string>

#include "effects/effect.h"
#include "font/big_text.h"
#include "program/delay.h"

namespace kelpo {

namespace {

// A text line shows on the upper or lower of two rows, or alone in the middle.
constexpr float kUpperRowY = 85;
constexpr float kSingleRowY = 95;
constexpr float kLowerRowY = 105;
// The lower row is shaded on from ten attributes further along the palette.
constexpr float kLowerRowColourStep = 10;

// The pauses are fixed: the drawing pace does not stretch them.
constexpr float kClearPausePasses = 10000;
constexpr float kTextPausePasses = 20000;

// Shows two rows, pauses and blanks them.
void ShowTwoRows(Program& program, const std::string& upper, const std::string& lower, float colour) {
  DrawCentredBigText(program, upper, kUpperRowY, colour);
  DrawCentredBigText(program, lower, kLowerRowY, colour + kLowerRowColourStep);
  Delay(program, kTextPausePasses);
  DrawCentredBigText(program, upper, kUpperRowY, kBigTextEraseColour);
  DrawCentredBigText(program, lower, kLowerRowY, kBigTextEraseColour);
}

// One line of a joke. A line too long for one row is split at the last space
// within its first 32 characters; a long line without one there cannot be
// shown sensibly and is passed over, pause and all.
void ShowJokeLine(Program& program, const std::string& line, float colour) {
  if (line.size() <= kBigTextRowWidth) {
    const std::string row = BigTextCapitals(line);
    DrawCentredBigText(program, row, kSingleRowY, colour);
    Delay(program, kTextPausePasses);
    DrawCentredBigText(program, row, kSingleRowY, kBigTextEraseColour);
    return;
  }
  const size_t space = line.find_last_of(' ', kBigTextRowWidth - 1);
  if (space == std::string::npos) return;
  ShowTwoRows(program, BigTextCapitals(line.substr(0, space)), BigTextCapitals(line.substr(space + 1)),
              colour);
}

}  // namespace

void ClearPause(Program& program, EffectDraw /*draw*/) {
  if (program.pc.random.RandomPick(3) != 3) return;
  program.pc.ClearScreen();
  program.pc.Step();
  Delay(program, kClearPausePasses);
}

void JokeEffect(Program& program, EffectDraw draw) {
  if (!program.settings.JokesOn) return;
  if (program.pc.random.RandomPick(4) != 1) return;
  program.pc.ClearScreen();
  program.pc.Step();
  // Any slot, filled or not: an empty one gives two blank pauses.
  const JokeSlot& joke = program.jokes[static_cast<size_t>(program.pc.random.RandomPick(kJokeSlots)) - 1];
  ShowJokeLine(program, joke.line1, draw.colour);
  ShowJokeLine(program, joke.line2, draw.colour);
}

void MessageEffect(Program& program, EffectDraw draw) {
  if (program.messages.line1.empty()) return;
  if (program.pc.random.RandomPick(5) != 1) return;
  program.pc.ClearScreen();
  program.pc.Step();
  ShowTwoRows(program, BigTextCapitals(program.messages.line1), BigTextCapitals(program.messages.line2),
              draw.colour);
}

}  // namespace kelpo
