/*
 * Checks how TranslateKey turns SDL's scan code, keycode and the keyboard's flags into a BIOS
 * stroke, a modifier, a lock or nothing. Two tables cover strokes and state keys, one test a row,
 * and a plain test covers the keys that give nothing. The last test passes translated strokes on
 * to a Keyboard, to show that the cursor-block mark set in translation decides whether the End-key
 * trap fires.
 */
#include "backends/window/key_map.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

using Kind = WindowKey::Kind;

struct StrokeCase {
  const char* name;
  // The key's position on the keyboard, whatever the layout prints on it; the stroke's scan code
  // follows from this.
  SDL_Scancode place;
  // What the layout puts at that position, without Shift: the shifted 1 still comes in as SDLK_1,
  // and the translation has to make '!' of it.
  SDL_Keycode keycode;
  // Shift and Caps Lock cancel out for letters, so both together give 'a' again. Num Lock and
  // Shift do the same on the keypad, where 8 falls back to the cursor key.
  uint8_t flags;
  KeyStroke expected;
};

class StrokeTest : public testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeTest, GivesTheBiosKey) {
  const StrokeCase& c = GetParam();
  const WindowKey key = TranslateKey(c.place, c.keycode, c.flags);
  // Fatal, as the stroke's fields are worth comparing only for this kind.
  ASSERT_EQ(key.kind, Kind::kStroke);
  EXPECT_EQ(key.stroke.ascii, c.expected.ascii);
  // Function keys cannot be counted up from F1 throughout: F1 is 59 and F10 is 68, but F12 is 134,
  // not 70.
  EXPECT_EQ(key.stroke.scan, c.expected.scan);
  // The cursor block's End keeps this mark and its character 0 under Num Lock, whereas keypad 1
  // then types '1' with the same scan code 79.
  EXPECT_EQ(key.stroke.cursor_block, c.expected.cursor_block);
}

constexpr uint8_t kShift = keyflag::kLeftShift;
constexpr uint8_t kCaps = keyflag::kCapsLock;
constexpr uint8_t kNum = keyflag::kNumLock;

INSTANTIATE_TEST_SUITE_P(
    Keys, StrokeTest,
    testing::Values(
        StrokeCase{"Letter", SDL_SCANCODE_A, SDLK_a, 0, {'a', 30, false}},
        StrokeCase{"ShiftedLetter", SDL_SCANCODE_A, SDLK_a, kShift, {'A', 30, false}},
        StrokeCase{"CapsLockLetter", SDL_SCANCODE_A, SDLK_a, kCaps, {'A', 30, false}},
        StrokeCase{"ShiftUndoesCapsLock", SDL_SCANCODE_A, SDLK_a, kShift | kCaps, {'a', 30, false}},
        StrokeCase{"RightShiftToo", SDL_SCANCODE_A, SDLK_a, keyflag::kRightShift, {'A', 30, false}},
        StrokeCase{"CtrlLetterIsControlCode", SDL_SCANCODE_C, SDLK_c, keyflag::kCtrl, {3, 46, false}},
        StrokeCase{"AltLetterIsExtended", SDL_SCANCODE_X, SDLK_x, keyflag::kAlt, {0, 45, false}},
        // The layout decides the character, the place the scan code.
        StrokeCase{"LayoutCharacter", SDL_SCANCODE_Y, SDLK_z, 0, {'z', 21, false}},
        StrokeCase{"Digit", SDL_SCANCODE_1, SDLK_1, 0, {'1', 2, false}},
        StrokeCase{"ShiftedDigit", SDL_SCANCODE_1, SDLK_1, kShift, {'!', 2, false}},
        StrokeCase{"ShiftedSign", SDL_SCANCODE_SLASH, SDLK_SLASH, kShift, {'?', 53, false}},
        StrokeCase{"CapsLockLeavesSigns", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, kCaps, {';', 39, false}},
        StrokeCase{"Space", SDL_SCANCODE_SPACE, SDLK_SPACE, 0, {' ', 57, false}},
        StrokeCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, {13, 28, false}},
        StrokeCase{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, {27, 1, false}},
        StrokeCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, {8, 14, false}},
        StrokeCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, {9, 15, false}},
        StrokeCase{"KeypadPlus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, {'+', 78, false}},
        StrokeCase{"F1", SDL_SCANCODE_F1, SDLK_F1, 0, {0, 59, true}},
        StrokeCase{"F10", SDL_SCANCODE_F10, SDLK_F10, 0, {0, 68, true}},
        StrokeCase{"F12", SDL_SCANCODE_F12, SDLK_F12, 0, {0, 134, true}},
        StrokeCase{"CursorEnd", SDL_SCANCODE_END, SDLK_END, 0, {0, 79, true}},
        StrokeCase{"CursorEndUnderNumLock", SDL_SCANCODE_END, SDLK_END, kNum, {0, 79, true}},
        StrokeCase{"CursorUp", SDL_SCANCODE_UP, SDLK_UP, 0, {0, 72, true}},
        StrokeCase{"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, {0, 83, true}},
        // The keypad's End has End's scan code but is not the cursor block's.
        StrokeCase{"KeypadEnd", SDL_SCANCODE_KP_1, SDLK_KP_1, 0, {0, 79, false}},
        StrokeCase{"KeypadDigitUnderNumLock", SDL_SCANCODE_KP_1, SDLK_KP_1, kNum, {'1', 79, false}},
        StrokeCase{"ShiftTurnsKeypadToDigits", SDL_SCANCODE_KP_8, SDLK_KP_8, kShift, {'8', 72, false}},
        StrokeCase{
            "ShiftUnderNumLockGivesCursorKey", SDL_SCANCODE_KP_8, SDLK_KP_8, kShift | kNum, {0, 72, false}}),
    [](const testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

// Only one of modifier and lock counts in a row, the one its kind names; the other is {} and is
// not compared.
struct StateCase {
  const char* name;
  SDL_Scancode place;
  Kind kind;
  Modifier modifier;
  Lock lock;
};

class StateKeyTest : public testing::TestWithParam<StateCase> {};

TEST_P(StateKeyTest, ChangesTheStateByteOnly) {
  const StateCase& c = GetParam();
  // With no keycode to go by, the position alone must identify the key, so these keys work the
  // same under every layout.
  const WindowKey key = TranslateKey(c.place, SDLK_UNKNOWN, 0);
  ASSERT_EQ(key.kind, c.kind);
  // Every row is either a modifier or a lock. A kNone row would land in the else branch and have
  // its lock compared, which is why keys that give nothing have a test of their own below.
  if (c.kind == Kind::kModifier) {
    EXPECT_EQ(key.modifier, c.modifier);
  } else {
    EXPECT_EQ(key.lock, c.lock);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StateKeyTest,
    testing::Values(StateCase{"LeftShift", SDL_SCANCODE_LSHIFT, Kind::kModifier, Modifier::kLeftShift, {}},
                    StateCase{"RightShift", SDL_SCANCODE_RSHIFT, Kind::kModifier, Modifier::kRightShift, {}},
                    StateCase{"RightCtrl", SDL_SCANCODE_RCTRL, Kind::kModifier, Modifier::kCtrl, {}},
                    StateCase{"AltGr", SDL_SCANCODE_RALT, Kind::kModifier, Modifier::kAlt, {}},
                    StateCase{"CapsLock", SDL_SCANCODE_CAPSLOCK, Kind::kLock, {}, Lock::kCapsLock},
                    StateCase{"NumLock", SDL_SCANCODE_NUMLOCKCLEAR, Kind::kLock, {}, Lock::kNumLock},
                    StateCase{"ScrollLock", SDL_SCANCODE_SCROLLLOCK, Kind::kLock, {}, Lock::kScrollLock},
                    StateCase{"Insert", SDL_SCANCODE_INSERT, Kind::kLock, {}, Lock::kInsert},
                    StateCase{"KeypadInsert", SDL_SCANCODE_KP_0, Kind::kLock, {}, Lock::kInsert}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(KeyMapTest, KeysThePcHasNotGiveNothing) {
  // Keypad 5 has no cursor key to fall back on, so with Num Lock off it gives nothing.
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_KP_5, SDLK_KP_5, 0).kind, Kind::kNone);
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_LGUI, SDLK_LGUI, 0).kind, Kind::kNone);
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, 0).kind, Kind::kNone);
  // A layout key that types no ASCII character.
  EXPECT_EQ(TranslateKey(SDL_SCANCODE_SEMICOLON, 0xF6, 0).kind, Kind::kNone);
}

// What the End-key trap sees: only the cursor block's End, pressed with
// nothing held, reaches the handler.
TEST(KeyMapTest, OnlyTheCursorBlockEndSpringsTheTrap) {
  // Both tuples must have the same type for the braced list to be deduced.
  for (const auto& [place, keycode, springs] :
       {std::tuple{SDL_SCANCODE_END, SDLK_END, true}, std::tuple{SDL_SCANCODE_KP_1, SDLK_KP_1, false}}) {
    // A new keyboard each time round, so the first End press cannot carry over into the keypad's
    // turn.
    Keyboard keyboard;
    bool handled = false;
    keyboard.EndKeyTrap([&] { handled = true; });
    // Takes the stroke without looking at the kind, which holds because the table above expects
    // both keys to give strokes with these positions.
    keyboard.PressKey(TranslateKey(place, keycode, keyboard.KeyboardFlags()).stroke);
    // The result is read only after this call, so the test does not depend on whether the handler
    // runs at the press or here.
    keyboard.ServiceEndKey();
    // Names the key in the message, as both turns share this line.
    EXPECT_EQ(handled, springs) << SDL_GetScancodeName(place);
  }
}

}  // namespace
}  // namespace kelpo
