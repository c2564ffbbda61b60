// Whole runs from start-up on: every start counted in KELPO.EXE, the record
// as it may be found, the file problems a user can cause, the End key before
// the count is known and the key dropped before the show.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/exit_codes.h"
#include "support/kelpo_run.h"
#include "support/os_errors.h"

namespace kelpo::testing {
namespace {

class StartupTest : public KelpoRunTest {};

struct CountedStart {
  const char* name;
  const char* tail;
  int exit_code;
};

class EveryStartCountedTest : public StartupTest, public ::testing::WithParamInterface<CountedStart> {};

TEST_P(EveryStartCountedTest, AddsOneWhateverTheSwitchesDo) {
  LayOutProgramFolder(" 4");
  backend_.TypeAt(kSecondUs, "x");  // leaves the help's pages
  backend_.TypeAt(2 * kSecondUs, "x");
  backend_.PressAt(3 * kSecondUs, kEndKey);
  EXPECT_EQ(Run(GetParam().tail), GetParam().exit_code);
  EXPECT_EQ(Record(), RecordHolding(" 5"));
}

INSTANTIATE_TEST_SUITE_P(
    Tails, EveryStartCountedTest,
    ::testing::Values(CountedStart{"TextShow", "-T", kExitNormal}, CountedStart{"Help", "-?", kExitNormal},
                      CountedStart{"RefusedSwitch", "-X", kExitUnknownCommand},
                      CountedStart{"RefusedAfterGoodOnes", "-T -2 -TA", kExitUnknownCommand}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, RefusedSwitchComplainsAndLeavesTheRestOfTheScreen) {
  LayOutProgramFolder(" 4");
  EXPECT_EQ(Run("-J -x"), kExitUnknownCommand);
  EXPECT_EQ(Row(1), " Unknown command, Type KELPO.EXE -? for help");
  EXPECT_TRUE(ScreenBlankFrom(2));
}

struct FoundRecord {
  const char* name;
  std::string program_file;
  std::string record_after;
};

class RecordAsFoundTest : public StartupTest, public ::testing::WithParamInterface<FoundRecord> {};

TEST_P(RecordAsFoundTest, CountsFromWhatTheRecordHolds) {
  LayOutProgramFolder("");
  Write("KELPO.EXE", GetParam().program_file);
  backend_.PressAt(kSecondUs, kEndKey);
  EXPECT_EQ(Run("-T"), kExitNormal);
  const std::string file = Read("KELPO.EXE");
  ASSERT_GE(file.size(), kRecordAt + 4);
  EXPECT_EQ(Record(), GetParam().record_after);
  // Only the length bytes and the count text are written.
  EXPECT_EQ(file.substr(0, kRecordAt), GetParam().program_file.substr(0, kRecordAt));
}

std::string WithRecordBytes(const std::string& record) {
  std::string file = ProgramFileWithCount("");
  file.replace(kRecordAt, record.size(), record);
  return file;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, RecordAsFoundTest,
    ::testing::Values(
        FoundRecord{"DeliveredZeros", ProgramFileWithCount(""), RecordHolding(" 1")},
        // The record lies wholly past the end of the file: count 0, and the
        // write lengthens the file.
        FoundRecord{"FileEndsBeforeRecord", std::string(119'990, 'Z'), std::string("\x02\x00 1", 4)},
        FoundRecord{"NotANumber", WithRecordBytes(std::string("\x02\x00" "AB", 4)), RecordHolding(" 1")},
        // The rest of the longer old text stays behind the new one.
        FoundRecord{"NumberThenText", WithRecordBytes(std::string("\x05\x00" "  12x", 7)),
                    std::string("\x03\x00" " 132x\0\0\0", 10)},
        // Bytes after the count text stay as they were.
        FoundRecord{"ShorterCountKeepsTail",
                    WithRecordBytes(std::string("\x03\x00" " 99" "\x07\x07\x07\x07\x07", 10)),
                    std::string("\x04\x00" " 100" "\x07\x07\x07\x07", 10)},
        // A count with a point or a sign is read whole and counts on by one.
        FoundRecord{"CountWithAPoint", WithRecordBytes(std::string("\x04\x00" " 2.5", 6)), RecordHolding(" 3.5")},
        FoundRecord{"NegativeCount", WithRecordBytes(std::string("\x04\x00" "-2.5", 6)), RecordHolding("-1.5")},
        FoundRecord{"PointBeforeTheDigits", WithRecordBytes(std::string("\x03\x00" "+.5", 5)),
                    RecordHolding(" 1.5")},
        FoundRecord{"LastCountThatFits", WithRecordBytes(std::string("\x08\x00" " 9999998", 10)),
                    RecordHolding(" 9999999")}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class RecordTooLongTest : public StartupTest, public ::testing::WithParamInterface<std::string> {};

// A count of 10,000,000 needs nine characters, and a stored length above 8
// cannot be the program's: both are error 59, every start from then on.
TEST_P(RecordTooLongTest, EndsWithErrorCode59AndKeepsTheRecord) {
  LayOutProgramFolder("");
  Write("KELPO.EXE", WithRecordBytes(GetParam()));
  EXPECT_EQ(Run("-T"), kExitErrorReport);
  EXPECT_EQ(Row(1), "Error Code:  59");
  EXPECT_EQ(Row(2), "Please report error(s) to the author.");
  EXPECT_TRUE(ScreenBlankFrom(3));
  EXPECT_EQ(Record(), GetParam());
}

const char* const kTooLongNames[] = {"NextCountTooLong", "LengthNine", "LengthHighByte"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, RecordTooLongTest,
                         ::testing::Values(std::string("\x08\x00" " 9999999", 10),
                                           std::string("\x09\x00" "        ", 10),
                                           std::string("\x00\x01" "        ", 10)),
                         [](const auto& info) { return std::string(kTooLongNames[info.index]); });
// clang-format on

TEST_F(StartupTest, ProgramFileNotFoundUnderItsName) {
  LayOutProgramFolder(" 4");
  std::filesystem::rename(folder_ / "KELPO.EXE", folder_ / "SHOW.EXE");
  backend_.At(0, [](Keyboard& keyboard) { keyboard.PressLock(Lock::kCapsLock); });
  EXPECT_EQ(Run(""), kExitFileProblem);
  EXPECT_EQ(Row(1), "Can not find KELPO.EXE");
  EXPECT_EQ(Row(2), "-Please do not rename KELPO.EXE");
  EXPECT_EQ(Row(3), "-Please do not run under different directory.");
  EXPECT_TRUE(ScreenBlankFrom(4));
  EXPECT_FALSE(Exists("KELPO.EXE"));
  EXPECT_EQ(Read("SHOW.EXE"), ProgramFileWithCount(" 4"));
  // This comes before start-up touches the keyboard state.
  EXPECT_EQ(pc_->keyboard.KeyboardFlags(), keyflag::kCapsLock);
}

TEST_F(StartupTest, WriteProtectedDiskKeepsTheCount) {
  LayOutProgramFolder(" 4");
  MakePc("").files.InjectWriteFault(kWriteProtectedDiskError);
  EXPECT_EQ(Run(""), kExitFileProblem);
  EXPECT_EQ(Row(1), "Can not write data to disk");
  EXPECT_EQ(Row(2), "-Please do not write protected disk.");
  EXPECT_TRUE(ScreenBlankFrom(3));
  EXPECT_EQ(Record(), RecordHolding(" 4"));
}

TEST_F(StartupTest, JokesFileMissingAfterTheCountWasAdvanced) {
  LayOutProgramFolder(" 4");
  std::filesystem::remove(folder_ / "KELPO.DAT");
  backend_.At(0, [](Keyboard& keyboard) { keyboard.PressLock(Lock::kCapsLock); });
  EXPECT_EQ(Run(""), kExitFileProblem);
  EXPECT_EQ(Row(1), "Can not find KELPO.DAT");
  EXPECT_EQ(Row(2), "-KELPO.DAT contain Jokes data");
  EXPECT_EQ(Row(3), "-Use -J to turn off Joke and program will not search for KELPO.DAT");
  EXPECT_TRUE(ScreenBlankFrom(4));
  EXPECT_EQ(Record(), RecordHolding(" 5"));
  // The error report does not hand back the keyboard state start-up cleared.
  EXPECT_EQ(pc_->keyboard.KeyboardFlags(), 0);
}

struct MissingFileRun {
  const char* name;
  std::vector<const char*> missing;
  const char* tail;
};

class RunsWithoutTest : public StartupTest, public ::testing::WithParamInterface<MissingFileRun> {};

// The show runs to its exit report. With -A only End ends it, so after a
// missing KELPO.ADV this also proves the End key is serviced again.
TEST_P(RunsWithoutTest, ShowRunsToTheExitReport) {
  LayOutProgramFolder(" 4");
  for (const char* name : GetParam().missing) std::filesystem::remove(folder_ / name);
  backend_.PressAt(6 * kSecondUs, kEndKey);
  EXPECT_EQ(Run(GetParam().tail), kExitNormal);
  EXPECT_EQ(Row(13).substr(0, 17), "Times used   : 05");
  EXPECT_GE(pc_->clock.ProgramUs(), 6 * kSecondUs);
}

INSTANTIATE_TEST_SUITE_P(Files, RunsWithoutTest,
                         ::testing::Values(MissingFileRun{"JokesOffWithoutJokesFile", {"KELPO.DAT"}, "-J -A"},
                                           MissingFileRun{"WithoutMessageFile", {"KELPO.ADV"}, "-A"},
                                           MissingFileRun{
                                               "TextShowWithoutEither", {"KELPO.DAT", "KELPO.ADV"}, "-T"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps the row the cursor is on at the moment the graphics show takes the
// display: the text screen the user then no longer sees.
class TextRowAtGraphicsBackend : public HeadlessBackend {
 public:
  void ModeChanged(Pc& pc) override {
    HeadlessBackend::ModeChanged(pc);
    if (pc.Mode() != DisplayMode::kGraphics || !row.empty()) return;
    for (int column = 1; column <= kTextColumns; ++column)
      row.push_back(pc.text.Cell(pc.text.CursorRow(), column));
    row_number = pc.text.CursorRow();
  }
  std::vector<TextCell> row;
  int row_number = 0;
};

TEST_F(StartupTest, LoadingLineFromColumn1OfTheCursorRow) {
  LayOutProgramFolder(" 4");
  TextRowAtGraphicsBackend backend;
  backend.PressAt(6 * kSecondUs, kEndKey);
  const std::unique_ptr<Pc> pc = MakePcOn(backend, "");
  pc->text.MoveCursor(6, 1);
  pc->text.PutText("C:\\KELPO>KELPO.EXE and more text");
  pc->text.MoveCursor(6, 19);
  EXPECT_EQ(RunKelpo(*pc), kExitNormal);

  ASSERT_EQ(backend.row.size(), 80u);
  EXPECT_EQ(backend.row_number, 6);
  std::string text;
  for (const TextCell& cell : backend.row) text += static_cast<char>(cell.code);
  const std::string loading = "Loading font please wait ...";
  EXPECT_EQ(text.substr(0, loading.size()), loading);
  EXPECT_EQ(text.substr(loading.size(), 4), "text");  // the rest of the row stays
  EXPECT_EQ(backend.row[0].foreground, 7);
  EXPECT_EQ(backend.row[0].background, 0);
}

TEST_F(StartupTest, EndBeforeTheCountWasReadGivesErrorCode5) {
  LayOutProgramFolder(" 4");
  backend_.PressAt(0, kEndKey);
  EXPECT_EQ(Run(""), kExitErrorReport);
  EXPECT_EQ(Row(1), "Error Code:  5");
  EXPECT_EQ(Row(2), "Please report error(s) to the author.");
  EXPECT_TRUE(ScreenBlankFrom(3));
  EXPECT_EQ(Cell(1, 1), (TextCell{'E', 7, 0}));
  EXPECT_EQ(Record(), RecordHolding(" 4"));
}

struct WaitingKeys {
  const char* typed;
  bool show_ends_at_once;
};

class KeyDroppedBeforeShowTest : public StartupTest, public ::testing::WithParamInterface<WaitingKeys> {};

// One key typed before the show is thrown away; a second one stays and ends
// the show at its first cycle.
TEST_P(KeyDroppedBeforeShowTest, ExactlyOneWaitingKeyIsDropped) {
  LayOutProgramFolder(" 4");
  backend_.TypeAt(0, GetParam().typed);
  backend_.PressAt(60 * kSecondUs, kEndKey);
  EXPECT_EQ(Run("-J"), kExitNormal);
  EXPECT_EQ(pc_->clock.ProgramUs() < 60 * kSecondUs, GetParam().show_ends_at_once);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDroppedBeforeShowTest,
                         ::testing::Values(WaitingKeys{"a", false}, WaitingKeys{"ab", true}),
                         [](const auto& info) { return info.index == 0 ? "OneKey" : "TwoKeys"; });

}  // namespace
}  // namespace kelpo::testing
