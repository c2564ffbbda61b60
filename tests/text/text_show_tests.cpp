// The text-mode show: its first line checked cell by cell against what the
// random sequence says it must draw, the redraw rules, its pace, and that it
// listens to nothing but the End key.
#include "text/text_show.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pc/errors.h"
#include "text/text_screen_fixture.h"

namespace kelpo {
namespace {

// The five values of one turn, drawn in the show's order.
struct Turn {
  int row;
  int column;
  int foreground;
  int background;
  int code;
};

Turn NextTurn(RandomNumbers& random) {
  Turn turn{};
  turn.row = testing::Pick(random, 22);
  turn.column = testing::Pick(random, 80);
  turn.foreground = testing::Pick(random, 15);
  turn.background = testing::Pick(random, 15);
  turn.code = testing::Pick(random, 255);
  return turn;
}

bool Shown(const Turn& turn) { return turn.code != 7 && turn.foreground != turn.background; }

Turn NextShownTurn(RandomNumbers& random) {
  for (;;) {
    const Turn turn = NextTurn(random);
    if (Shown(turn)) return turn;
  }
}

Turn FirstShownTurn(RandomNumbers random) { return NextShownTurn(random); }

// A code the screen shows as its glyph rather than acting on it.
bool IsGlyph(int code) { return code != 7 && !(code >= 9 && code <= 13) && !(code >= 28 && code <= 31); }
// Cursor right, left, up: on rows 1-23 they change no cell.
bool MovesOnly(int code) { return code >= 28 && code <= 30; }

// One step of the line: the cell it lands on and the turn it belongs to.
struct Placed {
  int row;
  int column;
  Turn turn;
};

// The steps of the first turns, in drawing order, from row 12, column 40:
// down or up the column, then along the row one past the vertical run's end
// (the row the last vertical run left, row 1 before any, or when it ended
// on row 1).
std::vector<Placed> FirstSteps(RandomNumbers random, int turns) {
  std::vector<Placed> steps;
  int current_row = 12;
  int current_column = 40;
  int horizontal_row = 1;
  for (int i = 0; i < turns; ++i) {
    const Turn turn = NextShownTurn(random);
    if (turn.row != current_row) {
      const int step = turn.row > current_row ? 1 : -1;
      for (int row = current_row; row != turn.row + step; row += step)
        steps.push_back({row, current_column, turn});
      horizontal_row = std::max(1, turn.row + step);
    }
    if (turn.column != current_column) {
      const int step = turn.column > current_column ? 1 : -1;
      for (int column = current_column; column != turn.column + step; column += step)
        steps.push_back({horizontal_row, column, turn});
    }
    current_row = turn.row;
    current_column = turn.column;
  }
  return steps;
}

// The first seed whose fresh sequence the condition accepts.
std::optional<double> FindSeed(const std::function<bool(RandomNumbers)>& condition) {
  for (int seed = 1; seed <= 500'000; ++seed) {
    RandomNumbers random;
    random.Randomize(seed);
    if (condition(random)) return seed;
  }
  return std::nullopt;
}

std::function<bool(RandomNumbers)> FirstShown(const std::function<bool(const Turn&)>& condition) {
  return [condition](RandomNumbers random) {
    const Turn turn = FirstShownTurn(random);
    return IsGlyph(turn.code) && condition(turn);
  };
}

class TextShowTest : public ::testing::Test, public testing::TextScreenFixture {
 protected:
  // Runs the show until program time passes limit_us.
  void RunUntil(int64_t limit_us) {
    backend.SetLimits(limit_us, UINT64_MAX);
    EXPECT_THROW(RunTextShow(program), HeadlessLimitReached);
  }
};

struct FirstTurnCase {
  const char* name;
  // Picks the seed; none runs from the generator's start state, as the
  // program does.
  std::function<bool(RandomNumbers)> seed_condition;
  float speed;
  int turns = 1;
  // Stop one pass before the last cell would be drawn.
  bool stop_before_last = false;
};

class TextShowFirstTurn : public TextShowTest, public ::testing::WithParamInterface<FirstTurnCase> {};

TEST_P(TextShowFirstTurn, DrawsExactlyTheCellsOfTheFirstTurns) {
  const FirstTurnCase& c = GetParam();
  RandomNumbers random;
  if (c.seed_condition) {
    const std::optional<double> seed = FindSeed(c.seed_condition);
    ASSERT_TRUE(seed.has_value()) << "no seed gives this first turn";
    random.Randomize(*seed);
  }
  pc.random = random;
  program.settings.Speed = c.speed;

  std::vector<Placed> steps = FirstSteps(random, c.turns);
  const int64_t passes_per_cell = static_cast<int64_t>(std::floor(c.speed)) + 1;
  int64_t limit_us = static_cast<int64_t>(steps.size()) * passes_per_cell * kPassUs;
  if (c.stop_before_last) {
    ASSERT_FALSE(steps.empty());
    steps.pop_back();
    limit_us -= 1;
  }
  RunUntil(limit_us);

  std::array<std::array<TextCell, kTextColumns + 1>, kTextRows + 1> expected{};
  for (const Placed& step : steps) {
    const Turn& t = step.turn;
    if (MovesOnly(t.code)) continue;
    ASSERT_TRUE(IsGlyph(t.code)) << "code " << t.code;
    expected[step.row][step.column] = {static_cast<uint8_t>(t.code), static_cast<uint8_t>(t.foreground),
                                       static_cast<uint8_t>(t.background & 7)};
  }
  for (int row = 1; row <= kTextRows; ++row)
    for (int column = 1; column <= kTextColumns; ++column)
      ASSERT_EQ(pc.text.Cell(row, column), expected[row][column]) << "row " << row << " column " << column;
  if (!steps.empty() && !c.stop_before_last && IsGlyph(steps.back().turn.code)) {
    // Each character is written as a line of its own.
    EXPECT_EQ(pc.text.CursorRow(), steps.back().row + 1);
    EXPECT_EQ(pc.text.CursorColumn(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TextShowFirstTurn,
    ::testing::Values(
        // The first turn of the start state moves the cursor only.
        FirstTurnCase{"FromTheStartState", nullptr, 0, 2},
        FirstTurnCase{"NoVerticalRunPutsTheRowOnRow1",
                      FirstShown([](const Turn& t) { return t.row == 12 && t.column != 40; }), 0},
        FirstTurnCase{"DownToRow22RunsAlongRow23", FirstShown([](const Turn& t) { return t.row == 22; }), 0},
        FirstTurnCase{"UpToRow1RunsAlongRow1", FirstShown([](const Turn& t) { return t.row == 1; }), 0},
        FirstTurnCase{"SamePlaceDrawsNothing",
                      FirstShown([](const Turn& t) { return t.row == 12 && t.column == 40; }), 0},
        FirstTurnCase{"LightBlueBackgroundShowsAsBlue",
                      FirstShown([](const Turn& t) { return t.foreground == 1 && t.background == 9; }), 0},
        FirstTurnCase{"SameColoursAreDrawnAgain",
                      [](RandomNumbers random) {
                        const Turn first = NextTurn(random);
                        return first.code != 7 && first.foreground == first.background &&
                               IsGlyph(FirstShownTurn(random).code);
                      },
                      0},
        FirstTurnCase{"BellIsDrawnAgain",
                      [](RandomNumbers random) {
                        const Turn first = NextTurn(random);
                        return first.code == 7 && first.foreground != first.background &&
                               IsGlyph(FirstShownTurn(random).code);
                      },
                      0},
        // The second turn starts where the first ended and runs along the
        // row its own vertical run leaves.
        FirstTurnCase{"SecondTurnFollowsTheFirst",
                      [](RandomNumbers random) {
                        return IsGlyph(NextShownTurn(random).code) && IsGlyph(NextShownTurn(random).code);
                      },
                      0, 2},
        FirstTurnCase{"EveryCellWaitsForItsDelay", FirstShown([](const Turn&) { return true; }), 20},
        FirstTurnCase{"LastCellWaitsForItsDelay", FirstShown([](const Turn&) { return true; }), 20, 1, true}),
    [](const ::testing::TestParamInfo<FirstTurnCase>& info) { return std::string(info.param.name); });

TEST_F(TextShowTest, FormFeedFillsTheTextAreaWithTheBackground) {
  const std::optional<double> seed = FindSeed([](RandomNumbers random) {
    const Turn t = FirstShownTurn(random);
    return t.code == 12 && !(t.row == 12 && t.column == 40);
  });
  ASSERT_TRUE(seed.has_value());
  pc.random.Randomize(*seed);
  program.settings.Speed = 0;
  const Turn turn = FirstShownTurn(pc.random);
  RunUntil(static_cast<int64_t>(FirstSteps(pc.random, 1).size()) * kPassUs);

  const TextCell filled{' ', static_cast<uint8_t>(turn.foreground),
                        static_cast<uint8_t>(turn.background & 7)};
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= kTextColumns; ++column) ASSERT_EQ(pc.text.Cell(row, column), filled);
  EXPECT_TRUE(RowBlank(25));
}

TEST_F(TextShowTest, TwoRunsDrawTheSamePicture) {
  RunUntil(3'000'000);
  TextScreenFixture second;
  second.backend.SetLimits(3'000'000, UINT64_MAX);
  EXPECT_THROW(RunTextShow(second.program), HeadlessLimitReached);

  bool drew_something = false;
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      ASSERT_EQ(pc.text.Cell(row, column), second.pc.text.Cell(row, column));
      drew_something |= !(pc.text.Cell(row, column) == TextCell{});
    }
  }
  EXPECT_TRUE(drew_something);
}

TEST_F(TextShowTest, RowBelowTheTextAreaIsNeverWritten) {
  program.settings.Speed = 0;
  RunUntil(60'000'000);

  EXPECT_TRUE(RowBlank(25));
  EXPECT_EQ(pc.text.ScrollTop(), 1);
  EXPECT_EQ(pc.text.ScrollBottom(), 24);
}

struct KeyCase {
  const char* name;
  uint8_t flags;
  KeyStroke key;
  bool ends;
};

class TextShowKeys : public TextShowTest, public ::testing::WithParamInterface<KeyCase> {};

// The show reads no key and leaves the keyboard-state byte alone: only the
// End key, when the trap recognises it, ends it.
TEST_P(TextShowKeys, OnlyARecognisedEndKeyEndsTheShow) {
  const KeyCase& c = GetParam();
  constexpr int kEndedByTrap = 42;
  pc.keyboard.EndKeyTrap([] { throw ProgramEnded{kEndedByTrap}; });
  pc.keyboard.SetKeyboardFlags(c.flags);
  backend.PressAt(1'000'000, c.key);
  backend.SetLimits(3'000'000, UINT64_MAX);

  std::optional<int> exit_code;
  try {
    RunTextShow(program);
  } catch (const ProgramEnded& ended) {
    exit_code = ended.exit_code;
  } catch (const HeadlessLimitReached&) {
  }

  if (c.ends) {
    EXPECT_EQ(exit_code, kEndedByTrap);
  } else {
    EXPECT_FALSE(exit_code.has_value());
    EXPECT_EQ(pc.keyboard.KeyboardFlags(), c.flags);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextShowKeys,
    ::testing::Values(KeyCase{"EndKeyEnds", 0, kEndKey, true},
                      KeyCase{"ScrollLockDoesNotMatter", keyflag::kScrollLock, kEndKey, true},
                      KeyCase{"CapsLockKeepsEndFromEnding", keyflag::kCapsLock, kEndKey, false},
                      KeyCase{"NumLockKeepsEndFromEnding", keyflag::kNumLock, kEndKey, false},
                      KeyCase{"OrdinaryKeyIsIgnored", 0, KeyStroke::Character('x'), false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
