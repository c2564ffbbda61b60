// The text screen as plain text, for output that is no terminal (a file, a
// pipe) and for the last screen of a run that showed in a window alone.
#pragma once

#include <string>

#include "pc/text_screen.h"

namespace kelpo {

// The text screen as lines of UTF-8: rows 1 to the last row that holds
// anything but blanks, each without its trailing blanks, each ending in a
// line feed. Colours are dropped. Nothing at all for a blank screen.
std::string PlainTextRows(const TextScreen& text);

}  // namespace kelpo
