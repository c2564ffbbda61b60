// What the terminal says about itself when asked at start-up: whether it
// takes the kitty graphics protocol's commands (its answer to a query
// image), whether it draws sixel pictures (the primary device attributes
// list 4) and how many pixels one of its character cells has. Its answers
// come among the keys; the key input hands each answer it drops to
// TakeTerminalAnswer.
#pragma once

#include <string>
#include <string_view>

namespace kelpo {

// The id of the query image; graphics answers for any other id are the
// terminal's replies to pictures, which the program asks it not to send.
inline constexpr int kGraphicsQueryId = 4000;
// The id of the query image handed over in shared memory, asked before the
// question below by a terminal backend that can make such memory: a
// terminal that loads it is on this machine and takes pictures that way.
inline constexpr int kSharedMemoryQueryId = 3999;

// The one combined question: where the cursor is, the cell size in pixels
// (XTWINOPS 16), a query image of one pixel that a terminal with kitty
// graphics loads and answers for without keeping it (asked only where the
// terminal can take it, TerminalCaps::asks_graphics), and the primary device
// attributes last, which every terminal answers, so that its answer says
// that no other is coming.
std::string TerminalQuestion(bool ask_graphics);

struct TerminalAnswers {
  bool attributes_came = false;  // the device attributes, the last answer
  bool sixel = false;
  bool kitty_graphics = false;       // the query image loaded
  bool kitty_shared_memory = false;  // the query image in shared memory loaded
  int cell_width_px = 0;             // 0 while the terminal did not say
  int cell_height_px = 0;
  // The answers to the device status question (ESC [ 5 n) so far: each
  // comes once the terminal has read what was written before it.
  int status_reports = 0;
};

// Reads one whole control sequence or control string the key decoder took
// for no key; true when it was one of the answers above or any other
// graphics answer.
bool TakeTerminalAnswer(std::string_view sequence, TerminalAnswers& answers);

}  // namespace kelpo
