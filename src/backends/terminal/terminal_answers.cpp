#include "backends/terminal/terminal_answers.h"

#include <algorithm>
#include <vector>

#include "backends/terminal/key_decoder.h"

namespace kelpo {

namespace {

// The numbers of a control sequence "ESC [ marker numbers final", or false
// when the sequence has other bytes in it.
bool Numbers(std::string_view body, std::vector<int>& numbers) {
  numbers.assign(1, 0);
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      numbers.back() = AddSequenceDigit(numbers.back(), c);
    } else if (c == ';') {
      numbers.push_back(0);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

bool TakeTerminalAnswer(std::string_view sequence, TerminalAnswers& answers) {
  if (sequence.size() < 4 || sequence.substr(0, 2) != "\x1b[") return false;
  const char final = sequence.back();
  std::string_view body = sequence.substr(2, sequence.size() - 3);
  std::vector<int> numbers;
  if (final == 'c' && body.front() == '?') {
    // ESC [ ? class ; feature ; ... c: the features after the class.
    if (!Numbers(body.substr(1), numbers)) return false;
    answers.attributes_came = true;
    answers.sixel = std::find(numbers.begin() + 1, numbers.end(), 4) != numbers.end();
    return true;
  }
  if (final == 't') {
    // ESC [ 6 ; height ; width t: one cell in pixels.
    if (!Numbers(body, numbers) || numbers.size() != 3 || numbers[0] != 6) return false;
    if (numbers[1] <= 0 || numbers[2] <= 0) return false;
    answers.cell_height_px = numbers[1];
    answers.cell_width_px = numbers[2];
    return true;
  }
  return false;
}

}  // namespace kelpo
