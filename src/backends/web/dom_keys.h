// What a key of the page's keyboard does on the PC keyboard. The browser
// names a key by its place (KeyboardEvent.code, "KeyA", "End", "Numpad1");
// the BIOS wants a character and a scan code, or a modifier or lock change.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/keyboard.h"

namespace kelpo {

// What the key does, by the PC keyboard's rules.
using DomKey = HostKey;

// The press of the key at this place, read as a BIOS with the US layout
// reads it under the keyboard-state byte flags: Shift and Caps Lock choose
// the case, Ctrl makes letters control codes, Alt makes typing keys extended
// keys, Num Lock (or Shift) turns the keypad from cursor keys into digits.
DomKey TranslateDomKey(std::string_view code, uint8_t flags);

}  // namespace kelpo
