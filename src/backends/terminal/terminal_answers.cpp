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

// A graphics answer, ESC _ G keys ; message ST: a query image loaded when
// the answer for its id says OK.
void TakeGraphicsAnswer(std::string_view body, TerminalAnswers& answers) {
  const size_t message_at = body.find(';');
  if (message_at == std::string_view::npos) return;
  const std::string_view message = body.substr(message_at + 1);
  std::string_view keys = body.substr(0, message_at);
  while (!keys.empty()) {
    const size_t comma = keys.find(',');
    const std::string_view key = keys.substr(0, comma);
    keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
    std::vector<int> id;
    if (key.substr(0, 2) != "i=" || !Numbers(key.substr(2), id) || id.size() != 1) continue;
    if (id[0] == kGraphicsQueryId) answers.kitty_graphics = message == "OK";
    if (id[0] == kSharedMemoryQueryId) answers.kitty_shared_memory = message == "OK";
  }
}

}  // namespace

std::string TerminalQuestion(bool ask_graphics) {
  std::string question = "\x1b[6n\x1b[16t";
  if (ask_graphics)
    question += "\x1b_Gi=" + std::to_string(kGraphicsQueryId) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  return question + "\x1b[c";
}

bool TakeTerminalAnswer(std::string_view sequence, TerminalAnswers& answers) {
  if (sequence.substr(0, 3) == "\x1b_G") {
    // Up to its end, ST (ESC and a backslash) or BEL.
    std::string_view body = sequence.substr(3);
    if (body.ends_with("\x1b\\")) {
      body.remove_suffix(2);
    } else if (body.ends_with('\x07')) {
      body.remove_suffix(1);
    }
    TakeGraphicsAnswer(body, answers);
    return true;
  }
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
  if (final == 'n') {
    // ESC [ 0 n: the terminal is ready.
    if (!Numbers(body, numbers) || numbers.size() != 1 || numbers[0] != 0) return false;
    ++answers.status_reports;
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
