// The user's keys as they come in bytes on a file descriptor: a terminal in
// raw mode, or a pipe or a file given as standard input (`printf n |
// KELPO.EXE -?`). Both real-time backends that have no window take their keys
// here, through the one key decoder.
#pragma once

#include <cstdint>
#include <string>

#include "backends/terminal/key_decoder.h"
#include "pc/realtime_pacer.h"

namespace kelpo {

class Keyboard;

// Feeds one decoded key press into the keyboard, its modifiers held around
// it. Ctrl+C throws ProgramEnded{kExitInterrupted}.
void FeedKey(Keyboard& keyboard, const DecodedKey& key);

class KeyInput {
 public:
  // A lone ESC is the Esc key when nothing follows it this soon.
  static constexpr int64_t kEscapeWaitUs = 30'000;

  // fd -1: no keys at all.
  explicit KeyInput(int fd) : fd_(fd), ended_(fd < 0) {}

  // Reads whatever has arrived, never blocking. At the end of the input (the
  // pipe closed, the end of the file, the terminal hung up) nothing more
  // will come.
  void Read(int64_t wall_us);
  // Reads, then feeds every whole key that has arrived into the keyboard.
  // Once the input has ended, a sequence still open is taken as what it has.
  void Take(Keyboard& keyboard, int64_t wall_us);
  // The program waits for a key: takes the keys that have come and, when
  // none waits in the keyboard, waits up to wait_us of wall time for more
  // and takes them. Gives how long it waited.
  int64_t WaitForKeys(Keyboard& keyboard, int64_t wait_us, const RealtimePacer& pacer);

  // What to wait on for more keys: the descriptor, or -1 once the input has
  // ended (a closed pipe would otherwise wake every wait at once).
  int WatchedFd() const { return ended_ ? -1 : fd_; }
  // Bytes of a key sequence that has not fully arrived.
  bool Pending() const { return !unread_.empty(); }
  // The bytes read and not yet taken as keys; a terminal's answers to the
  // backend's questions come among them and are taken out by the backend.
  std::string& Unread() { return unread_; }

 private:
  int fd_;
  bool ended_;
  std::string unread_;
  // When the oldest unread byte came, for the lone-ESC rule.
  int64_t unread_since_wall_us_ = 0;
};

}  // namespace kelpo
