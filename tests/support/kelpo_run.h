// A whole run of KELPO on the headless backend: a program folder in a fresh
// temp dir, a command tail, keys at virtual times; afterwards the screens,
// the files and the exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/kelpo.h"
#include "backends/headless/headless_backend.h"
#include "messages/jokes_file.h"
#include "pc/pc.h"
#include "program/program.h"
#include "support/headless_machine.h"
#include "support/program_file.h"
#include "support/temporary_folder.h"

namespace kelpo::testing {

inline constexpr int64_t kSecondUs = 1'000'000;
// The moment every run starts: the load date and time in the reports.
inline constexpr LocalTime kStartMoment{2024, 3, 9, 14, 5, 7, 0};

// A stand-in for KELPO.EXE: zeros to just past the record, and the record
// holding the given count text (none: the record stays ten zero bytes).
inline std::string ProgramFileWithCount(const std::string& count_text, size_t file_bytes = 120'000) {
  std::string bytes(file_bytes, '\0');
  bytes.replace(kRecordAt, 10, RecordHolding(count_text));
  return bytes;
}

// KELPO.DAT lines as the jokes tool stores them.
inline std::string EncodedJokes(const std::string& plain_lines) {
  std::string out;
  for (const char c : plain_lines) out += c == '\n' ? '\n' : static_cast<char>(c + kJokeCodeOffset);
  return out;
}

class KelpoRunTest : public ::testing::Test {
 protected:
  KelpoRunTest() : folder_(MakeTemporaryFolder("kelpo-app")) {}
  ~KelpoRunTest() override { std::filesystem::remove_all(folder_); }

  // The folder most tests want: a program file with a record, the jokes and
  // a message.
  void LayOutProgramFolder(const std::string& count_text) {
    Write("KELPO.EXE", ProgramFileWithCount(count_text));
    Write("KELPO.DAT", EncodedJokes("KNOCK KNOCK\nWHO IS THERE\n"));
    Write("KELPO.ADV", "| a comment\nHELLO\nWORLD\n");
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const { return ReadAll(folder_ / name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
  // The ten record bytes of KELPO.EXE.
  std::string Record() const { return Read("KELPO.EXE").substr(kRecordAt, 10); }

  // A PC for the tail on the given backend (the test's own, or one that
  // watches the run), in the program folder from the start moment.
  std::unique_ptr<Pc> MakePcOn(HeadlessBackend& backend, const std::string& tail) const {
    // A run that never ends is a failure, not a hang.
    backend.SetLimits(120 * kSecondUs, 200'000'000);
    return std::make_unique<Pc>(backend, Clock{kStartMoment}, Files{folder_.string()}, tail);
  }
  // Makes the PC for the tail; a test may touch it before Run.
  Pc& MakePc(const std::string& tail) {
    pc_ = MakePcOn(backend_, tail);
    return *pc_;
  }
  int Run(const std::string& tail) {
    if (!pc_) MakePc(tail);
    const int exit_code = RunKelpo(*pc_);
    EXPECT_TRUE(backend_.Ended());
    EXPECT_EQ(backend_.ExitCode(), exit_code);
    return exit_code;
  }

  // The 80 characters of a row, trailing blanks dropped.
  std::string Row(int row) const { return TrimmedRow(pc_->text, row); }
  const TextCell& Cell(int row, int column) const { return pc_->text.Cell(row, column); }
  bool ScreenBlankFrom(int first_row) const {
    for (int row = first_row; row <= kTextRows; ++row)
      if (!Row(row).empty()) return false;
    return true;
  }

  std::filesystem::path folder_;
  HeadlessBackend backend_;
  std::unique_ptr<Pc> pc_;
};

}  // namespace kelpo::testing
