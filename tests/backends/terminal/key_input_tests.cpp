// The key input between the terminal's bytes and the BIOS buffer: answers to
// the backend's questions are never keys, keys typed before the program ran
// are ordinary keys, and no flood of bytes grows memory or slows a key.
#include "backends/terminal/key_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/plain_backend.h"
#include "pc/keyboard.h"
#include "pc/pc.h"

namespace kelpo {
namespace {

// A pipe whose reading end the key input reads.
class PipeInput : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(ends_), 0);
    // Writes that would fill the pipe fail instead of blocking the test.
    fcntl(ends_[1], F_SETFL, O_NONBLOCK);
  }
  void TearDown() override {
    if (ends_[0] >= 0) close(ends_[0]);
    if (ends_[1] >= 0) close(ends_[1]);
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriting() {
    close(ends_[1]);
    ends_[1] = -1;
  }
  // Every key in the buffer, each as ReadKey gives it.
  static std::string Drain(Keyboard& keyboard) {
    std::string keys;
    for (std::string key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) keys += key;
    return keys;
  }
  int ends_[2] = {-1, -1};
};

struct AnswerCase {
  const char* name;
  std::string answer;
};

class TerminalAnswers : public PipeInput, public testing::WithParamInterface<AnswerCase> {};

// What terminals really send back to the questions the backend asks (the
// cursor position, device attributes, the cell size, a graphics query), each
// between two typed keys: only the keys reach the buffer.
TEST_P(TerminalAnswers, AreNoKeys) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  input.ExpectCursorReport();
  Send("a" + GetParam().answer + "b");
  input.Take(keyboard, 0);
  EXPECT_EQ(Drain(keyboard), "ab");
  EXPECT_FALSE(input.Pending());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TerminalAnswers,
    testing::Values(AnswerCase{"cursor_report", "\x1b[12;40R"},
                    // Row 1, column 2 has the form of Shift+F3.
                    AnswerCase{"cursor_report_row_1", "\x1b[1;2R"},
                    AnswerCase{"primary_device_attributes_with_sixel", "\x1b[?62;4;6;22c"},
                    AnswerCase{"secondary_device_attributes", "\x1b[>41;379;0c"},
                    AnswerCase{"cell_size_in_pixels", "\x1b[6;20;10t"},
                    AnswerCase{"kitty_graphics_reply", "\x1b_Gi=31;OK\x1b\\"},
                    AnswerCase{"kitty_graphics_error",
                               "\x1b_Gi=31;EINVAL:Zero width/height not allowed\x1b\\"},
                    AnswerCase{"terminal_version", "\x1bP>|XTerm(379)\x1b\\"},
                    AnswerCase{"colour_query_with_bel", "\x1b]11;rgb:0000/0000/0000\x07"},
                    AnswerCase{"answer_longer_than_any_key", "\x1b[?" + std::string(500, '1') + "c"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The late answer of a slow link comes after the wait for it has ended:
// still no key (it once turned into F3).
TEST_F(PipeInput, ALateCursorReportIsNoKey) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  input.ExpectCursorReport();
  input.Take(keyboard, 0);
  Send("\x1b[1;5R");
  input.Take(keyboard, 500'000);
  EXPECT_EQ(keyboard.BufferedKeys(), 0);
  int row = 0, column = 0;
  ASSERT_TRUE(input.CursorReport(row, column));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 5);
  // Once answered, the same bytes are Ctrl+F3 again.
  Send("\x1b[1;5R");
  input.Take(keyboard, 600'000);
  EXPECT_EQ(Drain(keyboard), std::string("\0\x3d", 2));
}

// The answers to the start-up question, among keys typed before the
// program ran: the keys stay typed ahead, the answers say what the
// terminal can show.
TEST_F(PipeInput, TheStartUpAnswersAreKeptAmongTypedAheadKeys) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  input.ExpectCursorReport();
  Send("x\x1b[5;1R\x1b[6;16;8ty\x1b[?63;1;4c");
  input.TakeTypedAhead(0);
  EXPECT_TRUE(input.Answers().attributes_came);
  EXPECT_TRUE(input.Answers().sixel);
  EXPECT_EQ(input.Answers().cell_width_px, 8);
  EXPECT_EQ(input.Answers().cell_height_px, 16);
  input.Take(keyboard, 0);
  EXPECT_EQ(Drain(keyboard), "xy");
}

// An answer that comes in pieces, as over a slow link, is dropped whole.
TEST_F(PipeInput, AnAnswerInPiecesIsDroppedWhole) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  const std::string answer = "\x1b_Gi=31;" + std::string(200, 'x') + "\x1b\\";
  for (size_t at = 0; at < answer.size(); at += 7) {
    Send(answer.substr(at, 7));
    input.Take(keyboard, static_cast<int64_t>(at));
  }
  Send("z");
  input.Take(keyboard, 10'000);
  EXPECT_EQ(Drain(keyboard), "z");
}

// End typed together with the command, before the program armed its trap:
// an ordinary key in the buffer, no trap event.
TEST_F(PipeInput, EndTypedAheadGoesIntoTheBuffer) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  Send("\r\x1b[F");
  input.TakeTypedAhead(0);
  bool trapped = false;
  keyboard.EndKeyTrap([&] { trapped = true; });
  input.Take(keyboard, 0);
  EXPECT_FALSE(keyboard.EndKeyWaiting());
  EXPECT_EQ(Drain(keyboard), std::string("\r\0\x4f", 3));
  // Typed once the trap stands, End is the trap's.
  Send("\x1b[F");
  input.Take(keyboard, 1000);
  EXPECT_TRUE(keyboard.EndKeyWaiting());
}

// A flood: far more than the buffer holds, in one go. Memory held stays
// within a piece, the buffer keeps its first 15 keys, and an End behind the
// flood springs the trap as soon as it is read.
TEST_F(PipeInput, AFloodIsReadInBoundedPiecesAndEndIsStillSeen) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  keyboard.EndKeyTrap([] {});
  const std::string flood(60'000, 'y');
  Send(flood + "\x1b[F");
  int takes = 0;
  while (!keyboard.EndKeyWaiting() && takes < 100) {
    input.Take(keyboard, takes);
    EXPECT_LE(input.HeldBytes(), KeyInput::kPieceBytes + kLongestSequenceBytes);
    ++takes;
  }
  EXPECT_TRUE(keyboard.EndKeyWaiting());
  EXPECT_EQ(keyboard.BufferedKeys(), 15);
  EXPECT_EQ(Drain(keyboard), std::string(15, 'y'));
}

// A control sequence that never ends (a hostile one) is skipped as it comes:
// none of its bytes becomes a key, and the key after its final byte counts.
TEST_F(PipeInput, AnEndlessSequenceIsSkippedPieceByPiece) {
  KeyInput input(ends_[0]);
  Keyboard keyboard;
  Send("\x1b[");
  for (int piece = 0; piece < 10; ++piece) {
    Send(std::string(3000, ';'));
    input.Take(keyboard, piece);
    EXPECT_LE(input.HeldBytes(), kLongestSequenceBytes);
  }
  Send("mq");
  input.Take(keyboard, 100);
  EXPECT_EQ(Drain(keyboard), "q");
}

// No terminal and stdin at its end: each screen that waits for a key is
// written as the wait begins, and the wait goes on as a key other than N.
TEST_F(PipeInput, WithNoKeyToComeAWaitingScreenIsWrittenAndGoesOn) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  CloseWriting();
  PlainBackend backend(ends_[0], out[1]);
  Pc pc(backend, Clock(), Files("."), "");
  pc.text.MoveCursor(25, 1);
  pc.text.PutText("More? No, Yes");
  pc.WaitForInput();
  const std::string key = pc.keyboard.ReadKey();
  EXPECT_FALSE(key.empty());
  EXPECT_NE(key, "N");
  EXPECT_NE(key, "n");
  close(out[1]);
  char written[4096];
  const ssize_t got = read(out[0], written, sizeof written);
  close(out[0]);
  ASSERT_GT(got, 0);
  EXPECT_EQ(std::string(written, static_cast<size_t>(got)), std::string(24, '\n') + "More? No, Yes\n");
}

}  // namespace
}  // namespace kelpo
