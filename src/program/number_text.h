// How the program writes numbers as text and reads them back: the usage
// record, the -S switch and the reports all use these two forms.
#pragma once

#include <string>
#include <string_view>

namespace kelpo {

// A blank (a minus sign for a negative number) and the shortest decimal
// digits, with no exponent: 7 gives " 7", -2.5 gives "-2.5".
std::string NumberToText(double value);

// Leading blanks skipped, then the longest leading decimal number (optional
// sign, digits, one decimal point); 0 when no digit comes first.
double NumberValue(std::string_view text);

}  // namespace kelpo
