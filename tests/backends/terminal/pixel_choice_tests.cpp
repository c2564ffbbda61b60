// How the terminal backend draws the graphics show by what the terminal
// answered at start-up: in a pty of the test's own that gives its answers
// and its size in pixels, what the backend writes when the graphics show
// starts and when it ends.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "backends/terminal/terminal_backend.h"
#include "pc/pc.h"
#include "pc/realtime_pacer.h"

namespace kelpo {
namespace {

// An 80x25 terminal that has typed its answers; what the program writes is
// read away as it comes, so that a large picture never blocks the write.
class AnsweringTerminal {
 public:
  AnsweringTerminal(const std::string& answers, bool knows_pixels) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    // Cells of 10x20 pixels where the terminal says its size in pixels.
    winsize size{25, 80, static_cast<unsigned short>(knows_pixels ? 800 : 0),
                 static_cast<unsigned short>(knows_pixels ? 500 : 0)};
    EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    EXPECT_EQ(write(master_, answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    reader_ = std::thread([this] {
      char bytes[65536];
      while (!done_) {
        pollfd readable{master_, POLLIN, 0};
        if (poll(&readable, 1, 10) <= 0) continue;
        const ssize_t got = read(master_, bytes, sizeof bytes);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (got > 0) written_.append(bytes, static_cast<size_t>(got));
      }
    });
  }
  ~AnsweringTerminal() {
    done_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }
  int Slave() const { return slave_; }
  void Type(const std::string& keys) {
    EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // What the program wrote since the last call, once it has all come.
  std::string TakeWritten() {
    tcdrain(slave_);
    for (size_t last = ~size_t{0};;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::lock_guard<std::mutex> lock(mutex_);
      if (written_.size() == last) break;
      last = written_.size();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(written_, {});
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> done_{false};
  std::mutex mutex_;
  std::string written_;
  std::thread reader_;
};

enum class Drawn { kKittyGraphics, kSixel, kHalfBlocks };

Drawn DrawnBy(const std::string& written) {
  const bool kitty = written.find("\x1b_Ga=T") != std::string::npos;
  const bool sixel = written.find("\x1bP") != std::string::npos;
  EXPECT_FALSE(kitty && sixel);
  return kitty ? Drawn::kKittyGraphics : sixel ? Drawn::kSixel : Drawn::kHalfBlocks;
}

TEST(PixelChoice, KittyGraphicsWhereTheyWorkElseSixelElseHalfBlocks) {
  struct Case {
    const char* name;
    std::string answers;
    bool knows_pixels;
    Drawn drawn;
  };
  const Case cases[] = {
      {"both: kitty graphics", "\x1b[1;1R\x1b_Gi=4000;OK\x1b\\\x1b[?62;4c", true, Drawn::kKittyGraphics},
      {"kitty graphics alone", "\x1b[1;1R\x1b_Gi=4000;OK\x1b\\\x1b[?62;c", true, Drawn::kKittyGraphics},
      {"sixel alone", "\x1b[1;1R\x1b[?63;4c", true, Drawn::kSixel},
      {"the query image not loaded", "\x1b[1;1R\x1b_Gi=4000;EINVAL:bad\x1b\\\x1b[?62;4c", true,
       Drawn::kSixel},
      {"no cell size", "\x1b[1;1R\x1b_Gi=4000;OK\x1b\\\x1b[?62;4c", false, Drawn::kHalfBlocks},
      {"neither", "\x1b[1;1R\x1b[?62;22c", true, Drawn::kHalfBlocks},
  };
  for (const Case& c : cases) {
    AnsweringTerminal terminal(c.answers, c.knows_pixels);
    std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(terminal.Slave(), terminal.Slave());
    ASSERT_NE(backend, nullptr) << c.name;
    Pc pc{*backend, Clock{}, Files{"."}, ""};
    terminal.TakeWritten();
    pc.SetGraphicsMode();
    EXPECT_EQ(DrawnBy(terminal.TakeWritten()), c.drawn) << c.name;

    // Back to the text screen: the images go while the alternate screen
    // that holds them is still there.
    pc.SetTextMode(80);
    const std::string after = terminal.TakeWritten();
    const size_t deleted = after.find("\x1b_Ga=d,d=I");
    EXPECT_EQ(deleted != std::string::npos, c.drawn == Drawn::kKittyGraphics) << c.name;
    if (deleted != std::string::npos) {
      EXPECT_LT(deleted, after.find("\x1b[?1049l")) << c.name;
    }
    backend->ProgramEnding(pc, 0);
  }
}

// Frames of program time that pass without program time (as drawing does
// between two waits): the pacer shows what changed once a frame of wall
// time has gone by.
void PollAFrameLater(TerminalBackend& backend, Pc& pc) {
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int poll = 0; poll < 2 * RealtimePacer::kCallsPerStep; ++poll) backend.Poll(pc);
}

TEST(PixelChoice, ATerminalAskedNothingGetsNoQuestionAndHalfBlocks) {
  // Its answers would give sixel, were it asked.
  AnsweringTerminal terminal("\x1b[1;1R\x1b[?63;4c", true);
  std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(terminal.Slave(), terminal.Slave(), -1, {},
                                                                   TerminalBackend::StartUp::kAskNothing);
  ASSERT_NE(backend, nullptr);
  Pc pc{*backend, Clock{}, Files{"."}, ""};
  pc.SetGraphicsMode();
  pc.graphics.FillBox(0, 0, 99, 99, 4);
  PollAFrameLater(*backend, pc);
  backend->ProgramEnding(pc, 0);
  const std::string written = terminal.TakeWritten();
  EXPECT_EQ(DrawnBy(written), Drawn::kHalfBlocks);
  // No question of any kind: a status, a cursor, a size, the attributes.
  for (const char* question : {"\x1b[5n", "\x1b[6n", "\x1b[16t", "\x1b[c", "\x1b_G"}) {
    EXPECT_EQ(written.find(question), std::string::npos) << "asked " << question + 1;
  }
}

TEST(PixelChoice, APictureWaitsUntilTheTerminalHasReadTheOneBeforeTheLast) {
  AnsweringTerminal terminal("\x1b[1;1R\x1b[?63;4c", true);
  std::unique_ptr<TerminalBackend> backend = TerminalBackend::Open(terminal.Slave(), terminal.Slave());
  ASSERT_NE(backend, nullptr);
  Pc pc{*backend, Clock{}, Files{"."}, ""};
  terminal.TakeWritten();
  pc.SetGraphicsMode();
  const std::string first = terminal.TakeWritten();
  ASSERT_EQ(DrawnBy(first), Drawn::kSixel);
  // The picture ends with the status question.
  EXPECT_EQ(first.substr(first.size() - 4), "\x1b[5n");

  // One more goes while the terminal reads the first, with no question.
  pc.graphics.FillBox(0, 0, 99, 99, 4);
  PollAFrameLater(*backend, pc);
  const std::string second = terminal.TakeWritten();
  EXPECT_EQ(DrawnBy(second), Drawn::kSixel);
  EXPECT_EQ(second.find("\x1b[5n"), std::string::npos);

  pc.graphics.FillBox(100, 100, 199, 199, 5);
  PollAFrameLater(*backend, pc);
  EXPECT_EQ(terminal.TakeWritten(), "") << "a picture before the terminal read the one before the last";

  terminal.Type("\x1b[0n");
  PollAFrameLater(*backend, pc);
  const std::string third = terminal.TakeWritten();
  EXPECT_EQ(DrawnBy(third), Drawn::kSixel);
  EXPECT_NE(third.find("\x1b[5n"), std::string::npos);
  backend->ProgramEnding(pc, 0);
}

}  // namespace
}  // namespace kelpo
