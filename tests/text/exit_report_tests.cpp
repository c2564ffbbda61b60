// The exit report as the user sees it at the end of a run: its rows and
// colours, the count and its remark, the keyboard it hands back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/exit_codes.h"
#include "support/kelpo_run.h"
#include "support/test_names.h"

namespace kelpo::testing {
namespace {

class ExitReportTest : public KelpoRunTest {};

// Every row but the end time, which depends on when the show was left.
const std::vector<std::string> kReportRows = {
    "Vga Screen By: KELPO project",
    "Version      : 2.0a",
    ("Release      : 08\xF9"
     "05\xF9"
     "1993"),
    "",
    "Bug and Error: Please report bug(s) and error(s).",
    "Issue tracker: open an issue in the KELPO project's tracker",
    "               say what you typed and what you saw",
    "               the switches you used, the times used below",
    "               and any error code that was shown",
    std::string(80, '\xC4'),
    "Loaded at    : 03-09-2024, 14:05:07",
};

struct WayToReport {
  const char* name;
  const char* tail;
  KeyStroke key;
};

class ReportLayoutTest : public ExitReportTest, public ::testing::WithParamInterface<WayToReport> {};

TEST_P(ReportLayoutTest, ShowsTheSameThirteenRowsHoweverItIsReached) {
  LayOutProgramFolder(" 9");
  backend_.PressAt(5 * kSecondUs, GetParam().key);
  EXPECT_EQ(Run(GetParam().tail), kExitNormal);

  for (int row = 1; row <= 11; ++row) EXPECT_EQ(Row(row), kReportRows[row - 1]) << "row " << row;
  EXPECT_EQ(Row(12).substr(0, 31), "Terminated at: 03-09-2024, 14:0");
  EXPECT_EQ(Row(13), "Times used   : 10, Hum..., you like KELPO don't you?");
  EXPECT_TRUE(ScreenBlankFrom(14));
  EXPECT_EQ(Record(), RecordHolding(" 10"));
  EXPECT_EQ(pc_->Mode(), DisplayMode::kText);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReportLayoutTest,
                         ::testing::Values(WayToReport{"EndInTextShow", "-T", kEndKey},
                                           WayToReport{"EndInGraphicsShow", "", kEndKey},
                                           WayToReport{"AnyKeyInGraphicsShow", "-J",
                                                       KeyStroke::Character('x')},
                                           WayToReport{"EndWhenOnlyEndEnds", "-A", kEndKey}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitReportTest, ColoursLabelsValuesAndSeparators) {
  LayOutProgramFolder(" 9");
  backend_.PressAt(kSecondUs, kEndKey);
  Run("-T");

  struct Expected {
    int row, column;
    uint8_t code, foreground;
  };
  for (const Expected& e : std::vector<Expected>{
           {1, 1, 'V', 9},    {1, 14, ':', 15},  {1, 16, 'K', 14},  {2, 16, '2', 13},   {2, 17, '.', 15},
           {2, 18, '0', 13},  {3, 18, 0xF9, 15}, {3, 19, '0', 13},  {6, 1, 'I', 9},     {6, 16, 'o', 13},
           {8, 37, ',', 15},  {9, 16, 'a', 13},  {10, 1, 0xC4, 15}, {10, 80, 0xC4, 15}, {11, 1, 'L', 10},
           {11, 16, '0', 12}, {11, 26, ',', 15}, {11, 28, '1', 11}, {12, 1, 'T', 10},   {12, 16, '0', 12},
           {12, 28, '1', 11}, {13, 1, 'T', 10},  {13, 16, '1', 12}, {13, 18, ',', 15},  {13, 20, 'H', 11}}) {
    EXPECT_EQ(Cell(e.row, e.column).code, e.code) << e.row << "," << e.column;
    EXPECT_EQ(Cell(e.row, e.column).foreground, e.foreground) << e.row << "," << e.column;
    EXPECT_EQ(Cell(e.row, e.column).background, 0) << e.row << "," << e.column;
  }
  // The program leaves the prompt its usual colours.
  EXPECT_EQ(pc_->text.Foreground(), 7);
  EXPECT_EQ(pc_->text.Background(), 0);
}

struct CountCase {
  const char* stored;  // the count text before this start
  const char* row13;
};

class RemarkTest : public ExitReportTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(RemarkTest, CountLineAndRemarkChosenByTheNewCount) {
  LayOutProgramFolder(GetParam().stored);
  backend_.PressAt(kSecondUs, kEndKey);
  Run("-T");
  EXPECT_EQ(Row(13), GetParam().row13);
}

INSTANTIATE_TEST_SUITE_P(
    Borders, RemarkTest,
    ::testing::Values(
        CountCase{"", "Times used   : 01, Thank you for trying KELPO, hope you find if useful."},
        CountCase{" 1", "Times used   : 02, Thank you for trying KELPO, once again."},
        CountCase{" 2", "Times used   : 03, This is your third time running KELPO."},
        CountCase{" 3", "Times used   : 04, Hum..., you like KELPO don't you?"},
        // The last count shown with a leading 0, and the first without.
        CountCase{" 8", "Times used   : 09, Hum..., you like KELPO don't you?"},
        CountCase{" 9", "Times used   : 10, Hum..., you like KELPO don't you?"},
        CountCase{" 49", "Times used   : 50, Hum..., you like KELPO don't you?"},
        CountCase{" 50", "Times used   : 51, Good lord, you run this program more than 51 times."},
        CountCase{" 99", "Times used   : 100, Good lord, you run this program more than 51 times."},
        CountCase{" 100", "Times used   : 101"}, CountCase{" 149", "Times used   : 150"}),
    [](const auto& info) { return "After" + CountName(info.param.stored); });

struct LockCase {
  const char* name;
  std::vector<Lock> on_at_start;
  uint8_t flags_after;
};

class KeyboardHandBackTest : public ExitReportTest, public ::testing::WithParamInterface<LockCase> {};

// The locks are on when the program starts; End still ends the show, since
// start-up turned them off.
TEST_P(KeyboardHandBackTest, OnlyCapsLockComesBack) {
  LayOutProgramFolder(" 4");
  backend_.At(0, [locks = GetParam().on_at_start](Keyboard& keyboard) {
    for (const Lock lock : locks) keyboard.PressLock(lock);
  });
  backend_.PressAt(kSecondUs, kEndKey);
  EXPECT_EQ(Run("-T"), kExitNormal);
  EXPECT_EQ(pc_->keyboard.KeyboardFlags(), GetParam().flags_after);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, KeyboardHandBackTest,
    ::testing::Values(LockCase{"None", {}, 0}, LockCase{"CapsLock", {Lock::kCapsLock}, keyflag::kCapsLock},
                      LockCase{"NumLock", {Lock::kNumLock}, 0},
                      LockCase{"CapsAndNumLock", {Lock::kCapsLock, Lock::kNumLock}, keyflag::kCapsLock},
                      LockCase{"ScrollLockAndInsert", {Lock::kScrollLock, Lock::kInsert}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitReportTest, KeysTypedDuringTheShowDoNotReachThePrompt) {
  LayOutProgramFolder(" 4");
  backend_.TypeAt(kSecondUs / 2, "abcdefghijklmno");  // a full keyboard buffer
  backend_.PressAt(kSecondUs, kEndKey);
  Run("-T");
  EXPECT_EQ(pc_->keyboard.BufferedKeys(), 0);
  EXPECT_EQ(Row(13).substr(0, 17), "Times used   : 05");
}

// Presses End once the exit report, back on the text screen, has begun its
// count line: late in the report, after the count has been shown.
class EndDuringReportBackend : public HeadlessBackend {
 public:
  explicit EndDuringReportBackend(bool press) : press_(press) {}
  void Poll(Pc& pc) override {
    HeadlessBackend::Poll(pc);
    if (press_ && pc.Mode() == DisplayMode::kText && pc.text.Cell(13, 1).code == 'T') {
      press_ = false;
      pc.keyboard.PressKey(kEndKey);
    }
  }

 private:
  bool press_;
};

struct ReportAgainCase {
  const char* name;
  const char* tail;
  KeyStroke leave_show;
  bool press_end_during_report;
  int extra_reports;
};

class ReportAgainTest : public ExitReportTest, public ::testing::WithParamInterface<ReportAgainCase> {};

// After an ordinary key the End trap stays armed, so End starts the report
// again; inside the End key's own handler it is not entered twice. Either way
// the report is printed once in full, with the same count.
TEST_P(ReportAgainTest, EndDuringTheReport) {
  const ReportAgainCase& c = GetParam();
  auto run_once = [&](bool press_end, std::string* row13) {
    LayOutProgramFolder(" 9");
    EndDuringReportBackend backend(press_end);
    backend.PressAt(5 * kSecondUs, c.leave_show);
    const std::unique_ptr<Pc> pc = MakePcOn(backend, c.tail);
    EXPECT_EQ(RunKelpo(*pc), kExitNormal);
    *row13 = TrimmedRow(pc->text, 13);
    return backend.ModeChanges();
  };
  std::string plain_row13, pressed_row13;
  const int plain = run_once(false, &plain_row13);
  const int pressed = run_once(c.press_end_during_report, &pressed_row13);
  EXPECT_EQ(pressed - plain, c.extra_reports);
  EXPECT_EQ(pressed_row13, "Times used   : 10, Hum..., you like KELPO don't you?");
  EXPECT_EQ(pressed_row13, plain_row13);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportAgainTest,
                         ::testing::Values(ReportAgainCase{"AfterAnOrdinaryKey", "-J",
                                                           KeyStroke::Character('x'), true, 1},
                                           ReportAgainCase{"InsideTheEndHandler", "-J", kEndKey, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo::testing
