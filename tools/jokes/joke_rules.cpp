#include "tools/jokes/joke_rules.h"

#include <algorithm>
#include <map>

#include "font/big_font_glyphs.h"
#include "font/big_text.h"
#include "messages/jokes_file.h"

namespace kelpo::jokes {

namespace {

// The division sign: code 246 in code page 437, U+00F7 in UTF-8.
constexpr unsigned char kDivisionSign = 246;
constexpr std::string_view kDivisionSignUtf8 = "\xC3\xB7";

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

// Code page 437 codes the interlude can show: the blank, and every code that
// draws a glyph once a-z are made capitals.
bool IsShowable(unsigned char code) {
  if (code == ' ') return true;
  const std::string shown = BigTextCapitals(std::string(1, static_cast<char>(code)));
  for (const BigGlyph& glyph : kBigGlyphs) {
    if (glyph.code == static_cast<unsigned char>(shown[0])) return true;
  }
  return false;
}

// How a character without a glyph is named in a message.
std::string DescribeCharacter(std::string_view utf8_character) {
  if (utf8_character.size() == 1) {
    const auto code = static_cast<unsigned char>(utf8_character[0]);
    if (code == '\t') return "a tab";
    if (code < 32 || code == 127) return "control code " + std::to_string(code);
  }
  return std::string("\"").append(utf8_character).append("\"");
}

// Splits text into lines at LF, dropping a CR before it. A last line without
// a line end counts; an end right after the last line end starts none.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. "a\r\n\nb" gives "a", an
  // empty line and "b".
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without this break, end + 1 would wrap to 0, nothing would be removed and the loop would not
    // end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Letters (once in capitals) and digits make words; blanks and signs part them.
bool IsWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A line as the reader takes it in: its words in capitals, the signs and the
// spacing between them aside, so that "Reboot." and "REBOOT!" read as one.
std::string WordsAsRead(std::string_view line) {
  std::string words;
  bool blank_pending = false;
  for (const char c : BigTextCapitals(std::string(line))) {
    if (IsWordCharacter(c)) {
      if (blank_pending && !words.empty()) words += ' ';
      blank_pending = false;
      words += c;
    } else if (c == ' ') {
      blank_pending = true;
    }
  }
  return words;
}

// The first word of a line as read: its first run of letters and digits,
// in capitals; empty when it has none.
std::string FirstWordAsRead(std::string_view line) {
  const std::string capitals = BigTextCapitals(std::string(line));
  const auto start = std::find_if(capitals.begin(), capitals.end(), IsWordCharacter);
  return std::string(start, std::find_if_not(start, capitals.end(), IsWordCharacter));
}

// How many lines of a list may share a shape: the given share of the jokes,
// rounded down, but never less than one.
int ShareOf(int count, int parts) { return std::max(1, count / parts); }

}  // namespace

ParsedJokes ParseJokeSource(std::string_view text) {
  ParsedJokes parsed;
  // The lines of the joke being read, with the source line of the first.
  std::vector<std::string> block;
  std::vector<int> block_lines;
  const auto finish_block = [&] {
    if (block.empty()) return;
    if (block.size() == 2) {
      parsed.jokes.push_back({block[0], block[1], block_lines[0], block_lines[1]});
    } else {
      parsed.problems.push_back({block_lines[0], "a joke has " + std::to_string(block.size()) +
                                                     (block.size() == 1 ? " line" : " lines") +
                                                     "; it needs two, the setup and the punch line"});
    }
    block.clear();
    block_lines.clear();
  };
  int line_number = 0;
  for (const std::string_view line : SplitLines(text)) {
    ++line_number;
    if (!line.empty() && line.front() == '#') continue;
    if (IsBlankLine(line)) {
      finish_block();
      continue;
    }
    block.emplace_back(line);
    block_lines.push_back(line_number);
  }
  finish_block();
  return parsed;
}

CodePageLine ToCodePage(std::string_view utf8_line) {
  CodePageLine result;
  size_t column = 0;
  for (size_t i = 0; i < utf8_line.size();) {
    ++column;
    const auto lead = static_cast<unsigned char>(utf8_line[i]);
    // The length of this UTF-8 sequence, from its lead byte.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = utf8_line.substr(i, length);
    i += length;
    if (character == kDivisionSignUtf8) {
      result.bytes += static_cast<char>(kDivisionSign);
    } else if (length == 1 && IsShowable(lead)) {
      result.bytes += static_cast<char>(lead);
    } else {
      result.problem = std::string("column ").append(std::to_string(column)) + ": " +
                       DescribeCharacter(character) + " has no glyph in the big font";
      return result;
    }
  }
  return result;
}

// Expects code page bytes, where one byte is one character on the screen. The empty check must
// come first, as front and back need at least one character.
std::optional<std::string> ShowingProblem(std::string_view line) {
  if (line.empty()) return "the line is empty (an empty line would end the jokes file)";
  if (line.front() == ' ') return "the line starts with a blank";
  if (line.back() == ' ') return "the line ends with a blank";
  if (line.size() <= kBigTextRowWidth) return std::nullopt;
  const std::string length = std::to_string(line.size());
  // The blank must lie within the first row's width; one just behind it is not found. Were a row
  // 10 wide, 16 characters with their last such blank at index 6 would leave 16 - 6 - 1 = 9 for
  // the lower row, which fits.
  const size_t split = line.find_last_of(' ', kBigTextRowWidth - 1);
  if (split == std::string_view::npos) {
    return "the line has " + length + " characters and no blank within its first " +
           std::to_string(kBigTextRowWidth) + ", so it would not be shown";
  }
  const size_t lower_row = line.size() - split - 1;
  if (lower_row > kBigTextRowWidth) {
    return "the line has " + length + " characters; split at the blank in column " +
           std::to_string(split + 1) + ", its lower row has " + std::to_string(lower_row) +
           ", more than the " + std::to_string(kBigTextRowWidth) + " that fit";
  }
  return std::nullopt;
}

std::vector<Problem> CheckJokes(const std::vector<Joke>& jokes, std::optional<int> required_count) {
  std::vector<Problem> problems;
  // Where each setup and each punch line, as read, first stood: a joke
  // whose setup or punch line comes again tells the reader nothing new.
  std::map<std::string, const Joke*> first_setup;
  std::map<std::string, const Joke*> first_punch_line;
  for (const Joke& joke : jokes) {
    const int lines[] = {joke.line1_at, joke.line2_at};
    const std::string* texts[] = {&joke.line1, &joke.line2};
    bool showable = true;
    for (int part = 0; part < 2; ++part) {
      const CodePageLine converted = ToCodePage(*texts[part]);
      std::optional<std::string> problem =
          converted.problem ? converted.problem : ShowingProblem(converted.bytes);
      if (problem) {
        problems.push_back({lines[part], *problem});
        showable = false;
      }
    }
    if (!showable) continue;
    const auto [setup, new_setup] = first_setup.emplace(WordsAsRead(joke.line1), &joke);
    const auto [punch_line, new_punch_line] = first_punch_line.emplace(WordsAsRead(joke.line2), &joke);
    if (!new_setup && !new_punch_line && setup->second == punch_line->second) {
      problems.push_back(
          {joke.line1_at, "the joke repeats the joke at line " + std::to_string(setup->second->line1_at)});
      continue;
    }
    if (!new_setup) {
      problems.push_back(
          {joke.line1_at, "the setup repeats the setup at line " + std::to_string(setup->second->line1_at)});
    }
    if (!new_punch_line) {
      problems.push_back({joke.line2_at, "the punch line repeats the punch line at line " +
                                             std::to_string(punch_line->second->line2_at)});
    }
  }
  const int count = static_cast<int>(jokes.size());
  if (count > kJokeSlots) {
    problems.push_back({0, "the list holds " + std::to_string(count) + " jokes; KELPO.DAT has room for " +
                               std::to_string(kJokeSlots)});
  }
  if (required_count && count != *required_count) {
    problems.push_back({0, "the list holds " + std::to_string(count) + " jokes; " +
                               std::to_string(*required_count) + " are required"});
  }
  return problems;
}

std::vector<Problem> CheckShapes(const std::vector<Joke>& jokes) {
  std::vector<Problem> problems;
  const int count = static_cast<int>(jokes.size());
  const std::string of_the_jokes = " of the " + std::to_string(count) + " jokes (";

  // Words in the order they first open a setup, so that the messages come
  // in file order.
  std::vector<std::string> words;
  std::map<std::string, int> setups_opened;
  int it_punch_lines = 0;
  for (const Joke& joke : jokes) {
    const std::string word = FirstWordAsRead(joke.line1);
    if (!word.empty() && setups_opened[word]++ == 0) words.push_back(word);
    if (FirstWordAsRead(joke.line2) == "IT") ++it_punch_lines;
  }
  const int setup_limit = ShareOf(count, 4);
  for (const std::string& word : words) {
    const int opened = setups_opened[word];
    if (opened > setup_limit) {
      std::string problem = std::to_string(opened) + " setups open with \"";
      problem.append(word).append("\", more than a quarter").append(of_the_jokes);
      problem.append(std::to_string(setup_limit)).append("): start some another way");
      problems.push_back({0, problem});
    }
  }
  const int it_limit = ShareOf(count, 10);
  if (it_punch_lines > it_limit) {
    problems.push_back({0, std::to_string(it_punch_lines) +
                               " punch lines open with \"It\", more than a tenth" + of_the_jokes +
                               std::to_string(it_limit) + "): name what \"it\" is in some"});
  }
  return problems;
}

// Expects jokes that passed CheckJokes: a conversion problem is not looked at here, and such a
// line would be stored only up to the bad character.
std::string EncodeJokes(const std::vector<Joke>& jokes) {
  std::string dat;
  const auto encode_line = [&dat](const std::string& utf8_line) {
    for (const char c : ToCodePage(utf8_line).bytes) {
      dat += static_cast<char>(static_cast<unsigned char>(c) + kJokeCodeOffset);
    }
    // The line end is stored without the offset, so that DecodeJokes can split the lines before it
    // shifts the codes back.
    dat += "\r\n";
  };
  for (const Joke& joke : jokes) {
    encode_line(joke.line1);
    encode_line(joke.line2);
  }
  return dat;
}

DecodedJokes DecodeJokes(std::string_view dat) {
  DecodedJokes decoded;
  int line_number = 0;
  bool first_line = true;
  for (const std::string_view stored : SplitLines(dat)) {
    ++line_number;
    if (stored.empty()) break;
    std::string text;
    for (const char c : stored) {
      const int code = static_cast<unsigned char>(c) - kJokeCodeOffset;
      if (code < 0) {
        decoded.problems.push_back({line_number, "stored code " + std::to_string(code + kJokeCodeOffset) +
                                                     " is below the offset " +
                                                     std::to_string(kJokeCodeOffset)});
        return decoded;
      }
      if (code == kDivisionSign) {
        text += kDivisionSignUtf8;
      } else if (code < 128 && IsShowable(static_cast<unsigned char>(code))) {
        text += static_cast<char>(code);
      } else {
        decoded.problems.push_back(
            {line_number, "code " + std::to_string(code) + " has no glyph in the big font"});
        text += "\xEF\xBF\xBD";  // the replacement character
      }
    }
    if (first_line) {
      decoded.jokes.push_back({std::move(text), "", line_number, 0});
    } else {
      decoded.jokes.back().line2 = std::move(text);
      decoded.jokes.back().line2_at = line_number;
    }
    first_line = !first_line;
  }
  if (!first_line) {
    decoded.problems.push_back({decoded.jokes.back().line1_at, "the last joke has no punch line"});
  }
  return decoded;
}

// The blank line goes before every joke but the first, which is the separator ParseJokeSource
// needs.
std::string FormatJokeSource(const std::vector<Joke>& jokes) {
  std::string text;
  for (const Joke& joke : jokes) {
    if (!text.empty()) text += '\n';
    text += joke.line1 + '\n' + joke.line2 + '\n';
  }
  return text;
}

}  // namespace kelpo::jokes
