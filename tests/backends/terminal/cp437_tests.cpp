/*
 * Checks the code page 437 tables in both directions, and the UTF-8 text made from them, with
 * hand-picked glyphs and sweeps over the code range.
 */
#include "pc/cp437.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

TEST(Cp437, GlyphsOfControlCodesAndTheUpperHalf) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  };
  for (const Case c :
       {Case{0x01, U'☺'}, Case{0x07, U'•'}, Case{0x0A, U'◙'}, Case{0x1B, U'←'}, Case{0x1F, U'▼'},
        Case{'A', U'A'}, Case{0x7F, U'⌂'}, Case{0x80, U'Ç'}, Case{0xB3, U'│'}, Case{0xC9, U'╔'},
        Case{0xDB, U'█'}, Case{0xE1, U'ß'}, Case{0xF9, U'∙'}, Case{0xFA, U'·'}, Case{0xFE, U'■'}}) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << int(c.code);
  }
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCharacter) {
  // Rules out the control ranges below 0x20 and from 0x7F to 0x9F, which a terminal could act on
  // instead of drawing.
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << code;
  }
}

TEST(Cp437, EveryShownGlyphMapsBackToItsCode) {
  // Codes 0 and 255 are left out, so no round trip is promised for them.
  for (int code = 1; code < 255; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
}

TEST(Cp437, Utf8OfOneTwoAndThreeByteGlyphs) {
  EXPECT_EQ(Cp437ToUtf8('x'), "x");
  EXPECT_EQ(Cp437ToUtf8(0x82), "\xc3\xa9");      // é
  EXPECT_EQ(Cp437ToUtf8(0xCD), "\xe2\x95\x90");  // ═
}

}  // namespace
}  // namespace kelpo
