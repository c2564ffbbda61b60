// The colours a terminal can show, and the nearest of them to any colour of
// the screens. A terminal with 24-bit colour gets every colour as it is;
// one with 256 colours the nearest of the xterm colour cube and grey ramp
// (its entries 16-255, which all such terminals show alike; entries 0-15
// follow the user's theme); one with 16 or 8 the nearest ANSI colour.
#pragma once

#include <cstdint>
#include <string>

namespace kelpo {

enum class ColourDepth {
  kNone,        // no colour at all: attributes only
  kAnsi8,       // the eight ANSI colours (30-37, 40-47)
  kAnsi16,      // and their bright forms (90-97)
  kXterm256,    // the xterm 256-colour palette (38;5;n)
  kTrueColour,  // any 0xRRGGBB (38;2;r;g;b)
};

// The xterm palette entry 16-255 nearest to rgb, and that entry's colour.
int NearestXterm256(uint32_t rgb);
uint32_t Xterm256Rgb(int entry);

// The ANSI colour 0-15 nearest to rgb (ANSI order: 0 black, 1 red, 2 green,
// 4 blue ...; 8-15 their bright forms), of the first eight only when
// only_dark. ANSI colours are taken as the VGA shows the same colours.
int NearestAnsi(uint32_t rgb, bool only_dark);
uint32_t AnsiRgb(int ansi);

// The colour the terminal shows for rgb at this depth.
uint32_t ShownColour(uint32_t rgb, ColourDepth depth);

// The SGR parameters that set rgb as the foreground or the background, at
// this depth: "38;2;170;0;0", "48;5;124", "31", "101". Empty with no colour.
std::string ColourParameters(uint32_t rgb, bool background, ColourDepth depth);

}  // namespace kelpo
