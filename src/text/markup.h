// The colour markup printer: writes one line of markup text on the text
// screen. Markup is text with colour codes "!" + foreground digit +
// background digit (hexadecimal); the character after a code is always shown,
// and a "/" there opens a literal run up to the next "/".
#pragma once

#include <string_view>

#include "pc/pc.h"

namespace kelpo {

// Writes text from (row, column), or centred on row when centre is exactly 1.
// Each character goes by its own MoveCursor and PutText; text before the
// first code uses the colours in force, and the last code's colours stay.
void PrintMarkup(Pc& pc, double row, double column, std::string_view text, double centre);

}  // namespace kelpo
