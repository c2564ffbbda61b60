#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/clock.h"
#include "pc/random.h"

namespace kelpo {
namespace {

constexpr int64_t kSecondUs = 1'000'000;

TEST(Clock, VirtualTimeStartsAtAFixedMoment) {
  const Clock clock;
  EXPECT_EQ(clock.CurrentDate(), "08-05-1993");
  EXPECT_EQ(clock.CurrentTime(), "00:00:00");
  EXPECT_FLOAT_EQ(clock.SecondsSinceMidnight(), 0.0f);
  EXPECT_FALSE(clock.IsRealTime());
}

TEST(Clock, VirtualTimeAdvancesThroughDaysMonthsAndYears) {
  const struct {
    const char* name;
    LocalTime start;
    int64_t advance_us;
    const char* date;
    const char* time;
  } cases[] = {
      {"within the day", {2001, 3, 4, 9, 8, 7, 0}, 3723 * kSecondUs, "03-04-2001", "10:10:10"},
      {"past midnight", {2001, 3, 4, 23, 59, 59, 600'000}, kSecondUs / 2, "03-05-2001", "00:00:00"},
      {"leap day", {1996, 2, 28, 12, 0, 0, 0}, 86'400 * kSecondUs, "02-29-1996", "12:00:00"},
      {"no leap day in 1900", {1900, 2, 28, 12, 0, 0, 0}, 86'400 * kSecondUs, "03-01-1900", "12:00:00"},
      {"new year", {1999, 12, 31, 23, 59, 59, 0}, kSecondUs, "01-01-2000", "00:00:00"},
      {"forty days", {1993, 8, 5, 0, 0, 0, 0}, 40 * 86'400 * kSecondUs, "09-14-1993", "00:00:00"},
  };
  for (const auto& c : cases) {
    Clock clock(c.start);
    clock.Advance(c.advance_us);
    EXPECT_EQ(clock.CurrentDate(), c.date) << c.name;
    EXPECT_EQ(clock.CurrentTime(), c.time) << c.name;
  }
}

TEST(Clock, SecondsSinceMidnightKeepsTheFraction) {
  Clock clock({1993, 8, 5, 1, 2, 3, 250'000});
  EXPECT_FLOAT_EQ(clock.SecondsSinceMidnight(), 3723.25f);
  clock.Advance(kSecondUs / 2);
  EXPECT_FLOAT_EQ(clock.SecondsSinceMidnight(), 3723.75f);
}

// Whether text has the form, where 9 stands for any digit.
bool HasForm(const std::string& text, const std::string& form) {
  if (text.size() != form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (form[i] == '9' ? !digit : text[i] != form[i]) return false;
  }
  return true;
}

TEST(Clock, RealTimeGivesTheSystemDateAndTimeInTheirForms) {
  const Clock clock = Clock::RealTime();
  EXPECT_TRUE(clock.IsRealTime());
  const std::string date = clock.CurrentDate();
  const std::string time = clock.CurrentTime();
  EXPECT_TRUE(HasForm(date, "99-99-2099")) << date;
  EXPECT_TRUE(HasForm(time, "99:99:99")) << time;
  const int month = std::stoi(date.substr(0, 2));
  EXPECT_TRUE(month >= 1 && month <= 12) << date;
  EXPECT_LT(std::stoi(time.substr(0, 2)), 24) << time;
  const float seconds = clock.SecondsSinceMidnight();
  EXPECT_GE(seconds, 0.0f);
  EXPECT_LT(seconds, 86'400.0f);
}

std::vector<float> Draw(RandomNumbers& random, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Random());
  return values;
}

TEST(Random, StartsFromTheSameStateInEveryRun) {
  RandomNumbers first;
  RandomNumbers second;
  const std::vector<float> values = Draw(first, 100);
  EXPECT_EQ(values, Draw(second, 100));
  // Not one value over and over.
  EXPECT_NE(values[0], values[1]);
}

TEST(Random, RandomizeGivesOneSequencePerSeed) {
  RandomNumbers a;
  RandomNumbers b;
  RandomNumbers c;
  RandomNumbers unseeded;
  Draw(b, 7);  // what came before the seeding does not matter
  a.Randomize(3723.25);
  b.Randomize(3723.25);
  c.Randomize(3723.5);
  const std::vector<float> from_a = Draw(a, 50);
  EXPECT_EQ(from_a, Draw(b, 50));
  EXPECT_NE(from_a, Draw(c, 50));
  EXPECT_NE(from_a, Draw(unseeded, 50));
}

TEST(Random, StaysInZeroToOneAndNeverGivesOne) {
  RandomNumbers random;
  float largest = 0.0f;
  for (int i = 0; i < 2'000'000; ++i) {
    const float value = random.Random();
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    largest = std::max(largest, value);
  }
  EXPECT_GT(largest, 0.999f);
}

// The first outputs of the published PCG32 generator (XSH RR 64/32, the
// 64-bit multiplier 6364136223846793005), worked out by hand from its
// definition for this generator's one stream: the increment
// 0xda3e39cb94b95bdb, which the reference seeding makes of the sequence
// number 0x6d1f1ce5ca5caded. Unseeded, the state is the reference's own
// initial 0x853c49e6748fea9b; a seed is the bits of the double, as the
// reference seeding takes its initial state. Random gives the top 24 bits of
// each output over 2^24.
TEST(Random, DrawsThePublishedGeneratorsOutputs) {
  const struct {
    const char* name;
    std::optional<double> seed;
    std::array<uint32_t, 6> outputs;
  } cases[] = {
      {"unseeded", std::nullopt, {0x152ca78d, 0x027c6003, 0xcb07bbf3, 0xf98befee, 0x1cd777e3, 0xa4e29590}},
      {"seed 0", 0.0, {0xcecf5e73, 0x5e40274a, 0x604debce, 0xcb667dd6, 0x1d215321, 0xb2389993}},
      {"seed 3723.25", 3723.25, {0xce877e04, 0x27a17d0d, 0xd74e8c90, 0x8895a9c8, 0x01a8843b, 0xd209886e}},
  };
  for (const auto& c : cases) {
    RandomNumbers random;
    if (c.seed) random.Randomize(*c.seed);
    for (const uint32_t output : c.outputs) {
      EXPECT_EQ(static_cast<double>(random.Random()) * 16777216.0, output >> 8) << c.name;
    }
  }
}

// The program picks with RandomPick; every pick must be about equally
// likely. A chi-square statistic over 10 picks with 9 degrees of
// freedom stays below 27.9 in 999 of 1000 fair samples.
TEST(Random, PicksFromOneToTenAreUniform) {
  for (const double seed : {0.0, 1.0, 86399.5}) {
    RandomNumbers random;
    if (seed != 0.0) random.Randomize(seed);
    constexpr int kDraws = 100'000;
    std::vector<int> counts(11, 0);
    for (int i = 0; i < kDraws; ++i) {
      const int pick = static_cast<int>(random.RandomPick(10));
      ASSERT_GE(pick, 1);
      ASSERT_LE(pick, 10);
      ++counts[pick];
    }
    const double expected = kDraws / 10.0;
    double chi_square = 0.0;
    for (int pick = 1; pick <= 10; ++pick) {
      chi_square += (counts[pick] - expected) * (counts[pick] - expected) / expected;
    }
    EXPECT_LT(chi_square, 27.9) << "seed " << seed;
  }
}

}  // namespace
}  // namespace kelpo
