// The big font: 65 glyphs of 8 by 9 dots, kept as readable rows of X and
// full stops, loaded into the big font table.
#pragma once

#include "app/program.h"

namespace kelpo {

// Fills glyphs 1-65 of program.big_font from the built-in glyph rows.
void LoadBigFont(Program& program);

}  // namespace kelpo
