#include "messages/jokes_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/folder_fixture.h"
#include "pc/errors.h"

namespace kelpo {
namespace {

// Each character raised by the file's offset, as KELPO.DAT stores it.
std::string Stored(const std::string& plain) {
  std::string stored;
  for (const char c : plain) stored += static_cast<char>(static_cast<unsigned char>(c) + kJokeCodeOffset);
  return stored;
}

struct JokesCase {
  const char* name;
  std::string file;                   // the bytes of KELPO.DAT
  std::vector<JokeSlot> first_slots;  // what the first slots hold; the rest stay empty
};

class LoadJokesTest : public testing::ProgramFolderTest, public ::testing::WithParamInterface<JokesCase> {
 protected:
  void Load() {
    TextFile file = pc_.files.OpenTextFile("KELPO.DAT");
    LoadJokes(program_, file);
    // The loader closed it: a closed file refuses every read.
    EXPECT_THROW(file.AtEnd(), RunTimeError);
  }
};

TEST_P(LoadJokesTest, FillsTheSlotsFromTheFirst) {
  Write("KELPO.DAT", GetParam().file);
  Load();
  const std::vector<JokeSlot>& expected = GetParam().first_slots;
  for (size_t slot = 0; slot < program_.jokes.size(); ++slot) {
    const JokeSlot want = slot < expected.size() ? expected[slot] : JokeSlot{};
    EXPECT_EQ(program_.jokes[slot].line1, want.line1) << "slot " << slot + 1;
    EXPECT_EQ(program_.jokes[slot].line2, want.line2) << "slot " << slot + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoadJokesTest,
    ::testing::Values(
        // "QR" is 81 82, that is 72 73 lowered by 9; code 255 is the division sign.
        JokesCase{"DecodesEveryCode",
                  "QR\n" + std::string("\xFF\x29\x09", 3) + "\n",
                  {{"HI", std::string("\xF6 \x00", 3)}}},
        JokesCase{"ThreeLinesLeaveTheSecondPunchLineEmpty",
                  Stored("A1") + "\n" + Stored("A2") + "\n" + Stored("B1") + "\n",
                  {{"A1", "A2"}, {"B1", ""}}},
        JokesCase{
            "CrLfLineEndsReadAsLf",
            Stored("A1") + "\r\n" + Stored("A2") + "\r\n" + Stored("B1") + "\r\n" + Stored("B2") + "\r\n",
            {{"A1", "A2"}, {"B1", "B2"}}},
        JokesCase{"LastLineWithoutLineEnd", Stored("A1") + "\n" + Stored("A2"), {{"A1", "A2"}}},
        JokesCase{"EmptyLineEndsTheJokes",
                  Stored("A1") + "\n" + Stored("A2") + "\n\n" + Stored("B1") + "\n" + Stored("B2") + "\n",
                  {{"A1", "A2"}}},
        JokesCase{"EmptyLineMidJokeEndsIt", Stored("A1") + "\r\n\r\n" + Stored("A2") + "\r\n", {{"A1", ""}}},
        JokesCase{"EmptyFirstLineLoadsNothing", "\n" + Stored("A1") + "\n" + Stored("A2") + "\n", {}},
        JokesCase{"EmptyFileLoadsNothing", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class JokesFileTest : public testing::ProgramFolderTest {};

TEST_F(JokesFileTest, JokesStopWhenTheListIsFull) {
  std::string file;
  for (int joke = 1; joke <= kJokeSlots + 2; ++joke) {
    file += Stored("Q" + std::to_string(joke)) + "\n" + Stored("A" + std::to_string(joke)) + "\n";
  }
  Write("KELPO.DAT", file);
  TextFile dat = pc_.files.OpenTextFile("KELPO.DAT");
  LoadJokes(program_, dat);
  EXPECT_THROW(dat.AtEnd(), RunTimeError);
  EXPECT_EQ(program_.jokes.front().line1, "Q1");
  EXPECT_EQ(program_.jokes.back().line1, "Q234");
  EXPECT_EQ(program_.jokes.back().line2, "A234");
}

TEST_F(JokesFileTest, CodeBelowTheOffsetIsIllegalFunctionCall) {
  // Code 8 is one below the offset; the line before it is still taken.
  Write("KELPO.DAT", Stored("OK") + "\n" + Stored("A") + "\x08" + "\n");
  TextFile dat = pc_.files.OpenTextFile("KELPO.DAT");
  try {
    LoadJokes(program_, dat);
    FAIL() << "a code below the offset was decoded";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, kIllegalFunctionCall);
  }
  EXPECT_EQ(program_.jokes[0].line1, "OK");
  EXPECT_EQ(program_.jokes[0].line2, "");
}

}  // namespace
}  // namespace kelpo
