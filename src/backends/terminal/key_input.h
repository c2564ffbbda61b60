// The user's keys as they come in bytes on a file descriptor: a terminal in
// raw mode, or a pipe or a file given as standard input (`printf n |
// KELPO.EXE -?`). Both real-time backends that have no window take their keys
// here, through the one key decoder.
//
// However much comes (a paste, `yes |`, /dev/zero), the input is read in
// pieces of a few KiB and each piece decoded before the next is read, so
// memory stays bounded, each key costs the same, the keys the BIOS buffer
// cannot hold are dropped as it drops them, and an End press behind a flood
// is still seen as soon as it is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/terminal/key_decoder.h"
#include "backends/terminal/terminal_answers.h"
#include "pc/fd_io.h"
#include "pc/realtime_pacer.h"

namespace kelpo {

class Keyboard;

// Feeds one decoded key press into the keyboard, its modifiers held around
// it. Ctrl+C throws ProgramEnded{kExitInterrupted}; Ctrl+Z, when it did not
// come from a terminal, is the key Ctrl+Z.
void FeedKey(Keyboard& keyboard, const DecodedKey& key);

// The clock the terminal's backends pace by: the wall clock, and the sleep
// that input cuts short. Tests give their own.
struct InputClock {
  RealtimePacer::WallClock wall_us = &RealtimePacer::SteadyWallUs;
  // Sleeps up to sleep_us, or until fd (when not -1) has input to read;
  // whether it has.
  bool (*wait_readable)(int fd, int64_t sleep_us) = &WaitReadable;
};

class KeyInput {
 public:
  // A lone ESC is the Esc key when nothing follows it this soon.
  static constexpr int64_t kEscapeWaitUs = 30'000;
  // A wait for a key where nothing but a key changes what is shown sleeps
  // up to this long at a time.
  static constexpr int64_t kKeyWaitSleepUs = RealtimePacer::kMaxRunAheadUs;
  // The most read at once, and the most pieces one Take reads.
  static constexpr size_t kPieceBytes = 4096;
  static constexpr int kPiecesPerTake = 16;

  // fd -1: no keys at all. From a terminal, Ctrl+Z suspends the program
  // (SIGTSTP) instead of being a key.
  explicit KeyInput(int fd, InputClock clock = {});

  // Before the program has armed its End-key trap: reads what has arrived
  // and keeps the keys for the first Take, which puts them into the buffer
  // as ordinary keys (End included).
  void TakeTypedAhead(int64_t wall_us);
  // Reads what has arrived, never blocking, and feeds every whole key into
  // the keyboard. At the end of the input (the pipe closed, the end of the
  // file, the terminal hung up) nothing more will come, and a sequence still
  // open is taken as what it has.
  void Take(Keyboard& keyboard, int64_t wall_us);
  // The program waits for a key: takes the keys that have come and, when
  // none waits in the keyboard, waits up to wait_us of wall time for more
  // and takes them. Gives how long it waited.
  int64_t WaitForKeys(Keyboard& keyboard, int64_t wait_us);
  // Sleeps up to sleep_us or until input comes (cut to the lone-ESC wait
  // while a sequence is open), then takes what came. Whether the program
  // should look at once: a key came, or the End key waits.
  bool SleepForKeys(Keyboard& keyboard, int64_t sleep_us);
  int64_t WallUs() const { return clock_.wall_us(); }

  // The backend asked where the cursor is: the next cursor report, however
  // late it comes, is its answer and no key.
  void ExpectCursorReport() { ++cursor_reports_expected_; }
  // The answer, once it came: row and column from 1; false until then.
  bool CursorReport(int& row, int& column) const;
  // What the terminal has said about itself so far, however late.
  const TerminalAnswers& Answers() const { return answers_; }

  // What to wait on for more keys: the descriptor, or -1 once the input has
  // ended (a closed pipe would otherwise wake every wait at once).
  int WatchedFd() const { return ended_ ? -1 : fd_; }
  // Whether no key can come any more.
  bool Ended() const { return ended_; }
  // Bytes of a key sequence that has not fully arrived.
  bool Pending() const { return !unread_.empty() || open_ != DecodedKey::Open::kNothing; }
  // Bytes kept between two reads; never more than one piece and one
  // sequence.
  size_t HeldBytes() const { return unread_.size(); }

 private:
  // Reads one piece; false when nothing more has arrived.
  bool ReadPiece(int64_t wall_us);
  // Decodes the whole keys of what has been read: into keyboard, or kept as
  // typed ahead when keyboard is null.
  void DecodeUnread(Keyboard* keyboard, int64_t wall_us);
  void Deliver(Keyboard* keyboard, const DecodedKey& key);

  InputClock clock_;
  int fd_;
  bool ended_;
  bool from_terminal_;
  std::string unread_;
  // The rest of a sequence too long to hold is skipped as it comes.
  DecodedKey::Open open_ = DecodedKey::Open::kNothing;
  // When the oldest unread byte came, for the lone-ESC rule.
  int64_t unread_since_wall_us_ = 0;
  TerminalAnswers answers_;
  int cursor_reports_expected_ = 0;
  int report_row_ = 0;
  int report_column_ = 0;
  // Keys read before the program could take them; no more than the BIOS
  // buffer holds (and a Ctrl+C).
  std::vector<DecodedKey> typed_ahead_;
};

}  // namespace kelpo
