// The program's run-time errors (pc/errors.h) in words, for the tools that
// run it: a tool has no error trap to show "Error Code: N", so it says what
// stopped the run on stderr.
#pragma once

#include <cstdint>
#include <string>

namespace kelpo::tools {

// "error 5 (illegal function call)".
std::string ErrorWords(int16_t error_number);

}  // namespace kelpo::tools
