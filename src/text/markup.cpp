#include "text/markup.h"

#include <cmath>
#include <cstddef>

namespace kelpo {
namespace {

// The markup text as the printer reads it: positions from 1, and a position
// beyond the end reads as the last character, so a text that ends inside a
// colour code still decodes.
class MarkupReader {
 public:
  explicit MarkupReader(std::string_view text) : text_(text) {}

  std::ptrdiff_t Length() const { return static_cast<std::ptrdiff_t>(text_.size()); }
  // Only called on a text that is not empty.
  char At(std::ptrdiff_t p) const { return p <= Length() ? text_[p - 1] : text_.back(); }

 private:
  std::string_view text_;
};

// 0-9, A-F, a-f; every other character counts as 0.
int DigitValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return 0;
}

struct TextColours {
  int foreground;
  int background;
};

// A background digit of 8-F gives background digit - 8 and makes the
// foreground blink (+16).
TextColours DecodeColourCode(char foreground_digit, char background_digit) {
  int foreground = DigitValue(foreground_digit);
  int background = DigitValue(background_digit);
  if (background >= 8) {
    background -= 8;
    foreground += 16;
  }
  return {foreground, background};
}

// The columns the text takes: its length less 3 for each colour code. The
// slashes around a literal run take no column either, and a "!" inside a run
// starts no code.
std::ptrdiff_t VisibleWidth(const MarkupReader& text) {
  const std::ptrdiff_t length = text.Length();
  std::ptrdiff_t codes = 0;
  std::ptrdiff_t slashes = 0;
  std::ptrdiff_t p = 1;
  while (p <= length) {
    if (text.At(p) != '!') {
      ++p;
      continue;
    }
    ++codes;
    p += 3;
    if (text.At(p) == '/') {
      if (p <= length) ++slashes;
      while (++p <= length) {
        if (text.At(p) == '/') {
          ++slashes;
          break;
        }
      }
    }
    ++p;
  }
  return length - 3 * codes - slashes;
}

}  // namespace

void PrintMarkup(Pc& pc, double row, double column, std::string_view text, double centre) {
  const MarkupReader markup(text);
  const std::ptrdiff_t length = markup.Length();
  const double start_column =
      centre == 1 ? std::floor(41.0 - static_cast<double>(VisibleWidth(markup)) / 2.0) : column;

  // Each character is placed by its own cursor move, so the screen's own
  // advance and wrap never matter and no line end is written.
  std::ptrdiff_t used_columns = 0;
  auto put = [&](char character) {
    pc.text.MoveCursor(row, start_column + static_cast<double>(used_columns));
    pc.text.PutText(std::string_view(&character, 1));
    ++used_columns;
  };

  std::ptrdiff_t p = 1;
  while (p <= length) {
    if (markup.At(p) != '!') {
      put(markup.At(p));
      ++p;
      continue;
    }
    const TextColours colours = DecodeColourCode(markup.At(p + 1), markup.At(p + 2));
    pc.text.SetTextColour(colours.foreground, colours.background);
    p += 3;
    if (markup.At(p) != '/') {
      // Shown whatever it is, a "!" included: two codes never follow directly.
      put(markup.At(p));
    } else {
      // A literal run, written unchanged up to the closing "/". A run the
      // text never closes ends with the text.
      while (++p <= length && markup.At(p) != '/') put(markup.At(p));
    }
    ++p;
  }
}

}  // namespace kelpo
