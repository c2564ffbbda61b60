// The big font's glyphs as a person draws them: 9 rows of 8 cells, top row
// first, X a dot and a full stop no dot. Each glyph carries the character
// code (code page 437) that draws it. This is the font's only source: the
// big font table and the character map are both derived from it.
#pragma once

#include <array>

namespace kelpo {

struct BigGlyph {
  unsigned char code;  // the character that selects this glyph
  const char* dots;    // 72 cells, rows 1-9 of columns 1-8 each
};

inline constexpr int kBigGlyphCount = 65;
inline constexpr int kBigGlyphColumns = 8;
inline constexpr int kBigGlyphRows = 9;

// Glyph g (1-65) is element g - 1.
inline constexpr std::array<BigGlyph, kBigGlyphCount> kBigGlyphs = {{
    // 1: A
    {65,
     ".XXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"},
    // 2: B
    {66,
     "XXXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXX."},
    // 3: C
    {67,
     ".XXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     ".XXXXXXX"},
    // 4: D
    {68,
     "XXXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXX."},
    // 5: E
    {69,
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"},
    // 6: F
    {70,
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XX......"},
    // 7: G
    {71,
     ".XXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XX..XXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     ".XXXXXX."},
    // 8: H
    {72,
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"},
    // 9: I
    {73,
     "XXXXXXXX"
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "XXXXXXXX"},
    // 10: J
    {74,
     "XXXXXXXX"
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "XXXX...."},
    // 11: K
    {75,
     "XX....XX"
     "XX...XX."
     "XX..XX.."
     "XX.XX..."
     "XXXX...."
     "XX.XX..."
     "XX..XX.."
     "XX...XX."
     "XX....XX"},
    // 12: L
    {76,
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"},
    // 13: M
    {77,
     "XX....XX"
     "XX....XX"
     "XXX..XXX"
     "XXX..XXX"
     "XX.XX.XX"
     "XX.XX.XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"},
    // 14: N
    {78,
     "XX....XX"
     "XXX...XX"
     "XXX...XX"
     "XXXX..XX"
     "XX.XX.XX"
     "XX..XXXX"
     "XX...XXX"
     "XX...XXX"
     "XX....XX"},
    // 15: O
    {79,
     ".XXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     ".XXXXXX."},
    // 16: P
    {80,
     "XXXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXX."
     "XX......"
     "XX......"
     "XX......"
     "XX......"},
    // 17: Q
    {81,
     ".XXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX..X.XX"
     "XX...XX."
     ".XXXXX.X"},
    // 18: R
    {82,
     "XXXXXXX."
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXX."
     "XX.XX..."
     "XX..XX.."
     "XX...XX."
     "XX....XX"},
    // 19: S
    {83,
     ".XXXXXX."
     "XX.....X"
     "XX......"
     "XX......"
     ".XXXXXX."
     "......XX"
     "......XX"
     "X.....XX"
     ".XXXXXX."},
    // 20: T
    {84,
     "XXXXXXXX"
     "X..XX..X"
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."},
    // 21: U
    {85,
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     ".XXXXXX."},
    // 22: V
    {86,
     "XX....XX"
     "XX....XX"
     "XX....XX"
     ".X....X."
     ".XX..XX."
     ".XX..XX."
     "..XXXX.."
     "..XXXX.."
     "...XX..."},
    // 23: W
    {87,
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX.XX.XX"
     "XX.XX.XX"
     "XX.XX.XX"
     "XXX..XXX"
     ".XX..XX."},
    // 24: X
    {88,
     "XX....XX"
     "XX....XX"
     ".XX..XX."
     "..XXXX.."
     "...XX..."
     "..XXXX.."
     ".XX..XX."
     "XX....XX"
     "XX....XX"},
    // 25: Y
    {89,
     "XX....XX"
     ".XX..XX."
     ".XX..XX."
     "..XXXX.."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."},
    // 26: Z
    {90,
     "XXXXXXXX"
     "......XX"
     ".....XX."
     "....XX.."
     "...XX..."
     "..XX...."
     ".XX....."
     "XX......"
     "XXXXXXXX"},
    // 27: 1
    {49,
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"},
    // 28: 2
    {50,
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"},
    // 29: 3
    {51,
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "XXXXXXXX"},
    // 30: 4
    {52,
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"},
    // 31: 5
    {53,
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "XXXXXXXX"},
    // 32: 6
    {54,
     "XXXXXXXX"
     "XX......"
     "XX......"
     "XX......"
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"},
    // 33: 7
    {55,
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"
     "......XX"},
    // 34: 8
    {56,
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"},
    // 35: 9
    {57,
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"
     "......XX"
     "......XX"
     "......XX"
     "XXXXXXXX"},
    // 36: 0
    {48,
     "XXXXXXXX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XX....XX"
     "XXXXXXXX"},
    // 37: exclamation mark
    {33,
     "..XXXX.."
     ".XXXXXX."
     ".XXXXXX."
     "..XXXX.."
     "..XXXX.."
     "...XX..."
     "...XX..."
     "........"
     "...XX..."},
    // 38: commercial at, drawn as a C in a ring
    {64,
     ".XXXXXX."
     "X......X"
     "X..XX..X"
     "X.X..X.X"
     "X.X....X"
     "X.X..X.X"
     "X..XX..X"
     "X......X"
     ".XXXXXX."},
    // 39: number sign
    {35,
     "..X..X.."
     "..X..X.."
     "..X..X.."
     "XXXXXXXX"
     "..X..X.."
     "XXXXXXXX"
     "..X..X.."
     "..X..X.."
     "..X..X.."},
    // 40: dollar sign
    {36,
     "...XX..."
     ".XXXXXX."
     "X..XX..X"
     "X..XX..."
     ".XXXXXX."
     "...XX..X"
     "X..XX..X"
     ".XXXXXX."
     "...XX..."},
    // 41: percent sign
    {37,
     ".X...XX."
     "X.X..XX."
     ".X..XX.."
     "...XXX.."
     "...XX..."
     "..XXX..."
     "..XX..X."
     ".XX..X.X"
     ".XX...X."},
    // 42: circumflex
    {94,
     "...XX..."
     "...XX..."
     "..X..X.."
     ".X....X."
     "........"
     "........"
     "........"
     "........"
     "........"},
    // 43: ampersand
    {38,
     ".XXXX..."
     "X....X.."
     ".X..X..."
     "..XX...."
     ".X.X...."
     "X...X..X"
     "X....XX."
     "X....XX."
     ".XXXX..X"},
    // 44: asterisk
    {42,
     "........"
     "........"
     ".XX..XX."
     "..XXXX.."
     "...XX..."
     "..XXXX.."
     ".XX..XX."
     "........"
     "........"},
    // 45: left parenthesis
    {40,
     "......XX"
     ".....XX."
     ".....X.."
     "....XX.."
     "....XX.."
     "....XX.."
     ".....X.."
     ".....XX."
     "......XX"},
    // 46: right parenthesis
    {41,
     "XX......"
     ".XX....."
     "..X....."
     "..XX...."
     "..XX...."
     "..XX...."
     "..X....."
     ".XX....."
     "XX......"},
    // 47: underscore
    {95,
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "XXXXXXXX"},
    // 48: equals sign
    {61,
     "........"
     "........"
     "........"
     ".XXXXXX."
     "........"
     ".XXXXXX."
     "........"
     "........"
     "........"},
    // 49: vertical bar
    {124,
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."
     "........"
     "...XX..."
     "...XX..."
     "...XX..."
     "...XX..."},
    // 50: backslash
    {92,
     ".XX....."
     "..X....."
     "..XX...."
     "...X...."
     "...XX..."
     "....X..."
     "....XX.."
     ".....X.."
     ".....XX."},
    // 51: slash
    {47,
     ".....XX."
     ".....X.."
     "....XX.."
     "....X..."
     "...XX..."
     "...X...."
     "..XX...."
     "..X....."
     ".XX....."},
    // 52: question mark
    {63,
     ".XXXXXX."
     "XX...XXX"
     "X.....XX"
     ".X...XX."
     "....XX.."
     "...XX..."
     "...XX..."
     "........"
     "...XX..."},
    // 53: less-than sign
    {60,
     "........"
     "......XX"
     "....XX.."
     "..XX...."
     "XX......"
     "..XX...."
     "....XX.."
     "......XX"
     "........"},
    // 54: greater-than sign
    {62,
     "........"
     "XX......"
     "..XX...."
     "....XX.."
     "......XX"
     "....XX.."
     "..XX...."
     "XX......"
     "........"},
    // 55: full stop
    {46,
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     "XXX....."
     "XXX....."},
    // 56: colon
    {58,
     "........"
     "...XX..."
     "..XXXX.."
     "...XX..."
     "........"
     "...XX..."
     "..XXXX.."
     "...XX..."
     "........"},
    // 57: semicolon
    {59,
     "........"
     "...XX..."
     "..XXXX.."
     "...XX..."
     "........"
     "...XX..."
     "..XXXX.."
     "...XX..."
     "..XX...."},
    // 58: apostrophe
    {39,
     "......XX"
     "......XX"
     ".....XX."
     ".....XX."
     "........"
     "........"
     "........"
     "........"
     "........"},
    // 59: left bracket
    {91,
     "....XXXX"
     "....XX.."
     "....XX.."
     "....XX.."
     "....XX.."
     "....XX.."
     "....XX.."
     "....XX.."
     "....XXXX"},
    // 60: right bracket
    {93,
     "XXXX...."
     "..XX...."
     "..XX...."
     "..XX...."
     "..XX...."
     "..XX...."
     "..XX...."
     "..XX...."
     "XXXX...."},
    // 61: hyphen-minus
    {45,
     "........"
     "........"
     "........"
     "........"
     ".XXXXXX."
     "........"
     "........"
     "........"
     "........"},
    // 62: plus sign
    {43,
     "........"
     "...XX..."
     "...XX..."
     "...XX..."
     ".XXXXXX."
     "...XX..."
     "...XX..."
     "...XX..."
     "........"},
    // 63: division sign
    {246,
     "........"
     "........"
     "...XX..."
     "........"
     ".XXXXXX."
     "........"
     "...XX..."
     "........"
     "........"},
    // 64: comma
    {44,
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"
     ".XXX...."
     ".XX....."
     "X......."},
    // 65: double quote
    {34,
     ".XX..XX."
     ".XX..XX."
     ".XX..XX."
     "........"
     "........"
     "........"
     "........"
     "........"
     "........"},
}};

}  // namespace kelpo
