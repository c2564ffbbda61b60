#include "backends/terminal/terminal_answers.h"

#include <algorithm>
#include <vector>

#include "backends/terminal/key_decoder.h"
#include "pc/graphics_screen.h"

namespace kelpo {

namespace {

constexpr int kFourByThreeHeight = kScreenHeight * 6 / 5;  // 240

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

PixelPictureLayout PixelLayoutFor(int columns, int rows, int cell_width_px, int cell_height_px) {
  PixelPictureLayout layout;
  if (cell_width_px <= 0 || cell_height_px <= 0 || columns <= 0 || rows <= 1) return layout;
  const int width_px = columns * cell_width_px;
  const int height_px = (rows - 1) * cell_height_px;
  layout.scale = std::min(width_px / kScreenWidth, height_px / kFourByThreeHeight);
  if (layout.scale <= 0) {
    layout.scale = 0;
    return layout;
  }
  layout.width_px = kScreenWidth * layout.scale;
  layout.height_px = kFourByThreeHeight * layout.scale;
  const int picture_columns = (layout.width_px + cell_width_px - 1) / cell_width_px;
  const int picture_rows = (layout.height_px + cell_height_px - 1) / cell_height_px;
  layout.first_column = 1 + std::max(0, (columns - picture_columns) / 2);
  layout.first_row = 1 + std::max(0, (rows - 1 - picture_rows) / 2);
  return layout;
}

}  // namespace kelpo
