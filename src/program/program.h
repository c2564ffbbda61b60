// The program's state for one run: the settings, the start-up record, the
// jokes and messages lists and the big font table, with the PC it runs on.
// Every routine of the program takes it by reference; nothing is global, so
// each test starts from a fresh Program on a fresh Pc.
//
// The settings and the start-up record's fields keep the CamelCase names the
// program's routines know them by (AnyKeyEnds, LoadStage); every other member
// is snake_case, as in every other struct of the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/pc.h"

namespace kelpo {

// The drawing effects' Delay count until the command line says otherwise.
inline constexpr float kDefaultSpeed = 20;

// The settings: defaults set by start-up, changed only by the command line.
struct Settings {
  bool AnyKeyEnds = true;       // any key ends the graphics show; false: only End
  bool JokesOn = true;          // load KELPO.DAT and let JokeEffect run
  float Speed = kDefaultSpeed;  // the count handed to Delay by the drawing effects
  bool TextMode = false;        // run the text-mode show instead
};

// The LoadStage values: which file the program is handling.
inline constexpr int kLoadStageNone = 0;
inline constexpr int kLoadStageProgramFile = 1;  // the usage record in KELPO.EXE
inline constexpr int kLoadStageJokesFile = 2;    // the jokes file KELPO.DAT
inline constexpr int kLoadStageMessageFile = 3;  // the message file KELPO.ADV

// What start-up records for the reports and the error trap.
struct StartupRecord {
  std::string VersionText;  // markup text of the version
  std::string ReleaseText;  // markup text of the release date
  std::string LoadDate;     // CurrentDate at start-up, "MM-DD-YYYY"
  std::string LoadTime;     // CurrentTime at start-up, "HH:MM:SS"
  // Which file operation is under way, one of the kLoadStage values above;
  // the error trap explains a file error by it.
  float LoadStage = kLoadStageNone;
  std::string UsageText;            // the usage count as text; empty until read
  uint16_t SavedKeyboardFlags = 0;  // the keyboard-state byte at start-up
};

// Two lines of a joke, as decoded from KELPO.DAT; both empty until loaded.
struct JokeSlot {
  std::string line1;
  std::string line2;
};

inline constexpr int kJokeSlots = 234;

// Slots 1-234 live at index 0-233; filled from the first without gaps.
using JokesList = std::array<JokeSlot, kJokeSlots>;

// The user's message from KELPO.ADV: 0-32 characters each, empty when absent.
struct MessagesList {
  std::string line1;
  std::string line2;
};

// The big font table: glyph numbers 0-65 by positions 0-143. Glyph 0 stays
// all zero and draws nothing.
using BigFontTable = std::array<std::array<int16_t, 144>, 66>;

struct Program {
  explicit Program(Pc& pc_in) : pc(pc_in) {}

  Pc& pc;
  Settings settings;
  StartupRecord startup;
  JokesList jokes{};
  MessagesList messages;
  BigFontTable big_font{};
};

}  // namespace kelpo
