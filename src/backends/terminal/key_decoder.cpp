#include "backends/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "pc/cp437.h"

namespace kelpo {

int AddSequenceDigit(int number, char digit) {
  constexpr int kBeyondAnyKey = 100000;
  return std::min(number * 10 + (digit - '0'), kBeyondAnyKey);
}

namespace {

constexpr char kEsc = '\x1b';

using Kind = DecodedKey::Kind;

DecodedKey Key(size_t length, KeyStroke stroke, HeldModifiers modifiers = {}) {
  return {Kind::kKey, length, stroke, modifiers};
}

DecodedKey Incomplete() { return {Kind::kIncomplete, 0, {}, {}}; }

DecodedKey Ignored(size_t length) { return {Kind::kIgnored, length, {}, {}}; }

DecodedKey Unfinished(size_t length, DecodedKey::Open open) {
  DecodedKey ignored = Ignored(length);
  ignored.open = open;
  return ignored;
}

// Whether ESC and next begin a control string that a terminal sends as an
// answer: a graphics reply (ESC _ G), a device control string that reports
// (ESC P and a digit or one of > ! | + $ =), an operating system command
// (ESC ] and a digit). Alt with P, ] or _ typed alone stays a key.
bool BeginsAnswerString(std::string_view input) {
  if (input.size() < 3) return false;
  const char kind = input[1];
  const char next = input[2];
  if (kind == '_') return next == 'G';
  if (kind == 'P')
    return (next >= '0' && next <= '9') || std::string_view(">!|+$=").find(next) != std::string_view::npos;
  if (kind == ']') return next >= '0' && next <= '9';
  return false;
}

// A control string from its ESC to its end, ST (ESC \) or BEL; an ESC that
// begins anything else, or CAN or SUB, cuts it short there.
DecodedKey DecodeString(std::string_view input) {
  for (size_t at = 2; at < input.size(); ++at) {
    if (at >= kLongestSequenceBytes) return Unfinished(at, DecodedKey::Open::kString);
    const char c = input[at];
    if (c == '\x07' || c == '\x18' || c == '\x1a') return Ignored(at + 1);
    if (c == kEsc) {
      if (at + 1 >= input.size()) return Incomplete();
      return Ignored(input[at + 1] == '\\' ? at + 2 : at);
    }
  }
  return Incomplete();
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
HeldModifiers ModifiersFromParameter(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

// The key that a final letter names (CSI A, SS3 F, CSI 1;5P ...).
std::optional<uint8_t> ScanForLetter(char final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P': return scan::kF1;
    case 'Q': return scan::kF1 + 1;
    case 'R': return scan::kF1 + 2;
    case 'S': return scan::kF1 + 3;
    default: return std::nullopt;
  }
}

// The key that a number names in CSI n~ (the VT220 editing and function keys;
// 7 and 8 are Home and End on rxvt).
std::optional<uint8_t> ScanForTilde(int number) {
  switch (number) {
    case 1:
    case 7: return scan::kHome;
    case 2: return scan::kInsert;
    case 3: return scan::kDelete;
    case 4:
    case 8: return scan::kEnd;
    case 5: return scan::kPageUp;
    case 6: return scan::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<uint8_t>(scan::kF1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<uint8_t>(scan::kF1 + 5 + number - 17);
    case 23: return scan::kF11;
    case 24: return scan::kF12;
    default: return std::nullopt;
  }
}

// ESC [ parameters final. Parameters are digits and ';' (and the private
// markers '<', '=', '>', '?', which no key uses).
DecodedKey DecodeCsi(std::string_view input) {
  size_t at = 2;
  // The Linux console sends F1-F5 as ESC [ [ A to ESC [ [ E.
  if (at < input.size() && input[at] == '[') {
    if (at + 1 >= input.size()) return Incomplete();
    const char letter = input[at + 1];
    if (letter >= 'A' && letter <= 'E') {
      return Key(at + 2, KeyStroke::Extended(static_cast<uint8_t>(scan::kF1 + letter - 'A')));
    }
    return Ignored(at + 2);
  }
  int numbers[2] = {0, 0};
  int count = 0;
  bool private_marker = false;
  for (; at < input.size(); ++at) {
    if (at >= kLongestSequenceBytes) return Unfinished(at, DecodedKey::Open::kControl);
    const char c = input[at];
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 2) numbers[count - 1] = AddSequenceDigit(numbers[count - 1], c);
    } else if (c == ';') {
      count = count == 0 ? 2 : count + 1;
    } else if ((c >= '<' && c <= '?') || (c >= 0x20 && c <= 0x2F)) {
      private_marker = true;  // a private marker or intermediate bytes: no key sequence has them
    } else {
      break;
    }
  }
  if (at >= input.size()) return Incomplete();
  const char final = input[at];
  const size_t length = at + 1;
  if (private_marker || final < 0x40 || final > 0x7E) return Ignored(length);
  if (final == '~') {
    const auto key = ScanForTilde(numbers[0]);
    if (!key) return Ignored(length);
    return Key(length, KeyStroke::Extended(*key), ModifiersFromParameter(numbers[1]));
  }
  if (final == 'R' && count == 2) {
    // The cursor report; with row 1 it may as well be F3 with modifiers
    // (1 + Shift 1, Alt 2, Ctrl 4, Meta 8), which the key input tells apart
    // by whether it waits for an answer.
    const bool may_be_f3 = numbers[0] == 1 && numbers[1] >= 2 && numbers[1] <= 16;
    DecodedKey report =
        may_be_f3 ? Key(length, KeyStroke::Extended(scan::kF1 + 2), ModifiersFromParameter(numbers[1]))
                  : DecodedKey{Kind::kCursorReport, length, {}, {}};
    report.report_row = numbers[0];
    report.report_column = numbers[1];
    return report;
  }
  if (const auto key = ScanForLetter(final)) {
    // CSI 1;5A: the 1 is a placeholder, the modifier is the second number.
    return Key(length, KeyStroke::Extended(*key), ModifiersFromParameter(numbers[1]));
  }
  if (final == 'Z') return Key(length, KeyStroke::Character(9), {.shift = true});  // Shift+Tab
  return Ignored(length);
}

// ESC O final, as terminals in application cursor mode send the cursor keys;
// F1-F4 come this way everywhere.
DecodedKey DecodeSs3(std::string_view input) {
  size_t at = 2;
  int modifier = 0;
  // Some terminals put the modifier in between: ESC O 5 P.
  while (at < input.size() && input[at] >= '0' && input[at] <= '9') {
    if (at >= kLongestSequenceBytes) return Unfinished(at, DecodedKey::Open::kControl);
    modifier = AddSequenceDigit(modifier, input[at]);
    ++at;
  }
  if (at >= input.size()) return Incomplete();
  if (const auto key = ScanForLetter(input[at])) {
    return Key(at + 1, KeyStroke::Extended(*key), ModifiersFromParameter(modifier));
  }
  return Ignored(at + 1);
}

// How many bytes the UTF-8 sequence that starts with lead (0xC0 or above)
// takes.
size_t Utf8Length(uint8_t lead) {
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

// An ordinary character: ASCII, or UTF-8 for a glyph of the code page.
DecodedKey DecodeCharacter(std::string_view input, bool input_paused) {
  const auto lead = static_cast<uint8_t>(input[0]);
  if (lead < 0x80) return Key(1, KeyStroke::Character(lead));
  // A continuation byte with no lead byte before it begins no character.
  if (lead < 0xC0) return Ignored(1);
  const size_t length = Utf8Length(lead);
  if (input.size() < length) return input_paused ? Ignored(input.size()) : Incomplete();
  char32_t code_point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(input[i]);
    if ((next & 0xC0) != 0x80) return Ignored(i);
    code_point = (code_point << 6) | (next & 0x3F);
  }
  if (const auto code = UnicodeToCp437(code_point)) {
    return Key(length, KeyStroke::Character(*code));
  }
  return Ignored(length);
}

}  // namespace

DecodedKey DecodeKey(std::string_view input, bool input_paused) {
  const auto first = static_cast<uint8_t>(input[0]);
  switch (first) {
    case 0x03: return {Kind::kInterrupt, 1, {}, {}};
    case 0x1A: return {Kind::kSuspend, 1, KeyStroke::Character(0x1A), {.ctrl = true}};
    case 0x7F:
    case 0x08: return Key(1, KeyStroke::Character(8));
    case '\r':
    case '\n': return Key(1, KeyStroke::Character(13));
    case '\t': return Key(1, KeyStroke::Character(9));
    default: break;
  }
  if (first == kEsc) {
    if (input.size() == 1) {
      return input_paused ? Key(1, KeyStroke::Character(27)) : Incomplete();
    }
    const auto second = static_cast<uint8_t>(input[1]);
    if (second == '[') {
      const DecodedKey csi = DecodeCsi(input);
      return csi.kind == Kind::kIncomplete && input_paused ? Ignored(input.size()) : csi;
    }
    if (second == 'O') {
      if (input.size() == 2 && input_paused) {
        return Key(2, KeyStroke::Character('O'), {.alt = true});  // Alt+Shift+O
      }
      const DecodedKey ss3 = DecodeSs3(input);
      return ss3.kind == Kind::kIncomplete && input_paused ? Ignored(input.size()) : ss3;
    }
    if (second == kEsc) return Key(1, KeyStroke::Character(27));
    if (BeginsAnswerString(input)) {
      const DecodedKey string = DecodeString(input);
      return string.kind == Kind::kIncomplete && input_paused
                 ? Unfinished(input.size(), DecodedKey::Open::kString)
                 : string;
    }
    // ESC before a character: the character typed with Alt held.
    DecodedKey alt = DecodeKey(input.substr(1), input_paused);
    if (alt.kind == Kind::kKey) {
      alt.length += 1;
      alt.modifiers.alt = true;
    } else if (alt.kind != Kind::kIncomplete) {
      alt.length += 1;
    }
    return alt;
  }
  if (first < 0x20) {
    // Ctrl+letter: the BIOS gives the control code, with Ctrl held.
    return Key(1, KeyStroke::Character(first), {.ctrl = true});
  }
  return DecodeCharacter(input, input_paused);
}

size_t SkipOpenSequence(std::string_view input, DecodedKey::Open& open) {
  for (size_t at = 0; at < input.size(); ++at) {
    const auto c = static_cast<uint8_t>(input[at]);
    if (open == DecodedKey::Open::kControl) {
      // Parameters and intermediates run on; the final byte ends it, and
      // any other byte (a control code, an ESC) was never part of it.
      if (c >= 0x20 && c <= 0x3F) continue;
      open = DecodedKey::Open::kNothing;
      return c >= 0x40 && c <= 0x7E ? at + 1 : at;
    }
    if (c == 0x07 || c == 0x18 || c == 0x1A) {
      open = DecodedKey::Open::kNothing;
      return at + 1;
    }
    if (c == kEsc) {
      if (at + 1 >= input.size()) return at;  // ST or a new sequence: wait
      open = DecodedKey::Open::kNothing;
      return input[at + 1] == '\\' ? at + 2 : at;
    }
  }
  return input.size();
}

}  // namespace kelpo
