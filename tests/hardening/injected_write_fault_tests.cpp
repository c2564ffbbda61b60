// A full disk and a write-protected one where no small disk can be mounted:
// the platform answers the record write as the disk would. The outcome and
// the record are the same as on a real disk.
#include <cerrno>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "pc/exit_codes.h"
#include "support/kelpo_run.h"
#include "support/program_copy.h"

namespace kelpo::testing {
namespace {

struct RefusedWrite {
  const char* name;
  int os_error;
  int exit_code;
  const char* row1;
  const char* row2;
};

class RefusedWriteTest : public KelpoRunTest, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWriteTest, TellsTheUserAndKeepsTheRecord) {
  LayOutProgramFolder(" 41");
  MakePc("").files.InjectWriteFault(GetParam().os_error);
  EXPECT_EQ(Run(""), GetParam().exit_code);
  EXPECT_EQ(Row(1), GetParam().row1);
  EXPECT_EQ(Row(2), GetParam().row2);
  EXPECT_TRUE(ScreenBlankFrom(3));
  EXPECT_EQ(Read("KELPO.EXE"), ProgramFileWithCount(" 41"));
  EXPECT_EQ(ProgramCopy::Names(folder_), (std::set<std::string>{"KELPO.ADV", "KELPO.DAT", "KELPO.EXE"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, RefusedWriteTest,
                         ::testing::Values(RefusedWrite{"Full", ENOSPC, kExitErrorReport, "Error Code:  61",
                                                        "Please report error(s) to the author."},
                                           RefusedWrite{"ReadOnly", EROFS, kExitFileProblem,
                                                        "Can not write data to disk",
                                                        "-Please do not write protected disk."}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo::testing
