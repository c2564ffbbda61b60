/*
 * Checks both directions of the talk with a terminal: the question as sent, and the replies as
 * they are parsed into one TerminalAnswers. The replies are told apart by their form, and graphics
 * replies also by the image id they carry. Most facts are flags or sizes, but status reports are
 * counted, so that test keeps one object across its sequences.
 */
#include "backends/terminal/terminal_answers.h"

#include <string>

#include <gtest/gtest.h>

namespace kelpo {
namespace {

TEST(TerminalAnswerParsing, ReadsKittyGraphicsSixelAndTheCellSizeFromTheAnswers) {
  struct Case {
    const char* name;
    std::string sequence;
    bool taken, attributes_came, sixel;
    int cell_width_px, cell_height_px;
    // The defaults let rows that are not about kitty graphics end at the cell size.
    bool kitty_graphics = false;
    bool kitty_shared_memory = false;
  };
  // A graphics reply is taken whatever it says, but a flag is set only when the whole id matches
  // and the message is exactly OK: 4000 sets kitty_graphics, 3999 kitty_shared_memory. So 40001
  // and OKAY set nothing.
  const Case cases[] = {
      {"vt340 with sixel", "\x1b[?63;1;2;4;6;9;15;22c", true, true, true, 0, 0},
      {"sixel as the last feature", "\x1b[?62;4c", true, true, true, 0, 0},
      {"no sixel", "\x1b[?62;22c", true, true, false, 0, 0},
      {"the class alone 4 is no sixel", "\x1b[?4c", true, true, false, 0, 0},
      {"feature 44 is no sixel", "\x1b[?62;44c", true, true, false, 0, 0},
      {"linux console", "\x1b[?6c", true, true, false, 0, 0},
      {"cell size", "\x1b[6;20;10t", true, false, false, 10, 20},
      {"text area size is no cell", "\x1b[4;480;640t", false, false, false, 0, 0},
      {"a zero cell", "\x1b[6;0;10t", false, false, false, 0, 0},
      {"secondary attributes", "\x1b[>41;390;0c", false, false, false, 0, 0},
      {"a key", "\x1b[1;5A", false, false, false, 0, 0},
      {"the query image loaded", "\x1b_Gi=4000;OK\x1b\\", true, false, false, 0, 0, true},
      {"ended by BEL", "\x1b_Gi=4000;OK\x07", true, false, false, 0, 0, true},
      {"not loaded", "\x1b_Gi=4000;EINVAL:Zero width/height not allowed\x1b\\", true, false, false, 0, 0,
       false},
      {"another image's OK", "\x1b_Gi=4001,p=1;OK\x1b\\", true, false, false, 0, 0, false},
      {"an id that only begins alike", "\x1b_Gi=40001;OK\x1b\\", true, false, false, 0, 0, false},
      {"OK with more after it", "\x1b_Gi=4000;OKAY\x1b\\", true, false, false, 0, 0, false},
      {"the query in shared memory loaded", "\x1b_Gi=3999;OK\x1b\\", true, false, false, 0, 0, false, true},
      {"not loaded from shared memory", "\x1b_Gi=3999;EBADF:cannot open\x1b\\", true, false, false, 0, 0,
       false, false},
  };
  for (const Case& c : cases) {
    TerminalAnswers answers;
    EXPECT_EQ(TakeTerminalAnswer(c.sequence, answers), c.taken) << c.name;
    EXPECT_EQ(answers.attributes_came, c.attributes_came) << c.name;
    EXPECT_EQ(answers.sixel, c.sixel) << c.name;
    EXPECT_EQ(answers.cell_width_px, c.cell_width_px) << c.name;
    EXPECT_EQ(answers.cell_height_px, c.cell_height_px) << c.name;
    EXPECT_EQ(answers.kitty_graphics, c.kitty_graphics) << c.name;
    EXPECT_EQ(answers.kitty_shared_memory, c.kitty_shared_memory) << c.name;
  }
}

TEST(TerminalAnswerParsing, CountsTheTerminalsReadyAnswersToTheStatusQuestion) {
  struct Case {
    const char* sequence;
    bool taken;
  };
  // Shared by the whole loop, unlike in the table above, because the count must grow from one
  // sequence to the next.
  TerminalAnswers answers;
  int ready = 0;
  for (const Case& c : {Case{"\x1b[0n", true}, Case{"\x1b[3n", false}, Case{"\x1b[0;0n", false},
                        Case{"\x1b[?0n", false}, Case{"\x1b[0n", true}}) {
    // The + 1 skips the escape character, so a failure message prints only readable text.
    EXPECT_EQ(TakeTerminalAnswer(c.sequence, answers), c.taken) << c.sequence + 1;
    // Adds one only for a taken sequence, so the expected count runs 1, 1, 1, 1, 2 and a refused
    // one must not raise it.
    ready += c.taken;
    EXPECT_EQ(answers.status_reports, ready) << c.sequence + 1;
  }
}

// The question as the terminal gets it, byte for byte: the device
// attributes last, and the graphics query only where it is asked.
TEST(TerminalQuestion, CarriesTheGraphicsQueryOnlyWhenAsked) {
  // The id 4000 is the one whose OK sets kitty_graphics when parsed. AAAA is base64 for three zero
  // bytes, just the one 24-bit pixel that s=1, v=1 and f=24 announce.
  EXPECT_EQ(TerminalQuestion(true), "\x1b[6n\x1b[16t\x1b_Gi=4000,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c");
  EXPECT_EQ(TerminalQuestion(false), "\x1b[6n\x1b[16t\x1b[c");
}

}  // namespace
}  // namespace kelpo
