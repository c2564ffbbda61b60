// The interludes: when each acts (and how many random numbers it draws), its
// pause, what it shows at each pause pixel for pixel, and the black screen
// it leaves.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/drawing_fixture.h"
#include "effects/effect.h"
#include "font/big_font.h"
#include "support/big_text_pictures.h"

namespace kelpo {
namespace {

using testing::Machine;

constexpr int64_t kClearPausePasses = 10001;
constexpr int64_t kTextPausePasses = 20001;
constexpr float kTextColour = 37;

// A pixel drawn before the interlude; acting clears it away.
constexpr int kMarkX = 3, kMarkY = 4;

// Names a case by the random pick the effect draws.
std::string DrawName(const ::testing::TestParamInfo<int>& info) {
  return "Draws" + std::to_string(info.param);
}

// A machine on the graphics screen with the big font loaded and a mark drawn.
struct ShowMachine : Machine {
  ShowMachine() {
    pc.SetGraphicsMode();
    LoadBigFont(program);
    pc.graphics.PlotPixel(kMarkX, kMarkY, 7);
  }

  // Runs the effect and gives the number of random draws it made.
  int Run(Effect effect) {
    const RandomNumbers before = pc.random;
    float x = 160, y = 100, size = 50, colour = kTextColour, choice = 1;
    effect(program, {.choice = choice, .x = x, .y = y, .size = size, .colour = colour});
    return testing::DrawsBetween(before, pc.random);
  }

  bool Marked() const { return pc.graphics.Pixel(kMarkX, kMarkY) == 7; }
  // Every pixel black: attribute 0, or one the erase colour draws in.
  bool AllBlack() const {
    for (const uint8_t a : pc.graphics.Pixels()) {
      if (!testing::IsEraseAttribute(a)) return false;
    }
    return true;
  }
};

// One centred row of big text, as the interlude should draw it.
struct Row {
  std::string text;
  float y;
  float colour;
};

// The screen in the last of these pauses: on a cleared screen, the rows of
// each earlier pause drawn and wiped with the erase colour, then the last
// pause's rows drawn, each row from its picture in rows of X and full stops.
std::vector<uint8_t> ScreenOf(const std::vector<std::vector<Row>>& pauses) {
  static const auto pictures = testing::ReadBigTextPictures(KELPO_EFFECTS_FIXTURES "/interlude_rows.txt");
  std::vector<uint8_t> screen(kScreenWidth * kScreenHeight, 0);
  const auto draw = [&screen](const Row& row, float colour) {
    testing::PaintPicture(screen, testing::PictureOf(pictures, row.text, row.y), colour);
  };
  for (size_t i = 0; i < pauses.size(); ++i) {
    for (const Row& row : pauses[i]) draw(row, row.colour);
    if (i + 1 == pauses.size()) break;
    for (const Row& row : pauses[i]) draw(row, -9);
  }
  return screen;
}

// Snapshots the screen halfway through each text pause, in order.
std::vector<std::vector<uint8_t>> SnapshotPauses(ShowMachine& machine, size_t pauses) {
  std::vector<std::vector<uint8_t>> shots(pauses);
  for (size_t i = 0; i < pauses; ++i) {
    machine.SnapshotAt((static_cast<int64_t>(i) * kTextPausePasses + kTextPausePasses / 2) * kPassUs,
                       shots[i]);
  }
  return shots;
}

// --- ClearPause -------------------------------------------------------------

class ClearPauseDraw : public ::testing::TestWithParam<int> {};

TEST_P(ClearPauseDraw, ActsOnlyOnAThree) {
  ShowMachine machine;
  testing::SeedForPicks(machine, {3}, {GetParam()});
  EXPECT_EQ(machine.Run(ClearPause), 1);
  const bool acts = GetParam() == 3;
  EXPECT_EQ(machine.Marked(), !acts);
  EXPECT_EQ(machine.Passes(), acts ? kClearPausePasses : 0);
}

INSTANTIATE_TEST_SUITE_P(Picks, ClearPauseDraw, ::testing::Values(1, 2, 3), DrawName);

// --- JokeEffect ---------------------------------------------------------------

TEST(JokeEffect, WithJokesOffDrawsNoRandomNumberAndNothingElse) {
  ShowMachine machine;
  machine.program.settings.JokesOn = false;
  machine.program.jokes.fill({"A joke", "Its punch line"});
  EXPECT_EQ(machine.Run(JokeEffect), 0);
  EXPECT_TRUE(machine.Marked());
  EXPECT_EQ(machine.Passes(), 0);
}

class JokeEffectDraw : public ::testing::TestWithParam<int> {};

TEST_P(JokeEffectDraw, StaysIdleUnlessItDrawsAOne) {
  ShowMachine machine;
  machine.program.jokes.fill({"A joke", "Its punch line"});
  testing::SeedForPicks(machine, {4}, {GetParam()});
  EXPECT_EQ(machine.Run(JokeEffect), 1);
  EXPECT_TRUE(machine.Marked());
  EXPECT_EQ(machine.Passes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Picks, JokeEffectDraw, ::testing::Values(2, 3, 4), DrawName);

TEST(JokeEffect, AnEmptySlotGivesTwoBlankPauses) {
  ShowMachine machine;
  testing::SeedForPicks(machine, {4, 234}, [](const std::vector<int>& p) { return p[0] == 1; });
  EXPECT_EQ(machine.Run(JokeEffect), 2);
  EXPECT_EQ(machine.Passes(), 2 * kTextPausePasses);
  EXPECT_EQ(machine.LitPixels(), 0);
}

const std::string k32 = "Thirty-two characters, all shown";          // 32, one row
const std::string k33 = "Thirty-three characters are split";         // 33
const std::string kBlank32 = "Thirty-one characters and blank xyz";  // 32nd is a blank

struct JokeLineCase {
  const char* name;
  std::string line1;
  // The rows on screen in each pause: line 1's (none when it is passed
  // over), then those of the punch line "Ha!".
  std::vector<std::vector<Row>> pauses;
};

void PrintTo(const JokeLineCase& c, std::ostream* out) { *out << c.name; }

class JokeLines : public ::testing::TestWithParam<JokeLineCase> {};

TEST_P(JokeLines, ShowEachLineWholeThenBlankIt) {
  const JokeLineCase& c = GetParam();
  ShowMachine machine;
  constexpr int kSlot = 17;
  machine.program.jokes[kSlot - 1] = {c.line1, "Ha!"};
  testing::SeedForPicks(machine, {4, 234}, {1, kSlot});
  const auto shots = SnapshotPauses(machine, c.pauses.size());

  EXPECT_EQ(machine.Run(JokeEffect), 2);

  EXPECT_EQ(machine.Passes(), static_cast<int64_t>(c.pauses.size()) * kTextPausePasses);
  for (size_t i = 0; i < c.pauses.size(); ++i) {
    const std::vector<std::vector<Row>> so_far(c.pauses.begin(),
                                               c.pauses.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    EXPECT_TRUE(shots[i] == ScreenOf(so_far)) << "pause " << i + 1;
  }
  EXPECT_FALSE(machine.Marked());
  EXPECT_TRUE(machine.AllBlack());
}

const std::vector<Row> kPunchRow = {{"HA!", 95, kTextColour}};

INSTANTIATE_TEST_SUITE_P(
    Lines, JokeLines,
    ::testing::Values(
        JokeLineCase{"ShortLineInCapitalsOnTheMiddleRow",
                     "Why so slow?",
                     {{{"WHY SO SLOW?", 95, kTextColour}}, kPunchRow}},
        JokeLineCase{"ThirtyTwoCharactersOnOneRow",
                     k32,
                     {{{"THIRTY-TWO CHARACTERS, ALL SHOWN", 95, kTextColour}}, kPunchRow}},
        JokeLineCase{"ThirtyThreeSplitAtTheLastBlank",
                     k33,
                     {{{"THIRTY-THREE CHARACTERS ARE", 85, kTextColour}, {"SPLIT", 105, kTextColour + 10}},
                      kPunchRow}},
        JokeLineCase{"BlankAtThirtyTwoEndsTheUpperRow",
                     kBlank32,
                     {{{"THIRTY-ONE CHARACTERS AND BLANK", 85, kTextColour}, {"XYZ", 105, kTextColour + 10}},
                      kPunchRow}},
        JokeLineCase{"LeadingBlankOnlyLeavesTheUpperRowEmpty",
                     " " + std::string(35, 'w'),
                     {{{"", 85, kTextColour}, {std::string(35, 'W'), 105, kTextColour + 10}}, kPunchRow}},
        JokeLineCase{"NoBlankInTheFirst32IsPassedOver", std::string(33, 'x'), {kPunchRow}},
        JokeLineCase{"BlankOnlyAfter32IsPassedOver", std::string(32, 'x') + " yes", {kPunchRow}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- MessageEffect ------------------------------------------------------------

TEST(MessageEffect, WithoutAFirstLineDrawsNoRandomNumberAndNothingElse) {
  ShowMachine machine;
  machine.program.messages = {"", "Second line only"};
  EXPECT_EQ(machine.Run(MessageEffect), 0);
  EXPECT_TRUE(machine.Marked());
  EXPECT_EQ(machine.Passes(), 0);
}

class MessageEffectDraw : public ::testing::TestWithParam<int> {};

TEST_P(MessageEffectDraw, StaysIdleUnlessItDrawsAOne) {
  ShowMachine machine;
  machine.program.messages = {"Hello", "World"};
  testing::SeedForPicks(machine, {5}, {GetParam()});
  EXPECT_EQ(machine.Run(MessageEffect), 1);
  EXPECT_TRUE(machine.Marked());
  EXPECT_EQ(machine.Passes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Picks, MessageEffectDraw, ::testing::Values(2, 3, 4, 5), DrawName);

struct MessageCase {
  const char* name;
  MessagesList message;
  std::vector<Row> rows;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class MessageShown : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageShown, OnTwoRowsInCapitalsThenBlanked) {
  const MessageCase& c = GetParam();
  ShowMachine machine;
  machine.program.messages = c.message;
  testing::SeedForPicks(machine, {5}, {1});
  const auto shots = SnapshotPauses(machine, 1);

  EXPECT_EQ(machine.Run(MessageEffect), 1);

  EXPECT_EQ(machine.Passes(), kTextPausePasses);
  EXPECT_TRUE(shots[0] == ScreenOf({c.rows}));
  EXPECT_FALSE(machine.Marked());
  EXPECT_TRUE(machine.AllBlack());
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageShown,
                         ::testing::Values(MessageCase{"TwoLines",
                                                       {"Welcome to the lab", "Have fun!"},
                                                       {{"WELCOME TO THE LAB", 85, kTextColour},
                                                        {"HAVE FUN!", 105, kTextColour + 10}}},
                                           MessageCase{"FirstLineAloneStaysOnTheUpperRow",
                                                       {"Only one line", ""},
                                                       {{"ONLY ONE LINE", 85, kTextColour}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
