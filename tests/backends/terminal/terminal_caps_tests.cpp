// The terminal's capabilities as its terminfo entry (Debian's ncurses-base
// and ncurses-term) and COLORTERM give them, and the nearest colours a
// terminal of each depth shows.
#include "backends/terminal/terminal_caps.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/terminal_colours.h"
#include "backends/terminal/text_painter.h"

namespace kelpo {
namespace {

struct CapsCase {
  const char* name;
  const char* term;
  const char* colour_term;
  bool draws_screens;
  ColourDepth colours;
  bool alternate_screen;
};

class TerminalCapsTable : public testing::TestWithParam<CapsCase> {};

TEST_P(TerminalCapsTable, ComeFromTheEntryAndColourTerm) {
  const CapsCase& c = GetParam();
  const TerminalCaps caps = ReadTerminalCaps(c.term, c.colour_term);
  EXPECT_EQ(caps.draws_screens, c.draws_screens);
  if (!c.draws_screens) return;
  EXPECT_EQ(caps.colours, c.colours);
  EXPECT_EQ(caps.alternate_screen, c.alternate_screen);
}

using D = ColourDepth;
INSTANTIATE_TEST_SUITE_P(
    Entries, TerminalCapsTable,
    testing::Values(
        CapsCase{"unset", nullptr, nullptr, false, D::kNone, false},
        CapsCase{"empty", "", "truecolor", false, D::kNone, false},
        CapsCase{"dumb", "dumb", "truecolor", false, D::kNone, false},
        CapsCase{"vt100_no_colour_no_alternate", "vt100", nullptr, true, D::kNone, false},
        CapsCase{"vt100_colour_term_gives_no_colour", "vt100", "truecolor", true, D::kNone, false},
        CapsCase{"linux_console", "linux", nullptr, true, D::kAnsi8, false},
        CapsCase{"xterm", "xterm", nullptr, true, D::kAnsi8, true},
        CapsCase{"xterm_16", "xterm-16color", nullptr, true, D::kAnsi16, true},
        CapsCase{"xterm_256", "xterm-256color", nullptr, true, D::kXterm256, true},
        CapsCase{"xterm_256_other_colour_term", "xterm-256color", "yes", true, D::kXterm256, true},
        CapsCase{"xterm_256_truecolor", "xterm-256color", "truecolor", true, D::kTrueColour, true},
        CapsCase{"xterm_256_24bit", "xterm-256color", "24bit", true, D::kTrueColour, true},
        CapsCase{"xterm_direct", "xterm-direct", nullptr, true, D::kTrueColour, true},
        CapsCase{"screen", "screen", nullptr, true, D::kAnsi8, true},
        CapsCase{"tmux_256", "tmux-256color", nullptr, true, D::kXterm256, true},
        CapsCase{"unknown_entry", "no-such-terminal-here", nullptr, true, D::kAnsi16, true}),
    [](const testing::TestParamInfo<CapsCase>& info) { return std::string(info.param.name); });

struct MultiplexerCase {
  const char* name;
  const char* term;
  const char* multiplexer_session;  // TMUX or STY
  bool asks_graphics;
};

class GraphicsQueryTable : public testing::TestWithParam<MultiplexerCase> {};

// Inside tmux or screen the kitty graphics query is not sent: they keep it
// for themselves (tmux as the pane's title); a terminal of their own, named
// by TERM or by their session variable alike, is what tells.
TEST_P(GraphicsQueryTable, IsLeftOutInsideAMultiplexer) {
  const MultiplexerCase& c = GetParam();
  EXPECT_EQ(ReadTerminalCaps(c.term, nullptr, c.multiplexer_session).asks_graphics, c.asks_graphics);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, GraphicsQueryTable,
    testing::Values(MultiplexerCase{"xterm", "xterm-256color", nullptr, true},
                    MultiplexerCase{"kitty", "xterm-kitty", nullptr, true},
                    MultiplexerCase{"empty_session_variable", "xterm-256color", "", true},
                    MultiplexerCase{"tmux_by_its_variable", "xterm-256color", "/tmp/tmux-0/default,42,0",
                                    false},
                    MultiplexerCase{"screen_by_its_variable", "xterm", "1234.pts-0.host", false},
                    MultiplexerCase{"tmux_by_term", "tmux-256color", nullptr, false},
                    MultiplexerCase{"screen_by_term", "screen", nullptr, false},
                    MultiplexerCase{"screen_256_by_term", "screen.xterm-256color", nullptr, false}),
    [](const testing::TestParamInfo<MultiplexerCase>& info) { return std::string(info.param.name); });

// The xterm palette as xterm documents it: the cube's levels 0, 95, 135,
// 175, 215, 255 and the grey ramp 8, 18, ... 238.
TEST(TerminalColours, TheNearestOfTheXtermCubeAndGreyRamp) {
  EXPECT_EQ(NearestXterm256(0x000000), 16);
  EXPECT_EQ(NearestXterm256(0xFFFFFF), 231);
  EXPECT_EQ(NearestXterm256(0xAA0000), 124);  // 170 -> 175
  EXPECT_EQ(NearestXterm256(0x5555FF), 63);   // 85 -> 95
  EXPECT_EQ(NearestXterm256(0xAA5500), 130);  // the VGA brown: 175, 95, 0
  EXPECT_EQ(NearestXterm256(0x808080), 244);  // grey 128 on the ramp
  EXPECT_EQ(NearestXterm256(0x121212), 233);  // grey 18
  EXPECT_EQ(Xterm256Rgb(124), 0xAF0000u);
  EXPECT_EQ(Xterm256Rgb(244), 0x808080u);
}

TEST(TerminalColours, ParametersAtEachDepth) {
  EXPECT_EQ(ColourParameters(0xAA0000, false, D::kTrueColour), "38;2;170;0;0");
  EXPECT_EQ(ColourParameters(0xAA0000, true, D::kXterm256), "48;5;124");
  EXPECT_EQ(ColourParameters(0xFF5555, false, D::kAnsi16), "91");
  EXPECT_EQ(ColourParameters(0x0000AA, true, D::kAnsi16), "44");
  EXPECT_EQ(ColourParameters(0xFF0000, false, D::kAnsi8), "31");
  EXPECT_EQ(ColourParameters(0xFFFFFF, true, D::kAnsi8), "47");
  EXPECT_EQ(ColourParameters(0xFFFFFF, true, D::kNone), "");
}

// The text screen's sixteen colours: exact in 16 and 24-bit colour, the
// nearest of the cube with 256, bold for the bright ones with 8.
TEST(TerminalColours, TextCellsAtEachDepth) {
  TextCell cell;
  cell.code = 'A';
  cell.foreground = 14;  // yellow
  cell.background = 1;   // blue
  EXPECT_EQ(TextColours(cell, D::kTrueColour), "\x1b[0;38;2;255;255;85;48;2;0;0;170m");
  EXPECT_EQ(TextColours(cell, D::kXterm256), "\x1b[0;38;5;227;48;5;19m");
  EXPECT_EQ(TextColours(cell, D::kAnsi16), "\x1b[0;93;44m");
  EXPECT_EQ(TextColours(cell, D::kAnsi8), "\x1b[0;1;33;44m");
  EXPECT_EQ(TextColours(cell, D::kNone), "\x1b[0m");
}

}  // namespace
}  // namespace kelpo
