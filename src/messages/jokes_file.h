// KELPO.DAT: one joke line per text line, every character code raised by a
// fixed offset; read into the jokes list.
#pragma once

#include "pc/files.h"
#include "program/program.h"

namespace kelpo {

// Every character of KELPO.DAT is stored as its code plus this offset; the
// jokes tool writes with it, and a stored code below it cannot be decoded.
// 9 keeps the highest code the big font draws (246, the division sign) within
// a byte, and keeps every stored printable character clear of CR and LF.
inline constexpr int kJokeCodeOffset = 9;

// Reads the open file into program.jokes (at most 234 jokes) and closes it.
void LoadJokes(Program& program, TextFile& file);

}  // namespace kelpo
