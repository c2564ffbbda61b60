// The code page 437 font of the text screen in the window: 8x16 dots a
// character, taken from the console fonts of the system (PSF files, plain or
// gzip-compressed), each character from the first font that has its glyph.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelpo {

inline constexpr int kGlyphRows = 16;
// One glyph: a byte a dot row, bit 7 the leftmost dot.
using Glyph = std::array<uint8_t, kGlyphRows>;
using Cp437Glyphs = std::array<Glyph, 256>;

// An 8x16 console font as a PSF file holds it (version 1 or 2).
struct PsfFont {
  std::vector<Glyph> glyphs;
  // Glyph number by Unicode code point; empty when the file has no table,
  // and then glyph n is code page 437 code n.
  std::map<char32_t, int> by_code_point;
};

// Reads a PSF font from the bytes of its file; nullopt when they are not
// one, or its glyphs are not 8x16.
std::optional<PsfFont> ParsePsf(const std::vector<uint8_t>& bytes);

// The glyphs of code page 437 from the first font file that has each one;
// glyphs no font has (and those of unreadable files) stay blank.
Cp437Glyphs LoadCp437Glyphs(const std::vector<std::string>& font_files);

// The system's console fonts that serve, best first.
std::vector<std::string> SystemFontFiles();

}  // namespace kelpo
