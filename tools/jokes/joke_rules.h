// The rules a list of jokes must keep to be shown by the joke interlude, the
// plain-text form a person writes the list in, and the KELPO.DAT form the
// program reads.
//
// The plain-text form (UTF-8):
//   - a line whose first character is "#" is a comment, wherever it stands;
//   - a joke is two lines, its setup and its punch line;
//   - one or more blank lines stand between jokes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelpo::jokes {

// A joke as written, and where its two lines stand in their file.
struct Joke {
  std::string line1;
  std::string line2;
  int line1_at = 0;
  int line2_at = 0;
  friend bool operator==(const Joke&, const Joke&) = default;
};

// Something that keeps a list from being shown as written, at a line of the
// file it came from (0 when it concerns the whole list).
struct Problem {
  int line = 0;
  std::string message;
  friend bool operator==(const Problem&, const Problem&) = default;
};

struct ParsedJokes {
  std::vector<Joke> jokes;
  std::vector<Problem> problems;  // jokes with fewer or more than two lines
};

// Splits the plain-text form into jokes. Lines may end in LF or CR LF.
ParsedJokes ParseJokeSource(std::string_view text);

// The line in the program's character set (code page 437), or the reason it
// cannot be: a character the big font has no glyph for. Letters of either
// case pass (the interlude shows them as capitals), as do blanks, digits and
// the font's signs.
struct CodePageLine {
  std::string bytes;
  std::optional<std::string> problem;
};
CodePageLine ToCodePage(std::string_view utf8_line);

// Why a line (in code page 437) would not be shown whole, if it would not:
// up to 32 characters fit one row; a longer line is split at the last blank
// within its first 32 characters, and what follows that blank must fit the
// lower row. Lines that are empty or start or end with a blank are refused
// too: an empty line ends the jokes file, and an outer blank shifts the row.
std::optional<std::string> ShowingProblem(std::string_view line);

// Every rule for the whole list: each line shown whole and drawable; no two
// jokes with the same setup or the same punch line, read as the show puts
// them up (in capitals, so letter case aside) and signs and spacing aside;
// at most as many jokes as KELPO.DAT has room for, and exactly
// required_count when given.
std::vector<Problem> CheckJokes(const std::vector<Joke>& jokes, std::optional<int> required_count);

// How the list reads as a whole, to keep it from telling every joke in one
// shape: no word may open more than a quarter of the setups, and no more
// than a tenth of the punch lines may open with "It" (or "It's"). A word is
// a run of letters and digits, read in capitals, so "Why", "WHY" and "Why,"
// are one word and "Its" is not "It". One setup per word and one "It" are
// always allowed, so that a list of a few jokes is never held to a share.
std::vector<Problem> CheckShapes(const std::vector<Joke>& jokes);

// KELPO.DAT: every line of every joke in code page 437 with each code raised
// by the program's offset, CR LF after each. The jokes must have passed
// CheckJokes.
std::string EncodeJokes(const std::vector<Joke>& jokes);

// Reads KELPO.DAT back as the program does: pairs of lines up to the first
// empty line or the end. Lines are given back in UTF-8; a code below the
// offset, a code with no glyph or a joke left without its punch line is a
// problem at its line.
struct DecodedJokes {
  std::vector<Joke> jokes;
  std::vector<Problem> problems;
};
DecodedJokes DecodeJokes(std::string_view dat);

// The plain-text form of the jokes, without comments.
std::string FormatJokeSource(const std::vector<Joke>& jokes);

}  // namespace kelpo::jokes
