#include "program/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kelpo {

std::string NumberToText(double value) {
  // A magnitude, printed in plain positional form; the longest double in
  // fixed notation stays well under this size.
  char digits[400];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed);
  return std::string(std::signbit(value) && value != 0 ? "-" : " ").append(digits, result.ptr);
}

double NumberValue(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
    negative = text[p] == '-';
    ++p;
  }
  const size_t start = p;
  bool any_digit = false;
  bool seen_point = false;
  for (; p < text.size(); ++p) {
    const char c = text[p];
    if (c >= '0' && c <= '9') {
      any_digit = true;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
  }
  if (!any_digit) return 0;
  // The C library reads the digits: not every C++ library the program is
  // built with (the web page's) reads a double with from_chars. The program
  // never sets a locale, so the point is always ".".
  const double magnitude = std::strtod(std::string(text.substr(start, p - start)).c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

}  // namespace kelpo
