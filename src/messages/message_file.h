// KELPO.ADV: the user's message, plain text; "|" starts a comment line.
#pragma once

#include "program/program.h"

namespace kelpo {

// Sets LoadStage 3, reads at most two message lines into program.messages,
// closes the file and sets LoadStage 0. A missing file throws error 53.
void LoadMessages(Program& program);

}  // namespace kelpo
