#include "messages/jokes_file.h"

#include <string>

#include "pc/errors.h"

namespace kelpo {

namespace {

// Lowers every stored code by the offset. A code below it was never written
// by the jokes tool: the file is damaged, and the step fails.
std::string DecodeJokeLine(const std::string& stored) {
  std::string decoded;
  decoded.reserve(stored.size());
  for (const char c : stored) {
    const int code = static_cast<unsigned char>(c);
    if (code < kJokeCodeOffset) throw RunTimeError{kIllegalFunctionCall};
    decoded += static_cast<char>(code - kJokeCodeOffset);
  }
  return decoded;
}

}  // namespace

void LoadJokes(Program& program, TextFile& file) {
  // Lines pair up in file order: a joke's first line, then its second. The
  // first empty line ends the jokes, and so does a full list: what lies
  // beyond slot 234 could never be shown.
  size_t slot = 0;
  bool first_line = true;
  while (slot < program.jokes.size() && !file.AtEnd()) {
    const std::string stored = file.ReadLine();
    program.pc.Step();
    if (stored.empty()) break;
    std::string decoded = DecodeJokeLine(stored);
    if (first_line) {
      program.jokes[slot].line1 = std::move(decoded);
    } else {
      program.jokes[slot].line2 = std::move(decoded);
      ++slot;
    }
    first_line = !first_line;
  }
  file.Close();
}

}  // namespace kelpo
