// The big font: 65 glyphs of 8 by 9 dots, kept as readable rows of X and
// full stops, loaded into the big font table.
#pragma once

#include "program/program.h"

namespace kelpo {

// Fills glyphs 1-65 of program.big_font from the built-in glyph rows.
void LoadBigFont(Program& program);

// The glyph (1-65) that draws a character code, or 0 for a code the font
// does not draw (the space, lower-case letters, other signs).
int BigFontGlyphForCode(unsigned char code);

}  // namespace kelpo
