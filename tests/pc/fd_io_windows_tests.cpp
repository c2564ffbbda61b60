// Waiting on input and writing out on Windows, through the pipes a console
// program's input and output may be.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "pc/fd_io.h"

namespace kelpo {
namespace {

// A pipe as the C runtime's file descriptors, closed at the end.
struct Pipe {
  Pipe() {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    EXPECT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    read_fd = _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_BINARY);
    write_fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_BINARY);
  }
  ~Pipe() {
    CloseWrite();
    _close(read_fd);
  }
  void CloseWrite() {
    if (write_fd >= 0) _close(write_fd);
    write_fd = -1;
  }
  int read_fd = -1;
  int write_fd = -1;
};

TEST(WaitReadable, AnEmptyPipeIsNotReadyAndOneWithABytesIs) {
  Pipe pipe;
  EXPECT_FALSE(WaitReadable(pipe.read_fd, 5'000));
  WriteAll(pipe.write_fd, "k");
  EXPECT_TRUE(WaitReadable(pipe.read_fd, 5'000));
}

TEST(WaitReadable, APipeWhoseWriterIsGoneIsReady) {
  Pipe pipe;
  pipe.CloseWrite();
  EXPECT_TRUE(WaitReadable(pipe.read_fd, 5'000));
}

TEST(WaitReadable, NoInputOnlySleeps) { EXPECT_FALSE(WaitReadable(-1, 2'000)); }

TEST(WriteAll, WritesEveryByteThroughAPipeThatFillsUp) {
  Pipe pipe;
  std::string bytes(3'000'000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string got;
  std::thread reader([&] {
    char piece[4096];
    for (int n; (n = _read(pipe.read_fd, piece, sizeof piece)) > 0;)
      got.append(piece, static_cast<size_t>(n));
  });
  WriteAll(pipe.write_fd, bytes);
  pipe.CloseWrite();
  reader.join();
  EXPECT_EQ(got, bytes);
}

}  // namespace
}  // namespace kelpo
