// The keyboard as the BIOS keeps it: the keyboard buffer, the keyboard-state
// byte and the End-key trap.
//
// Backends translate what the user presses into the calls under "Input from a
// backend"; the program reads keys with ReadKey, reads and writes the state
// byte with KeyboardFlags, and arms the End-key trap.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelpo {

// The keyboard-state byte (BIOS data area, segment 0 offset 1047), bit by bit.
namespace keyflag {
inline constexpr uint8_t kRightShift = 1 << 0;  // held
inline constexpr uint8_t kLeftShift = 1 << 1;   // held
inline constexpr uint8_t kCtrl = 1 << 2;        // held (either)
inline constexpr uint8_t kAlt = 1 << 3;         // held (either)
inline constexpr uint8_t kScrollLock = 1 << 4;  // toggled on
inline constexpr uint8_t kNumLock = 1 << 5;     // toggled on
inline constexpr uint8_t kCapsLock = 1 << 6;    // toggled on
inline constexpr uint8_t kInsert = 1 << 7;      // toggled on
// While any of these is set, End does not spring the End-key trap.
inline constexpr uint8_t kBlockEndTrap = kRightShift | kLeftShift | kCtrl | kAlt | kNumLock | kCapsLock;
}  // namespace keyflag

// BIOS scan codes of the keys that arrive as extended codes.
namespace scan {
inline constexpr uint8_t kF1 = 59;  // F1-F10 are 59-68
inline constexpr uint8_t kF11 = 133;
inline constexpr uint8_t kF12 = 134;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;
inline constexpr uint8_t kKeypad5 = 76;
}  // namespace scan

// One press of a key that is not a modifier or a lock.
//   ascii:        the character it types; 0 for a key that has none, which
//                 the buffer then holds as an extended key (0, scan)
//   scan:         the BIOS scan code
//   cursor_block: the key of the separate grey cursor block (the extended
//                 group), not the numeric keypad's key with the same scan code
struct KeyStroke {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool cursor_block = false;

  static KeyStroke Character(uint8_t c) { return {c, 0, false}; }
  static KeyStroke Extended(uint8_t scan_code) { return {0, scan_code, true}; }
};

inline constexpr KeyStroke kEndKey{0, scan::kEnd, true};
inline constexpr KeyStroke kKeypadEnd{0, scan::kEnd, false};

// The character a typing key of the US layout types under the keyboard-state
// byte, by the character it types alone (plain: a-z, a digit or a sign):
// Shift and Caps Lock choose the case of a letter, Ctrl makes it a control
// code, Shift gives a digit's or sign's shifted sign. The backends that know
// a key by its place (the window, the web page) read it through this.
uint8_t UsLayoutCharacter(char plain, uint8_t flags);

enum class Modifier { kRightShift, kLeftShift, kCtrl, kAlt };
enum class Lock { kScrollLock, kNumLock, kCapsLock, kInsert };

// What a key of a desktop's or a browser's keyboard does on the PC keyboard:
// the BIOS wants a character and a scan code, or a modifier or lock change.
// The backends that know a key by its place (the window, the web page) say
// which key it is; these rules say what it does.
struct HostKey {
  enum class Kind {
    kNone,      // nothing the PC keyboard has (or Keypad 5 without Num Lock)
    kStroke,    // a key press for the keyboard buffer
    kModifier,  // Shift, Ctrl or Alt: held while down
    kLock,      // Caps Lock, Num Lock, Scroll Lock, Insert: toggles on press
  };
  Kind kind = Kind::kNone;
  KeyStroke stroke;
  Modifier modifier = Modifier::kLeftShift;
  Lock lock = Lock::kCapsLock;

  static HostKey Stroke(KeyStroke stroke);
  static HostKey Modifying(Modifier modifier);
  static HostKey Locking(Lock lock);
};

// A keypad key (its scan code and digit) under the keyboard-state byte: Num
// Lock and Shift each turn the digit on; otherwise it is its cursor key,
// Keypad 5 is nothing and Keypad 0 toggles Insert as the grey key does.
HostKey KeypadPress(uint8_t scan_code, char digit, uint8_t flags);

// A typing key (its scan code and the character it types alone, a control
// code or a plain character for UsLayoutCharacter) under the keyboard-state
// byte; with Alt held it types no character.
HostKey TypingPress(uint8_t scan_code, char plain, uint8_t flags);

class Keyboard {
 public:
  // --- Services the program calls ---

  // The next key without waiting: "" when none waits, one character for an
  // ordinary key, "\0" and the scan code for an extended key.
  std::string ReadKey();
  uint8_t KeyboardFlags() const { return flags_; }
  // Writes the whole byte; the lock bits set the lock states.
  void SetKeyboardFlags(uint8_t flags) { flags_ = flags; }

  // Names the handler of the End-key event and arms the trap. From now on an
  // End press of the cursor block, made while no bit of kBlockEndTrap is set,
  // does not go into the buffer: it waits for the next step boundary, where
  // ServiceEndKey runs the handler.
  void EndKeyTrap(std::function<void()> handler);
  // While held (the error trap runs), a caught End press waits; it is lost if
  // the program ends first.
  void HoldEndKeyTrap(bool held) { held_ = held; }

  // --- Input from a backend ---

  void PressKey(const KeyStroke& key);
  // A key typed before the program armed the End-key trap: it goes into the
  // buffer as any key does, an End press too, and is no trap event.
  void PressTypedAhead(const KeyStroke& key);
  void PressModifier(Modifier m);
  void ReleaseModifier(Modifier m);
  // A lock key toggles its bit; Insert also puts its key into the buffer.
  void PressLock(Lock l);

  // --- The step boundary ---

  // Runs the End-key handler when an End press waits, the trap is armed and
  // not held, and the handler is not already running.
  void ServiceEndKey();
  bool EndKeyWaiting() const { return end_waiting_; }
  // Whether the next ServiceEndKey runs the handler.
  bool EndKeyDue() const { return end_waiting_ && !held_ && !in_handler_ && end_handler_; }

  // Keys waiting in the buffer, 0-15.
  int BufferedKeys() const;

 private:
  // 16 slots of (ascii, scan) as the BIOS ring holds them; one slot always
  // stays free, so 15 keys fit and a 16th is refused.
  static constexpr int kSlots = 16;
  std::array<std::array<uint8_t, 2>, kSlots> buffer_{};
  void PutInBuffer(const KeyStroke& key);
  int head_ = 0;
  int tail_ = 0;
  uint8_t flags_ = 0;
  std::function<void()> end_handler_;
  bool end_waiting_ = false;
  bool held_ = false;
  bool in_handler_ = false;
};

}  // namespace kelpo
