#include "backends/web/dom_keys.h"

namespace kelpo {

namespace {

// The typing keys: the place, the BIOS scan code and the character the US
// layout gives without Shift (0 where a control code follows below).
struct TypingKey {
  std::string_view code;
  uint8_t scan;
  char plain;
};
// clang-format off
constexpr TypingKey kTypingKeys[] = {
    {"Escape", 1, 27},      {"Digit1", 2, '1'},      {"Digit2", 3, '2'},     {"Digit3", 4, '3'},
    {"Digit4", 5, '4'},     {"Digit5", 6, '5'},      {"Digit6", 7, '6'},     {"Digit7", 8, '7'},
    {"Digit8", 9, '8'},     {"Digit9", 10, '9'},     {"Digit0", 11, '0'},    {"Minus", 12, '-'},
    {"Equal", 13, '='},     {"Backspace", 14, 8},    {"Tab", 15, 9},         {"KeyQ", 16, 'q'},
    {"KeyW", 17, 'w'},      {"KeyE", 18, 'e'},       {"KeyR", 19, 'r'},      {"KeyT", 20, 't'},
    {"KeyY", 21, 'y'},      {"KeyU", 22, 'u'},       {"KeyI", 23, 'i'},      {"KeyO", 24, 'o'},
    {"KeyP", 25, 'p'},      {"BracketLeft", 26, '['}, {"BracketRight", 27, ']'},
    {"Enter", 28, 13},      {"KeyA", 30, 'a'},       {"KeyS", 31, 's'},      {"KeyD", 32, 'd'},
    {"KeyF", 33, 'f'},      {"KeyG", 34, 'g'},       {"KeyH", 35, 'h'},      {"KeyJ", 36, 'j'},
    {"KeyK", 37, 'k'},      {"KeyL", 38, 'l'},       {"Semicolon", 39, ';'}, {"Quote", 40, '\''},
    {"Backquote", 41, '`'}, {"Backslash", 43, '\\'}, {"KeyZ", 44, 'z'},      {"KeyX", 45, 'x'},
    {"KeyC", 46, 'c'},      {"KeyV", 47, 'v'},       {"KeyB", 48, 'b'},      {"KeyN", 49, 'n'},
    {"KeyM", 50, 'm'},      {"Comma", 51, ','},      {"Period", 52, '.'},    {"Slash", 53, '/'},
    {"Space", 57, ' '},     {"NumpadEnter", 28, 13}, {"NumpadDivide", 53, '/'},
    {"NumpadMultiply", 55, '*'}, {"NumpadSubtract", 74, '-'}, {"NumpadAdd", 78, '+'},
};
// clang-format on

// Keys that have no character: the function keys and the grey cursor block.
struct ExtendedKey {
  std::string_view code;
  uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {"F1", scan::kF1},          {"F2", scan::kF1 + 1},         {"F3", scan::kF1 + 2},
    {"F4", scan::kF1 + 3},      {"F5", scan::kF1 + 4},         {"F6", scan::kF1 + 5},
    {"F7", scan::kF1 + 6},      {"F8", scan::kF1 + 7},         {"F9", scan::kF1 + 8},
    {"F10", scan::kF1 + 9},     {"F11", scan::kF11},           {"F12", scan::kF12},
    {"Home", scan::kHome},      {"ArrowUp", scan::kUp},        {"PageUp", scan::kPageUp},
    {"ArrowLeft", scan::kLeft}, {"ArrowRight", scan::kRight},  {"End", scan::kEnd},
    {"ArrowDown", scan::kDown}, {"PageDown", scan::kPageDown}, {"Delete", scan::kDelete},
};

// The numeric keypad: its cursor key (scan code) and the digit it types
// under Num Lock. Keypad 5 has no cursor meaning.
struct KeypadKey {
  std::string_view code;
  uint8_t scan;
  char digit;
};
constexpr KeypadKey kKeypad[] = {
    {"Numpad7", scan::kHome, '7'},   {"Numpad8", scan::kUp, '8'},           {"Numpad9", scan::kPageUp, '9'},
    {"Numpad4", scan::kLeft, '4'},   {"Numpad5", scan::kKeypad5, '5'},      {"Numpad6", scan::kRight, '6'},
    {"Numpad1", scan::kEnd, '1'},    {"Numpad2", scan::kDown, '2'},         {"Numpad3", scan::kPageDown, '3'},
    {"Numpad0", scan::kInsert, '0'}, {"NumpadDecimal", scan::kDelete, '.'},
};

}  // namespace

DomKey TranslateDomKey(std::string_view code, uint8_t flags) {
  if (code == "ShiftLeft") return HostKey::Modifying(Modifier::kLeftShift);
  if (code == "ShiftRight") return HostKey::Modifying(Modifier::kRightShift);
  if (code == "ControlLeft" || code == "ControlRight") return HostKey::Modifying(Modifier::kCtrl);
  if (code == "AltLeft" || code == "AltRight") return HostKey::Modifying(Modifier::kAlt);
  if (code == "CapsLock") return HostKey::Locking(Lock::kCapsLock);
  if (code == "NumLock") return HostKey::Locking(Lock::kNumLock);
  if (code == "ScrollLock") return HostKey::Locking(Lock::kScrollLock);
  if (code == "Insert") return HostKey::Locking(Lock::kInsert);
  for (const ExtendedKey& k : kExtendedKeys) {
    if (k.code == code) return HostKey::Stroke(KeyStroke::Extended(k.scan));
  }
  for (const KeypadKey& k : kKeypad) {
    if (k.code == code) return KeypadPress(k.scan, k.digit, flags);
  }
  for (const TypingKey& k : kTypingKeys) {
    if (k.code == code) return TypingPress(k.scan, k.plain, flags);
  }
  return {};
}

}  // namespace kelpo
