// The control sequences as real terminfo entries (Debian's ncurses-base and
// ncurses-term) give them, against the bytes the entries' own documentation
// lists (infocmp), and the painters writing those bytes.
#include "backends/terminal/terminal_sequences.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/half_block_painter.h"
#include "backends/terminal/terminal_caps.h"
#include "backends/terminal/terminal_session.h"
#include "backends/terminal/text_painter.h"

namespace kelpo {
namespace {

struct EntryCase {
  const char* term;
  const char* move_to_3_7;  // the cursor to row 3, column 7
  const char* clear_all;
  const char* attributes_off;
  const char* cursor_hidden;
  const char* cursor_shown;
  // A blinking yellow on blue text cell, at the entry's colour depth.
  const char* blinking_yellow_on_blue;
};

class EntrySequences : public testing::TestWithParam<EntryCase> {};

TEST_P(EntrySequences, AreTheEntrysOwnBytes) {
  const EntryCase& c = GetParam();
  const TerminalCaps caps = ReadTerminalCaps(c.term, nullptr);
  ASSERT_TRUE(caps.draws_screens);
  const TerminalSequences& sequences = caps.sequences;
  EXPECT_EQ(sequences.MoveTo(3, 7), c.move_to_3_7);
  EXPECT_EQ(sequences.clear_all, c.clear_all);
  EXPECT_EQ(sequences.attributes_off, c.attributes_off);
  EXPECT_EQ(sequences.cursor_hidden, c.cursor_hidden);
  EXPECT_EQ(sequences.cursor_shown, c.cursor_shown);
  TextCell cell{'A', 16 + 14, 1};
  EXPECT_EQ(TextColours(cell, caps.colours, sequences), c.blinking_yellow_on_blue);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntrySequences,
    testing::Values(EntryCase{"xterm-256color", "\x1b[3;7H", "\x1b[H\x1b[2J", "\x1b(B\x1b[m", "\x1b[?25l",
                              "\x1b[?12l\x1b[?25h", "\x1b(B\x1b[0;5;38;5;227;48;5;19m"},
                    // Its padding ($<5>, $<50>) is left out; it has no cursor hiding,
                    // which VT100 emulators take in the ANSI form.
                    EntryCase{"vt100", "\x1b[3;7H", "\x1b[H\x1b[J", "\x1b[m\x0f", "\x1b[?25l", "\x1b[?25h",
                              "\x1b[m\x0f\x1b[5m"},
                    EntryCase{"linux", "\x1b[3;7H", "\x1b[H\x1b[J", "\x1b[m\x0f", "\x1b[?25l\x1b[?1c",
                              "\x1b[?25h\x1b[?0c", "\x1b[m\x0f\x1b[5;1;33;44m"},
                    EntryCase{"screen", "\x1b[3;7H", "\x1b[H\x1b[J", "\x1b[m\x0f", "\x1b[?25l",
                              "\x1b[34h\x1b[?25h", "\x1b[m\x0f\x1b[5;1;33;44m"},
                    EntryCase{"tmux-256color", "\x1b[3;7H", "\x1b[H\x1b[J", "\x1b[m\x0f", "\x1b[?25l",
                              "\x1b[34h\x1b[?25h", "\x1b[m\x0f\x1b[5;38;5;227;48;5;19m"},
                    // Terminals of another family: row and column as characters from
                    // the blank on, and nothing ANSI for what they cannot do.
                    EntryCase{"vt52", "\x1bY\"&", "\x1bH\x1bJ", "", "", "", ""},
                    EntryCase{"adm3a", "\x1b=\"&", "\x1a", "", "", "", ""}),
    [](const testing::TestParamInfo<EntryCase>& info) {
      std::string name = info.param.term;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

TEST(EntrySequences, AnEntryThatIsNotInstalledIsAnAnsiTerminal) {
  const TerminalSequences sequences = ReadTerminalCaps("no-such-terminal-here", nullptr).sequences;
  EXPECT_EQ(sequences.MoveTo(3, 7), "\x1b[3;7H");
  EXPECT_EQ(sequences.clear_all, "\x1b[H\x1b[2J");
  EXPECT_EQ(sequences.PaletteColour(9, false), "\x1b[91m");
  EXPECT_EQ(sequences.PaletteColour(124, true), "\x1b[48;5;124m");
}

// The painters write what the sequences say: on a VT52 the text screen's
// cell and cursor go by its own addressing, and the half-block picture
// starts where an ADM-3A puts it.
TEST(EntrySequences, ThePaintersWriteTheTerminalsBytes) {
  const TerminalCaps vt52 = ReadTerminalCaps("vt52", nullptr);
  TextScreen text;
  TextPainter text_painter(vt52.sequences);
  text_painter.Adopt(text);
  text.MoveCursor(3, 7);
  text.PutText("A");
  EXPECT_EQ(text_painter.Paint(text, {1, 80, 24, vt52.colours}), "\x1bY\"&A\x1bY\"'");

  const TerminalCaps adm3a = ReadTerminalCaps("adm3a", nullptr);
  HalfBlockPainter half_blocks(adm3a.sequences);
  half_blocks.Reset(4, 2, adm3a.colours);
  GraphicsScreen screen;
  DirtyTiles all;
  all.set();
  EXPECT_EQ(half_blocks.Paint(screen, all).substr(0, 4), "\x1b=  ");
}

TEST(EntrySequences, TheRestoreIsTheTerminalsOwn) {
  const std::string tmux = TerminalRestore(ReadTerminalCaps("tmux-256color", nullptr).sequences);
  EXPECT_EQ(tmux.substr(0, 4), "\x1b[m\x0f");
  EXPECT_NE(tmux.find("\x1b[34h\x1b[?25h"), std::string::npos);
  EXPECT_NE(tmux.find("\x1b[?1000l"), std::string::npos);
  // A VT52 gets only its keypad back in normal mode.
  EXPECT_EQ(TerminalRestore(ReadTerminalCaps("vt52", nullptr).sequences), "\x1b>");
}

struct JoinCase {
  const char* name;
  const char* before;
  const char* sequence;
  const char* joined;
};

class SgrJoining : public testing::TestWithParam<JoinCase> {};

TEST_P(SgrJoining, JoinsOnlyTwoRenditionSequences) {
  std::string out = GetParam().before;
  AppendJoined(out, GetParam().sequence);
  EXPECT_EQ(out, GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SgrJoining,
    testing::Values(JoinCase{"two", "\x1b[0m", "\x1b[33m", "\x1b[0;33m"},
                    JoinCase{"an_empty_list_is_zero", "\x1b(B\x1b[m", "\x1b[5m", "\x1b(B\x1b[0;5m"},
                    JoinCase{"the_rest_of_the_sequence_follows", "\x1b[0m", "\x1b[38;5;1m\x1b[?25l",
                             "\x1b[0;38;5;1m\x1b[?25l"},
                    JoinCase{"a_glyph_m_after_one", "\x1b[33mm", "\x1b[44m", "\x1b[33mm\x1b[44m"},
                    JoinCase{"a_cursor_move", "\x1b[1;1H", "\x1b[44m", "\x1b[1;1H\x1b[44m"},
                    JoinCase{"a_shift_in_after_one", "\x1b[m\x0f", "\x1b[5m", "\x1b[m\x0f\x1b[5m"},
                    JoinCase{"no_rendition_after", "\x1b[0m", "\x1b[?25l", "\x1b[0m\x1b[?25l"},
                    JoinCase{"nothing_before", "", "\x1b[5m", "\x1b[5m"}),
    [](const testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
