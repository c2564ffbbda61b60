// The key input on any bytes, cut into chunks of any size and arriving at
// any pace. Whatever comes, it holds no more than one piece and one sequence
// between reads, the keyboard never holds more than its 15 keys, and the End
// key sent after everything springs the trap once it is read.
//
// The input is a run of chunks: one byte for the chunk's length, one for the
// wall time before it comes (in milliseconds), then the chunk's bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/terminal/key_input.h"
#include "fuzz_support.h"
#include "pc/errors.h"
#include "pc/keyboard.h"

namespace {

bool Send(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int ends[2];
  if (::pipe(ends) != 0) std::abort();
  kelpo::KeyInput input(ends[0]);
  kelpo::Keyboard keyboard;
  keyboard.EndKeyTrap([] {});
  const size_t kMostHeld = kelpo::KeyInput::kPieceBytes + kelpo::kLongestSequenceBytes;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  int64_t wall_us = 0;
  bool interrupted = false;
  auto take = [&] {
    try {
      input.Take(keyboard, wall_us);
    } catch (const kelpo::ProgramEnded&) {
      interrupted = true;  // a Ctrl+C among the bytes
    }
    KELPO_FUZZ_CHECK(input.HeldBytes() <= kMostHeld);
    KELPO_FUZZ_CHECK(keyboard.BufferedKeys() <= 15);
    // The program reads a key now and then.
    if (wall_us % 3 == 0) keyboard.ReadKey();
  };
  if (!rest.empty() && (rest[0] & 1)) input.TakeTypedAhead(wall_us);
  while (rest.size() >= 2 && !interrupted) {
    const size_t length = static_cast<uint8_t>(rest[0]);
    wall_us += static_cast<uint8_t>(rest[1]) * 1000;
    rest.remove_prefix(2);
    const std::string_view chunk = rest.substr(0, length);
    rest.remove_prefix(chunk.size());
    if (!Send(ends[1], chunk)) std::abort();
    take();
  }
  if (!interrupted) {
    // Long after everything: whatever was open is settled, and a plain End
    // from the cursor block is the trap's.
    wall_us += 1'000'000;
    take();
    if (!Send(ends[1], "\x1b[F")) std::abort();
    for (int i = 0; i < 3 && !interrupted; ++i) {
      wall_us += 1'000'000;
      take();
    }
    KELPO_FUZZ_CHECK(interrupted || keyboard.EndKeyWaiting());
  }
  ::close(ends[0]);
  ::close(ends[1]);
  return 0;
}
