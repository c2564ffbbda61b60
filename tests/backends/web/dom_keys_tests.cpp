/*
 * Checks how TranslateDomKey turns a KeyboardEvent.code and the keyboard's flags into a key. One
 * table holds codes that give a stroke and compares its character, scan code and cursor-block
 * mark; the other holds codes that change a modifier or a lock, and codes that give nothing. Every
 * table row runs as a test of its own, so a wrong mapping fails under its row's name while the
 * other rows still run.
 */
#include "backends/web/dom_keys.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

using Kind = DomKey::Kind;

// The tables join these with |, which yields an int. The braces accept that for a uint8_t field
// only because the values are constants that fit.
constexpr uint8_t kShift = keyflag::kLeftShift;
constexpr uint8_t kCaps = keyflag::kCapsLock;
constexpr uint8_t kNum = keyflag::kNumLock;

struct StrokeCase {
  // Ends the test's full name, so it must be unique in its table and hold only letters, digits or
  // underscores.
  const char* name;
  const char* code;  // KeyboardEvent.code
  uint8_t flags;
  // The character is 0 where the key types none. The cursor-block mark is true for F1 and F12 too,
  // not just for End, ArrowUp and Delete.
  KeyStroke expected;
};

class DomStrokeTest : public testing::TestWithParam<StrokeCase> {};

TEST_P(DomStrokeTest, GivesTheBiosKey) {
  const StrokeCase& c = GetParam();
  const DomKey key = TranslateDomKey(c.code, c.flags);
  // Fatal, since comparing strokes says nothing about a key of another kind.
  ASSERT_EQ(key.kind, Kind::kStroke);
  // Under Ctrl a letter gives its place in the alphabet: C gives 3.
  EXPECT_EQ(key.stroke.ascii, c.expected.ascii);
  EXPECT_EQ(key.stroke.scan, c.expected.scan);
  // End and Numpad1 without Num Lock agree in character 0 and scan code 79; this mark alone tells
  // them apart.
  EXPECT_EQ(key.stroke.cursor_block, c.expected.cursor_block);
}

// Scan codes and characters as a PC's BIOS gives them with the US layout.
INSTANTIATE_TEST_SUITE_P(
    Keys, DomStrokeTest,
    testing::Values(
        StrokeCase{"Letter", "KeyA", 0, {'a', 30, false}},
        StrokeCase{"ShiftedLetter", "KeyA", kShift, {'A', 30, false}},
        StrokeCase{"CapsLockLetter", "KeyQ", kCaps, {'Q', 16, false}},
        StrokeCase{"ShiftUndoesCapsLock", "KeyM", kShift | kCaps, {'m', 50, false}},
        StrokeCase{"CtrlLetterIsControlCode", "KeyC", keyflag::kCtrl, {3, 46, false}},
        StrokeCase{"AltLetterIsExtended", "KeyX", keyflag::kAlt, {0, 45, false}},
        StrokeCase{"Digit", "Digit1", 0, {'1', 2, false}},
        StrokeCase{"ShiftedDigit", "Digit2", kShift, {'@', 3, false}},
        StrokeCase{"ShiftedSign", "Slash", kShift, {'?', 53, false}},
        StrokeCase{"Quote", "Quote", 0, {'\'', 40, false}}, StrokeCase{"Space", "Space", 0, {' ', 57, false}},
        StrokeCase{"Enter", "Enter", 0, {13, 28, false}}, StrokeCase{"Escape", "Escape", 0, {27, 1, false}},
        StrokeCase{"Backspace", "Backspace", 0, {8, 14, false}},
        StrokeCase{"KeypadEnter", "NumpadEnter", 0, {13, 28, false}},
        StrokeCase{"F1", "F1", 0, {0, 59, true}}, StrokeCase{"F12", "F12", 0, {0, 134, true}},
        StrokeCase{"CursorEnd", "End", 0, {0, 79, true}}, StrokeCase{"ArrowUp", "ArrowUp", 0, {0, 72, true}},
        StrokeCase{"Delete", "Delete", 0, {0, 83, true}},
        // The keypad's End has End's scan code but is not the cursor block's.
        StrokeCase{"KeypadEnd", "Numpad1", 0, {0, 79, false}},
        StrokeCase{"KeypadDigitUnderNumLock", "Numpad1", kNum, {'1', 79, false}},
        StrokeCase{"ShiftTurnsKeypadToDigits", "Numpad8", kShift, {'8', 72, false}},
        StrokeCase{"ShiftUnderNumLockGivesCursorKey", "Numpad8", kShift | kNum, {0, 72, false}}),
    [](const testing::TestParamInfo<StrokeCase>& info) { return std::string(info.param.name); });

// A row fills the field its kind calls for and leaves the other as {}, a zero value the test does
// not compare.
struct StateCase {
  const char* name;
  const char* code;
  Kind kind;
  Modifier modifier;
  Lock lock;
};

class DomStateKeyTest : public testing::TestWithParam<StateCase> {};

TEST_P(DomStateKeyTest, ChangesTheStateByteOnly) {
  const StateCase& c = GetParam();
  // Without flags the keypad acts as with Num Lock off: Numpad0 is Insert and Numpad5 nothing.
  const DomKey key = TranslateDomKey(c.code, 0);
  ASSERT_EQ(key.kind, c.kind);
  // kNone rows pass by both checks, so for them the kind is the whole test.
  if (c.kind == Kind::kModifier) {
    EXPECT_EQ(key.modifier, c.modifier);
  }
  if (c.kind == Kind::kLock) {
    EXPECT_EQ(key.lock, c.lock);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DomStateKeyTest,
    testing::Values(StateCase{"LeftShift", "ShiftLeft", Kind::kModifier, Modifier::kLeftShift, {}},
                    StateCase{"RightShift", "ShiftRight", Kind::kModifier, Modifier::kRightShift, {}},
                    StateCase{"RightCtrl", "ControlRight", Kind::kModifier, Modifier::kCtrl, {}},
                    StateCase{"RightAlt", "AltRight", Kind::kModifier, Modifier::kAlt, {}},
                    StateCase{"CapsLock", "CapsLock", Kind::kLock, {}, Lock::kCapsLock},
                    StateCase{"NumLock", "NumLock", Kind::kLock, {}, Lock::kNumLock},
                    StateCase{"ScrollLock", "ScrollLock", Kind::kLock, {}, Lock::kScrollLock},
                    StateCase{"Insert", "Insert", Kind::kLock, {}, Lock::kInsert},
                    StateCase{"KeypadZeroIsInsert", "Numpad0", Kind::kLock, {}, Lock::kInsert},
                    // Keys the PC keyboard does not have give nothing.
                    StateCase{"KeypadFiveWithoutNumLock", "Numpad5", Kind::kNone, {}, {}},
                    StateCase{"MetaKey", "MetaLeft", Kind::kNone, {}, {}},
                    StateCase{"UnknownPlace", "IntlRo", Kind::kNone, {}, {}}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelpo
