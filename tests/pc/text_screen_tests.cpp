#include "pc/text_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "pc/errors.h"

namespace kelpo {
namespace {

// The characters of one row, columns first..last, as text.
std::string RowText(const TextScreen& screen, int row, int first = 1, int last = kTextColumns) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(screen.Cell(row, column).code);
  return text;
}

// Writes a marker letter at the start of rows first..last ('a' on the first).
void MarkRows(TextScreen& screen, int first, int last) {
  for (int row = first; row <= last; ++row) {
    screen.MoveCursor(row, 1);
    screen.PutText(std::string(1, static_cast<char>('a' + row - first)));
  }
}

void ExpectCursor(const TextScreen& screen, int row, int column) {
  EXPECT_EQ(screen.CursorRow(), row);
  EXPECT_EQ(screen.CursorColumn(), column);
}

TEST(TextScreenTest, StartsBlankLightGreyOnBlackWithCursorHome) {
  TextScreen screen;
  EXPECT_EQ(screen.Cell(1, 1), (TextCell{' ', 7, 0}));
  EXPECT_EQ(screen.Cell(25, 80), (TextCell{' ', 7, 0}));
  ExpectCursor(screen, 1, 1);
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(screen.ScrollTop(), 1);
  EXPECT_EQ(screen.ScrollBottom(), 24);
}

TEST(TextScreenTest, SetTextModeResetsEverythingIncludingRow25) {
  TextScreen screen;
  screen.SetTextColour(14, 1);
  screen.SetScrollRegion(3, 10);
  screen.MoveCursor(25, 5, 0);
  screen.PutText("x");
  screen.SetTextMode(80);
  EXPECT_EQ(screen.Cell(25, 5), (TextCell{' ', 7, 0}));
  EXPECT_EQ(screen.Foreground(), 7);
  EXPECT_EQ(screen.Background(), 0);
  EXPECT_EQ(screen.ScrollTop(), 1);
  EXPECT_EQ(screen.ScrollBottom(), 24);
  ExpectCursor(screen, 1, 1);
  EXPECT_TRUE(screen.CursorVisible());
}

TEST(TextScreenTest, PutTextWritesInCurrentColoursAndAdvances) {
  TextScreen screen;
  screen.SetTextColour(31, 4);
  screen.MoveCursor(3, 10);
  screen.PutText("Hi\xC9");
  EXPECT_EQ(screen.Cell(3, 10), (TextCell{'H', 31, 4}));
  EXPECT_EQ(screen.Cell(3, 12), (TextCell{0xC9, 31, 4}));
  ExpectCursor(screen, 3, 13);
}

TEST(TextScreenTest, BackgroundsAboveSevenKeepTheirLowThreeBits) {
  TextScreen screen;
  for (int background = 0; background <= 15; ++background) {
    screen.SetTextColour(1, background);
    EXPECT_EQ(screen.Background(), background % 8) << background;
  }
}

TEST(TextScreenTest, ColumnEightyLeavesTheCursorThereUntilTheNextCharacter) {
  TextScreen screen;
  screen.MoveCursor(5, 79);
  screen.PutText("AB");
  ExpectCursor(screen, 5, 80);
  screen.PutText("C");
  EXPECT_EQ(screen.Cell(5, 80).code, 'B');
  EXPECT_EQ(screen.Cell(6, 1).code, 'C');
  ExpectCursor(screen, 6, 2);
}

TEST(TextScreenTest, ALineEndAfterColumnEightyStartsOnlyOneNewRow) {
  TextScreen screen;
  screen.MoveCursor(5, 80);
  screen.PutLine("A");
  ExpectCursor(screen, 6, 1);
}

TEST(TextScreenTest, WritingTheLastCellOfRow24Or25DoesNotScroll) {
  for (const int row : {24, 25}) {
    TextScreen screen;
    MarkRows(screen, 1, 1);
    screen.MoveCursor(row, 80);
    screen.PutText("Z");
    EXPECT_EQ(screen.Cell(1, 1).code, 'a') << row;
    EXPECT_EQ(screen.Cell(row, 80).code, 'Z') << row;
    ExpectCursor(screen, row, 80);
  }
}

TEST(TextScreenTest, TheCharacterAfterColumnEightyOfTheBottomRowScrollsTheRegion) {
  TextScreen screen;
  MarkRows(screen, 1, 2);
  screen.MoveCursor(24, 80);
  screen.PutText("YZ");
  EXPECT_EQ(screen.Cell(1, 1).code, 'b');
  EXPECT_EQ(screen.Cell(23, 80).code, 'Y');
  EXPECT_EQ(screen.Cell(24, 1).code, 'Z');
  ExpectCursor(screen, 24, 2);
}

TEST(TextScreenTest, NewRowCodesMoveToTheStartOfTheNextRow) {
  for (const char* code : {"\n", "\r"}) {
    TextScreen screen;
    screen.MoveCursor(7, 30);
    screen.PutText(code);
    ExpectCursor(screen, 8, 1);
    EXPECT_EQ(screen.Cell(7, 30).code, ' ');
  }
}

TEST(TextScreenTest, ANewRowFromTheRegionBottomScrollsTheRegionInCurrentColours) {
  TextScreen screen;
  MarkRows(screen, 1, 24);
  screen.MoveCursor(25, 1);
  screen.PutText("P");
  screen.SetTextColour(2, 5);
  screen.MoveCursor(24, 3);
  screen.PutLine("");
  EXPECT_EQ(screen.Cell(1, 1).code, 'b');
  EXPECT_EQ(screen.Cell(23, 1).code, 'a' + 23);
  EXPECT_EQ(screen.Cell(24, 1), (TextCell{' ', 2, 5}));
  EXPECT_EQ(screen.Cell(24, 80), (TextCell{' ', 2, 5}));
  EXPECT_EQ(screen.Cell(25, 1).code, 'P');
  ExpectCursor(screen, 24, 1);
}

TEST(TextScreenTest, ANewRowFromRow25ScrollsTheRegionAndKeepsRow25) {
  TextScreen screen;
  MarkRows(screen, 1, 24);
  screen.MoveCursor(25, 1);
  screen.PutLine("More?");
  EXPECT_EQ(RowText(screen, 25, 1, 5), "More?");
  EXPECT_EQ(screen.Cell(1, 1).code, 'b');
  EXPECT_EQ(screen.Cell(24, 1).code, ' ');
  ExpectCursor(screen, 24, 1);
}

TEST(TextScreenTest, ScrollingMovesOnlyTheRowsOfASmallRegion) {
  TextScreen screen;
  MarkRows(screen, 1, 24);
  screen.SetScrollRegion(5, 10);
  screen.MoveCursor(10, 1);
  screen.PutLine("");
  EXPECT_EQ(screen.Cell(4, 1).code, 'd');
  EXPECT_EQ(screen.Cell(5, 1).code, 'f');
  EXPECT_EQ(screen.Cell(9, 1).code, 'j');
  EXPECT_EQ(screen.Cell(10, 1).code, ' ');
  EXPECT_EQ(screen.Cell(11, 1).code, 'k');
  ExpectCursor(screen, 10, 1);
}

struct TabCase {
  int from_column;
  int blanks;  // how many cells the tab fills
  int cursor_column;
};

TEST(TextScreenTest, TabFillsBlanksInCurrentColoursUpToTheNextStop) {
  const TabCase cases[] = {
      {1, 8, 9}, {8, 1, 9}, {9, 8, 17}, {12, 5, 17}, {73, 8, 80}, {80, 1, 80},
  };
  for (const TabCase& c : cases) {
    TextScreen screen;
    screen.MoveCursor(3, 1);
    screen.PutText(std::string(80, 'x'));
    screen.SetTextColour(4, 6);
    screen.MoveCursor(3, c.from_column);
    screen.PutText("\t");
    EXPECT_EQ(RowText(screen, 3, c.from_column, c.from_column + c.blanks - 1), std::string(c.blanks, ' '))
        << "from " << c.from_column;
    EXPECT_EQ(screen.Cell(3, c.from_column), (TextCell{' ', 4, 6})) << "from " << c.from_column;
    if (c.from_column + c.blanks <= kTextColumns) {
      EXPECT_EQ(screen.Cell(3, c.from_column + c.blanks).code, 'x') << "from " << c.from_column;
    }
    ExpectCursor(screen, 3, c.cursor_column);
  }
}

TEST(TextScreenTest, ATabThatReachesColumnEightyLeavesTheWrapPending) {
  TextScreen screen;
  screen.MoveCursor(3, 75);
  screen.PutText("\tA");
  EXPECT_EQ(screen.Cell(4, 1).code, 'A');
  ExpectCursor(screen, 4, 2);
}

TEST(TextScreenTest, HomeGoesToTheTopLeftOfTheRegion) {
  TextScreen screen;
  screen.SetScrollRegion(4, 12);
  screen.MoveCursor(9, 33);
  screen.PutText("\x0B");
  ExpectCursor(screen, 4, 1);
}

TEST(TextScreenTest, ClearCodeBlanksOnlyTheRegionInCurrentColours) {
  TextScreen screen;
  MarkRows(screen, 1, 24);
  screen.MoveCursor(25, 1);
  screen.PutText("P");
  screen.SetScrollRegion(3, 20);
  screen.SetTextColour(15, 1);
  screen.MoveCursor(10, 10);
  screen.PutText("\x0C");
  EXPECT_EQ(screen.Cell(2, 1).code, 'b');
  EXPECT_EQ(screen.Cell(3, 1), (TextCell{' ', 15, 1}));
  EXPECT_EQ(screen.Cell(20, 80), (TextCell{' ', 15, 1}));
  EXPECT_EQ(screen.Cell(21, 1).code, 'u');
  EXPECT_EQ(screen.Cell(25, 1).code, 'P');
  ExpectCursor(screen, 3, 1);
}

TEST(TextScreenTest, BellRingsAndChangesNothingOnScreen) {
  TextScreen screen;
  screen.MoveCursor(2, 2);
  screen.PutText("\a\a");
  EXPECT_EQ(screen.Bells(), 2u);
  EXPECT_EQ(screen.Cell(2, 2).code, ' ');
  ExpectCursor(screen, 2, 2);
}

struct CursorKeyCase {
  const char* name;
  int row, column;  // start
  char code;
  int expected_row, expected_column;
};

TEST(TextScreenTest, CursorKeysMoveOneCellAndStopAtTheEdgesOfTheirArea) {
  // Region rows 3-20; row 25 is an area of its own.
  const CursorKeyCase cases[] = {
      {"right", 10, 40, 28, 10, 41},
      {"right at column 80", 10, 80, 28, 10, 80},
      {"left", 10, 40, 29, 10, 39},
      {"left at column 1", 10, 1, 29, 10, 1},
      {"up", 10, 40, 30, 9, 40},
      {"up at region top", 3, 40, 30, 3, 40},
      {"down", 10, 40, 31, 11, 40},
      {"down at region bottom", 20, 40, 31, 20, 40},
      {"up on row 25", 25, 40, 30, 25, 40},
      {"down on row 25", 25, 40, 31, 25, 40},
  };
  for (const CursorKeyCase& c : cases) {
    TextScreen screen;
    MarkRows(screen, 1, 24);
    screen.SetScrollRegion(3, 20);
    screen.MoveCursor(c.row, c.column);
    screen.PutText(std::string(1, c.code));
    EXPECT_EQ(screen.CursorRow(), c.expected_row) << c.name;
    EXPECT_EQ(screen.CursorColumn(), c.expected_column) << c.name;
    EXPECT_EQ(screen.Cell(3, 1).code, 'c') << c.name << ": nothing scrolled";
  }
}

TEST(TextScreenTest, ACursorKeyCancelsAPendingWrap) {
  TextScreen screen;
  screen.MoveCursor(5, 80);
  screen.PutText(
      "A\x1D"
      "B");  // left after column 80
  EXPECT_EQ(screen.Cell(5, 79).code, 'B');
  ExpectCursor(screen, 5, 80);
}

TEST(TextScreenTest, ClearScreenBlanksTheRegionAndHomesTheCursor) {
  TextScreen screen;
  MarkRows(screen, 1, 24);
  screen.MoveCursor(25, 1);
  screen.PutText("P");
  screen.SetTextColour(7, 0);
  screen.ClearScreen();
  EXPECT_EQ(screen.Cell(1, 1).code, ' ');
  EXPECT_EQ(screen.Cell(24, 1).code, ' ');
  EXPECT_EQ(screen.Cell(25, 1).code, 'P');
  ExpectCursor(screen, 1, 1);
}

TEST(TextScreenTest, MoveCursorRoundsHalvesToEvenAndSetsTheVisibleFlag) {
  TextScreen screen;
  screen.MoveCursor(2.5, 3.5, 0);
  ExpectCursor(screen, 2, 4);
  EXPECT_FALSE(screen.CursorVisible());
  screen.MoveCursor(24.4, 79.6);
  ExpectCursor(screen, 24, 80);
  EXPECT_FALSE(screen.CursorVisible()) << "the short form keeps the flag";
  screen.MoveCursor(25, 1, 1);
  EXPECT_TRUE(screen.CursorVisible());
}

struct ErrorCase {
  const char* name;
  std::function<void(TextScreen&)> call;
};

TEST(TextScreenTest, ValuesNotAllowedAreError5AndChangeNothing) {
  const ErrorCase cases[] = {
      {"row 0", [](TextScreen& s) { s.MoveCursor(0, 1); }},
      {"row 0.5 rounds to 0", [](TextScreen& s) { s.MoveCursor(0.5, 1); }},
      {"row 26", [](TextScreen& s) { s.MoveCursor(26, 1); }},
      {"row 25.5 rounds to 26", [](TextScreen& s) { s.MoveCursor(25.5, 1); }},
      {"column 0", [](TextScreen& s) { s.MoveCursor(1, 0); }},
      {"column 81", [](TextScreen& s) { s.MoveCursor(1, 81); }},
      {"row NaN", [](TextScreen& s) { s.MoveCursor(std::nan(""), 1); }},
      {"row above region",
       [](TextScreen& s) {
         s.SetScrollRegion(5, 10);
         s.MoveCursor(4, 1);
       }},
      {"row below region",
       [](TextScreen& s) {
         s.SetScrollRegion(5, 10);
         s.MoveCursor(11, 1);
       }},
      {"foreground 32", [](TextScreen& s) { s.SetTextColour(32, 0); }},
      {"foreground -1", [](TextScreen& s) { s.SetTextColour(-1, 0); }},
      {"background 16", [](TextScreen& s) { s.SetTextColour(7, 16); }},
      {"background -1", [](TextScreen& s) { s.SetTextColour(7, -1); }},
      {"region top 0", [](TextScreen& s) { s.SetScrollRegion(0, 10); }},
      {"region bottom 26", [](TextScreen& s) { s.SetScrollRegion(1, 26); }},
      {"region upside down", [](TextScreen& s) { s.SetScrollRegion(10, 9); }},
      {"40 columns", [](TextScreen& s) { s.SetTextMode(40); }},
  };
  for (const ErrorCase& c : cases) {
    TextScreen screen;
    screen.MoveCursor(2, 2);
    try {
      c.call(screen);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, 5) << c.name;
    }
    EXPECT_EQ(screen.Foreground(), 7) << c.name;
  }
}

TEST(TextScreenTest, Row25StaysAllowedWhateverTheRegion) {
  TextScreen screen;
  screen.SetScrollRegion(5, 10);
  EXPECT_NO_THROW(screen.MoveCursor(25, 80));
  ExpectCursor(screen, 25, 80);
  screen.SetScrollRegion(1, 25);
  EXPECT_NO_THROW(screen.MoveCursor(25, 1));
  ExpectCursor(screen, 25, 1);
}

TEST(TextScreenTest, SetScrollRegionPutsTheCursorAtItsTopLeft) {
  TextScreen screen;
  screen.MoveCursor(20, 20);
  screen.SetScrollRegion(6, 12);
  ExpectCursor(screen, 6, 1);
}

TEST(TextScreenTest, GenerationGoesUpWithEveryVisibleChange) {
  TextScreen screen;
  const std::function<void(TextScreen&)> changes[] = {
      [](TextScreen& s) { s.PutText("a"); },        [](TextScreen& s) { s.MoveCursor(3, 3); },
      [](TextScreen& s) { s.MoveCursor(3, 3, 0); }, [](TextScreen& s) { s.PutLine(""); },
      [](TextScreen& s) { s.ClearScreen(); },       [](TextScreen& s) { s.SetTextMode(80); },
  };
  for (const auto& change : changes) {
    const uint64_t before = screen.Generation();
    change(screen);
    EXPECT_GT(screen.Generation(), before);
  }
}

}  // namespace
}  // namespace kelpo
