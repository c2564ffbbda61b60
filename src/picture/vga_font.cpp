/*
 * Builds the glyphs of code page 437 from a list of PSF console fonts. Each file is read whole
 * through zlib, recognised by its leading bytes and parsed into glyphs plus a map from code point
 * to glyph number. The loader takes the fonts in list order and fills the codes that still lack a
 * glyph, so an earlier font wins over a later one. A file that cannot be read or parsed is passed
 * over.
 */
#include "picture/vga_font.h"

#include <zlib.h>

#include "pc/cp437.h"

namespace kelpo {

namespace {

// Little-endian. The top byte is cast before its shift because a byte of 0x80 or more would not
// fit a signed int.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The caller has already checked that count glyphs of kGlyphRows bytes fit from at onwards;
// nothing is checked here.
std::vector<Glyph> GlyphsAt(const std::vector<uint8_t>& bytes, size_t at, uint32_t count) {
  std::vector<Glyph> glyphs(count);
  for (uint32_t g = 0; g < count; ++g) {
    for (int row = 0; row < kGlyphRows; ++row) glyphs[g][row] = bytes[at + g * kGlyphRows + row];
  }
  return glyphs;
}

// Version 1: a 4-byte header; the table has a 16-bit code point list per
// glyph ending in 0xFFFF, combining sequences after 0xFFFE.
std::optional<PsfFont> ParsePsf1(const std::vector<uint8_t>& bytes) {
  constexpr uint8_t kHas512 = 0x01, kHasTable = 0x02, kHasSequences = 0x04;
  const uint8_t mode = bytes[2];
  if (bytes[3] != kGlyphRows) return std::nullopt;
  const uint32_t count = (mode & kHas512) ? 512 : 256;
  // The glyphs end where the table starts: at 4 + 256 * 16 = 4100, or at 8196 with 512 glyphs.
  size_t at = 4 + count * kGlyphRows;
  if (bytes.size() < at) return std::nullopt;
  PsfFont font{GlyphsAt(bytes, 4, count), {}};
  if (!(mode & (kHasTable | kHasSequences))) return font;
  bool in_sequence = false;
  // A table that breaks off early is no error: the code points read so far are kept.
  for (uint32_t glyph = 0; glyph < count && at + 1 < bytes.size(); at += 2) {
    const char32_t unit = bytes[at] | bytes[at + 1] << 8;
    if (unit == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (unit == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      // emplace keeps the first entry, so a code point listed under two glyphs stays with the
      // lower-numbered one.
      font.by_code_point.emplace(unit, static_cast<int>(glyph));
    }
  }
  return font;
}

// Version 2: a 32-byte header; the table is UTF-8, each glyph's list ending
// in 0xFF, combining sequences after 0xFE.
std::optional<PsfFont> ParsePsf2(const std::vector<uint8_t>& bytes) {
  // ParsePsf vouches for four bytes only, and the header fields below reach up to byte 31.
  if (bytes.size() < 32) return std::nullopt;
  const uint32_t header_size = Le32(bytes, 8), flags = Le32(bytes, 12), count = Le32(bytes, 16),
                 glyph_size = Le32(bytes, 20), height = Le32(bytes, 24), width = Le32(bytes, 28);
  if (width != 8 || height != kGlyphRows || glyph_size != kGlyphRows) return std::nullopt;
  size_t at = header_size + static_cast<size_t>(count) * glyph_size;
  if (count > 65536 || bytes.size() < at) return std::nullopt;
  PsfFont font{GlyphsAt(bytes, header_size, count), {}};
  // Without a table the map stays empty, which makes GlyphOf take the code itself as the glyph
  // number.
  if (!(flags & 1)) return font;
  bool in_sequence = false;
  for (uint32_t glyph = 0; glyph < count && at < bytes.size();) {
    const uint8_t lead = bytes[at];
    // Neither 0xFF nor 0xFE occurs in UTF-8, so both markers can be tested before any decoding.
    if (lead == 0xFF) {
      ++glyph;
      in_sequence = false;
      ++at;
      continue;
    }
    if (lead == 0xFE) {
      in_sequence = true;
      ++at;
      continue;
    }
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (at + length > bytes.size()) break;
    // The mask strips the length bits from the lead byte, then each further byte adds six bits.
    // For E2 96 BA the length is 3 and the mask 0x0F, giving 0x2, then 0x96, then 0x25BA.
    char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) code_point = code_point << 6 | (bytes[at + i] & 0x3F);
    if (!in_sequence) font.by_code_point.emplace(code_point, static_cast<int>(glyph));
    at += length;
  }
  return font;
}

// gzread hands back a file that is not compressed unchanged, so one path serves both kinds. A read
// error discards what was already read.
std::optional<std::vector<uint8_t>> ReadMaybeCompressed(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  int got = 0;
  while ((got = gzread(file, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  const bool failed = got < 0;
  gzclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

// Fonts often draw the two pointers under the names of the triangles.
char32_t Alternative(char32_t code_point) {
  switch (code_point) {
    case U'►': return U'▶';
    case U'◄': return U'◀';
    default: return code_point;
  }
}

std::optional<int> GlyphOf(const PsfFont& font, uint8_t code) {
  if (font.by_code_point.empty()) return code < font.glyphs.size() ? std::optional<int>(code) : std::nullopt;
  const char32_t code_point = Cp437ToUnicode(code);
  for (const char32_t wanted : {code_point, Alternative(code_point)}) {
    const auto found = font.by_code_point.find(wanted);
    if (found != font.by_code_point.end()) return found->second;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PsfFont> ParsePsf(const std::vector<uint8_t>& bytes) {
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) return ParsePsf1(bytes);
  if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A && bytes[3] == 0x86) {
    return ParsePsf2(bytes);
  }
  return std::nullopt;
}

Cp437Glyphs LoadCp437Glyphs(const std::vector<std::string>& font_files) {
  Cp437Glyphs glyphs{};
  // The blanks show nothing in any font.
  std::array<bool, 256> found{};
  // Marking these as found beforehand leaves their glyphs all zero, whatever a font draws there.
  for (int code = 0; code < 256; ++code) found[code] = ShowsBlank(static_cast<uint8_t>(code));
  for (const std::string& path : font_files) {
    const auto bytes = ReadMaybeCompressed(path);
    if (!bytes) continue;
    const auto font = ParsePsf(*bytes);
    if (!font) continue;
    for (int code = 0; code < 256; ++code) {
      if (found[code]) continue;
      if (const auto glyph = GlyphOf(*font, static_cast<uint8_t>(code))) {
        glyphs[code] = font->glyphs[static_cast<size_t>(*glyph)];
        found[code] = true;
      }
    }
  }
  return glyphs;
}

std::vector<std::string> SystemFontFiles() {
  // The VGA-shaped fonts of console-setup: the Greek one has every glyph of
  // code page 437 but four accented letters, which the second one has.
  const std::string folder = "/usr/share/consolefonts/";
  return {folder + "FullGreek-VGA16.psf.gz", folder + "Uni2-VGA16.psf.gz", folder + "Lat15-VGA16.psf.gz"};
}

}  // namespace kelpo
