// Code page 437, the character set of the text screen, in Unicode.
//
// Every code 0-255 shows as its glyph, the control codes 1-31 and 127
// included, so no byte from a data file ever reaches the terminal as a
// control sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelpo {

// The Unicode code point of the glyph of code (0 and 255 show as blanks).
char32_t Cp437ToUnicode(uint8_t code);
// The glyph of code in UTF-8.
std::string Cp437ToUtf8(uint8_t code);
// The code whose glyph is this code point, when there is one.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// Whether code shows nothing: the blank, and code 0 and code 255 (the
// no-break blank), whose glyphs are blanks too.
constexpr bool ShowsBlank(uint8_t code) { return code == ' ' || code == 0 || code == 255; }

// A code point in UTF-8.
std::string Utf8(char32_t code_point);

}  // namespace kelpo
