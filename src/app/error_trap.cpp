/*
 * Turns a run-time error number and the load stage it struck in into an ending: a page of
 * explanation, a silent exit or a numbered report. Each ending throws ProgramEnded, whose exit
 * code RunKelpo hands back, so nothing after it runs. A plain return is the one way for the run to
 * go on.
 */
#include "app/error_trap.h"

#include <initializer_list>
#include <string>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "program/number_text.h"
#include "text/exit_report.h"
#include "text/markup.h"

namespace kelpo {

namespace {

// A file problem in words on a fresh text screen, one line a row from row 1.
[[noreturn]] void ExplainFileProblem(Program& program, std::initializer_list<const char*> lines) {
  ResetTextScreen(program);
  int row = 1;
  for (const char* line : lines) PrintMarkup(program.pc, row++, 1, line, 0);
  throw ProgramEnded{kExitFileProblem};
}

// For file errors that have no page of their own; the screen is left as it stands.
[[noreturn]] void EndWithoutMessage() { throw ProgramEnded{kExitSilentFileError}; }

}  // namespace

void ErrorTrap(Program& program, int16_t error_number) {
  const float stage = program.startup.LoadStage;
  if (error_number == kFileNotFound) {
    if (stage == kLoadStageProgramFile) {
      ExplainFileProblem(program, {
                                      "!80Can not find !F8KELPO.EXE",
                                      "!E0-!80Please do not !F0rename !E0KELPO.EXE",
                                      "!E0-!80Please do not run under !F0different !80directory.",
                                  });
    }
    if (stage == kLoadStageJokesFile) {
      ExplainFileProblem(
          program, {
                       "!80Can not find !F8KELPO.DAT",
                       "!E0-!F0KELPO.DAT !80contain Jokes data",
                       "!E0-!80Use !E0-J !80to turn off Joke and program will not search for !F0KELPO.DAT",
                   });
    }
    // Without the user's message the show simply runs with none.
    if (stage == kLoadStageMessageFile) return;
    EndWithoutMessage();
  }
  if (error_number == kPermissionDenied) {
    // CountRun writes the run count into the program file during this stage, so a refusal is
    // explained as a disk that cannot be written.
    if (stage == kLoadStageProgramFile) {
      ExplainFileProblem(program, {
                                      "!80Can not write data to disk",
                                      "!E0-!80Please do not write protected disk!F0.",
                                  });
    }
    EndWithoutMessage();
  }
  // Plain lines in light grey on black, not markup.
  ResetTextScreen(program);
  // NumberToText puts a blank before a positive number, so error 59 shows two blanks after the
  // colon.
  program.pc.text.PutLine("Error Code: " + NumberToText(error_number));
  program.pc.text.PutLine("Please report error(s) to the author.");
  throw ProgramEnded{kExitErrorReport};
}

}  // namespace kelpo
