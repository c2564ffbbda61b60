#include "backends/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <cstring>
#include <string>

namespace kelpo {

namespace {

bool SaysTrueColour(const char* colour_term) {
  return colour_term != nullptr &&
         (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0);
}

// A string capability the entry has (tigetstr gives (char*)-1 for a name
// that is no string capability, null for one the entry lacks).
bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

ColourDepth DepthForColours(int colours) {
  if (colours >= 1 << 24) return ColourDepth::kTrueColour;
  if (colours >= 256) return ColourDepth::kXterm256;
  if (colours >= 16) return ColourDepth::kAnsi16;
  if (colours >= 8) return ColourDepth::kAnsi8;
  return ColourDepth::kNone;
}

}  // namespace

TerminalCaps ReadTerminalCaps(const char* term, const char* colour_term) {
  TerminalCaps caps;
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return caps;
  TERMINAL* const before = cur_term;
  int status = 0;
  // Descriptor -1: only the entry is read, no terminal is looked at.
  if (setupterm(const_cast<char*>(std::string(term).c_str()), -1, &status) != OK) {
    set_curterm(before);
    caps.draws_screens = true;
    caps.colours = SaysTrueColour(colour_term) ? ColourDepth::kTrueColour : ColourDepth::kAnsi16;
    caps.alternate_screen = true;
    return caps;
  }
  caps.draws_screens = HasString("cup");
  caps.alternate_screen = HasString("smcup") && HasString("rmcup");
  caps.colours = DepthForColours(tigetnum("colors"));
  // The entry's own word for 24-bit colour: RGB (ncurses) or Tc (tmux).
  if (tigetflag("RGB") > 0 || tigetflag("Tc") > 0) caps.colours = ColourDepth::kTrueColour;
  if (SaysTrueColour(colour_term) && caps.colours != ColourDepth::kNone) {
    caps.colours = ColourDepth::kTrueColour;
  }
  del_curterm(cur_term);
  set_curterm(before);
  return caps;
}

}  // namespace kelpo
