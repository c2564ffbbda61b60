// The help screen: both pages as they show, the prompt kept on row 25, and
// which keys turn the page or end the program.
#include "text/help_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pc/errors.h"
#include "text/text_screen_fixture.h"

namespace kelpo {
namespace {

using testing::Padded;

constexpr int64_t kKeyAtUs = 1000;
// Long enough for the pages and a key; a page that still waits then stops.
constexpr int64_t kRunLimitUs = 10'000'000;

class HelpScreenTest : public ::testing::Test, public testing::TextScreenFixture {
 protected:
  // Runs the help screen; the exit code when it ended, nothing when it still
  // waited for a key at the run's limit.
  std::optional<int> Run() {
    backend.SetLimits(kRunLimitUs, UINT64_MAX);
    try {
      ShowHelp(program);
    } catch (const ProgramEnded& ended) {
      return ended.exit_code;
    } catch (const HeadlessLimitReached&) {
      return std::nullopt;
    }
    return std::nullopt;
  }

  int Foreground(int row, int column) const { return pc.text.Cell(row, column).foreground; }

  void ExpectPrompt() const {
    EXPECT_EQ(RowText(25), Padded("More? No, Yes"));
    EXPECT_EQ(Foreground(25, 1), 15);
    EXPECT_EQ(Foreground(25, 7), 12);  // N
    EXPECT_EQ(Foreground(25, 8), 15);
    EXPECT_EQ(Foreground(25, 11), 12);  // Y
    EXPECT_EQ(Foreground(25, 13), 15);
  }
  void ExpectWaitingCursor() const {
    EXPECT_EQ(pc.text.CursorRow(), 25);
    EXPECT_EQ(pc.text.CursorColumn(), 14);
    EXPECT_TRUE(pc.text.CursorVisible());
  }
};

std::string Frame(char left, char right) { return std::string(1, left) + std::string(18, '\xCD') + right; }

TEST_F(HelpScreenTest, PageOneWaitsWithTitleBoxAndSwitches) {
  ASSERT_FALSE(Run().has_value());

  ExpectPrompt();
  ExpectWaitingCursor();
  EXPECT_EQ(pc.text.ScrollTop(), 1);
  EXPECT_EQ(pc.text.ScrollBottom(), 24);

  // The box in columns 31-50, the double line through its sides.
  EXPECT_EQ(RowText(1), Padded(Frame('\xC9', '\xBB'), 31));
  EXPECT_EQ(RowText(2), std::string(30, '\xCD') + "\xB9KELPO Version 2.0a\xCC" + std::string(30, '\xCD'));
  EXPECT_EQ(RowText(3), Padded(Frame('\xC8', '\xBC'), 31));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(Foreground(row, 31), 7) << "row " << row;
  EXPECT_EQ(Foreground(2, 1), 7);
  EXPECT_EQ(Foreground(2, 32), 14);  // KELPO Version
  EXPECT_EQ(Foreground(2, 46), 15);  // 2.0a
  EXPECT_EQ(Foreground(2, 50), 7);

  // The credits, centred on their 21 visible columns.
  EXPECT_EQ(RowText(4), Padded("BY: the KELPO project", 30));
  EXPECT_EQ(Foreground(4, 30), 13);
  EXPECT_EQ(Foreground(4, 32), 15);

  EXPECT_EQ(RowText(7), Padded("BUG FIXED         :"));
  EXPECT_EQ(Foreground(7, 1), 15);
  EXPECT_EQ(RowText(8), Padded("- There were no bugs reported."));
  EXPECT_EQ(Foreground(8, 1), 12);
  EXPECT_EQ(Foreground(8, 3), 9);
  EXPECT_EQ(Foreground(8, 30), 15);  // the closing full stop
  EXPECT_EQ(RowText(13), Padded("- Program displays funny jokes."));
  EXPECT_EQ(RowText(15), Padded("KELPO COMMAND LINE:"));

  // Without a colour code of its own, in the white row 21 leaves.
  EXPECT_EQ(RowText(23), Padded("SPECIAL THANKS TO :"));
  EXPECT_EQ(Foreground(23, 1), 15);

  for (int row : {5, 6, 9, 14, 22, 24}) EXPECT_TRUE(RowBlank(row)) << "row " << row;
}

struct SwitchRow {
  int row;
  std::string shown;
};

TEST_F(HelpScreenTest, SwitchRowsAreEightyColumnsWithTheirColours) {
  ASSERT_FALSE(Run().has_value());

  const std::vector<SwitchRow> rows = {
      {16, "-2     Using 80286 [Adjust speed to a 80286 system.                            ]"},
      {17, "-4     Using 80486 [Adjust speed to a 80486 system.                            ]"},
      {18, "-A     Any key OFF [Only END key is press to TERMINATE program.                ]"},
      {19, "-J     No Jokes    [No jokes will display during program.                      ]"},
      {20, "-SXXX  Speed 0-999 [Set display speed, where XXX are between 000 to 999.       ]"},
      {21, "-T     Text Mode   [Use text mode instead of graphic mode.                     ]"},
  };
  for (const SwitchRow& r : rows) {
    EXPECT_EQ(RowText(r.row), r.shown) << "row " << r.row;
    EXPECT_EQ(Foreground(r.row, 1), 14) << "row " << r.row;   // the switch
    EXPECT_EQ(Foreground(r.row, 8), 10) << "row " << r.row;   // its name
    EXPECT_EQ(Foreground(r.row, 20), 15) << "row " << r.row;  // [
    EXPECT_EQ(Foreground(r.row, 21), 9) << "row " << r.row;   // the description
    EXPECT_EQ(Foreground(r.row, 80), 15) << "row " << r.row;  // ]
  }
  for (int column : {3, 4, 5, 46, 47, 48}) EXPECT_EQ(Foreground(20, column), 12) << "XXX column " << column;
}

TEST_F(HelpScreenTest, AnyKeyButNTurnsToPageTwo) {
  backend.TypeAt(kKeyAtUs, "y");
  ASSERT_FALSE(Run().has_value());

  ExpectPrompt();
  ExpectWaitingCursor();
  // The prompt leaves white in force for the heading without a code.
  EXPECT_EQ(RowText(1), Padded("MANUAL            :"));
  EXPECT_EQ(Foreground(1, 1), 15);
  EXPECT_EQ(RowText(2), "[ANY]              [Press ANY key to end program if switch -A not in use.      ]");
  EXPECT_EQ(Foreground(2, 1), 15);
  EXPECT_EQ(Foreground(2, 2), 14);   // ANY
  EXPECT_EQ(Foreground(2, 27), 4);   // the second ANY, red
  EXPECT_EQ(Foreground(2, 60), 14);  // -A
  EXPECT_EQ(Foreground(2, 80), 15);
  EXPECT_EQ(RowText(3), "[END]              [Press this key to TERMINATE program immediately.           ]");
  EXPECT_EQ(Foreground(3, 39), 4);  // TERMINATE
  EXPECT_EQ(RowText(4), "[KELPO.ADV]        [Using any type of text editor create a text file with this ]");
  EXPECT_EQ(RowText(5), "                   [name and the program will auto detecte weather file exist  ]");
  EXPECT_EQ(RowText(6), "                   [or not and display the message randomely.                  ]");
  EXPECT_EQ(Foreground(6, 21), 9);
  // Page 1 is gone.
  for (int row = 7; row <= 24; ++row) EXPECT_EQ(RowText(row), Padded("")) << "row " << row;
}

struct KeysCase {
  const char* name;
  std::function<void(HeadlessBackend&)> script;
  bool ends;
};

class HelpScreenKeys : public HelpScreenTest, public ::testing::WithParamInterface<KeysCase> {};

// Ended or not, the waiting screen never loses the prompt; an end leaves the
// page cleared in light grey on black.
TEST_P(HelpScreenKeys, EndOnlyOnNFromPageOneOrAnyKeyFromPageTwo) {
  GetParam().script(backend);
  const std::optional<int> exit_code = Run();

  ExpectPrompt();
  if (!GetParam().ends) {
    EXPECT_FALSE(exit_code.has_value());
    EXPECT_EQ(RowText(1), Padded("MANUAL            :"));
    return;
  }
  ASSERT_TRUE(exit_code.has_value());
  EXPECT_EQ(*exit_code, 0);
  for (int row = 1; row <= 24; ++row) EXPECT_TRUE(RowBlank(row)) << "row " << row;
  EXPECT_EQ(pc.text.Foreground(), 7);
  EXPECT_EQ(pc.text.Background(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpScreenKeys,
    ::testing::Values(
        KeysCase{"CapitalNEndsFromPageOne", [](HeadlessBackend& b) { b.TypeAt(kKeyAtUs, "N"); }, true},
        KeysCase{"SmallNEndsFromPageOne", [](HeadlessBackend& b) { b.TypeAt(kKeyAtUs, "n"); }, true},
        KeysCase{"EnterTurnsThePage", [](HeadlessBackend& b) { b.TypeAt(kKeyAtUs, "\r"); }, false},
        KeysCase{"ArrowTurnsThePage",
                 [](HeadlessBackend& b) { b.PressAt(kKeyAtUs, KeyStroke::Extended(scan::kUp)); }, false},
        // An extended key's scan code is no N, even when it reads as one.
        KeysCase{"ExtendedKeyWithScanCodeOfNTurnsThePage",
                 [](HeadlessBackend& b) { b.PressAt(kKeyAtUs, KeyStroke::Extended('N')); }, false},
        KeysCase{"NEndsFromPageTwo", [](HeadlessBackend& b) { b.TypeAt(kKeyAtUs, "YN"); }, true},
        KeysCase{"ArrowEndsFromPageTwo",
                 [](HeadlessBackend& b) {
                   b.TypeAt(kKeyAtUs, "Y");
                   b.PressAt(2 * kKeyAtUs, KeyStroke::Extended(scan::kDown));
                 },
                 true}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
