// What the terminal says about itself when asked at start-up: whether it
// draws sixel pictures (the primary device attributes list 4) and how many
// pixels one of its character cells has. Its answers come among the keys;
// the key input hands each answer it drops to TakeTerminalAnswer.
#pragma once

#include <string_view>

namespace kelpo {

// The one combined question: where the cursor is, the cell size in pixels
// (XTWINOPS 16), and the primary device attributes last, which every
// terminal answers, so that its answer says that no other is coming.
inline constexpr std::string_view kTerminalQuestion = "\x1b[6n\x1b[16t\x1b[c";

struct TerminalAnswers {
  bool attributes_came = false;  // the device attributes, the last answer
  bool sixel = false;
  int cell_width_px = 0;  // 0 while the terminal did not say
  int cell_height_px = 0;
};

// Reads one whole control sequence the key decoder took for no key; true
// when it was one of the answers above.
bool TakeTerminalAnswer(std::string_view sequence, TerminalAnswers& answers);

}  // namespace kelpo
