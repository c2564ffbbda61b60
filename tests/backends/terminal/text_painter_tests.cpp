#include "backends/terminal/text_painter.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

const TextView kTrueColour80x25{1, 80, 25, ColourDepth::kTrueColour};

// A painter that has drawn the power-on screen already.
TextPainter PaintedBlank(const TextScreen& text, const TextView& view) {
  TextPainter painter;
  painter.Paint(text, view);
  return painter;
}

TEST(TextPainter, ATinyChangeWritesOnlyThatCellAndThenPlacesTheCursor) {
  TextScreen text;
  TextPainter painter = PaintedBlank(text, kTrueColour80x25);
  text.MoveCursor(3, 5);
  text.SetTextColour(14, 1);
  text.PutText("\x01");  // ☺
  EXPECT_EQ(painter.Paint(text, kTrueColour80x25),
            "\x1b[3;5H\x1b[0;38;2;255;255;85;48;2;0;0;170m\xe2\x98\xba"
            "\x1b[3;6H");
  // Nothing changed: only the cursor is placed again.
  EXPECT_EQ(painter.Paint(text, kTrueColour80x25), "\x1b[3;6H");
}

TEST(TextPainter, NeighbouringCellsInOneColourGoOutAsOneRun) {
  TextScreen text;
  TextPainter painter = PaintedBlank(text, kTrueColour80x25);
  text.MoveCursor(1, 1, 0);
  text.PutText("AB");
  EXPECT_EQ(painter.Paint(text, kTrueColour80x25), "\x1b[1;1HAB\x1b[1;3H\x1b[?25l");
}

TEST(TextPainter, SixteenColoursAndBlink) {
  TextCell cell{'x', 16 + 12, 1};  // blinking light red on blue
  EXPECT_EQ(TextColours(cell, ColourDepth::kAnsi16), "\x1b[0;5;91;44m");
  cell = {'x', 6, 3};  // brown on cyan
  EXPECT_EQ(TextColours(cell, ColourDepth::kAnsi16), "\x1b[0;33;46m");
  EXPECT_EQ(TextColours(cell, ColourDepth::kTrueColour), "\x1b[0;38;2;170;85;0;48;2;0;170;170m");
}

TEST(TextPainter, ASmallTerminalClipsRowsAndColumns) {
  TextScreen text;
  text.MoveCursor(2, 1);
  text.PutText(std::string(80, 'x'));
  const TextView small{1, 10, 1, ColourDepth::kAnsi16};
  TextPainter painter;
  const std::string out = painter.Paint(text, small);
  // Row 1: ten blanks; row 2 lies below the terminal.
  EXPECT_EQ(out.find('x'), std::string::npos);
  EXPECT_EQ(out.find("\x1b[2;"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[1;11H"), std::string::npos);
  // What is on the terminal is drawn: the ten blanks of row 1 in light grey
  // on black, and the cursor, off the terminal, hidden.
  EXPECT_EQ(out, "\x1b[1;1H\x1b[0;37;40m" + std::string(10, ' ') + "\x1b[?25l");
}

// The terminal's last column is drawn like any other, also when only it
// changes after the first paint: column 80 on a wide terminal, column 10 on
// a narrow one.
TEST(TextPainter, TheLastVisibleColumnIsDrawnAfterTheFirstPaint) {
  for (const int columns : {80, 10}) {
    const TextView view{1, columns, 25, ColourDepth::kAnsi16};
    TextScreen text;
    TextPainter painter = PaintedBlank(text, view);
    text.MoveCursor(3, columns, 0);
    text.PutText("Z");
    const std::string cell = "\x1b[3;" + std::to_string(columns) + "HZ";
    EXPECT_EQ(painter.Paint(text, view).substr(0, cell.size()), cell) << columns;
  }
}

TEST(TextPainter, ATallerTerminalShiftsTheRows) {
  TextScreen text;
  TextPainter painter;
  painter.Adopt(text);
  text.MoveCursor(25, 2);
  text.PutText("!");
  const TextView shifted{16, 80, 40, ColourDepth::kAnsi16};
  EXPECT_EQ(painter.Paint(text, shifted).substr(0, 9), "\x1b[40;2H\x1b[");
}

TEST(TextPainter, AnAdoptedScreenKeepsTheUsersTextUntilACellChanges) {
  TextScreen text;
  TextPainter painter;
  painter.Adopt(text);
  EXPECT_FALSE(painter.ChangedOutsideRow(text, 7));
  text.MoveCursor(7, 2);
  text.PutText("Loading");
  EXPECT_FALSE(painter.ChangedOutsideRow(text, 7));
  EXPECT_TRUE(painter.ChangedOutsideRow(text, 6));
  EXPECT_EQ(painter.Paint(text, kTrueColour80x25).find("\x1b[1;1H"), std::string::npos);
}

// A line written on the user's row (the loading line): its blanks are written
// in its colours like its letters, up to its last letter, and the rest of the
// row is left as the user's terminal shows it.
TEST(TextPainter, TheBlanksOfALineOnTheUsersRowAreWrittenInItsColours) {
  TextScreen text;
  TextPainter painter;
  painter.Adopt(text, 7);
  text.MoveCursor(7, 1, 0);
  text.PutText(" a b");
  EXPECT_EQ(painter.Paint(text, kTrueColour80x25),
            "\x1b[7;1H\x1b[0;38;2;170;170;170;48;2;0;0;0m a b\x1b[7;5H\x1b[?25l");
}

// What a terminal too small for the text screen shows follows the cursor,
// and moves only when the cursor leaves it: the help's prompt row 25 in 24
// rows shows rows 2-25; in 40 columns a cursor in column 73 shows 34-73.
TEST(TextPainter, WhatIsShownFollowsTheCursor) {
  struct Case {
    int first, cursor, shown, total, expected;
  };
  for (const Case c : {Case{1, 25, 24, 25, 2},      // the prompt row comes into view
                       Case{1, 13, 24, 25, 1},      // a cursor in view moves nothing
                       Case{1, 73, 40, 80, 34},     // sideways, to the cursor
                       Case{34, 60, 40, 80, 34},    // and stays while it is in view
                       Case{34, 5, 40, 80, 5},      // back to the left
                       Case{41, 80, 40, 80, 41},    // never beyond the last column
                       Case{30, 70, 80, 80, 1}}) {  // a terminal wide enough shows all
    EXPECT_EQ(FirstShown(c.first, c.cursor, c.shown, c.total), c.expected)
        << c.first << " " << c.cursor << " " << c.shown << "/" << c.total;
  }
}

// With the text columns 34-73 on a terminal of 40: column 34 on the
// terminal's first column, the cursor after the text in column 73 on its
// last, and nothing left of column 34 written.
TEST(TextPainter, ShiftedColumnsLieWhereTheViewSays) {
  TextScreen text;
  TextPainter painter;
  painter.Adopt(text);
  text.MoveCursor(13, 33, 1);
  text.PutText("ab");
  text.MoveCursor(13, 73, 1);
  const TextView view{1, 40, 25, ColourDepth::kAnsi16, 1, 1 - 33};
  EXPECT_EQ(painter.Paint(text, view), "\x1b[13;1H\x1b[0;37;40mb\x1b[13;40H\x1b[?25h");
}

}  // namespace
}  // namespace kelpo
