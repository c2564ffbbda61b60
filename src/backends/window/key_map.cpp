#include "backends/window/key_map.h"

#include <array>

namespace kelpo {

namespace {

// BIOS scan codes of the typing keys, by the key's place.
struct PlaceScan {
  SDL_Scancode place;
  uint8_t scan;
};
// clang-format off
constexpr PlaceScan kTypingScans[] = {
    {SDL_SCANCODE_ESCAPE, 1},      {SDL_SCANCODE_1, 2},          {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},           {SDL_SCANCODE_4, 5},          {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},           {SDL_SCANCODE_7, 8},          {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},          {SDL_SCANCODE_0, 11},         {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},     {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16},          {SDL_SCANCODE_W, 17},         {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},          {SDL_SCANCODE_T, 20},         {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_U, 22},          {SDL_SCANCODE_I, 23},         {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},          {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_RETURN, 28},     {SDL_SCANCODE_A, 30},         {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_D, 32},          {SDL_SCANCODE_F, 33},         {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},          {SDL_SCANCODE_J, 36},         {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},          {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},      {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},          {SDL_SCANCODE_C, 46},         {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48},          {SDL_SCANCODE_N, 49},         {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},      {SDL_SCANCODE_PERIOD, 52},    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_SPACE, 57},      {SDL_SCANCODE_KP_ENTER, 28},  {SDL_SCANCODE_KP_DIVIDE, 53},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_PLUS, 78},
};
// clang-format on

// Keys that have no character: the function keys and the grey cursor block.
constexpr PlaceScan kExtendedScans[] = {
    {SDL_SCANCODE_F1, scan::kF1},         {SDL_SCANCODE_F2, scan::kF1 + 1},
    {SDL_SCANCODE_F3, scan::kF1 + 2},     {SDL_SCANCODE_F4, scan::kF1 + 3},
    {SDL_SCANCODE_F5, scan::kF1 + 4},     {SDL_SCANCODE_F6, scan::kF1 + 5},
    {SDL_SCANCODE_F7, scan::kF1 + 6},     {SDL_SCANCODE_F8, scan::kF1 + 7},
    {SDL_SCANCODE_F9, scan::kF1 + 8},     {SDL_SCANCODE_F10, scan::kF1 + 9},
    {SDL_SCANCODE_F11, scan::kF11},       {SDL_SCANCODE_F12, scan::kF12},
    {SDL_SCANCODE_HOME, scan::kHome},     {SDL_SCANCODE_UP, scan::kUp},
    {SDL_SCANCODE_PAGEUP, scan::kPageUp}, {SDL_SCANCODE_LEFT, scan::kLeft},
    {SDL_SCANCODE_RIGHT, scan::kRight},   {SDL_SCANCODE_END, scan::kEnd},
    {SDL_SCANCODE_DOWN, scan::kDown},     {SDL_SCANCODE_PAGEDOWN, scan::kPageDown},
    {SDL_SCANCODE_DELETE, scan::kDelete},
};

// The numeric keypad: its cursor key (scan code) and the digit it types
// under Num Lock. Keypad 5 has no cursor meaning.
struct KeypadKey {
  SDL_Scancode place;
  uint8_t scan;
  char digit;
};
constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_7, scan::kHome, '7'},        {SDL_SCANCODE_KP_8, scan::kUp, '8'},
    {SDL_SCANCODE_KP_9, scan::kPageUp, '9'},      {SDL_SCANCODE_KP_4, scan::kLeft, '4'},
    {SDL_SCANCODE_KP_5, scan::kKeypad5, '5'},     {SDL_SCANCODE_KP_6, scan::kRight, '6'},
    {SDL_SCANCODE_KP_1, scan::kEnd, '1'},         {SDL_SCANCODE_KP_2, scan::kDown, '2'},
    {SDL_SCANCODE_KP_3, scan::kPageDown, '3'},    {SDL_SCANCODE_KP_0, scan::kInsert, '0'},
    {SDL_SCANCODE_KP_PERIOD, scan::kDelete, '.'},
};

}  // namespace

WindowKey TranslateKey(SDL_Scancode place, SDL_Keycode keycode, uint8_t flags) {
  switch (place) {
    case SDL_SCANCODE_LSHIFT: return HostKey::Modifying(Modifier::kLeftShift);
    case SDL_SCANCODE_RSHIFT: return HostKey::Modifying(Modifier::kRightShift);
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return HostKey::Modifying(Modifier::kCtrl);
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return HostKey::Modifying(Modifier::kAlt);
    case SDL_SCANCODE_CAPSLOCK: return HostKey::Locking(Lock::kCapsLock);
    case SDL_SCANCODE_NUMLOCKCLEAR: return HostKey::Locking(Lock::kNumLock);
    case SDL_SCANCODE_SCROLLLOCK: return HostKey::Locking(Lock::kScrollLock);
    case SDL_SCANCODE_INSERT: return HostKey::Locking(Lock::kInsert);
    default: break;
  }
  for (const PlaceScan& k : kExtendedScans) {
    if (k.place == place) return HostKey::Stroke(KeyStroke::Extended(k.scan));
  }
  for (const KeypadKey& k : kKeypad) {
    if (k.place == place) return KeypadPress(k.scan, k.digit, flags);
  }
  for (const PlaceScan& k : kTypingScans) {
    if (k.place != place) continue;
    uint8_t base = 0;
    switch (place) {
      case SDL_SCANCODE_ESCAPE: base = 27; break;
      case SDL_SCANCODE_BACKSPACE: base = 8; break;
      case SDL_SCANCODE_TAB: base = 9; break;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER: base = 13; break;
      case SDL_SCANCODE_KP_DIVIDE: base = '/'; break;
      case SDL_SCANCODE_KP_MULTIPLY: base = '*'; break;
      case SDL_SCANCODE_KP_MINUS: base = '-'; break;
      case SDL_SCANCODE_KP_PLUS: base = '+'; break;
      default:
        // The layout's own character for the key, when it is plain ASCII.
        if (keycode >= 32 && keycode < 127) base = static_cast<uint8_t>(keycode);
        break;
    }
    if (base == 0) return {};
    return TypingPress(k.scan, static_cast<char>(base), flags);
  }
  return {};
}

}  // namespace kelpo
