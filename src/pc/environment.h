// What the start-up reads of its environment to find where it is shown (a
// display, a screen saver's window, a terminal multiplexer): a variable
// counts only when it names something.
#pragma once

#include <cstdlib>

namespace kelpo {

// The variable's text, or nullptr when it is not set or empty.
inline const char* EnvironmentText(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace kelpo
