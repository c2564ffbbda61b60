#include "backends/terminal/key_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/fd_io.h"
#include "pc/keyboard.h"

namespace kelpo {

namespace {

using Kind = DecodedKey::Kind;

// The BIOS buffer holds 15 keys; more typed ahead could never be read.
constexpr size_t kMostTypedAhead = 16;

void FeedStroke(Keyboard& keyboard, const DecodedKey& key, bool typed_ahead) {
  const HeldModifiers& held = key.modifiers;
  if (held.shift) keyboard.PressModifier(Modifier::kLeftShift);
  if (held.ctrl) keyboard.PressModifier(Modifier::kCtrl);
  if (held.alt) keyboard.PressModifier(Modifier::kAlt);
  if (typed_ahead) {
    keyboard.PressTypedAhead(key.stroke);
  } else {
    keyboard.PressKey(key.stroke);
  }
  if (held.alt) keyboard.ReleaseModifier(Modifier::kAlt);
  if (held.ctrl) keyboard.ReleaseModifier(Modifier::kCtrl);
  if (held.shift) keyboard.ReleaseModifier(Modifier::kLeftShift);
}

}  // namespace

void FeedKey(Keyboard& keyboard, const DecodedKey& key) {
  if (key.kind == Kind::kInterrupt) throw ProgramEnded{kExitInterrupted};
  if (key.kind == Kind::kKey || key.kind == Kind::kSuspend) FeedStroke(keyboard, key, false);
}

KeyInput::KeyInput(int fd, InputClock clock)
    : clock_(clock), fd_(fd), ended_(fd < 0), from_terminal_(fd >= 0 && isatty(fd)) {}

bool KeyInput::CursorReport(int& row, int& column) const {
  if (report_row_ == 0) return false;
  row = report_row_;
  column = report_column_;
  return true;
}

bool KeyInput::ReadPiece(int64_t wall_us) {
  char piece[kPieceBytes];
  while (!ended_) {
    // Asked first, so that a pipe with nothing in it yet does not block.
    pollfd watched{fd_, POLLIN, 0};
    const int ready = poll(&watched, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    if ((watched.revents & (POLLIN | POLLHUP)) == 0) {
      ended_ = true;  // no descriptor to read (closed, or an error on it)
      return false;
    }
    const ssize_t got = read(fd_, piece, sizeof piece);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    if (unread_.empty()) unread_since_wall_us_ = wall_us;
    unread_.append(piece, static_cast<size_t>(got));
    return true;
  }
  return false;
}

void KeyInput::Deliver(Keyboard* keyboard, const DecodedKey& key) {
  if (key.report_row > 0 && cursor_reports_expected_ > 0) {
    // The answer to the cursor question, even where it looks like F3.
    --cursor_reports_expected_;
    report_row_ = key.report_row;
    report_column_ = key.report_column;
    return;
  }
  switch (key.kind) {
    case Kind::kIncomplete:
    case Kind::kIgnored:
    case Kind::kCursorReport:  // unasked for: no key either
      return;
    case Kind::kSuspend:
      if (from_terminal_) {
        // Full-screen programs stop here; the terminal session gives the
        // terminal back before the stop and takes it again after.
        raise(SIGTSTP);
        return;
      }
      break;
    case Kind::kKey:
    case Kind::kInterrupt: break;
  }
  if (keyboard != nullptr) {
    FeedKey(*keyboard, key);
  } else if (typed_ahead_.size() < kMostTypedAhead || key.kind == Kind::kInterrupt) {
    typed_ahead_.push_back(key);
  }
}

void KeyInput::DecodeUnread(Keyboard* keyboard, int64_t wall_us) {
  const bool paused = ended_ || wall_us - unread_since_wall_us_ >= kEscapeWaitUs;
  std::string_view rest = unread_;
  while (!rest.empty()) {
    if (open_ != DecodedKey::Open::kNothing) {
      const size_t skipped = SkipOpenSequence(rest, open_);
      rest.remove_prefix(skipped);
      // Still open with bytes left: an ESC at the very end, which may be the
      // string's terminator. Wait for what follows it; when nothing comes
      // soon, the string is over and the ESC is a key of its own.
      if (open_ != DecodedKey::Open::kNothing && !rest.empty()) {
        if (!paused) break;
        open_ = DecodedKey::Open::kNothing;
      }
      continue;
    }
    const DecodedKey key = DecodeKey(rest, paused);
    if (key.kind == Kind::kIncomplete) break;
    if (key.kind == Kind::kIgnored && key.open == DecodedKey::Open::kNothing) {
      TakeTerminalAnswer(rest.substr(0, key.length), answers_);
    }
    rest.remove_prefix(key.length);
    open_ = key.open;
    Deliver(keyboard, key);
  }
  if (rest.size() != unread_.size()) unread_since_wall_us_ = wall_us;
  unread_.erase(0, unread_.size() - rest.size());
}

void KeyInput::TakeTypedAhead(int64_t wall_us) {
  for (int piece = 0; piece < kPiecesPerTake && ReadPiece(wall_us); ++piece) {
    DecodeUnread(nullptr, wall_us);
  }
}

void KeyInput::Take(Keyboard& keyboard, int64_t wall_us) {
  if (!typed_ahead_.empty()) {
    const std::vector<DecodedKey> keys = std::move(typed_ahead_);
    typed_ahead_.clear();
    for (const DecodedKey& key : keys) {
      if (key.kind == Kind::kInterrupt) throw ProgramEnded{kExitInterrupted};
      FeedStroke(keyboard, key, true);
    }
  }
  for (int piece = 0; piece < kPiecesPerTake && ReadPiece(wall_us); ++piece) {
    DecodeUnread(&keyboard, wall_us);
  }
  // The ESC rule and the end of the input settle what is still open.
  if (!unread_.empty()) DecodeUnread(&keyboard, wall_us);
}

int64_t KeyInput::WaitForKeys(Keyboard& keyboard, int64_t wait_us) {
  Take(keyboard, WallUs());
  if (keyboard.BufferedKeys() > 0 || keyboard.EndKeyWaiting()) return 0;
  const int64_t start_us = WallUs();
  SleepForKeys(keyboard, wait_us);
  return std::clamp<int64_t>(WallUs() - start_us, 0, wait_us);
}

bool KeyInput::SleepForKeys(Keyboard& keyboard, int64_t sleep_us) {
  // An ESC that may begin a sequence is settled by the sleep's end at latest.
  if (Pending()) sleep_us = std::min(sleep_us, kEscapeWaitUs);
  const bool readable = clock_.wait_readable(WatchedFd(), sleep_us);
  if (!readable && !Pending()) return false;
  const int buffered = keyboard.BufferedKeys();
  Take(keyboard, WallUs());
  return keyboard.BufferedKeys() != buffered || keyboard.EndKeyWaiting();
}

}  // namespace kelpo
