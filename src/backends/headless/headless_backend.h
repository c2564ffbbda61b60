// The headless backend: everything stays in memory and time is virtual, so a
// test runs minutes of show in milliseconds. A test scripts keys at virtual
// times and reads the screens when the run has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pc/backend.h"
#include "pc/keyboard.h"

namespace kelpo {

// Thrown when a headless run reaches its time or step limit: the program
// itself never ends that way.
struct HeadlessLimitReached {};

class HeadlessBackend : public Backend {
 public:
  // Runs the action on the keyboard once program time reaches at_us, at the
  // first step boundary from then on.
  void At(int64_t at_us, std::function<void(Keyboard&)> action);
  // Shorthands for At with one key press.
  void PressAt(int64_t at_us, const KeyStroke& key);
  void TypeAt(int64_t at_us, const std::string& characters);

  // The run stops with HeadlessLimitReached once program time passes
  // limit_us or the step boundaries exceed max_steps.
  void SetLimits(int64_t limit_us, uint64_t max_steps);

  void Poll(Pc& pc) override;
  void WaitForInput(Pc& pc, int64_t wait_us) override;
  void ModeChanged(Pc& pc) override;
  void ProgramEnding(Pc& pc, int exit_code) override;

  uint64_t Steps() const { return steps_; }
  int ModeChanges() const { return mode_changes_; }
  bool Ended() const { return ended_; }
  int ExitCode() const { return exit_code_; }

 private:
  struct Scheduled {
    int64_t at_us;
    std::function<void(Keyboard&)> action;
  };

  std::vector<Scheduled> scheduled_;  // kept sorted by at_us
  size_t next_ = 0;
  int64_t limit_us_ = INT64_MAX;
  uint64_t max_steps_ = UINT64_MAX;
  uint64_t steps_ = 0;
  int mode_changes_ = 0;
  bool ended_ = false;
  int exit_code_ = 0;
};

}  // namespace kelpo
