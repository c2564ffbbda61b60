#include "text/exit_report.h"

#include <string>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "program/number_text.h"
#include "text/markup.h"

namespace kelpo {

namespace {

// Every label is 13 characters, so the colons line up in column 14 and the
// values start in column 16; the continuation rows start there too.
const std::string kIndent(15, ' ');

// The credits, the version and release, and where to report a bug.
std::string HeaderRow(const Program& program, int row) {
  switch (row) {
    case 1: return "!90Vga Screen By!F0: !E0KELPO project";
    case 2: return "!90Version      !F0: !D0" + program.startup.VersionText;
    case 3: return "!90Release      !F0: !D0" + program.startup.ReleaseText;
    case 5: return "!90Bug and Error!F0: !D0Please report bug(s) and error(s)!F0.";
    case 6: return "!90Issue tracker!F0: !D0open an issue in the KELPO project's tracker";
    case 7: return kIndent + "!D0say what you typed and what you saw";
    case 8: return kIndent + "!D0the switches you used!F0, !D0the times used below";
    case 9: return kIndent + "and any error code that was shown";
    case 10: return "!F0" + std::string(80, '\xC4');
    default: return {};
  }
}

// The count as the report shows it: without the leading blank of the
// number-to-text form, and "01" to "09" for the one-digit counts. An empty
// count (the record was never read) cannot lose its blank: error 5.
std::string UsageDisplayForm(const std::string& usage_text) {
  if (usage_text.empty()) throw RunTimeError{kIllegalFunctionCall};
  std::string shown = usage_text.substr(1);
  if (NumberValue(std::string_view(shown).substr(0, 2)) < 10) shown = "0" + shown;
  return shown;
}

// A word to the user by how often the program has run; none from 101 on.
std::string RemarkFor(double usage_number) {
  if (usage_number == 1) return "!F0, !B0Thank you for trying !F0KELPO, !B0hope you find if useful!F0.";
  if (usage_number == 2) return "!F0, !B0Thank you for trying !F0KELPO, !B0once again!F0.";
  if (usage_number == 3) return "!F0, !B0This is your third time running !F0KELPO.";
  if (usage_number < 51) return "!F0, !B0Hum...!F0, !B0you like !F0KELPO !B0don't you?";
  if (usage_number < 101) return "!F0, !B0Good lord!F0, !B0you run this program more than 51 times!F0.";
  return {};
}

}  // namespace

void ResetTextScreen(Program& program) {
  Pc& pc = program.pc;
  pc.SetTextMode(80);
  pc.text.SetTextColour(7, 0);
  pc.ClearScreen();
}

void ShowExitReport(Program& program) {
  Pc& pc = program.pc;
  const StartupRecord& startup = program.startup;

  // Keys typed during the show must not reach the command prompt.
  pc.Step();
  for (int i = 0; i < 15; ++i) pc.keyboard.ReadKey();
  pc.Step();
  ResetTextScreen(program);
  // Caps Lock as the user had it; every other lock and modifier off.
  pc.Step();
  pc.keyboard.SetKeyboardFlags(startup.SavedKeyboardFlags & keyflag::kCapsLock);

  for (int row = 1; row <= 10; ++row) {
    pc.Step();
    if (row != 4) PrintMarkup(pc, row, 1, HeaderRow(program, row), 0);
  }
  pc.Step();
  PrintMarkup(pc, 11, 1, "!A0Loaded at    !F0: !C0" + startup.LoadDate + "!F0, !B0" + startup.LoadTime, 0);
  pc.Step();
  const std::string ended_date = pc.clock.CurrentDate();
  const std::string ended_time = pc.clock.CurrentTime();
  PrintMarkup(pc, 12, 1, "!A0Terminated at!F0: !C0" + ended_date + "!F0, !B0" + ended_time, 0);

  // The display form is not stored back into UsageText: an End press during
  // a report reached by an ordinary key starts the report again, and that
  // second pass must show the same count.
  pc.Step();
  const std::string usage_shown = UsageDisplayForm(startup.UsageText);
  pc.Step();
  const double usage_number = NumberValue(usage_shown);
  pc.Step();
  const std::string remark = RemarkFor(usage_number);
  pc.Step();
  PrintMarkup(pc, 13, 1, "!A0Times used   !F0: !C0" + usage_shown + remark, 0);
  pc.Step();
  pc.text.SetTextColour(7, 0);
  throw ProgramEnded{kExitNormal};
}

}  // namespace kelpo
