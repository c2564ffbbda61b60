// The switches: what each tail does to the settings, and where the complaint
// about a tail that cannot be read goes.
#include <string>

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "support/headless_machine.h"
#include "support/test_names.h"

namespace kelpo::testing {
namespace {

struct CommandLine : HeadlessMachine {
  explicit CommandLine(const std::string& tail) : HeadlessMachine({}, tail) {
    backend.SetLimits(60'000'000, 10'000'000);
  }
  // The exit code when the command line ended the program, -1 when it returned.
  int Read() {
    try {
      ReadCommandLine(program);
    } catch (const ProgramEnded& ended) {
      return ended.exit_code;
    }
    return -1;
  }
  std::string Row(int row) const { return TrimmedRow(pc.text, row); }
};

struct Accepted {
  const char* tail;
  float speed;
  bool any_key_ends, jokes_on, text_mode;
};

class AcceptedTailTest : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedTailTest, SetsTheSettings) {
  CommandLine line(GetParam().tail);
  EXPECT_EQ(line.Read(), -1);
  const Settings& s = line.program.settings;
  EXPECT_EQ(s.Speed, GetParam().speed);
  EXPECT_EQ(s.AnyKeyEnds, GetParam().any_key_ends);
  EXPECT_EQ(s.JokesOn, GetParam().jokes_on);
  EXPECT_EQ(s.TextMode, GetParam().text_mode);
  EXPECT_EQ(line.Row(1), "");
}

INSTANTIATE_TEST_SUITE_P(
    Tails, AcceptedTailTest,
    ::testing::Values(Accepted{"", 20, true, true, false},
                      Accepted{"-t -a", 20, false, true, true},  // either case
                      Accepted{"-T-A", 20, false, true, true},   // blanks between switches optional
                      Accepted{"  -J  ", 20, true, false, false}, Accepted{"-Q", 20, true, true, false},
                      Accepted{"-2", 5, true, true, false}, Accepted{"-4", 35, true, true, false},
                      Accepted{"-2 -S100", 100, true, true, false},  // the later speed wins
                      Accepted{"-S100 -2", 5, true, true, false}, Accepted{"-S050", 50, true, true, false},
                      Accepted{"-s005", 5, true, true, false}, Accepted{"-S999-T", 999, true, true, true},
                      // Too short at the end: the last three characters of the tail are
                      // read, and they start with the S or the dash.
                      Accepted{"-S5", 0, true, true, false}, Accepted{"-S05", 0, true, true, false},
                      Accepted{"-T -S5", 0, true, true, true},
                      // Blanks before the number are skipped; reading stops at a blank.
                      Accepted{"-S 7 ", 7, true, true, false}, Accepted{"-S1 2", 1, true, true, false},
                      // The three characters are a number with its sign and point.
                      Accepted{"-S1.5", 1.5, true, true, false}, Accepted{"-S.25", 0.25, true, true, false},
                      Accepted{"-S-.5", -0.5, true, true, false}, Accepted{"-S+.5 -T", 0.5, true, true, true},
                      Accepted{"-S12.", 12, true, true, false},
                      Accepted{"-S..5", 0, true, true, false}),  // a second point ends the number
    [](const auto& info) { return TailName(info.param.tail); });

class RefusedTailTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedTailTest, ComplainsRightOfTheCursorAndEnds) {
  CommandLine line(GetParam());
  EXPECT_EQ(line.Read(), kExitUnknownCommand);
  EXPECT_EQ(line.Row(1), " Unknown command, Type KELPO.EXE -? for help");
  EXPECT_EQ(line.Row(2), "");
}

INSTANTIATE_TEST_SUITE_P(Tails, RefusedTailTest,
                         ::testing::Values("-X",
                                           "-",  // a dash that ends the tail reads itself again
                                           "-T -", "--", "- T",
                                           "KELPO",   // a word without a dash
                                           "-TA",     // one letter per dash
                                           "-S5 -T",  // the S takes "5 -", leaving a lone T
                                           "-X -?",   // stops at the first bad item, no help
                                           "\t-T", "-2 x"),
                         [](const auto& info) { return TailName(info.param); });

TEST(ComplaintTest, GoesOnTheCursorRowOneColumnRightInTheColoursInForce) {
  CommandLine line("-Z");
  line.pc.text.SetTextColour(14, 1);
  line.pc.text.MoveCursor(7, 37);
  EXPECT_EQ(line.Read(), kExitUnknownCommand);
  EXPECT_EQ(line.Row(7), std::string(37, ' ') + "Unknown command, Type KELPO.EXE -? for help");
  EXPECT_EQ(line.pc.text.Cell(7, 38).code, 'U');
  EXPECT_EQ(line.pc.text.Cell(7, 80).code, 'p');
  EXPECT_EQ(line.pc.text.Cell(7, 80).foreground, 14);
  EXPECT_EQ(line.pc.text.Cell(7, 80).background, 1);
}

TEST(ComplaintTest, PastColumn37ItRunsOffTheRowWithError5) {
  CommandLine line("-Z");
  line.pc.text.MoveCursor(3, 38);
  try {
    line.Read();
    FAIL() << "the complaint fitted";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number, kIllegalFunctionCall);
  }
}

TEST(HelpSwitchTest, ShowsHelpAndEndsEvenAfterOtherSwitches) {
  CommandLine line("-2 -?");
  line.backend.TypeAt(1'000'000, "x");
  line.backend.TypeAt(2'000'000, "x");
  EXPECT_EQ(line.Read(), kExitNormal);
  // The help screen leaves its prompt on the bottom row.
  EXPECT_EQ(line.Row(25), "More? No, Yes");
}

}  // namespace
}  // namespace kelpo::testing
