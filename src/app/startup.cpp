#include "app/startup.h"

#include "app/command_line.h"
#include "app/usage_record.h"
#include "messages/jokes_file.h"
#include "messages/message_file.h"
#include "show/graphics_show.h"
#include "text/exit_report.h"
#include "text/markup.h"
#include "text/text_show.h"

namespace kelpo {

void RunStartUp(Program& program) {
  Pc& pc = program.pc;
  StartupRecord& startup = program.startup;
  Settings& settings = program.settings;

  // The End key of the cursor block, pressed with no Shift, Ctrl, Alt, Num
  // Lock or Caps Lock, ends the program from every later step. The steps
  // before this one have no End press to serve, so the first step boundary
  // comes once the trap stands.
  pc.keyboard.EndKeyTrap([&program] { ShowExitReport(program); });

  pc.Step();
  startup.VersionText = kVersionText;
  pc.Step();
  startup.ReleaseText = kReleaseText;
  pc.Step();
  settings.AnyKeyEnds = true;
  settings.JokesOn = true;
  settings.Speed = kDefaultSpeed;
  pc.Step();
  startup.LoadDate = pc.clock.CurrentDate();
  startup.LoadTime = pc.clock.CurrentTime();

  // Counted before the switches are read, so a start that only shows help
  // or is refused still counts.
  pc.Step();
  startup.LoadStage = kLoadStageProgramFile;
  CountRun(program);
  startup.LoadStage = kLoadStageNone;

  pc.Step();
  ReadCommandLine(program);

  // With every lock off the End key works in both shows; Caps Lock comes
  // back with the exit report.
  pc.Step();
  startup.SavedKeyboardFlags = pc.keyboard.KeyboardFlags();
  pc.keyboard.SetKeyboardFlags(0);
  // One key typed before the show is dropped; any more stay for the show.
  pc.Step();
  pc.keyboard.ReadKey();

  pc.Step();
  if (settings.TextMode) RunTextShow(program);

  pc.Step();
  pc.text.MoveCursor(pc.text.CursorRow(), 1);
  PrintMarkup(pc, pc.text.CursorRow(), pc.text.CursorColumn(), kLoadingText, 0);
  pc.Step();
  startup.LoadStage = kLoadStageJokesFile;
  pc.Step();
  if (settings.JokesOn) {
    TextFile jokes = pc.files.OpenTextFile("KELPO.DAT");
    LoadJokes(program, jokes);
  }
  pc.Step();
  LoadMessages(program);
  pc.Step();
  StartGraphicsShow(program);
}

}  // namespace kelpo
