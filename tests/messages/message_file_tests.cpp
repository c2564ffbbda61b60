#include "messages/message_file.h"

#include <gtest/gtest.h>

#include <string>

#include "messages/folder_fixture.h"
#include "pc/errors.h"

namespace kelpo {
namespace {

struct MessageCase {
  const char* name;
  std::string file;  // the bytes of KELPO.ADV
  std::string line1;
  std::string line2;
};

class LoadMessagesTest : public testing::ProgramFolderTest,
                         public ::testing::WithParamInterface<MessageCase> {};

TEST_P(LoadMessagesTest, KeepsTheFirstTwoMessageLines) {
  Write("KELPO.ADV", GetParam().file);
  program_.startup.LoadStage = 2;
  LoadMessages(program_);
  EXPECT_EQ(program_.messages.line1, GetParam().line1);
  EXPECT_EQ(program_.messages.line2, GetParam().line2);
  EXPECT_EQ(program_.startup.LoadStage, 0);
}

const std::string k40 = "Forty characters make up this long line!";

INSTANTIATE_TEST_SUITE_P(
    Files, LoadMessagesTest,
    ::testing::Values(MessageCase{"TwoLines", "Hello\nWorld\n", "Hello", "World"},
                      MessageCase{"CrLfLineEnds", "| note\r\nHello\r\nWorld\r\n", "Hello", "World"},
                      MessageCase{"OnlyComments", "| how to write\n|\n|Hello\n", "", ""},
                      MessageCase{"CommentsBetweenAndAfter", "|a\nHello\n|b\nWorld\n|c\n", "Hello", "World"},
                      MessageCase{"CutTo32Characters", k40 + "\n" + k40.substr(0, 33), k40.substr(0, 32),
                                  k40.substr(0, 32)},
                      MessageCase{"BlankThenBarIsAMessage", " | not a comment\n", " | not a comment", ""},
                      MessageCase{"ThirdLineNeverRead", "One\nTwo\nThree\n", "One", "Two"},
                      MessageCase{"EmptyLineEndsTheFile", "|a\nOne\n\nTwo\n", "One", ""},
                      MessageCase{"EmptyFirstLine", "\nOne\nTwo\n", "", ""},
                      MessageCase{"SingleLineWithoutLineEnd", "One", "One", ""},
                      MessageCase{"EmptyFile", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class MessageFileTest : public testing::ProgramFolderTest {};

TEST_F(MessageFileTest, MissingMessageFileIsFileNotFoundAtStageThree) {
  try {
    LoadMessages(program_);
    FAIL() << "a missing KELPO.ADV was read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, kFileNotFound);
  }
  EXPECT_EQ(program_.startup.LoadStage, 3);
  EXPECT_EQ(program_.messages.line1, "");
}

// The KELPO.ADV the program folder comes with only tells how to write a
// message, so the message interlude stays idle until the user writes one.
TEST(ShippedMessageFile, HoldsNoMessage) {
  HeadlessBackend backend;
  Pc pc{backend, Clock{}, Files{KELPO_DATA_DIR}, ""};
  Program program{pc};
  LoadMessages(program);
  EXPECT_EQ(program.messages.line1, "");
  EXPECT_EQ(program.messages.line2, "");
}

}  // namespace
}  // namespace kelpo
