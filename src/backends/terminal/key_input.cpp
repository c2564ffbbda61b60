#include "backends/terminal/key_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "pc/errors.h"
#include "pc/exit_codes.h"
#include "pc/fd_io.h"
#include "pc/keyboard.h"

namespace kelpo {

void FeedKey(Keyboard& keyboard, const DecodedKey& key) {
  if (key.kind == DecodedKey::Kind::kInterrupt) throw ProgramEnded{kExitInterrupted};
  if (key.kind != DecodedKey::Kind::kKey) return;
  const HeldModifiers& held = key.modifiers;
  if (held.shift) keyboard.PressModifier(Modifier::kLeftShift);
  if (held.ctrl) keyboard.PressModifier(Modifier::kCtrl);
  if (held.alt) keyboard.PressModifier(Modifier::kAlt);
  keyboard.PressKey(key.stroke);
  if (held.alt) keyboard.ReleaseModifier(Modifier::kAlt);
  if (held.ctrl) keyboard.ReleaseModifier(Modifier::kCtrl);
  if (held.shift) keyboard.ReleaseModifier(Modifier::kLeftShift);
}

void KeyInput::Read(int64_t wall_us) {
  char buffer[256];
  while (!ended_) {
    // Asked first, so that a pipe with nothing in it yet does not block.
    pollfd watched{fd_, POLLIN, 0};
    const int ready = poll(&watched, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    if ((watched.revents & (POLLIN | POLLHUP)) == 0) {
      ended_ = true;  // no descriptor to read (closed, or an error on it)
      return;
    }
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) {
      ended_ = true;
      return;
    }
    if (unread_.empty()) unread_since_wall_us_ = wall_us;
    unread_.append(buffer, static_cast<size_t>(got));
  }
}

void KeyInput::Take(Keyboard& keyboard, int64_t wall_us) {
  Read(wall_us);
  while (!unread_.empty()) {
    const bool paused = ended_ || wall_us - unread_since_wall_us_ >= kEscapeWaitUs;
    const DecodedKey key = DecodeKey(unread_, paused);
    if (key.kind == DecodedKey::Kind::kIncomplete) break;
    unread_.erase(0, key.length);
    unread_since_wall_us_ = wall_us;
    FeedKey(keyboard, key);
  }
}

int64_t KeyInput::WaitForKeys(Keyboard& keyboard, int64_t wait_us, const RealtimePacer& pacer) {
  Take(keyboard, pacer.WallUs());
  if (keyboard.BufferedKeys() > 0) return 0;
  // An ESC that may begin a sequence is settled by the wait's end at latest.
  if (Pending()) wait_us = std::min(wait_us, kEscapeWaitUs);
  const int64_t start_us = pacer.WallUs();
  WaitReadable(WatchedFd(), wait_us);
  const int64_t waited_us = std::clamp<int64_t>(pacer.WallUs() - start_us, 0, wait_us);
  Take(keyboard, pacer.WallUs());
  return waited_us;
}

}  // namespace kelpo
