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

// Keys that have no character: the function keys and the grey cursor block.
struct ExtendedKey {
  std::string_view code;
  uint8_t scan;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {"F1", scan::kF1},         {"F2", scan::kF1 + 1},   {"F3", scan::kF1 + 2},
    {"F4", scan::kF1 + 3},     {"F5", scan::kF1 + 4},   {"F6", scan::kF1 + 5},
    {"F7", scan::kF1 + 6},     {"F8", scan::kF1 + 7},   {"F9", scan::kF1 + 8},
    {"F10", scan::kF1 + 9},    {"F11", scan::kF11},     {"F12", scan::kF12},
    {"Home", scan::kHome},     {"ArrowUp", scan::kUp},  {"PageUp", scan::kPageUp},
    {"ArrowLeft", scan::kLeft}, {"ArrowRight", scan::kRight}, {"End", scan::kEnd},
    {"ArrowDown", scan::kDown}, {"PageDown", scan::kPageDown}, {"Delete", scan::kDelete},
};

// The numeric keypad: its cursor key (scan code) and the digit it types
// under Num Lock. Keypad 5 has no cursor meaning.
struct KeypadKey {
  std::string_view code;
  uint8_t scan;
  char digit;
};
constexpr uint8_t kKeypad5Scan = 76;
constexpr KeypadKey kKeypad[] = {
    {"Numpad7", scan::kHome, '7'},   {"Numpad8", scan::kUp, '8'},
    {"Numpad9", scan::kPageUp, '9'}, {"Numpad4", scan::kLeft, '4'},
    {"Numpad5", kKeypad5Scan, '5'},  {"Numpad6", scan::kRight, '6'},
    {"Numpad1", scan::kEnd, '1'},    {"Numpad2", scan::kDown, '2'},
    {"Numpad3", scan::kPageDown, '3'}, {"Numpad0", scan::kInsert, '0'},
    {"NumpadDecimal", scan::kDelete, '.'},
};

DomKey Stroke(KeyStroke stroke) {
  DomKey key;
  key.kind = DomKey::Kind::kStroke;
  key.stroke = stroke;
  return key;
}

DomKey ModifierKey(Modifier m) {
  DomKey key;
  key.kind = DomKey::Kind::kModifier;
  key.modifier = m;
  return key;
}

DomKey LockKey(Lock l) {
  DomKey key;
  key.kind = DomKey::Kind::kLock;
  key.lock = l;
  return key;
}

bool Shifted(uint8_t flags) { return (flags & (keyflag::kLeftShift | keyflag::kRightShift)) != 0; }

}  // namespace

DomKey TranslateDomKey(std::string_view code, uint8_t flags) {
  if (code == "ShiftLeft") return ModifierKey(Modifier::kLeftShift);
  if (code == "ShiftRight") return ModifierKey(Modifier::kRightShift);
  if (code == "ControlLeft" || code == "ControlRight") return ModifierKey(Modifier::kCtrl);
  if (code == "AltLeft" || code == "AltRight") return ModifierKey(Modifier::kAlt);
  if (code == "CapsLock") return LockKey(Lock::kCapsLock);
  if (code == "NumLock") return LockKey(Lock::kNumLock);
  if (code == "ScrollLock") return LockKey(Lock::kScrollLock);
  if (code == "Insert") return LockKey(Lock::kInsert);
  for (const ExtendedKey& k : kExtendedKeys) {
    if (k.code == code) return Stroke(KeyStroke::Extended(k.scan));
  }
  for (const KeypadKey& k : kKeypad) {
    if (k.code != code) continue;
    // Num Lock and Shift each turn the other meaning on.
    if (((flags & keyflag::kNumLock) != 0) != Shifted(flags)) {
      return Stroke({static_cast<uint8_t>(k.digit), k.scan, false});
    }
    if (k.scan == kKeypad5Scan) return {};
    // Keypad 0 is Insert: it toggles the Insert state like the grey key.
    if (k.scan == scan::kInsert) return LockKey(Lock::kInsert);
    return Stroke({0, k.scan, false});
  }
  for (const TypingKey& k : kTypingKeys) {
    if (k.code != code) continue;
    if (flags & keyflag::kAlt) return Stroke({0, k.scan, false});
    const uint8_t typed = k.plain >= 32 ? UsLayoutCharacter(k.plain, flags) : static_cast<uint8_t>(k.plain);
    return Stroke({typed, k.scan, false});
  }
  return {};
}

}  // namespace kelpo
