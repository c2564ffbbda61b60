#include "tools/tool_io/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kelpo::tools {

int FinishStandardOutput(const char* tool, int exit_code) {
  // What is still buffered is written now, and a failure sets errno; one
  // that came earlier left errno set by the write that failed.
  std::cout.flush();
  const bool lost = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout;
  if (!lost) return exit_code;
  const int error = errno;
  std::cerr << tool << ": standard output: " << (error != 0 ? std::strerror(error) : "write failed") << '\n';
  return 1;
}

}  // namespace kelpo::tools
