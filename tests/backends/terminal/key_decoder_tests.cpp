#include "backends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/terminal/key_input.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/keyboard.h"

namespace kelpo {
namespace {

using Kind = DecodedKey::Kind;

struct KeyCase {
  const char* name;
  std::string bytes;
  uint8_t ascii;
  uint8_t scan;
  HeldModifiers modifiers;
};

class KeyDecoderTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTable, DecodesTheWholeSequenceIntoItsBiosKey) {
  const KeyCase& c = GetParam();
  const DecodedKey key = DecodeKey(c.bytes, /*input_paused=*/false);
  ASSERT_EQ(key.kind, Kind::kKey);
  EXPECT_EQ(key.length, c.bytes.size());
  EXPECT_EQ(key.stroke.ascii, c.ascii);
  EXPECT_EQ(key.stroke.scan, c.scan);
  EXPECT_EQ(key.modifiers, c.modifiers);
}

const HeldModifiers kNone{};
const HeldModifiers kShift{.shift = true};
const HeldModifiers kAlt{.alt = true};
const HeldModifiers kCtrl{.ctrl = true};

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoderTable,
    testing::Values(
        KeyCase{"letter", "a", 'a', 0, kNone}, KeyCase{"capital", "N", 'N', 0, kNone},
        KeyCase{"enter_cr", "\r", 13, 0, kNone}, KeyCase{"enter_lf", "\n", 13, 0, kNone},
        KeyCase{"backspace_del", "\x7f", 8, 0, kNone}, KeyCase{"backspace_bs", "\x08", 8, 0, kNone},
        KeyCase{"tab", "\t", 9, 0, kNone}, KeyCase{"ctrl_a", "\x01", 1, 0, kCtrl},
        KeyCase{"alt_x", "\x1bx", 'x', 0, kAlt}, KeyCase{"utf8_glyph", "\xc3\xa9", 0x82, 0, kNone},  // é
        // UTF-8 by its lead byte: 0xC2-0xDF begin two bytes, 0xE0-0xEF three.
        KeyCase{"utf8_lowest_two_byte_lead", "\xc2\xa2", 0x9B, 0, kNone},   // ¢
        KeyCase{"utf8_two_bytes_greek", "\xcf\x83", 0xE5, 0, kNone},        // σ
        KeyCase{"utf8_three_bytes_box", "\xe2\x94\x80", 0xC4, 0, kNone},    // ─
        KeyCase{"utf8_three_bytes_house", "\xe2\x8c\x82", 0x7F, 0, kNone},  // ⌂
        KeyCase{"up", "\x1b[A", 0, scan::kUp, kNone}, KeyCase{"down_ss3", "\x1bOB", 0, scan::kDown, kNone},
        KeyCase{"right", "\x1b[C", 0, scan::kRight, kNone}, KeyCase{"left", "\x1b[D", 0, scan::kLeft, kNone},
        KeyCase{"home_csi_h", "\x1b[H", 0, scan::kHome, kNone},
        KeyCase{"home_tilde1", "\x1b[1~", 0, scan::kHome, kNone},
        KeyCase{"home_tilde7", "\x1b[7~", 0, scan::kHome, kNone},
        KeyCase{"end_csi_f", "\x1b[F", 0, scan::kEnd, kNone},
        KeyCase{"end_ss3_f", "\x1bOF", 0, scan::kEnd, kNone},
        KeyCase{"end_tilde4", "\x1b[4~", 0, scan::kEnd, kNone},
        KeyCase{"end_tilde8", "\x1b[8~", 0, scan::kEnd, kNone},
        KeyCase{"shift_end", "\x1b[1;2F", 0, scan::kEnd, kShift},
        KeyCase{"alt_end", "\x1b[1;3F", 0, scan::kEnd, kAlt},
        KeyCase{"ctrl_end", "\x1b[1;5F", 0, scan::kEnd, kCtrl},
        // xterm's Meta bit (8), sent where metaSendsEscape is off, is Alt.
        KeyCase{"meta_end", "\x1b[1;9F", 0, scan::kEnd, kAlt},
        KeyCase{"meta_shift_up", "\x1b[1;10A", 0, scan::kUp, HeldModifiers{.shift = true, .alt = true}},
        KeyCase{"meta_ctrl_page_up", "\x1b[5;13~", 0, scan::kPageUp,
                HeldModifiers{.alt = true, .ctrl = true}},
        KeyCase{"ctrl_shift_end_tilde", "\x1b[4;6~", 0, scan::kEnd,
                HeldModifiers{.shift = true, .ctrl = true}},
        KeyCase{"insert", "\x1b[2~", 0, scan::kInsert, kNone},
        KeyCase{"delete", "\x1b[3~", 0, scan::kDelete, kNone},
        KeyCase{"page_up", "\x1b[5~", 0, scan::kPageUp, kNone},
        KeyCase{"page_down", "\x1b[6~", 0, scan::kPageDown, kNone},
        KeyCase{"f1_ss3", "\x1bOP", 0, scan::kF1, kNone},
        KeyCase{"f4_ss3", "\x1bOS", 0, scan::kF1 + 3, kNone},
        KeyCase{"ctrl_f3_csi", "\x1b[1;5R", 0, scan::kF1 + 2, kCtrl},
        KeyCase{"f1_linux", "\x1b[[A", 0, scan::kF1, kNone},
        KeyCase{"f5", "\x1b[15~", 0, scan::kF1 + 4, kNone},
        KeyCase{"f6", "\x1b[17~", 0, scan::kF1 + 5, kNone},
        KeyCase{"f10", "\x1b[21~", 0, scan::kF1 + 9, kNone}, KeyCase{"f11", "\x1b[23~", 0, scan::kF11, kNone},
        KeyCase{"f12", "\x1b[24~", 0, scan::kF12, kNone},
        // The ends of each run of function-key numbers (16, 22 and 25 name none).
        KeyCase{"f1_tilde11", "\x1b[11~", 0, scan::kF1, kNone},
        // The modifier parameter at its ends: 1 is none, 16 is all of them.
        KeyCase{"modifier_one_is_none", "\x1b[1;1F", 0, scan::kEnd, kNone},
        KeyCase{"modifier_sixteen_is_all", "\x1b[1;16A", 0, scan::kUp,
                HeldModifiers{.shift = true, .alt = true, .ctrl = true}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(KeyDecoder, ALoneEscIsTheEscKeyOnlyOnceTheInputPauses) {
  EXPECT_EQ(DecodeKey("\x1b", false).kind, Kind::kIncomplete);
  const DecodedKey esc = DecodeKey("\x1b", true);
  ASSERT_EQ(esc.kind, Kind::kKey);
  EXPECT_EQ(esc.stroke.ascii, 27);
  EXPECT_EQ(esc.length, 1u);
}

TEST(KeyDecoder, AnOpenSequenceWaitsForItsEnd) {
  for (const char* open : {"\x1b[", "\x1b[1;", "\x1b[1;2", "\x1bO", "\xc3", "\xe0\xa0", "\xf0\x9f\x98"}) {
    EXPECT_EQ(DecodeKey(open, false).kind, Kind::kIncomplete) << open;
  }
}

TEST(KeyDecoder, SequencesThatAreNoKeyAreSwallowedWhole) {
  // A focus report, an unknown private sequence, the numbers beside the
  // function keys' runs, a character the code page
  // lacks (the euro sign), a stray UTF-8 continuation byte and a UTF-8 lead
  // byte cut short, and characters of every UTF-8 length that the code page
  // lacks (U+07FF, U+0800, U+FFFD, U+1F600): nothing reaches the keyboard,
  // and the bytes after them are the next key.
  for (const std::string noise :
       {"\x1b[I", "\x1b[?1;2c", "\x1b[99~", "\x1b[16~", "\x1b[22~", "\x1b[25~", "\x1b[0~", "\xe2\x82\xac",
        "\xa1", "\xc3", "\xdf\xbf", "\xe0\xa0\x80", "\xef\xbf\xbd", "\xf0\x9f\x98\x80"}) {
    const DecodedKey key = DecodeKey(noise + "x", false);
    EXPECT_EQ(key.kind, Kind::kIgnored) << noise.substr(1);
    EXPECT_EQ(key.length, noise.size()) << noise.substr(1);
  }
}

TEST(KeyDecoder, OnlyTheFirstKeyIsTaken) {
  const DecodedKey key = DecodeKey("\x1b[Fabc", false);
  EXPECT_EQ(key.stroke.scan, scan::kEnd);
  EXPECT_EQ(key.length, 3u);
}

TEST(KeyDecoder, CtrlCBreaksOffTheProgram) { EXPECT_EQ(DecodeKey("\x03", false).kind, Kind::kInterrupt); }

// A sequence's numbers (key parameters, the cursor report at start-up) stop
// growing past any real value instead of overflowing.
TEST(KeyDecoder, SequenceNumbersStayOutOfRangeWithoutOverflowing) {
  int number = 0;
  for (int i = 0; i < 40; ++i) number = AddSequenceDigit(number, '9');
  EXPECT_EQ(number, 100000);
  EXPECT_EQ(AddSequenceDigit(AddSequenceDigit(0, '2'), '4'), 24);
}

// The keyboard sees the modifier held for the one press, so a modified End
// does not spring the End-key trap while a plain one does.
TEST(FeedKey, AModifiedEndGoesToTheBufferAndAPlainEndToTheTrap) {
  Keyboard keyboard;
  int trap_runs = 0;
  keyboard.EndKeyTrap([&] { ++trap_runs; });

  FeedKey(keyboard, DecodeKey("\x1b[1;2F", false));
  EXPECT_FALSE(keyboard.EndKeyWaiting());
  EXPECT_EQ(keyboard.ReadKey(), std::string("\0O", 2));
  EXPECT_EQ(keyboard.KeyboardFlags(), 0);  // released after the press

  FeedKey(keyboard, DecodeKey("\x1b[4~", false));
  EXPECT_TRUE(keyboard.EndKeyWaiting());
  keyboard.ServiceEndKey();
  EXPECT_EQ(trap_runs, 1);
}

TEST(FeedKey, CtrlCEndsTheProgramWithTheInterruptCode) {
  Keyboard keyboard;
  try {
    FeedKey(keyboard, DecodeKey("\x03", false));
    FAIL() << "Ctrl+C did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exit_code, kExitInterrupted);
  }
}

}  // namespace
}  // namespace kelpo
