// The end of a tool's standard output. What a tool prints (the files it
// wrote, the jokes it decoded) is its result: when it did not reach its
// place (a full disk), the tool says so and fails, as any command-line
// program does. A pipe closed by its reader ends the tool by SIGPIPE, quietly,
// before this is reached.
#pragma once

namespace kelpo::tools {

// Flushes standard output. Returns exit_code when everything written reached
// it; otherwise says why on stderr, after the tool's name, and returns 1.
int FinishStandardOutput(const char* tool, int exit_code);

}  // namespace kelpo::tools
