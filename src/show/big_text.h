// Text in the big font on the graphics screen, glyph row r in attribute
// colour + r.
#pragma once

#include <string>

#include "app/program.h"

namespace kelpo {

// x = -1 centres, y = -1 is the default line 95; on return x and y hold the
// position after the last character. Colour -9 erases (attributes 248-255, 0).
void BigText(Program& program, const std::string& text, float& x, float& y, const float& colour);

}  // namespace kelpo
