#include "pc/keyboard.h"

#include <cstring>
#include <utility>

namespace kelpo {

namespace {

uint8_t ModifierBit(Modifier m) {
  switch (m) {
    case Modifier::kRightShift: return keyflag::kRightShift;
    case Modifier::kLeftShift: return keyflag::kLeftShift;
    case Modifier::kCtrl: return keyflag::kCtrl;
    case Modifier::kAlt: return keyflag::kAlt;
  }
  return 0;
}

uint8_t LockBit(Lock l) {
  switch (l) {
    case Lock::kScrollLock: return keyflag::kScrollLock;
    case Lock::kNumLock: return keyflag::kNumLock;
    case Lock::kCapsLock: return keyflag::kCapsLock;
    case Lock::kInsert: return keyflag::kInsert;
  }
  return 0;
}

// Marks the End handler as running for as long as it runs, also when it
// leaves by an exception (the exit report ends the program by throwing).
class InHandler {
 public:
  explicit InHandler(bool& flag) : flag_(flag) { flag_ = true; }
  ~InHandler() { flag_ = false; }
  InHandler(const InHandler&) = delete;
  InHandler& operator=(const InHandler&) = delete;

 private:
  bool& flag_;
};

}  // namespace

std::string Keyboard::ReadKey() {
  if (head_ == tail_) return "";
  const auto slot = buffer_[head_];
  head_ = (head_ + 1) % kSlots;
  if (slot[0] != 0) return std::string(1, static_cast<char>(slot[0]));
  return std::string{'\0', static_cast<char>(slot[1])};
}

void Keyboard::EndKeyTrap(std::function<void()> handler) { end_handler_ = std::move(handler); }

void Keyboard::PressKey(const KeyStroke& key) {
  const bool trap_armed = static_cast<bool>(end_handler_);
  if (trap_armed && key.ascii == 0 && key.scan == scan::kEnd && key.cursor_block &&
      (flags_ & keyflag::kBlockEndTrap) == 0) {
    end_waiting_ = true;
    return;
  }
  PutInBuffer(key);
}

void Keyboard::PressTypedAhead(const KeyStroke& key) { PutInBuffer(key); }

void Keyboard::PutInBuffer(const KeyStroke& key) {
  const int next = (tail_ + 1) % kSlots;
  if (next == head_) return;  // full: the BIOS refuses the key (and beeps)
  buffer_[tail_] = {key.ascii, key.scan};
  tail_ = next;
}

void Keyboard::PressModifier(Modifier m) { flags_ |= ModifierBit(m); }

void Keyboard::ReleaseModifier(Modifier m) { flags_ &= static_cast<uint8_t>(~ModifierBit(m)); }

void Keyboard::PressLock(Lock l) {
  flags_ ^= LockBit(l);
  if (l == Lock::kInsert) PressKey(KeyStroke::Extended(scan::kInsert));
}

void Keyboard::ServiceEndKey() {
  if (!EndKeyDue()) return;
  end_waiting_ = false;
  InHandler running(in_handler_);
  // A copy, so that a handler which names a new handler does not destroy
  // itself while it runs.
  const std::function<void()> handler = end_handler_;
  handler();
}

int Keyboard::BufferedKeys() const { return (tail_ - head_ + kSlots) % kSlots; }

namespace {

// The US layout's shifted signs.
char ShiftedSign(char c) {
  static constexpr char kPlain[] = "1234567890-=[];'`\\,./";
  static constexpr char kShifted[] = "!@#$%^&*()_+{}:\"~|<>?";
  const char* at = std::strchr(kPlain, c);
  return at != nullptr && c != '\0' ? kShifted[at - kPlain] : c;
}

}  // namespace

uint8_t UsLayoutCharacter(char plain, uint8_t flags) {
  const bool shift = (flags & (keyflag::kLeftShift | keyflag::kRightShift)) != 0;
  if (plain >= 'a' && plain <= 'z') {
    if (flags & keyflag::kCtrl) return static_cast<uint8_t>(plain - 'a' + 1);
    const bool capital = shift != ((flags & keyflag::kCapsLock) != 0);
    return static_cast<uint8_t>(capital ? plain - 'a' + 'A' : plain);
  }
  return static_cast<uint8_t>(shift ? ShiftedSign(plain) : plain);
}

HostKey HostKey::Stroke(KeyStroke stroke) {
  HostKey key;
  key.kind = Kind::kStroke;
  key.stroke = stroke;
  return key;
}

HostKey HostKey::Modifying(Modifier modifier) {
  HostKey key;
  key.kind = Kind::kModifier;
  key.modifier = modifier;
  return key;
}

HostKey HostKey::Locking(Lock lock) {
  HostKey key;
  key.kind = Kind::kLock;
  key.lock = lock;
  return key;
}

HostKey KeypadPress(uint8_t scan_code, char digit, uint8_t flags) {
  const bool shift = (flags & (keyflag::kLeftShift | keyflag::kRightShift)) != 0;
  if (((flags & keyflag::kNumLock) != 0) != shift) {
    return HostKey::Stroke({static_cast<uint8_t>(digit), scan_code, false});
  }
  if (scan_code == scan::kKeypad5) return {};
  if (scan_code == scan::kInsert) return HostKey::Locking(Lock::kInsert);
  return HostKey::Stroke({0, scan_code, false});
}

HostKey TypingPress(uint8_t scan_code, char plain, uint8_t flags) {
  if (flags & keyflag::kAlt) return HostKey::Stroke({0, scan_code, false});
  const uint8_t typed = plain >= 32 ? UsLayoutCharacter(plain, flags) : static_cast<uint8_t>(plain);
  return HostKey::Stroke({typed, scan_code, false});
}

}  // namespace kelpo
