// The colour markup printer: the program's own lines, then the corners of
// the format (codes at the end, literal runs, odd digits) and centring.
#include "text/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/errors.h"
#include "text/text_screen_fixture.h"

namespace kelpo {
namespace {

using testing::Padded;

// Prints marked-up strings to a headless PC's text screen and checks the character, foreground and
// background left in the cells. A code is a bang and two digits, foreground then background; a
// background digit of 8 or more shows as that digit less 8 and adds 16 to the foreground, which
// makes it blink. Single tests cover whole lines and the column errors, while two tables feed
// parameterised tests, one for colours and literal runs and one for the starting column. All of
// them share the cell check and the screen that the fixture provides.
class MarkupTest : public ::testing::Test, public testing::TextScreenFixture {
 protected:
  void ExpectCells(int row, int first_column, const std::string& text, int foreground, int background) {
    for (size_t i = 0; i < text.size(); ++i) {
      const int column = first_column + static_cast<int>(i);
      const TextCell& cell = pc.text.Cell(row, column);
      // The cast matters for box characters: where char is signed, 0xC9 would be negative and
      // never equal the cell's code of 201.
      EXPECT_EQ(cell.code, static_cast<uint8_t>(text[i])) << "column " << column;
      EXPECT_EQ(cell.foreground, foreground) << "column " << column;
      EXPECT_EQ(cell.background, background) << "column " << column;
    }
  }
};

TEST_F(MarkupTest, PromptOnRow25ShowsNoAndYesInLightRed) {
  PrintMarkup(pc, 25, 1, "!F0More? !C0N!F0o, !C0Y!F0es", 0);

  EXPECT_EQ(RowText(25), Padded("More? No, Yes"));
  ExpectCells(25, 1, "More? ", 15, 0);
  ExpectCells(25, 7, "N", 12, 0);
  ExpectCells(25, 8, "o, ", 15, 0);
  ExpectCells(25, 11, "Y", 12, 0);
  ExpectCells(25, 12, "es", 15, 0);
  EXPECT_EQ(pc.text.Foreground(), 15);
  EXPECT_EQ(pc.text.Background(), 0);
  // Where the last PutText left it; no line end was written.
  EXPECT_EQ(pc.text.CursorRow(), 25);
  EXPECT_EQ(pc.text.CursorColumn(), 14);
}

TEST_F(MarkupTest, BackgroundDigitEightMakesTheDotsBlink) {
  PrintMarkup(pc, 3, 1, "!70Loading font please wait !78...", 0);

  ExpectCells(3, 1, "Loading font please wait ", 7, 0);
  ExpectCells(3, 26, "...", 23, 0);
  // The prompt's 25 characters fill columns 1 to 25 and the dots 26 to 28, so column 29 must still
  // be a default cell.
  EXPECT_EQ(pc.text.Cell(3, 29), TextCell{});
}

TEST_F(MarkupTest, BlinkingWhiteFileName) {
  // Foreground digit 8 alone stays 8 and does not blink. In the second code F gives 15, and
  // background 8 adds 16 to make 31 on black.
  PrintMarkup(pc, 1, 1, "!80Can not find !F8KELPO.EXE", 0);

  EXPECT_EQ(RowText(1), Padded("Can not find KELPO.EXE"));
  ExpectCells(1, 1, "Can not find ", 8, 0);
  ExpectCells(1, 14, "KELPO.EXE", 31, 0);
}

TEST_F(MarkupTest, CentredBoxTopTakesColumns31To50) {
  const std::string box_top = "\xC9" + std::string(18, '\xCD') + "\xBB";
  // The box top is 1 + 18 + 1 = 20 cells wide. With the last argument 1 the text is centred and
  // the given column 1 has no effect.
  PrintMarkup(pc, 1, 1, "!70" + box_top, 1);

  EXPECT_EQ(RowText(1), Padded(box_top, 31));
  ExpectCells(1, 31, box_top, 7, 0);
}

// Each case starts from colours 3 on 5 in force and writes from column 1 of
// row 1; the cells after the expected ones must stay untouched.
struct Span {
  std::string shown;
  int foreground;
  int background;
};

struct MarkupCase {
  // Becomes the test's name, so it must be unique in its table and hold only letters and digits.
  const char* name;
  std::string text;
  std::vector<Span> spans;
  // The colours in force after printing, with the blink's 16 still counted in the foreground, as
  // in 28 for the code c9.
  int foreground_after;
  int background_after;
};

class MarkupCases : public MarkupTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(MarkupCases, WritesTheCellsAndLeavesTheColours) {
  const MarkupCase& c = GetParam();
  // These colours differ from an untouched cell's light grey on black, so text printed before any
  // code can be told from cells never written.
  pc.text.SetTextColour(3, 5);
  PrintMarkup(pc, 1, 1, c.text, 0);

  // Spans lie end to end: each starts in the column after the one before, so a code that took up a
  // cell would shift what follows and fail.
  int column = 1;
  for (const Span& span : c.spans) {
    ExpectCells(1, column, span.shown, span.foreground, span.background);
    column += static_cast<int>(span.shown.size());
  }
  // Goes on from where the spans ended; with no spans it checks the whole row.
  for (; column <= kTextColumns; ++column)
    EXPECT_EQ(pc.text.Cell(1, column), TextCell{}) << "column " << column;
  EXPECT_EQ(pc.text.Foreground(), c.foreground_after);
  EXPECT_EQ(pc.text.Background(), c.background_after);
}

// A text that ends inside a code has its last character stand in for the missing digits and then
// be shown. In "ab!E" the E serves as both digits: foreground 14 + 16 = 30, background 14 - 8 = 6,
// and an E is printed. In "ab!" the bang itself is the digit and counts as zero, hence black on
// black.
INSTANTIATE_TEST_SUITE_P(
    Format, MarkupCases,
    ::testing::Values(
        MarkupCase{"EmptyTextChangesNothing", "", {}, 3, 5},
        MarkupCase{"NoCodeUsesTheColoursInForce", "plain", {{"plain", 3, 5}}, 3, 5},
        MarkupCase{"TextBeforeTheFirstCode", "ab!C0cd", {{"ab", 3, 5}, {"cd", 12, 0}}, 12, 0},
        MarkupCase{"BangAfterACodeIsShown", "!F0!x", {{"!x", 15, 0}}, 15, 0},
        MarkupCase{"SecondCodeRightBehindIsText", "!C0!A0B", {{"!A0B", 12, 0}}, 12, 0},
        MarkupCase{"LiteralRunOfTwoBangs", "!E1/!!/x", {{"!!x", 14, 1}}, 14, 1},
        MarkupCase{"CodeInsideALiteralRunIsText", "!A0/!C0/x", {{"!C0x", 10, 0}}, 10, 0},
        MarkupCase{"EmptyLiteralRun", "!F0//x", {{"x", 15, 0}}, 15, 0},
        MarkupCase{"UnclosedLiteralRunEndsWithTheText", "!F0/ab", {{"ab", 15, 0}}, 15, 0},
        MarkupCase{"LowerCaseDigits", "!f0a!c9z", {{"a", 15, 0}, {"z", 28, 1}}, 28, 1},
        MarkupCase{"BackgroundAIsGreenAndBlinks", "!7Aa", {{"a", 23, 2}}, 23, 2},
        MarkupCase{"BackgroundFIsGreyAndBlinks", "!EFa", {{"a", 30, 7}}, 30, 7},
        MarkupCase{"NonHexDigitsCountAsZero", "!GGa!1Zb", {{"a", 0, 0}, {"b", 1, 0}}, 1, 0},
        // The characters just outside each digit range: / : @ G ` g.
        MarkupCase{"NeighboursOfTheDigitRangesCountAsZero", "!:`a!/@b!gGc", {{"abc", 0, 0}}, 0, 0},
        // The highest background digit that does not blink, and the lowest that does.
        MarkupCase{"BackgroundSevenStaysSteady", "!F7a", {{"a", 15, 7}}, 15, 7},
        MarkupCase{"BackgroundEightBlinksOnBlack", "!F8a", {{"a", 31, 0}}, 31, 0},
        MarkupCase{"TopDigitsOfEachRange", "!9fa!fFb", {{"a", 25, 7}, {"b", 31, 7}}, 31, 7},
        MarkupCase{"EndingInACompleteCodeWritesItsLastDigit", "ab!F0", {{"ab", 3, 5}, {"0", 15, 0}}, 15, 0},
        MarkupCase{"EndingInABangIsBlackOnBlack", "ab!", {{"ab", 3, 5}, {"!", 0, 0}}, 0, 0},
        MarkupCase{"EndingInsideACodeRepeatsTheLastCharacter", "ab!E", {{"ab", 3, 5}, {"E", 30, 6}}, 30, 6}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

struct PlacementCase {
  const char* name;
  std::string text;
  double column;
  double centre;
  // Where the text's first visible character, always an 'a' in this table, must land.
  int first_column;
};

class MarkupPlacement : public MarkupTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(MarkupPlacement, FirstCharacterLandsInItsColumn) {
  const PlacementCase& c = GetParam();
  PrintMarkup(pc, 5, c.column, c.text, c.centre);

  EXPECT_EQ(pc.text.Cell(5, c.first_column).code, 'a');
  // Column 1 has no cell to its left to check.
  if (c.first_column > 1) {
    EXPECT_EQ(pc.text.Cell(5, c.first_column - 1), TextCell{});
  }
}

// The centred cases fit 41 less half the visible width, rounded down: 20 gives 31, 21 gives 30 and
// 80 gives 1. Codes and the slashes of a literal run are left out of the width.
INSTANTIATE_TEST_SUITE_P(
    Columns, MarkupPlacement,
    ::testing::Values(PlacementCase{"Width20StartsIn31", "a" + std::string(19, 'x'), 1, 1, 31},
                      PlacementCase{"Width21StartsIn30", "a" + std::string(20, 'x'), 1, 1, 30},
                      PlacementCase{"Width80StartsIn1", "a" + std::string(79, 'x'), 9, 1, 1},
                      PlacementCase{"CodesTakeNoWidth", "!F0a" + std::string(18, 'x') + "!70.", 1, 1, 31},
                      PlacementCase{"SlashesOfARunTakeNoWidth", "!F0/a" + std::string(19, 'x') + "/", 1, 1,
                                    31},
                      PlacementCase{"GivenColumnWithLeadingCode", "!E0abc", 5, 0, 5},
                      PlacementCase{"CentreFlagOtherThanOneIsIgnored", "abc", 7, 2, 7}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(MarkupTest, RunningPastColumn80IsError5) {
  try {
    PrintMarkup(pc, 2, 79, "abc", 0);
    // Without this, a print that raised no error would go unnoticed, as the number is checked only
    // in the handler.
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, kIllegalFunctionCall);
  }
  // The error comes at the third character, and the two already written in columns 79 and 80 stay
  // on the screen.
  EXPECT_EQ(pc.text.Cell(2, 79).code, 'a');
  EXPECT_EQ(pc.text.Cell(2, 80).code, 'b');
}

TEST_F(MarkupTest, CentredTextWiderThan80IsError5) {
  try {
    // By the same sum as the centred cases, 82 characters would start in column 41 - 41 = 0, left
    // of the screen.
    PrintMarkup(pc, 2, 1, std::string(82, 'x'), 1);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, kIllegalFunctionCall);
  }
}

}  // namespace
}  // namespace kelpo
