// What a terminal sends when a key is pressed, turned into the key the BIOS
// would have put into its buffer.
//
// Terminals send ordinary keys as their characters (UTF-8), and cursor,
// editing and function keys as escape sequences (CSI "ESC [" or SS3 "ESC O"),
// with the Shift, Alt and Ctrl state as a parameter where the terminal knows
// it (CSI 1;2F is Shift+End). There is no release event, so a modifier counts
// as held for the one press it came with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/keyboard.h"

namespace kelpo {

// The modifiers held with one press.
struct HeldModifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  friend bool operator==(const HeldModifiers&, const HeldModifiers&) = default;
};

struct DecodedKey {
  enum class Kind {
    kIncomplete,    // the bytes so far begin a sequence: wait for more
    kIgnored,       // a sequence that is no key (focus report, an unknown one)
    kKey,           // a key press: stroke with modifiers
    kInterrupt,     // Ctrl+C: the user breaks off the program
    kSuspend,       // Ctrl+Z: the user puts the program aside (job control)
    kCursorReport,  // the terminal says where its cursor is
  };
  // What the bytes after these begin: a sequence too long to hold whole
  // goes on, and the rest of it is skipped as it comes.
  enum class Open {
    kNothing,
    kControl,  // a control sequence (ESC [ ...), up to its final byte
    kString,   // a control string (ESC P, ESC ], ESC _ ...), up to ESC \ or BEL
  };
  Kind kind = Kind::kIncomplete;
  size_t length = 0;  // bytes taken from the input
  KeyStroke stroke;
  HeldModifiers modifiers;
  Open open = Open::kNothing;
  // ESC [ row ; column R: the cursor report, which is also the form of
  // F3 with modifiers (row 1); kKey then, and these give the numbers.
  int report_row = 0;
  int report_column = 0;
};

// No key and no answer is longer; a control sequence that is (a broken or
// hostile one) is skipped piece by piece, so that each decode looks at a
// bounded number of bytes.
inline constexpr size_t kLongestSequenceBytes = 64;

// Decodes the first key in input (which is not empty). When no more bytes
// will follow soon (input_paused), a sequence that is still open is taken as
// what it has so far: a lone ESC is the Esc key.
DecodedKey DecodeKey(std::string_view input, bool input_paused);

// Skips the rest of a sequence that DecodeKey left open: gives how many bytes
// of input still belong to it (all of them while its end has not come), and
// sets open to kNothing once it has ended.
size_t SkipOpenSequence(std::string_view input, DecodedKey::Open& open);

// A number in an escape sequence, one more digit read. A number past any
// key's or any screen's stays out of range without overflowing, however many
// digits a broken or hostile sequence carries.
int AddSequenceDigit(int number, char digit);

}  // namespace kelpo
