#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <utility>

#include "pc/pc.h"

namespace kelpo {

void HeadlessBackend::At(int64_t at_us, std::function<void(Keyboard&)> action) {
  // After every action already scheduled for the same moment, so a script
  // runs in the order it was written; never before an action that has run.
  auto position = std::upper_bound(scheduled_.begin() + static_cast<std::ptrdiff_t>(next_), scheduled_.end(),
                                   at_us, [](int64_t at, const Scheduled& s) { return at < s.at_us; });
  scheduled_.insert(position, Scheduled{at_us, std::move(action)});
}

void HeadlessBackend::PressAt(int64_t at_us, const KeyStroke& key) {
  At(at_us, [key](Keyboard& keyboard) { keyboard.PressKey(key); });
}

void HeadlessBackend::TypeAt(int64_t at_us, const std::string& characters) {
  At(at_us, [characters](Keyboard& keyboard) {
    for (const char c : characters) keyboard.PressKey(KeyStroke::Character(static_cast<uint8_t>(c)));
  });
}

void HeadlessBackend::SetLimits(int64_t limit_us, uint64_t max_steps) {
  limit_us_ = limit_us;
  max_steps_ = max_steps;
}

void HeadlessBackend::Poll(Pc& pc) {
  ++steps_;
  const int64_t now_us = pc.clock.ProgramUs();
  if (steps_ > max_steps_ || now_us > limit_us_) throw HeadlessLimitReached{};
  while (next_ < scheduled_.size() && scheduled_[next_].at_us <= now_us) {
    // Moved out first: the action may schedule more.
    auto action = std::move(scheduled_[next_].action);
    ++next_;
    action(pc.keyboard);
  }
}

void HeadlessBackend::WaitForInput(Pc& pc, int64_t wait_us) {
  // A key already waiting ends the wait at once, as it would for a user; so
  // does an End press that the next step boundary hands to its handler.
  if (pc.keyboard.BufferedKeys() > 0 || pc.keyboard.EndKeyDue()) return;
  const int64_t now_us = pc.clock.ProgramUs();
  int64_t until_us = now_us + wait_us;
  if (next_ < scheduled_.size()) until_us = std::min(until_us, scheduled_[next_].at_us);
  if (until_us > now_us) pc.clock.Advance(until_us - now_us);
}

void HeadlessBackend::ModeChanged(Pc&) { ++mode_changes_; }

void HeadlessBackend::ProgramEnding(Pc&, int exit_code) {
  ended_ = true;
  exit_code_ = exit_code;
}

}  // namespace kelpo
