// What a key of the desktop keyboard does on the PC keyboard: SDL names a key
// by its place (scancode) and by what the layout makes of it (keycode); the
// BIOS wants a character and a scan code, or a modifier or lock change.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "pc/keyboard.h"

namespace kelpo {

// What the key does, by the PC keyboard's rules.
using WindowKey = HostKey;

// The press of a key, read as a BIOS with the US layout reads it under the
// keyboard-state byte flags: Shift and Caps Lock choose the case, Ctrl makes
// letters control codes, Alt makes typing keys extended keys, Num Lock (or
// Shift) turns the keypad from cursor keys into digits. Characters come from
// the desktop layout's keycode, scan codes from the key's place.
WindowKey TranslateKey(SDL_Scancode place, SDL_Keycode keycode, uint8_t flags);

}  // namespace kelpo
