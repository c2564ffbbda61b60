#include "backends/terminal/terminal_saver.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/pc.h"

namespace kelpo {
namespace {

// Stands in for the terminal: each poll or wait brings in what the case
// types, and the end is noted.
class TypingTerminal : public Backend {
 public:
  std::function<void(Keyboard&)> type = [](Keyboard&) {};
  int ended_with = -1;
  void Poll(Pc& pc) override { type(pc.keyboard); }
  void WaitForInput(Pc& pc, int64_t) override { type(pc.keyboard); }
  void ModeChanged(Pc&) override {}
  void ProgramEnding(Pc&, int exit_code) override { ended_with = exit_code; }
};

struct SaverRun {
  TypingTerminal* terminal;
  std::unique_ptr<TerminalSaver> saver;
  Pc pc;
  bool end_report_ran = false;

  SaverRun() : SaverRun(std::make_unique<TypingTerminal>()) {}
  explicit SaverRun(std::unique_ptr<TypingTerminal> typing)
      : terminal(typing.get()),
        saver(std::make_unique<TerminalSaver>(std::move(typing))),
        pc(*saver, Clock(), Files("."), "") {
    pc.keyboard.EndKeyTrap([this] { end_report_ran = true; });
  }
};

TEST(TerminalSaver, TheShowRunsOnWhileNothingIsTyped) {
  SaverRun run;
  run.terminal->type = [](Keyboard& keyboard) { keyboard.PressModifier(Modifier::kLeftShift); };
  for (int step = 0; step < 1000; ++step) run.pc.Step();
  run.saver->WaitForInput(run.pc, 1000);
  EXPECT_EQ(run.terminal->ended_with, -1);
}

// Any key the terminal brings in ends the run at that very step, with the
// normal exit code, before the program could read it or the End-key trap
// could show the exit report.
TEST(TerminalSaver, TheFirstKeyEndsTheRunQuietly) {
  const KeyStroke keys[] = {KeyStroke::Character('x'), KeyStroke::Character(' '),
                            KeyStroke::Extended(scan::kF1), kKeypadEnd, kEndKey};
  for (const KeyStroke& key : keys) {
    SCOPED_TRACE(testing::Message() << "ascii " << int{key.ascii} << " scan " << int{key.scan});
    SaverRun run;
    run.pc.Step();
    run.terminal->type = [&key](Keyboard& keyboard) { keyboard.PressKey(key); };
    try {
      run.pc.Step();
      ADD_FAILURE() << "the key did not end the run";
    } catch (const ProgramEnded& ended) {
      EXPECT_EQ(ended.exit_code, kExitNormal);
    }
    EXPECT_FALSE(run.end_report_ran);
  }
}

TEST(TerminalSaver, AKeyWhileTheProgramWaitsEndsTheRun) {
  SaverRun run;
  run.terminal->type = [](Keyboard& keyboard) { keyboard.PressKey(KeyStroke::Character('n')); };
  EXPECT_THROW(run.saver->WaitForInput(run.pc, 1000), ProgramEnded);
}

TEST(TerminalSaver, TheTerminalIsGivenBackAtTheEnd) {
  SaverRun run;
  run.saver->ProgramEnding(run.pc, kExitNormal);
  EXPECT_EQ(run.terminal->ended_with, kExitNormal);
}

}  // namespace
}  // namespace kelpo
