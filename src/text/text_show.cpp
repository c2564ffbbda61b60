#include "text/text_show.h"

#include <string_view>

#include "program/delay.h"

namespace kelpo {
namespace {

// What one cycle of the line draws, in the order it is drawn.
struct Turn {
  float target_row;     // 1-22
  float target_column;  // 1-80
  float foreground;     // 1-15
  float background;     // 1-15; 8-15 show as 0-7
  float code;           // 1-255
};

// The bell is never drawn, and a line in its own background colour is drawn
// afresh: all five values again, so the turn goes elsewhere too.
Turn DrawTurn(Pc& pc) {
  for (;;) {
    pc.Step();
    Turn turn;
    turn.target_row = pc.random.RandomPick(22);
    turn.target_column = pc.random.RandomPick(80);
    turn.foreground = pc.random.RandomPick(15);
    turn.background = pc.random.RandomPick(15);
    turn.code = pc.random.RandomPick(255);
    if (turn.code != 7 && turn.foreground != turn.background) return turn;
  }
}

// One character of the line: the pace first, then the character at its cell.
// PutLine, so control codes act as they do on any line written there.
void DrawCell(Program& program, float row, float column, char character) {
  Delay(program, program.settings.Speed);
  program.pc.text.MoveCursor(row, column);
  program.pc.text.PutLine(std::string_view(&character, 1));
}

}  // namespace

void RunTextShow(Program& program) {
  Pc& pc = program.pc;
  pc.backend().TextShowStarting(pc);
  pc.SetTextMode(80);
  pc.ClearScreen();

  float current_row = 12;
  float current_column = 40;
  // Where the last vertical run left its counter: one past its end cell.
  float walk_row = 0;

  for (;;) {
    const Turn turn = DrawTurn(pc);
    const char character = static_cast<char>(static_cast<unsigned char>(turn.code));
    pc.text.SetTextColour(turn.foreground, turn.background);

    if (turn.target_row > current_row) {
      for (walk_row = current_row; walk_row <= turn.target_row; ++walk_row)
        DrawCell(program, walk_row, current_column, character);
    } else if (turn.target_row < current_row) {
      for (walk_row = current_row; walk_row >= turn.target_row; --walk_row)
        DrawCell(program, walk_row, current_column, character);
    }
    // Row 0 is off the screen: the counter holds it before the first vertical
    // run, and a run up to row 1 leaves it there.
    if (walk_row == 0) walk_row = 1;

    if (turn.target_column > current_column) {
      for (float column = current_column; column <= turn.target_column; ++column)
        DrawCell(program, walk_row, column, character);
    } else if (turn.target_column < current_column) {
      for (float column = current_column; column >= turn.target_column; --column)
        DrawCell(program, walk_row, column, character);
    }

    current_row = turn.target_row;
    current_column = turn.target_column;
  }
}

}  // namespace kelpo
