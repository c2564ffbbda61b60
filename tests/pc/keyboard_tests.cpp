#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelpo {
namespace {

using std::string_literals::operator""s;

TEST(ReadKey, GivesEmptyOneCharacterOrCodeZeroAndScan) {
  struct Case {
    const char* name;
    KeyStroke key;
    std::string expected;
  };
  const Case cases[] = {
      {"ordinary character", KeyStroke::Character('a'), "a"},
      {"character with its scan code", KeyStroke{13, 28, false}, "\r"},
      {"function key", KeyStroke::Extended(scan::kF1), "\0;"s},
      {"cursor block End before the trap", kEndKey, "\0O"s},
      {"keypad End", kKeypadEnd, "\0O"s},
      {"F12", KeyStroke::Extended(scan::kF12), "\0\x86"s},
  };
  for (const Case& c : cases) {
    Keyboard keyboard;
    EXPECT_EQ(keyboard.ReadKey(), "") << c.name;
    keyboard.PressKey(c.key);
    EXPECT_EQ(keyboard.ReadKey(), c.expected) << c.name;
    EXPECT_EQ(keyboard.ReadKey(), "") << c.name;
  }
}

TEST(KeyboardBuffer, HoldsFifteenKeysAndRefusesTheSixteenth) {
  Keyboard keyboard;
  for (int i = 0; i < 16; ++i) keyboard.PressKey(KeyStroke::Character(static_cast<uint8_t>('A' + i)));
  EXPECT_EQ(keyboard.BufferedKeys(), 15);
  std::string read;
  for (std::string key = keyboard.ReadKey(); !key.empty(); key = keyboard.ReadKey()) read += key;
  EXPECT_EQ(read, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(keyboard.BufferedKeys(), 0);
}

TEST(KeyboardBuffer, KeepsOrderAcrossTheRingsWrap) {
  Keyboard keyboard;
  std::string typed;
  std::string read;
  // 40 keys in groups of 7: the ring's head and tail wrap several times.
  for (int round = 0; round < 40 / 7 + 1; ++round) {
    for (int i = 0; i < 7; ++i) {
      const char c = static_cast<char>('a' + (round * 7 + i) % 26);
      typed += c;
      keyboard.PressKey(KeyStroke::Character(static_cast<uint8_t>(c)));
    }
    EXPECT_EQ(keyboard.BufferedKeys(), 7);
    for (int i = 0; i < 7; ++i) read += keyboard.ReadKey();
  }
  EXPECT_EQ(read, typed);
}

TEST(KeyboardFlags, ModifiersSetTheirBitsWhileHeldAndBufferNothing) {
  const std::pair<Modifier, uint8_t> cases[] = {
      {Modifier::kRightShift, keyflag::kRightShift},
      {Modifier::kLeftShift, keyflag::kLeftShift},
      {Modifier::kCtrl, keyflag::kCtrl},
      {Modifier::kAlt, keyflag::kAlt},
  };
  for (const auto& [modifier, bit] : cases) {
    Keyboard keyboard;
    keyboard.SetKeyboardFlags(keyflag::kScrollLock);
    keyboard.PressModifier(modifier);
    EXPECT_EQ(keyboard.KeyboardFlags(), keyflag::kScrollLock | bit);
    keyboard.ReleaseModifier(modifier);
    EXPECT_EQ(keyboard.KeyboardFlags(), keyflag::kScrollLock);
    EXPECT_EQ(keyboard.BufferedKeys(), 0);
  }
}

TEST(KeyboardFlags, LockKeysToggleAndOnlyInsertBuffersAKey) {
  const struct {
    Lock lock;
    uint8_t bit;
    std::string key;
  } cases[] = {
      {Lock::kScrollLock, keyflag::kScrollLock, ""},
      {Lock::kNumLock, keyflag::kNumLock, ""},
      {Lock::kCapsLock, keyflag::kCapsLock, ""},
      {Lock::kInsert, keyflag::kInsert, "\0R"s},
  };
  for (const auto& c : cases) {
    Keyboard keyboard;
    keyboard.SetKeyboardFlags(keyflag::kLeftShift);
    keyboard.PressLock(c.lock);
    EXPECT_EQ(keyboard.KeyboardFlags(), keyflag::kLeftShift | c.bit);
    EXPECT_EQ(keyboard.ReadKey(), c.key);
    keyboard.PressLock(c.lock);
    EXPECT_EQ(keyboard.KeyboardFlags(), keyflag::kLeftShift);
  }
}

// Whether an End press made with the given keyboard-state byte reaches the
// armed trap (true) or goes into the buffer as (0, 79).
TEST(EndKeyTrap, CatchesCursorBlockEndOnlyWithNoShiftCtrlAltNumOrCapsState) {
  const struct {
    const char* name;
    KeyStroke key;
    uint8_t flags;
    bool caught;
  } cases[] = {
      {"no state", kEndKey, 0, true},
      {"Scroll Lock does not matter", kEndKey, keyflag::kScrollLock, true},
      {"Insert does not matter", kEndKey, keyflag::kInsert, true},
      {"right Shift", kEndKey, keyflag::kRightShift, false},
      {"left Shift", kEndKey, keyflag::kLeftShift, false},
      {"Ctrl", kEndKey, keyflag::kCtrl, false},
      {"Alt", kEndKey, keyflag::kAlt, false},
      {"Num Lock", kEndKey, keyflag::kNumLock, false},
      {"Caps Lock", kEndKey, keyflag::kCapsLock, false},
      {"keypad End", kKeypadEnd, 0, false},
  };
  for (const auto& c : cases) {
    Keyboard keyboard;
    int handled = 0;
    keyboard.EndKeyTrap([&] { ++handled; });
    keyboard.SetKeyboardFlags(c.flags);
    keyboard.PressKey(c.key);
    EXPECT_EQ(keyboard.EndKeyWaiting(), c.caught) << c.name;
    EXPECT_EQ(keyboard.ReadKey(), c.caught ? "" : "\0O"s) << c.name;
    keyboard.ServiceEndKey();
    EXPECT_EQ(handled, c.caught ? 1 : 0) << c.name;
  }
}

TEST(EndKeyTrap, LockKeyPressedByTheUserBlocksTheTrapUntilSwitchedOff) {
  Keyboard keyboard;
  int handled = 0;
  keyboard.EndKeyTrap([&] { ++handled; });
  keyboard.PressLock(Lock::kCapsLock);
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 0);
  keyboard.PressLock(Lock::kCapsLock);
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 1);
}

TEST(EndKeyTrap, HandlerRunsOnlyWhenServiced) {
  Keyboard keyboard;
  int handled = 0;
  keyboard.EndKeyTrap([&] { ++handled; });
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 0);
  keyboard.PressKey(kEndKey);
  EXPECT_EQ(handled, 0);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 1);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 1);
}

TEST(EndKeyTrap, HeldTrapKeepsThePressWaitingUntilReleased) {
  Keyboard keyboard;
  int handled = 0;
  keyboard.EndKeyTrap([&] { ++handled; });
  keyboard.HoldEndKeyTrap(true);
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(keyboard.EndKeyWaiting());
  EXPECT_EQ(keyboard.BufferedKeys(), 0);
  keyboard.HoldEndKeyTrap(false);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 1);
}

TEST(EndKeyTrap, HandlerIsNotEnteredAgainWhileItRuns) {
  Keyboard keyboard;
  int depth = 0;
  int deepest = 0;
  int entered = 0;
  keyboard.EndKeyTrap([&] {
    ++entered;
    ++depth;
    deepest = std::max(deepest, depth);
    // The handler's own steps meet step boundaries, and the user presses
    // End again meanwhile.
    keyboard.PressKey(kEndKey);
    keyboard.ServiceEndKey();
    --depth;
  });
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(deepest, 1);
  // The press made inside waits and is serviced once the handler has left.
  EXPECT_TRUE(keyboard.EndKeyWaiting());
  keyboard.ServiceEndKey();
  EXPECT_EQ(entered, 2);
}

TEST(EndKeyTrap, HandlerThatLeavesByThrowingCanRunAgain) {
  Keyboard keyboard;
  int entered = 0;
  keyboard.EndKeyTrap([&] {
    ++entered;
    throw 42;
  });
  for (int i = 0; i < 2; ++i) {
    keyboard.PressKey(kEndKey);
    EXPECT_THROW(keyboard.ServiceEndKey(), int);
  }
  EXPECT_EQ(entered, 2);
}

TEST(EndKeyTrap, HandlerMayNameANewHandlerWhileItRuns) {
  Keyboard keyboard;
  std::vector<int> ran;
  keyboard.EndKeyTrap([&] {
    ran.push_back(1);
    keyboard.EndKeyTrap([&] { ran.push_back(2); });
  });
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(EndKeyTrap, CaughtPressTakesNoRoomInAFullBuffer) {
  Keyboard keyboard;
  int handled = 0;
  keyboard.EndKeyTrap([&] { ++handled; });
  for (int i = 0; i < 15; ++i) keyboard.PressKey(KeyStroke::Character('x'));
  keyboard.PressKey(kEndKey);
  keyboard.ServiceEndKey();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(keyboard.BufferedKeys(), 15);
}

}  // namespace
}  // namespace kelpo
