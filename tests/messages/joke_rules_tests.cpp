// The jokes tool's rules: the plain-text list, the checks that every line is
// shown whole and drawable, and KELPO.DAT as the program reads it back.
#include "tools/jokes/joke_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "font/big_font.h"
#include "font/big_text.h"
#include "messages/folder_fixture.h"
#include "messages/jokes_file.h"
#include "support/headless_machine.h"

namespace kelpo::jokes {

void PrintTo(const Joke& joke, std::ostream* out) {
  *out << '{' << joke.line1 << " / " << joke.line2 << " @" << joke.line1_at << ',' << joke.line2_at << '}';
}
void PrintTo(const Problem& problem, std::ostream* out) { *out << problem.line << ": " << problem.message; }

namespace {

const std::string kDivisionSign = "\xC3\xB7";

// The tool lets a line through exactly when the interlude would draw every
// character of it: whatever the big font draws once a-z are capitals, and
// the blank. Code page 437 has one such code above 127, the division sign.
TEST(JokeCharacters, AreExactlyThoseTheBigFontDraws) {
  kelpo::testing::HeadlessMachine machine;
  machine.pc.SetGraphicsMode();
  LoadBigFont(machine.program);
  for (int code = 1; code < 256; ++code) {
    if (code == 14) continue;  // the line-break code moves the pen, it draws nothing
    machine.pc.graphics.ClearScreen();
    const char shown = code >= 'a' && code <= 'z' ? static_cast<char>(code - 32) : static_cast<char>(code);
    float x = 0, y = 0;
    BigText(machine.program, std::string(1, shown), x, y, 1);
    const bool draws = machine.LitPixels() != 0;

    if (code == 246) {
      EXPECT_TRUE(draws);
      EXPECT_EQ(ToCodePage(kDivisionSign).bytes, "\xF6");
    } else if (code < 128) {
      const bool accepted = !ToCodePage(std::string(1, static_cast<char>(code))).problem;
      EXPECT_EQ(accepted, draws || code == ' ') << "code " << code;
    } else {
      EXPECT_FALSE(draws) << "code " << code << " has a glyph the tool does not know";
    }
  }
}

TEST(JokeCharacters, TheFirstWithoutAGlyphIsNamedByColumn) {
  EXPECT_EQ(ToCodePage("Caf\xC3\xA9 au lait").problem, "column 4: \"\xC3\xA9\" has no glyph in the big font");
  EXPECT_EQ(ToCodePage("Tab\there").problem, "column 4: a tab has no glyph in the big font");
  EXPECT_EQ(ToCodePage("12 " + kDivisionSign + " 4 = 3").problem, std::nullopt);
}

struct ShowingCase {
  const char* name;
  std::string line;
  bool shown_whole;
};

void PrintTo(const ShowingCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class JokeLineShowing : public ::testing::TestWithParam<ShowingCase> {};

TEST_P(JokeLineShowing, MatchesWhatTheInterludeShows) {
  EXPECT_EQ(!ShowingProblem(GetParam().line), GetParam().shown_whole) << GetParam().line;
}

// Lines of x with blanks where the split falls.
std::string Xs(size_t n) { return std::string(n, 'x'); }

INSTANTIATE_TEST_SUITE_P(
    Lines, JokeLineShowing,
    ::testing::Values(ShowingCase{"ThirtyTwoOnOneRow", Xs(32), true},
                      ShowingCase{"ThirtyThreeWithoutABlank", Xs(33), false},
                      ShowingCase{"BlankOnlyAt33", Xs(32) + " x", false},
                      ShowingCase{"BlankAt32LowerRowOf32", Xs(31) + " " + Xs(32), true},
                      ShowingCase{"BlankAt32LowerRowOf33", Xs(31) + " " + Xs(33), false},
                      ShowingCase{"LastBlankWithinTheFirst32Counts", "x " + Xs(29) + " " + Xs(3), true},
                      ShowingCase{"EarlierBlankDoesNotRescueALongTail", "x " + Xs(29) + "x" + Xs(5), false},
                      ShowingCase{"Empty", "", false}, ShowingCase{"LeadingBlank", " x", false},
                      ShowingCase{"TrailingBlank", "x ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JokeSource, ReadsJokesBetweenBlankLinesAndSkipsComments) {
  const ParsedJokes parsed = ParseJokeSource(
      "# header\r\n"
      "\r\n"
      "Setup one\r\n"
      "Punch one\r\n"
      "  \t\n"
      "\n"
      "Setup two\n"
      "# a note between the lines\n"
      "Punch two");
  EXPECT_EQ(parsed.problems, std::vector<Problem>{});
  EXPECT_EQ(parsed.jokes,
            (std::vector<Joke>{{"Setup one", "Punch one", 3, 4}, {"Setup two", "Punch two", 7, 9}}));
}

TEST(JokeSource, AJokeNeedsExactlyTwoLines) {
  const ParsedJokes parsed = ParseJokeSource("Alone\n\nOne\nTwo\nThree\n\nGood\nJoke\n");
  EXPECT_EQ(parsed.problems,
            (std::vector<Problem>{{1, "a joke has 1 line; it needs two, the setup and the punch line"},
                                  {3, "a joke has 3 lines; it needs two, the setup and the punch line"}}));
  EXPECT_EQ(parsed.jokes, (std::vector<Joke>{{"Good", "Joke", 7, 8}}));
}

TEST(JokeList, NamesEachBadLineAndRepeatsRegardlessOfCase) {
  const std::vector<Joke> jokes = {{"Why?", "Because.", 1, 2},
                                   {"Fine", Xs(33), 4, 5},
                                   {"WHY?", "because.", 7, 8},
                                   {"Caf\xC3\xA9", "ok", 10, 11}};
  const std::vector<Problem> problems = CheckJokes(jokes, std::nullopt);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].line, 5);
  EXPECT_EQ(problems[1], (Problem{7, "the joke repeats the joke at line 1"}));
  EXPECT_EQ(problems[2].line, 10);
}

// A setup or a punch line told again says nothing new, however its letters,
// signs or blanks are set; a setup and a punch line seen before in two
// different jokes are each named with the joke they come from.
TEST(JokeList, NamesASetupOrPunchLineThatComesAgain) {
  const std::vector<Joke> jokes = {{"Why did the disk spin?", "To get ahead.", 1, 2},
                                   {"WHY DID THE DISK SPIN", "It was dizzy.", 4, 5},
                                   {"Who spun the disk?", "to get  ahead!", 7, 8},
                                   {"Why did the disk stop?", "It was tired.", 10, 11},
                                   {"Why did the disk spin?", "It was tired!", 13, 14}};
  EXPECT_EQ(CheckJokes(jokes, std::nullopt),
            (std::vector<Problem>{{4, "the setup repeats the setup at line 1"},
                                  {8, "the punch line repeats the punch line at line 2"},
                                  {13, "the setup repeats the setup at line 1"},
                                  {14, "the punch line repeats the punch line at line 11"}}));
}

TEST(JokeList, CountIsCheckedWhenAskedAndNeverAboveTheRoom) {
  std::vector<Joke> jokes;
  for (int i = 1; i <= 235; ++i)
    jokes.push_back({"Joke " + std::to_string(i), "Ha " + std::to_string(i), 3 * i, 3 * i + 1});
  EXPECT_EQ(CheckJokes({jokes.begin(), jokes.begin() + 234}, 234), std::vector<Problem>{});
  EXPECT_EQ(CheckJokes({jokes.begin(), jokes.begin() + 233}, 234),
            (std::vector<Problem>{{0, "the list holds 233 jokes; 234 are required"}}));
  EXPECT_EQ(CheckJokes(jokes, std::nullopt),
            (std::vector<Problem>{{0, "the list holds 235 jokes; KELPO.DAT has room for 234"}}));
}

// A list of `count` jokes where the first `why_setups` setups open with
// "Why" and the first `it_punch_lines` punch lines with "It"; every other
// setup and punch line opens with a word of its own.
std::vector<Joke> JokesOpeningWith(int count, int why_setups, int it_punch_lines) {
  std::vector<Joke> jokes;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    std::string setup = i <= why_setups ? "Why " : "S" + n + " ";
    std::string punch_line = i <= it_punch_lines ? "It " : "P" + n + " ";
    setup.append("setup ").append(n);
    punch_line.append("punch ").append(n);
    jokes.push_back({setup, punch_line, 3 * i, 3 * i + 1});
  }
  return jokes;
}

struct ShapeCase {
  const char* name;
  int count;  // jokes in the list
  int samey;  // of them, how many open the same way
  bool passes;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.samey << " of " << c.count; }

// What CheckShapes says of a list whose samey lines pass, or go one over
// their share.
std::vector<Problem> Expected(const ShapeCase& c, const std::string& lines_open, const std::string& share,
                              const std::string& advice) {
  if (c.passes) return {};
  return {{0, std::to_string(c.samey) + lines_open + ", more than " + share + " of the " +
                  std::to_string(c.count) + " jokes (" + std::to_string(c.samey - 1) + "): " + advice}};
}

// One word may open a quarter of the setups, rounded down, and one more is
// too many; a word may always open one setup, however short the list.
class SetupFirstWords : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SetupFirstWords, MayBeSharedByAQuarterOfTheJokes) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(CheckShapes(JokesOpeningWith(c.count, c.samey, 0)),
            Expected(c, " setups open with \"WHY\"", "a quarter", "start some another way"));
}

INSTANTIATE_TEST_SUITE_P(
    Shares, SetupFirstWords,
    ::testing::Values(ShapeCase{"TwoOfEight", 8, 2, true}, ShapeCase{"ThreeOfEight", 8, 3, false},
                      ShapeCase{"TwoOfEleven", 11, 2, true}, ShapeCase{"ThreeOfEleven", 11, 3, false},
                      ShapeCase{"FiftyEightOf234", 234, 58, true},
                      ShapeCase{"FiftyNineOf234", 234, 59, false}, ShapeCase{"OneOfThree", 3, 1, true},
                      ShapeCase{"TwoOfThree", 3, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// At most a tenth of the punch lines, rounded down, may open with "It"; one
// always may.
class ItPunchLines : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ItPunchLines, MayBeATenthOfTheJokes) {
  const ShapeCase& c = GetParam();
  EXPECT_EQ(CheckShapes(JokesOpeningWith(c.count, 0, c.samey)),
            Expected(c, " punch lines open with \"It\"", "a tenth", "name what \"it\" is in some"));
}

INSTANTIATE_TEST_SUITE_P(
    Shares, ItPunchLines,
    ::testing::Values(ShapeCase{"TwoOfTwenty", 20, 2, true}, ShapeCase{"ThreeOfTwenty", 20, 3, false},
                      ShapeCase{"TwoOfTwentyNine", 29, 2, true}, ShapeCase{"ThreeOfTwentyNine", 29, 3, false},
                      ShapeCase{"TwentyThreeOf234", 234, 23, true},
                      ShapeCase{"TwentyFourOf234", 234, 24, false}, ShapeCase{"OneOfFive", 5, 1, true},
                      ShapeCase{"TwoOfFive", 5, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A word is read as the show puts it up: in capitals, up to the first sign
// or blank, so "Why", "WHY?" and "\"why" are one word, "It's" opens with
// "It" and "Its" does not. Each word over its share is named, in the order
// the words first open a setup.
TEST(JokeShapes, ReadTheFirstWordAsTheShowPutsItUp) {
  const std::vector<Joke> jokes = {{"Why so?", "It's late.", 1, 2},    {"How now?", "IT is.", 4, 5},
                                   {"WHY? Oh.", "Its own.", 7, 8},     {"\"why\" he said", "Itself.", 10, 11},
                                   {"how come", "it, again.", 13, 14}, {"HOW?!", "Pit.", 16, 17},
                                   {"Whyever not", "Italy.", 19, 20},  {"*.* is", "... it", 22, 23}};
  EXPECT_EQ(
      CheckShapes(jokes),
      (std::vector<Problem>{
          {0, "3 setups open with \"WHY\", more than a quarter of the 8 jokes (2): start some another way"},
          {0, "3 setups open with \"HOW\", more than a quarter of the 8 jokes (2): start some another way"},
          {0,
           "4 punch lines open with \"It\", more than a tenth of the 8 jokes (1): name what \"it\" is in "
           "some"}}));
}

TEST(JokesFile, IsEveryCodeRaisedByTheOffsetWithCrLf) {
  EXPECT_EQ(EncodeJokes({{"HI", kDivisionSign, 1, 2}}), "QR\r\n\xFF\r\n");
}

class JokesFileRoundTrip : public kelpo::testing::ProgramFolderTest {};

// What the tool writes, the program reads back line for line, and the tool's
// own reading gives back the list as written.
TEST_F(JokesFileRoundTrip, ProgramAndToolReadBackWhatWasWritten) {
  const std::vector<Joke> jokes = {
      {"Why did the disk spin?", "To get ahead: 10 " + kDivisionSign + " 2!", 1, 2},
      {"Is it \"fixed\"?", "Yes (mostly) [sort of]; 100%", 3, 4}};
  ASSERT_EQ(CheckJokes(jokes, 2), std::vector<Problem>{});
  const std::string dat = EncodeJokes(jokes);
  Write("KELPO.DAT", dat);

  TextFile file = pc_.files.OpenTextFile("KELPO.DAT");
  LoadJokes(program_, file);
  EXPECT_EQ(program_.jokes[0].line1, "Why did the disk spin?");
  EXPECT_EQ(program_.jokes[0].line2, "To get ahead: 10 \xF6 2!");
  EXPECT_EQ(program_.jokes[1].line2, "Yes (mostly) [sort of]; 100%");
  EXPECT_EQ(program_.jokes[2].line1, "");

  const DecodedJokes decoded = DecodeJokes(dat);
  EXPECT_EQ(decoded.problems, std::vector<Problem>{});
  EXPECT_EQ(decoded.jokes, jokes);
  EXPECT_EQ(FormatJokeSource(decoded.jokes), "Why did the disk spin?\nTo get ahead: 10 " + kDivisionSign +
                                                 " 2!\n\nIs it \"fixed\"?\nYes (mostly) [sort of]; 100%\n");
}

TEST(JokesFile, DecodingStopsAtTheFirstEmptyLineAndNamesDamage) {
  EXPECT_EQ(DecodeJokes("QR\r\nQR\r\n\r\nQR\r\n").jokes.size(), 1u);
  EXPECT_EQ(DecodeJokes("QR\nQR\nQ\x08\n").problems,
            (std::vector<Problem>{{3, "stored code 8 is below the offset 9"}}));
  EXPECT_EQ(DecodeJokes("QR\nQR\nQR\n").problems,
            (std::vector<Problem>{{3, "the last joke has no punch line"}}));
  EXPECT_EQ(DecodeJokes(std::string("\x10\n", 2) + "QR\n").problems,
            (std::vector<Problem>{{1, "code 7 has no glyph in the big font"}}));
}

}  // namespace
}  // namespace kelpo::jokes
