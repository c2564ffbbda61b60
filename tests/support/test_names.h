// Names for the cases of a table of tests, so that every case in a run's list
// says what it checks. A test name may hold only letters, digits and '_'.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace kelpo::testing {

// A command tail spelled out: "-S5 -T" is "DashS5BlankDashT", "" is "Empty".
inline std::string TailName(std::string_view tail) {
  if (tail.empty()) return "Empty";
  std::string name;
  for (const char c : tail) {
    switch (c) {
      case '-': name += "Dash"; break;
      case ' ': name += "Blank"; break;
      case '\t': name += "Tab"; break;
      case '?': name += "Query"; break;
      default:
        if (std::isalnum(static_cast<unsigned char>(c))) {
          name += c;
        } else {
          name += "Code" + std::to_string(static_cast<unsigned char>(c));
        }
    }
  }
  return name;
}

// A usage count as the record holds it: " 41" is "Count41", none "NoCount".
inline std::string CountName(std::string_view count_text) {
  std::string digits;
  for (const char c : count_text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  return digits.empty() ? "NoCount" : "Count" + digits;
}

}  // namespace kelpo::testing
